// Status bars and the status, skill and combat messages: the bar's fill, snapping and leaving a
// group, the record reaching the bars, the skill lists in every form, and the messages cut short
// or grown. The messages are written here byte by byte, independently of the handlers' reading.
#include "core/config_file.h"
#include "fixtures/fonts_writer.h"
#include "gump/gump_skill_names.h"
#include "gump/gump_text_input.h"
#include "handlers_items_sandbox.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "render/render_font_manager.h"
#include "render/render_pixels.h"
#include "session/handlers_catalogue.h"
#include "session/handlers_status.h"
#include "session/session_services.h"
#include "windows/windows_journal.h"
#include "windows/windows_skill_values.h"
#include "windows/windows_status_gump.h"
#include "windows/windows_target_gump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using vhtest::Bytes;
using vhtest::Wire;

constexpr uint32_t kOrc = 0x00000200, kWolf = 0x00000201, kBat = 0x00000202;
// Four different colours, so that a single pixel tells which picture was drawn there.
constexpr uint16_t kSheet = 0x2222, kBack = 0x3333, kGroove = 0x4444, kFill = 0x5555;
constexpr int32_t kBarW = 152, kBarH = 52;

// Builds message 0x11. Counting the id, two length bytes, the serial and the 30-byte name, hits
// start at byte 37, the rename flag is byte 41 and the extended flag byte 42. The rename test
// patches byte 41 directly, so a change to this layout must be carried over there.
Bytes status(uint32_t serial, const char* name, uint16_t hits, uint16_t maxHits, bool extended,
             uint32_t gold = 0, uint16_t str = 0) {
    Wire w(0x11, true);
    w.u32(serial);
    // Pads a short name with zeros and cuts a long one at 30 bytes, in which case no terminator is
    // sent.
    for (size_t i = 0; i < 30; ++i) w.u8(i < std::strlen(name) ? static_cast<uint8_t>(name[i]) : 0);
    w.u16(hits).u16(maxHits).u8(0).u8(extended ? 1 : 0);
    if (extended) w.u8(1).u16(str).u16(20).u16(30).u16(40).u16(41).u16(50).u16(51).u32(gold).u16(7).u16(8);
    return w.done();
}

// The message a closing bar is expected to send for its mobile.
Bytes closeStatus(uint32_t serial) {
    return Wire(0xBF, true).u16(12).u32(serial).done();
}

class StatusBars : public vhtest::ItemsSandbox {
protected:
    // The art and fonts must be on disk before restartDataFiles, and the font manager starts
    // before the text manager. The mobiles come last, and the final sent() discards whatever this
    // preparation sent.
    void SetUp() override {
        ItemsSandbox::SetUp();
        fixtures::IndexDataDescription gumps;
        const auto solid = [](uint32_t id, int w, int h, uint16_t colour) {
            return fixtures::gumpArtItem(id, w, h, std::vector<uint16_t>(size_t(w) * size_t(h), colour));
        };
        // The pictures at 109 by 11 match the groove size that the fill test passes to DrawBar,
        // and the two backs give the height by which the snapping test stacks its bars.
        gumps.items = {solid(2050, 264, 140, kSheet),    solid(2051, kBarW, kBarH, kBack),
                       solid(2052, kBarW, kBarH, kBack), solid(2053, 109, 11, kGroove),
                       solid(2054, 109, 11, kFill),      solid(2056, 109, 11, kFill),
                       solid(2057, 109, 11, kFill)};
        ASSERT_TRUE(fixtures::writeGumpArtFiles(hd(), gumps));
        ASSERT_TRUE(fixtures::writeMinimalFonts(hd()));
        restartDataFiles();
        FontManager::startup();
        TextManager::startup();
        for (uint32_t serial : {kOrc, kWolf, kBat})
            dispatch(vhtest::mobileIncoming(serial, 400, vhtest::kX + 1, vhtest::kY, {}));
        sent();
    }
    // Options and skill values are global and would leak into the next test. Windows close while
    // the text and font managers still run; those then stop in the reverse of their starting
    // order, and the base fixture goes last.
    void TearDown() override {
        g_ConfigOptions.use565 = false;
        ResetSkillValues();
        closeWindows();
        TextManager::shutdown();
        FontManager::shutdown();
        ItemsSandbox::TearDown();
    }
    // Yields null when the factory makes nothing or another kind of window, so the cast is made on
    // a status bar alone.
    static CStatusGump* open(uint32_t serial) {
        CGump* g = CGumpManager::OpenGump(mobile(serial), 8, nullptr, 0, 0);
        return g != nullptr && g->IsStatusGump() ? static_cast<CStatusGump*>(g) : nullptr;
    }
    // Copies the lines from oldest to newest, which makes back() the latest message.
    static std::vector<std::string> journal() {
        std::vector<std::string> lines;
        for (const JournalLine* line = TextManager::Oldest(); line != nullptr; line = line->newer)
            lines.push_back(line->text);
        return lines;
    }
};

// The filled width is current * 109 / maximum, rounded down and held to 109: 50 of 100 gives 54, 1
// of 3 gives 36, 150 of 100 gives 109. A maximum of 0 must give an empty bar instead of a division
// by zero.
TEST_F(StatusBars, TheFillIsCutToTheValuesAndNeverPassesTheGroove) {
    const struct {
        int32_t current, maximum, filled;
    } cases[] = {{0, 100, 0}, {50, 100, 54}, {100, 100, 109}, {150, 100, 109}, {5, 0, 0}, {1, 3, 36}};
    // The art is given in 555, so in 565 mode the expected colours are converted before they are
    // compared with the frame.
    for (bool use565 : {false, true}) {
        g_ConfigOptions.use565 = use565;
        CStatusGump* bar = open(kOrc);
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->minimized, 1) << "another mobile's bar opens in its bar form";
        const uint16_t fill = use565 ? pixel::to565(kFill) : kFill;
        const uint16_t groove = use565 ? pixel::to565(kGroove) : kGroove;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.current << "/" << c.maximum << (use565 ? " 565" : " 555"));
            // Wipes the picture between cases; otherwise fill from a wider case could remain, and
            // the check right of the groove needs a known 0 there.
            std::fill_n(FramePixels(bar->frames[2]), size_t(bar->pitch) * size_t(bar->height), uint16_t{0});
            bar->DrawBar(34, 38, 109, 11, c.current, c.maximum, 2, CStatusGump::kFillArt, 0);
            // Row 43 is the middle of the groove, which covers rows 38 to 48. The pitch counts
            // pixels here, not bytes.
            const uint16_t* row = FramePixels(bar->frames[2]) + size_t(43) * size_t(bar->pitch);
            int32_t filled = 0;
            while (filled < 109 && row[34 + filled] == fill) ++filled;
            EXPECT_EQ(filled, c.filled);
            for (int32_t col = c.filled; col < 109; ++col) ASSERT_EQ(row[34 + col], groove) << col;
            EXPECT_EQ(row[34 + 109], 0) << "nothing right of the groove";
        }
        closeWindows();
    }
}

TEST_F(StatusBars, TheRecordReachesTheBarsAndTheirValuesFollow) {
    CStatusGump* bar = open(kOrc);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(sent(), Bytes{}) << "the factory leaves the question to its callers";
    dispatch(status(kOrc, "an orc with a very long name that is cut", 30, 60, true, 0xF0000000u));
    // The text keeps 29 characters: the field on the wire holds 30, and the last place goes to the
    // terminator.
    EXPECT_STREQ(bar->status.name, "an orc with a very long name ");
    EXPECT_EQ(bar->status.gold, 0xF0000000u) << "gold is unsigned 32-bit";
    EXPECT_EQ(bar->status.weight, 8);
    // The maximum comes before the current value in this message, and 0x2D below orders its three
    // pairs the same way.
    dispatch(Wire(0xA1).u32(kOrc).u16(80).u16(20).done());
    EXPECT_EQ(bar->status.hits, 20);
    EXPECT_EQ(bar->status.maxHits, 80);
    dispatch(Wire(0x2D).u32(kOrc).u16(90).u16(9).u16(70).u16(7).u16(60).u16(6).done());
    EXPECT_EQ(std::vector<int>({bar->status.hits, bar->status.maxHits, bar->status.mana, bar->status.maxMana,
                                bar->status.stamina, bar->status.maxStamina}),
              (std::vector<int>{9, 90, 7, 70, 6, 60}));
    dispatch(status(kOrc, "orc", 1, 2, false));
    EXPECT_EQ(bar->status.gold, 0u) << "a short status clears the long fields";
    EXPECT_EQ(bar->status.weight, 0);
    // The row under the bar's groove: a quarter of 109 columns is filled.
    dispatch(Wire(0xA1).u32(kOrc).u16(100).u16(25).done());
    const uint16_t* row = FramePixels(bar->frames[2]) + size_t(43) * size_t(bar->pitch);
    // 25 * 109 / 100 is 27 after rounding down, so columns 0 to 26 are filled and column 27 is the
    // first of the groove.
    EXPECT_EQ(row[34 + 26], kFill);
    EXPECT_EQ(row[34 + 27], kGroove);
    // Destroying the bar is itself what sends the close message. Nothing else may be pending, so
    // the updates above must not have sent anything.
    delete bar;
    EXPECT_EQ(sent(), closeStatus(kOrc));
}

// The first status only sets the baseline of 10, and 12 is then reported as a change of 2. With
// reporting off, 15 is still remembered, silently: the last line says -1, counted from 15, and not
// 2, counted from 12.
TEST_F(StatusBars, ThePlayersStatsAreReportedOnlyOnceKnown) {
    dispatch(status(vhtest::kPlayer, "me", 1, 1, true, 0, 10));
    dispatch(status(vhtest::kPlayer, "me", 1, 1, true, 0, 12));
    g_ConfigOptions.statReport = false;
    dispatch(status(vhtest::kPlayer, "me", 1, 1, true, 0, 15));
    g_ConfigOptions.statReport = true;
    dispatch(status(vhtest::kPlayer, "me", 1, 1, true, 0, 14));
    EXPECT_EQ(journal(), (std::vector<std::string>{"Your strength has changed by 2.  It is now 12.",
                                                   "Your strength has changed by -1.  It is now 14."}));
}

TEST_F(StatusBars, ARenamableStatusOpensTheNameFieldAndEnterSendsTheNewName) {
    CStatusGump* bar = open(kOrc);
    ASSERT_NE(bar, nullptr);
    Bytes renamable = status(kOrc, "Rex", 30, 60, false);
    // Sets the flag that allows renaming, the byte right after hits and maximum hits.
    renamable[41] = 1;
    dispatch(renamable);
    ASSERT_NE(bar->renameField, nullptr);
    EXPECT_EQ(std::string(bar->renameField->text.data(), size_t(bar->renameField->TextLength())), "Rex");
    // Its picture is as tall as the field, so the name it shows is not cut to one row.
    ASSERT_NE(bar->renameField->CurrentFrame(), nullptr);
    EXPECT_EQ(bar->renameField->CurrentFrame()[1], bar->renameField->height);
    EXPECT_STREQ(bar->status.name, "") << "the field shows the name instead";
    CInputControlGump* const field = bar->renameField;
    dispatch(renamable);
    EXPECT_EQ(bar->renameField, field) << "one field however often the server allows it";

    // A message of fixed length: the id, the serial and a 30-byte name padded with zeros, with no
    // length bytes.
    const auto nameMessage = [](const char* name) {
        Wire w(0x75);
        w.u32(kOrc);
        for (size_t i = 0; i < 30; ++i) w.u8(i < std::strlen(name) ? static_cast<uint8_t>(name[i]) : 0);
        return w.done();
    };
    field->SetText("Fang");
    bar->OnEnter();
    EXPECT_EQ(sent(), nameMessage("Fang"));

    // A refused name sends nothing and says why; the field stays for another try.
    StatusWindowServices services;
    services.nameRejected = [](const char* name) { return std::string(name) == "Lord"; };
    SetStatusWindowServices(services);
    field->SetText("Lord");
    bar->OnEnter();
    // The services are shared state that outlives this test, so the empty set goes back as soon as
    // Enter has been handled.
    SetStatusWindowServices({});
    EXPECT_EQ(sent(), Bytes{});
    EXPECT_EQ(bar->renameField, field);
    bool told = false;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) told = told || g->IsWaitingGump();
    EXPECT_TRUE(told);

    // A bar whose server never allowed it has no field and Enter sends nothing.
    CStatusGump* other = open(kWolf);
    ASSERT_NE(other, nullptr);
    dispatch(status(kWolf, "wolf", 1, 2, false));
    EXPECT_EQ(other->renameField, nullptr);
    // With no field open, OnEnter must return without reading renameField, which is null.
    other->OnEnter();
    EXPECT_EQ(sent(), Bytes{});
}

// A bar dragged by its middle to a point: the press, the drag and the release.
void dragTo(CStatusGump* bar, int32_t x, int32_t y) {
    // Mouse positions are relative to the bar. Pressed at 10, the drag adds the distance from the
    // bar's present place to the target, so the bar reaches (x, y) before any snapping.
    bar->HandleLButtonDown(10, 10);
    bar->HandleMouseDrag(10 + x - bar->x, 10 + y - bar->y);
    bar->HandleLButtonUp(10, 10);
}

// A group is kept in two ways: groupHead and groupNext chain its members, while the neighbour
// pointers record which bars actually touch. The test checks that both follow a bar joining and a
// bar leaving.
TEST_F(StatusBars, ThreeBarsSnapInAColumnAndTheMiddleOneLeaves) {
    CStatusGump* a = open(kOrc);
    CStatusGump* b = open(kWolf);
    CStatusGump* c = open(kBat);
    ASSERT_TRUE(a && b && c);
    a->SetPosition(100, 100);
    b->SetPosition(400, 300);
    c->SetPosition(10, 400);
    // Dropped at (104, 146), 4 and 6 pixels from the flush place (100, 152); the snap must close
    // that gap. The third bar is dropped 3 pixels off on both axes.
    dragTo(b, 104, 100 + kBarH - 6);
    EXPECT_EQ(std::make_pair(b->x, b->y), std::make_pair(100, 100 + kBarH)) << "flush below the first";
    dragTo(c, 97, 100 + 2 * kBarH - 3);
    EXPECT_EQ(std::make_pair(c->x, c->y), std::make_pair(100, 100 + 2 * kBarH));
    EXPECT_EQ(a->groupHead, a);
    EXPECT_EQ(c->groupHead, a);
    EXPECT_EQ(a->groupNext, b);
    EXPECT_EQ(b->groupNext, c);
    EXPECT_EQ(a->lowerNeighbour, b);
    EXPECT_EQ(c->upperNeighbour, b);
    EXPECT_EQ(a->bottommost, c);
    // A bar beside the column whose facing side is taken docks elsewhere or not at all.
    EXPECT_EQ(b->GetSnapSide(a), CStatusGump::kNoSide);

    b->Detach();
    EXPECT_EQ(b->groupHead, nullptr);
    EXPECT_EQ(a->groupNext, c) << "the chain closes over the bar that left";
    // The outer two are still one group but no longer touch, since the gap of one bar remains.
    // Their neighbour pointers must therefore be null although the chain links them.
    EXPECT_EQ(a->lowerNeighbour, nullptr);
    EXPECT_EQ(c->upperNeighbour, nullptr);
    EXPECT_EQ(a->topmost, a);
    EXPECT_EQ(a->bottommost, c);
    EXPECT_EQ(std::make_pair(c->x, c->y), std::make_pair(100, 100 + 2 * kBarH)) << "no bar moves";

    // The two left move as one; a right click closes both, each telling the server.
    a->HandleLButtonDown(10, 10);
    // Moves from (10, 10) to (30, 15), so the whole group shifts by 20 and 5; the lower bar goes
    // from (100, 204) to (120, 209).
    a->HandleMouseDrag(30, 15);
    a->HandleLButtonUp(30, 15);
    EXPECT_EQ(std::make_pair(c->x, c->y), std::make_pair(120, 105 + 2 * kBarH));
    sent();
    // The click lands on the last bar, yet the messages are expected in chain order, orc before
    // bat. Both bars are gone afterwards, so neither a nor c may be used again.
    c->HandleRButtonUp(0, 0);
    Bytes both = closeStatus(kOrc);
    const Bytes bat = closeStatus(kBat);
    both.insert(both.end(), bat.begin(), bat.end());
    EXPECT_EQ(sent(), both);
    EXPECT_EQ(b->groupHead, nullptr);
    c = nullptr;
    EXPECT_EQ(FindStatusGump(mobile(kOrc)), nullptr);
    EXPECT_EQ(FindStatusGump(mobile(kWolf)), b);
}

// Ten bars of other mobiles fit. The eleventh takes slot 19 from the tenth, whose mobile is 0x309,
// so bars[9] no longer points to a live window.
TEST_F(StatusBars, TheEleventhBarOfOtherMobilesTakesTheLastSlot) {
    std::vector<CStatusGump*> bars;
    for (uint32_t i = 0; i < 11; ++i) {
        dispatch(vhtest::mobileIncoming(0x300 + i, 400, vhtest::kX + 2, vhtest::kY, {}));
        bars.push_back(open(0x300 + i));
    }
    EXPECT_EQ(StatusBarSlots[19], bars[10]);
    EXPECT_EQ(FindStatusGump(mobile(0x309)), nullptr) << "the bar in the last slot was closed";
    ASSERT_FALSE(journal().empty());
    EXPECT_EQ(journal().back(),
              "You have too many non-party status bars open, reusing old status bar for new one.");
}

// --- skills ---------------------------------------------------------------------------------

Bytes skillList(uint8_t type, std::initializer_list<std::array<uint16_t, 4>> entries, bool terminate = true) {
    // Each entry takes seven bytes: number, value, base and lock. Numbers in a list start at 1, so
    // number 1 lands in g_SkillValues[0]. Without the closing 0, the list ends where the message
    // does.
    Wire w(0x3A, true);
    w.u8(type);
    for (const auto& e : entries) w.u16(e[0]).u16(e[1]).u16(e[2]).u8(e[3]);
    if (terminate) w.u16(0);
    return w.done();
}

Bytes skillNames(uint16_t claimed, int present) {
    Wire w(0x3A, true);
    // The claimed count and the entries really present are separate, so a test can make the
    // message promise more than it holds.
    w.u8(0xFE).u16(claimed);
    for (int i = 0; i < present; ++i) {
        const std::string name = "Skill" + std::to_string(100 + i);
        // The length includes the terminating zero: "Skill100" is sent as 9.
        w.u8(i % 2).u8(static_cast<uint32_t>(name.size() + 1));
        for (char ch : name) w.u8(static_cast<uint8_t>(ch));
        w.u8(0);
    }
    return w.done();
}

TEST_F(StatusBars, SkillListsInEveryForm) {
    // Number 50 fills the last place, index 49, and 51 lies outside the table and must be ignored.
    dispatch(skillList(0, {{1, 500, 450, 1}, {50, 1000, 999, 2}, {51, 7, 7, 0}}));
    EXPECT_EQ(g_SkillValues[0].value, 500);
    EXPECT_EQ(g_SkillValues[0].lock, 1);
    EXPECT_EQ(g_SkillValues[49].base, 999);
    // A list of another mobile changes nothing; the player's list replaces every value.
    dispatch(skillList(1, {{1, 1, 1, 0}}));
    EXPECT_EQ(g_SkillValues[0].value, 500);
    // Skill 1 is absent, so its old 500 falls to 0. The entry numbered 0 stops the reading before
    // skill 3 is reached.
    dispatch(skillList(0, {{2, 20, 20, 0}, {0, 99, 99, 0}, {3, 30, 30, 0}}, false));
    EXPECT_EQ(g_SkillValues[0].value, 0);
    EXPECT_EQ(g_SkillValues[1].value, 20);
    EXPECT_EQ(g_SkillValues[2].value, 0) << "number 0 ends the list";
    // Sixty entries: the table's fifty are read.
    Wire many(0x3A, true);
    many.u8(0);
    for (uint16_t n = 1; n <= 60; ++n) many.u16(n).u16(n).u16(n).u8(0);
    dispatch(many.done());
    EXPECT_EQ(g_SkillValues[49].value, 50);
    // An entry cut short is not read.
    Bytes cut = skillList(0, {{4, 40, 40, 0}, {5, 50, 50, 0}}, false);
    cut.resize(cut.size() - 1);
    // The length field must match the shortened message. It is 17 bytes long, so the low byte is
    // enough and the high byte stays 0.
    cut[2] = static_cast<uint8_t>(cut.size());
    dispatch(cut);
    EXPECT_EQ(g_SkillValues[3].value, 40);
    EXPECT_EQ(g_SkillValues[4].value, 0);

    dispatch(skillNames(60, 60));
    EXPECT_EQ(g_SkillNames.count, kMaxSkills) << "never past the table";
    // Skill148 is entry 48, so the name table ends one place before the fifty skill values do.
    EXPECT_EQ(g_SkillNames.names[kMaxSkills - 1], "Skill148");
    dispatch(skillNames(40, 3));
    EXPECT_EQ(g_SkillNames.count, 3) << "never past the message";
    EXPECT_EQ(g_SkillNames.useFlags[1], 1);

    // A single update counts skills from 0, unlike the lists: 2 is g_SkillValues[2], named
    // Skill102. The last list left it at 0, so the rise is the full 128 tenths.
    dispatch(Wire(0x3A, true).u8(0xFF).u16(2).u16(128).u16(100).u8(2).done());
    EXPECT_EQ(g_SkillValues[2].value, 128);
    EXPECT_EQ(g_SkillValues[2].lock, 2);
    ASSERT_FALSE(journal().empty());
    EXPECT_EQ(journal().back(), "Your skill in Skill102 has increased by 12.8%.  It is now 12.8%.")
        << "a rise of 128 tenths does not wrap the accumulator";
    dispatch(Wire(0x3A, true).u8(0xFF).u16(60).u16(1).u16(1).u8(0).done());
    // This update ends before the base and the lock, so skill 3 must keep the 40 it got from the
    // cut list.
    dispatch(Wire(0x3A, true).u8(0xFF).u16(3).u16(1).done());
    EXPECT_EQ(g_SkillValues[3].value, 40) << "index 60 and a short update change nothing";

    MessageBuffer lock;
    PacketManager::SendSkillLock(lock, 7, 2);
    SendOnMainConnection(lock);
    // The id, a length of 6 with its high byte first, the skill as two bytes and the lock as one.
    EXPECT_EQ(sent(), (Bytes{0x3A, 0x00, 0x06, 0x00, 0x07, 0x02}));
}

// --- messages cut short or grown ---------------------------------------------------------------

Bytes resizedVariable(Bytes bytes, int change) {
    bytes = vhtest::resized(std::move(bytes), change);
    // Rewrites the length, high byte first, to agree with the new size, so that the handler meets
    // a consistent message whose contents are short or long. Messages of fixed length have no such
    // field and use resized alone.
    bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    return bytes;
}

TEST_F(StatusBars, MessagesCutShortChangeNothingAndGrownOnesAreRead) {
    CStatusGump* bar = open(kOrc);
    ASSERT_NE(bar, nullptr);
    const struct {
        const char* what;
        Bytes message;
        int change;
        uint16_t hits;
    } cases[] = {
        {"0x11 short", resizedVariable(status(kOrc, "orc", 11, 100, true), -1), 0, 0},
        {"0x11 grown", resizedVariable(status(kOrc, "orc", 12, 100, true), 9), 0, 12},
        {"0x11 name only", resizedVariable(status(kOrc, "orc", 13, 100, false), -1), 0, 0},
        {"0xA1 short", vhtest::resized(Wire(0xA1).u32(kOrc).u16(100).u16(14).done(), -1), 0, 0},
        {"0xA1 grown", vhtest::resized(Wire(0xA1).u32(kOrc).u16(100).u16(15).done(), 3), 0, 15},
        {"0x2D short",
         vhtest::resized(Wire(0x2D).u32(kOrc).u16(100).u16(16).u16(1).u16(1).u16(1).u16(1).done(), -1), 0, 0},
        {"0xA1 unknown mobile", Wire(0xA1).u32(0x999).u16(100).u16(17).done(), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from 0 each time, an expected 0 means the message was not applied. Each message
        // carries its own hits, 11 to 17, so a value from an earlier case cannot pass for a new
        // one.
        bar->status.hits = 0;
        dispatch(c.message);
        EXPECT_EQ(bar->status.hits, c.hits);
    }
    // The fixed messages of combat and death, each one byte short: nothing happens and nothing breaks.
    const uint32_t before = g_pPlayerObject->GetAttackTarget();
    for (Bytes short_ :
         {Wire(0xAA).u32(kOrc).done(), Wire(0x30).u32(kOrc).done(), Wire(0x72).u8(1).u8(0).u8(0).u8(0).done(),
          Wire(0x6E).u32(kOrc).u16(1).u16(1).u16(1).u8(0).u8(0).u8(0).done(),
          Wire(0xAF).u32(kOrc).u32(0x40000099).u32(0).done(), Wire(0x2C).u8(0).done(),
          Wire(0x2F).u8(0).u32(0).u32(kOrc).done()}) {
        // Each message loses its last byte and must be dropped whole: neither the attack target
        // nor the combatant may change, though several of them name a mobile that exists.
        dispatch(vhtest::resized(short_, -1));
    }
    EXPECT_EQ(g_pPlayerObject->GetAttackTarget(), before);
    EXPECT_EQ(g_CombatantSerial, 0u);
}

TEST_F(StatusBars, WarModeAttackTargetAndCombatant) {
    // Static, so that the lambda reaches them without a capture. Statics outlive the test body, so
    // modes is emptied before use.
    static std::vector<int> modes;
    static std::array<uint8_t, 3> style{};
    modes.clear();
    SessionAppServices services;
    services.warModeChanged = [](uint8_t mode, std::array<uint8_t, 3> s) {
        modes.push_back(mode);
        style = s;
    };
    SetSessionAppServices(services);
    dispatch(Wire(0x72).u8(1).u8(0).u8(0x32).u8(0).done());
    EXPECT_EQ(modes, std::vector<int>{1});
    // The three bytes after the mode are handed on in the order in which they arrived.
    EXPECT_EQ(style, (std::array<uint8_t, 3>{0, 0x32, 0}));
    SetSessionAppServices({});

    dispatch(Wire(0xAA).u32(kOrc).done());
    EXPECT_EQ(g_pPlayerObject->GetAttackTarget(), kOrc);
    ASSERT_NE(TargetGumps::FindBySerial(kOrc), nullptr);
    EXPECT_EQ(TargetGumps::FindBySerial(kOrc)->kind, CTargetGump::kCombatant);
    // A serial of 0 ends the attack and clears the target.
    dispatch(Wire(0xAA).u32(0).done());
    EXPECT_EQ(g_pPlayerObject->GetAttackTarget(), 0u);
    dispatch(Wire(0x30).u32(kWolf).done());
    EXPECT_EQ(g_CombatantSerial, kWolf);
    dispatch(Wire(0x30).u32(0x12345).done());
    EXPECT_EQ(g_CombatantSerial, 0u) << "an unknown mobile is no combatant";
    // Sets a combatant again, because the unknown mobile had already cleared it and 0x31 would
    // otherwise have nothing to reset.
    dispatch(Wire(0x30).u32(kWolf).done());
    dispatch(Wire(0x31).done());
    EXPECT_EQ(g_CombatantSerial, 0u);
}

} // namespace
