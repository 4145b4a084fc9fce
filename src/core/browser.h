// Starting the player's web browser on an address (some addresses come from the server), and other
// programs, without waiting for them.
#pragma once

#include <string_view>

// The browser is the command registered for ".html" documents (xdg-open unless the registry file
// names another). Only a well-formed http or https URL is handed to it, as one argument of the
// program itself: no shell sees it. 0 when no browser is registered, -1 when nothing was started
// (a refused address included), else the started process's handle.
int LaunchBrowser(const char* url, const char* folder);
// "http://" or "https://", a host, and then only URL characters and complete percent escapes.
bool IsWebUrl(std::string_view url);
// The command line is split into the program and its arguments by the Win32 quoting rules. A
// non-empty folder is the child's working folder. -1 on failure, else the process handle.
int LaunchProcess(const char* commandLine, const char* folder);
// Whether the last start that failed did so because its working folder was not a folder; the caller
// then shows no "browser not found" text.
bool LaunchFailedForInvalidFolder();
