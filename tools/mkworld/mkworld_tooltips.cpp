// The tool-tip texts of the log-in screens: "tooltips.enu" holds the tips of ids 100000 and up,
// string n for id 100000 + n; "gt_1010.enu" holds the one tip of the gump ids the screens use,
// the password check box's.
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

template <size_t N> constexpr bool fits(const Tip (&tips)[N], int32_t base, int32_t count) {
    for (const Tip& tip : tips) {
        if (tip.id < base || tip.id >= base + count) return false;
    }
    return true;
}
static_assert(fits(kToolTips, kToolTipBase, kToolTipCount));
static_assert(fits(kGumpTips, kGumpTipBase, kGumpTipCount));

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
}

} // namespace mkworld
