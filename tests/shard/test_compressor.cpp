// The shard's compressor against the test's own decoder, written from the code table.
#include "shard/compressor.h"
#include "shard_client.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using handclient::Bytes;

TEST(ShardCompressor, RoundTripThroughTheReferenceDecoder) {
    handclient::ReferenceDecoder decoder;
    ASSERT_TRUE(decoder.Complete());

    // Units: every byte value alone, all of them in one unit, an empty one, and random messages.
    std::vector<Bytes> units;
    Bytes all;
    for (int b = 0; b < 256; ++b) {
        units.push_back({static_cast<uint8_t>(b)});
        all.push_back(static_cast<uint8_t>(b));
    }
    units.push_back(all);
    units.push_back({});
    std::mt19937 random(20261226);
    for (int i = 0; i < 200; ++i) {
        Bytes unit(random() % 300);
        for (uint8_t& b : unit) b = static_cast<uint8_t>(random());
        units.push_back(unit);
    }

    Bytes stream;
    Bytes expected;
    for (const Bytes& unit : units) {
        const size_t before = stream.size();
        shard::Compress(unit, stream);
        ASSERT_GT(stream.size(), before) << "every unit holds at least the end code";
        expected.insert(expected.end(), unit.begin(), unit.end());

        Bytes alone;
        handclient::ReferenceDecoder fresh;
        ASSERT_TRUE(fresh.Feed(std::span(stream).subspan(before), alone));
        ASSERT_EQ(alone, unit);
    }

    // The whole stream in pieces of 1 to 7 bytes: codes and units cut anywhere decode the same.
    Bytes decoded;
    for (size_t at = 0, piece = 1; at < stream.size(); at += piece, piece = piece % 7 + 1) {
        const size_t n = std::min(piece, stream.size() - at);
        ASSERT_TRUE(decoder.Feed(std::span(stream).subspan(at, n), decoded));
    }
    EXPECT_EQ(decoded, expected);
}

} // namespace
