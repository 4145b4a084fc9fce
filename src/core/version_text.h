// What client this is: its version text, which the server is told, and its privileges.
#pragma once

namespace CVersionManager {

void startup();
// "3.0.3a", built once.
const char* GetVersionString();
// Only the dispatcher calls this; an edit server, even when configured, changes nothing.
void CheckEditServer();

} // namespace CVersionManager

// The staff branches of the program are never taken: this client has no privileges.
bool IsPrivilegedClient();
