// Graphical effects: spells, projectiles, explosions and lightning. Each running effect is a gump
// that never draws and is never hit, stepped by the gump manager's update; its picture is a world
// draw item filed in the draw lists, or, for an effect that clings to a mobile, drawn by the
// mobile. Effects fly from a source to a target, stay at a place for a number of ticks, or cling
// to a mobile, animating through a run of graphics.
#pragma once

#include "gump/gump.h"
#include "render/render_draw_item.h"
#include "scene/scene_sequence.h"

#include <cstdint>

class CMissileGump;
class CMobile;

class CMissileDrawItem : public CDrawItem {
public:
    // At the tile (its world position that tile), filed in the draw lists.
    CMissileDrawItem(CMissileGump* owner, int16_t tileX, int16_t tileY, int16_t tileZ);
    // Leaves the draw list and its owner.
    ~CMissileDrawItem() override;

    void Draw(const plat::Rect& clip) override;
    // The image standing on its owner's screen position, widened for a rotation.
    void ComputeRect() override;
    uint32_t GetTileFlags() const override { return 4; }
    bool IsEffect() const override { return true; }

    // One tick of flight: the world position moves by the velocity and the item is filed again
    // under the cell of its truncation.
    void Fly();

    CMissileGump* owner = nullptr;
    double worldX = 0, worldY = 0, worldZ = 0;
    double velocityX = 0, velocityY = 0, velocityZ = 0;
};

class CMissileGump : public CGump {
public:
    // Use the creators below.
    CMissileGump();
    // The draw item goes, an effect on a mobile leaves its chain, and a replayed effect's sequence
    // moves on.
    ~CMissileGump() override;

    void SaveBackground(const plat::Rect&) override {}
    void Draw(const plat::Rect&) override {}
    bool IsPointInGump(int32_t px, int32_t py) override { return HitTestNever(px, py); }
    bool IsDisposable() const override { return false; }
    bool IsMissileGump() const override { return true; }
    void Update() override;

    // Moves without a fixed place; homing when it has a target mobile.
    bool IsMoving() const { return !fixed; }
    bool IsHoming() const { return !fixed && targetMobile != nullptr; }
    // Clinging to a mobile, which draws it.
    bool IsOnMobile() const { return fixed && !lightning && targetMobile != nullptr; }

    // The exact screen position while moving (x, y are its truncation) and the target's.
    double exactX = 0;
    double exactY = 0;
    int32_t targetX = 0;
    int32_t targetY = 0;
    double velocityX = 0;
    double velocityY = 0;
    int16_t targetTileX = 0;
    int16_t targetTileY = 0;
    int16_t targetTileZ = 0;
    CMobile* targetMobile = nullptr;
    CMissileDrawItem* drawItem = nullptr;
    // 256 steps a turn; 0 is unrotated.
    uint8_t angle = 0;
    uint8_t remainingTicks = 0;
    uint8_t frameDelay = 0;
    uint8_t frameTicks = 0;
    uint8_t homingSpeed = 0;
    uint16_t firstGraphic = 0;
    // The last graphic, or for an animated graphic the frame index.
    uint16_t lastGraphic = 0;
    uint16_t currentGraphic = 0;
    bool explode = false;
    bool rotate = false;
    bool fixed = false;
    bool reverse = false;
    bool pingPong = false;
    bool animated = false;
    bool lightning = false;
    // The next newer effect on the same mobile.
    CMissileGump* nextAttached = nullptr;
    // The sequence that waits for this effect; 0 for none.
    uint32_t sequenceId = 0;
    uint32_t hue = 0;
    uint32_t renderMode = 0;
};

namespace CGumpManager {

// The effect messages' creators: kind 0 moving (from the source mobile or location to the target
// mobile or location), 1 lightning on the source mobile, 2 fixed at the source location, 3 fixed on
// the source mobile; any other kind, or kinds 1 and 3 without a source mobile, do nothing. While
// effects are sequenced they are recorded instead.
void CreateEffect(uint8_t kind, CMobile* source, CMobile* target, uint16_t graphic, uint32_t sourceLocation,
                  int16_t sourceZ, uint32_t targetLocation, int16_t targetZ, uint8_t speed, uint8_t duration,
                  uint8_t reverse, uint8_t pingPong, uint8_t fixedDirection, uint8_t explode, uint32_t hue,
                  uint32_t renderMode);
void CreateEffectNoHue(uint8_t kind, CMobile* source, CMobile* target, uint16_t graphic,
                       uint32_t sourceLocation, int16_t sourceZ, uint32_t targetLocation, int16_t targetZ,
                       uint8_t speed, uint8_t duration, uint8_t reverse, uint8_t pingPong,
                       uint8_t fixedDirection, uint8_t explode);

// A moving effect without hue, made at once (never recorded).
CMissileGump* CreateDragEffectLocToLoc(uint16_t graphic, uint32_t sourceLocation, int16_t sourceZ,
                                       uint32_t targetLocation, int16_t targetZ, uint8_t speed,
                                       uint8_t fixedDirection, uint8_t explode);
CMissileGump* CreateDragEffectLocToObj(uint16_t graphic, uint32_t sourceLocation, int16_t sourceZ,
                                       CMobile* target, uint8_t speed, uint8_t fixedDirection,
                                       uint8_t explode);
CMissileGump* CreateDragEffectObjToLoc(uint16_t graphic, CMobile* source, uint32_t targetLocation,
                                       int16_t targetZ, uint8_t speed, uint8_t fixedDirection,
                                       uint8_t explode);
CMissileGump* CreateDragEffectObjToObj(uint16_t graphic, CMobile* source, CMobile* target, uint8_t speed,
                                       uint8_t fixedDirection, uint8_t explode);

} // namespace CGumpManager

// The effect made now, as its creator makes it outside a sequence; mobiles are given as found
// (null: none). Null when the arguments ask for nothing. It is added to the gump list.
CMissileGump* MakeEffect(const EffectArgs& args, CMobile* source, CMobile* target);
// The lightning the weather strikes at a tile, without hue.
CMissileGump* MakeLightningAt(int16_t tileX, int16_t tileY, int16_t tileZ);

// The effects that cling to the mobile and those that home in on it go, each as if it had ended;
// they touch the mobile no more. The mobile's destructor calls it.
void DeleteEffectsOfMobile(const CMobile* mobile);
// The effects alive now, oldest first.
int32_t LiveEffectCount();

// The screen position of a tile (x, y, z): the bottom of its diamond's top half, 43 pixels below
// the diamond's top corner.
void LocationToScreen(int32_t x, int32_t y, int32_t z, int32_t* screenX, int32_t* screenY);
// The centre of a mobile's rectangle on the screen; the place of its tile while it has none.
void MobileToScreen(const CMobile& mobile, int32_t* screenX, int32_t* screenY);
