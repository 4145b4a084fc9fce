#include "net/game_cipher.h"
#include "net/message_fields.h"

#include <nettle/md5.h>

void GameCipher::Init(uint32_t seed, const ProtocolProfile& profile) {
    const std::array<uint8_t, 4> seedBytes = Packet::BigEndianBytes(seed);
    uint8_t key[TWOFISH128_KEY_SIZE];
    for (size_t i = 0; i < sizeof key; ++i) key[i] = seedBytes[i % 4] ^ profile.gameKey[i];
    twofish128_set_key(&twofish_, key);
    for (uint32_t i = 0; i < kBlockSize; ++i) block_[i] = static_cast<uint8_t>(i);
    Renew();
    // A stream carried over from an earlier connection would be out of step with the server's.
    position_ = 0;
}

void GameCipher::Renew() {
    // Each 16-byte block on its own: electronic codebook, no initial vector.
    twofish_encrypt(&twofish_, kBlockSize, block_.data(), block_.data());
}

void GameCipher::Apply(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) {
        if (position_ == kBlockSize) {
            Renew();
            position_ = 0;
        }
        byte ^= block_[position_++];
    }
}

void ReceiveKey::Init(std::span<const uint8_t, GameCipher::kBlockSize> keystream) {
    md5_ctx md5;
    md5_init(&md5);
    md5_update(&md5, keystream.size(), keystream.data());
    md5_digest(&md5, key_.size(), key_.data());
    index_ = 0;
}

void ReceiveKey::Apply(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) byte ^= key_[index_++ % kKeySize];
}
