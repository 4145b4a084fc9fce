// The message readers on any message: a read that fits gives the message's bytes and advances, a
// read past the end fails and changes nothing, and no read leaves the message's bytes.
// Input: byte 0 gives the length of a script of reads (below 32), the script follows, and the rest is
// the message from its id on. It ends where the input ends, so a sanitizer sees any read beyond it.
#include "core/byte_reader.h"
#include "fuzz_check.h"
#include "net/message_fields.h"

#include <algorithm>
#include <span>

namespace {

uint64_t BigEndian(std::span<const uint8_t> bytes) {
    uint64_t v = 0;
    for (uint8_t b : bytes) v = v << 8 | b;
    return v;
}

uint64_t LittleEndian(std::span<const uint8_t> bytes) {
    uint64_t v = 0;
    for (size_t i = bytes.size(); i-- > 0;) v = v << 8 | bytes[i];
    return v;
}

// The positioned readers of a handler: Packet::Read* at header size + pos.
void RunFieldReads(std::span<const uint8_t> script, std::span<const uint8_t> message) {
    const size_t header = Packet::HeaderSize(message);
    uint32_t pos = 0;
    for (uint8_t op : script) {
        const uint32_t before = pos;
        const uint32_t widths[] = {1, 2, 4, uint32_t{op} >> 2};
        const uint32_t width = widths[op & 3];
        const bool fits = header + before + width <= message.size();
        const std::span<const uint8_t> expected =
            fits ? message.subspan(header + before, width) : message.first(0);
        bool ok = false;
        uint64_t value = 0;
        switch (op & 3) {
        case 0: {
            uint8_t v = 0xAA;
            ok = Packet::ReadByte(message, pos, v);
            value = v;
            break;
        }
        case 1: {
            uint16_t v = 0xAAAA;
            ok = Packet::ReadShort(message, pos, v);
            value = v;
            break;
        }
        case 2: {
            uint32_t v = 0xAAAAAAAA;
            ok = Packet::ReadLong(message, pos, v);
            value = v;
            break;
        }
        default: {
            std::span<const uint8_t> v = message;
            ok = Packet::ReadData(message, pos, v, width);
            FUZZ_CHECK(v.size() == expected.size());
            FUZZ_CHECK(v.empty() || v.data() == expected.data());
            value = BigEndian(v.first(std::min<size_t>(v.size(), 8)));
            break;
        }
        }
        FUZZ_CHECK(ok == fits);
        FUZZ_CHECK(pos == (ok ? before + width : before));
        FUZZ_CHECK(value == BigEndian(expected.first(std::min<size_t>(expected.size(), 8))));
    }
}

// The one reader of a whole message, checked against a plain cursor: once a read fails, every
// later read fails too and yields nothing.
void RunReaderScript(std::span<const uint8_t> script, std::span<const uint8_t> message) {
    ByteReader reader = Packet::Fields(message);
    bool failed = Packet::HeaderSize(message) > message.size();
    size_t cursor = failed ? 0 : Packet::HeaderSize(message);
    FUZZ_CHECK(reader.Failed() == failed);
    for (uint8_t op : script) {
        const size_t n = op >> 3;
        if ((op & 7) == 7) {
            // An absolute move, sometimes just past the end.
            const size_t target = n % (message.size() + 2);
            reader.Seek(target);
            failed = failed || target > message.size();
            if (!failed) cursor = target;
            FUZZ_CHECK(reader.Failed() == failed);
            continue;
        }
        const size_t widths[] = {1, 2, 4, 2, 4, n, n};
        const size_t width = widths[op & 7];
        const bool fits = !failed && width <= message.size() - cursor;
        const std::span<const uint8_t> expected = fits ? message.subspan(cursor, width) : message.first(0);
        switch (op & 7) {
        case 0:
            FUZZ_CHECK(reader.ReadU8() == BigEndian(expected));
            break;
        case 1:
            FUZZ_CHECK(reader.ReadU16BE() == BigEndian(expected));
            break;
        case 2:
            FUZZ_CHECK(reader.ReadU32BE() == BigEndian(expected));
            break;
        case 3:
            FUZZ_CHECK(reader.ReadU16LE() == LittleEndian(expected));
            break;
        case 4:
            FUZZ_CHECK(reader.ReadU32LE() == LittleEndian(expected));
            break;
        case 5: {
            const std::span<const uint8_t> bytes = reader.ReadBytes(n);
            FUZZ_CHECK(bytes.size() == expected.size());
            FUZZ_CHECK(bytes.empty() || bytes.data() == expected.data());
            break;
        }
        default:
            reader.Skip(n);
            break;
        }
        if (fits) cursor += width;
        failed = failed || !fits;
        FUZZ_CHECK(reader.Failed() == failed);
        FUZZ_CHECK(reader.Remaining() == (failed ? 0 : message.size() - cursor));
        if (!failed) FUZZ_CHECK(reader.Position() == cursor);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t scriptLength = std::min<size_t>(data[0] % 32, size - 1);
    const std::span<const uint8_t> script(data + 1, scriptLength);
    const std::span<const uint8_t> message(data + 1 + scriptLength, size - 1 - scriptLength);
    RunFieldReads(script, message);
    RunReaderScript(script, message);
    return 0;
}
