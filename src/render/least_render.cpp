// The least forms of the renderer's managers that the application state calls. The renderer's own
// code replaces them here.
#include "render/circle_trans.h"
#include "render/lighting.h"
#include "render/render_mobile_frames.h"

int32_t g_GlobalLightLevel = 0;
int32_t g_PersonalLightLevel = 0;

void CircleTrans::SetRadius(int) {}
void CircleTrans::SetPos(int, int) {}

bool CircleTrans::IsSeeThrough(const CObj&) {
    return false;
}

// Nothing is lit yet: the world keeps its daylight colours.
void LightPass(const plat::Rect&) {}
void ColoredLightPass(const plat::Rect&) {}

// Mobiles and corpses have no frames yet, so only their rectangles could be picked, and nothing is.
AnimFrame CurrentMobileFrame(const CMobile&, uint16_t, bool* mirror) {
    if (mirror != nullptr) *mirror = false;
    return {};
}
void GetMobileAnchor(const CMobile&, int32_t* anchorX, int32_t* anchorY) {
    if (anchorX != nullptr) *anchorX = 0;
    if (anchorY != nullptr) *anchorY = 0;
}
AnimFrame CurrentCorpseFrame(const CCorpse&, bool* mirror) {
    if (mirror != nullptr) *mirror = false;
    return {};
}
uint16_t MountAnimationBody(uint16_t) {
    return 0;
}
bool IsSittingOnChair(const CMobile&) {
    return false;
}
