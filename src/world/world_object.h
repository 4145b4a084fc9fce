// A world object, as far as the world tables and the draw map use it: a draw item with its graphic
// (14 bits), the increment added to the graphic wherever tile data is looked up (animated items keep
// their frame offset there), its places in the object manager's ground, light and animated lists,
// its direction byte and the drawable flag. The object model fills in the rest.
#pragma once

#include "render/render_art.h"
#include "render/render_draw_item.h"

#include <cstdint>

class CObj : public CDrawItem {
public:
    struct Links {
        CObj* next = nullptr;
        CObj* prev = nullptr;
    };

    explicit CObj(uint16_t graphic, int8_t increment = 0);
    // Leaves the lists it is still in, so that they never hold a freed object.
    ~CObj() override;

    int8_t GetGraphicIncrement() const { return increment_; }
    void SetGraphicIncrement(int8_t increment) { increment_ = increment; }
    uint8_t GetDirection() const { return direction_; }
    void SetDirection(uint8_t direction) { direction_ = direction; }
    // Clear while the object is kept out of the world: the draw list then leaves it alone.
    bool IsDrawable() const { return drawable_ != 0; }
    void SetDrawable(bool drawable) { drawable_ = drawable ? 1 : 0; }

    bool IsObj() const override { return true; }
    bool IsDynamic() const override { return false; }
    // The flags of the item tile data of graphic + increment.
    uint32_t GetTileFlags() const override;
    bool IsHidden() const override;
    void Draw(const plat::Rect& clip) override;
    void ComputeRect() override;
    // Does nothing while the drawable flag is clear.
    void AddToDrawList() override;
    // The height byte of the item tile data of graphic + increment.
    virtual int32_t GetHeight() const;
    virtual bool IsCorpse() const { return false; }
    // The static art drawn for the object; empty when it has none.
    virtual ArtRecord GetArtImage() const;
    // A stack drawn twice, the second time 5 pixels right and down.
    bool IsPile() const;
    // One of the flesh graphics that CensorFlesh replaces.
    bool IsFlesh() const;

    // Kept by the object manager's lists.
    Links ground;
    Links light;
    Links animated;
    bool inGroundList = false;
    bool inLightList = false;
    bool inAnimatedList = false;

protected:
    // The key of the object rule: z, less one for background tiles, plus one for tiles with height.
    int32_t ObjectSortKey() const;

private:
    int8_t increment_;
    uint8_t direction_ = 0;
    uint8_t drawable_ = 1;
};
