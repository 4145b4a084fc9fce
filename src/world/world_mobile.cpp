// Mobiles and the player: their life in the mobile list, worn layers, the step queue, notoriety,
// status flags, actions, death and footsteps.
#include "world/world_mobile.h"

#include "core/config_file.h"
#include "core/time_source.h"
#include "media/media_sound_manager.h"
#include "render/render_dirty_rect.h"
#include "render/render_graphic_manager.h"
#include "render/render_lighting.h"
#include "world/world_animated_set.h"
#include "world/world_body_types.h"
#include "world/world_gump_services.h"
#include "world/world_object_manager.h"
#include "world/world_object_windows.h"
#include "world/world_placement_preview.h"
#include "world/world_player_mobile.h"
#include "world/world_scene_face.h"
#include "world/world_tile_data.h"
#include "world/world_walk.h"

#include <utility>

namespace {

// StartDeath sets this bit in the serial: 0x1234 becomes 0x80001234, and a comparison with the old
// number no longer matches.
constexpr uint32_t kDyingBit = 0x80000000;
constexpr int32_t kNotorietyCodes = 100;
// Reading a value of 100 or more switches the game view's wording of its warnings.
constexpr int32_t kFirstOddNotoriety = 100;
// From this body number on, GetStepMoves replaces the body with kStandInBody and UpdateAnimation
// makes no footsteps.
constexpr uint16_t kFirstUnanimatedBody = 1000;
constexpr uint16_t kStandInBody = 50;
constexpr int32_t kFallHeightPerMove = 11;

struct BodyArt {
    uint16_t body;
    uint32_t art;
};
// Searched from the front by GetArtImageId; a body that is not listed gives image 0.
constexpr BodyArt kBodyArt[] = {{5, 24861},   {6, 24858},   {200, 24863}, {201, 24859},
                                {204, 24868}, {205, 24869}, {211, 24856}, {212, 24862},
                                {214, 24857}, {217, 24860}, {225, 24866}, {226, 24864},
                                {228, 24865}, {238, 24867}, {291, 24870}, {292, 24871}};

struct Footstep {
    int32_t frame;
    uint16_t sound;
};
// Animation frames on which a foot or hoof lands, each with its sound; frames not listed are
// silent.
constexpr Footstep kWalkSteps[] = {{1, 299}, {6, 300}};
constexpr Footstep kRideSteps[] = {{1, 297}, {3, 298}};
constexpr int32_t kRideAction = 24;
constexpr int32_t kWalkActionLast = 7;
constexpr int32_t kWalkActionExtra = 23;
constexpr int32_t kFootstepPitch = 14;
constexpr int32_t kPlayerFootstepVolume = -1000;

// Called on reading, not on storing, so each GetNotoriety of such a value reports it again.
void noteOddNotoriety(int32_t value) {
    if (value >= kFirstOddNotoriety) WorldGumps().OddNotorietySeen();
}

} // namespace

// --- mobiles -------------------------------------------------------------------------------------

CMobile::CMobile(uint32_t serial, uint16_t body, int8_t increment)
    : CContainerObj(serial, body, increment, 1) {
    // The base constructor has run by now, so the list takes up an object that already has its
    // serial and body.
    CObjectManager::LinkMobile(this);
    lastActionTime_ = g_TimeSource != nullptr ? g_TimeSource() : 0;
}

// Virtual calls made from here reach CMobile's own versions, even when the object was a derived
// one. The order matters: the mobile first leaves the marked, death, draw and animated lists, then
// the world, then lets go of its items, and leaves the mobile list near the end.
CMobile::~CMobile() {
    // Taken first: the sequence moves on only once the mobile can no longer be found.
    const uint32_t sequence = std::exchange(sequenceId_, 0);
    if (MarkedMobileList::Node* marked = MarkedMobileList::Find(this)) MarkedMobileList::Remove(marked);
    DeathAnimList::Remove(0, GetSerial(), 1);
    if (IsLinked()) RemoveFromDrawList();
    // Unlinked by now, so leaving the set redraws nothing; the set never keeps a destroyed mobile.
    if (inAnimatedSet_ == 1) RemoveAnimated(this, 1);
    if (!CObjectManager::IsShuttingDown()) WorldObjectWindows().MobileDestroyed(*this);
    tradeWindow_ = nullptr;
    // The player stops following a mobile that is going away; the test against this keeps the
    // player's own destruction out of it.
    if (CPlayerMobile* player = g_pPlayerObject.get(); player != nullptr && player != this &&
                                                       player->IsFollowing() &&
                                                       player->GetFollowedSerial() == GetSerial())
        player->StopFollowing();
    if (IsPlaced() || inGroundList) RemoveFromWorld();
    // The slot is read anew on each pass, because releasing one item may change the slots.
    for (int32_t layer = 0; layer < kLayerSlots; ++layer) {
        CDynamicItem* const item = layers_[static_cast<size_t>(layer)];
        if (item == nullptr) continue;
        // Each worn item leaves its slot as it goes; one that did not is let go of here.
        item->Release();
        layers_[static_cast<size_t>(layer)] = nullptr;
    }
    CObjectManager::UnlinkMobile(this);
    SceneFace::DeleteEffectsOfMobile(this);
    effectChain_ = nullptr;
    // Last, with the id taken at the top, since moving the sequence on may start further actions;
    // 0 means that none was waiting.
    SceneFace::AdvanceSequence(sequence);
}

// An index outside 0 to 29 gives null, the same answer as an empty slot.
CDynamicItem* CMobile::GetLayer(int32_t layer) const {
    return layer >= 0 && layer < kLayerSlots ? layers_[static_cast<size_t>(layer)] : nullptr;
}

// Overwrites the pointer without releasing the item that was there; an index out of range is
// ignored.
void CMobile::SetLayer(int32_t layer, CDynamicItem* item) {
    if (layer >= 0 && layer < kLayerSlots) layers_[static_cast<size_t>(layer)] = item;
}

int32_t CMobile::FindLayerOf(const CDynamicItem* item) const {
    // Empty slots hold null, so without this test a null item would be "found" in the first empty
    // slot.
    if (item == nullptr) return -1;
    for (int32_t layer = 0; layer < kLayerSlots; ++layer) {
        if (layers_[static_cast<size_t>(layer)] == item) return layer;
    }
    return -1;
}

bool CMobile::QueueStep(const Step& step) {
    if (stepCount_ >= kStepQueueSize) return false;
    steps_[static_cast<size_t>(stepCount_++)] = step;
    return true;
}

// With three steps queued, entries 1 and 2 move to 0 and 1 and the count becomes 2. On an empty
// queue the count would fall to -1 and the next QueueStep would write before the array.
CMobile::Step CMobile::TakeOldestStep() {
    const Step oldest = steps_[0];
    for (int32_t i = 1; i < stepCount_; ++i)
        steps_[static_cast<size_t>(i - 1)] = steps_[static_cast<size_t>(i)];
    --stepCount_;
    return oldest;
}

// Lets a new step be measured from where the mobile will end up, not from where it stands now. The
// three pointers must not be null.
void CMobile::GetNewestPosition(int32_t* newestX, int32_t* newestY, int32_t* newestZ) const {
    if (stepCount_ > 0) {
        const Step& s = steps_[static_cast<size_t>(stepCount_ - 1)];
        *newestX = s.x;
        *newestY = s.y;
        *newestZ = s.z;
        return;
    }
    *newestX = x;
    *newestY = y;
    *newestZ = z;
}

uint32_t CMobile::GetArtImageId() const {
    for (const BodyArt& entry : kBodyArt) {
        if (entry.body == GetBody()) return entry.art;
    }
    return 0;
}

void CMobile::SetStatusFlags(uint8_t flags) {
    const uint8_t before = GetStatusFlags();
    // Only the change to hidden counts: 0x00 to 0x80 reports the mobile, 0x80 to 0xC0 does not.
    // The old flags must therefore be read before the base class stores the new ones.
    if (!IsPlayer() && (flags & kHiddenFlag) != 0 && (before & kHiddenFlag) == 0)
        WorldObjectWindows().MobileHidden(*this);
    // Decided from the body at this moment; a later SetBody leaves the flag as it is until flags
    // are set again.
    warFlag_ = IsGhostBody() ? 0 : (flags & kWarFlag) != 0 ? 1 : 0;
    CDynamicItem::SetStatusFlags(flags);
}

// A stored 103 reads as code 3, after the odd value has been reported; GetNotorietyValue gives the
// 103 itself.
int32_t CMobile::GetNotoriety() const {
    noteOddNotoriety(notoriety_);
    return notoriety_ % kNotorietyCodes;
}

void CMobile::SetNotoriety(int32_t value) {
    notoriety_ = value;
    Invalidate();
}

bool CMobile::IsNotInnocent() const {
    return GetNotoriety() != 1;
}

// False for codes 4, 5 and 6, so a stored 105 also gives false.
bool CMobile::IsNotGrey() const {
    const int32_t code = GetNotoriety();
    return code < 4 || code > 6;
}

int32_t CMobile::GetStepMoves() {
    // A getter with a side effect: the body is changed for good, before its animation data is
    // looked up.
    if (GetBody() >= kFirstUnanimatedBody) SetBody(kStandInBody);
    const AnimInfo info = GetAnimInfo(GetBody());
    // Falling takes precedence over running. Each full 11 units of height add two moves: a height
    // of 25 gives 25 / 11 = 2, so four more than walking.
    if (falling_ != 0) return info.walkSteps + 2 * (fallHeight_ / kFallHeightPerMove);
    return running_ != 0 ? info.runSteps : info.walkSteps;
}

int32_t CMobile::GetCurrentFrame() const {
    return actionPlaying_ != 0 ? action_.currentFrame : -1;
}

void CMobile::PlayAction(uint16_t action, uint16_t frameCount, uint16_t delay, uint16_t repeatCount,
                         uint16_t backward, uint16_t bounce) {
    // When the scene face takes the action for its sequence, nothing on the mobile changes yet;
    // PlaySequencedAction plays it later.
    if (SceneFace::RecordAction(GetSerial(), action, frameCount, delay, repeatCount, backward, bounce))
        return;
    StartAction(action, frameCount, delay, repeatCount, backward, bounce);
}

void CMobile::StartAction(uint16_t action, uint16_t frameCount, uint16_t delay, uint16_t repeatCount,
                          uint16_t backward, uint16_t bounce) {
    lastActionTime_ = g_TimeSource != nullptr ? g_TimeSource() : 0;
    // Off the draw list before the action changes and filed again at the end, so that the filing
    // goes by the new frame.
    if (IsLinked()) RemoveFromDrawList();
    action_ = ActionState{};
    action_.action = action;
    action_.frameCount = frameCount;
    action_.delay = delay;
    action_.repeatCount = repeatCount;
    action_.backward = backward;
    action_.bounce = bounce;
    // A backward action starts at its last frame: 5 frames start at 4. The test for 0 keeps the
    // unsigned value from wrapping to 65535.
    action_.currentFrame = backward != 0 && frameCount > 0 ? static_cast<uint16_t>(frameCount - 1) : 0;
    // Filled in for backward actions only: a repeat count of 3 leaves 2, while a forward action
    // starts at 0.
    action_.repeatsLeft = backward != 0 && repeatCount > 0 ? static_cast<uint16_t>(repeatCount - 1) : 0;
    actionPlaying_ = 1;
    // A mobile already in the set is not added twice when one action replaces another.
    if (inAnimatedSet_ != 1) AddAnimated(this);
    AddToDrawList();
}

void CMobile::PlaySequencedAction(uint16_t action, uint16_t frameCount, uint16_t delay, uint32_t sequenceId) {
    lastActionTime_ = g_TimeSource != nullptr ? g_TimeSource() : 0;
    // Filed again at once, so the new frame shows whether or not the set refiles it.
    if (IsLinked()) RemoveFromDrawList();
    action_.action = action;
    action_.frameCount = frameCount;
    action_.delay = delay;
    action_.currentFrame = 0;
    action_.ticksSinceFrame = 0;
    actionPlaying_ = 1;
    sequenceId_ = sequenceId;
    if (inAnimatedSet_ != 1) AddAnimated(this);
    AddToDrawList();
}

void CMobile::EndSequencedAction() {
    // The id is cleared before the call, so that an id stored while the sequence moves on is not
    // wiped out.
    SceneFace::AdvanceSequence(std::exchange(sequenceId_, 0));
}

// Leaves the action's numbers and the waiting sequence id untouched; a sequence is moved on by
// EndSequencedAction.
void CMobile::StopAction() {
    if (actionPlaying_ == 0) return;
    actionPlaying_ = 0;
    RemoveAnimated(this, 0);
}

void CMobile::StartDeath(uint32_t corpseSerial, uint32_t flag) {
    // Before the death record is made, so that the record holds the marked serial, the one the
    // destructor later removes it by.
    SetSerial(GetSerial() | kDyingBit);
    if (corpseSerial != 0) DeathAnimList::Add(corpseSerial, GetSerial(), GetDirection(), flag);
    // The defaults serve the body types without a case below. The flag picks between two death
    // actions, except for sea creatures, which have one action of 15 frames.
    uint16_t action = flag != 0 ? 21 : 22;
    uint16_t frames = 5;
    switch (GetBodyType(GetBody())) {
    case kBodyMonster:
        action = flag != 0 ? 2 : 3;
        break;
    case kBodySeaCreature:
        action = 8;
        frames = 15;
        break;
    case kBodyAnimal:
        action = flag != 0 ? 8 : 12;
        break;
    default:
        break;
    }
    // Never recorded: a dying mobile that did not play its death would never go.
    StartAction(action, frames, 0, 1, 0, 0);
    dying_ = 1;
}

void CMobile::UpdateAnimation() {
    if (GetBody() >= kFirstUnanimatedBody || IsGhostBody() || standing_ != 0 ||
        (GetStatusFlags() & kHiddenFlag) != 0)
        return;
    // Only human bodies make footsteps, and only while the option is on; ghosts, standing and
    // hidden mobiles have already been turned away.
    if (!IsHumanBody(GetBody()) || !g_ConfigOptions.footsteps) return;
    const bool mounted = GetLayer(kMountLayer) != nullptr;
    const bool player = IsPlayer();
    const CDynamicItem* held = GetLayer(1);
    const bool holdsLight = player && held != nullptr && (held->GetTileFlags() & kTileLightSource) != 0;
    // The player's frame and running state come from its own walk state, those of other mobiles
    // from their fields. The result is used only to pick the sound.
    const MovementAction chosen =
        ChooseMovementAction(GetBody(), GetDirection(), player ? PlayerFrameCounter() : frameCounter_,
                             GetCurrentFrame(), action_.action + action_.repeatsLeft,
                             player ? IsPlayerRunning() : running_ != 0, mounted, standing_ != 0, holdsLight);
    PlayFootstep(chosen.action, chosen.frame);
}

// Actions 0 to 7 and 23 use the walking table, 24 the riding one. Action 23 at frame 6 plays sound
// 300, action 24 at frame 3 plays 298, and action 24 at frame 6 plays nothing.
void CMobile::PlayFootstep(int32_t action, int32_t frame) {
    const bool walking = (action >= 0 && action <= kWalkActionLast) || action == kWalkActionExtra;
    if (!walking && action != kRideAction) return;
    for (const Footstep& step :
         walking ? std::span<const Footstep>(kWalkSteps) : std::span<const Footstep>(kRideSteps)) {
        if (step.frame != frame) continue;
        // The player's steps have a fixed volume; those of others sound from their tile.
        if (IsPlayer())
            SoundManager::PlaySound(step.sound, 0, kPlayerFootstepVolume, 0, kFootstepPitch, 1);
        else
            SoundManager::PlaySoundAt(step.sound, x, y, z, 1.0F, 0, kFootstepPitch, 1);
    }
}

// --- the player ----------------------------------------------------------------------------------

CPlayerMobile::CPlayerMobile(uint32_t serial, uint16_t body, int8_t increment)
    : CMobile(serial, body, increment) {
    // The player is found by its own pointer, never through the object list.
    CObjectManager::UnlinkObject(this);
}

CPlayerMobile::~CPlayerMobile() {
    // Done here while the player's own overrides still apply; in the base destructor they no
    // longer would.
    if (IsLinked()) RemoveFromDrawList();
}

void CPlayerMobile::SetNotoriety(int32_t value) {
    CMobile::SetNotoriety(value);
    for (CMobile* mobile = CObjectManager::MobileListHead(); mobile != nullptr;
         mobile = mobile->mobileLinks.next)
        mobile->Invalidate();
}

void CPlayerMobile::SetPersonalLight(int32_t level) {
    const int32_t old = GetPersonalLight();
    // The global level is a running sum, so it takes only the difference: going from 3 to 8 adds
    // 5. Outside the ground list the level is merely stored.
    if (level != old && inGroundList) {
        g_PersonalLightLevel += level - old;
        WorldObjectWindows().RebuildRadar();
        DrawManager::InvalidateAll();
    }
    StorePersonalLight(level);
}

// 0 marks a free slot. When all slots are taken the key is dropped without notice.
void CPlayerMobile::AddWalkKey(uint32_t key) {
    for (uint32_t& slot : walkKeys_) {
        if (slot == 0) {
            slot = key;
            return;
        }
    }
}

// Overwrites whatever key the slot held; a key of 0 frees it.
void CPlayerMobile::SetWalkKey(uint32_t key, int32_t index) {
    if (index >= 0 && index < kWalkKeys) walkKeys_[static_cast<size_t>(index)] = key;
}

// Keys leave in slot order, not in order of arrival: after A is taken from A, B, C, a new key D
// fills the first slot and is taken before B. A result of 0 means that no key is left.
uint32_t CPlayerMobile::TakeWalkKey() {
    for (uint32_t& slot : walkKeys_) {
        if (slot != 0) return std::exchange(slot, 0);
    }
    return 0;
}
