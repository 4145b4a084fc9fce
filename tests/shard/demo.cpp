/*
 * Plays the server side of a small demo world: a handler takes a client message or a timer pulse,
 * changes a little state and returns the messages to send back, with an empty vector meaning there
 * is nothing to say. DemoScenario ties the handlers together, registering them by message id and
 * then laying down the fixed steps of login, shard choice, relay and character list. The state
 * lives in objects made anew for each scenario and shared between the handlers that need it, so
 * what one message changes the next one sees. Timed events stay silent until a character is
 * playing.
 */
#include "shard/demo.h"
#include "shard/demo_boards.h"
#include "shard/demo_books.h"
#include "shard/demo_chat.h"
#include "shard/demo_course.h"
#include "shard/demo_creation.h"

#include "shard/demo_heath.h"
#include "shard/demo_party.h"
#include "shard/demo_questions.h"
#include "shard/demo_shop.h"
#include "shard/demo_sounds.h"
#include "shard/demo_speech.h"
#include "shard/demo_spells.h"
#include "shard/demo_trade.h"

namespace shard {

namespace {

constexpr uint8_t kLabelSpeech = 6;
constexpr uint16_t kNameHue = 0x3B2;
constexpr uint16_t kNameFont = 3;
// Set in a walk request's direction byte next to the three direction bits: 0x82 is direction 2,
// east, at a run.
constexpr uint8_t kRunningBit = 0x80;

// Directions 0 ... 7 clockwise from north.
constexpr int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Y grows southwards, so north is -1. Neither table is bounds-checked, so an index must be 0 to 7;
// DemoWalk masks with 7 and DemoWander takes the remainder by 8.
constexpr int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Half-open on both axes: 22 and 105 are inside, 106 is already the rim.
bool insideDemoArea(int32_t x, int32_t y) {
    return x >= kDemoAreaFirst && x < kDemoAreaEnd && y >= kDemoAreaFirst && y < kDemoAreaEnd;
}

constexpr uint16_t kFireball = 14036;
constexpr uint16_t kSparkle = 14040;
constexpr uint32_t kFireHue = 43;
// Fire at the campfire of the demo's layout.
constexpr uint16_t kCampfireX = 62, kCampfireY = 66;

// The fireball settings shared by the sky's two fireballs. The ends are given as serials, and the
// coordinates stay at their defaults for the caller to fill in.
EffectData between(uint32_t source, uint32_t target) {
    EffectData e;
    e.type = 0;
    e.source = source;
    e.target = target;
    e.graphic = kFireball;
    e.speed = 4;
    e.explode = 1;
    return e;
}

// Offsets count from the message id at byte 0: type at 3, hue at 4, font at 6, four bytes of
// language from 8, then the text or the keyword block.
constexpr size_t kSpeechTextOffset = 12;
constexpr uint8_t kKeywordBits = 0xC0;

// UTF-8 into UTF-16 units; a malformed byte stands for itself.
std::u16string fromUtf8(std::span<const uint8_t> bytes) {
    std::u16string out;
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t b = bytes[i];
        if (b >= 0xE0 && i + 2 < bytes.size()) {
            // The lead byte gives the high bits and each following byte six more: C3 A9 in the
            // two-byte branch below becomes 3 << 6 | 0x29, which is 0xE9.
            out.push_back(char16_t((b & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F)));
            i += 3;
        } else if (b >= 0xC0 && i + 1 < bytes.size()) {
            out.push_back(char16_t((b & 0x1F) << 6 | (bytes[i + 1] & 0x3F)));
            i += 2;
        } else {
            // Plain ASCII ends up here, and so does a lead byte in the last position, which has
            // nothing after it to read. Each branch moves i on by at least one, so the loop ends
            // on any input.
            out.push_back(b);
            ++i;
        }
    }
    return out;
}

} // namespace

std::vector<Message> DemoSkyPulse(DemoSky& sky) {
    // Twenty steps of three seconds make a cycle of one minute, and steps without a case send
    // nothing. The shower starts at step 2 and ends at step 14, so it lasts 36 seconds.
    const uint32_t step = sky.pulse++ % kDemoSkyCycle;
    switch (step) {
    case 1:
        return {
            HuedEffect(between(kDemoMobiles[0].mobile.serial, kDemoMobiles[1].mobile.serial), kFireHue, 0)};
    case 2:
        return {Weather(0, 40, 18)};
    case 4: {
        EffectData sparks;
        sparks.type = 2;
        sparks.graphic = kSparkle;
        sparks.sourceX = kCampfireX;
        sparks.sourceY = kCampfireY;
        sparks.sourceZ = 4;
        sparks.speed = 8;
        sparks.duration = 60;
        sparks.pingPong = 1;
        return {GraphicEffect(sparks)};
    }
    case 6: {
        EffectData bolt;
        bolt.type = 1;
        bolt.source = kDemoMobiles[2].mobile.serial;
        return {GraphicEffect(bolt)};
    }
    case 8: {
        // No mobile stands at either end, so both serials are zero and the path is given by
        // coordinates. Graphic and explosion are kept from between(); only the speed is replaced.
        EffectData towardsPond = between(0, 0);
        towardsPond.sourceX = kCampfireX;
        towardsPond.sourceY = kCampfireY;
        towardsPond.targetX = 72;
        towardsPond.targetY = 60;
        towardsPond.speed = 0;
        return {GraphicEffect(towardsPond)};
    }
    case 14:
        return {Weather(255, 0, 18)};
    default:
        return {};
    }
}

std::vector<Message> DemoUse(uint32_t serial) {
    if (serial == kDemoNoticeScroll) return {DemoNotice()};
    if (serial == kDemoBackpack)
        return {OpenContainer(kDemoBackpack, kDemoBackpackGump), ContainerContents(kDemoBackpackItems),
                DemoSpellbookInPack()};
    if (serial == kDemoSpellbook) return DemoOpenSpellbook();
    if (serial != kDemoDeed) return {};
    // Nothing is built yet. The cursor id goes out with the request so that the target answer
    // coming back can be matched to the deed.
    return {MultiPlacement(kDemoPlacementCursor, kDemoShedMulti, 0, 0, 0)};
}

std::vector<Message> DemoWalk(DemoWalker& walker, uint8_t direction, uint8_t sequence) {
    const uint8_t d = direction & 7;
    // Bits 0x08 to 0x40 have no meaning here, so a request that sets one is refused before it can
    // turn or move the walker.
    if ((direction & ~(kRunningBit | 7)) != 0)
        return {MoveReject(sequence, uint16_t(walker.x), uint16_t(walker.y), walker.facing, walker.z)};
    // A new direction only turns the player, and the step needs a second request. From (64, 64)
    // facing east, a first request south changes the facing and a second one moves to (64, 65).
    if (d != walker.facing) {
        walker.facing = d;
        return {MoveAck(sequence, kDemoNotoriety)};
    }
    const int32_t x = walker.x + kStepX[d], y = walker.y + kStepY[d];
    // The target tile is checked before anything is stored, so a refusal leaves the walker
    // unchanged and reports the tile where the player still stands.
    if (!insideDemoArea(x, y))
        return {MoveReject(sequence, uint16_t(walker.x), uint16_t(walker.y), walker.facing, walker.z)};
    walker.x = x;
    walker.y = y;
    return {MoveAck(sequence, kDemoNotoriety)};
}

std::vector<Message> DemoWander(DemoWanderer& wanderer) {
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on. From 0x5EED the first
    // state is 908293628; its upper half is 13859, and the remainder by 8 is 3, so the slime first
    // goes south-east from (69, 63) to (70, 64).
    wanderer.state = wanderer.state * 214013 + 2531011;
    const uint8_t d = static_cast<uint8_t>(((wanderer.state >> 16) & 0x7FFF) % 8);
    // The wanderer has its own copy of the mobile, so steps add up here while kDemoMobiles keeps
    // the starting place.
    MobileData& m = wanderer.mobile;
    const int32_t x = m.x + kStepX[d], y = m.y + kStepY[d];
    m.direction = d;
    // At the edge of its patch it only turns.
    if (x >= kSlimeFirstX && x <= kSlimeLastX && y >= kSlimeFirstY && y <= kSlimeLastY) {
        m.x = static_cast<uint16_t>(x);
        m.y = static_cast<uint16_t>(y);
    }
    return {MobileMoving(m)};
}

std::vector<Message> DemoSpeechEcho(std::span<const uint8_t> request) {
    // Guards the fixed fields read below. Exactly twelve bytes pass and, without keywords, give an
    // empty text.
    if (request.size() < kSpeechTextOffset) return {};
    const uint8_t type = request[3];
    const uint16_t hue = uint16_t(request[4] << 8 | request[5]);
    const uint16_t font = uint16_t(request[6] << 8 | request[7]);
    std::string language;
    // At most three letters, ending early at a zero; byte 11 is the field's fourth and is not
    // read.
    for (size_t i = 8; i < 11 && request[i] != 0; ++i) language += char(request[i]);
    std::u16string text;
    // Both bits must be set for the keyword form, whose text is UTF-8; otherwise the text is
    // big-endian UTF-16. The reply has the bits cleared because it carries no keywords.
    if ((type & kKeywordBits) == kKeywordBits) {
        // The keyword numbers come first: a 12-bit count and as many 12-bit ids.
        if (request.size() < kSpeechTextOffset + 2) return {};
        const size_t count = size_t(request[12] << 4 | request[13] >> 4);
        // The count takes 12 bits itself, hence count + 1, and the sum is rounded up to whole
        // bytes. One keyword fills 24 bits, so the text starts at 15; two fill 36 bits, taking 5
        // bytes, so it starts at 17.
        size_t at = kSpeechTextOffset + (12 * (count + 1) + 7) / 8;
        size_t end = at;
        while (end < request.size() && request[end] != 0) ++end;
        // A count larger than the request can hold puts the start past the end. This must be
        // checked before subspan, whose offset may not exceed the size; a start equal to the size
        // is just an empty text.
        if (at > request.size()) return {};
        text = fromUtf8(request.subspan(at, end - at));
    } else {
        // Stops at a zero unit or at the end, and an odd last byte is ignored.
        for (size_t i = kSpeechTextOffset; i + 1 < request.size(); i += 2) {
            const char16_t unit = char16_t(request[i] << 8 | request[i + 1]);
            if (unit == 0) break;
            text.push_back(unit);
        }
    }
    return {UnicodeSpeech(kDemoPlayer.serial, kDemoPlayer.body, uint8_t(type & ~kKeywordBits), hue, font,
                          language, kDemoCharacter, text)};
}

std::vector<Message> DemoNameOf(uint32_t serial) {
    for (const DemoMobile& mobile : kDemoMobiles) {
        if (mobile.mobile.serial == serial)
            return {AsciiSpeech(serial, mobile.mobile.body, kLabelSpeech, kNameHue, kNameFont, mobile.name,
                                mobile.name)};
    }
    return {};
}

Script DemoScenario() {
    const std::array<ShardEntry, 2> shards = DemoShardList();
    const std::string character = kDemoCharacter;

    Script script;
    // What the client tells a server that this one has no use for. The update range is not
    // answered: the demo sends its whole world at once and keeps to it.
    // The plain speech is the "=tp" of a shard switch, which the demo does not follow.
    for (const uint8_t id : {0x01, 0x03, 0xA4, 0xBB, 0xBD, 0xC8}) script.Ignore(id);
    script.On(0x73, [](ClientMessage& m) { return std::vector<Message>{KeepAliveAnswer(m.U8(1))}; });
    // Handlers run after this function has returned, so they hold their state through shared
    // pointers captured by value; a reference to a local would dangle.
    auto walker = std::make_shared<DemoWalker>();
    auto greeter = std::make_shared<DemoGreeter>();
    script.On(0x02, [walker, greeter](ClientMessage& m) {
        // The walk goes first so that the greeting is judged from the tile the player has reached,
        // or still stands on after a turn or a refusal.
        std::vector<Message> out = DemoWalk(*walker, m.U8(1), m.U8(2));
        for (Message& said : DemoGreeting(*greeter, walker->x, walker->y)) out.push_back(std::move(said));
        return out;
    });
    auto slime = std::make_shared<DemoWanderer>();
    script.On(0x09, [](ClientMessage& m) { return DemoNameOrProperties(m.U32(1)); });
    auto board = std::make_shared<DemoBoard>();
    script.On(0x71, [board](ClientMessage& m) { return DemoBoardRequest(*board, m); });
    auto book = std::make_shared<DemoBook>();
    script.On(0x66, [book](ClientMessage& m) { return DemoBookChange(*book, m); });
    script.On(0x93, [book](ClientMessage& m) { return DemoBookChange(*book, m); });
    script.On(0x06, [board, book](ClientMessage& m) {
        if (m.U32(1) == kDemoBoard) return DemoOpenBoard(*board);
        if (m.U32(1) == kDemoBook) return DemoOpenBook(*book);
        // An empty answer means the serial was not recognised, and the next function is asked. The
        // order therefore decides who answers if two of them know the same serial.
        std::vector<Message> out = DemoPaperdoll(m.U32(1));
        if (out.empty()) out = DemoChartUse(m.U32(1));
        return out.empty() ? DemoUseOrAsk(m.U32(1)) : out;
    });
    auto course = std::make_shared<DemoCourse>();
    script.On(0x56, [course](ClientMessage& m) { return DemoCoursePin(*course, m); });
    auto party = std::make_shared<DemoParty>();
    script.On(0xBF, [party](ClientMessage& m) { return DemoPartyRequest(*party, m); });
    script.On(0x6C, [party](ClientMessage& m) {
        // Unlike the double click, this asks both functions every time and sends both answers, the
        // target's before the party's.
        std::vector<Message> out = DemoTargetAnswerAndAsk(m);
        for (Message& joined : DemoPartyPick(*party, m)) out.push_back(std::move(joined));
        return out;
    });
    script.On(0xB1, [](ClientMessage& m) { return DemoNoticeReply(m); });
    auto profile = std::make_shared<std::u16string>(kDemoFirstProfile);
    script.On(0xB8, [profile](ClientMessage& m) { return DemoProfile(*profile, m); });
    script.On(0xA7, [](ClientMessage& m) { return DemoTip(m); });
    script.On(0xB6, [](ClientMessage& m) { return DemoHelpAnswer(m); });
    script.On(0x7D, [](ClientMessage& m) { return DemoMenuAnswer(m); });
    script.On(0x95, [](ClientMessage& m) { return DemoHueAnswer(m); });
    script.On(0xAC, [](ClientMessage& m) { return DemoQueryAnswer(m); });
    // The one record of what the player holds, carries and wears. Lifting, dropping, trading,
    // equipping, shopping and the status query share it, so a handler that changes items has to
    // work on this object and not on a copy.
    auto moves = std::make_shared<DemoItemMoves>();
    script.On(0x07, [moves](ClientMessage& m) { return DemoLift(*moves, m.U32(1), m.U16(5)); });
    auto trade = std::make_shared<DemoTrade>();
    script.On(0x08, [trade, moves, walker](ClientMessage& m) {
        return DemoDropOrTrade(*trade, *moves, *walker, m);
    });
    script.On(0x6F, [trade, moves](ClientMessage& m) { return DemoTradeAnswer(*trade, *moves, m); });
    script.On(0x13, [moves](ClientMessage& m) { return DemoEquip(*moves, m); });
    // A script has one pulse: the slime steps on each, the sky on every second.
    static_assert(kDemoSkyPace == 2 * kSlimePace);
    auto sky = std::make_shared<DemoSky>();
    auto beat = std::make_shared<uint32_t>(0);
    auto sounds = std::make_shared<DemoSoundscape>();
    // The world's own life starts once a character plays, the demo's own or a new one.
    auto playing = std::make_shared<bool>(false);
    script.Every(kSlimePace, [slime, sky, beat, sounds, party, playing] {
        // The type is spelled out because a lambda cannot deduce its return type from empty
        // braces. Returning here also leaves beat and sky untouched, so their cycle begins with
        // play.
        if (!*playing) return std::vector<Message>{};
        std::vector<Message> out = DemoWanderAndSing(*slime, *sounds, DemoSoundscape::Clock::now());
        for (Message& said : DemoPartyPulse(*party)) out.push_back(std::move(said));
        // True on the second, fourth and later even pulses. Sky step 0 is silent, so the first
        // fireball comes on the fourth pulse in play.
        if ((*beat)++ % 2 == 1) {
            std::vector<Message> weather = DemoSkyPulse(*sky);
            out.insert(out.end(), weather.begin(), weather.end());
        }
        return out;
    });
    script.On(0xAD, [moves](ClientMessage& m) { return DemoSpeechAndShop(*moves, m.Bytes()); });
    auto shop = std::make_shared<DemoShop>();
    script.On(0x3B, [shop, moves](ClientMessage& m) { return DemoBuy(*shop, *moves, m); });
    script.On(0x9F, [moves](ClientMessage& m) { return DemoSell(*moves, m); });
    // Shared by the status query and the attack, so a status asked for after a blow is answered
    // from the same fight.
    auto fight = std::make_shared<DemoFight>();
    script.On(0x34, [fight, moves](ClientMessage& m) {
        return DemoMobileQuery(*fight, *moves, m.U8(5), m.U32(6));
    });
    script.On(0x72, [](ClientMessage& m) { return DemoWarMode(m); });
    script.On(0x12, [](ClientMessage& m) {
        std::vector<Message> out = DemoTextCommand(m);
        return out.empty() ? DemoCast(m) : out;
    });
    script.Ignore(0x3A);
    script.On(0x05, [fight](ClientMessage& m) { return DemoAttack(*fight, m.U32(1)); });
    auto chat = std::make_shared<DemoChat>();
    script.On(0xB5, [chat](ClientMessage& m) { return DemoOpenChat(*chat, m.Bytes()); });
    script.On(0xB3, [chat](ClientMessage& m) { return DemoChatCommand(*chat, m.Bytes()); });
    script.On(0x00, [walker, playing](ClientMessage& m) {
        std::vector<Message> out = DemoCreateCharacter(*walker, m);
        *playing = *playing || !out.empty();
        return out;
    });
    // The character is the list's or a new one (0x00 above): both play on while the script serves.
    script.On(0x5D, [playing](ClientMessage& m) {
        // The character list sent below offers this one name, so the choice has to bring it back.
        m.ExpectText(5, 30, kDemoCharacter);
        m.ExpectU32(65, 0);
        *playing = true;
        return DemoWorldEntry(kDemoPlayer);
    });

    // Handed to both the account check and the shard choice, which carries what is learnt at login
    // over to the later step.
    auto gameMaster = std::make_shared<bool>(false);
    // The steps follow the order of the connection. The key given to the relay is the one the 0x91
    // message must bring back before the character list is sent.
    script.AcceptLogin()
        .Expect(0x80, DemoAccountCheck(gameMaster))
        .Send(ServerList(kDemoLoginKey, shards))
        .Branch(0xA0, DemoShardChoice(gameMaster))
        .Relay(kDemoRelayKey)
        .RelayedGame()
        .Expect(0x91, [](ClientMessage& m) { m.ExpectU32(1, kDemoRelayKey); })
        .Send(CharacterList(std::span(&character, 1), kDemoStarts))
        .ServeUntilClosed();
    return script;
}

} // namespace shard
