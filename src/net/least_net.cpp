// The least forms of the network's parts whose own code is still to come: the second-service
// connection never connects, and a target cancel sends nothing yet.
#include "net/gms_sock.h"
#include "net/packet_send.h"

void PacketManager::SendTargetCancel() {}

std::unique_ptr<CGMSSock> g_pGMSSock;
void CGMSSock::SelectPoll() {}
