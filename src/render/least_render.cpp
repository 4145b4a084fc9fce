// The least forms of the renderer's managers that the application state calls. The renderer's own
// code replaces them here.
#include "render/circle_trans.h"
#include "render/dirty_rect.h"
#include "render/lighting.h"

int32_t g_GlobalLightLevel = 0;
int32_t g_PersonalLightLevel = 0;
int32_t g_RingOffset = 0;
int32_t g_RingColumn = 0;
int32_t g_RingRow = 0;

void CircleTrans::SetRadius(int) {}
