// Handlers of books, boards, trade, shops, signs and maps. Each is named in the catalogue; those whose
// window has not come yet consume their message without effect.
#include "core/report_log.h"
#include "gump/gump_desktop.h"
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "render/render_display.h"
#include "render/render_gump_art.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_course_gump.h"
#include "windows/windows_journal.h"
#include "windows/windows_object_windows.h"
#include "windows/windows_paperdoll_gump.h"
#include "world/world_items.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <string>

namespace {

constexpr size_t kTitleBytes = 60;
constexpr uint32_t kPlayerPlacementArt = 10, kOtherPlacementArt = 11;
// Charts below it are not drawn as courses.
constexpr uint16_t kFirstCourseArt = 5021;

// The open course window of a map item; null when the object is none or has none open.
CCourseGump* openCourse(uint32_t serial) {
    CObj* const object = CObjectManager::FindObject(serial);
    if (object == nullptr || !object->IsMapItem()) return nullptr;
    CGump* const window = static_cast<CMapItem*>(object)->GetMapWindow();
    if (window == nullptr || !VH_GUMP_VALID(window) || !window->IsCourseGump()) return nullptr;
    return static_cast<CCourseGump*>(window);
}

// The server's pin edits, in window coordinates.
void applyPinEdit(CCourseGump& course, uint8_t action, uint8_t pin, int32_t x, int32_t y) {
    const auto px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
    switch (action) {
    case CCourseGump::kAdd:
        course.map->EditPin(CMapItem::kPinAppend, 0, px, py);
        break;
    case CCourseGump::kInsert:
        course.map->EditPin(CMapItem::kPinInsert, pin, px, py);
        break;
    case CCourseGump::kMove:
        course.map->EditPin(CMapItem::kPinMove, pin, px, py);
        break;
    case CCourseGump::kRemove:
        course.map->EditPin(CMapItem::kPinRemove, pin, 0, 0);
        break;
    case CCourseGump::kClear:
        course.map->EditPin(CMapItem::kPinClear, 0, 0, 0);
        break;
    case CCourseGump::kEditMode:
        course.SetEditMode(pin == 1);
        return;
    case CCourseGump::kEditDenied:
        ShowSystemText(0, 3, "Request to edit denied.");
        return;
    default:
        return;
    }
    course.DrawMap();
}

// The open paperdoll of the mobile comes up; else a new one at the right edge.
void openPaperdoll(CMobile& mobile, const std::string& title, uint8_t flags) {
    if (CPaperdollGump* open = FindPaperdoll(&mobile)) {
        if (open->minimized != 0) open->Restore();
        open->ClampToScreen();
        open->BringToFront(0);
        return;
    }
    const bool player = static_cast<const void*>(&mobile) == g_pPlayerObject.get();
    auto* const doll = new CPaperdollGump(0, 0, nullptr, &mobile, 2, 0, 0, title.c_str(), flags);
    if (!doll->placedByDesktop) {
        // Without its placement art the window's own width keeps it on the screen.
        int32_t w = GumpArt::Width(player ? kPlayerPlacementArt : kOtherPlacementArt);
        if (w <= 0) w = doll->GetWidth();
        doll->SetPosition(BackBufferWidth() - w, 0);
        doll->normalX = doll->GetX();
    }
    CGumpManager::AddGump(doll, nullptr, 0);
    if (player && TakeDesktopPaperdollPlacement()) doll->PlaceBesideGameArea();
}

} // namespace

void PacketManager::HandleMapPin(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint8_t action = fields.ReadU8();
    const uint8_t pin = fields.ReadU8();
    const uint16_t x = fields.ReadU16BE();
    const uint16_t y = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleMapPin");
    CCourseGump* const course = openCourse(serial);
    if (course == nullptr || course->map == nullptr) return;
    applyPinEdit(*course, action, pin, x + CCourseGump::kImageX, y + CCourseGump::kImageY);
}
void PacketManager::HandleCourseMap(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t art = fields.ReadU16BE();
    const uint16_t x0 = fields.ReadU16BE();
    const uint16_t y0 = fields.ReadU16BE();
    const uint16_t x1 = fields.ReadU16BE();
    const uint16_t y1 = fields.ReadU16BE();
    const uint16_t width = fields.ReadU16BE();
    const uint16_t height = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleCourseMap");
    CObj* const object = CObjectManager::FindObject(serial);
    if (object == nullptr || !object->IsMapItem()) {
        VHReport::warning("PacketManager::HandleCourseMap: 0x%08X is not a map.\n", serial);
        return;
    }
    if (art < kFirstCourseArt) return;
    // One window per map: a second chart of the same map replaces the first.
    ObjectWindows::DeleteMapWindow(*static_cast<CMapItem*>(object));
    CGumpManager::AddGump(new CCourseGump(0, 0, art, object, x0, y0, x1, y1, width, height), nullptr, 0);
}
void PacketManager::HandlePaperdoll(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const std::span<const uint8_t> titleBytes = fields.ReadBytes(kTitleBytes);
    const uint8_t flags = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandlePaperdoll");
    CObj* const object = CObjectManager::FindObject(serial);
    if (object == nullptr || !object->IsMobile()) {
        VHReport::warning("PacketManager::HandlePaperdoll: 0x%08X is not a mobile.\n", serial);
        return;
    }
    // The title ends at its first zero or at the field's end, whichever comes first.
    std::string title(titleBytes.begin(), titleBytes.end());
    title.resize(std::min(title.find('\0'), kTitleBytes - 1));
    openPaperdoll(*static_cast<CMobile*>(object), title, flags);
}
