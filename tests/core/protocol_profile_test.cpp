/*
 * Passes key and value texts to SetProtocolSetting, which either stores the parsed value or
 * returns false. Numbers are decimal, or hex after 0x or 0X, and must fit in 32 bits; the game key
 * takes exactly 32 hex digits, and setting names are case-sensitive.
 */
#include "core/protocol_profile.h"

#include <gtest/gtest.h>

namespace {

TEST(ProtocolProfile, SettingsRows) {
    struct Row {
        const char* key;
        const char* value;
        bool ok;
    } rows[] = {
        {"LoginKey1", "0x12345678", true},
        {"LoginKey2", "305419896", true},
        {"LoginKey3", "0XFFFFFFFF", true},
        {"LoginSeedA", "0x0", true},
        {"LoginSeedB", "7", true},
        {"LoginKey1", "0x100000000", false},
        {"LoginKey1", "12ab", false},
        {"LoginKey1", "", false},
        {"LoginKey1", "0x", false},
        {"LoginKey1", "-1", false},
        {"LoginKey4", "1", false},
        {"loginkey1", "1", false},
        {"GameKey", "00112233445566778899aabbccddeeff", true},
        {"GameKey", "00112233445566778899aabbccddeef", false},
        {"GameKey", "00112233445566778899aabbccddeefg", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + "=" + row.value);
        ProtocolProfile p;
        const ProtocolProfile before = p;
        EXPECT_EQ(SetProtocolSetting(p, row.key, row.value), row.ok);
        if (!row.ok) {
            // The refused rows with a known name aim at these two fields, so a value stored before
            // parsing failed would show here.
            EXPECT_EQ(p.loginKey1, before.loginKey1);
            EXPECT_EQ(p.gameKey, before.gameKey);
        }
    }
    ProtocolProfile p;
    ASSERT_TRUE(SetProtocolSetting(p, kLoginKey2Setting, "0xCAFEF00D"));
    EXPECT_EQ(p.loginKey2, 0xCAFEF00Du);
    // Without a prefix the digits are decimal, so this is 16 and not 22.
    ASSERT_TRUE(SetProtocolSetting(p, kLoginSeedBSetting, "16"));
    EXPECT_EQ(p.loginSeedB, 16u);
    ASSERT_TRUE(SetProtocolSetting(p, kGameKeySetting, "000102030405060708090A0B0C0D0E0F"));
    // Each pair of digits makes one byte, first pair first.
    for (size_t i = 0; i < p.gameKey.size(); ++i) EXPECT_EQ(p.gameKey[i], i);
}

} // namespace
