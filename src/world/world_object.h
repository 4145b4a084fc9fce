// A world object, as far as the world tables and the gump framework use it: its graphic, the
// increment added to the graphic wherever tile data is looked up (animated items keep their frame
// offset there), its places in the object manager's ground, light and animated lists, its serial,
// kind and screen rectangle, and the windows that show it. The object model fills in the rest.
#pragma once

#include "core/validated_object.h"
#include "platform/window.h"

#include <cstdint>

class CGump;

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

    virtual bool IsMobile() const;
    virtual bool IsContainer() const;
    virtual bool IsCorpse() const;
    // Sent by the server, as items and mobiles are; statics and land are not.
    virtual bool IsDynamic() const;

    uint32_t GetSerial() const { return serial_; }
    void SetSerial(uint32_t serial) { serial_ = serial; }

    // Kept by the object manager's lists.
    Links ground;
    Links light;
    Links animated;
    bool inGroundList = false;
    bool inLightList = false;
    bool inAnimatedList = false;

    // The container or the wearing mobile; null on the ground.
    CObj* parent = nullptr;
    // Where its picture stands, in world pixels (before the view's scroll is taken off).
    plat::Rect drawRect;
    // The windows that show it: a status bar enters itself in the first when it is free, else in the
    // second; the stack amount window in the third; a container its window in the last.
    CGump* gump = nullptr;
    CGump* secondGump = nullptr;
    CGump* stackGump = nullptr;
    CGump* containerGump = nullptr;

private:
    uint32_t serial_ = 0;
    uint16_t graphic_;
    int8_t increment_;
};
