/*
 * Turns one configuration key and its text into a field of the profile. SetProtocolSetting picks
 * the field by exact, case-sensitive name, and the parsers write to it only after the whole text
 * has proved valid.
 */
#include "core/protocol_profile.h"
#include "platform/ascii.h"

#include <charconv>

namespace {

bool parseU32(std::string_view text, uint32_t& out) {
    int base = 10;
    // "0x10" gives 16. A bare "0x" is too short for the prefix, is read as decimal and fails at
    // the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return false;
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Refuses overflow and leftovers such as "12ab"; from_chars itself takes no blanks or plus
    // sign.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool parseKey(std::string_view text, std::array<uint8_t, 16>& out) {
    if (text.size() != 32) return false;
    // Filled locally so that a bad digit halfway leaves out unchanged. The first digit of a pair
    // is the high half: 8 and 14 give 0x8E.
    std::array<uint8_t, 16> key{};
    for (size_t i = 0; i < key.size(); ++i) {
        const int hi = plat::hexDigit(text[2 * i]);
        const int lo = plat::hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        key[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    out = key;
    return true;
}

} // namespace

bool SetProtocolSetting(ProtocolProfile& profile, std::string_view key, std::string_view value) {
    if (key == kGameKeySetting) return parseKey(value, profile.gameKey);
    uint32_t* field = key == kLoginKey1Setting             ? &profile.loginKey1
                      : key == kLoginKey2Setting           ? &profile.loginKey2
                      : key == kLoginKey3Setting           ? &profile.loginKey3
                      : key == kLoginSeedASetting          ? &profile.loginSeedA
                      : key == kLoginSeedBSetting          ? &profile.loginSeedB
                      : key == kShardSwitchTeleportSetting ? &profile.shardSwitchTeleport
                                                           : nullptr;
    return field && parseU32(value, *field);
}
