// Handlers of containers and moving items: the container window opens (0x24), containers fill
// (0x3C, 0x25), the server answers a lift (0x27 refuses it, 0x28 and 0x29 clear it) and items fly
// from place to place (0x23).
#include "core/report_log.h"
#include "gump/gump_manager.h"
#include "gump/gump_spell_names.h"
#include "net/message_fields.h"
#include "scene/scene_missile.h"
#include "session/handlers_catalogue.h"
#include "windows/windows_container_gump.h"
#include "windows/windows_journal.h"
#include "windows/windows_spellbook_gump.h"
#include "world/world_items.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <array>

namespace {

// As the serial of an open message, this asks for a window that belongs to no object.
constexpr uint32_t kNoObject = 0xFFFFFFFF;
constexpr uint16_t kSpellbookType = 0xFFFF;
// Bytes ahead of the first record, the count word included.
constexpr size_t kContentsHeader = 5;
// Size of what readContained takes: 4 + 2 + 1 + 2 + 2 + 2 + 4 + 2 = 19. It must change together
// with that function, or the clamp on the record count goes wrong.
constexpr size_t kContentsRecord = 19;
constexpr uint8_t kDragEffectSpeed = 5;

// Indexed by the reason byte of a refused lift, so the order is fixed by the protocol. Reasons
// from 5 up have no text.
constexpr std::array<const char*, 5> kRejectTexts = {
    "You can not pick that up.",
    "That is too far away.",
    "That is out of sight.",
    "That item does not belong to you.  You'll have to steal it.",
    "You are already holding an item.",
};

// The one place a window that a container message opened is announced: the saved desktop's reopen
// list hooks in here.
void containerWindowOpened(uint32_t, CGump*, CGump*) {}

// One record as both content messages carry it, with the members in wire order.
struct ContainedItem {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    int8_t increment = 0;
    uint16_t amount = 0;
    uint16_t x = 0, y = 0;
    uint32_t container = 0;
    uint16_t hue = 0;
};

// Reads without testing for the end of the message; the caller must check Ok before it uses the
// result.
ContainedItem readContained(ByteReader& r) {
    ContainedItem item;
    item.serial = r.ReadU32BE();
    item.graphic = r.ReadU16BE();
    item.increment = static_cast<int8_t>(r.ReadU8());
    item.amount = r.ReadU16BE();
    item.x = r.ReadU16BE();
    item.y = r.ReadU16BE();
    item.container = r.ReadU32BE();
    item.hue = r.ReadU16BE();
    return item;
}

// A spellbook holds spells 1 to 64 by amount; any other amount names no spell and is refused.
bool refusedSpell(const ContainedItem& i) {
    CDynamicItem* const holder = CObjectManager::FindObject(i.container);
    // An unknown holder or one that is no container is not judged here; the item goes on to
    // AddItemToContainer.
    if (holder == nullptr || !holder->IsContainer()) return false;
    const auto* book = static_cast<const CContainerObj*>(holder);
    const CGump* const open = book->GetOpenGump();
    // Either sign is enough: the container's own graphic, or a spellbook window already open on
    // it.
    const bool spellbook = book->IsSpellbookGraphic() || (open != nullptr && open->IsSpellbookGump());
    // With 64 spells, amounts 1 and 64 pass, while 0 and 65 are refused.
    if (!spellbook || (i.amount >= 1 && i.amount <= kSpellCount)) return false;
    VHReport::warning("PacketManager: spell amount %u for spellbook 0x%08X lies outside 1 to %d; refused.\n",
                      static_cast<unsigned>(i.amount), i.container, kSpellCount);
    return true;
}

// Both content messages add their items through here, so the spell check applies to single items
// and to whole lists alike.
void addContained(const ContainedItem& i) {
    if (refusedSpell(i)) return;
    CObjectManager::AddItemToContainer(i.serial, i.graphic, i.increment, i.amount, i.x, i.y, i.container,
                                       i.hue);
}

// Null for an unknown serial and for an object of another kind. The kind is tested before the
// cast, which checks nothing itself.
CContainerObj* containerOf(uint32_t serial) {
    CDynamicItem* const object = CObjectManager::FindObject(serial);
    return object != nullptr && object->IsContainer() ? static_cast<CContainerObj*>(object) : nullptr;
}

// Null tells the drag effect to use the map location for that end. Serial 0 is answered without a
// lookup.
CMobile* existingMobile(uint32_t serial) {
    if (serial == 0) return nullptr;
    CDynamicItem* const object = CObjectManager::FindObject(serial);
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

uint32_t location(uint16_t x, uint16_t y) {
    return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16;
}

// Walks the whole gump list and deletes each radar window in it, not just the first.
void closeRadar() {
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr;) {
        // Taken before the delete, because g->next cannot be read once g is gone.
        CGump* const next = g->next;
        if (g->IsRadarGump()) delete g;
        g = next;
    }
}

} // namespace

// Decides in a fixed order: the serial without an object, then the spellbook type, then the window
// types by number. Only the later branches need the object, and each tests it as far as it depends
// on it.
void PacketManager::HandleOpenContainer(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t type = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleOpenContainer");
    // Handled ahead of the lookup, since this serial stands for no object.
    if (serial == kNoObject) {
        containerWindowOpened(serial, CGumpManager::OpenGump(nullptr, type, nullptr, 0, 0), nullptr);
        return;
    }
    CObj* const object = CObjectManager::FindObject(serial);
    if (type == kSpellbookType) {
        // OpenFor takes a reference to a container, so the object must exist and be one before the
        // cast.
        if (object == nullptr || !object->IsContainer()) {
            VHReport::warning("PacketManager::HandleOpenContainer: 0x%08X is no spellbook.\n", serial);
            return;
        }
        CGump* const book = CSpellbookGump::OpenFor(*static_cast<CContainerObj*>(object));
        containerWindowOpened(serial, nullptr, book);
        return;
    }
    CGump* opened = nullptr;
    // The four types listed first open even when the object is null; the default case insists on a
    // container and passes 1 instead of 0 as the fourth argument.
    switch (type) {
    case 10:
    case 48:
    case 500:
    case 501:
        opened = CGumpManager::OpenGump(object, type, nullptr, 0, 0);
        break;
    case 5010:
    case 5011:
        // For these two types the serial acts as a switch: 1 opens the window, 0 closes the radar
        // windows and other values do nothing. Neither action is announced.
        if (serial == 1)
            CGumpManager::OpenGump(object, type, nullptr, 0, 0);
        else if (serial == 0)
            closeRadar();
        return;
    default:
        if (object == nullptr || !object->IsContainer()) return;
        opened = CGumpManager::OpenGump(object, type, nullptr, 1, 0);
        break;
    }
    if (opened != nullptr) containerWindowOpened(serial, opened, nullptr);
}

// Adds one item and keeps what the container already holds, unlike the full list, which releases
// it first.
void PacketManager::HandleAddToContainer(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const ContainedItem item = readContained(fields);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleAddToContainer");
    g_ContainerContentsInProgress = 0;
    addContained(item);
}

void PacketManager::HandleContainerContents(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint16_t count = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleContainerContents");
    // A count larger than the records the message holds is cut to them.
    const size_t held =
        message.size() > kContentsHeader ? (message.size() - kContentsHeader) / kContentsRecord : 0;
    // A message of 62 bytes holds (62 - 5) / 19 = 3 records, so a count of 10 is cut to 3 and a
    // count of 2 stays 2.
    const size_t n = std::min<size_t>(count, held);
    if (n < count)
        VHReport::warning("PacketManager::HandleContainerContents: %u records named, %zu held.\n", count, n);
    // Stays set while the records are added. The loop is left only by its condition or by break,
    // so the reset behind it is always reached.
    g_ContainerContentsInProgress = 1;
    uint32_t last = 0;
    for (size_t i = 0; i < n; ++i) {
        const ContainedItem item = readContained(fields);
        if (!fields.Ok()) break;
        // The container named by the first record is emptied once, before anything is added. Doing
        // this for later records would throw out the items just placed.
        if (i == 0) {
            if (CContainerObj* container = containerOf(item.container)) {
                // A shop window open on the mobile that owns the container is closed before the
                // contents it was opened over are released.
                CContainerObj* const keeper = container->GetOwner();
                if (keeper != nullptr && keeper->IsMobile() && keeper->gump != nullptr &&
                    VH_GUMP_VALID(keeper->gump) && keeper->gump->IsShopGump())
                    delete keeper->gump;
                container->ReleaseContents();
            }
        }
        addContained(item);
        // Kept as a serial, so the container is looked up afresh after the loop.
        last = item.container;
    }
    g_ContainerContentsInProgress = 0;
    // An empty list names no container, so it neither releases contents nor touches a window.
    CContainerObj* const container = n > 0 ? containerOf(last) : nullptr;
    if (container == nullptr) return;
    CGump* const window = container->GetOpenGump();
    // The window is told once, after the last record, with its full area: a window of 200 by 150
    // gives the corners 0, 0 and 199, 149.
    if (window != nullptr && VH_GUMP_VALID(window) && window->IsContainerGump())
        static_cast<CContainerGump*>(window)->AddItem(
            {0, 0, window->GetWidth() - 1, window->GetHeight() - 1});
}

namespace {

// The lifted item back where it was, from what the lift remembered.
void putBack(const DragState& drag) {
    // An object that already carries this serial is left as it is, and no second one is made.
    if (CObjectManager::FindObject(drag.serial) != nullptr) {
        VHReport::warning("PacketManager::HandleRejectMoveItem: 0x%08X exists already; not rebuilt.\n",
                          drag.serial);
        return;
    }
    CDynamicItem* const item = CObjectManager::CreateObject(drag.serial, drag.graphic, drag.increment);
    if (item == nullptr) return;
    item->SetAmount(drag.amount);
    item->SetHue(NormalizeHue(drag.hue));
    item->SetDrawHue(NormalizeHue(drag.drawHue));
    item->SetStatusFlags(drag.statusFlags);
    // The places are tried in turn: wearer, container, ground. A wearer that no longer exists or
    // is no mobile falls through to the next.
    CDynamicItem* const wearer =
        drag.sourceMobile != 0 ? CObjectManager::FindObject(drag.sourceMobile) : nullptr;
    if (wearer != nullptr && wearer->IsMobile()) {
        // The wearer is out of the draw list while its equipment changes and is entered again
        // afterwards.
        wearer->RemoveFromDrawList();
        item->Equip(static_cast<CMobile*>(wearer), static_cast<uint8_t>(drag.sourceLayer));
        wearer->AddToDrawList();
        return;
    }
    if (CContainerObj* container = drag.sourceContainer != 0 ? containerOf(drag.sourceContainer) : nullptr) {
        item->AddToContainer(container, static_cast<int16_t>(drag.x), static_cast<int16_t>(drag.y),
                             static_cast<int16_t>(drag.z));
        return;
    }
    // Also reached when the remembered container is gone; the same three coordinates are then
    // taken as a place in the world.
    item->PlaceInWorld(static_cast<int16_t>(drag.x), static_cast<int16_t>(drag.y),
                       static_cast<int16_t>(drag.z));
}

} // namespace

void PacketManager::HandleRejectMoveItem(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t reason = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleRejectMoveItem");
    // Without a lift waiting for its answer there is nothing to put back.
    if (CObjectManager::IsLiftPending()) {
        // A reference, so clearing dragGump below changes the shared state and not a copy.
        DragState& drag = CObjectManager::Drag();
        putBack(drag);
        // The drag ends even if putBack could not rebuild the item: the gump goes and the pending
        // flag is cleared.
        if (drag.dragGump != nullptr && VH_GUMP_VALID(drag.dragGump)) delete drag.dragGump;
        drag.dragGump = nullptr;
        CObjectManager::SetLiftPending(false);
    }
    // Outside the test for a pending lift, so the reason is shown even when nothing was put back.
    if (reason < kRejectTexts.size()) ShowSystemText(0, 3, kRejectTexts[reason]);
}

// The two words are read to prove the message complete, and their values are dropped. A refusal
// that arrives afterwards finds no lift pending and rebuilds nothing.
void PacketManager::HandlePickUpClear(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.ReadU16BE();
    fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandlePickUpClear");
    CObjectManager::SetLiftPending(false);
}

// Clears the same flag without looking at the message, so its length is not checked.
void PacketManager::HandlePickUpDone(std::span<const uint8_t>) {
    CObjectManager::SetLiftPending(false);
}

void PacketManager::HandleDragEffect(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint16_t graphic = fields.ReadU16BE();
    const uint8_t increment = fields.ReadU8();
    // These two words are read to reach the fields behind them and are not used.
    fields.ReadU16BE();
    fields.ReadU16BE();
    const uint32_t sourceSerial = fields.ReadU32BE();
    const uint16_t sourceX = fields.ReadU16BE();
    const uint16_t sourceY = fields.ReadU16BE();
    const auto sourceZ = static_cast<int8_t>(fields.ReadU8());
    const uint32_t targetSerial = fields.ReadU32BE();
    const uint16_t targetX = fields.ReadU16BE();
    const uint16_t targetY = fields.ReadU16BE();
    const auto targetZ = static_cast<int8_t>(fields.ReadU8());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleDragEffect");
    // The increment is added to the base graphic and the sum cut to 16 bits: 0x0EED with 3 gives
    // 0x0EF0.
    const auto picture = static_cast<uint16_t>(graphic + increment);
    // Each end is resolved separately; a serial that names an item counts as no mobile, and the
    // coordinates in the message take its place.
    CMobile* const source = existingMobile(sourceSerial);
    CMobile* const target = existingMobile(targetSerial);
    const uint32_t from = location(sourceX, sourceY), to = location(targetX, targetY);
    // Four cases for the two ends. A mobile found replaces both the location and the height of its
    // end, so those are passed only for an end without one.
    if (source == nullptr && target == nullptr)
        CGumpManager::CreateDragEffectLocToLoc(picture, from, sourceZ, to, targetZ, kDragEffectSpeed, 1, 0);
    else if (source == nullptr)
        CGumpManager::CreateDragEffectLocToObj(picture, from, sourceZ, target, kDragEffectSpeed, 1, 0);
    else if (target == nullptr)
        CGumpManager::CreateDragEffectObjToLoc(picture, source, to, targetZ, kDragEffectSpeed, 1, 0);
    else
        CGumpManager::CreateDragEffectObjToObj(picture, source, target, kDragEffectSpeed, 1, 0);
}
