// The demo world's animations as the client reads them: every record well formed, and every
// animation the client's own frame choice can pick for the demo's bodies and the person's worn
// layers there with the frame it picks.
#include "demo_world_sandbox.h"

#include "render/render_anim.h"
#include "scene/scene_anim_select.h"
#include "world/world_body_types.h"
#include "world/world_defs.h"

namespace {

constexpr uint32_t kAnimEntries = 45675;
constexpr int32_t kFrames = 10;

bool isGrey(uint16_t colour) {
    const int r = colour >> 10 & 31, g = colour >> 5 & 31, b = colour & 31;
    return r == g && g == b;
}

struct Body {
    int32_t body;
    // Actions the server may ask it to play.
    int32_t actions;
    bool monster;
    // The body's own frames must all be there; a worn layer's may be hidden by the body.
    bool worn;
};
constexpr Body kBodies[] = {
    {400, 35, false, false}, {430, 35, false, true}, {450, 35, false, true},
    {460, 35, false, true},  {50, 22, true, false},  {51, 22, true, false},
};

class DemoWorldAnim : public vhtest::DemoWorldSandbox {
protected:
    void SetUp() override {
        DemoWorldSandbox::SetUp();
        InitBodyTypes();
        ASSERT_TRUE(DefManager::Load());
    }

    // The record as the client decodes it; empty when its entry is absent.
    AnimRecord anim(int32_t id) {
        if (id < 0 || static_cast<uint32_t>(id) >= kAnimEntries) return {};
        const std::optional<Record> r = record("anim.idx", "anim.mul", static_cast<uint32_t>(id));
        if (!r) return {};
        kept_.push_back(r->bytes);
        return AnimRecord(kept_.back());
    }

    std::vector<std::vector<uint8_t>> kept_;
};

TEST_F(DemoWorldAnim, EveryRecordIsWellFormed) {
    size_t records = 0;
    for (uint32_t id = 0; id < kAnimEntries; ++id) {
        const std::optional<Record> r = record("anim.idx", "anim.mul", id);
        if (!r) continue;
        SCOPED_TRACE(id);
        ++records;
        const AnimRecord rec(r->bytes);
        ASSERT_TRUE(rec);
        ASSERT_EQ(rec.frameCount(), static_cast<uint32_t>(kFrames));
        for (uint32_t f = 0; f < rec.frameCount(); ++f) {
            const AnimFrame frame = rec.frame(f);
            if (!frame) continue;
            SCOPED_TRACE(f);
            // Runs lie inside the frame's box, in rising rows, and colour with set colours.
            const int32_t left = -frame.centreX, top = -frame.centreY - frame.height;
            int32_t lastY = top, pixels = 0;
            ForEachAnimRun(frame, [&](const AnimRun& run) {
                EXPECT_GE(run.y, lastY);
                EXPECT_LT(run.y, top + frame.height);
                EXPECT_GE(run.x, left);
                EXPECT_LE(run.x + run.length, left + frame.width);
                lastY = run.y;
                for (int32_t i = 0; i < run.length; ++i) {
                    const uint16_t colour = rec.palette()[run.indices[i]];
                    EXPECT_NE(colour, 0);
                    EXPECT_EQ(colour & 0x8000, 0);
                }
                pixels += run.length;
            });
            const uint8_t* end = frame.runs.data() + frame.runs.size();
            EXPECT_EQ(end[0] | end[1] << 8 | end[2] << 16 | uint32_t{end[3]} << 24, kAnimFrameEnd);
            EXPECT_GT(pixels, 0);
        }
    }
    // The person and its three worn layers, the skeleton and the slime, with all their actions.
    EXPECT_EQ(records, 4u * 175 + 2 * 110);
}

TEST_F(DemoWorldAnim, EveryFrameTheClientChoosesForTheDemosBodiesIsThere) {
    for (const Body& b : kBodies) {
        SCOPED_TRACE(b.body);
        // Idle choices, walking, running, standing, at war; then every action the server may play,
        // in every frame, and the corpse's death pose.
        std::vector<AnimSelection> chosen;
        for (int32_t direction = 0; direction < 8; ++direction) {
            for (int32_t counter = 0; counter < 9; ++counter) {
                for (const bool running : {false, true}) {
                    for (const bool standing : {false, true}) {
                        for (const bool war : {false, true}) {
                            AnimSelectState s;
                            s.direction = direction, s.frameCounter = counter, s.running = running;
                            s.standing = standing, s.warMode = war;
                            // The person's sword is on layer 1.
                            s.hasLayer1 = !b.monster, s.layer1Animation = 460;
                            chosen.push_back(SelectAnimFrame(b.body, s));
                        }
                    }
                }
            }
            for (int32_t action = 0; action < b.actions; ++action) {
                for (int32_t frame = 0; frame < kFrames; ++frame) {
                    AnimSelectState s;
                    s.direction = direction, s.action = action, s.currentFrame = frame;
                    chosen.push_back(SelectAnimFrame(b.body, s));
                }
            }
            for (const uint8_t second : {0x00, 0x80})
                chosen.push_back(SelectCorpseFrame(b.body, static_cast<uint8_t>(direction | second)));
        }
        const int32_t first = b.monster ? b.body * 110 : 35000 + (b.body - 400) * 175;
        for (const AnimSelection& s : chosen) {
            SCOPED_TRACE(s.animationId);
            // The body's own records, by its layout.
            EXPECT_GE(s.animationId, first);
            EXPECT_LT(s.animationId, first + b.actions * 5);
            const AnimRecord rec = anim(s.animationId);
            ASSERT_TRUE(rec);
            EXPECT_EQ(rec.frameCount(), static_cast<uint32_t>(kFrames));
            if (!b.worn) {
                EXPECT_TRUE(rec.frame(static_cast<uint32_t>(s.frame)));
            }
        }
    }
}

TEST_F(DemoWorldAnim, FiguresStandOnTheirAnchorAndTheTunicTakesAPartialHue) {
    for (const Body& b : kBodies) {
        SCOPED_TRACE(b.body);
        const int32_t first = b.monster ? b.body * 110 : 35000 + (b.body - 400) * 175;
        for (int32_t id = first; id < first + b.actions * 5; ++id) {
            const AnimRecord rec = anim(id);
            for (uint32_t f = 0; f < rec.frameCount(); ++f) {
                const AnimFrame frame = rec.frame(f);
                if (!frame) continue;
                // Bodies below 400 are cut at the anchor: none of their rows lies below it.
                if (b.monster) {
                    EXPECT_GE(frame.centreY, 0) << id;
                }
                ForEachAnimRun(frame, [&](const AnimRun& run) {
                    for (int32_t i = 0; i < run.length; ++i) {
                        const uint16_t colour = rec.palette()[run.indices[i]];
                        // The tunic is greys within a black outline; the body has no grey, so
                        // that the tunic's hue colours the tunic alone.
                        if (b.body == 430) {
                            EXPECT_TRUE(isGrey(colour) || colour == 0x0001) << id;
                        } else if (b.body == 400) {
                            EXPECT_FALSE(isGrey(colour)) << id;
                        }
                    }
                });
            }
        }
    }
}

} // namespace
