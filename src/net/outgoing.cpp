#include "net/outgoing.h"

namespace {

class DroppingSink final : public OutgoingMessages {
public:
    void DeathAction(uint8_t) override {}
    void WarMode(uint8_t, std::array<uint8_t, 3>) override {}
    void TextCommand(uint8_t, std::string_view) override {}
    void UnicodeSpeech(int32_t, std::u16string_view) override {}
};

DroppingSink g_Sink;
OutgoingMessages* g_Outgoing = &g_Sink;

} // namespace

OutgoingMessages& Outgoing() {
    return *g_Outgoing;
}

void SetOutgoing(OutgoingMessages* messages) {
    g_Outgoing = messages != nullptr ? messages : &g_Sink;
}
