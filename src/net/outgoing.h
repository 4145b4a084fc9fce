// The messages the application state, the speech services, the walk and the pop-up help send to the
// game server, as calls.
// The main connection receives them while it exists; without one, each message is reported as not
// sent.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class MessageBuffer;

class OutgoingMessages {
public:
    virtual ~OutgoingMessages() = default;

    // 0x2C: 0 when war mode changes while dead.
    virtual void DeathAction(uint8_t action) = 0;
    // 0x72 with the three style bytes that follow the mode.
    virtual void WarMode(uint8_t mode, std::array<uint8_t, 3> style) = 0;
    // 0x12: a typed command or a target answer.
    virtual void TextCommand(uint8_t type, std::string_view text) = 0;
    // 0xAD in its plain form: the text's units without a terminator, in the speech mode.
    virtual void UnicodeSpeech(int32_t mode, std::u16string_view text) = 0;
    // 0x02: the direction with 0x80 for a run.
    virtual void WalkRequest(uint8_t direction, uint8_t sequence, uint32_t walkKey) = 0;
    // 0x22
    virtual void ResyncRequest() = 0;
    // 0xC8
    virtual void UpdateRange(uint8_t range) = 0;
    // 0xAD in its keyword form, in the speech hue and font.
    virtual void UnicodeSpeechKeywords(int32_t mode, std::span<const uint16_t> keywords,
                                       std::string_view utf8Text) = 0;
    // 0xB6: help on an object, with the user's language.
    virtual void ObjectHelpRequest(uint32_t serial, uint8_t flag) = 0;
};

// The receiver in use: the one given to SetOutgoing, else one that reports every message as not sent.
OutgoingMessages& Outgoing();
// A receiver is installed: the main connection's, or a test's.
bool HasOutgoing();
// Null removes the receiver. The receiver must outlive its installation.
void SetOutgoing(OutgoingMessages* messages);
// The report of a message that had no connection to go to.
void ReportUnsent(uint8_t id);
// A built message onto the main connection; without one it is reported as not sent.
void SendOnMainConnection(const MessageBuffer& message);
