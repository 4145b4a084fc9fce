// Number and word reading shared by the configuration code.
#pragma once

#include <cstdint>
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

} // namespace config_text
