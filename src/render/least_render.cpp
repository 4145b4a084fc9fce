// The least forms of the renderer's managers that start-up and the application state call. The
// renderer's own code replaces them here.
#include "render/render_draw_manager.h"
#include "render/render_land_tile.h"
#include "render/render_mobile_frames.h"

// Land is not drawn yet; a flat tile has its diamond's box, a stretched one the same.
void CLandTile::Init(uint16_t landId, uint32_t position, int16_t tileZ) {
    SetGraphic(landId);
    SetPosition(static_cast<int16_t>(position & 0xFFFF), static_cast<int16_t>(position >> 16), tileZ);
}
bool CLandTile::IsHidden() const {
    return CDrawItem::IsHidden();
}
void CLandTile::Draw(const plat::Rect&) {}
void CLandTile::ComputeRect() {
    rect = {22 * column - 22, 22 * row - 4 * z, 22 * column + 22, 22 * row - 4 * z + 44};
}
void CStretchedLand::Init(uint16_t landId, uint32_t position, const std::array<int8_t, 4>& corners) {
    SetGraphic(landId);
    SetPosition(static_cast<int16_t>(position & 0xFFFF), static_cast<int16_t>(position >> 16), corners[0]);
}
bool CStretchedLand::IsHidden() const {
    return CDrawItem::IsHidden();
}
void CStretchedLand::Draw(const plat::Rect&) {}
void CStretchedLand::ComputeRect() {
    rect = {22 * column - 22, 22 * row - 4 * z, 22 * column + 22, 22 * row - 4 * z + 44};
}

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
