// The speech budget and the queue of speech waiting for it.
#include "app/app_speech_throttle.h"

#include "app/app_unicode_speech.h"
#include "core/config_file.h"
#include "windows/windows_journal.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <string>

// Charges speech by the character against a running total that drains with time. A text goes out
// while the total is below the limit; otherwise it joins the end of a queue. ServiceSpeechQueue
// passes waiting entries through the same throttled senders, so they are charged like fresh
// speech, and SpamDecay must keep running for a blocked queue to move. 8-bit text is widened just
// before sending, so both kinds leave through SendUnicodeSpeech.
int32_t g_SpamBudget = 0;
uint32_t g_SpamLastDecay = 0;

namespace {

constexpr uint16_t kNoticeHue = 0;
constexpr int32_t kNoticeFont = 3;

// The flag tells which of the two strings holds the text. The strings are copies, so the caller's
// buffer may go away while the entry waits; length and mode are kept as given for the later send.
struct QueuedSpeech {
    bool unicode = false;
    std::u16string unicodeText;
    std::string text;
    int32_t length = 0;
    int32_t mode = 0;

    size_t textLength() const { return unicode ? unicodeText.size() : text.size(); }
};

std::list<QueuedSpeech> g_SpeechQueue;

// length + 1 units, as the speech line's length says, filled from the text up to its terminator.
std::u16string widened(const char* text, int32_t length) {
    const size_t size = static_cast<size_t>(std::max(length, 0));
    std::u16string wide(size + 1, u'\0');
    // The shorter of the two lengths wins: "hi" with length 5 gives two letters and four zeros,
    // and a longer text is cut at length.
    const size_t n = std::min(size, std::strlen(text));
    for (size_t i = 0; i < n; ++i) wide[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    return wide;
}

// This overload and the one below let the template choose the right queue by its character type,
// as the send pair does.
void queue(const char* text, int32_t length, int32_t mode) {
    QueueAsciiSpeech(text, length, mode);
}

void queue(const char16_t* text, int32_t length, int32_t mode) {
    QueueUnicodeSpeech(text, length, mode);
}

void send(const char* text, int32_t length, int32_t mode) {
    SendAsciiSpeech(text, length, mode);
}

void send(const char16_t* text, int32_t length, int32_t mode) {
    SendUnicodeSpeech(text, length, mode);
}

// Sent and charged by its length up to the terminator while the budget allows, else reported and
// queued.
template <class Unit> void sendThrottled(const Unit* text, int32_t length, int32_t mode) {
    if (text == nullptr) return;
    // The test looks at the total before this text is added, so a text may overshoot: with limit
    // 100 and total 99, 50 characters still go out and leave 149. Hence a text longer than the
    // limit can be sent at all.
    if (!SpamCanSpeak()) {
        ReportSpamQueued();
        queue(text, length, mode);
        return;
    }
    send(text, length, mode);
    SpamCharge(static_cast<int32_t>(std::char_traits<Unit>::length(text)));
}

} // namespace

int32_t SpamLimit() {
    return std::max(g_ConfigOptions.spamLimit, 1);
}

bool SpamCanSpeak() {
    return g_SpamBudget < SpamLimit();
}

void SpamCharge(int32_t characters) {
    g_SpamBudget += characters;
}

void SpamDecay(uint32_t now) {
    // The unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
    // 0x10 is 32. The product is taken in 64 bits so a long gap cannot overflow it. At limit 100,
    // 500 ms drain 50.
    const uint64_t drained =
        static_cast<uint64_t>(now - g_SpamLastDecay) * static_cast<uint64_t>(SpamLimit()) / 1000;
    const int64_t left =
        static_cast<int64_t>(g_SpamBudget) - static_cast<int64_t>(std::min<uint64_t>(drained, INT32_MAX));
    // Held at 0, so silence earns no credit beyond the limit.
    g_SpamBudget = left < 0 ? 0 : static_cast<int32_t>(left);
    g_SpamLastDecay = now;
}

void ReportSpamQueued() {
    int64_t queued = 0;
    for (const QueuedSpeech& entry : g_SpeechQueue) queued += static_cast<int64_t>(entry.textLength());
    // Whole seconds, rounded towards zero: total 250, limit 100 and 70 characters waiting give 220
    // / 100 = 2.
    const int64_t seconds = (static_cast<int64_t>(g_SpamBudget) - SpamLimit() + queued) / SpamLimit();
    const std::string notice = "[Spam detected, speech queued for " + std::to_string(seconds) + " seconds]";
    ShowSystemText(kNoticeHue, kNoticeFont, notice.c_str());
}

void QueueAsciiSpeech(const char* text, int32_t length, int32_t mode) {
    if (text != nullptr) g_SpeechQueue.push_back({false, {}, text, length, mode});
}

void QueueUnicodeSpeech(const char16_t* text, int32_t length, int32_t mode) {
    if (text != nullptr) g_SpeechQueue.push_back({true, text, {}, length, mode});
}

void ServiceSpeechQueue() {
    // The senders repeat this same test with nothing changed in between, so an entry taken out
    // here is sent and not queued again. Each send of a non-empty text raises the total, which
    // ends the loop.
    while (!g_SpeechQueue.empty() && SpamCanSpeak()) {
        const QueuedSpeech entry = std::move(g_SpeechQueue.front());
        g_SpeechQueue.pop_front();
        if (entry.unicode) {
            SendUnicodeSpeechThrottled(entry.unicodeText.c_str(), entry.length, entry.mode);
        } else {
            SendAsciiSpeechThrottled(entry.text.c_str(), entry.length, entry.mode);
        }
    }
}

size_t QueuedSpeechCount() {
    return g_SpeechQueue.size();
}

void ClearSpeechQueue() {
    g_SpeechQueue.clear();
}

// Neither checks nor charges the budget.
void SendAsciiSpeech(const char* text, int32_t length, int32_t mode) {
    if (text == nullptr) return;
    const std::u16string wide = widened(text, length);
    SendUnicodeSpeech(wide.c_str(), length, mode);
}

void SendAsciiSpeechThrottled(const char* text, int32_t length, int32_t mode) {
    sendThrottled(text, length, mode);
}

void SendUnicodeSpeechThrottled(const char16_t* text, int32_t length, int32_t mode) {
    sendThrottled(text, length, mode);
}
