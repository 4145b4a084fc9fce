#include "world/world_animated_set.h"

#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <vector>

namespace {

// Membership is also kept in each mobile (its animated-set state), so that a mobile knows it is
// here without a search.
std::vector<CMobile*> g_Animated;

bool inSet(const CMobile* mobile) {
    return std::find(g_Animated.begin(), g_Animated.end(), mobile) != g_Animated.end();
}

// A frame change files the mobile again, drawn with its new frame.
template <class Change> void refile(CMobile* mobile, Change change) {
    const bool linked = mobile->IsLinked();
    if (linked) mobile->RemoveFromDrawList();
    change(mobile->Action());
    mobile->Action().ticksSinceFrame = 0;
    if (linked) mobile->AddToDrawList();
}

} // namespace

void AddAnimated(CMobile* mobile) {
    if (mobile == nullptr || mobile->GetAnimatedSetState() != -1) return;
    g_Animated.push_back(mobile);
    mobile->SetAnimatedSetState(1);
}

int RemoveAnimated(CMobile* mobile, int keepDying) {
    if (mobile == nullptr) return 0;
    if (mobile->GetAnimatedSetState() == 1) {
        if (mobile->IsLinked()) {
            mobile->RemoveFromDrawList();
            mobile->SetActionPlaying(false);
            mobile->AddToDrawList();
        } else {
            mobile->SetActionPlaying(false);
        }
        g_Animated.erase(std::remove(g_Animated.begin(), g_Animated.end(), mobile), g_Animated.end());
        mobile->SetAnimatedSetState(-1);
        // A replayed action that ends lets its sequence go on.
        mobile->EndSequencedAction();
    }
    const bool dying = mobile->IsDying();
    mobile->ClearDying();
    if (dying && !mobile->IsPlayer() && keepDying == 0) {
        DeathAnimList::Remove(0, mobile->GetSerial(), 0);
        return 1;
    }
    return 0;
}

void AdvanceActionFrame(CMobile* mobile) {
    const CMobile::ActionState& a = mobile->GetActionState();
    const int32_t frame = a.currentFrame;
    const int32_t frames = a.frameCount;
    // An action without repeats plays once: 0 would repeat without end.
    const int32_t repeats = std::max<int32_t>(a.repeatCount, 1);
    const int32_t repeat = a.repeatsLeft;
    if (a.backward == 0) {
        if (frame < frames - 1) {
            refile(mobile, [](CMobile::ActionState& s) { ++s.currentFrame; });
        } else if (repeat != repeats - 1) {
            refile(mobile, [](CMobile::ActionState& s) {
                ++s.repeatsLeft;
                s.currentFrame = 0;
            });
        } else if (a.bounce != 0) {
            refile(mobile, [](CMobile::ActionState& s) {
                s.backward = 1;
                s.bounce = 0;
                --s.currentFrame;
            });
        } else {
            RemoveAnimated(mobile, 0);
        }
        return;
    }
    if (frame != 0 && frame <= frames) {
        refile(mobile, [](CMobile::ActionState& s) { --s.currentFrame; });
    } else if (repeat != 0) {
        refile(mobile, [frames](CMobile::ActionState& s) {
            --s.repeatsLeft;
            s.currentFrame = static_cast<uint16_t>(frames - 1);
        });
    } else if (a.bounce != 0) {
        refile(mobile, [](CMobile::ActionState& s) {
            s.backward = 0;
            s.bounce = 0;
            ++s.currentFrame;
        });
    } else {
        RemoveAnimated(mobile, 0);
    }
}

void UpdateAnimatedObjects() {
    // A frame may end an action and release a dying mobile, which leaves the set: the walk goes
    // over a copy and touches only mobiles still in the set.
    static std::vector<CMobile*> members;
    members = g_Animated;
    for (CMobile* mobile : members) {
        if (!inSet(mobile)) continue;
        CMobile::ActionState& a = mobile->Action();
        const uint16_t ticks = a.ticksSinceFrame;
        ++a.ticksSinceFrame;
        if (ticks > a.delay) AdvanceActionFrame(mobile);
    }
}

int32_t AnimatedSetSize() {
    return static_cast<int32_t>(g_Animated.size());
}
