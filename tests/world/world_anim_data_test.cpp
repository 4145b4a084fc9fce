// Animated item data: the file through its writer, the clamps, the frame step over ticks, and the
// version patches' blocks.
#include "core/data_cache.h"
#include "core/version_patch.h"
#include "fixtures/animdata_writer.h"
#include "fixtures/minimal_install.h"
#include "world_sandbox.h"

#include <gtest/gtest.h>

namespace {

// Writes animation records to a sandbox file, loads them and checks what the records hold and what
// objects show as ticks pass. The frame position belongs to the record of a graphic, not to the
// object, so objects of one graphic change together. A test installs its file before LoadAnimData,
// and objects join the animated list before animCrap::Update can step them. Patches come last,
// over records already loaded.
fixtures::AnimDataRecord frames(std::initializer_list<int8_t> offsets, uint8_t count, uint8_t interval,
                                uint8_t startDelay, uint8_t first = 0) {
    fixtures::AnimDataRecord r;
    std::copy(offsets.begin(), offsets.end(), r.frames.begin());
    r.frameCount = count;
    r.interval = interval;
    r.startDelay = startDelay;
    r.initialFrame = first;
    return r;
}

class AnimData : public vhtest::WorldSandbox {
protected:
    void SetUp() override {
        WorldSandbox::SetUp();
        FileManager::startup();
    }

    void install(const fixtures::AnimDataDescription& d) {
        writeHd("animdata.mul", fixtures::buildAnimData(d));
    }

    // The increments an object shows after each of the next ticks.
    static std::vector<int> ticks(const CObj& obj, int count) {
        // The value is read after the update, so the first entry is what shows once one tick has
        // passed, not the starting state.
        std::vector<int> shown;
        for (int i = 0; i < count; ++i) {
            animCrap::Update();
            shown.push_back(obj.GetGraphicIncrement());
        }
        return shown;
    }
};

TEST_F(AnimData, RecordsAreReadPastTheGroupHeadersAndClamped) {
    fixtures::AnimDataDescription d;
    // Records 7 and 8 lie on both sides of a group border. A group is a 4 byte header and eight
    // records of 68 bytes, so record 7 starts at 4 + 7 * 68 = 480 and record 8 at 548 + 4 = 552,
    // past the second header.
    d.records[7] = frames({1, 2, 3}, 3, 4, 1, 2);
    d.records[8] = frames({-5}, 1, 9, 0);
    fixtures::AnimDataRecord full = frames({}, 200, 1, 0, 255);
    for (int i = 0; i < 64; ++i) full.frames[static_cast<size_t>(i)] = static_cast<int8_t>(i);
    d.records[16383] = full;
    d.records[16382] = frames({}, 10, 1, 0, 70);
    install(d);
    LoadAnimData();

    const AnimDataRecord& seven = GetAnimData(7);
    EXPECT_EQ(seven.frameOffsets[2], 3);
    EXPECT_EQ(seven.frameCount, 3);
    EXPECT_EQ(seven.interval, 4);
    EXPECT_EQ(seven.startDelay, 1);
    EXPECT_EQ(seven.currentFrame, 2);
    EXPECT_EQ(GetAnimData(8).frameOffsets[0], -5);
    EXPECT_EQ(GetAnimData(8).interval, 9);
    // A record holds 64 offsets: a count of 200 and a first frame of 255 stay inside them.
    EXPECT_EQ(GetAnimData(16383).frameCount, 64);
    // A first frame past the 64 offsets goes back to 0 and not to the last one; 70 in the next
    // record does the same, though its count is only 10.
    EXPECT_EQ(GetAnimData(16383).currentFrame, 0);
    EXPECT_EQ(GetAnimData(16382).currentFrame, 0);
    EXPECT_EQ(GetAnimData(9).interval, 0);
    // Numbers outside 0 to 16383 get a record that never animates, so callers may pass a graphic
    // unchecked.
    for (const int32_t graphic : {-1, 16384, 16510}) EXPECT_EQ(GetAnimData(graphic).interval, 0) << graphic;
}

TEST_F(AnimData, WithoutAFileEveryRecordWaitsEightTicksAndHasNoFrames) {
    LoadAnimData();
    EXPECT_EQ(GetAnimData(0).interval, 8);
    EXPECT_EQ(GetAnimData(16383).interval, 8);
    EXPECT_EQ(GetAnimData(100).frameCount, 0);

    fixtures::AnimDataDescription cut;
    cut.records[0] = frames({4}, 1, 2, 0);
    cut.records[1] = frames({6}, 1, 3, 0);
    // The file ends 30 bytes into record 1. Record 0 is whole and is taken; the partial one stays
    // at the default wait of 8.
    cut.length = 4 + 68 + 30;
    install(cut);
    LoadAnimData();
    EXPECT_EQ(GetAnimData(0).interval, 2);
    EXPECT_EQ(GetAnimData(1).interval, 8);
}

TEST_F(AnimData, ObjectsOfOneGraphicShowOneFrameThatAdvancesOnItsTicks) {
    fixtures::AnimDataDescription d;
    d.records[100] = frames({10, 20, 30}, 3, 4, 1);
    d.records[101] = frames({5, 6}, 2, 0, 0);
    d.records[102] = frames({7, 8}, 2, 1, 0);
    // A frame count of 0 wraps every step to the first frame.
    d.records[103] = frames({9, 1, 2}, 0, 1, 0);
    install(d);
    LoadAnimData();
    // Record 101 has interval 0 and never steps. The hidden object stands still although its
    // record has an interval of 1.
    vhtest::PlacedObject a(100), b(100), still(101), hidden(102), empty(103);
    hidden.hidden = true;
    for (CObj* obj : std::initializer_list<CObj*>{&a, &b, &still, &hidden, &empty})
        CObjectManager::JoinAnimatedList(obj);

    std::vector<std::array<int, 5>> shown;
    for (int tick = 1; tick <= 12; ++tick) {
        animCrap::Update();
        shown.push_back({a.GetGraphicIncrement(), b.GetGraphicIncrement(), still.GetGraphicIncrement(),
                         hidden.GetGraphicIncrement(), empty.GetGraphicIncrement()});
    }
    EXPECT_EQ(animCrap::CurrentTick(), 12u);
    // Interval 4 with a start delay of 1: ticks 3, 7 and 11.
    const std::vector<std::array<int, 5>> expected = {
        {0, 0, 0, 0, 9},   {0, 0, 0, 0, 9},   {20, 20, 0, 0, 9}, {20, 20, 0, 0, 9},
        {20, 20, 0, 0, 9}, {20, 20, 0, 0, 9}, {30, 30, 0, 0, 9}, {30, 30, 0, 0, 9},
        {30, 30, 0, 0, 9}, {30, 30, 0, 0, 9}, {10, 10, 0, 0, 9}, {10, 10, 0, 0, 9},
    };
    EXPECT_EQ(shown, expected);
    // The object is taken out and put back once for each change of its increment, at ticks 3, 7
    // and 11, and not on the ticks between.
    EXPECT_EQ(a.removed, 3);
    EXPECT_EQ(a.added, 3);
    EXPECT_EQ(still.added, 0);
    EXPECT_EQ(hidden.added, 0);
    EXPECT_EQ(GetAnimData(103).currentFrame, 0);
}

TEST_F(AnimData, AnObjectThatGoesLeavesTheWalk) {
    fixtures::AnimDataDescription d;
    d.records[100] = frames({1, 2}, 2, 1, 0);
    install(d);
    LoadAnimData();
    vhtest::PlacedObject first(100);
    CObjectManager::JoinAnimatedList(&first);
    {
        vhtest::PlacedObject gone(100);
        CObjectManager::JoinAnimatedList(&gone);
    }
    // The object's end must take it off the list, or the next update would step an object that no
    // longer exists.
    EXPECT_EQ(vhtest::animatedList(), (std::vector<const CObj*>{&first}));
    EXPECT_EQ(ticks(first, 2), (std::vector<int>{2, 1}));
}

class AnimDataPatches : public AnimData {};

TEST_F(AnimDataPatches, ABlockReplacesAWholeGroupClamped) {
    ASSERT_TRUE(fixtures::writeMinimalInstall(hd()));
    fixtures::AnimDataDescription file;
    file.records[16] = frames({1}, 1, 3, 0);
    file.records[24] = frames({2}, 1, 4, 0);
    install(file);
    // The braces zero the records between the first and the last, which is why record 17 ends with
    // interval 0.
    std::array<fixtures::AnimDataRecord, 8> block{};
    block[0] = frames({-3, -4}, 2, 5, 6, 1);
    block[7] = frames({}, 99, 7, 0, 80);
    fixtures::VerdataDescription patch;
    // Block 2 covers records 16 to 23. Block 2048 is one past the last, since 16384 records make
    // 2048 groups, and must change nothing.
    patch.records = {{31, 2, fixtures::buildAnimDataGroup(block), 0, {}, {}},
                     {31, 2048, fixtures::buildAnimDataGroup(block), 0, {}, {}}};
    writeHd("verdata.mul", fixtures::buildVerdata(patch));
    g_ConfigOptions.useVerData = true;

    FileManager::startup();
    LoadAnimData();
    CDHDCache::startup();
    CDHDCache::Init();
    // The patch goes over what LoadAnimData read from the file: record 16 goes from interval 3 to
    // 5, while record 24, in the next group, keeps its 4.
    LoadVersionFile();

    EXPECT_EQ(GetAnimData(16).frameOffsets[1], -4);
    EXPECT_EQ(GetAnimData(16).interval, 5);
    EXPECT_EQ(GetAnimData(16).startDelay, 6);
    EXPECT_EQ(GetAnimData(16).currentFrame, 1);
    // The rest of the group is replaced too, with what the block holds.
    EXPECT_EQ(GetAnimData(17).interval, 0);
    EXPECT_EQ(GetAnimData(23).frameCount, 64);
    EXPECT_EQ(GetAnimData(23).currentFrame, 0);
    EXPECT_EQ(GetAnimData(24).interval, 4);
    CDHDCache::shutdown();
}

} // namespace
