// Where the macros and the desktop of the current character lie, and the safe rewrite of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// "Desktop\account\shard\character\fileName" with each name made safe; none while no shard or
// character is known, or when a name cannot be made safe.
std::optional<std::string> CharacterFilePath(std::string_view fileName);
// The whole file as the file manager finds it (the user's own copy first); false when it is not there.
bool ReadGameFile(const std::string& name, std::string* bytes);
// Replaces the file in the user's folder atomically, making its folders on the way. A failure is
// reported and shown as a system text; the old file stays.
bool WriteUserFile(const std::string& name, std::string_view bytes, const char* caller);
