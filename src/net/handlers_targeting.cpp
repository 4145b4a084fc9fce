// Handlers of targets, prompts, menus and server gumps. Those named in the catalogue without their
// own code yet consume their message without effect.
#include "gump/input_window.h"
#include "net/incoming_catalogue.h"
#include "net/message_fields.h"
#include "world/walk_queue.h"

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

} // namespace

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
void PacketManager::HandleMultiPlacement(std::span<const uint8_t>) {}
void PacketManager::HandlePrompt(std::span<const uint8_t> message) {
    handlePrompt(message, false, "PacketManager::HandlePrompt");
}
void PacketManager::HandleWebPage(std::span<const uint8_t>) {}
void PacketManager::HandleTip(std::span<const uint8_t>) {}
void PacketManager::HandleStringQuery(std::span<const uint8_t>) {}
void PacketManager::HandleGenericGump(std::span<const uint8_t>) {}
void PacketManager::HandleObjectListTarget(std::span<const uint8_t>) {}
void PacketManager::HandleHelpText(std::span<const uint8_t>) {}
void PacketManager::HandleQuestArrow(std::span<const uint8_t>) {}
void PacketManager::HandleUnicodePrompt(std::span<const uint8_t> message) {
    handlePrompt(message, true, "PacketManager::HandleUnicodePrompt");
}
