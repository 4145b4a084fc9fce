// The main menu, the account log-in panel and the log-in screens' side buttons.
#include "windows/windows_main_menu.h"
#include "core/config_file.h"
#include "core/game_flags.h"
#include "core/report_log.h"
#include "core/version_text.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "platform/window.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_font_manager.h"
#include "render/render_graphic_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "windows/windows_creation_screens.h"
#include "windows/windows_credits_screen.h"
#include "windows/windows_login_screens.h"

#include <string>

// The menu's constructor sets both pointers, and each destructor clears its own. The panel's
// pointer is set only after the panel is complete, so code running inside the panel's constructor
// cannot rely on it.
CMainMenuGump* MainMenuGumpPtr = nullptr;
CAcctLoginGump* AcctLoginGumpPtr = nullptr;

namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int kPointerOutsideWorld = 17;
constexpr uint16_t kLabelHue = 847;
constexpr uint16_t kHoverHue = 696;
constexpr uint16_t kActiveHue = 35;
constexpr int64_t kFieldChars = 16;

// Sets the size and row length before asking for the frame that the two constructors then paint
// on.
void makeFullScreenFrame(CGump* gump, const char* tag) {
    gump->width = kScreenWidth;
    gump->height = kScreenHeight;
    gump->pitch = kScreenWidth;
    gump->AllocateFrame(0, tag);
}

// Makes one of the panel's two entry fields, which differ only in position, top margin and tool
// tip. The field is added to the panel, and the returned pointer serves the panel's handlers.
CLoginInputControlGump* addField(CGump* panel, int32_t x, int32_t y, uint8_t marginTop, int32_t toolTip) {
    auto* field = new CLoginInputControlGump(x, y, panel, {210, 30}, CInputControlGump::kText, kFieldChars, 5,
                                             kLabelHue, true, false, 0);
    field->marginLeft = 7;
    field->marginTop = marginTop;
    field->hueHover = kHoverHue;
    field->hueSelected = kActiveHue;
    field->toolTipId = toolTip;
    CGumpManager::AddGump(field, panel, 0);
    return field;
}

// Changes only the highlight. The keyboard focus is separate, so callers that move it also call
// SetFocus.
void setActive(CLoginInputControlGump* field, bool on) {
    if (field == nullptr) return;
    field->selected = on;
    field->Render();
}

void accountLoginCallback(CGump* panel) {
    // A button callback receives a plain CGump, so the kind is checked before the cast.
    if (panel != nullptr && panel->IsAcctLoginGump()) static_cast<CAcctLoginGump*>(panel)->LogIn();
}

// Stays null until SetWebPageOpener is called; until then the page buttons only write a message to
// the report log.
WebPageOpener g_webPageOpener = nullptr;

void openPage(const std::string& url) {
    if (g_webPageOpener == nullptr) {
        VHReport::message("No browser opener is installed: %s is not opened.", url.c_str());
        return;
    }
    // The pointer is good only as long as the url string is, so an opener that works later has to
    // copy the text.
    g_webPageOpener(url.c_str());
}

} // namespace

// Paints into the gump's current frame, so the frame must be allocated first; without pixels
// nothing is drawn.
void DrawLabelInFrame(CGump* gump, int32_t x, int32_t y, int32_t width, int font, int hue, const char* text,
                      bool centre) {
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(gump);
    if (bitmap.pixels.empty()) return;
    // The clip is as wide as the label and 30 pixels high, cut at the frame's edges. The version
    // line at 283, 453 with width 360 would reach 643 and 483 and is cut to 640 and 480.
    const plat::Rect clip{x, y, std::min<int32_t>(x + width, bitmap.width),
                          std::min<int32_t>(y + 30, bitmap.height)};
    FontManager::DrawstringBuf(x, y, font, hue, text, width, bitmap.pixels.data(), bitmap.width, clip, 0, 0,
                               centre);
}

// The art numbers are taken in the order up, down, over, which is why a set reads 5516, 5518,
// 5517. The button is returned so that a caller can disable it or set its flashing.
CButtonGump* AddLoginButton(CGump* screen, int32_t x, int32_t y, uint32_t up, uint32_t down, uint32_t over,
                            int32_t toolTip, ButtonCallback callback) {
    auto* button = new CButtonGump(x, y, screen, CButtonGump::kPush, 0, callback, up, down, 0);
    button->artOver = over;
    button->toolTipId = toolTip;
    CGumpManager::AddGump(button, screen, 0);
    return button;
}

void QuitCallback(CGump*) {
    plat::postQuit(0);
}
void ShowCreditsCallback(CGump*) {
    ShowCreditsScreen();
    // The credits drew over everything: the menu is drawn whole again.
    DrawManager::InvalidateAll();
}
// Passing null takes the opener away, and the buttons go back to writing the message.
void SetWebPageOpener(WebPageOpener opener) {
    g_webPageOpener = opener;
}
void OpenAccountToolPage(CGump*) {
    openPage(g_ConfigOptions.accountToolPage);
}
void OpenAccountSitePage(CGump*) {
    openPage(g_ConfigOptions.accountSitePage);
}
void OpenRegistrationPage(CGump*) {
    openPage(g_ConfigOptions.registrationPage);
}
void OpenSupportPage(CGump*) {
    openPage(g_ConfigOptions.supportPage);
}

namespace {
void playIntroCallback(CGump*) {
    LoginScreenFlow().playIntro();
}
} // namespace

void AddAccountToolButton(CGump* screen) {
    // The button is shown but disabled, although its callback is in place.
    AddLoginButton(screen, 14, 268, 5516, 5518, 5517, 100003, OpenAccountToolPage)->disabled = true;
}
void AddAccountSiteButton(CGump* screen) {
    AddLoginButton(screen, 14, 146, 5519, 5521, 5520, 100000, OpenAccountSitePage);
}
void AddQuitButton(CGump* screen) {
    AddLoginButton(screen, 555, 4, 5513, 5515, 5514, 100011, QuitCallback);
}
void AddRegistrationButton(CGump* screen) {
    AddLoginButton(screen, 14, 205, 5522, 5524, 5523, 100001, OpenRegistrationPage);
}
void AddSupportButton(CGump* screen) {
    AddLoginButton(screen, 14, 434, 5525, 5527, 5526, 100002, OpenSupportPage);
}
void AddIntroButton(CGump* screen) {
    // Only the account log-in panel gets this button; for another screen the call does nothing.
    if (screen->IsAcctLoginGump())
        AddLoginButton(screen, 14, 386, 5510, 5512, 5511, 100005, playIntroCallback);
}
void AddCreditsButton(CGump* screen) {
    AddLoginButton(screen, 14, 410, 5507, 5509, 5508, 100006, ShowCreditsCallback);
}

// Adds the whole set, and AddIntroButton decides for itself whether the screen qualifies. The main
// menu calls the separate functions instead and leaves out the intro.
void AddLoginScreenButtons(CGump* screen) {
    AddAccountToolButton(screen);
    AddAccountSiteButton(screen);
    AddQuitButton(screen);
    AddRegistrationButton(screen);
    AddSupportButton(screen);
    AddIntroButton(screen);
    AddCreditsButton(screen);
}

// --- the main menu -------------------------------------------------------------------------------

CMainMenuGump::CMainMenuGump() : CGump(0, 0, 0, nullptr, 1, kScreenWidth, kScreenHeight) {
    debugName = "main menu gump";
    artId = 5500;
    MainMenuGumpPtr = this;
    // The log-in screens are 640x480 at the window's origin, whatever size the world had.
    g_bInGame = false;
    g_GameAreaOffsetX = 0;
    g_GameAreaOffsetY = 0;
    g_GameAreaWidth = kScreenWidth;
    g_GameAreaHeight = kScreenHeight;
    GraphicManager::SetScreenSize(kScreenWidth, kScreenHeight);
    DrawManager::InvalidateAll();
    CGumpManager::OnWindowResize();
    CApp::ClearScreenRing();
    makeFullScreenFrame(this, "framedata for CMainMenuGump");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    // Painted from back to front: the tiled ground first, then the two pictures, each over what is
    // already there.
    TileGumpArt(3604, bitmap);
    GumpArt::Draw(SpanCopyTrans, 5500, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
    GumpArt::Draw(SpanCopyTrans, 5536, 0, 4, bitmap.pixels.data(), bitmap.width, bitmap.height);

    auto* panel = new CAcctLoginGump();
    AcctLoginGumpPtr = panel;
    // The account name is filled in whether or not the password is remembered; the password needs
    // rememberAcctPW.
    if (!g_ConfigOptions.acctId.empty()) {
        panel->account->SetText(g_ConfigOptions.acctId);
        panel->account->Render();
    }
    if (g_ConfigOptions.rememberAcctPW) {
        panel->password->SetText(g_ConfigOptions.acctPassword);
        panel->password->Render();
    }
    // The panel becomes a child of the menu after its fields are filled. It has the same 640x480
    // size as the menu.
    CGumpManager::AddGump(panel, this, 0);

    AddAccountToolButton(this);
    AddAccountSiteButton(this);
    AddQuitButton(this);
    AddRegistrationButton(this);
    AddSupportButton(this);
    AddCreditsButton(this);
}

CMainMenuGump::~CMainMenuGump() {
    delete ownedGump;
    // The test matters when menus are replaced: if a newer menu has already put itself in the
    // pointer, the old one's destructor must not clear it.
    if (MainMenuGumpPtr == this) MainMenuGumpPtr = nullptr;
}

bool CMainMenuGump::IsPointInGump(int32_t px, int32_t py) {
    // A hidden or blocked menu claims no point, so it takes no presses.
    return visible != 0 && !blocked && px >= 0 && py >= 0 && px < kScreenWidth && py < kScreenHeight;
}
void CMainMenuGump::HandleLButtonDown(int32_t, int32_t) {
    BringToFront(1);
}
void CMainMenuGump::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}
void CMainMenuGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}
void CMainMenuGump::HandleMouseMove(int32_t, int32_t) {
    MouseManager::SetCursor(kPointerOutsideWorld);
}
void CMainMenuGump::Update() {
    // The world replaces the log-in screens under whatever boxes are left.
    if (g_bInWorld && visible != 0) {
        visible = 0;
        if (CMapGump* view = GameViewGump()) view->SetVisible(1);
        return;
    }
    for (CGump* child = firstChild; child != nullptr; child = child->next) child->Update();
}

// --- the account log-in panel ------------------------------------------------------------------

CAcctLoginGump::CAcctLoginGump() : CGump(0, 0, 0, nullptr, 1, kScreenWidth, kScreenHeight) {
    debugName = "account login gump";
    artId = 1040;
    toolTipId = -1;
    // The box and labels below are painted into this frame once, so it has to exist before them.
    makeFullScreenFrame(this, "framedata for CAcctLoginGump");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    DrawGumpArtBoxInFrame(128, 288, 451, 157, 5054, bitmap, false);
    GumpArt::Draw(SpanCopyTrans, 1418, 286, 45, bitmap.pixels.data(), bitmap.width, bitmap.height);

    DrawLabelInFrame(this, 250, 303, 320, 2, kLabelHue, "Log in to Varenholt", false);
    const std::string version = std::string("VH Version ") + CVersionManager::GetVersionString() + ".";
    DrawLabelInFrame(this, 283, 453, 360, 9, 846, version.c_str(), false);
    DrawLabelInFrame(this, 180, 343, 160, 2, kLabelHue, "Account Name", false);
    DrawLabelInFrame(this, 180, 383, 140, 2, kLabelHue, "Password", false);

    account = addField(this, 328, 343, 0, 100009);
    password = addField(this, 328, 383, 2, 100010);
    password->password = true;
    // Both fields must exist by now, since this call redraws the two of them. The cursor starts in
    // the password field even if the account name is empty.
    FocusPassword();

    const bool remember = g_ConfigOptions.rememberAcctPW;
    // With remembering off, each new panel writes the choice to the configuration again and blanks
    // the stored password there.
    if (!remember) {
        g_ConfigOptions.doNotStorePasswords = true;
        saveGlobalConfigDirective(Directive::RememberAcctPW, "no");
        saveGlobalConfigDirective(Directive::AcctPassword, "");
        saveGlobalConfigDirective(Directive::NumPassTries, "-1");
    }
    // The label takes a different hue when the switch beside it is disabled.
    const uint16_t labelHue = remember ? 902 : 995;
    DrawLabelInFrame(this, 348, 419, 320, 9, labelHue, "Save Password", false);
    // The switch starts on and usable only if the configuration already remembers the password. It
    // can be turned off here, but if remembering is off it cannot be turned on.
    savePassword = new CToggleControlGump(328, 417, this, 210, 211, 1, 902, "", remember, 210, 211);
    savePassword->disabled = !remember;
    savePassword->toolTipId = 1053;
    savePassword->Draw();
    CGumpManager::AddGump(savePassword, this, 0);

    loginButton = AddLoginButton(this, 610, 445, 5540, 5542, 5541, 100008, accountLoginCallback);
    // Only the rhythm is set here. Update decides through artFlash whether the button flashes.
    loginButton->flashOffTicks = 12;
    loginButton->flashOnTicks = 6;

    AddLoginScreenButtons(this);
}

CAcctLoginGump::~CAcctLoginGump() {
    if (AcctLoginGumpPtr == this) AcctLoginGumpPtr = nullptr;
}

bool CAcctLoginGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}
void CAcctLoginGump::HandleLButtonDown(int32_t, int32_t) {
    BringToFront(1);
}
void CAcctLoginGump::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}
void CAcctLoginGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}

void CAcctLoginGump::OnTab() {
    // Swaps between the two fields, moving highlight and focus together. If the focus is on
    // anything else, Tab does nothing.
    CGump* focus = CGumpManager::GetFocusGump();
    if (focus == account) {
        setActive(account, false);
        setActive(password, true);
        CGumpManager::SetFocus(password);
    } else if (focus == password) {
        setActive(password, false);
        setActive(account, true);
        CGumpManager::SetFocus(account);
    }
}

void CAcctLoginGump::OnEnter() {
    LogIn();
}
// The menu is built anew, so what was typed goes with the old one. Nothing of this panel is touched
// after the flow has deleted it.
void CAcctLoginGump::OnEscape() {
    LoginScreens::RebuildMainMenu();
    LoginScreenFlow().cancelAccountLogin();
}

void CAcctLoginGump::FocusPassword() {
    // The old focus is dropped before the password field takes it, and the highlights are then set
    // to match.
    CGumpManager::KillFocus();
    CGumpManager::SetFocus(password);
    setActive(account, false);
    setActive(password, true);
}

// Moves the highlight to the field that reports itself selected. The test on selected avoids
// drawing both fields again when nothing has changed.
void CAcctLoginGump::OnChildSelect(CGump* child) {
    if (child == account && !account->selected) {
        setActive(account, true);
        setActive(password, false);
    } else if (child == password && !password->selected) {
        setActive(password, true);
        setActive(account, false);
    }
}

void CAcctLoginGump::Update() {
    // The log-in button flashes only while both fields hold text; emptying either sets artFlash
    // back to 0. This is checked on each update, so the fields need not report their changes.
    const bool ready = account->TextLength() > 0 && password->TextLength() > 0;
    loginButton->artFlash = ready ? 5541 : 0;
    for (CGump* child = firstChild; child != nullptr; child = child->next) child->Update();
}

void CAcctLoginGump::LogIn() {
    // Name and password are copied into local strings before the flow is called, so they do not
    // depend on the fields during the log-in.
    const std::string name(account->text.data(), static_cast<size_t>(account->TextLength()));
    const std::string secret(password->text.data(), static_cast<size_t>(password->TextLength()));
    // A disabled switch counts as off whatever its state, so the password is remembered only if
    // the user could have chosen it.
    const bool remember = savePassword->isOn && !savePassword->disabled;
    LoginScreenFlow().accountLogin(name, secret, remember);
}
