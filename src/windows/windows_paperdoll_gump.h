// The paperdoll: a mobile as a full-length figure with everything it wears, drawn from gump art, its
// title below; the player's own carries the column of buttons that open the main windows. Items are
// lifted off it by a drag and equipped by dropping them on it (the drop is the drag picture's).
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>

class CMobile;

class CPaperdollGump : public CGump {
public:
    // parent, frameCount, width and height are not used: the size is gump art 2000's.
    CPaperdollGump(int32_t x, int32_t y, CGump* parent, CObj* owner, int32_t frameCount, int32_t width,
                   int32_t height, const char* title, uint8_t flags);
    ~CPaperdollGump() override;

    void SetNeedsRedraw() { needsRedraw = true; }
    // The layer whose worn item's gump art has an opaque pixel at the window point, or -1. Hair
    // and facial hair are never hit; the backpack only with includeBackpack.
    int32_t GetLayerAt(int32_t x, int32_t y, bool includeBackpack);
    // Rebuilds frame 0.
    void Redraw();
    // The mobile shown while it lives; null once it is gone.
    CMobile* Mobile() const;
    void SetWarArts(std::array<uint16_t, 3> arts);

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    bool AcceptsDrop() const override { return true; }
    bool IsPaperdollGump() const override { return true; }

    bool isPlayer = false;
    CGump* warButton = nullptr;
    // -1 none; kMailbagLayer the mailbag.
    int32_t highlightedLayer = -1;
    bool mailbagPressed = false;
    // The item a drag would equip, drawn faintly on the highlighted empty layer.
    bool showsDraggedItem = false;
    char title[60] = {};
    int32_t dragStarted = 0;
    int32_t buttonDown = 0;
    uint32_t firstClickTime = 0;
    int32_t clickState = 0;
    int32_t mailbagArt = 0;
    bool needsRedraw = true;
    // The loaded desktop gave the player's paperdoll its place.
    bool placedByDesktop = false;

    static constexpr int32_t kMailbagLayer = 65535;

private:
    // The status button always; the player's own column of buttons and the minimise spot.
    void addButtons(uint8_t flags);
    void startDrag();
    void singleClick(int32_t x, int32_t y);
    void doubleClick(int32_t x, int32_t y);
};

// The 25 drawn layers, bottom to top. The second order draws layer 19 after 15; hit testing always
// walks it from its end.
extern const std::array<uint8_t, 25> kPaperdollDrawOrder;
extern const std::array<uint8_t, 25> kPaperdollAltDrawOrder;
// Whether the mobile's worn items hide the layer (a robe over the tunic, a helm over the hair).
bool PaperdollLayerHidden(const CMobile& mobile, int32_t layer);
// The draw order the mobile's worn items choose.
const std::array<uint8_t, 25>& PaperdollDrawOrder(const CMobile& mobile);

// The open paperdoll of the mobile; null when none.
CPaperdollGump* FindPaperdoll(const CObj* mobile);
// Every paperdoll of the mobile closes (it is being destroyed).
void ClosePaperdollsOf(const CObj* mobile);
// Registers the paperdoll with the gump factory.
void InstallPaperdollWindows();
