// The least forms of the core services that the application state, the options and the speech
// throttle call before their own code exists: the display-mode calls do nothing, and speech goes out
// in its plain form. Their own code replaces them here.
#include "core/outgoing.h"
#include "core/unicode_speech.h"

#include <string_view>

void SendUnicodeSpeech(const char16_t* text, int32_t length, int32_t mode) {
    if (text == nullptr) return;
    int32_t units = 0;
    while (units < length && text[units] != 0) ++units;
    Outgoing().UnicodeSpeech(mode, std::u16string_view(text, static_cast<size_t>(units)));
}
