// The messenger's message-list window and its list box: the stored messages grouped by recipient,
// or the list's state ("not available" while the second service is not connected, waiting,
// processing). The window asks for the list when it opens and tells the service when it closes.
#pragma once

#include "chat/chat_window.h"
#include "gump/gump.h"
#include "gump/gump_chat_family.h"

#include <cstdint>
#include <string>

class CButtonGump;

class CMessageListBox : public CGump, public ChatFamilyOps {
public:
    static constexpr uint32_t kArtFrame = 3500;
    static constexpr int32_t kRowHeight = 18;

    CMessageListBox(CGump* parent, int32_t id);

    void SetRect(const plat::Rect& rect, int32_t fromX, int32_t subjectX, int32_t dateX);
    // Redraws the frame and the state or the rows; the state falls back to "not available" while the
    // second service is not connected.
    void Refresh();
    void OnThumbMoved(int32_t pos, int32_t max, CGump* scrollBar) override;
    void OnScrollStep(bool down, CGump* scrollBar) override;
    bool IsMessengerListBox() const override { return true; }
    bool IsChatControl() const override { return true; }
    bool HasTransparentKey() const override { return false; }

    int32_t ownerId = 0;
    int32_t firstSelected = -1, lastSelected = -1;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t fromX = 0, subjectX = 0, dateX = 0;
    int32_t scrollRange = 1, scrollPos = 0;
    CChatScrollBar* scrollBar = nullptr;

private:
    void drawRows(const BitmapBuf& bitmap);
};

class CMessageListGump : public CChatWindowGump {
public:
    static constexpr uint32_t kArtFrame = 2600;

    CMessageListGump(int32_t x, int32_t y, int32_t width, int32_t height);
    // Tells the service that the list closed (command 13).
    ~CMessageListGump() override;

    void Layout();
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void Draw(const plat::Rect& clip) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    bool IsMessengerGump() const override { return true; }

    CMessageListBox* listBox = nullptr;
    CButtonGump* closeButton = nullptr;
    std::u16string title = u"Messages";
};

extern CMessageListGump* g_pMessageListGump;

namespace GMS {
struct GMSServices;
}
namespace Messenger {
struct StoreServices;
}
// The list window's part of the line protocol's and the store's services: "/r" needs it open, and
// a new list or a change of the store redraws it.
void InstallMessageListServices(GMS::GMSServices& lines, Messenger::StoreServices& store);

namespace CGumpManager {
// Asks for the list (command 9), then raises the open window or opens one at 120, 90, 400 x 400.
void OpenMessageList();
} // namespace CGumpManager
