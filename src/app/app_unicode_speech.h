// Unicode speech both ways: the speech the server sends, filtered and shown over its speaker or as a
// system text (with a translation when one is wanted), and the player's speech, sent plain or with
// the numbers of the keywords it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Sends length units of text (up to its terminator) as speech in the mode, unthrottled. Trailing
// blanks are not sent; an emote goes out between two "*", never keyword-encoded.
void SendUnicodeSpeech(const char16_t* text, int32_t length, int32_t mode);
// The keyword form, when the text holds a word of the speech keyword table; false, and nothing sent,
// when it holds none.
bool SendUnicodeSpeechKeywords(const char16_t* text, int32_t length, int32_t mode);
// The keyword's middle (without its first and last character, the two "*") stands in the text as
// a word of its own.
bool SpeechKeywordWordMatch(const char* text, const char* keyword);
// The UTF-8 of count units and a zero byte into destination (3 * count + 1 bytes), or only the count
// when destination is null; the bytes without the zero.
size_t UnicodeToUtf8Len(char* destination, const char16_t* source, size_t count);

// Both obscenity filters on a UTF-16 text, in place.
void FilterObscenityUnicode(std::span<char16_t> text);

// The shared display of unicode speech and localised messages. language is four bytes, name 8-bit.
void DisplayUnicodeSpeech(uint32_t serial, uint16_t graphic, uint16_t type, uint16_t hue, uint16_t font,
                          const char* language, const char* name, const char16_t* text);
// The translation's callback: (hue << 16 | font, speaker serial, speaker name, translated text).
void ShowTranslatedBark(uint32_t look, uint32_t serial, const char16_t* name, const char16_t* text);

// The received speech goes to DisplayUnicodeSpeech from here on (start-up calls it).
void InstallUnicodeSpeechDisplay();
