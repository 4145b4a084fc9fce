// The scene's answer to an art image the server replaced.
#include "render/render_art_update.h"
#include "scene/scene_draw_manager.h"

void SceneLandArtChanged(uint16_t artId) {
    DrawManager::DirtyLandByArt(artId);
}

void SceneStaticArtChanged(uint16_t graphic) {
    DrawManager::ReAddByGraphic(graphic);
}
