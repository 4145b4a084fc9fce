// Compression of what a game server sends: each message becomes one unit of prefix codes, most
// significant bit first, closed by the end code and zero bits up to the next byte.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace shard {

// Appends the unit for `bytes` to `out`.
void Compress(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);

} // namespace shard
