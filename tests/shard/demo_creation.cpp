/*
 * Brings a newly created character into the world. The create request yields a start place and a
 * body, the walker is moved to that place, and the entry messages are then built from the same
 * place. DemoWorldEntry() gathers the items, mobiles, texts and sounds of the other demo parts
 * into one ordered list, with the login confirmation first.
 */
#include "shard/demo_creation.h"

#include "shard/demo_boards.h"
#include "shard/demo_books.h"
#include "shard/demo_course.h"
#include "shard/demo_party.h"
#include "shard/demo_questions.h"
#include "shard/demo_sounds.h"
#include "shard/demo_speech.h"

namespace shard {
namespace {

// The create request's fields.
constexpr size_t kCreateLength = 104;
constexpr size_t kGenderAt = 70;
constexpr size_t kStartAt = 91;
constexpr uint16_t kMaleBody = 400, kFemaleBody = 401;

} // namespace

PlayerStart DemoStartPlace(uint8_t startLocation, uint16_t body) {
    PlayerStart place = kDemoPlayer;
    place.body = body;
    // A start location outside the list falls back to the first. Places lie two tiles apart:
    // location 3 gives x - 8 + 6, two tiles west of the usual start.
    const int k = startLocation < kDemoStarts.size() ? startLocation : 0;
    place.x = static_cast<uint16_t>(kDemoPlayer.x - 8 + 2 * k);
    place.y = static_cast<uint16_t>(kDemoPlayer.y - 4);
    return place;
}

std::vector<Message> DemoWorldEntry(const PlayerStart& p) {
    std::vector<Message> out;
    out.push_back(LoginConfirm(p));
    out.push_back(DemoFacet(0));
    out.push_back(LoginComplete());
    out.push_back(GlobalLight(kDemoEveningLight));
    // The player's own mobile is sent with its worn items, ahead of the other mobiles.
    out.push_back(MobileIncoming({p.serial, p.body, p.x, p.y, p.z, p.direction, 0, 0, kDemoNotoriety},
                                 kDemoPlayerWorn));
    for (const WorldItemData& item : kDemoItems) out.push_back(WorldItem(item));
    for (Message& item : DemoQuestionItems()) out.push_back(std::move(item));
    out.push_back(DemoChartItem());
    out.push_back(WorldItem(DemoBoardItem()));
    out.push_back(WorldItem(DemoBookItem()));
    for (const DemoMobile& mobile : kDemoMobiles) out.push_back(MobileIncoming(mobile.mobile, mobile.worn));
    for (Message& text : DemoLoginTexts()) out.push_back(std::move(text));
    for (Message& sound : DemoLoginSounds()) out.push_back(std::move(sound));
    out.push_back(QuestArrow(true, kDemoSignpostX, kDemoSignpostY));
    return out;
}

std::vector<Message> DemoCreateCharacter(DemoWalker& walker, ClientMessage& create) {
    // The exact length is checked before the fields at 70 and 91 are read; a request of another
    // size leaves the walker alone.
    if (create.Bytes().size() != kCreateLength) return {};
    const PlayerStart place =
        DemoStartPlace(create.U8(kStartAt), create.U8(kGenderAt) != 0 ? kFemaleBody : kMaleBody);
    // The walker must match the place sent to the client, since later steps are reckoned from it.
    walker.x = place.x;
    walker.y = place.y;
    walker.facing = place.direction;
    return DemoWorldEntry(place);
}

} // namespace shard
