// Cuts the received stream into messages with the length table and runs the pause of message 0x33:
// while a pause is in force the messages behind it are held, in order and in place, and handed on
// when the pause ends. Messages are consumed by offset and the buffer is compacted once per call,
// so the cost per message does not depend on how many sit in the buffer.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

// Takes one complete message, a view valid only during the call. Returning false ends the stream:
// the framer drops everything it holds, as for a closed connection.
class MessageSink {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, MessageSink>)
        MessageSink(F&& f) // implicit on purpose, so that a lambda can be passed as it is
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, std::span<const uint8_t> m) -> bool {
              return (*static_cast<std::remove_reference_t<F>*>(o))(m);
          }) {}

    bool operator()(std::span<const uint8_t> message) const { return call_(object_, message); }

private:
    void* object_;
    bool (*call_)(void*, std::span<const uint8_t>);
};

enum class FrameStatus : uint8_t {
    Ok,        // every complete message handed on; an incomplete tail waits for more bytes
    UnknownId, // an id without a row in the length table
    BadLength, // a length word below 3, shorter than the id and the word themselves
    Stopped,   // the sink ended the stream
};

// A protocol error leaves the offending bytes at the front of the unframed data: the caller reports
// it, closes the connection and runs its loss path.
struct FrameResult {
    FrameStatus status = FrameStatus::Ok;
    uint8_t id = 0;      // the offending message's id
    uint16_t length = 0; // its length word, for BadLength
    // The budget ran out with complete messages still in the buffer; they go on the next call.
    bool deferred = false;
};

// Bounds the time one poll spends handing messages on, read from the program's time source: once
// the limit has passed since the budget was made, the messages not yet handed on wait in the
// buffer, in order, for the next poll, so that a flood of messages is spread over frames instead of
// holding one. At least one message goes per poll, so the stream always moves.
class DispatchBudget {
public:
    explicit DispatchBudget(uint32_t limitMs);
    bool Spent() const;
    void Handed() { ++handed_; }

private:
    uint32_t start_;
    uint32_t limitMs_;
    uint32_t handed_ = 0;
};

class Framer {
public:
    static constexpr uint32_t kCapacity = 65536;
    static constexpr uint8_t kPauseId = 0x33;

    // Where received (or decoded) bytes go, then Commit with how many arrived.
    std::span<uint8_t> FreeSpace() { return {buffer_.data() + count_, kCapacity - count_}; }
    void Commit(size_t n) { count_ += std::min(n, kCapacity - count_); }

    // Hands every complete message to the sink in order, then moves the bytes still needed to the
    // front. Outside a pause every message reaches the sink, 0x33 included (its dispatch only counts
    // it); a 0x33 with a non-zero second byte then starts a pause. During a pause messages are held,
    // a further 0x33 with a non-zero byte is dropped, and one with a zero byte ends the pause: the
    // held messages reach the sink in arrival order, and neither 0x33 does. A message that cannot fit
    // behind the held ones, or a buffer full of them, ends the pause the same way. With a budget,
    // a spent one stops the handing on before the next message outside a pause or the next held
    // one released by the end of a pause; the rest waits, in order, for the next call.
    FrameResult Process(MessageSink sink, DispatchBudget* budget = nullptr);
    // Forgets the stream: buffered bytes, held messages and the pause.
    void Reset();

    bool Paused() const { return paused_; }
    // Bytes at the front taken by the pause: held messages and pause messages dropped among them.
    size_t PauseOffset() const { return pauseOffset_; }
    size_t Count() const { return count_; }

private:
    struct Held {
        uint32_t offset;
        uint32_t length;
    };

    // Hands on held messages while the budget lasts; what it leaves stays held, with the pause over.
    bool Release(MessageSink sink, DispatchBudget* budget);

    std::array<uint8_t, kCapacity> buffer_;
    size_t count_ = 0;
    size_t pauseOffset_ = 0;
    bool paused_ = false;
    std::vector<Held> held_;
};
