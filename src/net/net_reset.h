// The network's global state back to its start, for tests: each sandbox resets the rooms it uses.
#pragma once

// Frees the connection list and the retired connections, forgets the main connection (outside the
// list it is its maker's to free: the exit path, the log-in flow's reset, or a test), and puts the
// handler table, the loss hook, the seed, the protocol settings and the log-in state back.
void ResetNet();
