// The overhead texts of an object: its chain of texts, newest first.
#include "windows/windows_bark_gump.h"
#include "world/world_object.h"

#include <vector>

namespace {

constexpr size_t kKeptBarks = 2;

// Oldest first.
std::vector<CBarkGump*> chainOf(const CObj& obj) {
    std::vector<CBarkGump*> chain;
    for (CBarkGump* bark = obj.GetTextChain(); bark != nullptr; bark = bark->GetOlder())
        chain.push_back(bark);
    return {chain.rbegin(), chain.rend()};
}

} // namespace

void CObj::TrimBarks() {
    const std::vector<CBarkGump*> chain = chainOf(*this);
    size_t count = chain.size();
    for (CBarkGump* bark : chain) {
        if (count <= kKeptBarks) break;
        if (bark->IsPinned()) continue;
        DeleteBarkGump(bark);
        --count;
    }
}

void CObj::ClearBarks() {
    for (CBarkGump* bark : chainOf(*this)) {
        if (!bark->IsPinned()) DeleteBarkGump(bark);
    }
}

void CObj::DeleteAllBarks() {
    if (textChain_ == nullptr) return;
    const bool wasDeleting = g_DeletingObjectTexts;
    g_DeletingObjectTexts = true;
    for (CBarkGump* bark : chainOf(*this)) DeleteBarkGump(bark);
    // Whatever the windows did not take out of the chain is forgotten, never followed again.
    textChain_ = nullptr;
    g_DeletingObjectTexts = wasDeleting;
}

void CObj::AddBark(const char* text, uint16_t hue, int32_t font, CGump*, int pinned) {
    TrimBarks();
    CreateBarkGump(this, text, hue, font, 0, pinned);
}

void CObj::ReplaceBarks(const char* text, uint16_t hue, int32_t font, CGump*) {
    ClearBarks();
    CreateBarkGump(this, text, hue, font, 0, 0);
}

void CObj::AddUnicodeOverheadText(const char16_t* text, uint16_t hue, int32_t font, const char* language,
                                  CGump* parent) {
    TrimBarks();
    CreateUnicodeBarkGump(this, text, hue, font, language, parent);
}

void CObj::ReplaceUnicodeOverheadText(const char16_t* text, uint16_t hue, int32_t font, const char* language,
                                      CGump* parent) {
    ClearBarks();
    CreateUnicodeBarkGump(this, text, hue, font, language, parent);
}
