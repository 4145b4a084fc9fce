// The demo's answer to a skill use (0x12 of type 0x24, "<skill> 0"): a system line naming the skill
// the shard's own table gives for the number; other commands and unknown skills get nothing.
#include "shard/demo.h"

#include <cstdlib>
#include <string>

namespace shard {

namespace {

constexpr uint8_t kUseSkill = 0x24;
constexpr uint8_t kSystemType = 0;
constexpr uint16_t kSystemHue = 0x35;
constexpr uint16_t kFont = 3;
// The skills the demo character has, by number.
constexpr std::pair<int, const char*> kKnownSkills[] = {
    {1, "Anatomy"}, {17, "Healing"}, {27, "Tactics"}, {40, "Swordsmanship"}};

} // namespace

std::vector<Message> DemoTextCommand(ClientMessage& command) {
    const std::span<const uint8_t> bytes = command.Bytes();
    if (bytes.size() < 5 || bytes[3] != kUseSkill) return {};
    const std::string text(bytes.begin() + 4, bytes.end());
    const int skill = std::atoi(text.c_str());
    for (const auto& [number, name] : kKnownSkills)
        if (number == skill)
            return {AsciiSpeech(0xFFFFFFFF, 0xFFFF, kSystemType, kSystemHue, kFont, "System",
                                std::string("You use your skill in ") + name + ".")};
    return {};
}

} // namespace shard
