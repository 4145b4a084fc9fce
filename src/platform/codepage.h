// 8-bit text is Windows-1252 throughout the program; these convert it at the edges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

char16_t cp1252ToUtf16(uint8_t byte);
// The cp1252 byte for a UTF-16 unit, or -1 when the code page has none.
int utf16ToCp1252(char16_t unit);

std::u16string cp1252ToUtf16(std::string_view text);
// Units without a cp1252 byte are dropped.
std::string utf16ToCp1252(std::u16string_view text);

// Malformed UTF-8 becomes U+FFFD; code points above U+FFFF become surrogate pairs.
std::u16string utf8ToUtf16(std::string_view text);
// Lone surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

std::string cp1252ToUtf8(std::string_view text);
// Characters without a cp1252 byte are dropped.
std::string utf8ToCp1252(std::string_view text);

} // namespace plat
