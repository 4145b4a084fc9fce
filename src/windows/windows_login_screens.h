// The log-in screens and the waiting box, as far as the log-in flow calls them. The screens
// themselves come later; until then these keep what they were asked to show, so that the flow's
// steps can be followed and its callbacks run without a window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class LoginScreen : uint8_t {
    None,
    MainMenu,
    AccountLogin,
    ShardChoice,
    CharacterSelection,
    Profession,
    Creation,
};

// A waiting gump or message box: its owner is shown again when it goes.
struct WaitingBox {
    std::string text;
    LoginScreen owner = LoginScreen::None;
    bool button = false;
    // Dismissing it logs out.
    bool logOut = false;
    // The busy pointer shows while it is up.
    bool busy = false;
};

// One line of the shard choice screen; the id is what choosing it sends.
struct ShardChoice {
    std::string text;
    uint16_t id = 0;
    uint16_t hue = 0;
    // The server list gave it a name; an unnamed one cannot be chosen.
    bool named = true;
};

// What the shard list can be sorted by: the time-zone distance, the load, the ping total.
enum class ShardSortKey : uint8_t { TimeZone, Load, Ping };

// What the screens ask of the log-in flow, which sits above them; the session installs it at
// start-up. Until then the buttons do nothing and no shard is listed.
struct LoginScreenServices {
    // The account log-in screen's button; remember is its check box.
    void (*accountLogin)(std::string_view account, std::string_view password,
                         bool remember) = [](std::string_view, std::string_view, bool) {};
    void (*cancelAccountLogin)() = [] {};
    // The shard choice screen: index is the chosen line's id.
    void (*chooseShard)(uint16_t index, std::string_view name) = [](uint16_t, std::string_view) {};
    void (*playCharacterAsk)() = [] {};
    // The password question's answer.
    void (*playCharacter)(std::string_view password) = [](std::string_view) {};
    void (*cancelToMainMenu)() = [] {};
    void (*newCharacter)() = [] {};
    void (*askDeleteCharacter)() = [] {};
    void (*deleteCharacter)() = [] {};
    // Back from the character screens to the shard list.
    void (*connectToShard)() = [] {};
    void (*playIntro)() = [] {};
    // The waiting box's button.
    void (*cancelWaiting)() = [] {};
    // The listed shards as the choice screen's lines, in the key's order.
    std::vector<ShardChoice> (*shardChoices)(ShardSortKey key) = [](ShardSortKey) {
        return std::vector<ShardChoice>{};
    };
    // A log-in is under way.
    bool (*loginActive)() = [] { return false; };
    // The round trip to every listed shard, for the sort by ping.
    void (*pingServers)() = [] {};
};
void SetLoginScreenServices(const LoginScreenServices& services);
const LoginScreenServices& LoginScreenFlow();

namespace LoginScreens {

// CGumpManager::CreateWaitingGump: the one box of the log-in flow; it replaces any earlier one.
void ShowBox(std::string_view text, LoginScreen owner, bool button, bool logOut, bool busy = false);
void DeleteBox();
// Null when no box is up.
const WaitingBox* CurrentBox();
// Every box shown since the last Reset, oldest first.
const std::vector<WaitingBox>& BoxesShown();

// The screen on view; a box may stand in front of it.
void Show(LoginScreen screen);
LoginScreen Shown();

void OfferShards(std::vector<ShardChoice> choices);
const std::vector<ShardChoice>& OfferedShards();

// The character selection screen: created by a character list, forgotten by the way back.
void OpenCharacterSelection();
void CloseCharacterSelection();
bool CharacterSelectionOpen();
void AddCharacter(int slot, std::string_view name);
void RemoveCharacters();
// Removes one character; the selection moves one up, not below 0.
void RemoveCharacter(int slot);
const std::vector<std::string>& CharactersShown();
int SelectedSlot();
void SelectSlot(int slot);

// The main menu goes; Show(MainMenu) makes a new one.
void CloseMainMenu();
// The main menu goes and a new one takes its place at once, with nothing typed in it.
void RebuildMainMenu();
// The profession and creation screens go.
void CloseProfession();

// The small questions over the character selection, which they hide while they are up: the
// password of a character ("Play as %s?") and the delete confirmation ("Permanently delete %s?").
void AskPassword(std::string_view name);
void AskDelete(std::string_view name);
void CloseQuestion();
// The question up, empty when none is.
const std::string& Question();
// With autoLogIn on: the character selection plays its selected character at once.
void AutoLogIn();

// Everything back to the main menu with nothing shown.
void Reset();

} // namespace LoginScreens
