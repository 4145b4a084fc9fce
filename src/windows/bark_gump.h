// Overhead text windows, as far as the system texts and the object model use them. A text with an
// owner object is linked at the head of the owner's text chain by its creation, and unlinked by its
// deletion.
#pragma once

#include "gump/gump.h"

#include <cstdint>
#include <string>

class CObj;

// What a stashed text keeps of an overhead text.
struct BarkContent {
    std::string text;
    uint32_t timing[2] = {};
    uint16_t hue = 0;
    int32_t font = 0;
};

// Its size follows from the text in its font. One with an owner stands in the owner's chain from
// its construction to its destruction.
class CBarkGump : public CGump {
public:
    CBarkGump(CObj* owner, BarkContent content, int pin);
    ~CBarkGump() override;

    CObj* GetOwner() const { return owner_; }
    // The next older text of the same owner; null for the oldest.
    CBarkGump* GetOlder() const { return older_; }
    bool IsPinned() const { return pinned_; }
    const BarkContent& Content() const { return content_; }
    // The owner's texts stack again over it, where it now stands.
    static void UpdateStackPosition(CObj* owner);
    void SetTiming(uint32_t first, uint32_t second) {
        content_.timing[0] = first;
        content_.timing[1] = second;
    }

private:
    CObj* owner_;
    CBarkGump* older_ = nullptr;
    BarkContent content_;
    bool pinned_;
};

// Makes an overhead text over the owner (none: a system text) and hands it to the gump list, which
// owns it. The window journals its text from the current speaker state, which it then resets.
CBarkGump* CreateBarkGump(CObj* owner, const char* text, uint16_t hue, int font, uint16_t type, int pin);
// The unicode overhead text in the language (a 4-byte code), over the owner or as a system text.
CBarkGump* CreateUnicodeBarkGump(CObj* owner, const char16_t* text, uint16_t hue, int font,
                                 const char* language, CGump* parent);

// Deletes the text, which leaves its owner's chain.
void DeleteBarkGump(CBarkGump* bark);

// Set while an object's texts go together, so that they do not re-stack each other meanwhile.
extern bool g_DeletingObjectTexts;
