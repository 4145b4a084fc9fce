#include "net/login_cipher.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Seed 0x7F000001 with the default profile, worked by hand:
//   A = seed ^ LoginSeedA = 7F000001 ^ 1F2E3D4C = 602E3D4D
//   B = seed ^ LoginSeedB = 7F000001 ^ 5B6A7988 = 246A7989
// Byte 0x80: out = 80 ^ 4D (low byte of A) = CD.
//   Bit 0 of A is 1, bit 0 of B is 1.
//   B: 246A7989 >> 1 = 12353CC4, A's bit in at 31 -> 92353CC4; ^ K1 A3B1C2D5 = 3184FE11;
//      >> 1 = 18C27F08, A's bit in at 31 -> 98C27F08; ^ K2 5E2F7A19 = C6ED0511
//   A: 602E3D4D >> 1 = 30171EA6, B's old bit in at 31 -> B0171EA6; ^ K3 3C6EF372 = 8C79EDD4
// Byte 0x12: out = 12 ^ D4 = C6.
//   Bits 0 of A and B are 0 and 1.
//   B: C6ED0511 >> 1 = 63768288; ^ K1 = C0C7405D; >> 1 = 6063A02E; ^ K2 = 3E4CDA37
//   A: 8C79EDD4 >> 1 = 463CF6EA, B's bit in -> C63CF6EA; ^ K3 = FA520598
// Byte 0x34: out = 34 ^ 98 = AC.
TEST(LoginCipher, HandComputedStream) {
    const ProtocolProfile profile;
    const std::vector<uint8_t> plain = {0x80, 0x12, 0x34};
    const std::vector<uint8_t> expected = {0xCD, 0xC6, 0xAC};

    LoginCipher whole;
    whole.Init(0x7F000001, profile);
    EXPECT_EQ(whole.WordA(), 0x602E3D4Du);
    EXPECT_EQ(whole.WordB(), 0x246A7989u);
    std::vector<uint8_t> bytes = plain;
    whole.Apply(bytes);
    EXPECT_EQ(bytes, expected);

    // A second message continues the stream where the first left it.
    LoginCipher split;
    split.Init(0x7F000001, profile);
    std::vector<uint8_t> first = {plain[0]};
    std::vector<uint8_t> rest = {plain[1], plain[2]};
    split.Apply(first);
    EXPECT_EQ(split.WordA(), 0x8C79EDD4u);
    EXPECT_EQ(split.WordB(), 0xC6ED0511u);
    split.Apply(rest);
    EXPECT_EQ((std::vector<uint8_t>{first[0], rest[0], rest[1]}), expected);
    EXPECT_EQ(split.WordA(), whole.WordA());
    EXPECT_EQ(split.WordB(), whole.WordB());
}

TEST(LoginCipher, ProfileConstantsDriveTheStream) {
    ProtocolProfile other;
    other.loginKey3 ^= 0x00000001;
    LoginCipher a;
    LoginCipher b;
    a.Init(0x7F000001, ProtocolProfile{});
    b.Init(0x7F000001, other);
    std::vector<uint8_t> x(3, 0);
    std::vector<uint8_t> y(3, 0);
    a.Apply(x);
    b.Apply(y);
    // The first byte depends on the seed alone; K3 reaches the low byte of A from the second on.
    EXPECT_EQ(x[0], y[0]);
    EXPECT_NE(x[1], y[1]);
}

} // namespace
