// Handlers of containers and moving items. 0x25 puts one item into a container; the others are named
// in the catalogue and, until their own code comes, consume their message without effect.
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "world/world_object_manager.h"

uint32_t g_ContainerContentsInProgress = 0;

void PacketManager::HandleDragEffect(std::span<const uint8_t>) {}
void PacketManager::HandleOpenContainer(std::span<const uint8_t>) {}

void PacketManager::HandleAddToContainer(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t graphic = fields.ReadU16BE();
    const auto increment = static_cast<int8_t>(fields.ReadU8());
    const uint16_t amount = fields.ReadU16BE();
    const uint16_t x = fields.ReadU16BE();
    const uint16_t y = fields.ReadU16BE();
    const uint32_t container = fields.ReadU32BE();
    const uint16_t hue = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleAddToContainer");
    g_ContainerContentsInProgress = 0;
    CObjectManager::AddItemToContainer(serial, graphic, increment, amount, x, y, container, hue);
}

void PacketManager::HandleRejectMoveItem(std::span<const uint8_t>) {}
void PacketManager::HandlePickUpClear(std::span<const uint8_t>) {}
void PacketManager::HandlePickUpDone(std::span<const uint8_t>) {}
void PacketManager::HandleContainerContents(std::span<const uint8_t>) {}
