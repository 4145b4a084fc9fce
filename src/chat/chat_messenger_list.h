// The messenger's list boxes and the message-list window. The message list shows the stored
// messages grouped by recipient (the group of the selected message opened into its message rows),
// or the list's state ("not available" while the second service is not connected, waiting,
// processing); the address list shows the book. Rows are made of HTML boxes and are rebuilt by each
// refresh; a press on a row changes the selection and the rows are rebuilt after the press, never
// under it.
#pragma once

#include "chat/chat_messenger_gump.h"
#include "gump/gump.h"
#include "gump/gump_chat_family.h"

#include <cstdint>
#include <string>
#include <vector>

class CButtonGump;
class CHTMLBox;
class CMessengerListBase;

// One row of a list box: up to three HTML boxes; hit as a whole.
class CMessengerRow : public CGump, public ChatFamilyOps {
public:
    enum Kind : int32_t { kMessage, kGroup, kAddress };
    static constexpr uint32_t kStyleRead = 439, kStyleUnread = 4535;

    CMessengerRow(CMessengerListBase* list, Kind kind, int32_t index, int32_t y, int32_t width);
    // A box at column x, w wide, showing text.
    CHTMLBox* AddBox(int32_t x, int32_t w, uint32_t style, const std::u16string& text);
    void SetSelected(bool on);

    CGump* GetGumpAt(int32_t x, int32_t y, CGump* skip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    bool IsChatControl() const override { return true; }

    Kind kind;
    // The message, the group's first message, or the entry.
    int32_t index;
    bool selected = false;
    bool expanded = false;
    std::vector<CHTMLBox*> boxes;

private:
    CMessengerListBase* list_;
};

// What both list boxes share: the frame, the edges, the scroll and the rows.
class CMessengerListBase : public CGump, public ChatFamilyOps {
public:
    static constexpr uint32_t kArtFrame = 3500;
    static constexpr int32_t kRowHeight = 18;
    static constexpr size_t kMaxRows = 500;

    explicit CMessengerListBase(CGump* parent);

    virtual void Refresh() = 0;
    // A left press on a row; shift: Shift held without Ctrl or Alt.
    virtual void RowPressed(const CMessengerRow& row, bool shift) = 0;
    // Rebuilt now when a press asked for it.
    void RefreshIfPending();
    void OnThumbMoved(int32_t pos, int32_t max, CGump* scrollBar) override;
    void OnScrollStep(bool down, CGump* scrollBar) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnEscape() override;
    bool IsMessengerListBox() const override { return true; }
    bool IsChatControl() const override { return true; }
    bool HasTransparentKey() const override { return false; }

    // Presses, releases and drags in the box's coordinates, passed to its window.
    void PassPress(int32_t x, int32_t y);
    void PassRelease(int32_t x, int32_t y);
    void PassDrag(int32_t x, int32_t y);

    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t scrollRange = 1, scrollPos = 0;
    bool refreshPending = false;
    CChatScrollBar* scrollBar = nullptr;

protected:
    // Frame and edges for the rectangle; the bar at the right edge when the box is tall enough.
    void setFrameRect(const plat::Rect& rect);
    // A fresh frame with the nine-piece border; the old rows go.
    void beginRefresh();
    bool rowFits(int32_t rowY, int32_t lowest) const { return rowY >= lowest && rowY + kRowHeight <= bottom; }
};

class CMessageListBox : public CMessengerListBase {
public:
    CMessageListBox(CGump* parent, int32_t id);

    void SetRect(const plat::Rect& rect, int32_t fromX, int32_t subjectX, int32_t dateX);
    // Redraws the frame and the state or the rows; the state falls back to "not available" while the
    // second service is not connected.
    void Refresh() override;
    void RowPressed(const CMessengerRow& row, bool shift) override;
    bool HasSelection() const { return firstSelected >= 0; }
    bool HasRange() const { return firstSelected >= 0 && lastSelected != firstSelected; }
    void ClearSelection() { firstSelected = lastSelected = -1; }

    int32_t ownerId = 0;
    int32_t firstSelected = -1, lastSelected = -1;
    int32_t fromX = 0, subjectX = 0, dateX = 0;
    std::vector<CMessengerRow*> messageRows, groupRowsBefore, groupRowsAfter;

private:
    void buildRows();
    void select(int32_t index);
};

class CAddressListBox : public CMessengerListBase {
public:
    explicit CAddressListBox(CGump* parent);

    void SetRect(const plat::Rect& rect);
    void Refresh() override;
    void RowPressed(const CMessengerRow& row, bool shift) override;

    int32_t selected = -1;
    std::vector<CMessengerRow*> rows;
};

class CMessageListGump : public CMessengerGump {
public:
    CMessageListGump(int32_t x, int32_t y, int32_t width, int32_t height);
    // Forgets the pending read, closes its dependants and tells the service (command 13).
    ~CMessageListGump() override;

    void HandleButtonPress(int32_t id) override;
    bool OnSubDialogResult(int32_t action, const char16_t* text, int32_t index) override;
    void UpdateButtons() override;

    CMessageListBox* listBox = nullptr;
};

extern CMessageListGump* g_pMessageListGump;

namespace GMS {
struct GMSServices;
}
namespace Messenger {
struct StoreServices;
}
// The list window's part of the line protocol's and the store's services: "/r" needs it open, and
// a new list or a change of the store redraws the views.
void InstallMessageListServices(GMS::GMSServices& lines, Messenger::StoreServices& store);

namespace CGumpManager {
// Asks for the list (command 9), then raises the open window or opens one at 120, 90, 400 x 400.
void OpenMessageList();
} // namespace CGumpManager
