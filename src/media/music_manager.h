// The music manager, as far as the options use it.
#pragma once

#include <cstdint>

namespace MusicManager {

void Enable(uint8_t on);
void SetVolume(uint8_t volume);

} // namespace MusicManager
