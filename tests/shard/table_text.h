// Reading a table written out as text at compile time, so that a table can be kept in the form it
// is published in and a slip in it fails the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace shard {

// The next run of characters between blanks; false at the end of the text.
constexpr bool NextWord(std::string_view text, size_t& at, std::string_view& word) {
    while (at < text.size() && text[at] == ' ') ++at;
    const size_t start = at;
    while (at < text.size() && text[at] != ' ') ++at;
    word = text.substr(start, at - start);
    return !word.empty();
}

// Decimal or (base 16) upper-case hexadecimal digits, at most 16 bits' worth.
constexpr bool ParseNumber(std::string_view digits, uint32_t base, uint32_t& value) {
    value = 0;
    for (const char c : digits) {
        const uint32_t d = c >= '0' && c <= '9'                 ? c - '0'
                           : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                : base;
        if (d >= base) return false;
        value = value * base + d;
        if (value > 0xFFFF) return false;
    }
    return !digits.empty();
}

template <class T, size_t N> struct ParsedTable {
    std::array<T, N> items{};
    bool ok = false;
};

// Exactly N words, each read into its item by `parse` (a word and the item; false when the word is
// not well formed).
template <class T, size_t N, class Parse>
constexpr ParsedTable<T, N> ParseTable(std::string_view text, Parse parse) {
    ParsedTable<T, N> table;
    size_t n = 0;
    size_t at = 0;
    std::string_view word;
    while (NextWord(text, at, word)) {
        if (n == N || !parse(word, table.items[n])) return table;
        ++n;
    }
    table.ok = n == N;
    return table;
}

} // namespace shard
