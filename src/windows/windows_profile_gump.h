// The profile window: a character's title, the profile text and the fixed text the server keeps,
// in the journal's scroll. The player edits the profile text of his own character; closing the
// window sends it back when it changed.
#pragma once

#include "gump/gump.h"
#include "windows/windows_journal_frame.h"

#include <cstdint>
#include <string>

class CThumbGump;

class CProfileGump : public CGump {
public:
    // Each received text holds at most this many units; the player types at most kMaxTyped.
    static constexpr size_t kMaxUnits = 1023;
    static constexpr size_t kMaxTyped = 511;
    static constexpr uint32_t kArtMinimised = 2516;
    static constexpr uint16_t kTextColour = 0x0860;

    // Added at the top level.
    CProfileGump(const std::string& title, const std::u16string& fixedText, const std::u16string& profileText,
                 bool editable, uint32_t serial);
    ~CProfileGump() override;

    void Redraw();
    // The keyboard focus went elsewhere: editing ends.
    void LoseFocus();

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t, int32_t) override {}
    void HandleRButtonUp(int32_t, int32_t) override { CloseOnRButtonUp(); }
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    void OnChar(int32_t key) override;
    bool IsProfileGump() const override { return true; }

    uint32_t Serial() const { return serial_; }
    bool Editable() const { return editable_; }
    bool Editing() const { return editing_; }
    const std::u16string& ProfileText() const { return profileText_; }
    int32_t Scroll() const { return scroll_; }
    int32_t ScrollMax() const { return scrollMax_; }
    // Closing sends the profile text: the player's own, changed since it opened.
    bool UpdateWanted() const { return editable_ && profileText_ != openingProfile_; }

    CThumbGump* thumb = nullptr;

private:
    std::u16string& edited() { return editable_ ? profileText_ : fixedText_; }
    // One pass; false when the scroll had to change and the pass must be made again.
    bool paint();

    bool editable_ = false;
    uint32_t serial_ = 0;
    std::u16string title_;
    std::u16string fixedText_;
    std::u16string profileText_;
    std::u16string openingProfile_;
    size_t caret_ = 0;
    bool editing_ = false;
    int32_t scroll_ = 0;
    int32_t scrollMax_ = 0;
    ScrollFrame::Press press_;
};

// A profile from the server: the open window of the serial is only put back on the screen, else a
// window opens, editable when it is the player's.
void ShowProfile(uint32_t serial, const std::string& title, const std::u16string& fixedText,
                 const std::u16string& profileText);
// The window of a serial, or null.
CProfileGump* FindProfileGump(uint32_t serial);
// The focus hook, so that the window learns when it loses the keyboard.
void InstallProfileWindow();
