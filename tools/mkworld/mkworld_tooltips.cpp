// The tool-tip texts of the log-in screens: "tooltips.enu" holds the tips of ids 100000 and up,
// string n for id 100000 + n; "gt_1010.enu" holds the one tip of the gump ids the screens use,
// the password check box's; "gt_0000", "gt_2000", "gt_4000" and "gt_5000" hold the tips of the game
// windows' arts, which a window without a tip id of its own shows.
#include "mkworld.h"

#include "fixtures/iff_writer.h"

#include <cstdint>
#include <string>
#include <utility>

namespace mkworld {
namespace {

struct Tip {
    int32_t id;
    const char16_t* text;
};

constexpr int32_t kToolTipBase = 100000;
// Ids 100000-100060; the ones no screen of the demo asks for stay empty.
constexpr int32_t kToolTipCount = 61;

constexpr Tip kToolTips[] = {
    {100000, u"Visit the account web site"},
    {100001, u"Register a new account"},
    {100002, u"Get help from the support site"},
    {100003, u"Manage your account"},
    {100005, u"Play the introduction again"},
    {100006, u"Who made this game"},
    {100008, u"Log in"},
    {100009, u"Your account name"},
    {100010, u"Your password"},
    {100011, u"Quit the game"},
    {100015, u"Play on the shard you played last"},
    {100018, u"Back to the log-in"},
    {100019, u"Play on the chosen shard"},
    {100022, u"Your character: choose it to play"},
    {100023, u"An empty place for a new character"},
    {100024, u"Delete the chosen character"},
    {100025, u"Make a new character"},
    {100026, u"Back to the shard list"},
    {100027, u"Play the chosen character"},
    {100058, u"Sort the shards by their answer time"},
    {100059, u"Sort the shards by how busy they are"},
    {100060, u"Sort the shards by time zone"},
};

constexpr int32_t kGumpTipBase = 1010;
constexpr Tip kGumpTips[] = {
    {1053, u"Remember the password on this computer"},
};
// Up to the last id used, so that no gump id above it finds a string here.
constexpr int32_t kGumpTipCount = 1053 - kGumpTipBase + 1;

// The game windows' arts, by art id; a button's up, over and down arts share their tip.
constexpr Tip kBagTips[] = {{60, u"Your backpack"}, {80, u"A bag"}};
constexpr int32_t kBagTipCount = 81;

constexpr int32_t kWindowTipBase = 2000;
constexpr Tip kWindowTips[] = {
    {2000, u"Your paperdoll"},
    {2001, u"A paperdoll"},
    {2002, u"The character's profile"},
    {2006, u"Open the options"},
    {2007, u"Open the options"},
    {2008, u"Open the options"},
    {2009, u"Log out"},
    {2010, u"Log out"},
    {2011, u"Log out"},
    {2012, u"Open the journal"},
    {2013, u"Open the journal"},
    {2014, u"Open the journal"},
    {2015, u"Open the skills"},
    {2016, u"Open the skills"},
    {2017, u"Open the skills"},
    {2018, u"Open the chat"},
    {2019, u"Open the chat"},
    {2020, u"Open the chat"},
    {2021, u"Switch between peace and war"},
    {2022, u"Switch between peace and war"},
    {2023, u"Switch between peace and war"},
    {2024, u"Switch between peace and war"},
    {2025, u"Switch between peace and war"},
    {2026, u"Switch between peace and war"},
    {2027, u"Open the status"},
    {2028, u"Open the status"},
    {2029, u"Open the status"},
    {2030, u"Open your paperdoll"},
    {2031, u"Ask for help"},
    {2032, u"Ask for help"},
    {2033, u"Ask for help"},
    {2050, u"Your status"},
    {2051, u"Health, mana and stamina"},
    {2052, u"Health, mana and stamina"},
    {2055, u"Health, mana and stamina"},
};
constexpr int32_t kWindowTipCount = 2055 - kWindowTipBase + 1;

constexpr int32_t kMailTipBase = 4000;
constexpr Tip kMailTips[] = {{4000, u"New messages"}, {4001, u"No new messages"}};
constexpr int32_t kMailTipCount = 2;

constexpr int32_t kRadarTipBase = 5000;
constexpr Tip kRadarTips[] = {{5010, u"The map of the land around you"},
                              {5011, u"The map of the land around you"}};
constexpr int32_t kRadarTipCount = 5011 - kRadarTipBase + 1;

template <size_t N> constexpr bool fits(const Tip (&tips)[N], int32_t base, int32_t count) {
    for (const Tip& tip : tips) {
        if (tip.id < base || tip.id >= base + count) return false;
    }
    return true;
}
static_assert(fits(kToolTips, kToolTipBase, kToolTipCount));
static_assert(fits(kGumpTips, kGumpTipBase, kGumpTipCount));
static_assert(fits(kBagTips, 0, kBagTipCount));
static_assert(fits(kWindowTips, kWindowTipBase, kWindowTipCount));
static_assert(fits(kMailTips, kMailTipBase, kMailTipCount));
static_assert(fits(kRadarTips, kRadarTipBase, kRadarTipCount));

template <size_t N>
fixtures::SectionDescription section(const char* name, int32_t base, int32_t count, const Tip (&tips)[N]) {
    fixtures::SectionDescription d;
    d.language = "enu";
    d.name = name;
    d.charSize = 1;
    d.strings.assign(static_cast<size_t>(count), std::u16string());
    for (const Tip& tip : tips) d.strings[static_cast<size_t>(tip.id - base)] = tip.text;
    return d;
}

} // namespace

void writeToolTips(WorldWriter& out) {
    out.write("tooltips.enu",
              fixtures::writeLanguageSection(section("tooltips", kToolTipBase, kToolTipCount, kToolTips)));
    out.write("gt_1010.enu",
              fixtures::writeLanguageSection(section("gt_1010", kGumpTipBase, kGumpTipCount, kGumpTips)));
    out.write("gt_0000.enu", fixtures::writeLanguageSection(section("gt_0000", 0, kBagTipCount, kBagTips)));
    out.write("gt_2000.enu", fixtures::writeLanguageSection(
                                 section("gt_2000", kWindowTipBase, kWindowTipCount, kWindowTips)));
    out.write("gt_4000.enu",
              fixtures::writeLanguageSection(section("gt_4000", kMailTipBase, kMailTipCount, kMailTips)));
    out.write("gt_5000.enu",
              fixtures::writeLanguageSection(section("gt_5000", kRadarTipBase, kRadarTipCount, kRadarTips)));
}

} // namespace mkworld
