// The texts of the window messages: a field of n bytes read up to its first zero, since the server
// need not terminate it.
#pragma once

#include "core/byte_reader.h"

#include <algorithm>
#include <string>

inline std::string ReadTextField(ByteReader& fields, size_t n) {
    const std::span<const uint8_t> bytes = fields.ReadBytes(n);
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t{0}));
}
