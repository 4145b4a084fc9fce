// The stash of overhead texts: an object the server deletes and sends again soon keeps its texts.
#include "world/world_bark_stash.h"
#include "world/world_items.h"
#include "world/world_text_services.h"

#include <algorithm>
#include <list>

namespace {

constexpr uint8_t kStashSeconds = 5;

struct StashEntry {
    uint32_t serial = 0;
    uint8_t age = 0;
    BarkContent content;
};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
std::list<StashEntry> g_Stash;

std::list<StashEntry>& stash() {
    return g_Stash;
}

uint32_t serialOf(const CObj& object) {
    return object.IsDynamic() ? static_cast<const CDynamicItem&>(object).GetSerial() : 0;
}

} // namespace

namespace BarkStash {

void Save(const CObj& object) {
    const uint32_t serial = serialOf(object);
    WorldTextServices& texts = WorldTexts();
    for (const CBarkGump* bark = object.GetTextChain(); bark != nullptr; bark = texts.OlderText(bark))
        stash().push_back({serial, 0, texts.Content(bark)});
}

void Restore(CObj& object) {
    const uint32_t serial = serialOf(object);
    WorldTextServices& texts = WorldTexts();
    const bool wasSuppressed = texts.IsJournalSuppressed();
    texts.SetJournalSuppressed(true);
    // Saved newest first: the oldest is attached first so that the chain keeps its order.
    std::list<StashEntry>& all = stash();
    for (auto it = all.rbegin(); it != all.rend();) {
        if (it->serial != serial) {
            ++it;
            continue;
        }
        object.AddBark(it->content.text.c_str(), it->content.hue, it->content.font, nullptr, 0);
        if (CBarkGump* bark = object.GetTextChain())
            texts.SetTiming(bark, it->content.timing[0], it->content.timing[1]);
        it = std::make_reverse_iterator(all.erase(std::next(it).base()));
    }
    texts.SetJournalSuppressed(wasSuppressed);
}

void Age() {
    std::list<StashEntry>& all = stash();
    for (StashEntry& entry : all) ++entry.age;
    all.remove_if([](const StashEntry& entry) { return entry.age >= kStashSeconds; });
}

void Clear() {
    stash().clear();
}

int32_t Count() {
    return static_cast<int32_t>(stash().size());
}

} // namespace BarkStash
