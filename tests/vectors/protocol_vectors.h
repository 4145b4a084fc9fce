// Known answers for the protocol, shared by the client's tests and the shard's tests, so that a
// mistake made the same way on both sides still fails on one of them. Every value assumes the
// default protocol settings (README "Protocol settings"):
//   LoginKey1 A3B1C2D5, LoginKey2 5E2F7A19, LoginKey3 3C6EF372, LoginSeedA 1F2E3D4C,
//   LoginSeedB 5B6A7988, GameKey 8E2A71C305D9B46F13E758A2CB903D64.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vectors {

// ---- Message lengths ---------------------------------------------------------------------------
// The ids of the log-in and the first steps in the world, and their lengths; 0 marks an id that
// carries its own length word.
struct MessageLengthVector {
    uint8_t id;
    uint16_t length;
};

inline constexpr std::array<MessageLengthVector, 17> kLoginFlowLengths = {{
    {0x02, 7},
    {0x1B, 37},
    {0x22, 3},
    {0x34, 10},
    {0x55, 1},
    {0x5D, 73},
    {0x73, 2},
    {0x80, 62},
    {0x82, 2},
    {0x8C, 11},
    {0x91, 65},
    {0xA0, 3},
    {0xA4, 149},
    {0xA8, 0},
    {0xA9, 0},
    {0xBD, 0},
    {0xBF, 0},
}};

// ---- Login stream ----------------------------------------------------------------------------
// Seed C0A80164 and the first four bytes of an account log-in for the account "vh", worked by hand:
//   A = C0A80164 ^ 1F2E3D4C = DF863C28        B = C0A80164 ^ 5B6A7988 = 9BC278EC
// byte 80: out 80 ^ 28 = A8. Bit 0 of A is 0, of B 0.
//   B: 9BC278EC >> 1 = 4DE13C76; ^ K1 = EE50FEA3; >> 1 = 77287F51; ^ K2 = 29070548
//   A: DF863C28 >> 1 = 6FC31E14; ^ K3 = 53ADED66
// byte 76: out 76 ^ 66 = 10. Bit 0 of A is 0, of B 0.
//   B: 29070548 >> 1 = 148382A4; ^ K1 = B7324071; >> 1 = 5B992038; ^ K2 = 05B65A21
//   A: 53ADED66 >> 1 = 29D6F6B3; ^ K3 = 15B805C1
// byte 68: out 68 ^ C1 = A9. Bit 0 of A is 1, of B 1: both enter at bit 31.
//   B: 05B65A21 >> 1 = 02DB2D10, | 80000000 = 82DB2D10; ^ K1 = 216AEFC5;
//      >> 1 = 10B577E2, | 80000000 = 90B577E2; ^ K2 = CE9A0DFB
//   A: 15B805C1 >> 1 = 0ADC02E0, | 80000000 = 8ADC02E0; ^ K3 = B6B2F192
// byte 00: out 00 ^ 92 = 92. Bit 0 of A is 0, of B 1.
//   B: CE9A0DFB >> 1 = 674D06FD; ^ K1 = C4FCC428; >> 1 = 627E6214; ^ K2 = 3C51180D
//   A: B6B2F192 >> 1 = 5B5978C9, | 80000000 = DB5978C9; ^ K3 = E7378BBB
inline constexpr uint32_t kLoginSeed = 0xC0A80164;
inline constexpr uint32_t kLoginWordA = 0xDF863C28;
inline constexpr uint32_t kLoginWordB = 0x9BC278EC;
inline constexpr std::array<uint8_t, 4> kLoginPlain = {0x80, 0x76, 0x68, 0x00};
inline constexpr std::array<uint8_t, 4> kLoginEnciphered = {0xA8, 0x10, 0xA9, 0x92};
inline constexpr uint32_t kLoginWordAAfter = 0xE7378BBB;
inline constexpr uint32_t kLoginWordBAfter = 0x3C51180D;

// ---- Twofish -----------------------------------------------------------------------------------
// The published 128-bit chain: each line's key is the plaintext before it, its plaintext the
// ciphertext before it.
struct TwofishVector {
    std::array<uint8_t, 16> key;
    std::array<uint8_t, 16> plain;
    std::array<uint8_t, 16> cipher;
};

inline constexpr std::array<TwofishVector, 3> kTwofishPublished = {{
    {{},
     {},
     {0x9F, 0x58, 0x9F, 0x5C, 0xF6, 0x12, 0x2C, 0x32, 0xB6, 0xBF, 0xEC, 0x2F, 0x2A, 0xE8, 0xC3, 0x5A}},
    {{},
     {0x9F, 0x58, 0x9F, 0x5C, 0xF6, 0x12, 0x2C, 0x32, 0xB6, 0xBF, 0xEC, 0x2F, 0x2A, 0xE8, 0xC3, 0x5A},
     {0xD4, 0x91, 0xDB, 0x16, 0xE7, 0xB1, 0xC3, 0x9E, 0x86, 0xCB, 0x08, 0x6B, 0x78, 0x9F, 0x54, 0x19}},
    {{0x9F, 0x58, 0x9F, 0x5C, 0xF6, 0x12, 0x2C, 0x32, 0xB6, 0xBF, 0xEC, 0x2F, 0x2A, 0xE8, 0xC3, 0x5A},
     {0xD4, 0x91, 0xDB, 0x16, 0xE7, 0xB1, 0xC3, 0x9E, 0x86, 0xCB, 0x08, 0x6B, 0x78, 0x9F, 0x54, 0x19},
     {0x01, 0x9F, 0x98, 0x09, 0xDE, 0x17, 0x11, 0x85, 0x8F, 0xAA, 0xC3, 0xA3, 0xBA, 0x20, 0xFB, 0xC3}},
}};

// ---- Game keystream and receive key ------------------------------------------------------------
// Seed 0A0B0C0D: its network-order bytes 0A 0B 0C 0D, repeated, XOR GameKey give the key by hand:
//   0A^8E 0B^2A 0C^71 0D^C3 | 0A^05 0B^D9 0C^B4 0D^6F | 0A^13 0B^E7 0C^58 0D^A2 | 0A^CB 0B^90 0C^3D 0D^64
//   = 84 21 7D CE | 0F D2 B8 62 | 19 EC 54 AF | C1 9B 31 69
// The first block is the bytes 00..FF, each 16 of them enciphered on their own under that key
// with nettle's Twofish; the receive key is its MD5 digest (checked apart with another MD5); the
// second block is the first enciphered once more.
inline constexpr uint32_t kGameSeed = 0x0A0B0C0D;
inline constexpr std::array<uint8_t, 16> kGameKey = {0x84, 0x21, 0x7D, 0xCE, 0x0F, 0xD2, 0xB8, 0x62,
                                                     0x19, 0xEC, 0x54, 0xAF, 0xC1, 0x9B, 0x31, 0x69};
// clang-format off
inline constexpr std::array<uint8_t, 256> kFirstBlock = {
    0x0D, 0xA7, 0x1F, 0x6C, 0x77, 0xD4, 0xDB, 0x58, 0xB5, 0x6E, 0x18, 0xC5, 0x2D, 0xDC, 0x6E, 0xB1,
    0x10, 0xF1, 0x69, 0x28, 0xD2, 0xE8, 0x61, 0xE5, 0xD9, 0x3A, 0xA0, 0x6E, 0x0D, 0xB8, 0x25, 0x23,
    0x64, 0x18, 0xF1, 0x1A, 0xC1, 0x2E, 0x7C, 0x11, 0xE8, 0x4F, 0x7B, 0x0F, 0x6C, 0xB6, 0xAF, 0x37,
    0xD6, 0xBE, 0xCC, 0x0A, 0xDD, 0xBD, 0xDA, 0xEF, 0x31, 0x19, 0x04, 0xD7, 0x9B, 0x49, 0xE3, 0x46,
    0xD5, 0x48, 0xEB, 0xF8, 0x8A, 0xF3, 0x71, 0x85, 0xE3, 0x9B, 0x27, 0x4A, 0x59, 0xDD, 0x56, 0x06,
    0xF7, 0x5C, 0xDE, 0x58, 0xA1, 0xA6, 0xAD, 0xC8, 0xB4, 0xE2, 0xBB, 0x4A, 0xFB, 0x29, 0xF3, 0xB9,
    0x37, 0x0E, 0xB0, 0x2D, 0xA8, 0x25, 0x46, 0xF6, 0x15, 0x48, 0xB5, 0xBB, 0x93, 0x74, 0x73, 0xAB,
    0xDF, 0x71, 0x60, 0x4B, 0xEC, 0xA3, 0x23, 0x4B, 0xD4, 0x6D, 0x19, 0x07, 0x4D, 0xF1, 0x87, 0xB3,
    0x91, 0x77, 0x8A, 0x38, 0xD8, 0x20, 0xEA, 0x08, 0x03, 0x67, 0x2D, 0x00, 0x35, 0x73, 0x3C, 0x85,
    0x80, 0xD2, 0x3F, 0x0F, 0x85, 0x9F, 0x7F, 0xBD, 0xDF, 0x76, 0x4D, 0x8E, 0x33, 0x76, 0x68, 0x1D,
    0xA2, 0xAA, 0x1A, 0x31, 0x8C, 0xD4, 0xFE, 0xE6, 0xFA, 0x5A, 0x6B, 0x65, 0x00, 0x04, 0x2D, 0x89,
    0xE2, 0xB4, 0x77, 0x21, 0xB1, 0x3D, 0x10, 0xD1, 0xD1, 0xE2, 0x84, 0x88, 0x1E, 0xB0, 0x67, 0x0A,
    0x3E, 0xF8, 0xAE, 0xA6, 0x81, 0xF2, 0x9B, 0x84, 0x79, 0xDD, 0xCB, 0x5C, 0x2F, 0x59, 0xB7, 0x47,
    0x0D, 0xD8, 0xDC, 0xD7, 0xF6, 0xDF, 0x27, 0x83, 0x6F, 0xAD, 0x5C, 0x8D, 0x1B, 0xBC, 0x12, 0x32,
    0x03, 0xD3, 0x7B, 0x6B, 0x92, 0x6C, 0x48, 0x8F, 0xF5, 0x29, 0xD1, 0x33, 0x78, 0x4D, 0x29, 0xC1,
    0xA5, 0x54, 0xB4, 0xA9, 0x50, 0x87, 0xF4, 0x30, 0xF7, 0x31, 0xB3, 0xF5, 0x92, 0x43, 0xAF, 0x4F,
};
// clang-format on
inline constexpr std::array<uint8_t, 16> kSecondBlockStart = {0x70, 0x11, 0xC0, 0xAB, 0x34, 0x58, 0x75, 0x08,
                                                              0x49, 0xAC, 0xDA, 0xE1, 0xCF, 0x05, 0xD8, 0xD9};
inline constexpr std::array<uint8_t, 16> kReceiveKey = {0x98, 0xE2, 0x3A, 0x63, 0x49, 0x56, 0x3B, 0x9B,
                                                        0x3A, 0xF8, 0x17, 0x46, 0x68, 0xF7, 0x11, 0xA2};

// ---- Compression -------------------------------------------------------------------------------
// Each message is one unit: its bytes' codes, the end code 1101 (4:00D), then zero bits to the end
// of the byte. Worked by hand from the code table (bits:value), the bits written out:
//   (nothing)                     1101 + 0000                          D0
//   00 (2:000)                    00 1101 + 00                         34
//   55 (9:088)                    010001000 1101 + 000                 44 68
//   73 00 (8:076 2:000)           01110110 00 1101 + 00                76 34
//   22 01 00 (8:06F 5:01F 2:000)  01101111 11111 00 1101 + 00000       6F F9 A0
//   FF A6 (7:062 11:3AE)          1100010 01110101110 1101 + 00        C4 EB B4
struct CompressedUnit {
    std::string_view what;
    std::span<const uint8_t> plain;
    std::span<const uint8_t> packed;
};

inline constexpr std::array<uint8_t, 0> kNothing = {};
inline constexpr std::array<uint8_t, 1> kPackedNothing = {0xD0};
inline constexpr std::array<uint8_t, 1> kZero = {0x00};
inline constexpr std::array<uint8_t, 1> kPackedZero = {0x34};
inline constexpr std::array<uint8_t, 1> kLoginComplete = {0x55};
inline constexpr std::array<uint8_t, 2> kPackedLoginComplete = {0x44, 0x68};
inline constexpr std::array<uint8_t, 2> kKeepAlive = {0x73, 0x00};
inline constexpr std::array<uint8_t, 2> kPackedKeepAlive = {0x76, 0x34};
inline constexpr std::array<uint8_t, 3> kMoveAck = {0x22, 0x01, 0x00};
inline constexpr std::array<uint8_t, 3> kPackedMoveAck = {0x6F, 0xF9, 0xA0};
inline constexpr std::array<uint8_t, 2> kLongCodes = {0xFF, 0xA6};
inline constexpr std::array<uint8_t, 3> kPackedLongCodes = {0xC4, 0xEB, 0xB4};

inline constexpr std::array<CompressedUnit, 6> kCompressedUnits = {{
    {"an empty unit", kNothing, kPackedNothing},
    {"the byte 00", kZero, kPackedZero},
    {"log-in complete", kLoginComplete, kPackedLoginComplete},
    {"a keep-alive", kKeepAlive, kPackedKeepAlive},
    {"a move acknowledge", kMoveAck, kPackedMoveAck},
    {"a 7-bit and an 11-bit code", kLongCodes, kPackedLongCodes},
}};

// Two messages in a row, log-in complete and a keep-alive: each its own unit, each padded.
inline constexpr std::array<uint8_t, 3> kTwoUnitsPlain = {0x55, 0x73, 0x00};
inline constexpr std::array<uint8_t, 4> kTwoUnitsPacked = {0x44, 0x68, 0x76, 0x34};

} // namespace vectors
