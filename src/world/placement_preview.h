// The placement preview and the marked mobiles, as far as start-up, targeting and war mode use them.
#pragma once

#include <memory>

class PlacementPreview {
public:
    // True when a preview list exists but is not active (the click is consumed); an active preview
    // is freed and answers false, as does no list.
    bool Cancel();
    // Deletes the preview objects of the object manager.
    void DeleteObjects();
};

// Null while there is no preview.
extern std::unique_ptr<PlacementPreview> g_pPlacementPreview;

namespace MarkedMobileList {

void Init();
// Unmarks and redraws every marked mobile.
void Clear();

} // namespace MarkedMobileList
