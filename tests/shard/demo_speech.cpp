/*
 * Builds the two localised messages, which carry a text id and arguments, and the villager's
 * spoken greeting. The log-in lines are fixed, while the greeting depends on the DemoGreeter the
 * caller keeps between walks. That flag has to survive from one call to the next, or each step
 * near the villager would be greeted again.
 */
#include "shard/demo_speech.h"

#include "shard/server_messages.h"

#include <cstdlib>

namespace shard {

namespace {

constexpr size_t kNameWidth = 30;
constexpr uint8_t kSystemType = 0;
constexpr uint8_t kSpeechType = 0;
constexpr uint16_t kSystemHue = 0x35;
constexpr uint16_t kGreetingHue = 0x59;
constexpr uint16_t kFont = 3;
constexpr uint8_t kAffixAfterAsSystem = 2;

} // namespace

Message LocalizedMessage(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                         uint32_t textId, std::string_view name, std::u16string_view arguments) {
    Message m(0xC1);
    m.U32(serial).U16(graphic).U8(type).U16(hue).U16(font).U32(textId).Text(name, kNameWidth);
    // Low byte first, unlike U16, which writes the high byte first: u'A' goes out as 41 00.
    for (const char16_t unit : arguments) m.U8(uint8_t(unit)).U8(uint8_t(unit >> 8));
    m.U16(0);
    return m;
}

Message LocalizedAffix(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                       uint32_t textId, uint8_t flags, std::string_view name, std::string_view affix,
                       std::u16string_view arguments) {
    Message m(0xCC);
    m.U32(serial).U16(graphic).U8(type).U16(hue).U16(font).U32(textId).U8(flags).Text(name, kNameWidth);
    // The affix has no fixed width, so its zero byte is what ends it; an empty affix is that byte
    // alone.
    m.Text(affix, affix.size()).U8(0);
    for (const char16_t unit : arguments) m.U16(unit);
    m.U16(0);
    return m;
}

std::vector<Message> DemoLoginTexts() {
    return {LocalizedMessage(0xFFFFFFFF, 0xFFFF, kSystemType, kSystemHue, kFont, kDemoWelcomeText, "System",
                             u"Demo\tWanderer"),
            LocalizedAffix(0xFFFFFFFF, 0xFFFF, kSystemType, kSystemHue, kFont, kDemoLightText,
                           kAffixAfterAsSystem, "System", " (evening)", u"")};
}

std::vector<Message> DemoGreeting(DemoGreeter& greeter, int32_t x, int32_t y) {
    const DemoMobile& villager = kDemoMobiles[0];
    // The range is a square, edges included: 4 tiles off on both axes is near, 5 on either is not.
    const bool near = std::abs(x - villager.mobile.x) <= kDemoGreetingRange &&
                      std::abs(y - villager.mobile.y) <= kDemoGreetingRange;
    if (!near) {
        greeter.greeted = false;
        return {};
    }
    if (greeter.greeted) return {};
    greeter.greeted = true;
    return {AsciiSpeech(villager.mobile.serial, villager.mobile.body, kSpeechType, kGreetingHue, kFont,
                        villager.name, kDemoGreeting)};
}

} // namespace shard
