// Handlers of targets, prompts, menus and server gumps. Those named in the catalogue without their
// own code yet consume their message without effect.
#include "chat/chat_help_text.h"
#include "gump/gump_input_window.h"
#include "gump/gump_targeting.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "world/world_object_manager.h"
#include "world/world_placement_preview.h"
#include "world/world_walk.h"

#include <array>
#include <vector>

namespace {

constexpr size_t kUnicodePromptLanguage = 4;

// The prompt's text is not shown: the speech line's next line answers it.
void handlePrompt(std::span<const uint8_t> message, bool unicode, const char* handler) {
    ByteReader r = Packet::Fields(message);
    const uint32_t serial = r.ReadU32BE();
    const uint32_t promptId = r.ReadU32BE();
    r.ReadU32BE();
    if (unicode) r.ReadBytes(kUnicodePromptLanguage);
    if (!r.Ok()) {
        Packet::ReportShort(message, handler);
        return;
    }
    if (g_pInputWindow != nullptr) g_pInputWindow->SetPrompt(serial, promptId, unicode);
}

// The placement requests raise the target cursor; the answer to a pick is the target messages' own,
// which are still to come, so a pick only takes the cursor and the preview down.
void beginPlacementTarget() {
    const TargetCursor& cursor = GetTargetCursor();
    if (cursor.begin != nullptr) cursor.begin([](const TargetedObject*) {});
}

} // namespace

void PacketManager::HandleMultiPlacement(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(1 + 4 + 4 + 8);
    const uint16_t multiId = fields.ReadU16BE();
    const auto x = static_cast<int16_t>(fields.ReadU16BE());
    const auto y = static_cast<int16_t>(fields.ReadU16BE());
    const auto z = static_cast<int16_t>(fields.ReadU16BE());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleMultiPlacement");

    beginPlacementTarget();
    if (g_pPlacementPreview != nullptr) g_pPlacementPreview->SetMulti(multiId, x, y, z);
}

void PacketManager::HandleObjectListTarget(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(1 + 4);
    const auto x = static_cast<int16_t>(fields.ReadU16BE());
    const auto y = static_cast<int16_t>(fields.ReadU16BE());
    const auto z = static_cast<int16_t>(fields.ReadU16BE());
    const uint16_t count = fields.ReadU16BE();
    // Each record is five 16-bit fields; a count the message cannot hold is refused before any room
    // is made for it.
    constexpr size_t kRecordBytes = std::tuple_size_v<PlacementPreview::ObjectRecord> * 2;
    if (!fields.Ok() || fields.Remaining() < count * kRecordBytes)
        return Packet::ReportShort(message, "PacketManager::HandleObjectListTarget");
    std::vector<PlacementPreview::ObjectRecord> records(count);
    for (PlacementPreview::ObjectRecord& r : records) {
        for (uint32_t& value : r) value = fields.ReadU16BE();
    }
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleObjectListTarget");

    beginPlacementTarget();
    if (g_pPlacementPreview != nullptr) g_pPlacementPreview->SetObjectList(records, x, y, z);
}

// A help text for an object, UTF-16 big-endian to the end of the message; shown only while the
// object exists.
void PacketManager::HandleHelpText(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    std::u16string text;
    while (fields.Remaining() >= 2) {
        const char16_t unit = static_cast<char16_t>(fields.ReadU16BE());
        if (unit == 0) break;
        text += unit;
    }
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleHelpText");
    if (CObjectManager::FindObject(serial) == nullptr) return;
    OpenHelpText(text.c_str());
}

// The server asks the player to walk to a point.
void PacketManager::HandlePathfind(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint16_t x = fields.ReadU16BE();
    const uint16_t y = fields.ReadU16BE();
    const int16_t z = static_cast<int16_t>(fields.ReadU16BE());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandlePathfind");
    PathfindTo(x, y, z);
}
void PacketManager::HandleTarget(std::span<const uint8_t>) {}
void PacketManager::HandleItemMenu(std::span<const uint8_t>) {}
void PacketManager::HandleHuePicker(std::span<const uint8_t>) {}
void PacketManager::HandlePrompt(std::span<const uint8_t> message) {
    handlePrompt(message, false, "PacketManager::HandlePrompt");
}
void PacketManager::HandleWebPage(std::span<const uint8_t>) {}
void PacketManager::HandleTip(std::span<const uint8_t>) {}
void PacketManager::HandleStringQuery(std::span<const uint8_t>) {}
void PacketManager::HandleGenericGump(std::span<const uint8_t>) {}
void PacketManager::HandleQuestArrow(std::span<const uint8_t>) {}
void PacketManager::HandleUnicodePrompt(std::span<const uint8_t> message) {
    handlePrompt(message, true, "PacketManager::HandleUnicodePrompt");
}
