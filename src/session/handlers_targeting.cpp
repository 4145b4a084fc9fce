// Handlers of targets, prompts, menus and server gumps. Those named in the catalogue without their
// own code yet consume their message without effect.
#include "chat/chat_help_text.h"
#include "core/language_manager.h"
#include "gump/gump_input_window.h"
#include "gump/gump_targeting.h"
#include "net/message_fields.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_pointer_gump.h"
#include "windows/windows_target_gump.h"
#include "windows/windows_tips_gump.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_placement_preview.h"
#include "world/world_walk.h"

#include <array>
#include <vector>

namespace {

using PacketManager::TargetAnswer;

// Bytes of the language field that the Unicode prompt has ahead of its text; they are read past
// and not used.
constexpr size_t kUnicodePromptLanguage = 4;

// The prompt's text is not shown: the speech line's next line answers it.
void handlePrompt(std::span<const uint8_t> message, bool unicode, const char* handler) {
    ByteReader r = Packet::Fields(message);
    const uint32_t serial = r.ReadU32BE();
    const uint32_t promptId = r.ReadU32BE();
    // Read only to step over it. The text that follows is left unread, so a prompt counts as short
    // only when the fields before the text are missing.
    r.ReadU32BE();
    if (unicode) r.ReadBytes(kUnicodePromptLanguage);
    if (!r.Ok()) {
        Packet::ReportShort(message, handler);
        return;
    }
    // Without an input window the prompt is dropped and no answer is sent from here.
    if (g_pInputWindow != nullptr) g_pInputWindow->SetPrompt(serial, promptId, unicode);
}

// The server's open target request: every answer echoes its cursor id and flags.
struct TargetRequest {
    // Guards every pick and the player's cancel: while it is false neither sends an answer.
    bool pending = false;
    uint32_t cursorId = 0;
    uint8_t cursorFlags = 0;
    uint8_t type = 0;
    // A placement answers with the multi id as its graphic.
    bool placement = false;
    uint16_t multiId = 0;
};
// There is room for one request. A new one overwrites the old without answering it.
TargetRequest g_Request;
// Outlives the request it came from. Its kind is 1 for an object, 2 for a place picked with
// graphic 0 and 3 for a place with another graphic.
PacketManager::LastTargetRecord g_LastTarget;

constexpr uint8_t kServerCancelFlags = 3;
constexpr uint8_t kObjectAnswer = 0;
constexpr uint8_t kLocationAnswer = 1;
constexpr uint8_t kLocationRequest = 1;

void sendAnswer(const TargetAnswer& answer) {
    MessageBuffer buffer;
    PacketManager::SendTargetResponse(buffer, answer);
    SendOnMainConnection(buffer);
}

// The request is over: the cursor and any preview go, and the flags are not echoed again.
void endRequest() {
    // Cleared before cursor.end runs, so a pick arriving from inside that call finds nothing
    // pending and sends no second answer. The cursor id stays, and a later cancel from the server
    // is answered with it and with flags of 0.
    g_Request.pending = false;
    g_Request.placement = false;
    g_Request.cursorFlags = 0;
    // The cursor's functions may be unset; the request ends or begins all the same.
    const TargetCursor& cursor = GetTargetCursor();
    if (cursor.end != nullptr) cursor.end();
}

// A cancel carries the id and flags of the request it gives up, and no place.
TargetAnswer cancelAnswer() {
    TargetAnswer answer;
    answer.type = kObjectAnswer;
    answer.cursorId = g_Request.cursorId;
    answer.cursorFlags = g_Request.cursorFlags;
    // 0xFFFF in both coordinates marks the missing place; the fields not set here keep the
    // defaults of TargetAnswer.
    answer.x = 0xFFFF;
    answer.y = 0xFFFF;
    return answer;
}

// The placement mark must be set or cleared before this call, because it decides the second
// argument given to the cursor: true for a location request and for any placement.
void beginRequest(uint8_t type, uint32_t cursorId) {
    g_Request.pending = true;
    g_Request.type = type;
    g_Request.cursorId = cursorId;
    const TargetCursor& cursor = GetTargetCursor();
    if (cursor.beginWorld != nullptr)
        cursor.beginWorld(PacketManager::SendTargetPick, type == kLocationRequest || g_Request.placement);
}

void beginPlacementTarget(uint8_t type, uint32_t cursorId, uint16_t multiId) {
    // Set ahead of beginRequest, which reads it when it starts the cursor.
    g_Request.placement = true;
    g_Request.multiId = multiId;
    beginRequest(type, cursorId);
}

// Where a placement goes: the tile its preview was last built on, else the tile picked.
void placementPlace(const WorldTarget& picked, TargetAnswer* answer) {
    int32_t x = picked.x, y = picked.y, z = picked.z;
    if (g_pPlacementPreview != nullptr) g_pPlacementPreview->LastBuilt(&x, &y, &z);
    answer->type = kLocationAnswer;
    // The casts keep the low 16 bits, so a negative height survives as two's complement: a z of -5
    // is sent as 0xFFFB.
    answer->x = static_cast<uint16_t>(x);
    answer->y = static_cast<uint16_t>(y);
    answer->z = static_cast<uint16_t>(z);
    answer->graphic = g_Request.multiId;
}

} // namespace

void PacketManager::HandleTarget(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t type = fields.ReadU8();
    const uint32_t cursorId = fields.ReadU32BE();
    const uint8_t flags = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleTarget");

    // With this flag value the message ends the open request instead of starting one. The answer
    // is built before endRequest, which clears the flags it must echo.
    if (flags == kServerCancelFlags) {
        // Answered with the request it ends, not with this message's id.
        sendAnswer(cancelAnswer());
        endRequest();
        return;
    }
    // An unanswered placement may still be marked here; left standing, it would turn the pick for
    // this request into a placement answer.
    g_Request.placement = false;
    g_Request.cursorFlags = flags;
    beginRequest(type, cursorId);
}

// Callback of the world cursor. It fills the answer from the open request and the picked tile,
// then adjusts it for one of three cases: a placement, an object or a bare place. A null pick, or
// one with no request open, is ignored.
void PacketManager::SendTargetPick(const WorldTarget* picked) {
    if (picked == nullptr || !g_Request.pending) return;
    TargetAnswer answer;
    answer.cursorId = g_Request.cursorId;
    answer.cursorFlags = g_Request.cursorFlags;
    answer.x = static_cast<uint16_t>(picked->x);
    answer.y = static_cast<uint16_t>(picked->y);
    answer.z = static_cast<uint16_t>(picked->z);
    // Tested first, so a placement is answered as a location even when an object was picked, and
    // it leaves the last target alone.
    if (g_Request.placement) {
        placementPlace(*picked, &answer);
    } else if (picked->kind != WorldTarget::Kind::Location) {
        answer.type = kObjectAnswer;
        answer.serial = picked->serial;
        answer.graphic = picked->graphic;
        // The player is a target but never the last one.
        const bool player = g_pPlayerObject != nullptr && g_pPlayerObject->GetSerial() == picked->serial;
        if (!player) {
            // Worked out before g_LastTarget is overwritten below. Picking the same object twice
            // in a row therefore asks for no second bar.
            const bool newTarget = g_LastTarget.kind != 1 || g_LastTarget.serial != picked->serial;
            CDynamicItem* const object = CObjectManager::FindObject(picked->serial);
            // An object that is gone or is no mobile gets no bar but is still recorded as the last
            // target.
            if (newTarget && object != nullptr && object->IsMobile())
                TargetGumps::OpenLastTarget(static_cast<CMobile*>(object));
            g_LastTarget = {1, picked->serial, picked->x, picked->y, picked->z, picked->graphic};
        }
    } else {
        answer.type = kLocationAnswer;
        answer.graphic = picked->graphic;
        // The serial of the last object is carried over, so picking a place changes the kind and
        // position but does not lose that serial.
        g_LastTarget = {picked->graphic == 0 ? 2u : 3u,
                        g_LastTarget.serial,
                        picked->x,
                        picked->y,
                        picked->z,
                        picked->graphic};
    }
    sendAnswer(answer);
    endRequest();
}

void PacketManager::SendTargetCancel() {
    // Only an open request is answered; the cursor is ended either way.
    if (g_Request.pending) sendAnswer(cancelAnswer());
    endRequest();
}

const PacketManager::LastTargetRecord& PacketManager::LastTarget() {
    return g_LastTarget;
}

void PacketManager::SetLastTarget(const LastTargetRecord& record) {
    g_LastTarget = record;
}

bool PacketManager::TargetPending() {
    return g_Request.pending;
}

// Drops the request and the last target without answering the server and without ending the
// cursor.
void PacketManager::ResetTargeting() {
    g_Request = TargetRequest{};
    g_LastTarget = LastTargetRecord{};
}

void PacketManager::HandleMultiPlacement(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t type = fields.ReadU8();
    const uint32_t cursorId = fields.ReadU32BE();
    fields.Skip(4 + 8);
    const uint16_t multiId = fields.ReadU16BE();
    // Offsets are signed, so 0xFFFF is read as -1.
    const auto x = static_cast<int16_t>(fields.ReadU16BE());
    const auto y = static_cast<int16_t>(fields.ReadU16BE());
    const auto z = static_cast<int16_t>(fields.ReadU16BE());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleMultiPlacement");

    // The request is opened first and does not depend on the preview: without one the pick is
    // still answered, using the picked tile.
    beginPlacementTarget(type, cursorId, multiId);
    if (g_pPlacementPreview != nullptr) g_pPlacementPreview->SetMulti(multiId, x, y, z);
}

void PacketManager::HandleObjectListTarget(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t type = fields.ReadU8();
    const uint32_t cursorId = fields.ReadU32BE();
    const auto x = static_cast<int16_t>(fields.ReadU16BE());
    const auto y = static_cast<int16_t>(fields.ReadU16BE());
    const auto z = static_cast<int16_t>(fields.ReadU16BE());
    const uint16_t count = fields.ReadU16BE();
    // Each record is five 16-bit fields; a count the message cannot hold is refused before any room
    // is made for it.
    constexpr size_t kRecordBytes = std::tuple_size_v<PlacementPreview::ObjectRecord> * 2;
    // At ten bytes a record, a count of 3 needs 30 bytes to remain. Ok is tested as well because
    // the count itself may have been missing.
    if (!fields.Ok() || fields.Remaining() < count * kRecordBytes)
        return Packet::ReportShort(message, "PacketManager::HandleObjectListTarget");
    std::vector<PlacementPreview::ObjectRecord> records(count);
    for (PlacementPreview::ObjectRecord& r : records) {
        // The elements are 32 bits wide, but each takes only 16 bits from the wire.
        for (uint32_t& value : r) value = fields.ReadU16BE();
    }
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleObjectListTarget");

    // An object list has no multi id, so its answer carries 0 as the graphic.
    beginPlacementTarget(type, cursorId, 0);
    if (g_pPlacementPreview != nullptr) g_pPlacementPreview->SetObjectList(records, x, y, z);
}

// A help text for an object, UTF-16 big-endian to the end of the message; shown only while the
// object exists.
void PacketManager::HandleHelpText(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    std::u16string text;
    // Stops at a zero unit or when fewer than two bytes remain, so the text needs no terminator
    // and an odd last byte is left unread.
    while (fields.Remaining() >= 2) {
        const char16_t unit = static_cast<char16_t>(fields.ReadU16BE());
        if (unit == 0) break;
        text += unit;
    }
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleHelpText");
    if (CObjectManager::FindObject(serial) == nullptr) return;
    SetPopupHelpDefaultForLanguage();
    OpenHelpText(text.c_str());
}

// The server asks the player to walk to a point.
void PacketManager::HandlePathfind(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint16_t x = fields.ReadU16BE();
    const uint16_t y = fields.ReadU16BE();
    // The height alone is signed; x and y stay unsigned map coordinates.
    const int16_t z = static_cast<int16_t>(fields.ReadU16BE());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandlePathfind");
    PathfindTo(x, y, z);
}
void PacketManager::HandlePrompt(std::span<const uint8_t> message) {
    handlePrompt(message, false, "PacketManager::HandlePrompt");
}
void PacketManager::HandleTip(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t kind = fields.ReadU8();
    const uint32_t number = fields.ReadU32BE();
    const uint16_t length = fields.ReadU16BE();
    // The length comes from the message, and one that exceeds the bytes present fails the reader,
    // so no partial tip is shown.
    const std::span<const uint8_t> text = fields.ReadBytes(length);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleTip");
    ShowTip(kind, number, text);
}
void PacketManager::HandleQuestArrow(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t active = fields.ReadU8();
    const uint16_t x = fields.ReadU16BE();
    const uint16_t y = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleQuestArrow");
    // The coordinates are required and passed on even when the arrow is being switched off.
    ShowQuestArrow(x, y, active != 0);
}
void PacketManager::HandleUnicodePrompt(std::span<const uint8_t> message) {
    handlePrompt(message, true, "PacketManager::HandleUnicodePrompt");
}
