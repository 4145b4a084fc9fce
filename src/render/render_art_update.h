// What the scene does when the server replaces an art image: the kit stores the image, the scene,
// which files the world's items, defines these (scene/scene_art_update.cpp).
#pragma once

#include <cstdint>

// Every land tile with this land art is dirtied.
void SceneLandArtChanged(uint16_t artId);
// Every object drawn with this static graphic is filed again, so that its sort key and rectangle
// follow the new image.
void SceneStaticArtChanged(uint16_t graphic);
