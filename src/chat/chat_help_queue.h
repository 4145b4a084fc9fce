// The game masters' help queue, as far as the world view uses it.
#pragma once

#include <cstdint>

constexpr uint32_t kNoHelpQueueSelection = 0xFFFFFFFF;

// The mobile whose help call the game master picked on the queue's page; kNoHelpQueueSelection for
// none. The world view draws that mobile highlighted.
extern uint32_t HelpQueueSelection;
