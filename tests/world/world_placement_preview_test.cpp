// The placement preview: its lists from a multi and from an object list, the objects each redraw
// builds at the pointer's tile and takes away, their pool, and the inverted answer of a cancel.
#include "world/world_items.h"
#include "world/world_object_sandbox.h"
#include "world/world_placement_preview.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Placed = std::tuple<uint16_t, int32_t, int32_t, int32_t>;

// Takes the placement preview through its cycle: a list is set from object records or from a
// multi, BuildAt makes one object per entry at the pointer's tile, and DeleteObjects gives them
// back to their pool while the list stays for the next frame. Cancel drops the list, after which
// BuildAt makes nothing. The tests look at the outcome through the object manager's preview list,
// so they see what was really linked and not what the preview believes.
class Preview : public vhtest::ObjectSandbox {
protected:
    void SetUp() override {
        ObjectSandbox::SetUp();
        StartPlacementPreviewForTest();
    }
    static std::vector<Placed> placed() {
        std::vector<Placed> out;
        for (const CPreviewObj* p = CObjectManager::PreviewListHead(); p != nullptr; p = p->previewLinks.next)
            out.emplace_back(p->GetGraphic(), p->GetX(), p->GetY(), p->GetZ());
        // Tuples compare by graphic first, so the expected values can be written in graphic order
        // whatever order the list has, and placed()[0] is the lowest graphic.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Preview, AnObjectListFollowsTheCursorAndIsCancelled) {
    PlacementPreview& preview = *g_pPlacementPreview;
    EXPECT_FALSE(preview.Cancel()) << "no list";
    const std::vector<PlacementPreview::ObjectRecord> records = {
        {{200, 0, 100, 100, 0}}, {{201, 0, 101, 100, 0}}, {{202, 0, 100, 101, 5}}};
    // The records hold absolute positions, and (100, 100, 0) is the origin taken from them:
    // graphic 201 at x 101 ends up one tile east of the pointer.
    preview.SetObjectList(records, 100, 100, 0);
    ASSERT_TRUE(preview.HasList());
    EXPECT_EQ(preview.GetList()->name, "objlist");

    // Read before anything is built, so that the preview's own objects cannot raise the height
    // they are compared with.
    const int32_t z = GetTopItemZ(1010, 1010);
    preview.BuildAt(1010, 1010);
    EXPECT_EQ(placed(),
              (std::vector<Placed>{{200, 1010, 1010, z}, {201, 1011, 1010, z}, {202, 1010, 1011, z + 5}}));
    for (const CPreviewObj* p = CObjectManager::PreviewListHead(); p != nullptr; p = p->previewLinks.next)
        EXPECT_TRUE(p->IsLinked()) << "drawn with the world";
    preview.DeleteObjects();
    EXPECT_TRUE(placed().empty());

    // The next frame at the pointer's new tile takes the same objects again.
    const PreviewPoolStats made = PreviewObjPoolStats();
    preview.BuildAt(990, 1005);
    EXPECT_EQ(std::get<1>(placed()[0]), 990);
    EXPECT_EQ(PreviewObjPoolStats().made, made.made) << "no new objects for a frame";
    preview.DeleteObjects();
    // Every object of the second frame is back: the free count equals the one after the first
    // frame was deleted.
    EXPECT_EQ(PreviewObjPoolStats().free, made.free);

    EXPECT_FALSE(preview.Cancel()) << "an active preview goes and answers false";
    EXPECT_FALSE(preview.HasList());
    EXPECT_EQ(preview.CurrentZ(), 0);
    // Without a list a build is harmless and leaves nothing behind.
    preview.BuildAt(1010, 1010);
    EXPECT_TRUE(placed().empty());
}

TEST_F(Preview, AMultiTakesEveryRecordRelativeToTheMessagesOffsets) {
    installMultis({{{7, {{300, 0, 0, 0, 0}, {301, 1, 0, 0, 1}, {302, 0, 1, 3, 0}}}}});
    PlacementPreview& preview = *g_pPlacementPreview;
    EXPECT_EQ(preview.SetMulti(9, 0, 2, 0), 0) << "a multi without data";
    EXPECT_FALSE(preview.HasList());
    ASSERT_EQ(preview.SetMulti(7, 0, 2, 0), 1);
    EXPECT_EQ(preview.GetList()->name, "multi");
    const auto& entries = preview.GetList()->entries;
    ASSERT_EQ(entries.size(), 3u) << "whatever their flags";
    // The message's offset is subtracted: the record's y of 0 less 2 is -2.
    EXPECT_EQ(entries[0].y, -2) << "two tiles north of the cursor";
    EXPECT_EQ(entries[2].z, 3);
    const int32_t z = GetTopItemZ(1000, 1003);
    preview.BuildAt(1000, 1003);
    // The pointer's y is 1003, so records at y 0 land on 1003 - 2 = 1001 and the third, at y 1, on
    // 1002. Its own z of 3 comes on top of the ground height.
    EXPECT_EQ(placed(),
              (std::vector<Placed>{{300, 1000, 1001, z}, {301, 1001, 1001, z}, {302, 1000, 1002, z + 3}}));
    preview.DeleteObjects();
    EXPECT_EQ(preview.SetMulti(9, 0, 0, 0), 0);
    EXPECT_TRUE(preview.HasList()) << "a failed multi leaves the preview as it was";
}

} // namespace
