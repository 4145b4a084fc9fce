// Server objects, as far as the draw map uses them: items named by a serial, containers with their
// cell shift, sprite parts and screen anchor, corpses, and mobiles with their walk state and worn
// layers. The object model fills in the rest.
#pragma once

#include "world/world_object.h"

#include <array>
#include <cstdint>

class CDynamicItem : public CObj {
public:
    CDynamicItem(uint32_t serial, uint16_t graphic, int8_t increment = 0)
        : CObj(graphic, increment), serial_(serial) {}

    uint32_t GetSerial() const { return serial_; }
    void SetSerial(uint32_t serial) { serial_ = serial; }

    bool IsDynamic() const override { return true; }

private:
    uint32_t serial_;
};

class CContainerObj : public CDynamicItem {
public:
    using CDynamicItem::CDynamicItem;
    // Releases the sprite parts still attached.
    ~CContainerObj() override;

    bool IsContainer() const override { return true; }
    int32_t GetCellShift() const override { return cellShift_; }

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

private:
    CBigMobComponent* spriteParts_ = nullptr;
    int32_t screenAnchor_ = 0;
    int32_t cellShift_ = 0;
};

class CCorpse : public CContainerObj {
public:
    CCorpse(uint32_t serial, uint16_t graphic) : CContainerObj(serial, graphic) {}
    ~CCorpse() override;

    bool IsCorpse() const override { return true; }
    uint32_t GetTileFlags() const override { return 0; }
    int32_t GetHeight() const override { return 6; }
    void Draw(const plat::Rect& clip) override;
    void ComputeRect() override;
    void AddToDrawList() override;
    void RemoveFromDrawList() override;
};

class CMobile : public CContainerObj {
public:
    static constexpr int32_t kLayerSlots = 30;
    static constexpr int32_t kMountLayer = 25;

    CMobile(uint32_t serial, uint16_t body, int8_t increment = 0) : CContainerObj(serial, body, increment) {}
    ~CMobile() override;

    uint16_t GetBody() const { return GetGraphic(); }
    void SetBody(uint16_t body) { SetGraphic(body); }
    virtual bool IsGhostBody() const { return GetBody() == 402 || GetBody() == 403; }

    bool IsMobile() const override { return true; }
    uint32_t GetTileFlags() const override { return 0; }
    int32_t GetHeight() const override { return 15; }
    ArtRecord GetArtImage() const override;
    // A seated mobile is hit where its pose is; 0 elsewhere.
    virtual int HitTestSitting(int32_t worldX, int32_t worldY) const;
    void Draw(const plat::Rect& clip) override;
    void ComputeRect() override;
    void AddToDrawList() override;
    void RemoveFromDrawList() override;
    // Called each time the mobile is filed: footsteps.
    virtual void UpdateAnimation();

    // Moves still to make before the current step is complete; while not 0 the mobile is filed
    // under the front-most tile of its step.
    int32_t GetStepMovesLeft() const { return stepMovesLeft_; }
    void SetStepMovesLeft(int32_t moves) { stepMovesLeft_ = moves; }

    CObj* GetLayer(int32_t layer) const;
    void SetLayer(int32_t layer, CObj* item);

protected:
    // While a step is under way: the front-most tile of the step.
    void ChooseBaseCell(int32_t* cellX, int32_t* cellY) const override;

private:
    int32_t stepMovesLeft_ = 0;
    std::array<CObj*, kLayerSlots> layers_{};
};

// The cell a mobile stepping in direction is filed under, from its tile: the front-most of the
// two tiles of its step. A mobile's position is already its destination.
void MobileWalkingCell(uint8_t direction, int32_t* cellX, int32_t* cellY);
// The same for the player, whose position is still the tile it leaves.
void PlayerWalkingCell(uint8_t direction, int32_t* cellX, int32_t* cellY);
