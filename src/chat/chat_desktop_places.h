// The conference chat's and the messenger windows' saved places as the desktop file carries them.
#pragma once

// Gives the desktop its reach to the chat and messenger windows.
void InstallChatDesktopPlaces();
