/*
 * Makes XOR keystreams from a connection seed and a protocol profile and applies them in place.
 * The game stream mixes the seed into the profile's key, enciphers a counting block with Twofish,
 * and later enciphers that block again for more output; the unchanged first block is hashed into
 * the repeating receive key. Each stream object keeps its own position, so bytes must pass through
 * it once and in wire order.
 */
#include "shard/ciphers.h"

#include <nettle/md5.h>
#include <nettle/twofish.h>

namespace shard {

LoginStream::LoginStream(uint32_t seed, const ProtocolProfile& profile)
    : a_(seed ^ profile.loginSeedA), b_(seed ^ profile.loginSeedB), k1_(profile.loginKey1),
      k2_(profile.loginKey2), k3_(profile.loginKey3) {}

void LoginStream::Apply(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) {
        byte ^= static_cast<uint8_t>(a_ & 0xFF);
        // Both shifts of B take in the same bit of A; A takes in B's bit from before B changed.
        const uint32_t fromA = (a_ & 1) << 31;
        const uint32_t fromB = (b_ & 1) << 31;
        b_ = (fromA | b_ >> 1) ^ k1_;
        b_ = (fromA | b_ >> 1) ^ k2_;
        a_ = (fromB | a_ >> 1) ^ k3_;
    }
}

Key16 GameKeyFor(uint32_t seed, const ProtocolProfile& profile) {
    Key16 key;
    for (size_t i = 0; i < key.size(); ++i) {
        // Seed 0x01020304 gives 01, 02, 03, 04 for i = 0 to 3 and starts over at i = 4.
        const uint8_t seedByte = static_cast<uint8_t>(seed >> (24 - 8 * (i % 4)));
        key[i] = seedByte ^ profile.gameKey[i];
    }
    return key;
}

void TwofishEcb(const Key16& key, std::span<uint8_t> bytes) {
    twofish_ctx ctx;
    twofish128_set_key(&ctx, key.data());
    const size_t whole = bytes.size() - bytes.size() % TWOFISH_BLOCK_SIZE;
    for (size_t i = 0; i < whole; i += TWOFISH_BLOCK_SIZE) {
        twofish_encrypt(&ctx, TWOFISH_BLOCK_SIZE, bytes.data() + i, bytes.data() + i);
    }
}

Keystream::Keystream(uint32_t seed, const ProtocolProfile& profile) : key_(GameKeyFor(seed, profile)) {
    for (size_t i = 0; i < kBlockSize; ++i) first_[i] = static_cast<uint8_t>(i);
    TwofishEcb(key_, first_);
    block_ = first_;
}

void Keystream::Apply(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) {
        if (position_ == kBlockSize) {
            // Enciphers the used-up block itself, not the counting bytes, so each block follows
            // from the one before.
            TwofishEcb(key_, block_);
            position_ = 0;
        }
        byte ^= block_[position_++];
    }
}

Key16 ReceiveKeyFor(const std::array<uint8_t, Keystream::kBlockSize>& firstBlock) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, firstBlock.size(), firstBlock.data());
    Key16 digest;
    md5_digest(&ctx, digest.size(), digest.data());
    return digest;
}

void ReceiveKeyStream::Apply(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) byte ^= key_[index_++ % key_.size()];
}

} // namespace shard
