// The game connection's ciphers. What the client sends is XORed with a keystream of Twofish-128
// blocks: 256 bytes, enciphered again each time they are used up. What it receives is XORed with a
// 16-byte key, the MD5 digest of the first keystream block.
#pragma once

#include "core/protocol_profile.h"

#include <nettle/twofish.h>

#include <array>
#include <cstdint>
#include <span>

class GameCipher {
public:
    static constexpr uint32_t kBlockSize = 256;

    GameCipher() { Reset(); }

    void Reset() { position_ = 0; }
    // Keys Twofish from the seed (host order; its bytes are taken in network order) by the profile's
    // rule and makes the first keystream block from the bytes 0..255. The stream starts afresh.
    void Init(uint32_t seed, const ProtocolProfile& profile);
    // XORs in place with the next keystream bytes; the stream runs on across calls.
    void Apply(std::span<uint8_t> bytes);
    // The current block: right after Init, the block the receive key is made from.
    std::span<const uint8_t, kBlockSize> Keystream() const { return block_; }
    uint32_t Position() const { return position_; }

private:
    void Renew();

    twofish_ctx twofish_{};
    std::array<uint8_t, kBlockSize> block_{};
    uint32_t position_ = 0;
};

class ReceiveKey {
public:
    static constexpr uint32_t kKeySize = 16;

    // The key is the MD5 digest of the keystream block; the index starts at 0.
    void Init(std::span<const uint8_t, GameCipher::kBlockSize> keystream);
    // Deciphers in place; the index runs on across calls.
    void Apply(std::span<uint8_t> bytes);
    uint32_t Index() const { return index_; }

private:
    std::array<uint8_t, kKeySize> key_{};
    uint32_t index_ = 0;
};
