// Framing and dispatch on any stream. The receive path as a connection runs it (decompression,
// framing, every message read through the bounded field reader); the framing alone with a sink that
// checks each message it is handed against the length table and the pause; then a connection in a
// sandboxed world, whose messages go to the real handlers.
// Input: byte 0 as for FuzzReceivePath (bit 0 a compressed game stream, the rest the receive size),
// and as DispatchInWorld reads it; the rest is the stream.
#include "fuzz_check.h"
#include "net/framer.h"
#include "net/length_table.h"
#include "net/net_test_hooks.h"
#include "receive_world.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

namespace {

void CheckFraming(std::span<const uint8_t> stream, size_t receive) {
    auto framer = std::make_unique<Framer>();
    auto sink = [&framer](std::span<const uint8_t> message) {
        FUZZ_CHECK(!message.empty());
        const MessageLength length = LookupMessageLength(message[0]);
        FUZZ_CHECK(length.kind != LengthKind::Unknown);
        if (length.kind == LengthKind::Fixed) {
            FUZZ_CHECK(message.size() == length.length);
        } else {
            FUZZ_CHECK(message.size() >= 3);
            FUZZ_CHECK(message.size() == (size_t{message[1]} << 8 | message[2]));
        }
        // Pause messages never wait in the queue: the sink sees one only outside a pause.
        if (message[0] == Framer::kPauseId) FUZZ_CHECK(!framer->Paused());
        return true;
    };
    while (!stream.empty()) {
        const std::span<uint8_t> space = framer->FreeSpace();
        const size_t n = std::min({receive, stream.size(), space.size()});
        std::memcpy(space.data(), stream.data(), n);
        framer->Commit(n);
        stream = stream.subspan(n);
        const FrameResult result = framer->Process(sink);
        FUZZ_CHECK(result.status != FrameStatus::Stopped);
        if (result.status == FrameStatus::UnknownId) {
            FUZZ_CHECK(LookupMessageLength(result.id).kind == LengthKind::Unknown);
        }
        if (result.status == FrameStatus::BadLength) FUZZ_CHECK(result.length < 3);
        if (result.status != FrameStatus::Ok) return;
        FUZZ_CHECK(framer->PauseOffset() <= framer->Count());
        // Every message fits the buffer, and held ones are released before they fill it: after a
        // pass there is always room for more bytes, or the stream would stall.
        FUZZ_CHECK(!framer->FreeSpace().empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    FuzzReceivePath(input);
    if (size >= 2 && (data[0] & 1) == 0) CheckFraming(input.subspan(1), 1 + (size_t{data[0]} >> 1) * 37);
    static_cast<void>(DispatchInWorld(input));
    return 0;
}
