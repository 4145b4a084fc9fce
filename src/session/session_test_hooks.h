// Test hooks of the session: a return to the start.
#pragma once

// The log-in state back to a fresh start; the network's own reset is ResetNet.
void ResetSession();
