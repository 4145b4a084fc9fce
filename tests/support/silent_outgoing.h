// A receiver of the outgoing messages that lets every one of them go unsent: for tests and
// benchmarks that look at one kind of message only, or at none.
#pragma once

#include "net/outgoing.h"

namespace vhtest {

class SilentOutgoing : public OutgoingMessages {
public:
    void DeathAction(uint8_t) override {}
    void WarMode(uint8_t, std::array<uint8_t, 3>) override {}
    void TextCommand(uint8_t, std::string_view) override {}
    void UnicodeSpeech(int32_t, std::u16string_view) override {}
    void UnicodeSpeechKeywords(int32_t, std::span<const uint16_t>, std::string_view) override {}
    void WalkRequest(uint8_t, uint8_t, uint32_t) override {}
    void ResyncRequest() override {}
    void UpdateRange(uint8_t) override {}
    void ObjectHelpRequest(uint32_t, uint8_t) override {}
};

} // namespace vhtest
