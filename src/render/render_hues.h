// The hue table: 3000 entries of 32 colours that recolour a graphic by the brightness of a pixel's
// channel. It is read from "hues.mul" at start-up; version patches and the server may replace
// groups of entries afterwards. Every stored colour is non-zero with bit 15 clear, so a hued pixel
// is never transparent.
//
// A hue number h from the server (1 ... 3000, 0 = none) selects row h - 1; effects use their hue
// value as the row itself. Readers go through HueRow, which turns a row outside the table into row 0.
#pragma once

#include "core/version_patch.h"

#include <cstdint>
#include <memory>
#include <span>

namespace HueManager {

constexpr int32_t kHueCount = 3000;
constexpr int32_t kHueColours = 32;
constexpr int32_t kHueGroupEntries = 8;
constexpr const char* kHueFileName = "hues.mul";

// Same layout as a patch block's entry: 32 colours (darkest first), the first and last colour of
// the entry's range as the file gives them, and the name.
using HueEntry = HuePatchEntry;

// Construction reads the table (the start-up step "HueManager::CHueManager") and takes the version
// patches' hue blocks; destruction clears the table and gives the patch hook back.
class CHueManager {
public:
    CHueManager();
    ~CHueManager();
    CHueManager(const CHueManager&) = delete;
    CHueManager& operator=(const CHueManager&) = delete;
};
extern std::unique_ptr<CHueManager> g_pHueManager;

// Replaces entries first ... first + size - 1; entries past the table are dropped. Colours that
// are 0 or have bit 15 set are stored as 1.
void ReplaceEntries(int32_t first, std::span<const HueEntry> entries);

const HueEntry& GetEntry(int32_t row);

namespace detail {
extern HueEntry g_Table[kHueCount];
}

// The 32 colours of a row; rows outside the table give row 0.
inline const uint16_t* HueRow(int32_t row) {
    const uint32_t index = static_cast<uint32_t>(row) < static_cast<uint32_t>(kHueCount) ? row : 0;
    return detail::g_Table[index].colours.data();
}

} // namespace HueManager
