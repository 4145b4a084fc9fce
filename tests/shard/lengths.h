// The shard's own message-length table, for framing what a client sends and checking what a
// script builds. One row per id 0x00-0xD4; the same framing holds in both directions.
#pragma once

#include <cstdint>

namespace shard {

enum class Framing : uint8_t {
    Fixed,    // always `bytes` long, the id included
    Variable, // a big-endian u16 at offset 1 holds the whole length
    None,     // no row: nothing behind such an id can be framed
};

struct Length {
    Framing framing;
    uint16_t bytes; // the fixed length; 0 otherwise
};

Length LengthOf(uint8_t id);

} // namespace shard
