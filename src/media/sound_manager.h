// The sound manager, as far as the options use it.
#pragma once

#include <cstdint>

namespace SoundManager {

void Enable(uint8_t on);
void SetVolume(uint8_t volume);

} // namespace SoundManager
