#include "shard/compressor.h"

#include "shard/table_text.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace shard {
namespace {

constexpr size_t kSymbols = 257; // the bytes, then the end code
constexpr size_t kEnd = 256;
constexpr uint32_t kLongest = 11;

// "bits:value" per symbol, written as the code is published, sixteen symbols a line; the code is
// the low `bits` bits of the hexadecimal value.
// clang-format off
constexpr std::string_view kPublished =
    "2:000 5:01F 6:022 7:034 7:075 6:028 6:03B 7:032 8:0E0 8:062 7:056 8:079 9:19D 8:097 6:02A 7:057 " // 0x00
    "8:071 8:05B 9:1CC 8:0A7 7:025 7:04F 8:066 8:07D 9:191 9:1CE 7:03F 9:090 8:059 8:07B 8:091 8:0C6 " // 0x10
    "6:02D 9:186 8:06F 9:093 10:1CC 8:05A 10:1AE 10:1C0 9:148 9:14A 9:082 10:19F 9:171 9:120 9:0E7 10:1F3 " // 0x20
    "9:14B 9:100 9:190 6:013 9:161 9:125 9:133 9:195 9:173 9:1CA 9:086 9:1E9 9:0DB 9:1EC 9:08B 9:085 " // 0x30
    "5:00A 8:096 8:09C 9:1C3 9:19C 9:08F 9:18F 9:091 9:087 9:0C6 9:177 9:089 9:0D6 9:08C 9:1EE 9:1EB " // 0x40
    "9:084 9:164 9:175 9:1CD 8:05E 9:088 9:12B 9:172 9:10A 9:08D 9:13A 9:11C 10:1E1 10:1E0 9:187 10:1DC " // 0x50
    "10:1DF 7:074 9:19F 8:08D 8:0E4 7:079 9:0EA 9:0E1 8:040 7:041 9:10B 9:0B0 8:06A 8:0C1 7:071 7:078 " // 0x60
    "8:0B1 9:14C 7:043 8:076 7:066 7:04D 9:08A 6:02F 8:0C9 9:0CE 9:149 9:160 10:1BA 10:19E 10:39F 9:0E5 " // 0x70
    "9:194 9:184 9:126 7:030 8:06C 9:121 9:1E8 10:1C1 10:11D 10:163 10:385 10:3DB 10:17D 10:106 10:397 10:24E " // 0x80
    "7:02E 8:098 10:33C 10:32E 10:1E9 9:0BF 10:3DF 10:1DD 10:32D 10:2ED 10:30B 10:107 10:2E8 10:3DE 10:125 10:1E8 " // 0x90
    "9:0E9 10:1CD 10:1B5 9:165 10:232 10:2E1 11:3AE 11:3C6 11:3E2 10:205 10:29A 10:248 10:2CD 10:23B 11:3C5 10:251 " // 0xA0
    "10:2E9 10:252 9:1EA 11:3A0 11:391 10:23C 11:392 11:3D5 10:233 10:2CC 11:390 10:1BB 11:3A1 11:3C4 10:211 10:203 " // 0xB0
    "9:12A 10:231 11:3E0 10:29B 11:3D7 10:202 11:3AD 10:213 10:253 10:32C 10:23D 10:23F 10:32F 10:11C 10:384 10:31C " // 0xC0
    "10:17C 10:30A 10:2E0 10:276 10:250 11:3E3 10:396 10:18F 10:204 10:206 10:230 10:265 10:212 10:23E 11:3AC 11:393 " // 0xD0
    "11:3E1 10:1DE 11:3D6 10:31D 11:3E5 11:3E4 10:207 11:3C7 10:277 11:3D4 8:0C0 10:162 10:3DA 10:124 10:1B4 10:264 " // 0xE0
    "10:33D 10:1D1 10:1AF 10:39E 10:24F 11:373 10:249 11:372 9:167 10:210 10:23A 10:1B8 11:3AF 10:18E 10:2EC 7:062 " // 0xF0
    "4:00D";
// clang-format on

struct Code {
    uint8_t bits;
    uint16_t value;
};

using Table = ParsedTable<Code, kSymbols>;

constexpr bool ParseCode(std::string_view word, Code& code) {
    const size_t colon = word.find(':');
    uint32_t bits = 0;
    uint32_t value = 0;
    if (colon == std::string_view::npos || !ParseNumber(word.substr(0, colon), 10, bits) ||
        !ParseNumber(word.substr(colon + 1), 16, value) || bits == 0 || bits > kLongest || value >> bits) {
        return false;
    }
    code = {static_cast<uint8_t>(bits), static_cast<uint16_t>(value)};
    return true;
}

// Complete (the leaves fill the tree) and prefix-free (no code begins another): every bit string
// the client walks then ends at exactly one symbol.
constexpr bool Complete(const Table& table) {
    uint32_t leaves = 0;
    for (const Code& c : table.items) leaves += 1u << (kLongest - c.bits);
    if (leaves != 1u << kLongest) return false;
    for (size_t a = 0; a < kSymbols; ++a) {
        for (size_t b = 0; b < kSymbols; ++b) {
            const Code x = table.items[a];
            const Code y = table.items[b];
            if (a != b && x.bits <= y.bits && (y.value >> (y.bits - x.bits)) == x.value) return false;
        }
    }
    return true;
}

constexpr Table kTable = ParseTable<Code, kSymbols>(kPublished, ParseCode);
static_assert(kTable.ok, "the code table must have one well-formed code per symbol");
static_assert(Complete(kTable), "the code table must be a complete prefix code");

} // namespace

void Compress(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
    // At most 7 pending bits plus one code of 11 fit in the accumulator.
    uint32_t pending = 0;
    uint32_t count = 0;
    auto put = [&](const Code& code) {
        pending = pending << code.bits | code.value;
        count += code.bits;
        while (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>(pending >> count));
        }
        pending &= (1u << count) - 1;
    };
    for (const uint8_t byte : bytes) put(kTable.items[byte]);
    put(kTable.items[kEnd]);
    if (count > 0) out.push_back(static_cast<uint8_t>(pending << (8 - count)));
}

} // namespace shard
