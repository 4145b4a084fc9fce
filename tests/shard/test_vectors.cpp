// The shard's ciphers and compressor against the known answers that the client's tests check too.
#include "shard/ciphers.h"
#include "shard/compressor.h"
#include "shard/lengths.h"
#include "vectors/protocol_vectors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Makes a mutable copy of the constant vectors, which the in-place ciphers need, and brings
// differing container types to one type that EXPECT_EQ can compare.
template <class Container> Bytes ToBytes(const Container& c) {
    return Bytes(c.begin(), c.end());
}

TEST(ShardVectors, LengthsOfTheLoginFlow) {
    for (const vectors::MessageLengthVector& v : vectors::kLoginFlowLengths) {
        const shard::Length length = shard::LengthOf(v.id);
        // A length of 0 in the table marks a variable message, for which LengthOf has to report 0
        // bytes too. The int cast prints the id as a number where a byte type would print as a
        // character.
        EXPECT_EQ(length.framing, v.length ? shard::Framing::Fixed : shard::Framing::Variable) << int(v.id);
        EXPECT_EQ(length.bytes, v.length) << int(v.id);
    }
    EXPECT_EQ(shard::LengthOf(0xD5).framing, shard::Framing::None);
}

TEST(ShardVectors, LoginStreamWorkedByHand) {
    const ProtocolProfile profile;
    shard::LoginStream whole(vectors::kLoginSeed, profile);
    // The words are checked before Apply to pin the seeding and again after it to pin how far the
    // bytes moved them on.
    EXPECT_EQ(whole.WordA(), vectors::kLoginWordA);
    EXPECT_EQ(whole.WordB(), vectors::kLoginWordB);
    Bytes bytes = ToBytes(vectors::kLoginPlain);
    whole.Apply(bytes);
    EXPECT_EQ(bytes, ToBytes(vectors::kLoginEnciphered));
    EXPECT_EQ(whole.WordA(), vectors::kLoginWordAAfter);
    EXPECT_EQ(whole.WordB(), vectors::kLoginWordBAfter);

    // The shard deciphers what arrives in whatever pieces with the same stream.
    shard::LoginStream pieces(vectors::kLoginSeed, profile);
    Bytes received = ToBytes(vectors::kLoginEnciphered);
    // Both spans are views into received, so it is deciphered in place. The second call has to go
    // on from the state that the first byte left.
    pieces.Apply(std::span(received).first(1));
    pieces.Apply(std::span(received).subspan(1));
    EXPECT_EQ(received, ToBytes(vectors::kLoginPlain));
}

TEST(ShardVectors, TwofishThroughNettleAndTheKeystream) {
    for (const vectors::TwofishVector& v : vectors::kTwofishPublished) {
        Bytes block = ToBytes(v.plain);
        shard::TwofishEcb(v.key, block);
        EXPECT_EQ(block, ToBytes(v.cipher));
    }

    const ProtocolProfile profile;
    EXPECT_EQ(shard::GameKeyFor(vectors::kGameSeed, profile), vectors::kGameKey);
    shard::Keystream stream(vectors::kGameSeed, profile);
    // FirstBlock is read before any Apply. The comparison of the first 256 bytes below also shows
    // that reading it used up none of the stream.
    EXPECT_EQ(ToBytes(stream.FirstBlock()), ToBytes(vectors::kFirstBlock));

    // The client's bytes XOR the keystream: zeros show the stream itself, renewed after 256 bytes.
    Bytes zeros(256 + 16, 0);
    // The second call covers 172 bytes and crosses the block's end after 156 of them, so the
    // position has to survive between calls and the renewal has to work in the middle of one.
    stream.Apply(std::span(zeros).first(100));
    stream.Apply(std::span(zeros).subspan(100));
    EXPECT_EQ(Bytes(zeros.begin(), zeros.begin() + 256), ToBytes(vectors::kFirstBlock));
    EXPECT_EQ(Bytes(zeros.begin() + 256, zeros.end()), ToBytes(vectors::kSecondBlockStart));
}

TEST(ShardVectors, ReceiveKeyIsTheDigestOfTheFirstBlockAndRunsOn) {
    const shard::Key16 key = shard::ReceiveKeyFor(vectors::kFirstBlock);
    EXPECT_EQ(key, vectors::kReceiveKey);
    shard::ReceiveKeyStream out(key);
    Bytes zeros(20, 0);
    out.Apply(std::span(zeros).first(7));
    out.Apply(std::span(zeros).subspan(7));
    // The key repeats every 16 bytes, so bytes 16 to 19 meet key bytes 0 to 3 again. After the
    // split at 7 the second call has to begin with key byte 7.
    for (size_t i = 0; i < zeros.size(); ++i) EXPECT_EQ(zeros[i], vectors::kReceiveKey[i % 16]) << i;
}

TEST(ShardVectors, CompressedUnitsWorkedByHand) {
    for (const vectors::CompressedUnit& unit : vectors::kCompressedUnits) {
        Bytes packed;
        shard::Compress(unit.plain, packed);
        EXPECT_EQ(packed, ToBytes(unit.packed)) << unit.what;
    }
    Bytes packed;
    // Compress adds to the end of packed: the second call must leave the first unit's bytes in
    // place.
    shard::Compress(std::span(vectors::kTwoUnitsPlain).first(1), packed);
    shard::Compress(std::span(vectors::kTwoUnitsPlain).subspan(1), packed);
    EXPECT_EQ(packed, ToBytes(vectors::kTwoUnitsPacked));
}

} // namespace
