// A world object, as far as the world tables use it: its graphic, the increment added to the graphic
// wherever tile data is looked up (animated items keep their frame offset there), and its places in
// the object manager's ground, light and animated lists. The object model fills in the rest.
#pragma once

#include "core/validated_object.h"

#include <cstdint>

class CObj : public CValidatedObject {
public:
    struct Links {
        CObj* next = nullptr;
        CObj* prev = nullptr;
    };

    explicit CObj(uint16_t graphic, int8_t increment = 0)
        : graphic_(graphic & 0x3FFF), increment_(increment) {}
    // Leaves the lists it is still in, so that they never hold a freed object.
    ~CObj() override;
    CObj(const CObj&) = delete;
    CObj& operator=(const CObj&) = delete;

    uint16_t GetGraphic() const { return graphic_; }
    int8_t GetGraphicIncrement() const { return increment_; }
    void SetGraphicIncrement(int8_t increment) { increment_ = increment; }

    // The flags of the item tile data of graphic + increment.
    virtual uint32_t GetTileFlags() const;
    virtual bool IsHidden() const;
    // Files the object in the draw map under its cell, and takes it out again.
    virtual void AddToDrawList();
    virtual void RemoveFromDrawList();

    // Kept by the object manager's lists.
    Links ground;
    Links light;
    Links animated;
    bool inGroundList = false;
    bool inLightList = false;
    bool inAnimatedList = false;

private:
    uint16_t graphic_;
    int8_t increment_;
};
