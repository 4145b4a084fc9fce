// "animinfo.mul": two signed bytes per body, the steps per tile when walking and when running.
#include "core/file_manager.h"
#include "platform/msgbox.h"
#include "render/render_graphic_manager.h"

#include <algorithm>
#include <array>

namespace {

std::array<AnimInfo, kAnimInfoBodies> g_AnimInfo;

constexpr const char* kCorruptText = "Your \"animinfo.mul\" file is corrupted!\n"
                                     "You will need to recopy it from the original CD.\n\n"
                                     "Defaulting settings temporarily...";

// A negative count would slow a mobile to a standstill or reverse it; 1 is the slowest sane step.
int8_t atLeastOne(uint8_t stored) {
    return std::max<int8_t>(static_cast<int8_t>(stored), 1);
}

} // namespace

void LoadAnimInfo() {
    g_AnimInfo.fill(AnimInfo{});
    std::FILE* file = FileManager::open("animinfo.mul", "rb");
    if (file == nullptr) return;
    std::array<uint8_t, kAnimInfoBodies * 2> bytes{};
    // Records past a short file's end count as damaged, as a zero byte does.
    const size_t got = FileManager::read(bytes.data(), 1, bytes.size(), file);
    bool damaged = false;
    for (size_t i = 0; i < g_AnimInfo.size(); ++i) {
        const uint8_t walk = bytes[2 * i];
        const uint8_t run = bytes[2 * i + 1];
        if (2 * i + 1 >= got || walk == 0 || run == 0) {
            damaged = true;
            continue;
        }
        g_AnimInfo[i] = AnimInfo{atLeastOne(walk), atLeastOne(run)};
    }
    if (damaged)
        plat::messageBox(nullptr, kCorruptText, "File Error", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    FileManager::close(file);
}

AnimInfo GetAnimInfo(int32_t body) {
    if (body < 0 || body >= kAnimInfoBodies) return AnimInfo{};
    return g_AnimInfo[static_cast<size_t>(body)];
}
