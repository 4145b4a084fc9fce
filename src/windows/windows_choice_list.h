// The pick lists: a framed list with a scroll bar (the shard list in shard mode, or a list that writes
// the pick into a text field), the same list as plain rows in a panel, and the pop-up list that hides
// itself and tells a listener. Each holds at most 100 entries of at most 79 characters.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>
#include <string_view>

class CButtonGump;
class CInputControlGump;
class CThumbGump;

// What a pop-up list tells when an entry is picked.
class ChoiceListener {
public:
    virtual ~ChoiceListener() = default;
    virtual void OnChoice(int32_t argument) = 0;
};

class CScrollChoiceGump : public CGump {
public:
    static constexpr int32_t kMaxEntries = 100;
    static constexpr size_t kTextBytes = 80;

    struct Entry {
        uint32_t id = 0;
        uint16_t hue = 0;
        std::array<char, kTextBytes> text{};
        std::array<char16_t, kTextBytes> wideText{};
    };

    CScrollChoiceGump(CGump* owner, uint32_t art, int32_t x, int32_t y, int32_t width, int32_t height,
                      CInputControlGump* target, bool shardMode, bool wide);
    ~CScrollChoiceGump() override;

    // False (with a report) when the table is full; a longer text is cut to 79 bytes.
    bool AddChoice(uint32_t id, std::string_view text, uint16_t hue);
    bool AddChoice(uint32_t id, std::u16string_view text, uint16_t hue);
    virtual void Redraw();
    void ClearTexts();
    // Picks the entry under the point.
    virtual void SelectAt(int32_t x, int32_t y);

    // The row under a gump point inside the text area, or -1.
    int32_t RowAt(int32_t x, int32_t y) const;
    int32_t LineHeight() const;
    // One line up or down, as the arrows scroll.
    void ScrollBy(int32_t lines);
    // Rebuilt from the server list in the order of the key; the first entry's id gets the marker.
    void SortShards(int32_t marker);

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t, int32_t) override {}
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    bool IsGameAreaRelative() const override { return true; }
    bool IsDisposable() const override { return false; }

    std::array<Entry, kMaxEntries> entries{};
    int32_t count = 0;
    std::array<char, kTextBytes> caption{};
    std::array<int32_t, 3> markers{-1, -1, -1};
    int32_t hover = -1;
    int32_t textLeft = 0;
    int32_t textTop = 0;
    int32_t textRight = 0;
    int32_t textBottom = 0;
    int32_t first = 0;
    bool pressed = false;
    int32_t pressPointX = 0;
    int32_t pressPointY = 0;
    int32_t tickCounter = 0;
    CGump* ownerGump = nullptr;
    CInputControlGump* target = nullptr;
    int32_t closedWithoutPick = 1;
    int32_t scrollX = 0;
    int32_t scrollTop = 0;
    int32_t scrollBottom = 0;
    CThumbGump* thumb = nullptr;
    int32_t font = 5;
    uint32_t boxArt = 0;
    bool shardMode = false;
    bool closeOnRightClick = true;
    bool wide = false;

protected:
    enum class Layout : uint8_t { Shard, Plain, Popup };
    CScrollChoiceGump(CGump* owner, uint32_t art, int32_t x, int32_t y, int32_t width, int32_t height,
                      CInputControlGump* target, Layout layout, bool wide);
    // The panel's form: no frame box, no scroll bar.
    struct PanelForm {};
    CScrollChoiceGump(PanelForm, int32_t x, int32_t y, int32_t width, int32_t height, CGump* owner,
                      CInputControlGump* target, uint32_t art, bool wide);
    // The entry's text, cut with three dots to the text area, at the row's top.
    void drawRowText(int32_t index, int32_t top, int32_t rowFont, uint16_t hue);
    void drawMarkers(int32_t index, int32_t top);
    void drawCaption();
    void updateHover(int32_t x, int32_t y, int32_t rowHeight);
    // Gives the target the entry's id and text and tells the owner.
    void fillTarget(int32_t index);
    void syncThumb();

private:
    void drawScrollColumn();
};

class CPanelChoiceGump : public CScrollChoiceGump {
public:
    CPanelChoiceGump(int32_t x, int32_t y, int32_t width, int32_t height, CGump* owner,
                     CInputControlGump* target, uint32_t art, bool wide);

    void Redraw() override;
    void SelectAt(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseMoveAway() override;

    int32_t pointerInside = 0;
};

class CPopupChoiceGump : public CScrollChoiceGump {
public:
    CPopupChoiceGump(CGump* owner, uint32_t art, int32_t width, int32_t height);

    void Draw(const plat::Rect& clip) override;
    void SelectAt(int32_t x, int32_t y) override;

    ChoiceListener* listener = nullptr;
    int32_t listenerArgument = 0;
    int32_t picked = -1;
};

void ScrollChoiceUp(CGump* list);
void ScrollChoiceDown(CGump* list);
void SortShardsByTimeZone(CGump* list);
void SortShardsByLoad(CGump* list);
void SortShardsByPing(CGump* list);
