// The client's ciphers and decoder against the known answers that the test shard is held to too.
#include "net/game_cipher.h"
#include "net/huffman.h"
#include "net/length_table.h"
#include "net/login_cipher.h"
#include "vectors/protocol_vectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies any container into one common type, so that arrays, spans and vectors can be compared
// with each other.
template <class Container> Bytes ToBytes(const Container& c) {
    return Bytes(c.begin(), c.end());
}

TEST(ClientVectors, LengthsOfTheLoginFlow) {
    for (const vectors::MessageLengthVector& v : vectors::kLoginFlowLengths) {
        const MessageLength length = LookupMessageLength(v.id);
        // A length of 0 in the vectors marks a variable-length message, and the lookup must then
        // report 0 as its length too.
        EXPECT_EQ(length.kind, v.length ? LengthKind::Fixed : LengthKind::Variable) << int(v.id);
        EXPECT_EQ(length.length, v.length) << int(v.id);
    }
}

TEST(ClientVectors, LoginStreamWorkedByHand) {
    LoginCipher cipher;
    cipher.Init(vectors::kLoginSeed, ProtocolProfile{});
    EXPECT_EQ(cipher.WordA(), vectors::kLoginWordA);
    EXPECT_EQ(cipher.WordB(), vectors::kLoginWordB);
    Bytes bytes = ToBytes(vectors::kLoginPlain);
    // Works in place and moves both cipher words on, which is why they are compared before and
    // after.
    cipher.Apply(bytes);
    EXPECT_EQ(bytes, ToBytes(vectors::kLoginEnciphered));
    EXPECT_EQ(cipher.WordA(), vectors::kLoginWordAAfter);
    EXPECT_EQ(cipher.WordB(), vectors::kLoginWordBAfter);
}

TEST(ClientVectors, KeystreamAndReceiveKey) {
    GameCipher cipher;
    cipher.Init(vectors::kGameSeed, ProtocolProfile{});
    EXPECT_EQ(ToBytes(cipher.Keystream()), ToBytes(vectors::kFirstBlock));

    ReceiveKey key;
    // The key is taken while the keystream is still the first block, before the long Apply below
    // runs into the second.
    key.Init(cipher.Keystream());
    // Zero bytes come out as the key bytes themselves, which makes the key visible without an
    // accessor.
    Bytes received(16, 0);
    key.Apply(received);
    EXPECT_EQ(received, ToBytes(vectors::kReceiveKey));

    // The first 256 bytes use up one whole block and the last 16 must come from the next, so this
    // covers the renewal at the block boundary.
    Bytes zeros(256 + 16, 0);
    cipher.Apply(zeros);
    EXPECT_EQ(Bytes(zeros.begin(), zeros.begin() + 256), ToBytes(vectors::kFirstBlock));
    EXPECT_EQ(Bytes(zeros.begin() + 256, zeros.end()), ToBytes(vectors::kSecondBlockStart));
}

TEST(ClientVectors, CompressedStreamsDecodeByTableAndByTree) {
    struct Stream {
        std::string what;
        std::span<const uint8_t> packed;
        std::span<const uint8_t> plain;
    };
    std::vector<Stream> streams;
    for (const vectors::CompressedUnit& unit : vectors::kCompressedUnits) {
        streams.push_back({std::string(unit.what), unit.packed, unit.plain});
    }
    // One call must carry on past the end of the first unit and decode the second as well.
    streams.push_back({"two units in a row", vectors::kTwoUnitsPacked, vectors::kTwoUnitsPlain});

    for (const Stream& s : streams) {
        for (const bool byTree : {false, true}) {
            SCOPED_TRACE(s.what + (byTree ? " by tree" : " by table"));
            // A new decoder for each run keeps a bit position left by one stream from shifting the
            // next.
            HuffmanDecoder decoder;
            // The filler makes a byte that was counted but not written show up as 0xEE. The plain
            // text of a stream has to fit in these 64 bytes.
            Bytes out(64, 0xEE);
            const HuffmanStep step =
                byTree ? decoder.DecodeByTree(s.packed, out) : decoder.Decode(s.packed, out);
            EXPECT_EQ(step.consumed, s.packed.size());
            // Bit position 0 with the whole input consumed means decoding ended on a byte
            // boundary, with no part of a code left over.
            EXPECT_EQ(decoder.BitPosition(), 0u);
            EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(step.produced)),
                      ToBytes(s.plain));
        }
    }
}

} // namespace
