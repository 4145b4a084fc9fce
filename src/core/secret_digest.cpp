/*
 * Turns a password into one line of text and later tests a typed password against such a line.
 * Making a record draws random salt, derives a digest and joins scheme, count, salt and digest
 * with colons. Checking takes the fields in that same order, derives again with the stored count
 * and salt, and compares the two digests. No state is kept between calls.
 */
#include "core/secret_digest.h"

#include "platform/app.h"
#include "platform/ascii.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <nettle/memops.h>
#include <nettle/pbkdf2.h>
#include <span>
#include <vector>

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr unsigned kIterations = 100000;
// A record read back may ask for at most this many, so a damaged one cannot stall the client.
constexpr unsigned kMostIterations = 10000000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kDigestBytes = 32;

std::string hex(std::span<const uint8_t> bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

std::optional<std::vector<uint8_t>> unhex(std::string_view text) {
    // Refusing empty text makes a record with a blank salt or digest fail to match.
    if (text.empty() || text.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = plat::hexDigit(text[i]), lo = plat::hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>((hi << 4) | lo));
    }
    return bytes;
}

std::array<uint8_t, kDigestBytes> digestOf(std::string_view password, unsigned iterations,
                                           std::span<const uint8_t> salt) {
    std::array<uint8_t, kDigestBytes> digest{};
    pbkdf2_hmac_sha256(password.size(), reinterpret_cast<const uint8_t*>(password.data()), iterations,
                       salt.size(), salt.data(), digest.size(), digest.data());
    return digest;
}

// The next field up to ':' (or the end), which text then moves past.
std::string_view nextField(std::string_view& text) {
    const size_t colon = text.find(':');
    // Without a colon the position is npos, so substr takes the whole rest: "a:b" yields "a", then
    // "b", then empty fields.
    const std::string_view field = text.substr(0, colon);
    text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    return field;
}

} // namespace

std::optional<std::string> MakePasswordDigest(std::string_view password) {
    std::array<uint8_t, kSaltBytes> salt{};
    if (!plat::secureRandom(salt)) return std::nullopt;
    return std::string(kScheme) + ":" + std::to_string(kIterations) + ":" + hex(salt) + ":" +
           hex(digestOf(password, kIterations, salt));
}

bool MatchesPasswordDigest(std::string_view record, std::string_view password) {
    // The colons are counted first because nextField shortens record; a fifth field would
    // otherwise go unnoticed.
    if (std::count(record.begin(), record.end(), ':') != 3 || nextField(record) != kScheme) return false;
    const std::string_view count = nextField(record);
    unsigned iterations = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), iterations);
    // from_chars stops at the first character that is no digit, so the end test is what rejects
    // "100x"; a count too large for unsigned sets error.
    if (error != std::errc() || end != count.data() + count.size() || iterations == 0 ||
        iterations > kMostIterations)
        return false;
    const std::optional<std::vector<uint8_t>> salt = unhex(nextField(record));
    const std::optional<std::vector<uint8_t>> expected = unhex(nextField(record));
    if (!salt || !expected || expected->size() != kDigestBytes) return false;
    const std::array<uint8_t, kDigestBytes> digest = digestOf(password, iterations, *salt);
    // memeql_sec takes the same time wherever the bytes differ, and reads kDigestBytes from both
    // sides, hence the size test above.
    return memeql_sec(digest.data(), expected->data(), kDigestBytes) != 0;
}
