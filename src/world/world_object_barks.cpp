// The overhead texts of an object: its chain of texts, newest first.
#include "world/world_object.h"
#include "world/world_text_services.h"

#include <vector>

namespace {

constexpr size_t kKeptBarks = 2;

// Oldest first.
std::vector<CBarkGump*> chainOf(const CObj& obj) {
    // The whole chain is copied before a caller deletes anything, so no loop ever asks a deleted
    // text for its older neighbour.
    std::vector<CBarkGump*> chain;
    for (CBarkGump* bark = obj.GetTextChain(); bark != nullptr; bark = WorldTexts().OlderText(bark))
        chain.push_back(bark);
    return {chain.rbegin(), chain.rend()};
}

} // namespace

// Pinned texts count toward the two but are never taken. With A, B, C, D from oldest to newest and
// B pinned, A goes, B is passed over, C goes, and B and D stay.
void CObj::TrimBarks() {
    const std::vector<CBarkGump*> chain = chainOf(*this);
    size_t count = chain.size();
    for (CBarkGump* bark : chain) {
        if (count <= kKeptBarks) break;
        if (WorldTexts().IsPinned(bark)) continue;
        WorldTexts().DeleteText(bark);
        --count;
    }
}

void CObj::ClearBarks() {
    for (CBarkGump* bark : chainOf(*this)) {
        if (!WorldTexts().IsPinned(bark)) WorldTexts().DeleteText(bark);
    }
}

void CObj::DeleteAllBarks() {
    if (textChain_ == nullptr) return;
    // The former value is put back at the end, so a call nested in another such deletion does not
    // clear the flag too early.
    const bool wasDeleting = WorldTexts().SetDeletingObjectTexts(true);
    for (CBarkGump* bark : chainOf(*this)) WorldTexts().DeleteText(bark);
    // Whatever the windows did not take out of the chain is forgotten, never followed again.
    textChain_ = nullptr;
    WorldTexts().SetDeletingObjectTexts(wasDeleting);
}

void CObj::AddBark(const char* text, uint16_t hue, int32_t font, CGump*, int pinned) {
    // Trimming comes first: the limit applies to the texts already there, and the new one is added
    // on top of them.
    TrimBarks();
    WorldTexts().CreateText(this, text, hue, font, pinned);
}

void CObj::ReplaceBarks(const char* text, uint16_t hue, int32_t font, CGump*) {
    ClearBarks();
    WorldTexts().CreateText(this, text, hue, font, 0);
}

void CObj::AddUnicodeOverheadText(const char16_t* text, uint16_t hue, int32_t font, const char* language,
                                  CGump* parent) {
    TrimBarks();
    WorldTexts().CreateUnicodeText(this, text, hue, font, language, parent);
}

void CObj::ReplaceUnicodeOverheadText(const char16_t* text, uint16_t hue, int32_t font, const char* language,
                                      CGump* parent) {
    ClearBarks();
    WorldTexts().CreateUnicodeText(this, text, hue, font, language, parent);
}
