// The player's profile: the shard answers a profile request (0xB8, type 0) for the player with
// his title, the profile he last sent and a fixed line, and keeps the text of an update (type 1).
#include "shard/demo.h"

#include <string>

namespace shard {

namespace {

constexpr uint8_t kRequest = 0, kUpdate = 1;
constexpr const char16_t* kFixedLine = u"Member of the Heath Wayfarers since the thaw.";

void wide(Message& m, const std::u16string& text) {
    for (const char16_t unit : text) m.U16(unit);
    m.U16(0);
}

} // namespace

std::vector<Message> DemoProfile(std::u16string& profile, ClientMessage& m) {
    const uint8_t type = m.U8(3);
    const uint32_t serial = m.U32(4);
    if (serial != kDemoPlayer.serial) return {};
    if (type == kUpdate) {
        const uint16_t count = m.U16(10);
        std::u16string text;
        for (size_t i = 0; i < count && 12 + 2 * i + 1 < m.Bytes().size(); ++i)
            text.push_back(char16_t(m.U16(12 + 2 * i)));
        profile = text;
        return {};
    }
    if (type != kRequest) return {};
    Message answer(0xB8);
    answer.U32(serial);
    const std::string title = kDemoPaperdollTitle;
    answer.Text(title, title.size() + 1);
    wide(answer, kFixedLine);
    wide(answer, profile);
    return {answer};
}

} // namespace shard
