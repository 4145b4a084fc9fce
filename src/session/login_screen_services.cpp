// What the log-in screens' buttons do: the log-in flow's steps.
#include "session/login_flow.h"
#include "windows/windows_login_screens.h"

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
}
