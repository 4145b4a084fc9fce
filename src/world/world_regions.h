// Regions: the records of "regions.mul", read at start-up into a table indexed by region number and
// kept until exit. The server's region message fills the same record layout.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

constexpr int32_t kRegionCount = 8192;
constexpr size_t kRegionTextChars = 40;

struct RegionRecord {
    std::array<char, kRegionTextChars> firstText{};
    std::array<uint16_t, 6> values{};
    std::array<char, kRegionTextChars> secondText{};
    std::array<uint16_t, 3> moreValues{};
    uint8_t byteValue = 0;
    uint16_t lastValue = 0;

    // Zeroes every field.
    void Clear();
    // The texts up to their first zero, at most 40 characters.
    std::string_view FirstText() const;
    std::string_view SecondText() const;
};

// The three layouts of the file, chosen by its first u16: below 0xFACE, equal, above.
enum class RegionLayout : uint8_t { A, B, C };

struct ParsedRegion {
    int16_t number = 0;
    RegionRecord record;
};

// Every whole record of a "regions.mul" image, in file order, at most 8192, with the layout the
// file uses. A record cut by the end of the file is left out.
std::vector<ParsedRegion> ParseRegions(std::span<const uint8_t> bytes, RegionLayout* layout);

namespace RegionManager {

void startup();
void shutdown();
// Reads the file into the table; a record stands under its number, a later one replacing an
// earlier. Numbers outside 0 ... 8191 are reported and skipped.
void readRegionsIntoMemory();
// Null where no record was read.
const RegionRecord* GetRegion(int32_t number);

} // namespace RegionManager
