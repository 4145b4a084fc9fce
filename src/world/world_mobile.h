// Mobiles: creatures and characters. A mobile wears items in 30 layer slots (25 is the mount), walks
// through a queue of up to four steps the server sent, and plays actions; every mobile, the player
// included, is in the object manager's mobile list.
#pragma once

#include "world/world_items.h"

#include <array>
#include <cstdint>

class CMissileGump;

class CMobile : public CContainerObj {
public:
    using MobileLinks = ListLinks<CMobile>;
    // One queued step, as the server sent it.
    struct Step {
        uint16_t x = 0;
        uint16_t y = 0;
        int16_t z = 0;
        uint16_t graphic = 0;
        // With the running bit 0x80.
        uint8_t direction = 0;
        uint8_t flags = 0;
    };
    // What PlayAction stored, stepped by the animation code.
    struct ActionState {
        uint16_t currentFrame = 0;
        uint16_t frameCount = 0;
        uint16_t action = 0;
        uint16_t ticksSinceFrame = 0;
        uint16_t delay = 0;
        uint16_t backward = 0;
        uint16_t bounce = 0;
        uint16_t repeatCount = 0;
        uint16_t repeatsLeft = 0;
    };

    static constexpr int32_t kLayerSlots = 30;
    static constexpr int32_t kMountLayer = 25;
    static constexpr int32_t kStepQueueSize = 4;
    static constexpr uint8_t kRunningBit = 0x80;
    static constexpr uint8_t kWarFlag = 0x40;
    static constexpr uint8_t kHiddenFlag = 0x80;

    // At the head of the mobile list; its last action time is now.
    CMobile(uint32_t serial, uint16_t body, int8_t increment = 0);
    // Its death records, layer items and lists go with it.
    ~CMobile() override;

    uint16_t GetBody() const { return GetGraphic(); }
    void SetBody(uint16_t body) { SetGraphic(body); }

    bool IsMobile() const override { return true; }
    uint32_t GetTileFlags() const override { return 0; }
    bool CanLift() const override { return false; }
    int32_t GetHeight() const override { return 15; }
    int32_t GetLightId() const override { return 1; }
    // Only a few bodies have an art image.
    uint32_t GetArtImageId() const override;
    // At or above the roof cut, under the z-clip, or under a complete roof (render_roof.cpp).
    bool IsHidden() const override;
    void Draw(const plat::Rect& clip) override;
    void ComputeRect() override;
    void AddToDrawList() override;
    void RemoveFromDrawList() override;
    // Takes the war flag (0 for a ghost) and, gaining the hidden flag, deletes the mobile's windows.
    void SetStatusFlags(uint8_t flags) override;

    // The anchor of its frames, in world pixels.
    void GetScreenPos(int32_t* screenX, int32_t* screenY) const override;
    // The rectangle of the figure with its worn layers and effects, without the room its shadow
    // takes; the object's own rectangle stays as it is.
    virtual void ComputeFullRect(plat::Rect* out);
    // A seated mobile is hit where its pose is; 0 elsewhere.
    virtual int HitTestSitting(int32_t worldX, int32_t worldY) const;
    // Seated on a chair, the figure is built from its standing frames. The player is drawn with its
    // own walk state and offsets and without highlights, standing or seated.
    void ComputeSitRect();
    void DrawSitting(const plat::Rect& clip);
    // The current frame while an action plays, else -1.
    virtual int32_t GetCurrentFrame() const;
    // The drawn z mid-step (SetDrawZ).
    virtual void UpdateWalk();
    // After the mobile moved: the lights it wears are drawn again where they now shine, and for the
    // player the circle of transparency's box while the circle is on (render_light_pass.cpp).
    void RefreshLights();
    // Bodies 402 and 403.
    virtual bool IsGhostBody() const { return GetBody() == 402 || GetBody() == 403; }
    // Called each time the mobile is filed: footsteps. It changes no state.
    virtual void UpdateAnimation();
    // Stores the value and redraws; the player redraws every mobile.
    virtual void SetNotoriety(int32_t value);
    virtual bool IsNotInnocent() const;
    virtual bool IsNotGrey() const;

    // value % 100.
    int32_t GetNotoriety() const;
    int32_t GetNotorietyValue() const { return notoriety_; }
    bool HasMount() const { return mounted_ != 0; }
    void SetMounted(bool mounted) { mounted_ = mounted ? 1 : 0; }

    // Moves still to make before the current step is complete; while not 0 the mobile is filed
    // under the front-most tile of its step.
    int32_t GetStepMovesLeft() const { return stepMovesLeft_; }
    void SetStepMovesLeft(int32_t moves) { stepMovesLeft_ = moves; }
    // Moves per tile of the body (running, walking or falling); a body of 1000 or more becomes 50.
    int32_t GetStepMoves();

    CDynamicItem* GetLayer(int32_t layer) const;
    void SetLayer(int32_t layer, CDynamicItem* item);
    // The slot that holds the item, or -1.
    int32_t FindLayerOf(const CDynamicItem* item) const;

    // The step queue: the server's positions still to walk to, oldest first.
    int32_t GetStepCount() const { return stepCount_; }
    const Step& GetStep(int32_t index) const { return steps_[static_cast<size_t>(index)]; }
    // False when the queue is full.
    bool QueueStep(const Step& step);
    void ClearSteps() { stepCount_ = 0; }
    // The oldest queued step leaves the queue; the later ones move up. The queue must not be empty.
    Step TakeOldestStep();
    // The newest queued step's position, or the mobile's own.
    void GetNewestPosition(int32_t* newestX, int32_t* newestY, int32_t* newestZ) const;

    bool IsRunning() const { return running_ != 0; }
    void SetRunning(bool running) { running_ = running ? 1 : 0; }
    bool IsStanding() const { return standing_ != 0; }
    void SetStanding(bool standing) { standing_ = standing ? 1 : 0; }
    uint32_t GetLastActionTime() const { return lastActionTime_; }
    void SetLastActionTime(uint32_t time) { lastActionTime_ = time; }
    bool IsWar() const { return warFlag_ != 0; }
    int32_t GetFrameCounter() const { return frameCounter_; }
    void SetFrameCounter(int32_t counter) { frameCounter_ = counter; }
    // How far clinging effects widened the mobile's rectangle on each side, from its last drawing.
    int32_t GetEffectMarginX() const { return effectMarginX_; }
    int32_t GetEffectMarginY() const { return effectMarginY_; }
    void SetEffectMargins(int32_t x, int32_t y) {
        effectMarginX_ = x;
        effectMarginY_ = y;
    }
    int32_t GetScreenOffsetX() const { return screenOffsetX_; }
    int32_t GetScreenOffsetY() const { return screenOffsetY_; }
    void SetScreenOffset(int32_t offsetX, int32_t offsetY) {
        screenOffsetX_ = offsetX;
        screenOffsetY_ = offsetY;
    }
    // The z of the tile the current step left.
    int32_t GetStepFromZ() const { return stepFromZ_; }
    void SetStepFromZ(int32_t fromZ) { stepFromZ_ = fromZ; }
    int32_t GetDrawZ() const { return drawZ_; }
    void SetDrawZ(int32_t drawZ) { drawZ_ = drawZ; }
    bool IsFalling() const { return falling_ != 0; }
    void SetFalling(bool falling, int32_t height) {
        falling_ = falling ? 1 : 0;
        fallHeight_ = height;
    }
    bool IsDying() const { return dying_ != 0; }
    void ClearDying() { dying_ = 0; }
    // -1 while not in the set of animating mobiles, 1 while in it.
    int32_t GetAnimatedSetState() const { return inAnimatedSet_; }
    void SetAnimatedSetState(int32_t state) { inAnimatedSet_ = state; }
    uint32_t GetMark() const { return mark_; }
    void SetMark(uint32_t mark) { mark_ = mark; }
    // The oldest effect that clings to the mobile; the effects chain themselves, newest last.
    CMissileGump* GetEffectChain() const { return effectChain_; }
    void SetEffectChain(CMissileGump* effect) { effectChain_ = effect; }
    // The sequence waiting for the action playing now; 0 for none.
    uint32_t GetSequenceId() const { return sequenceId_; }
    void SetSequenceId(uint32_t id) { sequenceId_ = id; }
    CGump* GetTradeWindow() const { return tradeWindow_; }
    void SetTradeWindow(CGump* window) { tradeWindow_ = window; }

    // Actions: stored, the mobile joins the animated set and is filed again; while effects are
    // sequenced, recorded instead.
    void PlayAction(uint16_t action, uint16_t frameCount, uint16_t delay, uint16_t repeatCount,
                    uint16_t backward, uint16_t bounce);
    // A recorded action replayed: action, frame count and delay anew from frame 0, the rest of the
    // action state as it was; the sequence waits for its end.
    void PlaySequencedAction(uint16_t action, uint16_t frameCount, uint16_t delay, uint32_t sequenceId);
    // The action ended: the sequence waiting for it moves on.
    void EndSequencedAction();
    void StopAction();
    bool IsActionPlaying() const { return actionPlaying_ != 0; }
    // Only the flag: the animated set keeps the mobile's membership itself.
    void SetActionPlaying(bool playing) { actionPlaying_ = playing ? 1 : 0; }
    const ActionState& GetActionState() const { return action_; }
    ActionState& Action() { return action_; }
    // The serial takes bit 31, a death record keeps the corpse, and the death action plays.
    void StartDeath(uint32_t corpseSerial, uint32_t flag);

    MobileLinks mobileLinks;
    bool inMobileList = false;

protected:
    // PlayAction's storing, for actions that must play now.
    void StartAction(uint16_t action, uint16_t frameCount, uint16_t delay, uint16_t repeatCount,
                     uint16_t backward, uint16_t bounce);
    // While a step is under way: the front-most tile of the step.
    void ChooseBaseCell(int32_t* cellX, int32_t* cellY) const override;
    // The body's footstep at this action and frame.
    void PlayFootstep(int32_t action, int32_t frame);

private:
    std::array<CDynamicItem*, kLayerSlots> layers_{};
    int32_t stepMovesLeft_ = 0;
    int32_t frameCounter_ = 0;
    uint32_t running_ = 0;
    uint32_t standing_ = 0;
    uint32_t lastActionTime_ = 0;
    uint32_t warFlag_ = 0;
    std::array<Step, kStepQueueSize> steps_{};
    int32_t stepCount_ = 0;
    int32_t screenOffsetX_ = 0;
    int32_t screenOffsetY_ = 0;
    int32_t effectMarginX_ = 0;
    int32_t effectMarginY_ = 0;
    int32_t drawZ_ = 0;
    int32_t stepFromZ_ = 0;
    uint32_t mounted_ = 0;
    uint32_t falling_ = 0;
    int32_t fallHeight_ = 0;
    uint32_t actionPlaying_ = 0;
    ActionState action_;
    uint32_t mark_ = 0;
    CMissileGump* effectChain_ = nullptr;
    uint32_t sequenceId_ = 0;
    int32_t inAnimatedSet_ = -1;
    CGump* tradeWindow_ = nullptr;
    int32_t notoriety_ = 0;
    uint32_t dying_ = 0;
};

// The cell a mobile stepping in direction is filed under, from its tile: the front-most of the
// two tiles of its step. A mobile's position is already its destination.
void MobileWalkingCell(uint8_t direction, int32_t* cellX, int32_t* cellY);
// The same for the player, whose position is still the tile it leaves.
void PlayerWalkingCell(uint8_t direction, int32_t* cellX, int32_t* cellY);
