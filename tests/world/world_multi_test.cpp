// Multis: the part list from the multi data, placing the item with its parts, another multi id, the
// reach the parts give, the server's records in network order, and a multi of thousands of parts.
#include "world/world_object_sandbox.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using vhtest::itemSerial;
using vhtest::kPlayerX;
using vhtest::kPlayerY;

// Fields are graphic, x, y, z and flags. A record with flags 0 after the first makes no part, so
// kSmall yields graphic 101 alone, while kOther yields 201 and 202.
const std::vector<fixtures::MultiRecord> kSmall = {{100, 0, 0, 0, 0}, {101, 1, 0, 0, 1}, {102, -3, 2, 0, 0}};
const std::vector<fixtures::MultiRecord> kOther = {{200, 0, 0, 0, 0}, {201, 0, 1, 5, 1}, {202, 2, 2, 0, 1}};

class Multis : public vhtest::ObjectSandbox {
protected:
    // Sends the item as the server would, 0x4000 plus the multi id as its graphic. The serial
    // stays the same, so a second call updates the item already there instead of making another.
    static CDynamicItem* placeMulti(uint16_t multiId, int16_t dx, int16_t dy) {
        CObjectManager::HandleMove(itemSerial(1), static_cast<uint16_t>(0x4000 + multiId), 0, 1,
                                   static_cast<uint16_t>(kPlayerX + dx), static_cast<uint16_t>(kPlayerY + dy),
                                   0, 0, 0, 0);
        return CObjectManager::FindObject(itemSerial(1));
    }

    // Graphic and position of every part, in record order.
    static std::vector<std::pair<uint16_t, std::pair<int, int>>> parts(const CDynamicItem& item) {
        // Positions are relative to the player, not to the item, so an expected value is the
        // item's offset plus the record's.
        std::vector<std::pair<uint16_t, std::pair<int, int>>> out;
        for (const MultiCompList::Node& node : item.GetMultiParts()->Nodes())
            out.push_back(
                {node.part->GetGraphic(), {node.part->GetX() - kPlayerX, node.part->GetY() - kPlayerY}});
        return out;
    }

    // Counts through the manager's own list, which shows parts left behind after their item is
    // gone.
    static size_t multiPartCount() {
        size_t n = 0;
        for (const CObj* p = CObjectManager::MultiPartListHead(); p != nullptr; p = p->multiPart.next) ++n;
        return n;
    }
};

TEST_F(Multis, TheFirstRecordIsTheItemAndOnlyPartRecordsMakeParts) {
    installMultis({{{3, kSmall}}});
    CDynamicItem* item = placeMulti(3, 2, 2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetGraphic(), 100);
    ASSERT_NE(item->GetMultiParts(), nullptr);
    EXPECT_EQ(item->GetMultiParts()->GetMultiId(), 3);
    // The record at x -3 makes no part and so does not widen the radius; the part at x 1 sets it.
    EXPECT_EQ(item->GetMultiParts()->GetRadius(), 1);
    EXPECT_TRUE(item->GetMultiParts()->IsPlaced());
    // The item at (2, 2) plus the record's (1, 0) gives (3, 2).
    EXPECT_EQ(parts(*item), (std::vector<std::pair<uint16_t, std::pair<int, int>>>{{101, {3, 2}}}));
    const CObj* part = item->GetMultiParts()->Nodes()[0].part;
    EXPECT_TRUE(part->IsMultiPart());
    EXPECT_TRUE(part->inGroundList);
    EXPECT_EQ(multiPartCount(), 1u);
}

TEST_F(Multis, TheSameMultiAgainChangesNothingAndElsewhereMovesEveryPart) {
    installMultis({{{3, kOther}, {4, kSmall}}});
    CDynamicItem* item = placeMulti(3, 2, 2);
    const CObj* first = item->GetMultiParts()->Nodes()[0].part;
    // Filing the parts or the item anew would change the newest entry of the ground list, so an
    // unchanged one shows that the repeated update left the list alone.
    const CObj* groundNewest = CObjectManager::GroundListNewest();
    placeMulti(3, 2, 2);
    EXPECT_EQ(item->GetMultiParts()->Nodes()[0].part, first);
    EXPECT_EQ(CObjectManager::GroundListNewest(), groundNewest);

    placeMulti(3, -4, 1);
    // From (-4, 1), the offsets (0, 1) and (2, 2) give (-4, 2) and (-2, 3).
    EXPECT_EQ(parts(*item),
              (std::vector<std::pair<uint16_t, std::pair<int, int>>>{{201, {-4, 2}}, {202, {-2, 3}}}));
    EXPECT_EQ(item->GetMultiParts()->Nodes()[0].part->GetZ(), 5);

    // Another multi id: the old parts go and new ones are built.
    placeMulti(4, -4, 1);
    EXPECT_EQ(item->GetGraphic(), 100);
    EXPECT_EQ(parts(*item), (std::vector<std::pair<uint16_t, std::pair<int, int>>>{{101, {-3, 1}}}));
    EXPECT_EQ(multiPartCount(), 1u);

    CObjectManager::ReleaseObject(item);
    EXPECT_EQ(multiPartCount(), 0u);
    // With the item and its parts gone, the player is the newest entry again.
    EXPECT_EQ(CObjectManager::GroundListNewest(), g_pPlayerObject.get());
}

TEST_F(Multis, TheRadiusWidensTheReachAndPartsLeaveTheWorldOutOfRange) {
    // The parts' largest offset, 6 along x, becomes the radius. It keeps an item 20 tiles away in
    // range, though its own distance is too great for a part.
    installMultis({{{5, {{100, 0, 0, 0, 0}, {101, -6, 0, 0, 1}, {102, 0, 2, 0, 1}}}}});
    CDynamicItem* item = placeMulti(5, 20, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetMultiParts()->GetRadius(), 6);
    EXPECT_TRUE(item->InUpdateRange());
    // The first part stands 20 - 6 = 14 tiles from the player, the second at the full 20.
    const CObj* near = item->GetMultiParts()->Nodes()[0].part;
    const CObj* far = item->GetMultiParts()->Nodes()[1].part;

    CObjectManager::RemoveOutOfRange();
    EXPECT_FALSE(near->IsFresh());
    // An out-of-range part leaves the ground list but still belongs to its multi, so the pointer
    // stays valid.
    EXPECT_TRUE(far->IsFresh());
    EXPECT_FALSE(far->inGroundList);
    g_pPlayerObject->MoveTo(kPlayerX + 4, kPlayerY, 0);
    CObjectManager::RemoveOutOfRange();
    // Four tiles nearer, the part is 16 away and back in the world at its old position.
    EXPECT_FALSE(far->IsFresh());
    EXPECT_EQ(far->GetX(), kPlayerX + 20);
}

TEST_F(Multis, AMultiOfFiveThousandPartsIsBuiltPlacedAndClearedWhole) {
    // The offsets fill a square of 71 by 71 from -35 to 35, each part on its own tile; the last
    // row, i / 71 = 70, ends early at x -6.
    std::vector<fixtures::MultiRecord> records = {{100, 0, 0, 0, 0}};
    for (int i = 0; i < 5000; ++i)
        records.push_back({static_cast<uint16_t>(1000 + i % 7), static_cast<int16_t>(i % 71 - 35),
                           static_cast<int16_t>(i / 71 - 35), 0, 1});
    installMultis({{{9, records}}});
    CDynamicItem* item = placeMulti(9, 0, 3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetMultiParts()->Nodes().size(), 5000u);
    EXPECT_EQ(multiPartCount(), 5000u);
    // Parts far from the player leave the ground list here, so ClearWorld has to release those
    // outside it as well.
    CObjectManager::RemoveOutOfRange();
    CObjectManager::ClearWorld();
    EXPECT_EQ(multiPartCount(), 0u);
    EXPECT_EQ(CObjectManager::GroundListOldest(), nullptr);
}

TEST(MultiData, TheServersRecordsTurnToHostOrderFieldByField) {
    // The values tell the byte orders apart: 300 is 0x012C and would read as 11265 if left
    // unswapped. The flags need a swap of all four bytes, not of two halves.
    const std::vector<fixtures::MultiRecord> records = {{0x1234, -2, 300, -1, 1},
                                                        {0xBEEF, 7, -8, 9, 0x01020304}};
    std::vector<uint8_t> wire = fixtures::buildMultiRecordsBigEndian(records);
    // A partial record at the end is not converted.
    wire.insert(wire.end(), {0xAA, 0xBB, 0xCC});
    const std::unique_ptr<uint8_t[]> decoded =
        DecodeMultiData(wire.data(), static_cast<uint32_t>(wire.size()));
    std::vector<uint8_t> expected = fixtures::buildMultiRecords(records);
    // The decoded buffer is as long as the input, and the three leftover bytes come out as zeros,
    // not as copies.
    expected.insert(expected.end(), {0, 0, 0});
    EXPECT_EQ(std::vector<uint8_t>(decoded.get(), decoded.get() + wire.size()), expected);

    const std::vector<MultiRecord> parsed = ParseMultiRecords(expected);
    // The parser drops the incomplete tail too, so two records come back.
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].x, -2);
    EXPECT_EQ(parsed[0].y, 300);
    EXPECT_EQ(parsed[1].flags, 0x01020304u);
}

} // namespace
