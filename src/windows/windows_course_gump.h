// The course map: a map item's chart, drawn from the world picture for the standard chart art or as
// its own art otherwise, with the item's numbered pins joined by lines. While the server grants
// editing, clicks add and insert pins, drags move them or pull them off the chart, and every change
// goes to the server as a map-pin message.
#pragma once

#include "gump/gump.h"
#include "windows/windows_map_frames.h"

#include <cstdint>
#include <vector>

class CButtonGump;
class CMapItem;

class CCourseGump : public CGump {
public:
    static constexpr uint32_t kChartArt = 5021;
    static constexpr uint32_t kPinArt = 5020;
    static constexpr uint32_t kBoxArt = 5170;
    static constexpr uint32_t kClearArt = 5018;
    static constexpr uint32_t kEditOffArt = 5016;
    static constexpr uint32_t kEditOnArt = 5017;
    // Where the picture lies in the window, and how much larger the window is.
    static constexpr int32_t kImageX = 24;
    static constexpr int32_t kImageY = 31;
    static constexpr int32_t kBorderWidth = 44;
    static constexpr int32_t kBorderHeight = 61;
    static constexpr uint32_t kMaxPins = 50;
    // The ramp the picture's density is coloured with.
    static constexpr int32_t kDensityHue = 348;
    enum PinAction : uint8_t {
        kAdd = 1,
        kInsert = 2,
        kMove = 3,
        kRemove = 4,
        kClear = 5,
        kToggleEdit = 6,
        kEditMode = 7,
        kEditDenied = 8
    };

    CCourseGump(int32_t x, int32_t y, uint32_t art, CObj* mapItem, uint16_t x0, uint16_t y0, uint16_t x1,
                uint16_t y1, uint16_t imageWidth, uint16_t imageHeight);
    ~CCourseGump() override;

    bool IsCourseGump() const override { return true; }
    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;

    // Frame 0 anew: the chart, the legs, the pins, the insert hint.
    void DrawMap();
    void AddPinAt(int32_t x, int32_t y);
    void StartPinDrag(int32_t x, int32_t y);
    // The server's answer to a toggle: the toggle shows it, the clear button only while editing.
    void SetEditMode(bool on);
    // A map-pin message about this map; x and y are window coordinates (kImageX, kImageY travel as
    // 0, 0).
    void SendPinEdit(uint8_t action, int32_t pin, int32_t x, int32_t y) const;

    CMapItem* map = nullptr;
    uint32_t chartArt = 0;
    uint16_t regionX0 = 0, regionY0 = 0, regionX1 = 0, regionY1 = 0;
    uint16_t imageWidth = 0, imageHeight = 0;
    std::vector<uint16_t> frame;
    std::vector<uint16_t> minimisedFrame;
    std::vector<uint16_t> backup;
    bool editMode = false;
    bool hintShown = false;
    int32_t hintX = 0, hintY = 0;
    CButtonGump* clearButton = nullptr;
    CButtonGump* editToggle = nullptr;

private:
    struct Neighbour {
        int32_t x = 0, y = 0;
        // Counting from 1.
        int32_t number = 0;
    };
    void drawPicture();
    void drawPins();
    void drawRubberBand(int32_t x, int32_t y);
    // The pin under the point, or -1.
    int32_t pinAt(int32_t x, int32_t y) const;
    // The index of the second pin of the leg within reach of the point, or -1.
    int32_t legAt(int32_t x, int32_t y, bool boxTest) const;
    bool inFrame(int32_t x, int32_t y) const;

    int32_t grabbed = -1;
    int32_t grabbedX = 0, grabbedY = 0;
    std::vector<Neighbour> neighbours;
    bool legHidden = false;
    // The leg drawMap leaves out while a pin is dragged: from pin hiddenFrom to the next.
    int32_t hiddenFrom = -1;
    bool rubberBand = false;
    bool dragStarted = false;
    PressClicks clicks;
};

void ClearCourse(CGump* gump);
void ToggleCourseEdit(CGump* gump);
