// Zero-terminated UTF-16 text (host order, one unit per character) and its conversions.
// Functions without a size of their own take the destination as a span: they never write past it,
// cut the text to fit and always terminate it (a zero-sized destination is left alone).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

int32_t UnicodeStrLen(const char16_t* s);
int UnicodeStrCmp(const char16_t* a, const char16_t* b);
// Folds only "A" to "Z".
int UnicodeStrICmp(const char16_t* a, const char16_t* b);
int UnicodeStrNICmp(const char16_t* a, const char16_t* b, int32_t n);

void UnicodeStrCpy(std::span<char16_t> dst, const char16_t* src);
// dst holds n + 1 units.
void UnicodeStrNCpy(char16_t* dst, const char16_t* src, int32_t n);
std::unique_ptr<char16_t[]> UnicodeStrDup(const char16_t* s);
void UnicodeStrCat(std::span<char16_t> dst, const char16_t* src);
// The result stays within size units, terminator included.
void UnicodeStrNCat(char16_t* dst, const char16_t* src, int32_t size);

// 8-bit text widens byte for byte (zero-extended), except that AnsiToUnicode reads it as Windows-1252.
void UnicodeStrCatAscii(std::span<char16_t> dst, const char* src8);
void AsciiToUnicode(std::span<char16_t> dst, const char* src8);
// dst holds n + 1 units.
void AsciiToUnicodeN(char16_t* dst, const char* src8, int32_t n);
void AnsiToUnicode(std::span<char16_t> dst, const char* src8);
char16_t AsciiCharToUnicode(char c);
// Keeps the low byte of every unit.
void UnicodeToAscii(std::span<char> dst8, const char16_t* src);
// Keeps the units below 0x80 and drops the others.
void UnicodeToAscii7(std::span<char> dst8, const char16_t* src);

// Decodes a field of n bytes that ends at its first zero byte or at its end, into dst of n units;
// the result is always terminated. Malformed sequences become U+FFFD, characters above U+FFFF
// surrogate pairs.
void Utf8ToUnicode(char16_t* dst, const char* src8, int32_t n);
// Encodes into at most size bytes, terminator included; a character that does not fit ends the text.
// A surrogate pair is one character; a lone surrogate becomes U+FFFD.
void UnicodeToUtf8(char* dst8, const char16_t* src, int32_t size);

bool UnicodeIsSpace(char16_t c);
bool UnicodeIsDigit(char16_t c);
// "-" flips the sign wherever it stands, "+" is skipped, any other non-digit ends the number.
int32_t UnicodeAtoi(const char16_t* s);
int32_t UnicodeHexAtoi(const char16_t* s);
// Bases 2 to 10 (any other counts as 10); every caller uses 10.
void UnicodeItoa(int32_t value, std::span<char16_t> dst, int base);

// Folds case and some accents, for comparisons that ignore both (the obscenity filter).
char16_t UnicodeFoldChar(char16_t c);
// Whether a line of CJK text may break between a and b.
bool UnicodeCanBreakBetween(char16_t a, char16_t b);
