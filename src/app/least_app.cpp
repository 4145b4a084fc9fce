// The least forms of the application's parts still to come. The shard connections: the speech
// line's shard commands say that there is no other shard to go to.
#include "app/app_state.h"
#include "windows/windows_journal.h"

namespace {

constexpr const char* kNoShardConnections = "No other shard connection can be made.";

} // namespace

namespace CApp {

void ConnectToShardByName(const char*) {
    ShowSystemText(0, 3, kNoShardConnections);
}
void DisconnectShard() {
    ShowSystemText(0, 3, kNoShardConnections);
}
void SwitchToShard(int) {
    ShowSystemText(0, 3, kNoShardConnections);
}

} // namespace CApp
