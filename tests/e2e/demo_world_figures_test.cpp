// The demo world's figures as the client reads them: every animation the demo's bodies and worn
// items can select holds ten frames, walking moves, actions that are not drawn show the standing
// record, and monsters stay above their anchor, where the client clips them.
#include "demo_world_sandbox.h"

#include "render/render_anim.h"

namespace {

struct FigureRow {
    const char* what;
    uint32_t firstId;
    int actions;
    int walk, stand;
    bool monster;
};

// Human layout: 35 actions of 5 facings from 35000 for body 400, worn items by their animation
// number in its place; monsters: 22 actions of 5 facings from body x 110.
constexpr FigureRow kFigures[] = {
    {"body 400", 35000, 35, 0, 4, false},  {"tunic 430", 40250, 35, 0, 4, false},
    {"hair 450", 43750, 35, 0, 4, false},  {"sword 460", 45500, 35, 0, 4, false},
    {"skeleton 50", 5500, 22, 0, 1, true}, {"slime 51", 5610, 22, 0, 1, true},
};

class DemoWorldFigures : public vhtest::DemoWorldSandbox {
protected:
    std::optional<Record> anim(uint32_t id) { return record("anim.idx", "anim.mul", id); }
};

TEST_F(DemoWorldFigures, EveryActionOfEveryFacingHasTenFramesAndMonstersStayAboveTheirAnchor) {
    for (const FigureRow& f : kFigures) {
        SCOPED_TRACE(f.what);
        for (int action = 0; action < f.actions; ++action) {
            for (int facing = 0; facing < 5; ++facing) {
                const uint32_t id = f.firstId + static_cast<uint32_t>(action * 5 + facing);
                const std::optional<Record> r = anim(id);
                ASSERT_TRUE(r) << "animation " << id;
                const AnimRecord decoded(r->bytes);
                ASSERT_TRUE(decoded) << id;
                ASSERT_EQ(decoded.frameCount(), 10u) << id;
                for (uint32_t frame = 0; frame < 10; ++frame) {
                    const AnimFrame shown = decoded.frame(frame);
                    ASSERT_TRUE(shown) << id << " frame " << frame;
                    if (!f.monster) continue;
                    ForEachAnimRun(shown, [&](const AnimRun& run) { EXPECT_LT(run.y, 0) << id; });
                }
            }
        }
    }
}

TEST_F(DemoWorldFigures, WalkingMovesAndWhatIsNotDrawnShowsTheStandingRecord) {
    for (const FigureRow& f : kFigures) {
        SCOPED_TRACE(f.what);
        for (int facing = 0; facing < 5; ++facing) {
            const std::optional<Record> walk = anim(f.firstId + static_cast<uint32_t>(f.walk * 5 + facing));
            const std::optional<Record> stand = anim(f.firstId + static_cast<uint32_t>(f.stand * 5 + facing));
            ASSERT_TRUE(walk && stand);
            EXPECT_NE(walk->bytes, stand->bytes);
            const AnimRecord steps(walk->bytes);
            const auto runsOf = [](const AnimFrame& frame) {
                return std::vector<uint8_t>(frame.runs.begin(), frame.runs.end());
            };
            EXPECT_NE(runsOf(steps.frame(0)), runsOf(steps.frame(2))) << "facing " << facing;
            // The last action of the layout is drawn by no motion of its own.
            const std::optional<Record> last =
                anim(f.firstId + static_cast<uint32_t>((f.actions - 1) * 5 + facing));
            ASSERT_TRUE(last);
            EXPECT_EQ(last->bytes, stand->bytes);
        }
    }
}

} // namespace
