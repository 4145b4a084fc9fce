// The stream cipher on what a client sends to a login server. Two 32-bit words and three constants;
// it keeps casual eyes off the stream and is no protection of its content.
#pragma once

#include "core/protocol_profile.h"

#include <cstdint>
#include <span>

class LoginCipher {
public:
    // Derives the words from the connection seed (host order) by the profile's rule.
    void Init(uint32_t seed, const ProtocolProfile& profile);
    // Enciphers in place; the stream runs on across calls.
    void Apply(std::span<uint8_t> bytes);

    uint32_t WordA() const { return a_; }
    uint32_t WordB() const { return b_; }

private:
    uint32_t a_ = 0;
    uint32_t b_ = 0;
    uint32_t k1_ = 0;
    uint32_t k2_ = 0;
    uint32_t k3_ = 0;
};
