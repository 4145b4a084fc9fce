// What the log-in screens' buttons do: the log-in flow's steps.
#include "session/login_flow.h"
#include "windows/windows_creation_screens.h"
#include "windows/windows_login_screens.h"

namespace {

// The start-city map's confirmation.
void createFromScreens(std::string_view name, const CreationValues& record) {
    // CreateCharacter takes no arguments and reads g_Login.creation and g_Login.creationName, so
    // both must be stored before the call.
    g_Login.creation = record;
    // A longer name is cut to kNameFieldWidth characters. A shorter one is kept whole, because
    // substr stops at the end of the text.
    g_Login.creationName = std::string(name.substr(0, kNameFieldWidth));
    Login::CreateCharacter();
}

// The result keeps the order of g_Login.starts, so position n here belongs to entry n there, and
// it is empty while no start locations are held. It is a copy: a later change to the list does not
// reach it.
std::vector<uint8_t> startLocationIndexes() {
    std::vector<uint8_t> indexes;
    for (const StartLocationEntry& entry : g_Login.starts) indexes.push_back(entry.index);
    return indexes;
}

} // namespace

// Only wires callbacks; no log-in step runs here. The loginActive lambda reads the flag when it is
// called, so the screens see its current value.
void Login::InstallLoginScreenServices() {
    SetLoginScreenServices({.accountLogin = AccountLogin,
                            .cancelAccountLogin = CancelAccountLogin,
                            .chooseShard = ChooseShard,
                            .playCharacterAsk = PlayCharacterAsk,
                            .playCharacter = PlayCharacter,
                            .cancelToMainMenu = CancelToMainMenu,
                            .newCharacter = NewCharacter,
                            .askDeleteCharacter = AskDeleteCharacter,
                            .deleteCharacter = DeleteCharacter,
                            .connectToShard = ConnectToShard,
                            .playIntro = PlayIntro,
                            .cancelWaiting = CancelWaiting,
                            .shardChoices = [](ShardSortKey key) { return ShardChoices(key); },
                            .loginActive = [] { return g_Login.active; },
                            .pingServers = PingServers});
    CreationScreens::SetServices({.startLocations = startLocationIndexes,
                                  .createCharacter = createFromScreens,
                                  .professionBack = ProfessionBack});
}
