// The player's profile and the tips: the shard answers a profile request (0xB8, type 0) for the
// player with his title, the profile he last sent and a fixed line, and keeps the text of an update
// (type 1); a tip request (0xA7) gets the next or previous of the demo's tips (0xA6).
#include "shard/demo.h"

#include <iterator>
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

namespace shard {

namespace {

const char* const kDemoTips[] = {
    "Double-click yourself to see your paperdoll. Its JOURNAL button shows what was said around you.\r"
    "F2 opens the journal too.",
    "The profile icon on the paperdoll shows your profile. Click into it to write about yourself; "
    "close it with a right click to keep what you wrote.",
    "The villager at the crossroads sells bread and buys what you find on the heath.",
};

} // namespace

std::vector<Message> DemoTip(ClientMessage& request) {
    constexpr uint16_t kNone = 0xFFFF;
    constexpr uint16_t kCount = uint16_t(std::size(kDemoTips));
    const uint16_t last = request.U16(1);
    const uint8_t next = request.U8(3);
    uint16_t tip = 0;
    if (last != kNone && last < kCount)
        tip = next != 0 ? uint16_t((last + 1) % kCount) : uint16_t((last + kCount - 1) % kCount);
    const std::string text = kDemoTips[tip];
    Message answer(0xA6);
    answer.U8(0).U32(tip).U16(uint16_t(text.size())).Text(text, text.size());
    return {answer};
}

} // namespace shard
