// Drawing every gump over the world: piece by piece of the ring, a pass that saves the world under
// each top-level gump, a pass that draws them bottom to top, the presentation, and the restore that
// leaves the world image alone in the back buffer again. Also the tool tip of the element under a
// resting pointer.
#include "core/config_file.h"
#include "core/language_manager.h"
#include "core/language_section.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_ring.h"
#include "gump/gump_state.h"
#include "gump/gump_window_services.h"
#include "render/render_display.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

using gumpstate::state;

namespace {

constexpr int32_t kSaveLogEntries = 32768;
constexpr uint32_t kToolTipMinimumDelay = 100;

// A saved area in buffer coordinates; the save buffer holds it at the same place as the back buffer.
struct SaveLog {
    std::unique_ptr<plat::Rect[]> entries = std::make_unique<plat::Rect[]>(kSaveLogEntries);
    int32_t count = 0;
    // Where the entries of the ring piece being drawn begin.
    int32_t pieceFirst = 0;
};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
SaveLog g_SaveLog;

SaveLog& saveLog() {
    return g_SaveLog;
}

enum class Presentation { None, Frame, CursorOnly };

uint8_t* saveBufferAt(int32_t x, int32_t y) {
    return GumpSaveBuffer().data() + (static_cast<size_t>(y) * BackBufferWidth() + x) * sizeof(uint16_t);
}

uint16_t* backBufferAt(int32_t x, int32_t y) {
    return BackBufferPixels() + static_cast<size_t>(y) * BackBufferWidth() + x;
}

// Rows between the back buffer and the save buffer, both with the buffer's width as pitch.
void copyRows(const plat::Rect& r, bool toSaveBuffer) {
    const size_t bytes = static_cast<size_t>(r.width()) * sizeof(uint16_t);
    if (GumpSaveBuffer().size() <
        static_cast<size_t>(BackBufferWidth()) * BackBufferHeight() * sizeof(uint16_t))
        return;
    for (int32_t row = r.top; row < r.bottom; ++row) {
        if (toSaveBuffer) {
            std::memcpy(saveBufferAt(r.left, row), backBufferAt(r.left, row), bytes);
        } else {
            std::memcpy(backBufferAt(r.left, row), saveBufferAt(r.left, row), bytes);
        }
    }
}

// A walk from the bottom gump to the top one. A dead gump is reported and taken out of the list,
// never deleted: its memory may be gone already. The pass ends there.
template <typename Fn> void passBottomToTop(const char* which, Fn&& fn) {
    gumpstate::ManagerState& s = state();
    for (CGump* g = s.tail; g != nullptr;) {
        if (!VH_GUMP_VALID(g)) {
            VHReport::error("CGumpManager::DrawAllGumps: either pointer 'pGump' is not valid, or the data it "
                            "points to is not valid. unlinking gump and breaking out of %s loop.",
                            which);
            gumpstate::unlinkDeadGump(g, s.head, s.tail);
            return;
        }
        CGump* above = g->prev;
        fn(g);
        g = above;
    }
}

void showToolTip() {
    gumpstate::ManagerState& s = state();
    if (!g_ConfigOptions.useToolTips) return;
    const uint32_t delay = static_cast<uint32_t>(std::max<int32_t>(g_ConfigOptions.toolTipPreDelay, 0));
    int32_t px = 0, py = 0, cursorW = 0, cursorH = 0;
    MouseManager::GetMousePos(&px, &py);
    MouseManager::GetCursorSize(&cursorW, &cursorH);
    CGump* g = CGumpManager::GetGumpAt(px, py, nullptr, 0);
    int32_t id = -1;
    if (g != nullptr && std::string_view(g->debugName) != "tutorial gump") {
        int32_t lx = px, ly = py;
        g->ScreenToGumpCoords(&lx, &ly);
        id = g->GetToolTipId(lx, ly);
    }
    const uint32_t now = g_TimeSource();
    if (g != s.toolTipTracked) {
        s.toolTipTracked = g;
        s.toolTipSince = now;
        return;
    }
    if (id == -1 || now - s.toolTipSince <= std::max(delay, kToolTipMinimumDelay)) return;
    const char16_t* text = GetToolTipText(id);
    if (text == nullptr || *text == 0) return;
    const auto create = GumpWindows().createToolTip;
    CGump* tip = create != nullptr ? create(text) : nullptr;
    if (tip == nullptr) return;
    tip->x = px > 320 ? px - tip->width : (cursorW <= 250 ? px + cursorW : px);
    tip->y = py > 240 ? py - tip->height : py;
    if (tip->x >= BackBufferWidth() || tip->y >= BackBufferHeight()) {
        delete tip;
        return;
    }
    s.toolTip = tip;
}

void drawPieces(const plat::Rect& clip) {
    gumpstate::ManagerState& s = state();
    SaveLog& log = saveLog();
    gumpring::forEachPiece(clip, [&](const plat::Rect& part, CGumpManager::DrawShift shift) {
        s.shift = shift;
        log.pieceFirst = log.count;
        passBottomToTop("pre-draw", [&](CGump* g) { g->SaveBackground(part); });
        passBottomToTop("draw", [&](CGump* g) { g->Draw(part); });
    });
    s.shift = {};
}

void restoreWorld() {
    SaveLog& log = saveLog();
    for (int32_t i = log.count - 1; i >= 0; --i) copyRows(log.entries[i], false);
    log.count = 0;
    log.pieceFirst = 0;
}

void drawAll(const plat::Rect& clip, Presentation presentation) {
    if (BackBufferPixels() == nullptr) return;
    gumpstate::ManagerState& s = state();
    if (!gumpring::isEmpty(clip)) {
        if (presentation != Presentation::CursorOnly) showToolTip();
        drawPieces(clip);
        if (s.toolTip != nullptr) {
            CGump* tip = s.toolTip;
            s.toolTip = nullptr;
            if (VH_GUMP_VALID(tip)) delete tip;
        }
    }
    if (presentation == Presentation::None) return;
    if (presentation == Presentation::Frame) {
        CGumpManager::PresentGumps(clip);
    } else if (!s.presentationDisabled) {
        PresentFrame();
    }
    restoreWorld();
}

} // namespace

void gumpstate::saveUnder(const plat::Rect& clientRect) {
    SaveLog& log = saveLog();
    plat::Rect r = gumpring::shifted(clientRect, state().shift);
    if (log.count < kSaveLogEntries) {
        log.entries[log.count++] = r;
    } else if (log.pieceFirst < kSaveLogEntries) {
        // A full log keeps one area for this piece: the bounding box of everything saved in it so far.
        // Nothing is drawn in the piece before its pre-draw pass ends, so the box still holds the world.
        for (int32_t i = log.pieceFirst; i < log.count; ++i) UnionRects(&r, log.entries[i]);
        log.count = log.pieceFirst;
        log.entries[log.count++] = r;
    }
    copyRows(r, true);
}

void CGumpManager::DrawAllGumps(const plat::Rect& clip, int present) {
    drawAll(clip, present != 0 ? Presentation::Frame : Presentation::None);
}

void CGumpManager::PresentCursorFrame() {
    drawAll({0, 0, BackBufferWidth(), BackBufferHeight()}, Presentation::CursorOnly);
}

void CGumpManager::PresentGumps(const plat::Rect& clip) {
    gumpstate::ManagerState& s = state();
    if (s.presentationDisabled) return;
    ClampRectToRect(clip, {0, 0, BackBufferWidth(), BackBufferHeight()}, &s.presented);
    UpdateAnimatedObjects();
    gumpstate::walkList(s.head, "CGumpManager::PresentGumps", [](CGump* g) {
        if (g->IsStatusGump() && GumpWindows().redrawStatus != nullptr) GumpWindows().redrawStatus(g);
    });
    PresentFrame();
}

plat::Rect CGumpManager::PresentedArea() {
    return state().presented;
}

namespace {

// Tried in this order, each from its base id.
constexpr struct {
    const char* section;
    int32_t base;
} kToolTipSections[] = {{"gt_5400", 5400}, {"gt_5000", 5000}, {"gt_4000", 4000},
                        {"gt_2400", 2400}, {"gt_2310", 2310}, {"gt_2000", 2000},
                        {"gt_1010", 1010}, {"gt_0000", 0},    {"tooltips", 100000}};

} // namespace

const char16_t* GetToolTipText(int32_t id) {
    const char* language = LanguageManager::getUserLanguageCodeString();
    if (language == nullptr) return nullptr;
    gumpstate::ManagerState& st = state();
    if (!st.toolTipSectionsLoaded) {
        st.toolTipSectionsLoaded = true;
        for (const auto& s : kToolTipSections)
            LanguageManager::loadSection(s.section, language, s.section, false, false, false);
    }
    if (id < 0) return nullptr;
    for (const auto& s : kToolTipSections) {
        const LanguageSection* section = LanguageManager::findSection(s.section, language, s.section, false);
        if (section == nullptr || id < s.base || id - s.base >= section->getCount()) continue;
        const std::u16string* text = section->getStr(id - s.base, true);
        return text != nullptr ? text->c_str() : nullptr;
    }
    return nullptr;
}
