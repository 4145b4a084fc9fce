/*
 * Wraps malloc and free with reports and turns bad object pointers into warnings. start and
 * shutdown only keep a flag and print; allocation and checks never look at it, so they work before
 * start and after shutdown. An object check has two stages: PointerRegistry says whether the
 * object is alive, then the raw check judges pointer and guard word.
 */
#include "core/memory_manager.h"

#include "core/pointer_registry.h"
#include "core/report_log.h"
#include "core/validated_object.h"

#include <cstdlib>

namespace MemoryManager {
namespace {

bool g_started = false;

bool isFreedPattern(const void* p) {
    return reinterpret_cast<uintptr_t>(p) == FREED_MEMORY_PATTERN;
}

} // namespace

void start() {
    VHReport::print("MemoryManager::start\n");
    if (g_started) return;
    g_started = true;
    VHReport::print("MemoryManager::started\n");
}

void shutdown() {
    VHReport::print("MemoryManager::shutdown: stopping...\n");
    if (!g_started) return;
    VHReport::print("MemoryManager::report:\n");
    VHReport::print(" MemoryManager__OVERLOAD_GLOBAL_NEW_AND_DELETE not defined. nothing to report.\n");
    // Cleared so that a later start runs in full again.
    g_started = false;
    VHReport::print("MemoryManager::stopped.\n");
}

void* GetMem(int size, const char* /*tag*/) {
    if (size <= 0) VHReport::error("MemoryManager::GetMem: size <= 0\n");
    void* m = std::malloc(static_cast<size_t>(size));
    // fatal does not return, so a caller never gets null.
    if (!m) VHReport::fatal("MemoryManager::GetMem: m == 0\n");
    return m;
}

void FreeMem(void* p) {
    if (!p || isFreedPattern(p)) return;
    std::free(p);
}

bool validateRawPointer(const void* p, uint32_t guard, const char* sourceFile, int line) {
    if (!p) {
        VHReport::warning("MemoryManager::validateRawPointer: p == 0, from file '%s', line '%d'\n",
                          sourceFile, line);
        return false;
    }
    if (isFreedPattern(p)) {
        VHReport::warning("MemoryManager::validateRawPointer: p == 0xdddddddd, from file '%s', line '%d'\n",
                          sourceFile, line);
        return false;
    }
    if (guard != VALID_OBJECT_BIT_PATTERN) {
        VHReport::warning("MemoryManager::validateRawPointer: validation_code != "
                          "MemoryManager::VALID_OBJECT_BIT_PATTERN, from file '%s', line '%d'\n",
                          sourceFile, line);
        return false;
    }
    return true;
}

bool validateObject(const CValidatedObject* p, const char* sourceFile, int line) {
    // The registry is asked first because a dead object's memory must not be read. The 0 used
    // instead differs from the bit pattern, so the check fails; null and the freed pattern keep
    // their own warnings because they are tested before the guard.
    const uint32_t guard = PointerRegistry::IsLivePtr(p) ? p->validationCode() : 0;
    return validateRawPointer(p, guard, sourceFile, line);
}

} // namespace MemoryManager
