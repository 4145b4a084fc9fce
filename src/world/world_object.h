// A world object: a draw item with an item graphic. Plain instances are statics and the parts of
// multis; the server's items, containers, corpses and mobiles derive from it (world_items.h,
// world_mobile.h). The object manager's lists link objects through the links below.
#pragma once

#include "render/render_art.h"
#include "render/render_draw_item.h"

#include <cstdint>
#include <string>

class CBarkGump;
class CContainerObj;
class CGump;
class CMobile;

// Every hue an object receives from the server passes through this: the partial-hue bit alone
// without a hue number, the hue itself below 3000, else hue 1 with the two mode bits.
uint16_t NormalizeHue(uint16_t hue);
// The art drawn for an item graphic: its art remap under graphic + 0x4000 (14 bits), else itself.
uint16_t RemappedArtGraphic(uint16_t graphic);
// The hue drawn: the art remap record's value when the table has graphic + 0x4000 and hue is 0,
// else hue.
uint16_t RemappedArtHue(uint16_t graphic, uint16_t hue);
bool IsFleshGraphic(int32_t graphic);
bool IsBloodGraphic(int32_t graphic);

// The two links of an object in one of the object manager's lists.
template <class T> struct ListLinks {
    T* next = nullptr;
    T* prev = nullptr;
};

class CGump;

class CObj : public CDrawItem {
public:
    using Links = ListLinks<CObj>;

    // A heap object: graphic & 0x3FFF, its display graphic by the art remap, fresh and drawable.
    explicit CObj(uint16_t graphic, int8_t increment = 0);
    // For the pool: a static of graphic 0 until NewStaticObj hands it out.
    CObj() : CObj(0) {}
    // Leaves every list and deletes its texts.
    ~CObj() override;

    // Statics and multi parts go back to their pool; the heap classes are deleted.
    void Release() override;
    // Puts the object back to the state of a new static of this graphic: for the pools.
    void ResetStatic(uint16_t graphic);

    int8_t GetGraphicIncrement() const { return increment_; }
    void SetGraphicIncrement(int8_t increment) { increment_ = increment; }
    uint16_t GetDisplayGraphic() const { return displayGraphic_; }
    void SetDisplayGraphic(uint16_t graphic) { displayGraphic_ = graphic; }
    uint16_t GetAmount() const { return amount_; }
    void SetAmount(uint16_t amount) { amount_ = amount; }
    uint16_t GetHue() const { return hue_; }
    void SetHue(uint16_t hue) { hue_ = hue; }
    uint16_t GetDrawHue() const { return drawHue_; }
    void SetDrawHue(uint16_t hue) { drawHue_ = hue; }
    // graphic & 0x3FFF, and the display graphic by the art remap.
    void SetGraphicRemapped(uint16_t graphic);
    uint8_t GetDirection() const { return direction_; }
    void SetDirection(uint8_t direction) { direction_ = direction; }
    // Clear while the object is kept out of the world: the draw list then leaves it alone.
    bool IsDrawable() const { return drawable_ != 0; }
    void SetDrawable(bool drawable) { drawable_ = drawable ? 1 : 0; }
    // Neither placed in the world nor in a container.
    bool IsFresh() const { return fresh_ != 0; }
    void SetFresh(bool fresh) { fresh_ = fresh ? 1 : 0; }
    // Kept by the hiding of foliage.
    uint32_t GetFoliageHidden() const { return foliageHidden_; }
    void SetFoliageHidden(uint32_t value) { foliageHidden_ = value; }
    // The newest overhead text; each links to the next older one.
    CBarkGump*& TextChain() { return textChain_; }
    CBarkGump* GetTextChain() const { return textChain_; }

    bool IsObj() const override { return true; }
    bool IsDynamic() const override { return false; }
    // The flags of the item tile data of graphic + increment.
    uint32_t GetTileFlags() const override;
    // z + height; half the height for a climbable item (tile flag 0x400).
    int32_t GetTopZ() const override;
    // The z-clip, roof, no-draw and foliage rules (render_roof.cpp).
    bool IsHidden() const override;
    void Draw(const plat::Rect& clip) override;
    void ComputeRect() override;
    // Does nothing while the drawable flag is clear.
    void AddToDrawList() override;
    // Out of the draw map and the ground, animated, light and foliage lists; fresh again.
    void RemoveFromWorld() override;
    // The player always is; a mobile is judged where its newest queued step ends, a contained item
    // where its outermost owner is, and a multi's reach grows by its radius.
    bool InRange(int32_t range, int32_t atX, int32_t atY) const override;

    // At the newest end of the ground list, in the draw map, and in the animated, foliage and light
    // lists as its tile data says.
    virtual void PlaceInWorld(int16_t placeX, int16_t placeY, int16_t placeZ);
    // Out of the world unless fresh, then placed.
    virtual void MoveTo(int16_t placeX, int16_t placeY, int16_t placeZ);
    virtual bool IsCorpse() const { return false; }
    virtual bool IsEquipped() const { return false; }
    virtual bool CanLift() const { return false; }
    virtual bool IsMapItem() const { return false; }
    virtual bool IsSpellbookGraphic() const { return false; }
    virtual bool IsMultiPart() const { return (partFlags_ & 1) != 0; }
    virtual void SetMultiPart() { partFlags_ |= 1; }
    // The height byte of the item tile data of graphic + increment.
    virtual int32_t GetHeight() const;
    virtual int32_t GetLightId() const;
    // The art image id drawn for the object; 0 when it has none.
    virtual uint32_t GetArtImageId() const;
    // A stack drawn twice, the second time 5 pixels right and down.
    virtual bool IsPile() const;
    virtual bool IsCoinGraphic() const;

    // The static art of GetArtImageId; empty when it has none.
    virtual ArtRecord GetArtImage() const;
    bool IsFlesh() const;
    bool IsBlood() const;
    // The tile data name, plural for a stack of two or more.
    std::string GetName() const;
    // The localised name 1020000 + graphic, with " : " and the amount for a stack of two or more.
    // One static buffer.
    const char16_t* GetLocalizedName() const;
    // The container holds the object, itself or through owners of owners.
    bool IsInside(const CObj* container) const;
    // The outermost owner of a contained item; the object itself otherwise.
    const CObj& Outermost() const;

    // Overhead texts. At most two stay: the oldest unpinned ones go first.
    void TrimBarks();
    // Every text that is not pinned goes.
    void ClearBarks();
    // Every text, pinned or not.
    void DeleteAllBarks();
    void AddBark(const char* text, uint16_t hue, int32_t font, CGump* parent, int pinned);
    void ReplaceBarks(const char* text, uint16_t hue, int32_t font, CGump* parent);
    // A unicode text over the object after trimming its texts; language is a 4-byte code.
    void AddUnicodeOverheadText(const char16_t* text, uint16_t hue, int32_t font, const char* language,
                                CGump* parent);
    // The object's other texts go first.
    void ReplaceUnicodeOverheadText(const char16_t* text, uint16_t hue, int32_t font, const char* language,
                                    CGump* parent);

    // Into the container's child list in the order its graphic asks for; see world_container.cpp.
    void AddToContainer(CContainerObj* container, int16_t itemX, int16_t itemY, int16_t itemZ);
    // Worn on the mobile's layer slot; false (with a report) for a layer outside the 30 slots.
    bool Equip(CMobile* mobile, uint8_t layer);
    // Within 3 tiles of the player, with nothing impassable between it and the player's eyes.
    bool IsWithinReach() const;
    // Places a multi item and its parts; see world_multi.cpp.
    void PlaceMulti(int16_t placeX, int16_t placeY, int16_t placeZ, int32_t multiId);
    // Builds the part list when the item has none; false when there is no list afterwards.
    bool EnsureMultiParts(int32_t multiId);

    // Kept by the object manager's lists.
    Links ground;
    Links light;
    Links animated;
    Links foliage;
    Links multiPart;
    bool inGroundList = false;
    bool inLightList = false;
    bool inAnimatedList = false;
    bool inFoliageList = false;
    bool inMultiPartList = false;
    // Set while the object waits in its pool.
    bool inPool = false;

    // The container or the wearing mobile; null on the ground.
    CObj* parent = nullptr;
    // The windows that show it: a status bar enters itself in the first when it is free, else in the
    // second; the stack amount window in the third; a container its window in the last.
    CGump* gump = nullptr;
    CGump* secondGump = nullptr;
    CGump* stackGump = nullptr;
    CGump* containerGump = nullptr;

protected:
    // The fields a new object of the graphic starts with; tile data, hue and position aside.
    void ResetObj(uint16_t graphic, int8_t increment);
    // The key of the object rule: z, less one for background tiles, plus one for tiles with height.
    int32_t ObjectSortKey() const;
    // Out of the lists that hold it and its texts deleted: what a release and a destruction share.
    void LeaveWorldModel();

private:
    uint16_t displayGraphic_ = 0;
    int8_t increment_ = 0;
    uint16_t amount_ = 0;
    uint16_t hue_ = 0;
    uint16_t drawHue_ = 0;
    CBarkGump* textChain_ = nullptr;
    uint8_t fresh_ = 1;
    uint8_t direction_ = 0;
    uint8_t drawable_ = 1;
    uint32_t foliageHidden_ = 0;
    uint8_t partFlags_ = 0;
};

// Graphics 15874 ... 15883 and 14612 ... 14633 shine whatever their tile data says.
bool ShinesAlways(uint16_t graphic);
