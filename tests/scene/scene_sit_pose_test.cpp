// The seated pose: spots of the four bend maps, the direction a chair allows, the record of a seated
// body, decoding frames into the pose, composing it and hit-testing it.
#include "fixtures/anim_writer.h"
#include "render/render_hues.h"
#include "render/render_sprites.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_sit_pose.h"
#include "support/golden_picture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Follows a seated figure from its frame bytes to the screen. A frame is decoded into a pose of
// 128 rows by 64 columns, and a bend map chosen by direction then tells, for each place in the
// seated figure, which pose pixel to show. Composing and hit-testing read the same map, so they
// have to agree. Pose and maps are flat arrays indexed by row * 64 + column, so row 1, column 2 is
// 66. The pose fixture overwrites two rows of the shared hue table and restores them afterwards.
uint32_t spot(int row, int column) {
    return static_cast<uint32_t>(row * 64 + column);
}

// Packs five bits per channel with red on top. Nothing is masked, so each value must stay within 0
// to 31 or it spills into its neighbour.
uint16_t rgb(int r, int g, int b) {
    return static_cast<uint16_t>(r << 10 | g << 5 | b);
}

TEST(SitBendMaps, SpotsFollowTheBendOfEachDirectionPair) {
    const SitBendMaps& maps = GetSitBendMaps();
    // Each row names a place in the seated figure and the pose pixel shown there. In map 0, row
    // 26, column 10 shows row 0, column 7: 26 up and 3 to the left. Source columns stop at the
    // edge, so column 1 less 3 reads column 0 and, in map 2, column 60 plus 8 reads column 63.
    // Places above the lowered body point at pixel 0.
    const struct {
        int map, row, column;
        uint32_t shows;
    } spots[] = {
        // Facing north or north-east: the upper body drops 26 rows and leans 3 columns left.
        {0, 25, 10, 0},
        {0, 26, 10, spot(0, 7)},
        {0, 40, 63, spot(14, 60)},
        {0, 127, 1, spot(101, 0)},
        // West or north-west: the same leaning right.
        {3, 26, 62, spot(0, 63)},
        {3, 30, 5, spot(4, 8)},
        // East: down 12 rows, the thighs squeezed, the lower legs 8 columns left.
        {1, 11, 5, 0},
        {1, 12, 5, spot(0, 5)},
        {1, 55, 20, spot(43, 20)},
        {1, 56, 20, spot(44, 20)},
        {1, 63, 20, spot(52, 17)},
        {1, 71, 2, spot(62, 0)},
        {1, 72, 30, spot(64, 22)},
        {1, 127, 5, spot(119, 0)},
        // South: the same to the right.
        {2, 63, 20, spot(52, 23)},
        {2, 71, 60, spot(62, 63)},
        {2, 72, 60, spot(64, 63)},
    };
    for (const auto& s : spots) {
        EXPECT_EQ(maps[static_cast<size_t>(s.map)][spot(s.row, s.column)], s.shows)
            << "map " << s.map << " at " << s.row << "," << s.column;
    }
}

TEST(SitChairs, EveryChairSeatsItsOneDirectionWhicheverWayTheMobileFaces) {
    // Chair 2863 seats facing east (2), 2862 facing south (4).
    SitPose pose;
    for (const auto& chair :
         {std::pair{2863, 2}, std::pair{2862, 4}, std::pair{2894, 2}, std::pair{2903, 4}}) {
        pose.chair = FindSitChair(static_cast<uint16_t>(chair.first));
        ASSERT_GE(pose.chair, 0) << chair.first;
        // Goes past the eight directions up to 15, since larger facing values must also end at the
        // chair's one direction.
        for (int facing = 0; facing < 16; ++facing) {
            int direction = facing;
            AdjustSitDirection(pose, &direction);
            EXPECT_EQ(direction, chair.second) << chair.first << " facing " << facing;
        }
    }
    // A graphic that is no chair gives -1, so the index must be checked before it is used with
    // GetSitChair.
    EXPECT_EQ(FindSitChair(2864), -1);
    EXPECT_EQ(GetSitChair(FindSitChair(2863)).shiftSideways, 6);
    EXPECT_EQ(GetSitChair(FindSitChair(2902)).shiftFrontBack, 4);
}

TEST(SitChairs, ASeatedBodyStandsOrRidesByItsDirection) {
    // Sideways the standing action (4); facing north or west the mounted stand (25).
    EXPECT_EQ(SitAnimationRecord(400, 2), 35000 + 4 * 5 + 1);
    // A record number is 35000 + (body - 400) * 175 + action * 5 + stored direction. Body 401
    // facing 4 gives 35000 + 175 + 20 + 1 = 35196. Facings 2 and 4 share stored direction 1, and 0
    // and 6 share 3.
    EXPECT_EQ(SitAnimationRecord(401, 4), 35000 + 175 + 4 * 5 + 1);
    EXPECT_EQ(SitAnimationRecord(400, 0), 35000 + 25 * 5 + 3);
    EXPECT_EQ(SitAnimationRecord(400, 6), 35000 + 25 * 5 + 3);
    EXPECT_EQ(SitAnimationRecord(987, 3), 35000 + 587 * 175 + 4 * 5 + 0);
}

// A frame of single runs given as (x, y, palette indices).
struct FrameRun {
    int x, y;
    std::vector<uint8_t> indices;
};
// Builds an animation record with one frame. The count of 1 is at byte 512 and the frame offset of
// 8 at byte 516; the offset counts from byte 512, so it leads to byte 520, where the frame's eight
// zero header bytes begin. The runs follow, each a four-byte header, low byte first, and its
// palette indices.
std::vector<uint8_t> runFrame(const std::vector<FrameRun>& runs) {
    std::vector<uint8_t> bytes(512 + 4 + 4, 0);
    bytes[512] = 1;
    bytes[516] = 8;
    for (int i = 0; i < 8; ++i) bytes.push_back(0);
    for (const FrameRun& r : runs) {
        const uint32_t h = fixtures::animRunHeader(r.x, r.y, static_cast<int>(r.indices.size()));
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(h >> (8 * b)));
        bytes.insert(bytes.end(), r.indices.begin(), r.indices.end());
    }
    // The end mark, 0x7FFF7FFF, which stops the decoder after the last run.
    for (const uint8_t b : {0xFF, 0x7F, 0xFF, 0x7F}) bytes.push_back(b);
    return bytes;
}

class SitPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hue table is shared by the whole process, so both rows are kept here for TearDown to
        // put back.
        saved_ = HueManager::GetEntry(0);
        saved9_ = HueManager::GetEntry(9);
        HueManager::HueEntry row0, row9;
        for (int i = 0; i < 32; ++i) {
            // The two rows give colours that cannot be confused: the index shows in red for row 0
            // and in green for row 9, so a result tells both the row and the index used.
            row0.colours[static_cast<size_t>(i)] = rgb(i, 0, 1);
            row9.colours[static_cast<size_t>(i)] = rgb(1, i, 1);
        }
        HueManager::ReplaceEntries(0, {&row0, 1});
        HueManager::ReplaceEntries(9, {&row9, 1});
        for (int i = 0; i < 256; ++i)
            palette_[static_cast<size_t>(i)] = static_cast<uint16_t>(i == 0 ? 0 : 0x100 + i);
        // Entry 7 is grey and entry 8 is not, yet both have red 9. That separates a full hue from
        // one that turns only grey.
        palette_[7] = rgb(9, 9, 9);
        palette_[8] = rgb(9, 3, 9);
        pose_.Clear();
        pose_.mirror = 0;
    }
    void TearDown() override {
        HueManager::ReplaceEntries(0, {&saved_, 1});
        HueManager::ReplaceEntries(9, {&saved9_, 1});
        DrawManager::SetScroll(0, 0);
        ResetSpanState();
    }
    uint16_t posed(int row, int column) const { return pose_.pixels[spot(row, column)]; }
    // Draws into the pose without clearing it, so a test that decodes twice calls Clear in
    // between.
    void decode(const std::vector<FrameRun>& runs, uint16_t hue = 0) {
        const std::vector<uint8_t> bytes = runFrame(runs);
        const AnimRecord record(bytes);
        DecodeFrameToSitPose(pose_, hue, palette_, record.frame(0));
    }

    HueManager::HueEntry saved_, saved9_;
    std::array<uint16_t, 256> palette_{};
    SitPose pose_;
};

TEST_F(SitPoseTest, RunsLandAroundTheAnchorAndRowsPastThePoseEndTheFrame) {
    // A run at (x, y) starts at row 80 + y, column 32 + x. The first lands on row -1 and is
    // skipped without ending the frame. The third covers columns -2 to 0, so only its last pixel
    // stays; the fourth covers 62 to 64 and loses its last.
    decode({{-81 + 0, -81, {1}},
            {-2, -80, {1, 2, 3}},
            {-34, -10, {4, 5, 6}},
            {30, 0, {9, 10, 11}},
            {0, 48, {12}},
            {0, 10, {13}}});
    EXPECT_EQ(posed(0, 30), 0x101);
    EXPECT_EQ(posed(0, 32), 0x103);
    // Column -2 is left out; the rest of the run stays.
    EXPECT_EQ(posed(70, 0), 0x106);
    EXPECT_EQ(posed(70, 1), 0);
    // The run stops at column 64.
    EXPECT_EQ(posed(80, 63), 0x10A);
    // The run at row 128 ends the frame: the one after it is never read.
    EXPECT_EQ(posed(90, 32), 0);
    int drawn = 0;
    for (const uint16_t p : pose_.pixels) drawn += p != 0 ? 1 : 0;
    EXPECT_EQ(drawn, 3 + 1 + 2);
}

TEST_F(SitPoseTest, MirroredRunsAreTurnedAboutTheAnchor) {
    pose_.mirror = 1;
    // The first run has length 3 and starts at column 32 - 2 - 3 = 27 with its last pixel. The
    // second starts at 32 - 30 - 4 = -2, so its last two pixels fall off the left edge.
    decode({{2, -1, {1, 2, 3}}, {30, -2, {4, 5, 6, 7}}});
    // Pixel (length - 1 - i) lands on column 32 - x - length + i.
    EXPECT_EQ(posed(79, 27), 0x103);
    EXPECT_EQ(posed(79, 29), 0x101);
    EXPECT_EQ(posed(78, 0), 0x105);
    EXPECT_EQ(posed(78, 1), 0x104);
}

TEST_F(SitPoseTest, HuesTurnColoursAsTheStandingDrawDoes) {
    // Hue 10 uses table row 9, one less than its number. Both pixels have red 9, so both become
    // entry 9 of that row.
    decode({{0, 0, {7, 8}}}, 10);
    EXPECT_EQ(posed(80, 32), rgb(1, 9, 1));
    EXPECT_EQ(posed(80, 33), rgb(1, 9, 1)) << "full hue: by red";
    pose_.Clear();
    decode({{0, 0, {7, 8}}}, 0x800A);
    EXPECT_EQ(posed(80, 32), rgb(1, 9, 1));
    EXPECT_EQ(posed(80, 33), rgb(9, 3, 9)) << "partial hue: only grey";
    pose_.Clear();
    decode({{0, 0, {7}}}, 0x400A);
    EXPECT_EQ(posed(80, 32), rgb(9, 0, 1)) << "past the table: row 0";
}

TEST_F(SitPoseTest, ComposingBendsThePoseIntoTheTargetInsideTheClip) {
    std::vector<uint16_t> target(100 * 160, 0x1111);
    SetDrawTarget(target.data(), 100);
    // Each filled pixel gets its own value, so one read from the wrong place shows. Every third is
    // left at 0, which must let the background through.
    for (int r = 0; r < kSitPoseRows; ++r)
        for (int c = 0; c < kSitPoseColumns; ++c)
            if ((r + c) % 3 != 0) pose_.pixels[spot(r, c)] = static_cast<uint16_t>(1 + r * 64 + c);
    // The figure covers columns 5 to 68 and rows 9 to 136, so the clip cuts it at the left, top
    // and right. Below, it reaches past the figure, which checks that nothing is drawn after the
    // last row.
    const plat::Rect clip = {10, 20, 60, 140};
    pose_.clip = &clip;
    pose_.chair = FindSitChair(2863);
    pose_.direction = 2;
    pose_.x = 5;
    pose_.y = 3;
    ComposeSitPose(pose_);
    const SitBendMap& map = GetSitBendMaps()[1];
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 100; ++x) {
            const uint16_t got = target[static_cast<size_t>(y * 100 + x)];
            // The chair moves the figure 6 rows down.
            const int r = y - 3 - 6, c = x - 5;
            uint16_t want = 0x1111;
            if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom && r >= 0 && r < 128 &&
                c >= 0 && c < 64) {
                const uint16_t p = pose_.pixels[map[spot(r, c)]];
                if (p != 0) want = p;
            }
            ASSERT_EQ(got, want) << x << "," << y;
        }
    }

    DrawManager::SetScroll(1000, 2000);
    // The hit test takes coordinates with the scroll included. Without scroll, position and the
    // chair's 6 rows this is row 60, column 10, which must give the same pixel as the drawing.
    EXPECT_EQ(SitPoseHitTest(pose_, 1000 + 5 + 10, 2000 + 3 + 6 + 60), pose_.pixels[map[spot(60, 10)]]);
    EXPECT_EQ(SitPoseHitTest(pose_, 1000 + 4, 2000 + 50), 0) << "left of the pose";
    EXPECT_EQ(SitPoseHitTest(pose_, 1000 + 5 + 10, 2000 + 3 + 6 + 128), 0) << "below it";
}

TEST_F(SitPoseTest, ASeatedFigureLooksSeated) {
    // A standing figure: head, body, two legs, so that the bend shows.
    std::vector<FrameRun> runs;
    for (int y = -70; y < 0; ++y) {
        if (y < -58)
            runs.push_back({-4, y, std::vector<uint8_t>(8, 7)});
        else if (y < -30)
            runs.push_back({-8, y, std::vector<uint8_t>(16, 8)});
        else {
            runs.push_back({-7, y, std::vector<uint8_t>(5, 7)});
            runs.push_back({2, y, std::vector<uint8_t>(5, 7)});
        }
    }
    std::vector<uint16_t> canvas(64 * 128, rgb(4, 8, 4));
    SetDrawTarget(canvas.data(), 64);
    const plat::Rect clip = {0, 0, 64, 128};
    pose_.clip = &clip;
    pose_.chair = FindSitChair(2895);
    for (const int direction : {2, 4}) {
        // Decoding only adds pixels, so the pose is emptied before the same figure is decoded for
        // the next direction.
        pose_.Clear();
        pose_.direction = direction;
        decode(runs);
        std::fill(canvas.begin(), canvas.end(), rgb(4, 8, 4));
        ComposeSitPose(pose_);
        vhtest::expectGoldenImage("sit_pose_" + std::to_string(direction), canvas, 64, 128);
    }
}

} // namespace
