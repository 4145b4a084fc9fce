// The course map window: the chart picture, the pins and legs over it, the clicks and drags that
// edit the course, and the map-pin messages each edit sends.
#include "windows/windows_course_gump.h"

#include "core/config_file.h"
#include "core/file_manager.h"
#include "core/game_flags.h"
#include "core/mmf.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "platform/input.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_hues.h"
#include "render/render_pixels.h"
#include "windows/windows_course_picture.h"
#include "windows/windows_map_frames.h"
#include "windows/windows_object_windows.h"
#include "world/world_items.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kMinimisedWidth = 40;
constexpr int32_t kMinimisedHeight = 20;
constexpr uint16_t kMinimisedFill = 0x1414;
constexpr uint16_t kLegColour = 0x7FFF;
constexpr int32_t kNumberFont = 3;
// In pixels, and exclusive: legDistance rejects a distance of exactly 10, and legAt starts its
// search from this value.
constexpr int32_t kReach = 10;
constexpr int32_t kBoxSlack = 9;
constexpr int32_t kDragStart = 5;

BitmapBuf bitmapOf(std::vector<uint16_t>& pixels, int32_t w, int32_t h) {
    return {static_cast<uint16_t>(w), static_cast<uint16_t>(h), pixels};
}

// How far the point lies from the leg a-b, when both its projections fall on the leg; a leg of two
// equal pins is measured to the second moved by (1, 1).
bool legDistance(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t px, int32_t py, double* distance) {
    // Without the shift the length would be 0 and the divisions below would have no meaning.
    if (ax == bx && ay == by) {
        ++bx;
        ++by;
    }
    const double dx = bx - ax, dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The projection is measured from both ends, and a negative value means the point lies beyond
    // that end. For a leg (0,0)-(10,0) and the point (4,3), along is 4, back is 6 and the distance
    // is |4*0 - 3*10| / 10 = 3.
    const double along = ((px - ax) * dx + (py - ay) * dy) / length;
    const double back = ((px - bx) * -dx + (py - by) * -dy) / length;
    if (along < 0 || along > length || back < 0 || back > length) return false;
    *distance = std::abs((px - ax) * dy - (py - ay) * dx) / length;
    return *distance < kReach;
}

// The cast is unchecked, so the button callbacks that use it must be given the course window
// itself.
CCourseGump& asCourse(CGump* gump) {
    return *static_cast<CCourseGump*>(gump);
}

} // namespace

// The base class starts with an empty size. The real size has to be settled before the pixel
// buffers are allocated, and the buffers before DrawMap paints into them; the buttons are placed
// from the same width and height.
CCourseGump::CCourseGump(int32_t x_, int32_t y_, uint32_t art, CObj* mapItem, uint16_t x0, uint16_t y0,
                         uint16_t x1, uint16_t y1, uint16_t w, uint16_t h)
    : CGump(x_, y_, 0, nullptr, 0, 0, 0), chartArt(art), regionX0(x0), regionY0(y0), regionX1(x1),
      regionY1(y1), imageWidth(w), imageHeight(h) {
    debugName = "course gump";
    artId = static_cast<int32_t>(art);
    // Item and window point at each other from here on; the destructor and DeleteMapWindow undo
    // the link. With any other object map stays null, and the editing methods then do nothing.
    if (mapItem != nullptr && mapItem->IsMapItem()) {
        map = static_cast<CMapItem*>(mapItem);
        map->SetMapWindow(this);
        owner = mapItem;
    }
    // The window grows around the picture by the border: a 200 by 200 picture gives a window of
    // 244 by 261. Larger art numbers bring their own size.
    if (art <= kChartArt) {
        width = imageWidth + kBorderWidth;
        height = imageHeight + kBorderHeight;
    } else {
        GumpArt::GetSize(art, &width, &height);
    }
    // A negative size would turn into a huge count in the size_t conversions below.
    width = std::max(width, 0);
    height = std::max(height, 0);
    pitch = width;
    minimizedWidth = kMinimisedWidth;
    minimizedHeight = kMinimisedHeight;
    frame.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    backup = frame;
    minimisedFrame.assign(static_cast<size_t>(kMinimisedWidth * kMinimisedHeight), kMinimisedFill);
    DrawMap();
    clearButton = new CButtonGump(width / 2 - 55, height - 24, this, CButtonGump::kPush, 0, ClearCourse,
                                  kClearArt, kClearArt, 0);
    CGumpManager::AddGump(clearButton, this, 0);
    // Stays hidden until SetEditMode(true) shows it.
    clearButton->SetVisible(0);
    editToggle = new CButtonGump(width / 2 - 70, 5, this, CButtonGump::kToggle, 0, ToggleCourseEdit,
                                 kEditOffArt, kEditOnArt, 0);
    CGumpManager::AddGump(editToggle, this, 0);
}

CCourseGump::~CCourseGump() {
    // Editing rights are handed back unless the whole world is going.
    if (editMode && g_bInWorld && map != nullptr) SendPinEdit(kToggleEdit, 0, kImageX, kImageY);
    // The item's link is cleared only while it still names this window, so a link to another
    // window survives.
    if (map != nullptr && map->GetMapWindow() == this) map->SetMapWindow(nullptr);
    MouseManager::ReleaseCaptureOf(this);
}

// Only sends; the caller changes the local pin list itself through EditPin. The pin index travels
// as one byte, and actions that need no position pass kImageX, kImageY.
void CCourseGump::SendPinEdit(uint8_t action, int32_t pin, int32_t px, int32_t py) const {
    MessageBuffer message;
    PacketManager::SendMapPinEdit(message, map != nullptr ? map->GetSerial() : 0, action,
                                  static_cast<uint8_t>(pin), px, py);
    SendOnMainConnection(message);
}

// Repaints everything from the item's current pin list, so it has to follow each change to the
// pins, the hint or legHidden. Later layers cover earlier ones: background, legs, pins, hint, then
// the small chart art near the lower right corner. The lines of a drag are not part of it;
// drawRubberBand adds them afterwards.
void CCourseGump::DrawMap() {
    std::fill(frame.begin(), frame.end(), 0);
    const BitmapBuf bitmap = bitmapOf(frame, width, height);
    if (chartArt == kChartArt) {
        FillFrameWithGumpArtBox(kBoxArt, bitmap, false);
        drawPicture();
    } else if (!frame.empty()) {
        GumpArt::Draw(SpanCopyTrans, chartArt, 0, 0, frame.data(), width, height);
    }
    drawPins();
    if (hintShown && !frame.empty()) {
        GumpArt::Draw(SpanTranslucentTrans, kPinArt, hintX - GumpArt::Width(kPinArt) / 2,
                      hintY - GumpArt::Height(kPinArt) / 2, frame.data(), width, height);
    }
    if (!frame.empty())
        GumpArt::Draw(SpanCopyTrans, kChartArt, width - GumpArt::Width(kChartArt) - 26,
                      height - GumpArt::Height(kChartArt) - 34, frame.data(), width, height);
}

// Works in two passes: first it counts how many land pixels of the world picture fall on each
// window pixel, then it colours each count relative to the highest one. If the file cannot be
// read, the box background stays as it is.
void CCourseGump::drawPicture() {
    CMMF file(CApp::get_HDpath(CoursePicture::kFileName).c_str());
    const std::span<const uint8_t> bytes =
        file.Open(false) != nullptr ? file.Bytes() : std::span<const uint8_t>{};
    if (bytes.empty()) {
        VHReport::warning("CCourseGump::DrawMap: cannot open '%s'.\n", CoursePicture::kFileName);
        return;
    }
    const int32_t w = imageWidth, h = imageHeight;
    std::vector<uint8_t> counts(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    CoursePicture::Size size;
    int64_t sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0, xs = 0, ys = 0;
    // Starts at 1 because the colouring below divides by it, even when no land was found.
    uint8_t highest = 1;
    const bool whole = CoursePicture::ForEachLandRun(bytes, &size, [&](uint64_t first, uint32_t count) {
        // The picture's size is known only once the decoder has read the header, so the region and
        // the scales are worked out on the first run; xs still being 0 marks that moment.
        if (xs == 0) {
            sx0 = int64_t{regionX0} * size.width / CoursePicture::kWorldWidth;
            sy0 = int64_t{regionY0} * size.height / CoursePicture::kWorldHeight;
            sx1 = int64_t{regionX1} * size.width / CoursePicture::kWorldWidth;
            sy1 = int64_t{regionY1} * size.height / CoursePicture::kWorldHeight;
            // Scales are fixed point with 8 fractional bits, and the lower bound of 1 keeps an
            // empty region from dividing by zero. With 400 window pixels for 800 source pixels xs
            // is 128, so source offset 101 lands on 101 * 128 >> 8 = 50.
            xs = int64_t{w} * 256 / std::max<int64_t>(1, sx1 - sx0);
            ys = int64_t{h} * 256 / std::max<int64_t>(1, sy1 - sy0);
        }
        const auto row = static_cast<int64_t>(first / size.width);
        if (row < sy0 || row >= sy1) {
            // A run may carry on into the next row.
            if (first % size.width + count <= size.width) return;
        }
        for (uint64_t p = first; p < first + count; ++p) {
            const auto px = static_cast<int64_t>(p % size.width), py = static_cast<int64_t>(p / size.width);
            if (px < sx0 || px >= sx1 || py < sy0 || py >= sy1) continue;
            const int64_t ox = ((px - sx0) * xs) >> 8, oy = ((py - sy0) * ys) >> 8;
            if (ox < 0 || oy < 0 || ox >= w || oy >= h) continue;
            uint8_t& c = counts[static_cast<size_t>(oy * w + ox)];
            // Stops at 255, since a wrap to 0 would make the densest spot look like no land.
            if (c < 255) ++c;
            highest = std::max(highest, c);
        }
    });
    if (!whole) VHReport::warning("CCourseGump::DrawMap: '%s' is damaged.\n", CoursePicture::kFileName);
    const uint16_t* ramp = HueManager::HueRow(kDensityHue);
    for (int32_t oy = 0; oy < h; ++oy) {
        for (int32_t ox = 0; ox < w; ++ox) {
            const uint8_t c = counts[static_cast<size_t>(oy * w + ox)];
            const int32_t fx = kImageX + ox, fy = kImageY + oy;
            // A count of 0 leaves the background showing.
            if (c == 0 || fx >= width || fy >= height) continue;
            // The densest pixel takes entry 0 and sparser ones later entries: with highest 4, a
            // count of 1 gives 31 * 3 / 4 = 23. As c is at least 1 here, the index never goes past
            // 30.
            const uint16_t colour = ramp[31 * (highest - c) / highest];
            frame[static_cast<size_t>(fy) * static_cast<size_t>(width) + static_cast<size_t>(fx)] =
                g_ConfigOptions.use565 ? pixel::to565(colour) : colour;
        }
    }
}

// Legs go first so that the pins and their numbers lie on top of them.
void CCourseGump::drawPins() {
    if (map == nullptr || frame.empty()) return;
    const BitmapBuf bitmap = bitmapOf(frame, width, height);
    const std::vector<CMapItem::Pin>& pins = map->Pins();
    // Written as i + 1 < size because size - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < pins.size(); ++i) {
        if (legHidden && static_cast<int32_t>(i) == hiddenFrom) continue;
        DrawLineBuf(pins[i].x, pins[i].y, pins[i + 1].x, pins[i + 1].y, kLegColour, bitmap);
    }
    const int32_t pw = GumpArt::Width(kPinArt), ph = GumpArt::Height(kPinArt);
    const plat::Rect clip{0, 0, width, height};
    for (size_t i = 0; i < pins.size(); ++i) {
        GumpArt::Draw(SpanCopyTrans, kPinArt, pins[i].x - pw / 2, pins[i].y - ph / 2, frame.data(), width,
                      height);
        const std::string number = std::to_string(i + 1);
        // The text starts 16 pixels further left for each digit, so the number 12 begins 32 pixels
        // left of the pin's centre.
        FontManager::DrawStringLine(pins[i].x - 16 * static_cast<int32_t>(number.size()), pins[i].y - 5,
                                    kNumberFont, 0, number.c_str(), frame.data(), width, clip);
    }
}

// Draws the dragged pin and its lines to the neighbours straight into the frame. The frame must
// hold a clean picture, the same as backup, beforehand; the flag set at the end tells
// HandleMouseDrag to restore it before the next step.
void CCourseGump::drawRubberBand(int32_t px, int32_t py) {
    const BitmapBuf bitmap = bitmapOf(frame, width, height);
    const plat::Rect clip{0, 0, width, height};
    const int32_t pw = GumpArt::Width(kPinArt), ph = GumpArt::Height(kPinArt);
    for (const Neighbour& n : neighbours) DrawLineBuf(n.x, n.y, px, py, kLegColour, bitmap);
    // The neighbours are painted again because the new lines have just run across them.
    for (const Neighbour& n : neighbours) {
        GumpArt::Draw(SpanCopyTrans, kPinArt, n.x - pw / 2, n.y - ph / 2, frame.data(), width, height);
        const std::string number = std::to_string(n.number);
        FontManager::DrawStringLine(n.x - 16 * static_cast<int32_t>(number.size()), n.y - 5, kNumberFont, 0,
                                    number.c_str(), frame.data(), width, clip);
    }
    GumpArt::Draw(SpanCopyTrans, kPinArt, px - pw / 2, py - ph / 2, frame.data(), width, height);
    rubberBand = true;
}

bool CCourseGump::inFrame(int32_t px, int32_t py) const {
    return px >= 0 && py >= 0 && px < width && py < height;
}

// Tests a box of half the pin art's size on each side, edges included. Where pins overlap, the one
// with the lowest index wins.
int32_t CCourseGump::pinAt(int32_t px, int32_t py) const {
    if (map == nullptr) return -1;
    const int32_t hw = GumpArt::Width(kPinArt) / 2, hh = GumpArt::Height(kPinArt) / 2;
    const std::vector<CMapItem::Pin>& pins = map->Pins();
    for (size_t i = 0; i < pins.size(); ++i) {
        if (std::abs(px - pins[i].x) <= hw && std::abs(py - pins[i].y) <= hh) return static_cast<int32_t>(i);
    }
    return -1;
}

// Picks the nearest leg; on a tie the earlier one stays. The result is at least 1 when a leg is
// found, and it is also the index at which a new pin has to be inserted to split that leg. The
// hover hint asks for the box test, a click does not.
int32_t CCourseGump::legAt(int32_t px, int32_t py, bool boxTest) const {
    if (map == nullptr) return -1;
    const std::vector<CMapItem::Pin>& pins = map->Pins();
    int32_t best = -1;
    double nearest = kReach;
    for (size_t i = 1; i < pins.size(); ++i) {
        const CMapItem::Pin a = pins[i - 1], b = pins[i];
        if (boxTest && (px < std::min(a.x, b.x) - kBoxSlack || px > std::max(a.x, b.x) + kBoxSlack ||
                        py < std::min(a.y, b.y) - kBoxSlack || py > std::max(a.y, b.y) + kBoxSlack))
            continue;
        double distance = 0;
        if (legDistance(a.x, a.y, b.x, b.y, px, py, &distance) && distance < nearest) {
            nearest = distance;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

// A click near a leg splits it at its midpoint, not at the clicked point; elsewhere the pin is
// appended where the click fell. Legs between (100,50) and (201,90) get their pin at (150,70). The
// local list is changed right after sending, without waiting for an answer.
void CCourseGump::AddPinAt(int32_t px, int32_t py) {
    if (!editMode || map == nullptr || map->GetPinCount() >= kMaxPins) return;
    const int32_t leg = legAt(px, py, false);
    if (leg > 0) {
        const CMapItem::Pin a = map->Pins()[static_cast<size_t>(leg - 1)],
                            b = map->Pins()[static_cast<size_t>(leg)];
        const int32_t mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        SendPinEdit(kInsert, leg, mx, my);
        map->EditPin(CMapItem::kPinInsert, leg, static_cast<uint16_t>(mx), static_cast<uint16_t>(my));
    } else {
        SendPinEdit(kAdd, 0, px, py);
        map->EditPin(CMapItem::kPinAppend, 0, static_cast<uint16_t>(px), static_cast<uint16_t>(py));
    }
    // The hint marked the middle of a leg that may just have been split.
    hintShown = false;
    DrawMap();
}

// Takes the grabbed pin out of the local list and shows it on a rubber band instead. The server
// hears nothing until HandleLButtonUp. The index is checked again here because the list can have
// changed since the press.
void CCourseGump::StartPinDrag(int32_t px, int32_t py) {
    if (!editMode || map == nullptr || grabbed < 0 || static_cast<size_t>(grabbed) >= map->Pins().size())
        return;
    dragStarted = true;
    neighbours.clear();
    const std::vector<CMapItem::Pin>& pins = map->Pins();
    // The neighbours are copied before the removal below shifts the indices. Their numbers count
    // from 1: dragging index 2, shown as pin 3, records numbers 2 and 4.
    if (grabbed > 0) {
        const CMapItem::Pin p = pins[static_cast<size_t>(grabbed - 1)];
        neighbours.push_back({p.x, p.y, grabbed});
    }
    if (static_cast<size_t>(grabbed) + 1 < pins.size()) {
        const CMapItem::Pin p = pins[static_cast<size_t>(grabbed + 1)];
        neighbours.push_back({p.x, p.y, grabbed + 2});
    }
    map->EditPin(CMapItem::kPinRemove, grabbed, 0, 0);
    // Removing an inner pin makes its two neighbours adjacent, and drawPins would join them
    // directly. That leg starts at grabbed - 1; an end pin has a single neighbour and leaves no
    // such leg.
    legHidden = neighbours.size() == 2;
    hiddenFrom = grabbed - 1;
    hintShown = false;
    DrawMap();
    // Saved before the rubber band is drawn, so that each mouse step can start from a clean
    // picture.
    backup = frame;
    drawRubberBand(px, py);
}

// Changes only the local state and the buttons, and sends nothing. Leaving the mode also drops the
// insert hint, which the redraw then removes.
void CCourseGump::SetEditMode(bool on) {
    editMode = on;
    if (editToggle != nullptr) editToggle->currentFrame = on ? 1 : 0;
    if (clearButton != nullptr) clearButton->SetVisible(on ? 1 : 0);
    if (!on) hintShown = false;
    DrawMap();
}

void CCourseGump::Draw(const plat::Rect& clip) {
    if (!visible) return;
    DrawOwnPicture(*this, minimized ? minimisedFrame : frame, ShownWidth(), ShownHeight(), clip);
    // The child buttons belong to the full-size window and are left out while it is minimised.
    if (minimized) return;
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!VH_GUMP_VALID(child)) return;
        if (child->IsVisible()) child->Draw(clip);
    }
}

bool CCourseGump::IsPointInGump(int32_t px, int32_t py) {
    return OwnPictureHit(minimized ? minimisedFrame : frame, ShownWidth(), ShownHeight(), px, py);
}

void CCourseGump::HandleLButtonDown(int32_t px, int32_t py) {
    clicks.Press(*this, px, py);
    // Decides what a following drag does: with a pin index it moves that pin, with -1 it moves the
    // window.
    grabbed = editMode ? pinAt(px, py) : -1;
}

// Settles a press once it can no longer become a double click. If the button is up it was a click
// and adds a pin; if it is still held, the pin under it starts to be dragged, and StartPinDrag
// returns at once when none was grabbed.
void CCourseGump::Tick() {
    if (!clicks.SingleRunOut()) return;
    if (!clicks.pressed)
        AddPinAt(pressX, pressY);
    else
        StartPinDrag(pressX, pressY);
}

// Ends either a pin drag or a click. The drag flags are reset before DrawMap so that the hidden
// leg and the rubber band are gone from the final picture.
void CCourseGump::HandleLButtonUp(int32_t px, int32_t py) {
    clicks.pressed = false;
    if (dragStarted) {
        dragStarted = false;
        rubberBand = false;
        legHidden = false;
        neighbours.clear();
        if (grabbed >= 0 && map != nullptr) {
            // The pin already left the local list when the drag began, so a release off the window
            // needs only the message. Inside it, the server gets a move while the local list gets
            // the pin back at its old index.
            if (!inFrame(px, py)) {
                SendPinEdit(kRemove, grabbed, kImageX, kImageY);
            } else {
                SendPinEdit(kMove, grabbed, px, py);
                map->EditPin(CMapItem::kPinInsert, grabbed, static_cast<uint16_t>(px),
                             static_cast<uint16_t>(py));
            }
        }
        grabbed = -1;
        clicks.state = 0;
        DrawMap();
    } else if (clicks.state == 2) {
        clicks.state = 0;
    } else if (clicks.state == 0) {
        AddPinAt(pressX, pressY);
    }
    grabbed = -1;
    MouseManager::SetCapture(nullptr);
}

void CCourseGump::HandleRButtonUp(int32_t, int32_t) {
    CloseOnRButtonUp();
}

// Shows a translucent pin where a click would split the leg under the pointer. A pin under the
// pointer suppresses it, and a full course of kMaxPins shows none.
void CCourseGump::HandleMouseMove(int32_t px, int32_t py) {
    MouseManager::SetCursor(0);
    if (!editMode || map == nullptr || map->GetPinCount() >= kMaxPins) return;
    bool shown = false;
    int32_t hx = hintX, hy = hintY;
    if (pinAt(px, py) < 0) {
        const int32_t leg = legAt(px, py, true);
        if (leg > 0) {
            const CMapItem::Pin a = map->Pins()[static_cast<size_t>(leg - 1)],
                                b = map->Pins()[static_cast<size_t>(leg)];
            shown = true;
            // The same midpoint that AddPinAt uses, so the hint marks the place the new pin will
            // take.
            hx = (a.x + b.x) / 2;
            hy = (a.y + b.y) / 2;
        }
    }
    // Redraws only on a change, since DrawMap may decode the whole picture file again.
    if (shown == hintShown && (!shown || (hx == hintX && hy == hintY))) return;
    hintShown = shown;
    hintX = hx;
    hintY = hy;
    DrawMap();
}

void CCourseGump::HandleMouseDrag(int32_t px, int32_t py) {
    MouseManager::SetCursor(0);
    if (grabbed < 0) {
        if (clicks.pressed) Move(px - pressX, py - pressY, 1, nullptr, 1);
        return;
    }
    // A movement of 5 pixels on either axis starts the drag without waiting for Tick. Smaller
    // movements still count as a click.
    if (clicks.pressed && clicks.state > 0 && !dragStarted &&
        (std::abs(px - pressX) >= kDragStart || std::abs(py - pressY) >= kDragStart)) {
        clicks.state = 0;
        StartPinDrag(px, py);
        return;
    }
    if (!dragStarted) return;
    // Wipes the previous rubber band; otherwise each step would leave its lines behind.
    if (rubberBand) frame = backup;
    rubberBand = false;
    // Off the chart the pin would be removed: the course shows the leg it would leave.
    const bool hide = inFrame(px, py) && neighbours.size() == 2;
    // Crossing the window's edge changes the picture underneath, so backup has to be taken again
    // before a new band is drawn.
    if (hide != legHidden) {
        legHidden = hide;
        DrawMap();
        backup = frame;
    }
    if (inFrame(px, py)) drawRubberBand(px, py);
}

// Empties the course on the server and in the local list, then repaints without pins.
void ClearCourse(CGump* gump) {
    CCourseGump& course = asCourse(gump);
    if (course.map == nullptr) return;
    course.SendPinEdit(CCourseGump::kClear, 0, CCourseGump::kImageX, CCourseGump::kImageY);
    course.map->EditPin(CMapItem::kPinClear, 0, 0, 0);
    course.DrawMap();
}

void ToggleCourseEdit(CGump* gump) {
    // The button has turned itself over; the server's answer settles the mode.
    CCourseGump& course = asCourse(gump);
    if (course.map == nullptr) return;
    course.SendPinEdit(CCourseGump::kToggleEdit, 0, CCourseGump::kImageX, CCourseGump::kImageY);
}

// Both links are cut before the delete: with map null, the destructor neither sends an edit
// message nor touches the item. The item's link is cleared even if the window is no longer valid.
void ObjectWindows::DeleteMapWindow(CMapItem& item) {
    CGump* window = item.GetMapWindow();
    if (window == nullptr) return;
    item.SetMapWindow(nullptr);
    if (VH_GUMP_VALID(window) && window->IsCourseGump()) {
        static_cast<CCourseGump*>(window)->map = nullptr;
        delete window;
    }
}

// Returns false when the item has no live window. A minimised window is restored as well.
bool ObjectWindows::BringMapWindowToFront(CMapItem& item) {
    CGump* window = item.GetMapWindow();
    if (window == nullptr || !VH_GUMP_VALID(window)) return false;
    window->BringToFront(0);
    if (window->minimized != 0) window->Restore();
    return true;
}
