// Overhead texts: a short text over an object or a mobile in the world, over an item in its container
// window, or, without an object, at the bottom left of the game area (system texts). Each is a
// top-level gump of its own. The texts of one object form a chain, newest first and nearest to the
// object, older ones pushed upward; system texts form one chain of their own. A text lives for a time
// that grows with its lines and is drawn at half strength where a newer text covers it.
#pragma once

#include "gump/gump.h"
#include "world/world_text_services.h"

#include <cstdint>
#include <string>

class CObj;

class CBarkGump : public CGump {
public:
    CBarkGump() = default;
    // Owner null makes a system text. Journals the text from the current speaker, places, renders
    // and stacks it, and adds it as the topmost gump. The caller made sure that an item in a
    // container or on a mobile has that window open.
    CBarkGump(CObj* owner, const char* text, uint16_t hue, uint16_t font, CGump* anchorGump, int pinned);
    // Leaves its chain: the neighbours are linked to each other and the chain stacks again.
    ~CBarkGump() override;

    void Draw(const plat::Rect& clip) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;
    void Tick() override;
    // A click that stayed single: targets the owner while a target request is open, and asks for
    // the text's translation when the player translates by hand.
    void SingleClick();
    bool IsGameAreaRelative() const override;
    bool IsDisposable() const override { return false; }
    bool IsBark() const override { return true; }

    // Re-anchors the bark to its owner (the object, in CGump's owner; null for a system text).
    virtual void UpdatePosition();
    // Paints the text into the frame in the hue.
    virtual void RenderText(uint16_t renderHue);

    // On the newest bark of a chain: trims the chain to the screen and stacks it again.
    void UpdateStackPosition();
    // The owner's texts stack again over it, where it now stands.
    static void UpdateStackPosition(CObj* owner);

    CObj* GetOwner() const { return owner; }
    // The next older text of the same owner; null for the oldest.
    CBarkGump* GetOlder() const { return older; }
    bool IsPinned() const { return pinned != 0; }
    BarkContent Content() const;
    void SetTiming(uint32_t created, uint32_t life) {
        creationTime = created;
        lifetime = life;
    }

    uint32_t creationTime = 0;
    // Deleted by the gump manager's update once older than this.
    uint32_t lifetime = 0;
    int32_t anchorX = 0, anchorY = 0;
    int32_t desiredX = 0, desiredY = 0;
    int32_t pinned = 0;
    CBarkGump* older = nullptr;
    CBarkGump* newer = nullptr;
    // The container window or paperdoll it stands over; null for a text in the world.
    CGump* anchorGump = nullptr;
    bool longPress = false;
    bool buttonDown = false;
    uint32_t firstClickTime = 0;
    // 0 none, 1 a first click waits, 2 a double click.
    int32_t clickState = 0;
    int32_t pressPointX = 0, pressPointY = 0;
    std::string text;
    uint16_t hue = 0;
    uint16_t font = 0;
    // Three letters and a zero.
    char language[4] = {};
    // A name shown on a click over an item in the world: it hangs from the game view's press point.
    bool atPressPoint = false;

protected:
    // One empty frame slot; the text and the rest are the caller's.
    explicit CBarkGump(CObj* owner);
    // The construction's steps after the text is set: journal, chain, measure, place, stack, time.
    void build(int32_t wrapWidth);
    // The size of the wrapped text.
    virtual void measure(int32_t wrapWidth, int32_t* w, int32_t* h);
    virtual void journal(uint16_t journalHue, bool system);
    virtual int32_t systemBottomGap() const { return 45; }
    virtual std::u16string textForTranslation() const;
    void linkIntoChain();
    // Before the journal resets the speaker: whether this is a clicked item's name.
    void noteClickedName();
    void clampIntoBounds();
    // The point over the owner where its texts hang: over the object in the world, or at the press
    // point of anchorGump for an item in a window; (0, 0) for an item without its window.
    void ownerAnchor(int32_t* px, int32_t* py) const;
};

class CUnicodeBarkGump : public CBarkGump {
public:
    // language points to three letters, or is null for "enu".
    CUnicodeBarkGump(CObj* owner, const char16_t* text, uint16_t hue, uint16_t font, const char* language,
                     CGump* anchorGump);

    void RenderText(uint16_t renderHue) override;

    std::u16string unicodeText;

protected:
    void measure(int32_t wrapWidth, int32_t* w, int32_t* h) override;
    void journal(uint16_t journalHue, bool system) override;
    int32_t systemBottomGap() const override { return 48; }
    std::u16string textForTranslation() const override { return unicodeText; }
};

// The translation of a clicked text goes through the translation client above the windows; by
// default nothing is sent.
struct BarkServices {
    // Sends the text in its language (three letters) for translation, to be shown over the object of
    // the serial (0: none); false when nothing was sent.
    bool (*translate)(const char* language, const char16_t* text,
                      uint32_t serial) = [](const char*, const char16_t*, uint32_t) { return false; };
};
void SetBarkServices(const BarkServices& services);

// Makes an overhead text over the owner (none: a system text) and hands it to the gump list, which
// owns it; null when it is not shown (an item in a container or on a mobile without its window).
// The journal gets the text in any case.
CBarkGump* CreateBarkGump(CObj* owner, const char* text, uint16_t hue, int font, uint16_t type, int pin);
// The unicode overhead text in the language (a 4-byte code), over the owner or as a system text.
CBarkGump* CreateUnicodeBarkGump(CObj* owner, const char16_t* text, uint16_t hue, int font,
                                 const char* language, CGump* parent);

// Deletes the text, which leaves its owner's chain.
void DeleteBarkGump(CBarkGump* bark);

// Colour 30 of the hue's ramp, white for hue 0: the colour of unicode overhead texts.
uint16_t BarkUnicodeColour(uint16_t hue);

// Whether a bark above it in the top-level order overlaps it.
bool IsCovered(const CBarkGump* bark);
// How long a text of the height lives, by the options.
uint32_t BarkLifetime(int32_t textHeight);

// Set while an object's texts go together, so that they do not re-stack each other meanwhile.
extern bool g_DeletingObjectTexts;
