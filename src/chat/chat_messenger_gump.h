// The messenger's windows share one base: a nine-piece frame with a title, optional header lines,
// one main child and up to fifteen frame buttons made on demand. Its small boxes (yes/no, notice,
// edit description) are built on it too. A window that opened a sub-window is its owner: the sub-
// window reports its answer to it, and an owner that goes takes its sub-windows with it. A window
// that must close from inside a sub-window's answer closes later, in the next update.
#pragma once

#include "chat/chat_minimised_look.h"
#include "chat/chat_window.h"
#include "render/render_font_manager.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CButtonGump;
class CHTMLBox;
class CMessageListBox;
class CAddressListBox;

// The size of a gump art; 0 for a missing one.
int32_t MessengerArtWidth(uint32_t art);
int32_t MessengerArtHeight(uint32_t art);
// One line of a Unicode font into a gump's bitmap, clipped to it.
void MessengerDrawText(const BitmapBuf& bitmap, int font, std::u16string_view text, int32_t x, int32_t y,
                       uint16_t colour);

class CMessengerGump : public CChatWindowGump {
public:
    static constexpr int32_t kButtonCount = 15;
    static constexpr uint32_t kArtFrame = 2600;
    static constexpr uint32_t kArtMinimised = 4001, kArtMinimisedUnread = 4000;
    static constexpr uint16_t kRestoreSound = 81;

    // owner: the window that opened this one, or null.
    CMessengerGump(int32_t x, int32_t y, int32_t width, int32_t height, CMessengerGump* owner);
    ~CMessengerGump() override;

    // Makes button index once, at a bottom-row position (0: none); the button.
    CButtonGump* CreateButton(int32_t index, int32_t position);
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    void DrawFrame();
    virtual void Layout();
    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void OnChar(int32_t key) override;
    void Update() override;
    void ChildNotify(const char16_t*, CGump*) override {}
    bool IsMessengerGump() const override { return true; }

    // Deleted in the next update, so that a caller below it on the stack never meets a dead window.
    void CloseLater() { closePending = true; }
    // Back from the minimised look to the window's size, children shown again.
    void RestoreWindow();
    // Raised and restored: what opening an already open window does.
    void Raise();
    // x, y that centre a w x h window on this one, in screen coordinates.
    void CentreIn(int32_t w, int32_t h, int32_t* outX, int32_t* outY) const;
    CMessengerGump* Owner() const { return owner_; }

    std::array<CButtonGump*, kButtonCount> buttons{};
    std::array<int32_t, kButtonCount> positions{};
    bool titleCentred = false;
    bool singleLineField = false;
    std::u16string title, description;
    bool showTo = false, showFrom = false, showDate = false, showSubject = false;
    std::u16string toText, fromText, dateText, subjectText, checkLabel;
    CAddressListBox* addressList = nullptr;
    CMessageListBox* messageList = nullptr;
    CHTMLBox* toField = nullptr;
    CHTMLBox* subjectField = nullptr;
    CHTMLBox* mainField = nullptr;
    int32_t minWidth = 320, minHeight = 160;
    bool newMessageMark = false;
    // The window's own number: the action, the message index or the recipient index.
    int32_t value = 0;
    bool closePending = false;

protected:
    // Makes the buttons (index, position), takes the size and joins the top-level windows.
    void finish(std::initializer_list<std::pair<int32_t, int32_t>> buttonsAt, int32_t w, int32_t h);

private:
    int32_t headerLines() const;
    CMessengerGump* owner_ = nullptr;
    MinimisedLook look_;
};

// Yes (button 3) answers the owner with the action and closes when it agrees; without an owner
// action 51 opens the game-master chat. No (button 4) closes.
class CMessengerYesNoGump : public CMessengerGump {
public:
    CMessengerYesNoGump(CMessengerGump* owner, int32_t x, int32_t y, int32_t w, int32_t h, int32_t action,
                        std::u16string_view text);
    void HandleButtonPress(int32_t id) override;
    // Centred on the owner, or at x, y without one.
    static CMessengerYesNoGump* Ask(CMessengerGump* owner, int32_t w, int32_t h, int32_t action,
                                    std::u16string_view text);
};

// One OK button (3) that answers as the yes/no box's yes.
class CMessengerNoticeGump : public CMessengerYesNoGump {
public:
    CMessengerNoticeGump(CMessengerGump* owner, int32_t x, int32_t y, int32_t w, int32_t h, int32_t action,
                         std::u16string_view text);
};

// An editable one-line field with the description; OK (3) gives its text to the owner.
class CEditDescriptionGump : public CMessengerGump {
public:
    CEditDescriptionGump(CMessengerGump* owner, int32_t x, int32_t y, int32_t w, int32_t h, int32_t action,
                         std::u16string_view name, std::u16string_view description);
    void HandleButtonPress(int32_t id) override;
};

// Actions of the sub-windows' answers.
enum MessengerAction : int32_t {
    kActionDiscard = 4,
    kActionDeleteOne = 8,
    kActionDeleteGiven = 9,
    kActionEditDescription = 11,
    kActionDeleteRange = 47,
    kActionDeleteGivenRange = 48,
    kActionRead = 49,
    kActionPicked = 50,
    kActionGMChat = 51,
};

namespace GMS {
struct GMSServices;
}
// "/i" asks with a messenger yes/no box; "/e" says so in a notice box.
void InstallMessengerBoxServices(GMS::GMSServices& services);
