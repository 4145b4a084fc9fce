// The journal window: the journal's lines in a scroll, the newest at the foot, following new lines
// unless its follow button is down (the player scrolled away). Arrows scroll by 6 pixels, the track
// by 10 lines, the thumb anywhere.
#pragma once

#include "gump/gump.h"
#include "gump/gump_button.h"
#include "windows/windows_journal.h"
#include "windows/windows_journal_frame.h"

#include <cstdint>

// A line's height wrapped at the text column's width, as the journal window draws it.
int32_t JournalLineHeight(const JournalLine& line, int32_t width);

class CTextGump : public CGump, public JournalView, public TextListThumbSource {
public:
    static constexpr uint32_t kArtTitle = 2090;
    static constexpr uint32_t kArtFollowDown = 2092;
    static constexpr uint32_t kArtMinimised = 2096;
    static constexpr int32_t kArrowStep = 6;
    static constexpr int32_t kTrackStep = 10;

    CTextGump(int32_t x, int32_t y);
    ~CTextGump() override;

    void ScrollToNewest();
    void Redraw();
    void ScrollBy(int32_t pixels);
    // The follow button down: new lines leave the view where it is.
    bool Held() const;

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t, int32_t) override {}
    void HandleRButtonUp(int32_t, int32_t) override { CloseOnRButtonUp(); }
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    bool IsTextGump() const override { return true; }

    const JournalLine* CurrentLine() const override { return first_; }
    void SetCurrentLine(const JournalLine* line) override;
    void OnJournalLineAdded() override;

    const JournalLine* FirstVisibleLine() const override { return first_; }
    int32_t TextColumnLeft() const override { return left_; }
    int32_t TextColumnRight() const override { return right_; }
    int32_t TextPixelOffset() const override { return offset_; }

    CThumbGump* thumb = nullptr;
    CButtonGump* followButton = nullptr;
    CButtonGump* upArrow = nullptr;
    CButtonGump* downArrow = nullptr;

private:
    int32_t lineHeight(const JournalLine& line) const;
    void layOut();
    void hold();
    void trackPress(int32_t px, int32_t py);
    void showNewest();

    int32_t left_ = 38;
    int32_t top_ = 68;
    int32_t right_ = 0;
    int32_t bottom_ = 0;
    const JournalLine* first_ = nullptr;
    int32_t offset_ = 0;
    ScrollFrame::Press press_;
};

// The journal window for the gump factory, and the resize frame its resize button lays over it.
void InstallJournalWindows();
// Raises the open journal or opens one.
void OpenJournalWindow();
