// An install of the fuzz target's own, for readers that take their data file by name: a folder made
// once per process with its install registration, where each input is written as the file the
// reader opens. The readers that read a whole file copy it into a buffer of exactly its size, so a
// read past the end is seen there; for the mapped files, PoisonPastEnd marks the rest of the last
// page, which the mapping would otherwise hand out as zeros.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace fuzzinstall {

// The install's hard-disk folder; the first call makes it and starts the file manager.
const std::filesystem::path& Hd();
// Writes bytes as the named file of the hard-disk folder; an empty span leaves it empty.
void WriteFile(const char* name, std::span<const uint8_t> bytes);
void RemoveFile(const char* name);

// Under AddressSanitizer, the bytes from the end of a mapping to the end of its page become
// unaddressable, until UnpoisonPastEnd (which must come before the mapping is closed).
void PoisonPastEnd(std::span<const uint8_t> mapping);
void UnpoisonPastEnd(std::span<const uint8_t> mapping);

} // namespace fuzzinstall
