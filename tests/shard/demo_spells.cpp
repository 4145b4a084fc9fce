// The demo shard's spellbook and its answers to casts.
#include "shard/demo_spells.h"

#include <cstdlib>
#include <string>

namespace shard {

namespace {

constexpr uint32_t kSystem = 0xFFFFFFFF;
constexpr uint16_t kSystemHue = 0x35;
constexpr uint16_t kSystemFont = 3;
// The id and the two length bytes come first, then the command's type, then its text.
constexpr size_t kTypeOffset = 3, kTextOffset = 4;

// The shard's own names of the book's spells, by spell number.
const char* spellName(int spell) {
    // Numbers count from 0, one less than the amounts in kDemoSpells; null means the book lacks
    // the spell.
    switch (spell) {
    case 0:
        return "Clumsy";
    case 3:
        return "Heal";
    case 4:
        return "Magic Arrow";
    case 17:
        return "Fireball";
    case 29:
        return "Lightning";
    case 50:
        return "Flame Strike";
    default:
        return nullptr;
    }
}

} // namespace

Message DemoSpellbookInPack() {
    return AddToContainer({kDemoSpellbook, kDemoSpellbookGraphic, 0, 1, 70, 120, kDemoBackpack, 0});
}

std::vector<Message> DemoOpenSpellbook() {
    return {OpenContainer(kDemoSpellbook, kDemoSpellbookGump), ContainerContents(kDemoSpells)};
}

std::vector<Message> DemoCast(ClientMessage& m) {
    const std::span<const uint8_t> bytes = m.Bytes();
    if (bytes.size() <= kTextOffset) return {};
    const uint8_t type = bytes[kTypeOffset];
    if (type != kDemoCastFromBook && type != kDemoCastByNumber) return {};
    // Copied into a string because strtol needs a closing zero, which the message may lack.
    std::string text;
    for (size_t i = kTextOffset; i < bytes.size() && bytes[i] != 0; ++i) text += char(bytes[i]);
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // Without digits end stays at the start. The range is tested on the long, so an overflowing
    // number is refused before the cast to int.
    if (end == text.c_str() || number < 1 || number > 64) return {};
    const int spell = static_cast<int>(number - 1);
    const char* name = spellName(spell);
    if (name == nullptr) return {};
    // The serial follows the number: "4 1073744385" is spell 3, Heal, from kDemoSpellbook. A
    // missing serial reads as 0 and is refused; a cast by number needs none.
    if (type == kDemoCastFromBook && std::strtoul(end, nullptr, 10) != kDemoSpellbook) return {};
    EffectData sparkle;
    sparkle.type = 3;
    sparkle.source = kDemoPlayer.serial;
    sparkle.graphic = kDemoSparkle;
    sparkle.speed = 8;
    sparkle.duration = 30;
    return {
        AsciiSpeech(kSystem, 0, 0, kSystemHue, kSystemFont, "System", std::string("You cast ") + name + "."),
        GraphicEffect(sparkle)};
}

} // namespace shard
