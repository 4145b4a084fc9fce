// What the object model asks of the overhead texts and the journal. The windows install theirs at
// start-up; until then no text is made, so an object's text chain stays empty and nothing is
// journalled.
#pragma once

#include <cstdint>
#include <string>

class CBarkGump;
class CGump;
class CObj;

// What a stashed text keeps of an overhead text.
struct BarkContent {
    std::string text;
    uint32_t timing[2] = {};
    uint16_t hue = 0;
    int32_t font = 0;
};

class WorldTextServices {
public:
    virtual ~WorldTextServices() = default;
    // An overhead text over the owner, linked at the head of its text chain.
    virtual void CreateText(CObj*, const char*, uint16_t, int32_t, int) {}
    virtual void CreateUnicodeText(CObj*, const char16_t*, uint16_t, int32_t, const char*, CGump*) {}
    virtual void DeleteText(CBarkGump*) {}
    virtual CBarkGump* OlderText(const CBarkGump*) { return nullptr; }
    virtual bool IsPinned(const CBarkGump*) { return false; }
    virtual BarkContent Content(const CBarkGump*) { return {}; }
    virtual void SetTiming(CBarkGump*, uint32_t, uint32_t) {}
    // While set an object's texts go together without re-stacking each other; the old value back.
    virtual bool SetDeletingObjectTexts(bool) { return false; }
    // The owner's texts stack again over it, where it now stands.
    virtual void RestackTexts(CObj*) {}

    virtual bool IsJournalSuppressed() { return false; }
    virtual void SetJournalSuppressed(bool) {}
    // The next overhead text is journalled as an object's label.
    virtual void SetLabelSpeaker() {}
    virtual void ShowSystemText(uint16_t, int32_t, const char*) {}
};

WorldTextServices& WorldTexts();
// Null puts back the services that show nothing.
void SetWorldTextServices(WorldTextServices* services);
