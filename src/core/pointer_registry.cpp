#include "core/pointer_registry.h"

#include "core/memory_manager.h"

#include <cstdint>
#include <unordered_set>

namespace {

// Never destroyed: objects may still be destroyed by exit operations and static destructors that
// run after this file's statics would have gone.
std::unordered_set<const void*>& liveObjects() {
    static auto* live = new std::unordered_set<const void*>();
    return *live;
}

} // namespace

void PointerRegistry::Clear() {
    while (head_) {
        Node* next = head_->next;
        delete head_;
        head_ = next;
    }
}

bool PointerRegistry::IsValidPtr(const void* p) {
    return p && reinterpret_cast<uintptr_t>(p) != MemoryManager::FREED_MEMORY_PATTERN;
}

void PointerRegistry::RegisterPtr(const void* p) {
    liveObjects().insert(p);
}
void PointerRegistry::UnregisterPtr(const void* p) {
    liveObjects().erase(p);
}
bool PointerRegistry::IsLivePtr(const void* p) {
    return liveObjects().contains(p);
}
