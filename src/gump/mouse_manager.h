// The mouse manager, as far as targeting uses it.
#pragma once

namespace MouseManager {

constexpr int kNormalCursor = 17;
constexpr int kTargetCursor = 19;

void SetCursor(int index);

} // namespace MouseManager
