// The least forms of the network's parts whose own code is still to come: a target cancel sends
// nothing yet.
#include "net/packet_send.h"

void PacketManager::SendTargetCancel() {}
