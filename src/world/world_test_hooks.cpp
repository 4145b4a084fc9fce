/*
 * Writes the world's globals directly, so that tests can set up a scene without the messages
 * behind it. Values are stored as given, without a range check.
 */
#include "world/world_test_hooks.h"

#include "world/world_map_manager.h"
#include "world/world_movement.h"
#include "world/world_object_manager.h"
#include "world/world_placement_preview.h"
#include "world/world_seasons.h"

void SetPlayerForTest(std::unique_ptr<CPlayerMobile> player) {
    g_pPlayerObject = std::move(player);
}

void SetSeasonForTest(int32_t season) {
    g_Season = season;
}

void SetCurrentFacetForTest(uint8_t facet) {
    g_CurrentFacet = facet;
}

void SetOpponentForTest(uint32_t serial) {
    g_OpponentSerial = serial;
}

void StartPlacementPreviewForTest() {
    // A preview still held is replaced.
    g_pPlacementPreview = std::make_unique<PlacementPreview>();
}
