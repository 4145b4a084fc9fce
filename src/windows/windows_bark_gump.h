// Overhead text windows, as far as the system texts, the gump framework and the object model use
// them: a bark's life, the window it stands over, and its chain of older and newer texts of the same
// object. A text with an owner object is linked at the head of the owner's text chain by its creation,
// and unlinked by its deletion.
#pragma once

#include "gump/gump.h"
#include "world/world_text_services.h"

#include <cstdint>
#include <string>

class CObj;

class CBarkGump : public CGump {
public:
    CBarkGump() = default;
    // Stands in the owner's chain, newest first, from here to its destruction.
    CBarkGump(CObj* owner, BarkContent content, int pin);
    // Leaves its chain: the neighbours are linked to each other.
    ~CBarkGump() override;

    bool IsDisposable() const override { return false; }
    bool IsBark() const override { return true; }

    // Re-anchors the bark to its owner (the object, in CGump's owner; null for a system text).
    virtual void UpdatePosition();
    // On the newest bark of a chain: trims the chain to the screen and stacks it again.
    void UpdateStackPosition();

    CObj* GetOwner() const { return owner; }
    // The next older text of the same owner; null for the oldest.
    CBarkGump* GetOlder() const { return older; }
    bool IsPinned() const { return pinned != 0; }
    const BarkContent& Content() const { return content_; }
    // The owner's texts stack again over it, where it now stands.
    static void UpdateStackPosition(CObj* owner);
    void SetTiming(uint32_t first, uint32_t second) {
        content_.timing[0] = first;
        content_.timing[1] = second;
    }

    uint32_t creationTime = 0;
    // Deleted by the gump manager's update once older than this.
    uint32_t lifetime = 0;
    // The container window or paperdoll it stands over; null for a text in the world.
    CGump* anchorGump = nullptr;
    CBarkGump* older = nullptr;
    CBarkGump* newer = nullptr;
    int32_t pinned = 0;

private:
    BarkContent content_;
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
