// The speech throttle: speech costs budget, the budget drains with time, and speech over the limit
// waits in a queue that the per-frame update sends at the throttle's pace.
#pragma once

#include <cstddef>
#include <cstdint>

// Characters charged and not yet drained, and when the drain last ran (time source).
extern int32_t g_SpamBudget;
extern uint32_t g_SpamLastDecay;

// The configured SpamLimit, at least 1: it is the budget's limit and its drain per second, so 0
// would divide by zero and hold every speech for ever.
int32_t SpamLimit();
bool SpamCanSpeak();
void SpamCharge(int32_t characters);
// Per 76 ms tick: drains SpamLimit characters per second since the last decay.
void SpamDecay(uint32_t now);
// The system text telling how long the queued speech will wait.
void ReportSpamQueued();

void QueueAsciiSpeech(const char* text, int32_t length, int32_t mode);
void QueueUnicodeSpeech(const char16_t* text, int32_t length, int32_t mode);
// Per 76 ms tick: sends queued speech, oldest first, while the budget allows.
void ServiceSpeechQueue();
size_t QueuedSpeechCount();
void ClearSpeechQueue();

// Unthrottled, for automatic texts.
void SendAsciiSpeech(const char* text, int32_t length, int32_t mode);
// The speech line's sends: sent and charged while the budget allows, else reported and queued.
void SendAsciiSpeechThrottled(const char* text, int32_t length, int32_t mode);
void SendUnicodeSpeechThrottled(const char16_t* text, int32_t length, int32_t mode);
