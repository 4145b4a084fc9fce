// Test hooks of the foundation: read-backs of state no caller needs, and returns to the start.
#pragma once

#include "core/data_cache.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VHReport {
// The text of the last report, and a return to the state before the first start (file closed,
// instance object released).
std::string_view lastText();
void resetForTests();
} // namespace VHReport

namespace MonochromeMonitor {
void resetForTests();
} // namespace MonochromeMonitor

// The configuration's values back to their start, the once-a-run check and the translation client's
// settings included.
void resetConfigForTests();

namespace CDHDCache {
// The cache file as mapped (empty without one), its name, and a data file's mapping.
std::span<const uint8_t> CacheFileBytes();
const char* CacheFileName();
std::span<const uint8_t> DataFileBytes(DataFileId file);
bool IsFromHardDisk(DataFileId file);
} // namespace CDHDCache

namespace FileManager {
// The table of open files as it is now.
struct OpenFileInfo {
    std::string givenName;
    std::string actualName;
    std::string accessMode;
    int openStreams = 0;
    int32_t timesOpened = 0;
    int64_t size = 0;
    int32_t reads = 0;
};
std::vector<OpenFileInfo> openFiles();
} // namespace FileManager

// Where the player stands, as the log-in confirmation, the world's entry and a log-out leave it.
void SetInWorldForTest(bool inWorld);
void SetInGameForTest(bool inGame);
void SetPlayerSerialForTest(uint32_t serial);
