// The connection ciphers' constants and key rules. Every server family has its own, so they are
// settings: the configuration names each field by the key beside it; the defaults are ours.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct ProtocolProfile {
    // Login stream mixing constants, used on every byte ("LoginKey1" .. "LoginKey3").
    uint32_t loginKey1 = 0xA3B1C2D5;
    uint32_t loginKey2 = 0x5E2F7A19;
    uint32_t loginKey3 = 0x3C6EF372;
    // Derivation of the login stream words at connect: A = seed XOR LoginSeedA, B = seed XOR LoginSeedB.
    uint32_t loginSeedA = 0x1F2E3D4C;
    uint32_t loginSeedB = 0x5B6A7988;
    // The Twofish key: byte i = byte (i mod 4) of the seed in network order XOR GameKey byte i.
    std::array<uint8_t, 16> gameKey = {0x8E, 0x2A, 0x71, 0xC3, 0x05, 0xD9, 0xB4, 0x6F,
                                       0x13, 0xE7, 0x58, 0xA2, 0xCB, 0x90, 0x3D, 0x64};
    // A shard switch says "=tp (x y z)" so that the server puts the player back
    // ("ShardSwitchTeleport", 1 or 0). A server that does not read it as a command would broadcast
    // it as speech: such a family turns it off.
    uint32_t shardSwitchTeleport = 1;
};

constexpr std::string_view kLoginKey1Setting = "LoginKey1";
constexpr std::string_view kLoginKey2Setting = "LoginKey2";
constexpr std::string_view kLoginKey3Setting = "LoginKey3";
constexpr std::string_view kLoginSeedASetting = "LoginSeedA";
constexpr std::string_view kLoginSeedBSetting = "LoginSeedB";
constexpr std::string_view kGameKeySetting = "GameKey";
constexpr std::string_view kShardSwitchTeleportSetting = "ShardSwitchTeleport";

// Sets one field from its configuration text: the u32 keys take decimal or 0x-prefixed hex, GameKey
// takes exactly 32 hex digits. False for an unknown key or a malformed value; the profile is then
// unchanged.
bool SetProtocolSetting(ProtocolProfile& profile, std::string_view key, std::string_view value);

// The settings the connections use; the configuration reader fills it from its keys.
extern ProtocolProfile g_ProtocolProfile;
