#include "net/framer.h"

#include "core/time_source.h"
#include "net/huffman.h"
#include "net/length_table.h"
#include "net/message_fields.h"
#include "net/net_test_hooks.h"

#include <cstring>
#include <memory>

namespace {

// Bytes the message at the front of `bytes` needs before it can be framed: its length once the
// header is there, else the header. An error for a message that can never be framed.
struct Need {
    size_t bytes;
    FrameResult error;
};

Need messageNeed(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return {1, {}};
    const uint8_t id = bytes[0];
    const MessageLength length = LookupMessageLength(id);
    switch (length.kind) {
    case LengthKind::Fixed:
        return {length.length, {}};
    case LengthKind::Variable: {
        if (bytes.size() < 3) return {3, {}};
        const uint16_t word = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
        if (word < 3) return {0, {FrameStatus::BadLength, id, word}};
        return {word, {}};
    }
    case LengthKind::Unknown:
        break;
    }
    return {0, {FrameStatus::UnknownId, id, 0}};
}

} // namespace

DispatchBudget::DispatchBudget(uint32_t limitMs) : start_(g_TimeSource()), limitMs_(limitMs) {}

bool DispatchBudget::Spent() const {
    return handed_ > 0 && g_TimeSource() - start_ >= limitMs_;
}

void Framer::Reset() {
    count_ = 0;
    pauseOffset_ = 0;
    paused_ = false;
    held_.clear();
}

bool Framer::Release(MessageSink sink, DispatchBudget* budget) {
    paused_ = false;
    size_t released = 0;
    for (; released < held_.size(); ++released) {
        if (budget != nullptr && budget->Spent()) break;
        if (budget != nullptr) budget->Handed();
        const Held& h = held_[released];
        if (!sink(std::span<const uint8_t>(buffer_.data() + h.offset, h.length))) return false;
    }
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(released));
    return true;
}

FrameResult Framer::Process(MessageSink sink, DispatchBudget* budget) {
    // [0, live) is done; [live, pos) holds held messages during a pause; [pos, count_) is unframed.
    size_t live = 0;
    size_t pos = pauseOffset_;
    FrameResult result;
    // Held messages that the end of a pause released while the budget lasted go before what follows.
    if (!paused_ && !held_.empty()) {
        if (!Release(sink, budget)) {
            Reset();
            return {FrameStatus::Stopped};
        }
        if (held_.empty()) live = pos;
    }
    while (held_.empty() || paused_) {
        const std::span<const uint8_t> rest(buffer_.data() + pos, count_ - pos);
        const Need need = messageNeed(rest);
        if (need.error.status != FrameStatus::Ok) {
            result = need.error;
            break;
        }
        // A message that cannot fit behind the held ones ends the pause; it then starts at the front.
        if (paused_ && (pos - live) + need.bytes > kCapacity) {
            if (!Release(sink, budget)) {
                Reset();
                return {FrameStatus::Stopped};
            }
            if (!held_.empty()) break;
            live = pos;
        }
        if (rest.size() < need.bytes) break;

        if (!paused_ && budget != nullptr && budget->Spent()) {
            result.deferred = true;
            break;
        }
        const std::span<const uint8_t> message = rest.first(need.bytes);
        const bool isPause = message[0] == kPauseId;
        const bool pauseOn = isPause && message.size() > 1 && message[1] != 0;
        pos += message.size();
        if (paused_) {
            // A second pause during a pause is dropped; the held region simply covers it.
            if (!isPause) {
                held_.push_back(
                    {static_cast<uint32_t>(pos - message.size()), static_cast<uint32_t>(message.size())});
            } else if (!pauseOn) {
                if (!Release(sink, budget)) {
                    Reset();
                    return {FrameStatus::Stopped};
                }
                if (!held_.empty()) break;
                live = pos;
            }
            continue;
        }
        if (budget != nullptr) budget->Handed();
        if (!sink(message)) {
            Reset();
            return {FrameStatus::Stopped};
        }
        paused_ = pauseOn;
        live = pos;
    }

    // What the budget left of a released pause keeps its place at the front.
    if (!paused_ && !held_.empty()) result.deferred = true;
    if (live > 0) {
        std::memmove(buffer_.data(), buffer_.data() + live, count_ - live);
        count_ -= live;
        for (Held& h : held_) h.offset -= static_cast<uint32_t>(live);
    }
    pauseOffset_ = pos - live;
    return result;
}

void FuzzReceivePath(std::span<const uint8_t> data) {
    if (data.empty()) return;
    const bool game = data[0] & 1;
    const size_t chunk = 1 + (data[0] >> 1) * 37;
    data = data.subspan(1);

    auto framer = std::make_unique<Framer>();
    HuffmanDecoder decoder;
    std::vector<uint8_t> raw;
    uint32_t sum = 0;
    auto sink = [&sum](std::span<const uint8_t> message) {
        ByteReader fields = Packet::Fields(message);
        while (fields.Remaining() >= 4) sum += fields.ReadU32BE();
        sum += fields.ReadU8();
        return true;
    };
    while (!data.empty()) {
        const size_t n = std::min(chunk, data.size());
        const std::span<const uint8_t> received = data.first(n);
        data = data.subspan(n);
        if (game) {
            raw.insert(raw.end(), received.begin(), received.end());
            const HuffmanStep step = decoder.Decode(raw, framer->FreeSpace());
            framer->Commit(step.produced);
            raw.erase(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(step.consumed));
        } else {
            const size_t fit = std::min(received.size(), framer->FreeSpace().size());
            std::memcpy(framer->FreeSpace().data(), received.data(), fit);
            framer->Commit(fit);
        }
        if (framer->Process(sink).status != FrameStatus::Ok) return;
    }
    static_cast<void>(sum);
}
