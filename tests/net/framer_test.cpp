/*
 * Feeds byte streams to a Framer in chosen pieces and checks which whole messages come out, in
 * what order, and what stays in its buffer. Bytes are written into FreeSpace, announced with
 * Commit, and cut into messages by Process, which hands each one to a sink. A pause message makes
 * the framer hold later messages in the same buffer until the pause ends or room runs out, so
 * buffer space and pausing are tested together.
 */
#include "net/framer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Fixed1D(uint8_t tag) {
    return {0x1D, 0, 0, 0, tag};
} // fixed, 5 bytes
Bytes Var1A(uint8_t tag) {
    return {0x1A, 0x00, 0x06, tag, 0xAA, 0xBB};
} // variable, 6 bytes
Bytes Pause(bool on) {
    return {0x33, uint8_t(on ? 1 : 0)};
}
// The length word is big-endian and counts the whole message, its three header bytes included:
// 1000 is 0x03E8, so bytes 1 and 2 are 0x03 and 0xE8. A length below 3 leaves no room for the
// header.
Bytes Variable(uint8_t id, uint16_t length, uint8_t fill) {
    Bytes m(length, fill);
    m[0] = id;
    m[1] = uint8_t(length >> 8);
    m[2] = uint8_t(length);
    return m;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct Harness {
    std::unique_ptr<Framer> framer = std::make_unique<Framer>();
    std::vector<Bytes> seen;

    FrameResult Receive(const Bytes& bytes) {
        const std::span<uint8_t> free = framer->FreeSpace();
        EXPECT_LE(bytes.size(), free.size());
        std::copy_n(bytes.begin(), std::min(bytes.size(), free.size()), free.begin());
        framer->Commit(bytes.size());
        // The bytes are copied because the span is only good during the call: the framer reuses
        // its buffer afterwards. Returning true asks for the next message.
        auto sink = [this](std::span<const uint8_t> m) {
            seen.emplace_back(m.begin(), m.end());
            return true;
        };
        return framer->Process(sink);
    }
};

TEST(Framer, ScriptsOfReceives) {
    struct Row {
        const char* what;
        std::vector<Bytes> receives;
        // The message that starts a pause is handed over, but the one that ends it is not. A zero
        // pause that arrives while running is handed over like an ordinary message.
        std::vector<Bytes> handled;
        bool paused;
        // Held messages count here, and so does a dropped second pause: its 2 bytes stay between
        // the held 5 and 6, which makes 13. It is skipped when the held messages are released.
        size_t left; // bytes still in the buffer
    } rows[] = {
        {"fixed and variable in one receive",
         {Cat({Fixed1D(1), Var1A(2), {0x73, 9}})},
         {Fixed1D(1), Var1A(2), {0x73, 9}},
         false,
         0},
        {"a lone one-byte message is framed at once", {{0x55}}, {{0x55}}, false, 0},
        {"a length word in two receives", {{0x1A, 0x00}, {0x06, 7, 0xAA}, {0xBB}}, {Var1A(7)}, false, 0},
        {"an incomplete tail waits", {Cat({Fixed1D(1), {0x1D, 0}})}, {Fixed1D(1)}, false, 2},
        {"a pause holds messages and its end releases them in order",
         {Cat({Pause(true), Fixed1D(1), Var1A(2)}), Cat({Pause(false), {0x73, 3}})},
         {Pause(true), Fixed1D(1), Var1A(2), {0x73, 3}},
         false,
         0},
        {"a second pause during a pause is dropped",
         {Cat({Pause(true), Fixed1D(1), Pause(true), Var1A(2)})},
         {Pause(true)},
         true,
         13},
        {"held messages across receives and the end in a later one",
         {Cat({Pause(true), Fixed1D(1), {0x1A, 0x00}}),
          {0x06, 2, 0xAA, 0xBB},
          Cat({Pause(true), Pause(false), Fixed1D(3)})},
         {Pause(true), Fixed1D(1), Var1A(2), Fixed1D(3)},
         false,
         0},
        {"a pause end with nothing held",
         {Cat({Pause(true), Pause(false), {0x55}})},
         {Pause(true), {0x55}},
         false,
         0},
        {"a zero pause while running has no effect",
         {Cat({Pause(false), {0x55}})},
         {Pause(false), {0x55}},
         false,
         0},
        {"an incomplete message behind held ones waits",
         {Cat({Pause(true), Fixed1D(1), {0x1D, 0, 0}})},
         {Pause(true)},
         true,
         8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Harness h;
        for (const Bytes& r : row.receives) EXPECT_EQ(h.Receive(r).status, FrameStatus::Ok);
        EXPECT_EQ(h.seen, row.handled);
        EXPECT_EQ(h.framer->Paused(), row.paused);
        EXPECT_EQ(h.framer->Count(), row.left);
    }
}

TEST(Framer, MalformedStreamsAreProtocolErrors) {
    struct Row {
        const char* what;
        Bytes bytes;
        // The id is checked before the length word, so an unknown id reports length 0 even when
        // length bytes follow it, as with 0xFF, 0x00, 0x10. Messages are checked as they arrive
        // during a pause too, not when they are released.
        FrameStatus status;
        uint8_t id;
        uint16_t length;
    } rows[] = {
        {"length word 0", {0x1A, 0x00, 0x00}, FrameStatus::BadLength, 0x1A, 0},
        {"length word 1", {0x1A, 0x00, 0x01, 0x55}, FrameStatus::BadLength, 0x1A, 1},
        {"length word 2", {0xBF, 0x00, 0x02}, FrameStatus::BadLength, 0xBF, 2},
        {"first id without a row", {0xD5}, FrameStatus::UnknownId, 0xD5, 0},
        {"last id", {0xFF, 0x00, 0x10}, FrameStatus::UnknownId, 0xFF, 0},
        {"during a pause", Cat({Pause(true), Fixed1D(1), {0xE0}}), FrameStatus::UnknownId, 0xE0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Harness h;
        // The messages before the fault are handled; the faulty bytes stay, so the error repeats.
        const FrameResult r = h.Receive(Cat({Fixed1D(9), row.bytes}));
        EXPECT_EQ(r.status, row.status);
        EXPECT_EQ(r.id, row.id);
        EXPECT_EQ(r.length, row.length);
        ASSERT_FALSE(h.seen.empty());
        EXPECT_EQ(h.seen[0], Fixed1D(9));
        EXPECT_EQ(h.Receive({}).status, row.status);
        // Only Reset clears the fault here: it drops the faulty bytes and also ends a pause that
        // was still on.
        h.framer->Reset();
        EXPECT_EQ(h.framer->Count(), 0u);
        EXPECT_FALSE(h.framer->Paused());
    }
}

TEST(Framer, AMessageThatCannotFitBehindTheHeldOnesEndsThePause) {
    Harness h;
    // 64 held messages of 1000 bytes fill 64,000 bytes; the next one needs 2,000 more.
    Bytes held = Pause(true);
    for (int i = 0; i < 64; ++i) {
        const Bytes m = Variable(0xAE, 1000, uint8_t(i));
        held.insert(held.end(), m.begin(), m.end());
    }
    ASSERT_EQ(h.Receive(held).status, FrameStatus::Ok);
    EXPECT_TRUE(h.framer->Paused());
    EXPECT_EQ(h.framer->PauseOffset(), 64000u);

    const Bytes big = Variable(0xAE, 2000, 0xEE);
    // The length word in this first half is enough to decide: 64,000 held bytes plus 2,000 make
    // 66,000, more than the 65,536 the buffer holds. Waiting for the pause to end could never
    // complete the message, so the held ones are released now.
    ASSERT_EQ(h.Receive(Bytes(big.begin(), big.begin() + 1000)).status, FrameStatus::Ok);
    ASSERT_EQ(h.seen.size(), 65u); // the pause message and every held one, in order
    for (int i = 0; i < 64; ++i) EXPECT_EQ(h.seen[1 + i], Variable(0xAE, 1000, uint8_t(i))) << i;
    EXPECT_FALSE(h.framer->Paused());
    EXPECT_EQ(h.framer->Count(), 1000u); // the big message's head, moved to the front

    ASSERT_EQ(h.Receive(Bytes(big.begin() + 1000, big.end())).status, FrameStatus::Ok);
    EXPECT_EQ(h.seen.back(), big);
    EXPECT_EQ(h.framer->Count(), 0u);
}

TEST(Framer, ABufferFullOfHeldMessagesIsReleased) {
    Harness h;
    // After the pause, 65,536 bytes of complete held messages: no room is left for the pause's end.
    ASSERT_EQ(h.Receive(Pause(true)).status, FrameStatus::Ok);
    // The pause went in by itself because its 2 bytes and these 65,536 would not fit in one
    // receive. Once it is handled, its space is free again and 32 messages of 2,048 bytes fill the
    // buffer to the last byte.
    Bytes held;
    for (int i = 0; i < 32; ++i) {
        const Bytes m = Variable(0xAE, 2048, uint8_t(i));
        held.insert(held.end(), m.begin(), m.end());
    }
    ASSERT_EQ(held.size(), Framer::kCapacity);
    ASSERT_EQ(h.Receive(held).status, FrameStatus::Ok);
    EXPECT_EQ(h.seen.size(), 33u);
    EXPECT_EQ(h.seen.back(), Variable(0xAE, 2048, 31));
    EXPECT_FALSE(h.framer->Paused());
    EXPECT_EQ(h.framer->Count(), 0u);
}

TEST(Framer, ASinkThatEndsTheStream) {
    auto framer = std::make_unique<Framer>();
    const Bytes bytes = Cat({Fixed1D(1), Fixed1D(2), Fixed1D(3)});
    std::memcpy(framer->FreeSpace().data(), bytes.data(), bytes.size());
    framer->Commit(bytes.size());
    int calls = 0;
    // The first call returns true and the second false, so the third message is never handed over.
    // Stopping also empties the buffer: the unhandled 5 bytes are discarded, not kept for another
    // Process.
    auto sink = [&calls](std::span<const uint8_t>) { return ++calls < 2; };
    EXPECT_EQ(framer->Process(sink).status, FrameStatus::Stopped);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(framer->Count(), 0u);
}

} // namespace
