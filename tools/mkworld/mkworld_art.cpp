// The art file pair from all of the art's pictures, the textures and the gump art.
#include "mkworld_art.h"
#include "mkworld.h"
#include "mkworld_gumps.h"
#include "mkworld_ids.h"

#include "fixtures/art_writer.h"
#include "fixtures/gump_art_writer.h"

#include <string>
#include <unordered_set>

namespace mkworld {
namespace {

// Up to the last effect's art, past the last pointer (24697).
constexpr uint32_t kArtEntries = ids::staticArt(ids::kLastEffect) + 1;
// The table's length comes from the effects alone, so the build stops here should the pointers
// ever reach past its end.
static_assert(kArtEntries > ids::kCursorLast);
// Textures 1-5.
constexpr uint32_t kTextureEntries = 6;
// Up to the last paperdoll overlay, 60460.
constexpr uint32_t kGumpEntries = 60461;
// So that no record starts at offset 0.
constexpr uint32_t kLeadingBytes = 4;

// Each picture has one writer: two writers of one id would leave one window with the other's art.
template <typename Items, typename Id>
bool writtenOnce(WorldWriter& out, const Items& items, Id id, std::string_view kind) {
    // An id goes into the message each time it is met again, so the ids 5, 7, 7, 7 give " 7 7".
    // Finding every repeat before reporting lets one run name them all.
    std::unordered_set<uint32_t> seen;
    std::string twice;
    for (const auto& item : items) {
        if (!seen.insert(id(item)).second) twice += " " + std::to_string(id(item));
    }
    if (!twice.empty()) out.fail(std::string(kind) + " written twice:" + twice);
    return twice.empty();
}

} // namespace

// Writes three file pairs in turn: art, textures, gump art. A repeated art id returns before
// anything is written, while a repeated gump id is found only after the first two pairs have gone
// out.
void writeArt(WorldWriter& out, const WorldOptions& options) {
    fixtures::IndexDataDescription art;
    art.entryCount = kArtEntries;
    art.leadingBytes = kLeadingBytes;
    addLandArt(art.items, options);
    // The four lists are built before the first pass and live until the loop ends. Their graphics
    // are numbers among the statics, which staticArtItem turns into records.
    for (const auto& part :
         {natureArt(options.seed), buildingArt(options.seed), itemArt(options.seed), effectArt()}) {
        for (const StaticPicture& p : part)
            art.items.push_back(
                fixtures::staticArtItem(p.graphic, p.image.width, p.image.height, p.image.pixels));
    }
    // Pointers already carry their art id, so it becomes the record's number as it stands.
    for (const CursorPicture& p : cursorArt())
        art.items.push_back(
            {p.artId, fixtures::encodeStaticArt(p.image.width, p.image.height, p.image.pixels), 0});
    // Land, statics and pointers share one number space, so the check waits until they are in one
    // list; checked apart, a pointer that falls on a static would go unnoticed.
    if (!writtenOnce(
            out, art.items, [](const auto& item) { return item.number; }, "art"))
        return;
    out.check(fixtures::writeArtFiles(out.folder(), art), "artidx.mul");

    fixtures::IndexDataDescription textures;
    textures.entryCount = kTextureEntries;
    textures.leadingBytes = kLeadingBytes;
    textures.items = textureItems(options);
    out.check(fixtures::writeIndexData(out.folder(), "texidx.mul", "texmaps.mul", textures), "texidx.mul");

    // Every window adds to this one list, which lets the single check below catch an id claimed by
    // two different windows.
    GumpPictures gumps;
    addLoginGumps(gumps, options.seed);
    addGameGumps(gumps, options.seed);
    addItemGumps(gumps, options.seed);
    addPickerGumps(gumps, options.seed);
    addFightingGumps(gumps, options.seed);
    addPaperdollGumps(gumps);
    addPartyGumps(gumps);
    addOptionsGumps(gumps, options.seed);
    addShopGumps(gumps, options.seed);
    addEffectGumps(gumps, options.seed);
    addChatGumps(gumps, options.seed);
    addSkillsGumps(gumps, options.seed);
    addCourseGumps(gumps, options.seed);
    addCreationGumps(gumps, options.seed);
    addSpellbookGumps(gumps, options.seed);
    addBoardGumps(gumps, options.seed);
    addBookGumps(gumps, options.seed);
    addJournalGumps(gumps, options.seed);
    if (!writtenOnce(
            out, gumps, [](const GumpPicture& p) { return p.id; }, "gump art"))
        return;
    fixtures::IndexDataDescription gumpArt;
    gumpArt.entryCount = kGumpEntries;
    gumpArt.leadingBytes = kLeadingBytes;
    for (const GumpPicture& p : gumps)
        gumpArt.items.push_back(fixtures::gumpArtItem(p.id, p.image.width, p.image.height, p.image.pixels));
    out.check(fixtures::writeGumpArtFiles(out.folder(), gumpArt), "gumpidx.mul");
}

} // namespace mkworld
