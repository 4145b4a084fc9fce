// The unicode speech path, as far as the speech throttle uses it.
#pragma once

#include <cstdint>

// Sends length units of text (up to its terminator) as speech in the mode, unthrottled.
void SendUnicodeSpeech(const char16_t* text, int32_t length, int32_t mode);
