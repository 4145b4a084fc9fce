// "hues.mul" on any file: the table loads, every stored colour is visible, and nothing is read past
// the file.
// Input: the file.
#include "fuzz_check.h"
#include "install_sandbox.h"
#include "render/render_hues.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinstall::WriteFile(HueManager::kHueFileName, {data, size});
    HueManager::g_pHueManager = std::make_unique<HueManager::CHueManager>();
    for (int32_t row = -1; row <= HueManager::kHueCount; ++row) {
        const uint16_t* colours = HueManager::HueRow(row);
        for (int c = 0; c < HueManager::kHueColours; ++c) FUZZ_CHECK(colours[c] != 0 && colours[c] < 0x8000);
    }
    HueManager::g_pHueManager.reset();
    return 0;
}
