// The placement preview and the marked mobiles, as far as start-up, targeting and war mode use them.
#pragma once

#include <cstdint>
#include <memory>

class PlacementPreview {
public:
    // True when a preview list exists but is not active (the click is consumed); an active preview
    // is freed and answers false, as does no list.
    bool Cancel();
    // Deletes the preview objects of the object manager.
    void DeleteObjects();
    // A preview list exists: every redraw builds its objects at the tile under the pointer first
    // and deletes them afterwards.
    bool HasList() const;
    void BuildAt(int32_t tileX, int32_t tileY);
    // The height the preview objects stand at.
    int32_t CurrentZ() const;
};

// Null while there is no preview.
extern std::unique_ptr<PlacementPreview> g_pPlacementPreview;

namespace MarkedMobileList {

void Init();
// Unmarks and redraws every marked mobile.
void Clear();

} // namespace MarkedMobileList
