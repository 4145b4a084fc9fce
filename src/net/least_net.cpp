// The least forms of the network's parts whose own code is still to come: the second-service
// connection never connects, and a target cancel sends nothing yet.
#include "net/gms_sock.h"
#include "net/packet_send.h"

void PacketManager::SendTargetCancel() {}

CGMSSock* g_pGMSSock = nullptr;
void CGMSSock::SelectPoll() {}
