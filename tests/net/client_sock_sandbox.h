// What the connection tests share: a clean program-wide connection state for each test, a recorder
// of handled messages and losses, and the test server's own compression and ciphers, written here
// from the code table and the documented key rules, with Twofish and MD5 straight from nettle.
#pragma once

#include "app/app_main_window.h"
#include "app/app_state.h"
#include "app/app_test_hooks.h"
#include "net/client_sock.h"
#include "net/huffman.h"
#include "net/login_cipher.h"
#include "net/net_test_hooks.h"
#include "net/shard_record.h"
#include "platform/system_test_hooks.h"
#include "support/report_sandbox.h"
#include "support/socket_test_peer.h"

#include <nettle/md5.h>
#include <nettle/twofish.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vhtest {

using Bytes = std::vector<uint8_t>;

inline std::vector<Bytes>& handledMessages() {
    static std::vector<Bytes> messages;
    return messages;
}

inline std::vector<std::string>& lostReasons() {
    static std::vector<std::string> reasons;
    return reasons;
}

inline void recordMessage(std::span<const uint8_t> message) {
    handledMessages().emplace_back(message.begin(), message.end());
}

inline void recordLoss(CClientSock&, const char* reason) {
    lostReasons().emplace_back(reason);
}

inline bool debugSaid(const std::string& text) {
    for (const std::string& line : plat::test::debugLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes seedBytes(uint32_t seed) {
    return {uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), uint8_t(seed)};
}

// A variable-length message of the given length, its body counting up from tag.
inline Bytes variableMessage(uint8_t id, uint16_t length, uint8_t tag) {
    Bytes m(length);
    m[0] = id;
    m[1] = uint8_t(length >> 8);
    m[2] = uint8_t(length);
    for (size_t i = 3; i < m.size(); ++i) m[i] = uint8_t(tag + i);
    return m;
}

// What a login connection puts on the wire for these bytes.
inline Bytes loginEnciphered(uint32_t seed, Bytes bytes) {
    LoginCipher cipher;
    cipher.Init(seed, g_ProtocolProfile);
    cipher.Apply(bytes);
    return bytes;
}

// The server's side of a game connection: the keystream the client enciphers with, and the key the
// server enciphers its own bytes with.
class ServerKeys {
public:
    ServerKeys(uint32_t seed, const ProtocolProfile& profile) {
        const Bytes s = seedBytes(seed);
        uint8_t key[16];
        for (int i = 0; i < 16; ++i) key[i] = s[i % 4] ^ profile.gameKey[i];
        twofish128_set_key(&twofish_, key);
        for (int i = 0; i < 256; ++i) block_[i] = uint8_t(i);
        NextBlock();
        md5_ctx md5;
        md5_init(&md5);
        md5_update(&md5, block_.size(), block_.data());
        md5_digest(&md5, receiveKey_.size(), receiveKey_.data());
    }

    // What the client sent, deciphered.
    Bytes Decipher(std::span<const uint8_t> wire) {
        Bytes plain(wire.begin(), wire.end());
        for (uint8_t& b : plain) {
            if (used_ == 256) NextBlock();
            b ^= block_[used_++];
        }
        return plain;
    }

    // What the server sends, enciphered for the client; the key index runs on across calls.
    Bytes Encipher(const Bytes& plain) {
        Bytes wire = plain;
        for (uint8_t& b : wire) b ^= receiveKey_[sent_++ % 16];
        return wire;
    }

private:
    void NextBlock() {
        twofish_encrypt(&twofish_, block_.size(), block_.data(), block_.data());
        used_ = 0;
    }

    twofish_ctx twofish_{};
    std::array<uint8_t, 256> block_{};
    uint32_t used_ = 0;
    std::array<uint8_t, 16> receiveKey_{};
    uint32_t sent_ = 0;
};

// The server's compression: each message one unit closed by the end symbol, padded to a byte.
inline Bytes compress(const Bytes& message) {
    Bytes out;
    uint32_t bits = 0;
    auto put = [&](const HuffmanCode& code) {
        for (int bit = code.bits - 1; bit >= 0; --bit, ++bits) {
            if (bits % 8 == 0) out.push_back(0);
            if ((code.value >> bit) & 1) out.back() |= uint8_t(0x80 >> (bits % 8));
        }
    };
    for (uint8_t b : message) put(g_huffmanCodes[b]);
    put(g_huffmanCodes[kHuffmanEnd]);
    return out;
}

// Connections report as they are made: each test runs in the report log's sandbox.
class ConnectionTest : public ReportSandbox {
protected:
    void SetUp() override {
        ReportSandbox::SetUp();
        ASSERT_EQ(plat::wsaStartup(), 0);
        ResetNet();
        ResetApp();
        for (int id = 0; id < 256; ++id) SetPacketHandler(uint8_t(id), recordMessage);
        SetConnectionLossHook(recordLoss);
        handledMessages().clear();
        lostReasons().clear();
        plat::test::clearDebugLines();
    }

    void TearDown() override {
        // The network forgets the test's main connection before the test frees it.
        ResetNet();
        main_.reset();
        while (plat::wsaStartupCount() > 0) plat::wsaCleanup();
        ReportSandbox::TearDown();
    }

    // A connection that is the main one, owned by the test.
    CClientSock& MainConnection() {
        main_ = std::make_unique<CClientSock>();
        SetMainConnection(main_.get());
        return *main_;
    }

    // Polls until the predicate holds; a bounded number of tries, each giving the peer a moment.
    template <class Pred> static bool PollUntil(CClientSock& c, Pred pred) {
        for (int i = 0; i < 5000; ++i) {
            if (pred()) return true;
            if (c.IsOpen()) c.SelectPoll();
            pollfd none{};
            ::poll(&none, 0, 1);
        }
        return pred();
    }

    // Reads from the peer until it has sent n bytes (or a bounded wait ends), polling the client.
    static Bytes Receive(CClientSock& c, TestPeer& peer, size_t n) {
        Bytes got;
        PollUntil(c, [&] {
            const Bytes more = peer.ReadAvailable();
            got.insert(got.end(), more.begin(), more.end());
            return got.size() >= n;
        });
        return got;
    }

    std::unique_ptr<CClientSock> main_;
};

} // namespace vhtest
