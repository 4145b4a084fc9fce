// Handlers of the graphic effects (plain, hued and particle) and of the sequencing of effects.
#include "net/message_fields.h"
#include "scene/scene_missile.h"
#include "scene/scene_sequence.h"
#include "session/handlers_catalogue.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

namespace {

// Packs a map position into one word, x in the low half and y in the high half: x 1000 and y 2000
// give 2000 * 65536 + 1000 = 131073000. Both are widened before the shift, so a large y does not
// pass through a signed int.
uint32_t location(uint16_t x, uint16_t y) {
    return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16;
}

// The fields the three effect messages share, offsets 1 to 27; hue and render mode follow in two.
EffectArgs readEffect(ByteReader& r) {
    EffectArgs f;
    // The order of these reads is the layout of the message, so moving one shifts every field
    // behind it.
    f.kind = r.ReadU8();
    f.source = r.ReadU32BE();
    f.target = r.ReadU32BE();
    f.graphic = r.ReadU16BE();
    const uint16_t sourceX = r.ReadU16BE();
    const uint16_t sourceY = r.ReadU16BE();
    // Heights are signed bytes on the wire: 0xFB means -5, and without the cast it would become
    // 251.
    f.sourceZ = static_cast<int8_t>(r.ReadU8());
    const uint16_t targetX = r.ReadU16BE();
    const uint16_t targetY = r.ReadU16BE();
    f.targetZ = static_cast<int8_t>(r.ReadU8());
    f.sourceLocation = location(sourceX, sourceY);
    f.targetLocation = location(targetX, targetY);
    f.speed = r.ReadU8();
    f.duration = r.ReadU8();
    f.reverse = r.ReadU8();
    f.pingPong = r.ReadU8();
    f.fixedDirection = r.ReadU8();
    f.explode = r.ReadU8();
    return f;
}

// An end of an effect counts only when it names a mobile of the world.
CMobile* mobileOf(uint32_t serial) {
    CDynamicItem* const obj = CObjectManager::FindObject(serial);
    return obj != nullptr && obj->IsMobile() ? static_cast<CMobile*>(obj) : nullptr;
}

// Shared end of the hued and the particle handler. Either mobile may come out null, so both
// locations go along in each case.
void createHued(const EffectArgs& f, uint32_t hue, uint32_t renderMode) {
    CGumpManager::CreateEffect(f.kind, mobileOf(f.source), mobileOf(f.target), f.graphic, f.sourceLocation,
                               f.sourceZ, f.targetLocation, f.targetZ, f.speed, f.duration, f.reverse,
                               f.pingPong, f.fixedDirection, f.explode, hue, renderMode);
}

// Bytes behind the render mode. The shared fields end at offset 27 and the two words at 35, so
// this tail covers offsets 36 to 48.
constexpr size_t kParticleTail = 13;
constexpr uint16_t kFirstParticleGraphic = 2;

} // namespace

void PacketManager::HandleEffect(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const EffectArgs f = readEffect(fields);
    // One test after all the reads covers the whole message; nothing is looked up or created from
    // a short one.
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleEffect");

    CGumpManager::CreateEffectNoHue(f.kind, mobileOf(f.source), mobileOf(f.target), f.graphic,
                                    f.sourceLocation, f.sourceZ, f.targetLocation, f.targetZ, f.speed,
                                    f.duration, f.reverse, f.pingPong, f.fixedDirection, f.explode);
}

void PacketManager::HandleHuedEffect(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const EffectArgs f = readEffect(fields);
    const uint32_t hue = fields.ReadU32BE();
    const uint32_t renderMode = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleHuedEffect");

    createHued(f, hue, renderMode);
}

// The particle fields behind the hued effect's are read and have no use here.
void PacketManager::HandleParticleEffect(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const EffectArgs f = readEffect(fields);
    const uint32_t hue = fields.ReadU32BE();
    const uint32_t renderMode = fields.ReadU32BE();
    // Passed over ahead of the test below, which therefore comes after the last field of the
    // message.
    fields.Skip(kParticleTail);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleParticleEffect");

    // Graphics 0 and 1 end here without a report, as the message itself is well formed. The plain
    // and hued handlers have no such limit.
    if (f.graphic < kFirstParticleGraphic) return;
    createHued(f, hue, renderMode);
}

void PacketManager::HandleSequence(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t action = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleSequence");

    // Zero starts sequencing; any other value stops it, and the value itself is handed on to Stop.
    if (action == 0) {
        Sequencing::Start();
    } else {
        Sequencing::Stop(action);
    }
}
