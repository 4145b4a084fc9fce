/*
 * XORs each byte with the low byte of a running word, then steps both words. The result depends on
 * every byte position passed before, so bytes must go through Apply once and in stream order after
 * Init.
 */
#include "net/login_cipher.h"

void LoginCipher::Init(uint32_t seed, const ProtocolProfile& profile) {
    a_ = seed ^ profile.loginSeedA;
    b_ = seed ^ profile.loginSeedB;
    k1_ = profile.loginKey1;
    k2_ = profile.loginKey2;
    k3_ = profile.loginKey3;
}

void LoginCipher::Apply(std::span<uint8_t> bytes) {
    uint32_t a = a_;
    uint32_t b = b_;
    for (uint8_t& byte : bytes) {
        byte ^= static_cast<uint8_t>(a);
        // Both low bits are saved before either word changes: each becomes the top bit of the
        // other word, and b takes its bit twice.
        const uint32_t aLow = a << 31;
        const uint32_t bLow = b << 31;
        b = ((((b >> 1) | aLow) ^ k1_) >> 1 | aLow) ^ k2_;
        a = ((a >> 1) | bLow) ^ k3_;
    }
    a_ = a;
    b_ = b;
}
