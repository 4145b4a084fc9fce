// The least forms of the renderer's managers that start-up and the application state call. The
// renderer's own code replaces them here.
#include "render/render_draw_manager.h"
#include "render/render_mobile_frames.h"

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
std::span<const uint8_t> EquipmentDrawOrder(uint8_t) {
    return {};
}
uint16_t MountAnimationBody(uint16_t) {
    return 0;
}
bool IsSittingOnChair(const CMobile&) {
    return false;
}
// The world background goes with the draw manager's background image, still to come.
void DrawManager::ClearBackground() {}
