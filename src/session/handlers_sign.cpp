// The sign message (0x8B): the sign's art with its text; one sign window per object.
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "session/handlers_text.h"
#include "windows/windows_sign_gump.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <string>

// Reads a serial, an art number and two texts, the first sized by a length before it and the
// second taking what is left, then opens a window at 100, 100. A short message is reported before
// any lookup. If the object already has a sign window, that one stays and the new texts are
// dropped.
void PacketManager::HandleSign(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t art = fields.ReadU16BE();
    const std::string first = ReadTextField(fields, fields.ReadU16BE());
    fields.Skip(2);
    const std::string second = ReadTextField(fields, fields.Remaining());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleSign");

    CObj* object = serial != 0 ? CObjectManager::FindObject(serial) : nullptr;
    if (CSignGump::FindForObject(object) != nullptr) return;
    CGumpManager::AddGump(new CSignGump(100, 100, art, first.c_str(), second.c_str(), object), nullptr, 1);
}
