// The server's objects that are not mobiles: items named by a serial, containers (the base of corpses
// and mobiles too), map items with their pins, and corpses. Every server object is in the object
// manager's object list, where its serial finds it.
#pragma once

#include "world/world_object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBigMobComponent;
class CDynamicItem;
class MultiCompList;

class CDynamicItem : public CObj {
public:
    using ItemLinks = ListLinks<CDynamicItem>;
    static constexpr int32_t kWindowSlots = 3;

    // Linked at the head of the object list.
    CDynamicItem(uint32_t serial, uint16_t graphic, int8_t increment = 0);
    // For the pool: unlinked until NewDynamicItem hands it out.
    CDynamicItem();
    ~CDynamicItem() override;

    // A plain item goes back to its pool; the heap classes are deleted.
    void Release() override;
    // Puts the object back to the state of a new plain item: for the pool.
    void ResetDynamic(uint32_t serial, uint16_t graphic, int8_t increment);

    bool IsDynamic() const override { return true; }
    // Nothing while the drawable flag is clear. Leaves its owner's child list or layer slot.
    void RemoveFromWorld() override;
    // Worn: the owner is a mobile and one of its 30 layer slots holds the item.
    bool IsEquipped() const override;
    // Status flag 0x20, or a tile-data weight below 91.
    bool CanLift() const override;
    // The centre of its rectangle, in world pixels.
    virtual void GetScreenPos(int32_t* screenX, int32_t* screenY) const;
    // Stores the flags; mobiles also take their war flag and hiding from them.
    virtual void SetStatusFlags(uint8_t flags);

    uint32_t GetSerial() const { return serial_; }
    // The object list's index follows.
    void SetSerial(uint32_t serial);
    // The container or mobile that holds the item; null on the ground.
    CContainerObj* GetOwner() const { return owner_; }
    void SetOwner(CContainerObj* owner) { owner_ = owner; }
    uint8_t GetStatusFlags() const { return statusFlags_; }
    uint8_t GetLayer() const { return layer_; }
    void SetLayer(uint8_t layer) { layer_ = layer; }
    int32_t GetPersonalLight() const { return personalLight_; }
    // Only the player's counts: see CPlayerMobile::ChangePersonalLight.
    void StorePersonalLight(int32_t level) { personalLight_ = level; }
    // Windows that belong to the object: a status bar or a board message line first.
    CGump* GetWindow(int32_t slot) const;
    void SetWindow(int32_t slot, CGump* window);
    // The multi's part list, or null for an item that is no multi.
    MultiCompList* GetMultiParts() const { return multiParts_.get(); }
    void SetMultiParts(std::unique_ptr<MultiCompList> parts);
    // Frees the part list, releasing the parts unless someone else does.
    void FreeMultiParts();
    const std::string& GetShopName() const { return shopName_; }
    void SetShopName(std::string name) { shopName_ = std::move(name); }
    uint32_t GetShopPrice() const { return shopPrice_; }
    void SetShopPrice(uint32_t price) { shopPrice_ = price; }

    // Kept by the object manager: the object list, and the child list of the owner.
    ItemLinks objectLinks;
    ItemLinks sibling;
    bool inObjectList = false;
    bool inChildList = false;

    // Out of its owner's child list or layer slot; the owner becomes null. The owner that was.
    CContainerObj* DetachFromOwner();

protected:
    // What a release and a destruction share: out of the world and its owner, windows let go,
    // multi parts and shop data freed, out of the object list.
    void LeaveServerWorld();
    // In the world or in an owner: what the world sees of it.
    bool IsPlaced() const { return !IsFresh(); }

private:
    uint32_t serial_ = 0;
    CContainerObj* owner_ = nullptr;
    std::array<CGump*, kWindowSlots> windows_{};
    std::unique_ptr<MultiCompList> multiParts_;
    uint8_t statusFlags_ = 0;
    uint8_t layer_ = 0;
    int32_t personalLight_ = 0;
    std::string shopName_;
    uint32_t shopPrice_ = 0;
};

class CContainerObj : public CDynamicItem {
public:
    // keepInList 0 takes the container out of the object list again.
    CContainerObj(uint32_t serial, uint16_t graphic, int8_t increment = 0, int keepInList = 1);
    // Out of the world; its sprite parts, window and children go with it.
    ~CContainerObj() override;

    void Release() override;
    bool IsContainer() const override { return true; }
    // Graphics 3834 and 3643.
    bool IsSpellbookGraphic() const override;
    int32_t GetCellShift() const override { return cellShift_; }

    // Newest first, unless the container's graphic orders its children.
    CDynamicItem* GetFirstChild() const { return firstChild_; }
    // Into the child list before the given child; at the end when before is null.
    void InsertChild(CDynamicItem* item, CDynamicItem* before);
    // Nothing for an item that is not in the list.
    void RemoveChild(CDynamicItem* item);
    // Releases the first child again and again until none is left.
    void ReleaseContents();
    CGump* GetOpenGump() const { return openGump_; }
    void SetOpenGump(CGump* gump) { openGump_ = gump; }

    // Set by the class's ComputeRect: the cells the sprite reaches to the right of its tile, and the
    // world-pixel row below which the sprite is cut into bands.
    void SetCellShift(int32_t shift) { cellShift_ = shift; }
    int32_t GetScreenAnchor() const { return screenAnchor_; }
    void SetScreenAnchor(int32_t anchor) { screenAnchor_ = anchor; }

    // The newest sprite part; the parts link themselves in and out.
    CBigMobComponent* GetSpriteParts() const { return spriteParts_; }
    void SetSpriteParts(CBigMobComponent* head) { spriteParts_ = head; }

protected:
    // The cell the filing of mobiles, the player and corpses starts from, before the cell shift.
    virtual void ChooseBaseCell(int32_t* cellX, int32_t* cellY) const;
    // Their filing: the rectangle (and with it the cell shift) is computed before the item is
    // filed under its base cell shifted; then the sprite bands below the anchor, when withBands.
    void FileBanded(int32_t key, bool withBands);
    // Their removal: the sprite parts go first; a part list holding the freed-memory fill is
    // reported with damaged and dropped.
    void UnlinkBanded(const char* damaged, const char* wrongHead);
    // Every sprite part goes; a list holding the freed-memory fill is reported with damaged and
    // dropped.
    void ReleaseSpriteParts(const char* damaged);

private:
    CDynamicItem* firstChild_ = nullptr;
    CGump* openGump_ = nullptr;
    CBigMobComponent* spriteParts_ = nullptr;
    int32_t screenAnchor_ = 0;
    int32_t cellShift_ = 0;
};

class CMapItem : public CDynamicItem {
public:
    struct Pin {
        uint16_t x = 0;
        uint16_t y = 0;
    };
    enum PinOperation : int32_t {
        kPinAppend = 1,
        kPinInsert = 2,
        kPinMove = 3,
        kPinRemove = 4,
        kPinClear = 5,
    };

    CMapItem(uint32_t serial, uint16_t graphic, int8_t increment = 0, int keepInList = 1);
    // Its map window goes with it.
    ~CMapItem() override;

    void Release() override;
    bool IsMapItem() const override { return true; }

    // Append, insert at index (0 = first), move or remove pin index, remove all; an index outside
    // the list and any other operation do nothing.
    void EditPin(int32_t operation, int32_t index, uint16_t pinX, uint16_t pinY);
    const std::vector<Pin>& Pins() const { return pins_; }
    uint32_t GetPinCount() const { return static_cast<uint32_t>(pins_.size()); }
    CGump* GetMapWindow() const { return mapWindow_; }
    void SetMapWindow(CGump* window) { mapWindow_ = window; }

private:
    std::vector<Pin> pins_;
    CGump* mapWindow_ = nullptr;
};

class CCorpse : public CContainerObj {
public:
    static constexpr int32_t kEquipmentLayers = 26;

    CCorpse(uint32_t serial, uint16_t graphic);
    ~CCorpse() override;

    bool IsCorpse() const override { return true; }
    uint32_t GetTileFlags() const override { return 0; }
    int32_t GetHeight() const override { return 6; }
    void Draw(const plat::Rect& clip) override;
    void ComputeRect() override;
    void AddToDrawList() override;
    void RemoveFromDrawList() override;

    // The serials the corpse-equipment message names by layer; 0 for an empty layer.
    uint32_t GetEquipment(int32_t layer) const;
    // False for a layer outside the table.
    bool SetEquipment(int32_t layer, uint32_t serial);

private:
    std::array<uint32_t, kEquipmentLayers> equipment_{};
};

// A translucent copy of a graphic at the pointer while a multi or a list of objects is placed.
class CPreviewObj : public CObj {
public:
    // At the head of the preview list, placed at (x, y) at the preview's height, else at the top
    // of what stands there.
    CPreviewObj(uint16_t graphic, int16_t placeX, int16_t placeY);
    ~CPreviewObj() override;

    void Release() override;
    void Draw(const plat::Rect& clip) override;

    ListLinks<CPreviewObj> previewLinks;
    bool inPreviewList = false;
};
