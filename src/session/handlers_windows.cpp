// Handlers of books, boards, trade, shops, signs and maps. Each is named in the catalogue and, until its own
// code comes, consumes its message without effect.
#include "core/report_log.h"
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "render/render_display.h"
#include "render/render_gump_art.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_paperdoll_gump.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <string>

namespace {

constexpr size_t kTitleBytes = 60;
constexpr uint32_t kPlayerPlacementArt = 10, kOtherPlacementArt = 11;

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
    // Without its placement art the window's own width keeps it on the screen.
    int32_t w = GumpArt::Width(player ? kPlayerPlacementArt : kOtherPlacementArt);
    if (w <= 0) w = doll->GetWidth();
    doll->SetPosition(BackBufferWidth() - w, 0);
    doll->normalX = doll->GetX();
    CGumpManager::AddGump(doll, nullptr, 0);
}

} // namespace

void PacketManager::HandleMapPin(std::span<const uint8_t>) {}
void PacketManager::HandleCourseMap(std::span<const uint8_t>) {}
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
