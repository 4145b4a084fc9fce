// Path components that come from outside (account, shard and character names): made safe, joined
// only through joinPathComponent, so that no name can leave the folder it is joined to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every run of '\', '/', ':', '*', '?', '"', '<', '>', '|' and '.' is cut out and each piece between
// them is followed by '_' (a.b gives a_b_); such a rebuilt name holds at most 29 characters. A name
// without them is kept. A trailing blank then becomes '_'.
std::string MakeSafeFileName(std::string_view name);

// The character name goes through a 30-byte buffer first, so it is cut to 29 characters.
constexpr size_t kMaxCharacterFileName = 29;

// folder + "\" + component; empty when the component is empty, "." or "..", or holds a separator
// or a zero byte. A folder that already ends in a separator gets none added.
std::optional<std::string> joinPathComponent(std::string_view folder, std::string_view component);

// "Desktop\account\shard\character" with every name made safe; empty when one of them is refused.
std::optional<std::string> characterFolder(std::string_view account, std::string_view shard,
                                           std::string_view character);
// The file fileName in that folder.
std::optional<std::string> characterFile(std::string_view account, std::string_view shard,
                                         std::string_view character, std::string_view fileName);
