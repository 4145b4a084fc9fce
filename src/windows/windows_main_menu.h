// The first screen: the title art with the account log-in panel, the side buttons every log-in
// screen carries, and the small modal yes/no question box.
#pragma once

#include "gump/gump.h"
#include "gump/gump_button.h"

#include <cstdint>

class CButtonGump;
class CLoginInputControlGump;
class CToggleControlGump;

// Start-up adds it as a top-level gump and keeps it as the main menu.
class CMainMenuGump : public CGump {
public:
    CMainMenuGump();
    ~CMainMenuGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void Update() override;
    bool IsGameAreaRelative() const override { return true; }
    bool IsDisposable() const override { return false; }

    CGump* ownedGump = nullptr;
    bool blocked = false;
};

class CAcctLoginGump : public CGump {
public:
    CAcctLoginGump();
    ~CAcctLoginGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void OnChildKey(CGump*) override {}
    void OnTab() override;
    void OnEnter() override;
    void OnEscape() override;
    void OnChildSelect(CGump* child) override;
    void Update() override;
    bool IsGameAreaRelative() const override { return true; }
    bool IsDisposable() const override { return false; }
    bool IsAcctLoginGump() const override { return true; }

    // What the log-in button hands to the log-in flow.
    void LogIn();
    // The password field takes the focus and both fields are drawn again, so its caret shows at once.
    void FocusPassword();

    CLoginInputControlGump* account = nullptr;
    CLoginInputControlGump* password = nullptr;
    CToggleControlGump* savePassword = nullptr;
    CButtonGump* loginButton = nullptr;
};

class CYesNoGump : public CGump {
public:
    CYesNoGump(const char* text, ButtonCallback yes, ButtonCallback no, uint32_t userValue);
    ~CYesNoGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void OnEnter() override {}
    void OnEscape() override {}
    bool IsDisposable() const override { return false; }

    uint32_t userValue = 0;
    int32_t dragging = 0;
    int32_t grabX = 0;
    int32_t grabY = 0;
};

extern CMainMenuGump* MainMenuGumpPtr;
extern CAcctLoginGump* AcctLoginGumpPtr;

// The side buttons of the log-in screens; the replay-intro button only on the account log-in panel.
void AddLoginScreenButtons(CGump* screen);
void AddAccountToolButton(CGump* screen);
void AddAccountSiteButton(CGump* screen);
void AddQuitButton(CGump* screen);
void AddRegistrationButton(CGump* screen);
void AddSupportButton(CGump* screen);
void AddIntroButton(CGump* screen);
void AddCreditsButton(CGump* screen);

// The web-page buttons hand their address to the opener the application installs; without one they
// only report it.
using WebPageOpener = void (*)(const char* url);
void SetWebPageOpener(WebPageOpener opener);

void QuitCallback(CGump* screen);
void ShowCreditsCallback(CGump* screen);
void OpenAccountToolPage(CGump* screen);
void OpenAccountSitePage(CGump* screen);
void OpenRegistrationPage(CGump* screen);
void OpenSupportPage(CGump* screen);

// A button of art up / down / over under the screen, its callback and tool-tip id.
CButtonGump* AddLoginButton(CGump* screen, int32_t x, int32_t y, uint32_t up, uint32_t down, uint32_t over,
                            int32_t toolTip, ButtonCallback callback);
// Draws one line of 8-bit text into the gump's own frame.
void DrawLabelInFrame(CGump* gump, int32_t x, int32_t y, int32_t width, int font, int hue, const char* text,
                      bool centre);
