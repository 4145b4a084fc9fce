#include "net/game_cipher.h"

#include <nettle/twofish.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Hex(const uint8_t* p, size_t n) {
    std::string s;
    char buf[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", p[i]);
        s += buf;
    }
    return s;
}

// Each 16-byte block on its own under the key, as the test's own reference.
std::vector<uint8_t> EncipherEcb(const uint8_t key[16], std::vector<uint8_t> bytes) {
    twofish_ctx ctx;
    twofish128_set_key(&ctx, key);
    for (size_t i = 0; i < bytes.size(); i += 16) twofish_encrypt(&ctx, 16, &bytes[i], &bytes[i]);
    return bytes;
}

std::array<uint8_t, 16> KeyFor(uint32_t seed, const ProtocolProfile& p) {
    const uint8_t s[4] = {uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), uint8_t(seed)};
    std::array<uint8_t, 16> key;
    for (int i = 0; i < 16; ++i) key[i] = s[i % 4] ^ p.gameKey[i];
    return key;
}

std::vector<uint8_t> Counting() {
    std::vector<uint8_t> v(256);
    for (int i = 0; i < 256; ++i) v[i] = uint8_t(i);
    return v;
}

TEST(GameCipher, TwofishKnownAnswerAndTheFirstBlock) {
    // The published vector: key and plaintext all zero.
    const uint8_t zero[16] = {};
    EXPECT_EQ(Hex(EncipherEcb(zero, std::vector<uint8_t>(16, 0)).data(), 16),
              "9F589F5CF6122C32B6BFEC2F2AE8C35A");

    // A profile and seed that make the zero key: the first block is 0..255 enciphered block by block.
    ProtocolProfile zeroKey;
    zeroKey.gameKey = {};
    GameCipher cipher;
    cipher.Init(0, zeroKey);
    const auto block = cipher.Keystream();
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.end()), EncipherEcb(zero, Counting()));

    // The documented key rule: seed bytes in network order, repeated, XOR the profile's key.
    const ProtocolProfile profile;
    cipher.Init(0xC0A80102, profile);
    const auto block2 = cipher.Keystream();
    EXPECT_EQ(std::vector<uint8_t>(block2.begin(), block2.end()),
              EncipherEcb(KeyFor(0xC0A80102, profile).data(), Counting()));
}

TEST(GameCipher, KeystreamRenewsEvery256BytesWhateverTheFlushes) {
    const ProtocolProfile profile;
    GameCipher one;
    one.Init(0x7F000001, profile);
    const auto first = one.Keystream();
    const std::vector<uint8_t> firstBlock(first.begin(), first.end());
    const std::vector<uint8_t> secondBlock = EncipherEcb(KeyFor(0x7F000001, profile).data(), firstBlock);

    std::vector<uint8_t> whole(300, 0x5A);
    one.Apply(whole);
    EXPECT_EQ(one.Position(), 44u);
    for (size_t i = 0; i < whole.size(); ++i) {
        const uint8_t key = i < 256 ? firstBlock[i] : secondBlock[i - 256];
        ASSERT_EQ(whole[i], 0x5A ^ key) << i;
    }

    GameCipher two;
    two.Init(0x7F000001, profile);
    std::vector<uint8_t> a(100, 0x5A);
    std::vector<uint8_t> b(200, 0x5A);
    two.Apply(a);
    two.Apply(b);
    a.insert(a.end(), b.begin(), b.end());
    EXPECT_EQ(a, whole);

    // A new connection starts its stream afresh, wherever the old one stood.
    two.Init(0x7F000001, profile);
    EXPECT_EQ(two.Position(), 0u);
    std::vector<uint8_t> again(300, 0x5A);
    two.Apply(again);
    EXPECT_EQ(again, whole);
}

TEST(ReceiveKey, DigestOfTheBlockAndTheIndexRunsOn) {
    // MD5 of the bytes 0..255, computed apart from this program.
    const uint8_t digest[16] = {0xE2, 0xC8, 0x65, 0xDB, 0x41, 0x62, 0xBE, 0xD9,
                                0x63, 0xBF, 0xAA, 0x9E, 0xF6, 0xAC, 0x18, 0xF0};
    const std::vector<uint8_t> counting = Counting();
    ReceiveKey key;
    key.Init(std::span<const uint8_t, 256>(counting.data(), 256));

    std::vector<uint8_t> first(10, 0);
    std::vector<uint8_t> second(10, 0);
    key.Apply(first);
    key.Apply(second);
    EXPECT_EQ(key.Index(), 20u);
    first.insert(first.end(), second.begin(), second.end());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], digest[i % 16]) << i; // byte 16 uses key byte 0

    // A new connection starts the index again.
    key.Init(std::span<const uint8_t, 256>(counting.data(), 256));
    EXPECT_EQ(key.Index(), 0u);
}

} // namespace
