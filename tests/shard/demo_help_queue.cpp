#include "shard/demo_help_queue.h"

#include <string_view>

namespace shard {

Message DemoQueueCount(uint32_t count) {
    Message m(0xCB);
    m.U16(0).U32(count);
    return m;
}

Message DemoHelpCall() {
    const std::string_view name = kDemoCallerName;
    const std::string_view server = "Heath";
    const std::u16string_view text = kDemoCallText;
    Message m(0xC3);
    m.U32(0).U32(kDemoCallId).U32(2).U32(41).U32(kDemoCaller.serial);
    m.U8(static_cast<uint8_t>(name.size())).Text(name, name.size()).U16(0);
    m.U8(static_cast<uint8_t>(server.size())).Text(server, server.size());
    // Waiting an hour, two minutes and five seconds, on the first facet at the caller's spot.
    m.U32(3725).U16(0).U32(kDemoCaller.x).U32(kDemoCaller.y).U32(0);
    // Volume, rank, a word not shown, the type (stuck), the same-server flag, the language.
    m.U32(2).U32(1).U32(0).U32(0).U8(1).Text("enu", 3);
    m.U16(static_cast<uint16_t>(text.size()));
    for (const char16_t unit : text) m.U8(static_cast<uint8_t>(unit)).U8(static_cast<uint8_t>(unit >> 8));
    return m;
}

std::vector<Message> DemoQueueAnswer(ClientMessage& command) {
    const uint8_t type = command.U8(3);
    if (type == kDemoCallDone || type == kDemoCallEscalated) return {DemoQueueCount(0)};
    return {};
}

} // namespace shard
