// The least form of the unicode speech path: the text goes out as it is, without the keyword lookup
// that is still to come.
#include "app/unicode_speech.h"
#include "net/outgoing.h"

#include <string_view>

void SendUnicodeSpeech(const char16_t* text, int32_t length, int32_t mode) {
    if (text == nullptr) return;
    int32_t units = 0;
    while (units < length && text[units] != 0) ++units;
    Outgoing().UnicodeSpeech(mode, std::u16string_view(text, static_cast<size_t>(units)));
}
