// Number and word reading shared by the configuration code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

namespace config_text {

// The decimal number at the start of text, after blanks, as atoi reads it but clamped to 32 bits;
// 0 when there is none.
int32_t leadingNumber(std::string_view text);

// Reads numbers as sscanf does with "%d" fields: separators[i] must stand between fields i and i+1.
// Fills fields from the first until one does not parse; the others keep their values. The count.
size_t scanNumbers(std::string_view text, std::string_view separators, std::span<int32_t> fields);

bool wordIs(std::string_view value, std::string_view word);

// The longest line the line readers keep; the rest of a longer line is dropped.
constexpr size_t kMaxTextLine = 255;

// The next line of bytes from *cursor on, with *cursor moved past its end. CR, LF, CR LF and LF CR
// each end one line; CR CR and LF LF end two. cut tells whether the line was longer than it is.
std::string_view NextTextLine(std::string_view bytes, size_t* cursor, bool* cut = nullptr);

} // namespace config_text

// One line of the file by the same rules, in a shared buffer that the next call overwrites; at the
// end of the file an empty line.
const char* ReadTextLine(std::FILE* file);

namespace config_text {} // namespace config_text
