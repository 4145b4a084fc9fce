// What the log-in flow asks the screens to show, kept for the flow's own questions, and the real
// screens that show it once the start-up gumps exist. Without them (the network's tests) only the
// record is kept.
#include "windows/windows_login_screens.h"
#include "core/report_log.h"
#include "gump/gump_manager.h"
#include "gump/gump_text_input.h"
#include "windows/windows_char_select.h"
#include "windows/windows_creation_screens.h"
#include "windows/windows_main_menu.h"
#include "windows/windows_shard_select.h"
#include "windows/windows_waiting.h"

#include <optional>

namespace {

// The record behind the LoginScreens queries, kept whether or not gumps exist. box is the one now
// up, while boxes keeps growing until Reset. characters has five entries throughout; an empty name
// marks a free slot.
struct LoginScreenState {
    std::optional<WaitingBox> box;
    std::vector<WaitingBox> boxes;
    LoginScreen shown = LoginScreen::MainMenu;
    std::vector<ShardChoice> shards;
    bool characterSelection = false;
    std::vector<std::string> characters = std::vector<std::string>(5);
    int selected = 0;
    std::string question;
};

LoginScreenState g_loginScreens;
// Holds the do-nothing defaults until services are installed, and lies outside the state so that
// Reset does not drop them.
LoginScreenServices g_flow;

// A bottom gump stands for the start-up gumps being there. Code that creates or deletes screens
// tests this first, so the record works without a window.
bool screensLive() {
    return CGumpManager::GetBottomGump() != nullptr;
}

void setPanelVisible(int on) {
    if (AcctLoginGumpPtr != nullptr) AcctLoginGumpPtr->SetVisible(on);
}

void addMainMenu() {
    auto* menu = new CMainMenuGump();
    CGumpManager::AddGump(menu, nullptr, 1);
}

// An existing menu is reused. The pointer is used right after addMainMenu, so building the menu
// has to set it.
void showMainMenu() {
    if (MainMenuGumpPtr == nullptr) addMainMenu();
    MainMenuGumpPtr->SetVisible(1);
    setPanelVisible(1);
    if (AcctLoginGumpPtr != nullptr && AcctLoginGumpPtr->password != nullptr)
        AcctLoginGumpPtr->FocusPassword();
}

// The offered list must be recorded by OfferShards before this runs. An empty one ends in a
// message box owned by the main menu, and no shard screen is made.
void showShardChoice() {
    delete ShardMapGumpPtr;
    setPanelVisible(0);
    if (g_loginScreens.shards.empty()) {
        // Nothing to choose from: back to the start with the reason.
        LoginScreens::ShowBox("No shard is offered.", LoginScreen::MainMenu, true, false);
        return;
    }
    auto* screen = new CShardMapGump(g_loginScreens.shards);
    CGumpManager::AddGump(screen, nullptr, 0);
}

// Empties the gump and refills it from the record, free slots included, so the two agree after any
// change. Each removal must lower count, or the loop would not end.
void fillCharacterSelection() {
    if (LoginGumpPtr == nullptr) return;
    while (LoginGumpPtr->count > 0) LoginGumpPtr->RemoveCharacter(LoginGumpPtr->slotIds[0]);
    for (size_t slot = 0; slot < g_loginScreens.characters.size(); ++slot)
        LoginGumpPtr->AddCharacter(g_loginScreens.characters[slot], 0, static_cast<int32_t>(slot));
}

// Only a new screen is filled here; one that already exists was kept up to date by AddCharacter
// and RemoveCharacters.
void showCharacterSelection() {
    delete ShardMapGumpPtr;
    setPanelVisible(0);
    if (LoginGumpPtr == nullptr) {
        auto* screen = new CLoginGump();
        CGumpManager::AddGump(screen, nullptr, 0);
        fillCharacterSelection();
    }
    LoginGumpPtr->SetVisible(1);
    CGumpManager::SetFocus(LoginGumpPtr);
    LoginGumpPtr->SelectSlot(LoginGumpPtr->selected);
}

void hideScreens() {
    setPanelVisible(0);
    if (LoginGumpPtr != nullptr) LoginGumpPtr->SetVisible(0);
    if (ShardMapGumpPtr != nullptr) ShardMapGumpPtr->SetVisible(0);
}

// Finds the gump that a box is tied to as its owner. The main menu and account log-in share one
// panel, and None gives null.
CGump* screenGump(LoginScreen screen) {
    switch (screen) {
    case LoginScreen::MainMenu:
    case LoginScreen::AccountLogin:
        return AcctLoginGumpPtr;
    case LoginScreen::ShardChoice:
        return ShardMapGumpPtr;
    case LoginScreen::CharacterSelection:
        return LoginGumpPtr;
    case LoginScreen::Profession:
    case LoginScreen::Creation:
        return CreationScreens::ScreenOf(screen);
    default:
        return nullptr;
    }
}

// Any earlier box is deleted first, so one at most is up. An unwanted button is hidden after
// construction, and the new box is made modal.
void showBoxGump(const WaitingBox& box) {
    delete WaitingGumpPtr;
    auto* gump = new CWaitingGump(-1, -1, box.text.c_str(), screenGump(box.owner), box.busy ? 1 : 0, 1,
                                  box.logOut ? 1 : 0, 0);
    if (!box.button && gump->button != nullptr) gump->button->SetVisible(0);
    WaitingGumpPtr = gump;
    CGumpManager::SetModalGump(gump);
    CGumpManager::AddGump(gump, nullptr, 0);
}

} // namespace

void SetLoginScreenServices(const LoginScreenServices& services) {
    g_flow = services;
}

const LoginScreenServices& LoginScreenFlow() {
    return g_flow;
}

void LoginScreens::ShowBox(std::string_view text, LoginScreen owner, bool button, bool logOut, bool busy) {
    WaitingBox box{std::string(text), owner, button, logOut, busy};
    // The history takes a copy before the move below empties the local box.
    g_loginScreens.boxes.push_back(box);
    g_loginScreens.box = std::move(box);
    if (screensLive()) showBoxGump(*g_loginScreens.box);
}
// Clears the current box only; BoxesShown still lists it.
void LoginScreens::DeleteBox() {
    g_loginScreens.box.reset();
    if (screensLive()) delete WaitingGumpPtr;
}
const WaitingBox* LoginScreens::CurrentBox() {
    return g_loginScreens.box ? &*g_loginScreens.box : nullptr;
}
const std::vector<WaitingBox>& LoginScreens::BoxesShown() {
    return g_loginScreens.boxes;
}
// The screen is recorded before the gump test, so Shown answers without a window too. Profession
// and Creation both start at the profession screen.
void LoginScreens::Show(LoginScreen screen) {
    g_loginScreens.shown = screen;
    if (!screensLive()) return;
    switch (screen) {
    case LoginScreen::MainMenu:
    case LoginScreen::AccountLogin:
        showMainMenu();
        break;
    case LoginScreen::ShardChoice:
        showShardChoice();
        break;
    case LoginScreen::CharacterSelection:
        showCharacterSelection();
        break;
    case LoginScreen::None:
        hideScreens();
        break;
    case LoginScreen::Profession:
    case LoginScreen::Creation:
        hideScreens();
        CreationScreens::OpenProfession();
        break;
    }
}
LoginScreen LoginScreens::Shown() {
    return g_loginScreens.shown;
}
void LoginScreens::OfferShards(std::vector<ShardChoice> choices) {
    g_loginScreens.shards = std::move(choices);
}
const std::vector<ShardChoice>& LoginScreens::OfferedShards() {
    return g_loginScreens.shards;
}
// Starts from five empty slots with the first selected. The screen itself appears only with
// Show(CharacterSelection), normally after the names are added.
void LoginScreens::OpenCharacterSelection() {
    g_loginScreens.characterSelection = true;
    RemoveCharacters();
    g_loginScreens.selected = 0;
    if (screensLive()) delete LoginGumpPtr;
}
void LoginScreens::CloseCharacterSelection() {
    g_loginScreens.characterSelection = false;
    RemoveCharacters();
    if (screensLive()) delete LoginGumpPtr;
}
bool LoginScreens::CharacterSelectionOpen() {
    return g_loginScreens.characterSelection;
}
// A slot outside 0 to 4 leaves the names unchanged, though the gump is still refilled.
void LoginScreens::AddCharacter(int slot, std::string_view name) {
    if (slot >= 0 && slot < static_cast<int>(g_loginScreens.characters.size()))
        g_loginScreens.characters[static_cast<size_t>(slot)] = name;
    fillCharacterSelection();
}
// Names are blanked rather than erased, because AddCharacter accepts only slots the vector already
// has.
void LoginScreens::RemoveCharacters() {
    for (std::string& name : g_loginScreens.characters) name.clear();
    fillCharacterSelection();
}
// The other names keep their slots. The selection drops by one whichever slot is removed: 3
// becomes 2, and 0 stays 0.
void LoginScreens::RemoveCharacter(int slot) {
    AddCharacter(slot, "");
    if (g_loginScreens.selected > 0) --g_loginScreens.selected;
}
const std::vector<std::string>& LoginScreens::CharactersShown() {
    return g_loginScreens.characters;
}
int LoginScreens::SelectedSlot() {
    return g_loginScreens.selected;
}
void LoginScreens::SelectSlot(int slot) {
    g_loginScreens.selected = slot;
}
// With the panel pointer cleared, setPanelVisible and the focus step skip the panel until a new
// menu brings one.
void LoginScreens::CloseMainMenu() {
    if (!screensLive()) return;
    AcctLoginGumpPtr = nullptr;
    delete MainMenuGumpPtr;
}
void LoginScreens::RebuildMainMenu() {
    if (!screensLive()) return;
    CloseMainMenu();
    addMainMenu();
}
void LoginScreens::CloseProfession() {
    if (screensLive()) CreationScreens::CloseAll();
}

namespace {

// Puts the name in place of the first "%s", so "Play as %s?" with Anna becomes "Play as Anna?".
// The format must contain "%s", as replace throws when find fails. The name is inserted as plain
// text, so percent signs in it have no effect. The character selection is hidden once the question
// is up.
void askQuestion(const char* format, std::string_view name, bool deleting) {
    LoginScreens::CloseQuestion();
    std::string text = format;
    text.replace(text.find("%s"), 2, name);
    g_loginScreens.question = std::move(text);
    if (!screensLive()) return;
    CGump* box = deleting ? static_cast<CGump*>(new CDeleteCharGump(name, 0)) : new CPlayCharGump(name, 0);
    CGumpManager::AddGump(box, nullptr, 0);
    if (LoginGumpPtr != nullptr) LoginGumpPtr->SetVisible(0);
}

} // namespace

void LoginScreens::AskPassword(std::string_view name) {
    askQuestion("Play as %s?", name, false);
}
void LoginScreens::AskDelete(std::string_view name) {
    askQuestion("Permanently delete %s?", name, true);
}
// Does not bring the character selection back; that takes a Show(CharacterSelection).
void LoginScreens::CloseQuestion() {
    g_loginScreens.question.clear();
    if (screensLive()) delete LoginQuestionGumpPtr;
}
const std::string& LoginScreens::Question() {
    return g_loginScreens.question;
}
// Does nothing once the flow has moved to another screen. Without a character gump the flow is
// asked directly, so the log-in goes on without a window.
void LoginScreens::AutoLogIn() {
    if (g_loginScreens.shown != LoginScreen::CharacterSelection) return;
    if (screensLive() && LoginGumpPtr != nullptr)
        LoginGumpPtr->AutoLogIn();
    else
        LoginScreenFlow().playCharacterAsk();
}

// Resets the record only: gumps on view and the installed services stay as they are.
void LoginScreens::Reset() {
    g_loginScreens = LoginScreenState{};
}
