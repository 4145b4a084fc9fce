/*
 * Routes outgoing messages to whichever receiver is installed. With none installed, a built-in
 * receiver takes the calls and traces each message's id, so callers can use Outgoing() without
 * asking first whether a connection exists.
 */
#include "net/outgoing.h"

#include "core/debug_util.h"

#include <cstdio>

namespace {

// Without a connection nothing can be sent, but nothing goes silently either.
class UnsentReport final : public OutgoingMessages {
public:
    void DeathAction(uint8_t) override { ReportUnsent(0x2C); }
    void WarMode(uint8_t, std::array<uint8_t, 3>) override { ReportUnsent(0x72); }
    void TextCommand(uint8_t, std::string_view) override { ReportUnsent(0x12); }
    void UnicodeSpeech(int32_t, std::u16string_view) override { ReportUnsent(0xAD); }
    void WalkRequest(uint8_t, uint8_t, uint32_t) override { ReportUnsent(0x02); }
    void ResyncRequest() override { ReportUnsent(0x22); }
    void UpdateRange(uint8_t) override { ReportUnsent(0xC8); }
    void UnicodeSpeechKeywords(int32_t, std::span<const uint16_t>, std::string_view) override {
        ReportUnsent(0xAD);
    }
    void ObjectHelpRequest(uint32_t, uint8_t) override { ReportUnsent(0xB6); }
};

UnsentReport g_Unsent;
// Never null: it starts at the reporter, and SetOutgoing turns null back into it. Outgoing()
// depends on this when it dereferences the pointer without a check.
OutgoingMessages* g_Outgoing = &g_Unsent;

} // namespace

OutgoingMessages& Outgoing() {
    return *g_Outgoing;
}

// The reporter does not count as a receiver, so the test compares addresses instead of looking for
// null.
bool HasOutgoing() {
    return g_Outgoing != &g_Unsent;
}

void SetOutgoing(OutgoingMessages* messages) {
    g_Outgoing = messages != nullptr ? messages : &g_Unsent;
}

void ReportUnsent(uint8_t id) {
    // The finished text takes 51 bytes with its terminator; snprintf would cut a longer wording to
    // fit.
    char text[80];
    std::snprintf(text, sizeof text, "message 0x%02X not sent: there is no main connection", id);
    DebugTrace("outgoing.cpp", __LINE__, text);
}
