// The characters of character names: letters and the punctuation a name may hold.
#pragma once

#include "platform/ascii.h"

// '-', '.', blank and apostrophe.
constexpr bool IsNamePunctuation(char c) {
    return c == '-' || c == '.' || c == ' ' || c == '\'';
}

// Neither an ASCII letter nor name punctuation.
constexpr bool IsInvalidNameChar(char c) {
    return !plat::isAsciiLetter(c) && !IsNamePunctuation(c);
}
