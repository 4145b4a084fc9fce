/*
 * Checks the guards against bad pointers: tests on a pointer's value and guard word, the register
 * of live objects, and the allocation calls. Failures are reported as text and not by stopping, so
 * the tests compare the last report as well as the result.
 */
#include "core/memory_manager.h"

#include "core/pointer_registry.h"
#include "core/report_log.h"
#include "core/validated_object.h"
#include "support/report_sandbox.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using MemoryManagerTest = vhtest::ReportSandbox;

// An address made from the fill pattern; it is compared, never read through.
const void* freedPattern() {
    return reinterpret_cast<const void*>(MemoryManager::FREED_MEMORY_PATTERN);
}

TEST_F(MemoryManagerTest, ValidateRawPointerRows) {
    int object = 0;
    // The first two rows carry a good guard, so the pointer alone must fail them.
    struct Row {
        const void* p;
        uint32_t guard;
        bool valid;
        std::string text;
    } rows[] = {
        {nullptr, MemoryManager::VALID_OBJECT_BIT_PATTERN, false,
         "MemoryManager::validateRawPointer: p == 0, from file 'caller.cpp', line '12'\n"},
        {freedPattern(), MemoryManager::VALID_OBJECT_BIT_PATTERN, false,
         "MemoryManager::validateRawPointer: p == 0xdddddddd, from file 'caller.cpp', line '12'\n"},
        {&object, 0xFEEDBEEE, false,
         "MemoryManager::validateRawPointer: validation_code != MemoryManager::VALID_OBJECT_BIT_PATTERN, "
         "from file 'caller.cpp', line '12'\n"},
        {&object, MemoryManager::VALID_OBJECT_BIT_PATTERN, true, "untouched\n"},
    };
    for (const auto& r : rows) {
        // Printed first so that the valid row can show that nothing was reported after it.
        VHReport::print("untouched\n");
        EXPECT_EQ(MemoryManager::validateRawPointer(r.p, r.guard, "caller.cpp", 12), r.valid) << r.text;
        EXPECT_EQ(VHReport::lastText(), r.text);
    }
}

TEST_F(MemoryManagerTest, GetMemAndFreeMem) {
    void* empty = MemoryManager::GetMem(0, "empty block");
    // A size of 0 is reported but still yields a block, which has to be freed like any other.
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(VHReport::lastText(), "MemoryManager::GetMem: size <= 0\n");
    void* block = MemoryManager::GetMem(16, "framedata for a test");
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, 16);
    MemoryManager::FreeMem(block);
    MemoryManager::FreeMem(empty);
    // Neither is a block of ours; freeing them would corrupt the heap.
    MemoryManager::FreeMem(nullptr);
    MemoryManager::FreeMem(const_cast<void*>(freedPattern()));
}

struct Derived : CValidatedObject {
    int payload = 5;
};

TEST_F(MemoryManagerTest, ValidateObjectNeverReadsADestroyedObject) {
    auto owner = std::make_unique<Derived>();
    const CValidatedObject* p = owner.get();

    uint32_t word = 0;
    // Copied out by offset, so the check depends on the object's layout and not on a member's
    // name.
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(p) + sizeof(void*), sizeof(word));
    EXPECT_EQ(word, MemoryManager::VALID_OBJECT_BIT_PATTERN) << "guard word follows the vtable pointer";
    EXPECT_TRUE(MemoryManager::validateObject(p, "caller.cpp", 30));

    // The copy must be registered under its own address; it is checked again after the first
    // object is gone.
    const Derived copy(*owner);
    EXPECT_TRUE(MemoryManager::validateObject(&copy, "caller.cpp", 31));

    // The freed block stays poisoned, so any read through p would be caught by AddressSanitizer.
    owner.reset();
    EXPECT_FALSE(PointerRegistry::IsLivePtr(p));
    // The register has to be asked before the guard is read, because the memory is already freed.
    // The report is the same as for a wrong guard.
    EXPECT_FALSE(MemoryManager::validateObject(p, "caller.cpp", 32));
    EXPECT_EQ(
        VHReport::lastText(),
        "MemoryManager::validateRawPointer: validation_code != MemoryManager::VALID_OBJECT_BIT_PATTERN, "
        "from file 'caller.cpp', line '32'\n");
    EXPECT_FALSE(MemoryManager::validateObject(nullptr, "caller.cpp", 33));
    EXPECT_TRUE(MemoryManager::validateObject(&copy, "caller.cpp", 34));
}

TEST(PointerRegistryTest, IsValidPtrRejectsNullAndFreedPattern) {
    int x = 0;
    EXPECT_FALSE(PointerRegistry::IsValidPtr(nullptr));
    EXPECT_FALSE(PointerRegistry::IsValidPtr(freedPattern()));
    // A plain int passes without being registered, so this checks the pointer's value and not
    // whether an object lives there.
    EXPECT_TRUE(PointerRegistry::IsValidPtr(&x));
}

} // namespace
