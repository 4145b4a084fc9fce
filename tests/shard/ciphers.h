// The server side of the connection ciphers, built from the documented rules and nettle alone.
// A login connection's client bytes come under the login stream; a game connection's client bytes
// come under a Twofish keystream, and what the shard sends goes out under the receive key, the MD5
// digest of that keystream's first block. Each is a pure XOR stream, so one Apply both enciphers
// and deciphers.
#pragma once

#include "core/protocol_profile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace shard {

using Key16 = std::array<uint8_t, 16>;

class LoginStream {
public:
    // The words from the connection seed (host order) by the profile's rule.
    LoginStream(uint32_t seed, const ProtocolProfile& profile);
    // The stream runs on across calls.
    void Apply(std::span<uint8_t> bytes);

    uint32_t WordA() const { return a_; }
    uint32_t WordB() const { return b_; }

private:
    uint32_t a_;
    uint32_t b_;
    uint32_t k1_;
    uint32_t k2_;
    uint32_t k3_;
};

// The 128-bit Twofish key: byte i is byte (i mod 4) of the seed in network order XOR the profile's
// GameKey byte i.
Key16 GameKeyFor(uint32_t seed, const ProtocolProfile& profile);

// Enciphers each whole 16-byte block of `bytes` on its own (electronic codebook); a shorter tail
// is left as it is.
void TwofishEcb(const Key16& key, std::span<uint8_t> bytes);

class Keystream {
public:
    static constexpr size_t kBlockSize = 256;

    // The first block is the bytes 0..255 enciphered under the seed's key.
    Keystream(uint32_t seed, const ProtocolProfile& profile);
    // The stream runs on across calls; the block is enciphered again each time it is used up.
    void Apply(std::span<uint8_t> bytes);
    const std::array<uint8_t, kBlockSize>& FirstBlock() const { return first_; }

private:
    Key16 key_;
    std::array<uint8_t, kBlockSize> first_;
    std::array<uint8_t, kBlockSize> block_;
    size_t position_ = 0;
};

// The MD5 digest of a keystream's first block.
Key16 ReceiveKeyFor(const std::array<uint8_t, Keystream::kBlockSize>& firstBlock);

// Byte n of what the shard sends on a game connection is XORed with key byte n mod 16.
class ReceiveKeyStream {
public:
    explicit ReceiveKeyStream(const Key16& key) : key_(key) {}
    void Apply(std::span<uint8_t> bytes);

private:
    Key16 key_;
    size_t index_ = 0;
};

} // namespace shard
