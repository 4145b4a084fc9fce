// "animinfo.mul" on any file: every body's walking and running steps come out at least 1.
// Input: the file.
#include "fuzz_check.h"
#include "install_sandbox.h"
#include "render/render_graphic_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinstall::WriteFile("animinfo.mul", {data, size});
    LoadAnimInfo();
    for (int32_t body = -1; body <= kAnimInfoBodies; ++body) {
        const AnimInfo info = GetAnimInfo(body);
        FUZZ_CHECK(info.walkSteps >= 1 && info.runSteps >= 1);
    }
    return 0;
}
