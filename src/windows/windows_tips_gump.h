// The tips window: a tip or a notice from the server, in the journal's scroll, its rows scrolled by
// the track and the thumb. A tip asks for the previous or next tip and can switch tips off.
#pragma once

#include "gump/gump.h"
#include "windows/windows_journal_frame.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CButtonGump;
class CThumbGump;
class CToggleControlGump;

// The server's text cut into rows for the tips window: carriage returns end rows, long rows wrap at
// 214 pixels of font 6; at most kMaxTipRows rows of kMaxTipRowLength characters.
constexpr size_t kMaxTipRows = 100;
constexpr size_t kMaxTipRowLength = 79;
std::vector<std::string> WrapTipText(std::span<const uint8_t> text);

class CTipsGump : public CGump {
public:
    static constexpr uint32_t kArtTipTitle = 2506, kArtTipMinimised = 2507;
    static constexpr uint32_t kArtPrevious = 2508, kArtNext = 2509;
    static constexpr uint32_t kArtSwitchOff = 2510, kArtSwitchOn = 2511;
    static constexpr uint32_t kArtNoticeTitle = 2514, kArtNoticeMinimised = 2515;
    static constexpr int32_t kTrackStep = 10;

    // A notice opens at (20, 20) whatever the position.
    CTipsGump(int32_t x, int32_t y, std::vector<std::string> rows, bool isTip);
    ~CTipsGump() override;

    void Redraw();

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

    bool IsTip() const { return isTip_; }
    size_t FirstRow() const { return firstRow_; }
    const std::vector<std::string>& Rows() const { return rows_; }

    CThumbGump* thumb = nullptr;
    CButtonGump* previous = nullptr;
    CButtonGump* next = nullptr;
    CToggleControlGump* dontShow = nullptr;

private:
    void trackPress(int32_t px, int32_t py);

    std::vector<std::string> rows_;
    size_t firstRow_ = 0;
    bool isTip_ = false;
    int32_t right_ = 0;
    int32_t bottom_ = 0;
    ScrollFrame::Press press_;
};

// The 0xA6 message: kind 0 a tip, 1 the version number (no window), other kinds a notice.
void ShowTip(uint8_t kind, uint32_t number, std::span<const uint8_t> text);
