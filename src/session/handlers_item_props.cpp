// The property text of an object (extended message, sub-command 16): a title text id, then entries
// up to the list's end: property text ids with a number, an extra text with its length word, or the
// mark of an object without properties.
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_item_prop_gump.h"
#include "world/world_object_manager.h"

#include <algorithm>

namespace {

constexpr uint32_t kListEnd = 0xFFFFFFFF;
constexpr uint32_t kExtraText = 0xFFFFFFFD;
constexpr uint32_t kNoProperties = 0xFFFFFFFC;

} // namespace

void PacketManager::HandleItemProperties(std::span<const uint8_t> message) {
    ByteReader r = Packet::Fields(message);
    r.Skip(2);
    const uint32_t serial = r.ReadU32BE();
    const uint32_t titleId = r.ReadU32BE();
    if (!r.Ok()) return Packet::ReportShort(message, "PacketManager::HandleItemProperties");
    CItemPropGump* gump = CreateItemPropGump(titleId, CObjectManager::FindObject(serial));
    if (gump == nullptr) return;
    for (;;) {
        const uint32_t entry = r.ReadU32BE();
        if (!r.Ok() || entry == kListEnd) break;
        if (entry == kNoProperties) {
            gump->hasProperties = false;
            break;
        }
        if (entry == kExtraText) {
            const uint16_t length = r.ReadU16BE();
            gump->SetExtraText(r.Bytes().subspan(std::min(r.Position(), r.Bytes().size())), length);
            r.Skip(length);
        } else {
            const int16_t number = static_cast<int16_t>(r.ReadU16BE());
            if (r.Ok()) gump->AddProperty(entry, number);
        }
    }
    // A list cut short still shows what it held.
    if (!r.Ok()) Packet::ReportShort(message, "PacketManager::HandleItemProperties");
    gump->Build();
}
