// The client, with a stand-in for the player at the log-in screens until those screens are drawn:
// it logs in with the account of "vh.cfg" and an empty password, takes the first shard offered and
// plays the character of DefaultChar (else the first one), as the end-to-end tests drive the log-in.
// Each step, and every box the flow shows, is said on standard output. The arguments are the
// client's own.
#include "app/app_entry.h"
#include "app/app_main_loop.h"
#include "core/config_file.h"
#include "session/login_confirm.h"
#include "session/login_flow.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <cstdio>
#include <string>

namespace {

enum class Step { AccountLogin, ShardChoice, CharacterChoice, InWorld, Done };

Step g_step = Step::AccountLogin;
size_t g_boxesSaid = 0;

void say(const std::string& line) {
    std::printf("demologin: %s\n", line.c_str());
    std::fflush(stdout);
}

void sayNewBoxes() {
    const std::vector<WaitingBox>& boxes = LoginScreens::BoxesShown();
    for (; g_boxesSaid < boxes.size(); ++g_boxesSaid) say("box \"" + boxes[g_boxesSaid].text + "\"");
}

int chosenSlot() {
    const std::vector<std::string>& shown = LoginScreens::CharactersShown();
    const int preferred = g_ConfigOptions.defaultChar;
    if (preferred >= 0 && preferred < static_cast<int>(shown.size()) && !shown[preferred].empty())
        return preferred;
    for (size_t slot = 0; slot < shown.size(); ++slot) {
        if (!shown[slot].empty()) return static_cast<int>(slot);
    }
    return -1;
}

// Once per pass of the main loop, after start-up: each step waits for the screen it answers.
void playTheLogInScreens(uint64_t) {
    sayNewBoxes();
    switch (g_step) {
    case Step::AccountLogin:
        if (g_ConfigOptions.acctId.empty()) {
            say("no AcctID in vh.cfg; nothing to log in with");
            g_step = Step::Done;
            break;
        }
        say("account log-in as \"" + g_ConfigOptions.acctId + "\"");
        g_step = Step::ShardChoice;
        Login::AccountLogin(g_ConfigOptions.acctId, "", false);
        break;
    case Step::ShardChoice:
        if (LoginScreens::Shown() != LoginScreen::ShardChoice || LoginScreens::OfferedShards().empty()) break;
        {
            const ShardChoice shard = LoginScreens::OfferedShards().front();
            say("shard \"" + shard.text + "\"");
            g_step = Step::CharacterChoice;
            Login::ChooseShard(shard.id, shard.text);
        }
        break;
    case Step::CharacterChoice:
        if (LoginScreens::Shown() != LoginScreen::CharacterSelection) break;
        if (const int slot = chosenSlot(); slot >= 0) {
            say("character \"" + LoginScreens::CharactersShown()[slot] + "\"");
            g_step = Step::InWorld;
            LoginScreens::SelectSlot(slot);
            Login::PlayCharacterAsk();
        } else {
            say("no character to play");
            g_step = Step::Done;
        }
        break;
    case Step::InWorld:
        if (!g_bInWorld || !g_pPlayerObject) break;
        say("in the world as \"" + g_Login.chosenName + "\" at " + std::to_string(g_pPlayerObject->GetX()) +
            "," + std::to_string(g_pPlayerObject->GetY()) + "," + std::to_string(g_pPlayerObject->GetZ()));
        g_step = Step::Done;
        break;
    case Step::Done:
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string cmdLine;
    for (int i = 1; i < argc; ++i) cmdLine += (i > 1 ? " " : "") + std::string(argv[i]);
    SetMainLoopHook(playTheLogInScreens);
    return WinMain(nullptr, nullptr, cmdLine.c_str(), 1);
}
