// The creators the effect messages and the drag-effect message call. While effects are sequenced,
// the effect messages' creators record instead of making; the mobiles of a record are kept by
// serial.
#include "scene/scene_missile.h"
#include "scene/scene_sequence.h"
#include "world/world_mobile.h"

namespace {

// Turns effect requests into EffectArgs and either makes the effect at once or records it. The two
// message creators pack their arguments with argsOf and pass through createOrRecord, which drops
// requests that cannot be made, clears the mobiles a kind does not use and asks Sequencing which
// way to go. The four drag creators share dragEffect, which goes straight to MakeEffect and hands
// the missile back. Mobiles are held in EffectArgs by serial, with live pointers travelling beside
// it for the immediate path.
EffectArgs argsOf(uint8_t kind, const CMobile* source, const CMobile* target, uint16_t graphic,
                  uint32_t sourceLocation, int16_t sourceZ, uint32_t targetLocation, int16_t targetZ,
                  uint8_t speed, uint8_t duration, uint8_t reverse, uint8_t pingPong, uint8_t fixedDirection,
                  uint8_t explode, uint32_t hue, uint32_t renderMode) {
    EffectArgs a;
    a.kind = kind;
    // A null mobile becomes serial 0. Serials, unlike pointers, stay harmless to hold if the
    // mobile is deleted before the arguments are used.
    a.source = source != nullptr ? source->GetSerial() : 0;
    a.target = target != nullptr ? target->GetSerial() : 0;
    a.graphic = graphic;
    a.sourceLocation = sourceLocation;
    a.sourceZ = sourceZ;
    a.targetLocation = targetLocation;
    a.targetZ = targetZ;
    a.speed = speed;
    a.duration = duration;
    a.reverse = reverse;
    a.pingPong = pingPong;
    a.fixedDirection = fixedDirection;
    a.explode = explode;
    a.hue = hue;
    a.renderMode = renderMode;
    return a;
}

void createOrRecord(const EffectArgs& args, CMobile* source, CMobile* target, bool hued) {
    // Tested before the recording check, so a refused request leaves no record either. Kind 0
    // passes with null mobiles because its locations can stand in for them.
    if (args.kind > 3 || ((args.kind == 1 || args.kind == 3) && source == nullptr)) return;
    // Only the mobiles a kind uses are named in its record.
    EffectArgs used = args;
    // With source serial 5 and target serial 9, kind 0 keeps both, kinds 1 and 3 keep 5 and 0, and
    // kind 2 keeps neither.
    if (args.kind != 0) used.target = 0;
    if (args.kind == 2) used.source = 0;
    if (!Sequencing::IsRecording()) {
        // The pointers are cut down by the same rule as the serials, so both name the same
        // mobiles. The result can be dropped because MakeEffect has already added the gump to the
        // gump list.
        MakeEffect(used, args.kind == 2 ? nullptr : source, args.kind == 0 ? target : nullptr);
        return;
    }
    SequenceRecord record;
    // The hued flag matters only here, in choosing the record's kind; an effect made at once
    // differs only by the zero hue and render mode in its arguments.
    record.kind = EffectRecordKind(used, hued);
    record.effect = used;
    Sequencing::Record(record);
}

CMissileGump* dragEffect(uint16_t graphic, CMobile* source, uint32_t sourceLocation, int16_t sourceZ,
                         CMobile* target, uint32_t targetLocation, int16_t targetZ, uint8_t speed,
                         uint8_t fixedDirection, uint8_t explode) {
    // Kind 0 is a moving effect. The zeros after speed are duration, reverse and ping-pong, and
    // the last two are hue and render mode.
    const EffectArgs a = argsOf(0, source, target, graphic, sourceLocation, sourceZ, targetLocation, targetZ,
                                speed, 0, 0, 0, fixedDirection, explode, 0, 0);
    return MakeEffect(a, source, target);
}

} // namespace

namespace CGumpManager {

void CreateEffect(uint8_t kind, CMobile* source, CMobile* target, uint16_t graphic, uint32_t sourceLocation,
                  int16_t sourceZ, uint32_t targetLocation, int16_t targetZ, uint8_t speed, uint8_t duration,
                  uint8_t reverse, uint8_t pingPong, uint8_t fixedDirection, uint8_t explode, uint32_t hue,
                  uint32_t renderMode) {
    createOrRecord(argsOf(kind, source, target, graphic, sourceLocation, sourceZ, targetLocation, targetZ,
                          speed, duration, reverse, pingPong, fixedDirection, explode, hue, renderMode),
                   source, target, true);
}

void CreateEffectNoHue(uint8_t kind, CMobile* source, CMobile* target, uint16_t graphic,
                       uint32_t sourceLocation, int16_t sourceZ, uint32_t targetLocation, int16_t targetZ,
                       uint8_t speed, uint8_t duration, uint8_t reverse, uint8_t pingPong,
                       uint8_t fixedDirection, uint8_t explode) {
    createOrRecord(argsOf(kind, source, target, graphic, sourceLocation, sourceZ, targetLocation, targetZ,
                          speed, duration, reverse, pingPong, fixedDirection, explode, 0, 0),
                   source, target, false);
}

CMissileGump* CreateDragEffectLocToLoc(uint16_t graphic, uint32_t sourceLocation, int16_t sourceZ,
                                       uint32_t targetLocation, int16_t targetZ, uint8_t speed,
                                       uint8_t fixedDirection, uint8_t explode) {
    return dragEffect(graphic, nullptr, sourceLocation, sourceZ, nullptr, targetLocation, targetZ, speed,
                      fixedDirection, explode);
}

CMissileGump* CreateDragEffectLocToObj(uint16_t graphic, uint32_t sourceLocation, int16_t sourceZ,
                                       CMobile* target, uint8_t speed, uint8_t fixedDirection,
                                       uint8_t explode) {
    // The target location is passed as zeros, so the mobile is the only real destination and must
    // be given.
    return dragEffect(graphic, nullptr, sourceLocation, sourceZ, target, 0, 0, speed, fixedDirection,
                      explode);
}

CMissileGump* CreateDragEffectObjToLoc(uint16_t graphic, CMobile* source, uint32_t targetLocation,
                                       int16_t targetZ, uint8_t speed, uint8_t fixedDirection,
                                       uint8_t explode) {
    return dragEffect(graphic, source, 0, 0, nullptr, targetLocation, targetZ, speed, fixedDirection,
                      explode);
}

CMissileGump* CreateDragEffectObjToObj(uint16_t graphic, CMobile* source, CMobile* target, uint8_t speed,
                                       uint8_t fixedDirection, uint8_t explode) {
    return dragEffect(graphic, source, 0, 0, target, 0, 0, speed, fixedDirection, explode);
}

} // namespace CGumpManager
