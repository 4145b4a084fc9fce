// The pools: whole blocks, handed out in address order, a released object handed out again, and a
// release that comes twice taken once; an object handed out again keeps nothing of the one it was.
#include "world/world_object_sandbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Pools : public vhtest::ObjectSandbox {};

// What the free list holds is taken first, so that the rest comes from new blocks.
struct Taken {
    std::vector<CObj*> drained;
    std::vector<CObj*> fresh;
};

template <class New> Taken drainThenTake(uint32_t freeCount, uint32_t more, New make) {
    Taken t;
    for (uint32_t i = 0; i < freeCount; ++i) t.drained.push_back(make());
    for (uint32_t i = 0; i < more; ++i) t.fresh.push_back(make());
    return t;
}

TEST_F(Pools, StaticsComeFromBlocksOf512InAddressOrder) {
    const PoolStats before = StaticObjPoolStats();
    const Taken taken = drainThenTake(before.free, kStaticObjBlock + 1, [] { return NewStaticObj(100); });
    const std::vector<CObj*>& statics = taken.fresh;
    const PoolStats after = StaticObjPoolStats();
    // The 512 of one new block, then the 513th from another.
    EXPECT_EQ(after.blocks, before.blocks + 2);
    EXPECT_EQ(after.free, kStaticObjBlock - 1);
    for (uint32_t i = 1; i < kStaticObjBlock; ++i) ASSERT_EQ(statics[i], statics[i - 1] + 1) << i;
    EXPECT_NE(statics[kStaticObjBlock], statics[kStaticObjBlock - 1] + 1);

    for (CObj* obj : statics) {
        EXPECT_TRUE(obj->IsFresh());
        EXPECT_EQ(obj->GetGraphic(), 100);
        obj->Release();
    }
    EXPECT_EQ(StaticObjPoolStats().free, after.free + kStaticObjBlock + 1);
    for (CObj* obj : taken.drained) obj->Release();
}

TEST_F(Pools, AReleasedObjectComesBackNewAndASecondReleaseIsIgnored) {
    CObj* const first = NewStaticObj(100);
    first->PlaceInWorld(1001, 1001, 4);
    first->SetHue(33);
    const plat::Rect placed = first->GetRect();
    EXPECT_NE(placed.right - placed.left, 0) << "filed in the world, it has a place on the screen";
    first->Release();
    const uint32_t waiting = StaticObjPoolStats().free;
    first->Release();
    EXPECT_EQ(StaticObjPoolStats().free, waiting);
    EXPECT_EQ(CObjectManager::GroundListNewest(), g_pPlayerObject.get());

    CObj* const again = NewStaticObj(vhtest::kLamp);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetGraphic(), vhtest::kLamp);
    EXPECT_EQ(again->GetHue(), 0);
    EXPECT_TRUE(again->IsFresh());
    EXPECT_FALSE(again->inGroundList);
    // Not filed yet: no place on the screen, not the place of the object it was.
    const plat::Rect rect = again->GetRect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(rect.bottom, 0);
    again->Release();
}

TEST_F(Pools, PlainItemsComeFromBlocksOf64AndJoinTheObjectList) {
    const PoolStats before = DynamicItemPoolStats();
    uint32_t serial = 1;
    const Taken taken = drainThenTake(before.free, kDynamicItemBlock, [&serial] {
        return static_cast<CObj*>(NewDynamicItem(vhtest::itemSerial(serial++), vhtest::kPlainGraphic, 0));
    });
    const std::vector<CObj*>& items = taken.fresh;
    EXPECT_EQ(DynamicItemPoolStats().blocks, before.blocks + 1);
    for (size_t i = 1; i < items.size(); ++i)
        ASSERT_EQ(static_cast<CDynamicItem*>(items[i]), static_cast<CDynamicItem*>(items[i - 1]) + 1) << i;
    EXPECT_EQ(CObjectManager::ObjectListHead(), items.back());
    EXPECT_EQ(CObjectManager::FindObject(vhtest::itemSerial(serial - 1)), items.back());

    for (CObj* item : items) item->Release();
    for (CObj* item : taken.drained) item->Release();
    EXPECT_EQ(CObjectManager::ObjectListHead(), nullptr);
    EXPECT_EQ(CObjectManager::FindObject(vhtest::itemSerial(1)), nullptr);
}

} // namespace
