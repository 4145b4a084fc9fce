// The least forms of the network's parts whose own code is still to come: the second-service
// connection never connects.
#include "net/gms_sock.h"

std::unique_ptr<CGMSSock> g_pGMSSock;
void CGMSSock::SelectPoll() {}
