// The ignore list (players whose speech is not shown) and the obscene-word list with its filter of
// received speech. The options window edits both lists; their files are "ignore.lst" and
// "vhbscene.lst".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr size_t kMaxIgnoreEntries = 20;
constexpr size_t kIgnoreNameBytes = 30;
constexpr size_t kMaxObsceneWords = 80;
constexpr size_t kMaxObsceneWordUnits = 29;

struct IgnoreEntry {
    // The 30 stored bytes, zero-padded, and a terminator of our own: a stored name need not end in one.
    std::array<char, kIgnoreNameBytes + 1> name{};
    uint32_t serial = 0;
};

struct IgnoreList {
    std::array<IgnoreEntry, kMaxIgnoreEntries> entries{};
    size_t count = 0;
};

struct ObsceneWordList {
    // Each word zero-terminated.
    std::array<std::array<char16_t, kMaxObsceneWordUnits + 1>, kMaxObsceneWords> words{};
    size_t count = 0;
};

extern IgnoreList g_IgnoreList;
extern ObsceneWordList g_ObsceneWords;

// Reads both files at start-up; a missing file leaves its list empty.
void LoadSpeechFilterLists();
constexpr int kObsceneWordFile = 0;
constexpr int kIgnoreFile = 1;
// Writes "ignore.lst" (1) or "vhbscene.lst" (0).
void SaveSpeechFilterList(int which);

// The word list file keeps every unit, line ends included, through this reversible substitution, so
// that the words do not stand in it as plain text.
char16_t EncodeObsceneUnit(char16_t unit);
char16_t DecodeObsceneUnit(char16_t unit);

bool IsSerialIgnored(uint32_t serial);

// Masks every occurrence of every listed word, ignoring case: each unit of a match becomes one of
// "!@#$%&*", chosen by the unit it replaces.
void FilterObscenity(std::span<char16_t> text);
// The same on 8-bit text, byte by byte.
void FilterObscenityAscii(std::span<char> text);
