// The life of an effect: how each kind is made, how it flies, homes in, animates and explodes on
// every gump update tick, and how it goes.
#include "scene/scene_missile.h"

#include "core/random.h"
#include "render/render_rotate.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_services.h"
#include "world/world_anim_data.h"
#include "world/world_map_manager.h"
#include "world/world_mobile.h"
#include "world/world_tile_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// First and last are both valid frames, hence the + 1 wherever a random one is drawn.
constexpr uint16_t kLightningFirst = 20000;
constexpr uint16_t kLightningLast = 20009;
constexpr uint8_t kLightningTicks = 6;
constexpr uint16_t kExplosionAtLocation = 14001;
constexpr uint16_t kExplosionAtMobile = 14027;
constexpr uint8_t kExplosionSpeed = 10;
constexpr uint8_t kExplosionAtLocationTicks = 13;
constexpr uint8_t kExplosionAtMobileTicks = 9;
// In pixels, tested on each axis by itself.
constexpr int32_t kArrivalDistance = 25;
// The frame delay of a fixed effect is this less its speed: speed 10 changes the frame on every
// tick, speed 1 on every tenth.
constexpr uint8_t kFixedFrameBase = 11;

// Every effect alive, oldest first: a mobile that goes finds its effects here. Made before main, so
// that the effect gumps the gump manager's exit operation destroys still find it whole.
std::vector<CMissileGump*> g_LiveEffects;

std::vector<CMissileGump*>& liveEffects() {
    return g_LiveEffects;
}

// Truncation toward zero, held inside the type so that no far flight converts out of range.
template <class T> T truncated(double value) {
    // Only a NaN differs from itself. It would pass through the clamp unchanged, and converting it
    // to an integer is undefined.
    if (!(value == value)) return 0;
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double high = static_cast<double>(std::numeric_limits<T>::max());
    return static_cast<T>(std::clamp(value, low, high));
}

uint8_t angleOf(double vx, double vy) {
    // On a circle of 256 steps, 128 is half a turn. The cast wraps a negative result back into 0
    // ... 255.
    return static_cast<uint8_t>(RadiansToAngle256(static_cast<float>(std::atan2(vy, vx))) - 128);
}

void refileMobile(CMobile* mobile) {
    // A mobile outside the draw list is left out of it: filing it here would put it on show.
    if (mobile == nullptr || !mobile->IsLinked()) return;
    mobile->RemoveFromDrawList();
    mobile->AddToDrawList();
}

// The graphic's frames: from the animation data when it has frames, else the run of graphics its
// tile data's quality byte counts (one frame for a moving effect that does not turn).
void setFrames(CMissileGump& e, uint16_t graphic, bool oneFrame, uint8_t plainDelay) {
    const AnimDataRecord& record = GetAnimData(graphic);
    e.firstGraphic = graphic;
    if (record.frameCount > 0) {
        e.animated = true;
        // For an animated effect lastGraphic holds the index into the record's frame offsets, not
        // a graphic. nextFrame counts it up from this 0.
        e.lastGraphic = 0;
        e.currentGraphic = static_cast<uint16_t>(graphic + record.frameOffsets[0]);
        e.frameDelay = record.startDelay;
        return;
    }
    // Graphic 100 with quality 5 runs to 104. Quality 0 would give 99, so the maximum below raises
    // it to 100, a run of one frame.
    const int32_t last = oneFrame ? graphic : graphic + GetItemTileData(graphic).quality - 1;
    e.lastGraphic = static_cast<uint16_t>(std::max<int32_t>(graphic, last));
    e.currentGraphic = graphic;
    e.frameDelay = plainDelay;
}

// Called last by each maker, once the effect is completely set up. The destructor takes it off the
// live list again.
void addEffect(CMissileGump* e) {
    liveEffects().push_back(e);
    SceneAddEffect(e);
}

// The screen velocity towards the target screen position at the homing speed, and the world
// velocity that reaches the target tile in the same number of ticks; both 0 without a distance.
void aimAtTarget(CMissileGump& e, double fromTileX, double fromTileY, double fromTileZ) {
    // Example: a target 30 right and 40 down is 50 pixels away. At speed 10 the velocity is 6 and
    // 8, for 5 ticks; a target 5 tiles off in x then needs 5 * 10 / 50 = 1 tile per tick.
    const double dx = e.targetX - e.exactX, dy = e.targetY - e.exactY;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double speed = e.homingSpeed;
    e.velocityX = d > 0 ? dx / d * speed : 0;
    e.velocityY = d > 0 ? dy / d * speed : 0;
    if (e.drawItem != nullptr) {
        e.drawItem->velocityX = d > 0 ? (e.targetTileX - fromTileX) * speed / d : 0;
        e.drawItem->velocityY = d > 0 ? (e.targetTileY - fromTileY) * speed / d : 0;
        e.drawItem->velocityZ = d > 0 ? (e.targetTileZ - fromTileZ) * speed / d : 0;
    }
    if (e.rotate) e.angle = angleOf(e.velocityX, e.velocityY);
}

// One end of an effect in both systems: the screen position moves the gump, the tile position its
// draw item.
struct Place {
    int32_t screenX = 0, screenY = 0;
    int16_t x = 0, y = 0, z = 0;
};

Place placeOfLocation(uint32_t location, int16_t z) {
    Place p;
    p.x = static_cast<int16_t>(location & 0xFFFF);
    p.y = static_cast<int16_t>(location >> 16);
    p.z = z;
    LocationToScreen(p.x, p.y, p.z, &p.screenX, &p.screenY);
    return p;
}

Place placeOfMobile(const CMobile& mobile) {
    Place p;
    p.x = mobile.GetX();
    p.y = mobile.GetY();
    p.z = mobile.GetZ();
    MobileToScreen(mobile, &p.screenX, &p.screenY);
    return p;
}

// With a target mobile the effect homes in at a constant speed until it is near. Without one it
// flies a straight line for a number of ticks fixed here.
CMissileGump* makeMoving(uint16_t graphic, const Place& from, const Place& to, CMobile* targetMobile,
                         uint8_t speed, uint8_t fixedDirection, uint8_t explode, uint32_t hue,
                         uint32_t renderMode) {
    auto* e = new CMissileGump();
    e->hue = hue;
    e->renderMode = renderMode;
    // This flag also decides the frames below: an effect that does not turn is given a single
    // graphic unless it has animation data.
    e->rotate = fixedDirection == 0;
    e->explode = explode != 0;
    e->homingSpeed = static_cast<uint8_t>((speed + 3) * 2);
    setFrames(*e, graphic, !e->rotate, 1);
    e->SetPosition(from.screenX, from.screenY);
    e->exactX = from.screenX;
    e->exactY = from.screenY;
    e->targetTileX = to.x;
    e->targetTileY = to.y;
    e->targetTileZ = to.z;
    e->targetX = to.screenX;
    e->targetY = to.screenY;
    // The draw item must exist before the velocities are worked out, since half of them are stored
    // in it.
    e->drawItem = new CMissileDrawItem(e, from.x, from.y, from.z);
    if (targetMobile != nullptr) {
        e->targetMobile = targetMobile;
        aimAtTarget(*e, from.x, from.y, from.z);
    } else {
        const double dx = to.screenX - from.screenX, dy = to.screenY - from.screenY;
        // 300 pixels at speed 5 take 300 / 20 = 15 ticks. The divisor is at least 10.
        const int32_t n = truncated<int32_t>(std::sqrt(dx * dx + dy * dy)) / (2 * speed + 10);
        // One tick more than the flight: Update moves first and counts afterwards, so the effect
        // stands at its target after tick n and goes on the next. A homing effect does not use
        // this count.
        e->remainingTicks = static_cast<uint8_t>(n + 1);
        // A flight shorter than one step ends at its first tick; it must not divide by zero.
        const double ticks = n > 0 ? n : 1;
        e->velocityX = dx / ticks;
        e->velocityY = dy / ticks;
        e->drawItem->velocityX = (to.x - from.x) / ticks;
        e->drawItem->velocityY = (to.y - from.y) / ticks;
        e->drawItem->velocityZ = (to.z - from.z) / ticks;
        if (e->rotate) e->angle = angleOf(e->velocityX, e->velocityY);
    }
    addEffect(e);
    return e;
}

// On a mobile the effect gets no draw item and hangs in the mobile's effect chain instead. On the
// ground it has a draw item of its own.
CMissileGump* makeFixed(uint16_t graphic, const Place& at, CMobile* onMobile, uint8_t speed, uint8_t duration,
                        uint8_t reverse, uint8_t pingPong, uint32_t hue, uint32_t renderMode) {
    auto* e = new CMissileGump();
    e->hue = hue;
    e->renderMode = renderMode;
    e->fixed = true;
    e->remainingTicks = duration;
    e->reverse = reverse != 0;
    e->pingPong = pingPong != 0;
    setFrames(*e, graphic, false, static_cast<uint8_t>(kFixedFrameBase - speed));
    e->SetPosition(at.screenX, at.screenY);
    e->exactX = at.screenX;
    e->exactY = at.screenY;
    e->targetTileX = at.x;
    e->targetTileY = at.y;
    e->targetTileZ = at.z;
    if (onMobile != nullptr) {
        e->targetMobile = onMobile;
        CMissileGump* last = onMobile->GetEffectChain();
        if (last == nullptr) {
            onMobile->SetEffectChain(e);
        } else {
            while (last->nextAttached != nullptr) last = last->nextAttached;
            last->nextAttached = e;
        }
        // The mobile's rectangle grows by the effect, so it is filed anew to show it.
        refileMobile(onMobile);
    } else {
        e->drawItem = new CMissileDrawItem(e, at.x, at.y, at.z);
    }
    addEffect(e);
    return e;
}

CMissileGump* makeLightning(int16_t x, int16_t y, int16_t z, uint32_t hue, uint32_t renderMode) {
    auto* e = new CMissileGump();
    e->hue = hue;
    e->renderMode = renderMode;
    e->lightning = true;
    e->fixed = true;
    e->firstGraphic = kLightningFirst;
    e->lastGraphic = kLightningLast;
    e->currentGraphic =
        static_cast<uint16_t>(kLightningFirst + GetRandom(kLightningLast - kLightningFirst + 1));
    // With a frame delay of 1, Update draws a new random bolt on each tick and deletes the effect
    // on the sixth.
    e->remainingTicks = kLightningTicks;
    e->frameDelay = 1;
    e->targetTileX = x;
    e->targetTileY = y;
    e->targetTileZ = z;
    // The bolt's foot is the diamond's top corner, not its middle.
    const int32_t sx = 22 * (x - y + MapManager::GetMapWidth()) - DrawManager::GetScrollX();
    // The same projection as LocationToScreen but without its 43 pixels down.
    const int32_t sy = 22 * (x + y) - 4 * z - DrawManager::GetScrollY();
    e->SetPosition(sx, sy);
    e->exactX = sx;
    e->exactY = sy;
    e->drawItem = new CMissileDrawItem(e, x, y, z);
    addEffect(e);
    return e;
}

// Three ways to step: through the record's offsets, at random for lightning, or along the run from
// firstGraphic to lastGraphic.
void nextFrame(CMissileGump& e) {
    if (e.animated) {
        const AnimDataRecord& record = GetAnimData(e.firstGraphic);
        const int32_t count = std::min<int32_t>(record.frameCount, kAnimDataMaxFrames);
        // The index never leaves the record's offsets, whatever a patch did to its count.
        int32_t index = e.lastGraphic + 1;
        if (index >= count || index >= kAnimDataMaxFrames) index = 0;
        e.lastGraphic = static_cast<uint16_t>(index);
        e.frameDelay = record.interval;
        e.currentGraphic =
            static_cast<uint16_t>(e.firstGraphic + record.frameOffsets[static_cast<size_t>(index)]);
        return;
    }
    if (e.lightning) {
        e.currentGraphic =
            static_cast<uint16_t>(e.firstGraphic + GetRandom(e.lastGraphic - e.firstGraphic + 1));
        return;
    }
    // Ping-pong over 10 ... 12 shows 10, 11, 12, 11, 10, 11: the end frames are not shown twice in
    // a row.
    if (!e.reverse) {
        ++e.currentGraphic;
        if (e.currentGraphic > e.lastGraphic) {
            if (e.pingPong) {
                e.reverse = true;
                // In a run of one frame, last less 1 would lie before the run; the maximum holds
                // it at the first graphic.
                e.currentGraphic =
                    static_cast<uint16_t>(std::max<int32_t>(e.lastGraphic - 1, e.firstGraphic));
            } else {
                e.currentGraphic = e.firstGraphic;
            }
        }
        return;
    }
    // An effect made in reverse also starts at its first graphic, so without ping-pong its first
    // step jumps to the last: 10, 12, 11, 10, 12.
    if (e.currentGraphic <= e.firstGraphic) {
        if (e.pingPong) {
            e.reverse = false;
            e.currentGraphic = static_cast<uint16_t>(std::min<int32_t>(e.firstGraphic + 1, e.lastGraphic));
        } else {
            e.currentGraphic = e.lastGraphic;
        }
        return;
    }
    --e.currentGraphic;
}

// The explosion is a new fixed effect on the target's tile, not where the missile was last drawn.
// It is tied to no mobile, so it stays there if the target walks on.
void explodeAt(const CMissileGump& e, uint16_t graphic, int16_t z, uint8_t ticks) {
    Place at;
    at.x = e.targetTileX;
    at.y = e.targetTileY;
    at.z = z;
    LocationToScreen(at.x, at.y, at.z, &at.screenX, &at.screenY);
    makeFixed(graphic, at, nullptr, kExplosionSpeed, ticks, 0, 0, e.hue, e.renderMode);
}

} // namespace

void LocationToScreen(int32_t x, int32_t y, int32_t z, int32_t* screenX, int32_t* screenY) {
    *screenX = 22 * (x - y + MapManager::GetMapWidth()) - DrawManager::GetScrollX();
    *screenY = 22 * (x + y) - 4 * z - DrawManager::GetScrollY() + 43;
}

void MobileToScreen(const CMobile& mobile, int32_t* screenX, int32_t* screenY) {
    const plat::Rect& r = mobile.GetRect();
    // A mobile with no picture on screen (no frames, or not filed) still stands on its tile.
    if (!mobile.IsLinked() || r.right <= r.left || r.bottom <= r.top)
        return LocationToScreen(mobile.GetX(), mobile.GetY(), mobile.GetZ(), screenX, screenY);
    *screenX = (r.left + r.right) / 2 - DrawManager::GetScrollX();
    *screenY = (r.top + r.bottom) / 2 - DrawManager::GetScrollY();
}

// Kind 0 flies, 1 is lightning on the source, 2 stays at a location and 3 stays on the source
// mobile. Null comes back for other kinds, and for 1 and 3 without a source. A made effect deletes
// itself from Update when it is over, so a kept pointer can go stale.
CMissileGump* MakeEffect(const EffectArgs& a, CMobile* source, CMobile* target) {
    switch (a.kind) {
    case 0: {
        // Each end is chosen by itself: a mobile takes precedence over the location in the
        // arguments.
        const Place from =
            source != nullptr ? placeOfMobile(*source) : placeOfLocation(a.sourceLocation, a.sourceZ);
        const Place to =
            target != nullptr ? placeOfMobile(*target) : placeOfLocation(a.targetLocation, a.targetZ);
        return makeMoving(a.graphic, from, to, target, a.speed, a.fixedDirection, a.explode, a.hue,
                          a.renderMode);
    }
    case 1:
        if (source == nullptr) return nullptr;
        return makeLightning(source->GetX(), source->GetY(), source->GetZ(), a.hue, a.renderMode);
    case 2:
        return makeFixed(a.graphic, placeOfLocation(a.sourceLocation, a.sourceZ), nullptr, a.speed,
                         a.duration, a.reverse, a.pingPong, a.hue, a.renderMode);
    case 3:
        if (source == nullptr) return nullptr;
        return makeFixed(a.graphic, placeOfMobile(*source), source, a.speed, a.duration, a.reverse,
                         a.pingPong, a.hue, a.renderMode);
    default:
        return nullptr;
    }
}

CMissileGump* MakeLightningAt(int16_t tileX, int16_t tileY, int16_t tileZ) {
    return makeLightning(tileX, tileY, tileZ, 0, 0);
}

CMissileGump::CMissileGump() {
    debugName = "missile gump";
}

// Takes the effect out of each place that points at it: the live list, its draw item and the chain
// of its mobile.
CMissileGump::~CMissileGump() {
    auto& effects = liveEffects();
    effects.erase(std::remove(effects.begin(), effects.end(), this), effects.end());
    if (CMissileDrawItem* item = std::exchange(drawItem, nullptr)) {
        // Both pointers are cut before the delete, so that the dying item cannot reach back into
        // this half-destroyed effect.
        item->owner = nullptr;
        delete item;
    }
    if (IsOnMobile()) {
        CMobile* const mobile = targetMobile;
        CMissileGump* const head = mobile->GetEffectChain();
        if (head == this) {
            mobile->SetEffectChain(nextAttached);
        } else {
            // Not the head, so the predecessor has to be found and linked past this effect.
            for (CMissileGump* e = head; e != nullptr; e = e->nextAttached) {
                if (e->nextAttached != this) continue;
                e->nextAttached = nextAttached;
                break;
            }
        }
        // Only after the unlinking, so that the mobile is filed again without this effect.
        refileMobile(mobile);
    }
    targetMobile = nullptr;
    nextAttached = nullptr;
    // Comes last, because advancing the sequence may delete further effects; by now this one is
    // out of the list and the chain. The id is zeroed before the call.
    Sequencing::Advance(std::exchange(sequenceId, 0));
}

// Each branch that deletes the effect returns at once, since no member may be touched afterwards.
void CMissileGump::Update() {
    const uint16_t shownGraphic = currentGraphic;
    const bool onMobile = IsOnMobile();
    // With neither a draw item nor a mobile there is nothing left to show it. The code below
    // relies on having one of the two.
    if (drawItem == nullptr && !onMobile) {
        delete this;
        return;
    }
    if (!fixed && targetMobile == nullptr) {
        // The exact position keeps the fractions. Adding 0.4 to a truncated position would never
        // move it.
        exactX += velocityX;
        exactY += velocityY;
        SetPosition(truncated<int32_t>(exactX), truncated<int32_t>(exactY));
        if (--remainingTicks == 0) {
            // Before the delete, because the explosion copies its tile, hue and render mode from
            // this effect.
            if (explode) explodeAt(*this, kExplosionAtLocation, targetTileZ, kExplosionAtLocationTicks);
            delete this;
            return;
        }
    } else if (!fixed) {
        CMobile* const target = targetMobile;
        // A new aim is taken only when the target has changed its tile or height; in between the
        // old velocity holds.
        if (target->GetX() != targetTileX || target->GetY() != targetTileY || target->GetZ() != targetTileZ) {
            targetTileX = target->GetX();
            targetTileY = target->GetY();
            targetTileZ = target->GetZ();
            MobileToScreen(*target, &targetX, &targetY);
            // The world velocity starts from where the draw item is now, not from where the effect
            // was made.
            aimAtTarget(*this, drawItem->worldX, drawItem->worldY, drawItem->worldZ);
        }
        // A square, not a circle: 24 pixels off on both axes counts as arrived. It is tested
        // before the step, so an effect made this close goes on its first tick.
        if (std::abs(targetX - x) < kArrivalDistance && std::abs(targetY - y) < kArrivalDistance) {
            if (explode)
                explodeAt(*this, kExplosionAtMobile, static_cast<int16_t>(targetTileZ + 1),
                          kExplosionAtMobileTicks);
            delete this;
            return;
        }
        exactX += velocityX;
        exactY += velocityY;
        SetPosition(truncated<int32_t>(exactX), truncated<int32_t>(exactY));
    }
    ++frameTicks;
    // A delay of 0 or 1 changes the frame on every tick, since the counter has just been raised.
    if (frameTicks >= frameDelay) {
        frameTicks = 0;
        nextFrame(*this);
    }
    // Flying effects end here: their lifetime was dealt with above, and the count below is for
    // fixed ones alone.
    if (!fixed) {
        drawItem->Fly();
        return;
    }
    if (--remainingTicks == 0) {
        delete this;
        return;
    }
    // A new graphic may have another size, so its holder is filed again; with the same graphic the
    // work is spared.
    if (currentGraphic == shownGraphic) return;
    if (onMobile) return refileMobile(targetMobile);
    drawItem->RemoveFromDrawList();
    drawItem->AddToDrawList();
}

void DeleteEffectsOfMobile(const CMobile* mobile) {
    if (mobile == nullptr) return;
    // Collected first and deleted in a second loop, because each delete erases from the live list
    // and would upset a loop running over it.
    std::vector<CMissileGump*> going;
    for (CMissileGump* e : liveEffects()) {
        if (e->targetMobile != mobile) continue;
        // Let go of the mobile first: it is going, and must not be refiled.
        e->targetMobile = nullptr;
        e->nextAttached = nullptr;
        going.push_back(e);
    }
    for (CMissileGump* e : going) {
        // Each may have gone with an earlier one's sequence meanwhile.
        const auto& live = liveEffects();
        // The pointer is only compared here, not followed, so it does no harm if its effect is
        // already gone.
        if (std::find(live.begin(), live.end(), e) != live.end()) delete e;
    }
}

int32_t LiveEffectCount() {
    return static_cast<int32_t>(liveEffects().size());
}
