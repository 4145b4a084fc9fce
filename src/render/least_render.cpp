// The least forms of the renderer's managers that start-up and the application state call. The
// renderer's own code replaces them here.
#include "render/circle_trans.h"
#include "render/lighting.h"
#include "render/render_draw_manager.h"
#include "render/render_effects.h"
#include "render/render_sprites.h"

int32_t g_GlobalLightLevel = 0;
int32_t g_PersonalLightLevel = 0;

void CircleTrans::SetRadius(int) {}
void CircleTrans::SetPos(int, int) {}

bool CircleTrans::IsSeeThrough(const CObj&) {
    return false;
}
// Nothing fades yet: what the circle would draw is drawn as it is.
void DrawRleSpriteCircle(SpanFunction span, ArtRecord art, const plat::Rect& clip, int32_t x, int32_t y) {
    DrawRleSprite(span, art, clip, x, y);
}

// Nothing is lit yet: the world keeps its daylight colours.
void LightPass(const plat::Rect&) {}
void ColoredLightPass(const plat::Rect&) {}

// No effect clings to a mobile yet.
int32_t GetAttachedEffects(const CMobile&, std::span<AttachedEffect>) {
    return 0;
}

// The world background goes with the draw manager's background image, still to come.
void DrawManager::ClearBackground() {}

void thelightthingie::startup() {}
void thelightthingie::shutdown() {}
void DirtyLightArea(const CObj*) {}
