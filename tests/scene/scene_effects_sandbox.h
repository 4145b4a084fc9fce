// Effect tests: the figure sandbox's install with animation data, the gump manager started so that
// effects live in its list, and helpers that step one effect and watch it go.
#pragma once

#include "fixtures/animdata_writer.h"
#include "gump/gump_manager.h"
#include "scene/scene_figure_sandbox.h"
#include "scene/scene_missile.h"
#include "scene/scene_sequence.h"
#include "world/world_anim_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vhtest {

inline uint32_t loc(uint16_t x, uint16_t y) {
    return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16;
}

class EffectSandbox : public FigureSandbox {
protected:
    void SetUp() override {
        FigureSandbox::SetUp();
        Sequencing::Reset();
        CGumpManager::startup();
    }
    void TearDown() override {
        Sequencing::Reset();
        Sequencing::SetSoundPlayerForTests(nullptr);
        CGumpManager::shutdown();
        ResetAnimData();
        FigureSandbox::TearDown();
    }

    void startWithAnimData() {
        ASSERT_TRUE(fixtures::writeBytes(hd() / "animdata.mul", fixtures::buildAnimData(animData_)));
        start();
        LoadAnimData();
    }

    // The effects in the gump list, newest first.
    static std::vector<CMissileGump*> effects() {
        std::vector<CMissileGump*> out;
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
            if (g->IsMissileGump()) out.push_back(static_cast<CMissileGump*>(g));
        }
        return out;
    }
    static bool alive(const CMissileGump* e) {
        for (const CMissileGump* g : effects()) {
            if (g == e) return true;
        }
        return false;
    }
    // Updates until the effect goes; the ticks it took, or -1 past the limit.
    static int32_t ticksToEnd(CMissileGump* e, int32_t limit = 400) {
        for (int32_t tick = 1; tick <= limit; ++tick) {
            e->Update();
            if (!alive(e)) return tick;
        }
        return -1;
    }
    // A mobile standing on a tile of the draw map, in the mobile list.
    CMobile* mobileAt(uint32_t serial, int16_t x, int16_t y, int16_t z = 0) {
        auto* m = new CMobile(serial, 400);
        m->PlaceInWorld(x, y, z);
        return m;
    }

    fixtures::AnimDataDescription animData_;
};

} // namespace vhtest
