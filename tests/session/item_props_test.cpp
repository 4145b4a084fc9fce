// Item property texts: the server's list as the handler reads it, hostile lists included, and the two
// lines and the place of the text it makes.
#include "core/config_file.h"
#include "core/language_manager.h"
#include "fixtures/iff_writer.h"
#include "fixtures/langcode_writer.h"
#include "gump/gump_manager.h"
#include "gump/gump_test_hooks.h"
#include "render/render_graphic_manager.h"
#include "session/handlers_catalogue.h"
#include "support/app_sandbox.h"
#include "windows/windows_item_prop_gump.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds item property lists as big-endian bytes, hands them to PacketManager::HandleExtended and
// checks the gump that comes of them. A message starts with head, takes its entries from property
// and extra, and goes through finish last, because its length is known only then. The fixture
// first writes a few small language sections, so that the text numbers in a message resolve to
// known words. Two tests pass over the message and call CreateItemPropGump themselves, to check
// the limits of the extra text and the place of the gump.
void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, uint16_t(v >> 16));
    put16(b, uint16_t(v));
}

constexpr uint32_t kSerial = 0x40000100;
// These three numbers follow the order of the strings in section cliloc-1: 500000 is Sword, 500001
// Sharp and 500002 Weight.
constexpr uint32_t kTitle = 500000;
constexpr uint32_t kSharp = 500001;
constexpr uint32_t kWeight = 500002;

// 0xBF, its length, sub-command 16, the serial and the title; the entries follow.
Bytes head(uint32_t serial, uint32_t title) {
    // The two zeros hold the place of the length until finish fills it in.
    Bytes b{0xBF, 0, 0};
    put16(b, 16);
    put32(b, serial);
    put32(b, title);
    return b;
}
// The length counts the whole message, its first three bytes included: a bare head is 3 + 2 + 4 +
// 4 = 13 bytes, so 0x00 0x0D is written.
Bytes finish(Bytes b) {
    b[1] = uint8_t(b.size() >> 8);
    b[2] = uint8_t(b.size());
    return b;
}
// The cast keeps the bit pattern, so -1 travels as 0xFFFF.
void property(Bytes& b, uint32_t id, int16_t number) {
    put32(b, id);
    put16(b, uint16_t(number));
}
// The claimed length is written as given, whatever the text's real size, so that a row can claim
// more than it sends.
void extra(Bytes& b, const std::string& text, uint16_t claimed) {
    put32(b, 0xFFFFFFFD);
    put16(b, claimed);
    b.insert(b.end(), text.begin(), text.end());
}

// Cuts each unit down to one char, which is right only for the plain ASCII texts used here.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

class ItemProps : public vhtest::AppSandbox {
protected:
    void SetUp() override {
        AppSandbox::SetUp();
        GraphicManager::SetScreenSize(640, 480);
        std::filesystem::create_directories(hd() / "language");
        const std::vector<fixtures::LanguageCodeEntry> codes = {{"enu", 'e', "English", "United States"}};
        writeFile("language/langcode.iff", fixtures::writeLanguageCodes(codes));
        section("cliloc-1", {u"Sword", u"Sharp", u"Weight"});
        // Nine fillers put "Made by" at index 9, the label expected in front of an extra text.
        std::vector<std::u16string> labels(10, u"-");
        labels[9] = u"Made by";
        section("cliloc37", labels);
        section("cliloc38", {u"None"});
        // The managers start after the language files are on disk, so that they find them.
        FileManager::startup();
        LanguageManager::startup();
        CObjectManager::startup();
    }
    void TearDown() override {
        // The gumps go while the objects they hang over still exist.
        ResetGump();
        CObjectManager::shutdown();
        LanguageManager::shutdown();
        // One test sets the bark time in these global options; the reset keeps it from reaching
        // the next test.
        g_ConfigOptions = {};
        AppSandbox::TearDown();
    }
    void section(const char* name, std::vector<std::u16string> strings) {
        fixtures::SectionDescription d;
        d.name = name;
        d.charSize = 2;
        d.strings = std::move(strings);
        writeFile(std::string("language/") + name + ".enu", fixtures::writeLanguageSection(d));
    }
    void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        vhtest::writeFile(hd() / path, std::string(bytes.begin(), bytes.end()));
    }
    static std::vector<CItemPropGump*> shown() {
        std::vector<CItemPropGump*> out;
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
            if (g->IsItemPropGump()) out.push_back(static_cast<CItemPropGump*>(g));
        return out;
    }
};

TEST_F(ItemProps, TheSecondLineListsWhatTheServerSent) {
    CObjectManager::CreateObject(kSerial, 0xF60, 0);
    const struct {
        const char* what;
        Bytes entries;
        std::string line;
    } rows[] = {
        {"no properties listed", {}, ""},
        {"numbers of -1 show no number, the last has no slash",
         [] {
             Bytes b;
             property(b, kSharp, 5);
             property(b, kWeight, -1);
             return b;
         }(),
         "[Sharp: 5/Weight]"},
        {"the object has none",
         [] {
             Bytes b;
             property(b, kSharp, 1);
             // This marker wins over the properties on both sides of it: neither Sharp nor Weight
             // appears in the expected line.
             put32(b, 0xFFFFFFFC);
             property(b, kWeight, 2);
             return b;
         }(),
         "[None]"},
        {"an extra text",
         [] {
             Bytes b;
             extra(b, "Edda", 4);
             property(b, kWeight, 3);
             return b;
         }(),
         "Made by Edda [Weight: 3]"},
        {"beyond ten properties are dropped",
         [] {
             Bytes b;
             // Ten Sharp entries and then two Weight ones, so an entry kept past the tenth would
             // show up under another name.
             for (int i = 0; i < 12; ++i) property(b, i < 10 ? kSharp : kWeight, -1);
             return b;
         }(),
         "[Sharp/Sharp/Sharp/Sharp/Sharp/Sharp/Sharp/Sharp/Sharp/Sharp]"},
        {"an extra text longer than the message holds keeps what is there",
         [] {
             Bytes b;
             property(b, kSharp, 7);
             // Claims 200 bytes and sends two.
             extra(b, "Ed", 200);
             return b;
         }(),
         "Made by Ed [Sharp: 7]"},
        {"a list cut in a property", Bytes{0x01, 0x02}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Bytes b = head(kSerial, kTitle);
        b.insert(b.end(), row.entries.begin(), row.entries.end());
        // The row's description decides whether the end marker is added, so rewording a row can
        // change its message. The "longer" row must go without it, or the four marker bytes would
        // be read as part of its text.
        if (std::string(row.what).find("cut") == std::string::npos &&
            std::string(row.what).find("longer") == std::string::npos)
            put32(b, 0xFFFFFFFF);
        PacketManager::HandleExtended(finish(b));
        // The newer text of the object replaces the older.
        const std::vector<CItemPropGump*> gumps = shown();
        // Stops the test here on a wrong count, since gumps[0] is read next.
        ASSERT_EQ(gumps.size(), 1u);
        const CItemPropGump* g = gumps[0];
        EXPECT_EQ(narrow(g->title), "Sword");
        EXPECT_EQ(narrow(g->SecondLine()), row.line);
        EXPECT_GE(g->GetHeight(), 36);
        // Centred on the anchor, but never left of the screen's edge.
        EXPECT_EQ(g->GetX(), std::max(g->anchorX - g->GetWidth() / 2, 0));
    }
}

TEST_F(ItemProps, UnknownObjectsAndCutHeadsShowNothing) {
    PacketManager::HandleExtended(finish(head(0x12345, kTitle)));
    Bytes cut = head(kSerial, kTitle);
    // Takes away the low half of the title. Since finish runs afterwards, the stated length
    // matches the 11 bytes left and only the head is too short.
    cut.erase(cut.end() - 2, cut.end());
    // The object exists by now, so the cut head is the only reason left for showing nothing.
    CObjectManager::CreateObject(kSerial, 0xF60, 0);
    PacketManager::HandleExtended(finish(cut));
    EXPECT_TRUE(shown().empty());
}

TEST_F(ItemProps, TheExtraTextNeverPassesTheBytesItIsGiven) {
    CDynamicItem* item = CObjectManager::CreateObject(kSerial, 0xF60, 0);
    CItemPropGump* g = CreateItemPropGump(kTitle, item);
    ASSERT_NE(g, nullptr);
    // In the first row only "abc" is given while the length says 6. XYZ lies right behind it in
    // memory, so reading too far would show in the text.
    const std::string buffer = "abcXYZ";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size());
    const struct {
        size_t given;
        int32_t length;
        bool has;
        std::string text;
    } rows[] = {
        {3, 6, true, "abc"}, {6, 6, true, "abcXYZ"}, {6, 2, true, "ab"},
        {3, 0, false, ""},   {3, -4, false, ""},
    };
    // The rows share one gump, so the lengths 0 and -4 also show that the "ab" set before them is
    // cleared.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.given << " bytes, length " << row.length);
        g->SetExtraText(bytes.first(row.given), row.length);
        EXPECT_EQ(g->hasExtraText, row.has);
        EXPECT_EQ(g->extraText, row.text);
    }
    // A zero in the bytes ends the text.
    const uint8_t zeroed[] = {'h', 'i', 0, 'x'};
    g->SetExtraText(zeroed, 4);
    EXPECT_EQ(g->extraText, "hi");
}

TEST_F(ItemProps, ATextHangsOverItsObjectAndLivesTheBarkTime) {
    g_ConfigOptions.barkTimeModifier = 100;
    CDynamicItem* item = CObjectManager::CreateObject(kSerial, 0xF60, 0);
    item->AddBark("older", 0, 3, nullptr, 0);
    const CBarkGump* older = item->GetTextChain();
    // Read before Build, which moves the older text.
    const int32_t olderY = older->GetY();
    CItemPropGump* g = CreateItemPropGump(kTitle, item);
    ASSERT_NE(g, nullptr);
    // Creating the gump does not lay it out; its size and place are checked only after Build.
    EXPECT_FALSE(g->built);
    g->Build();
    EXPECT_EQ(g->lifetime, 4000u);
    EXPECT_EQ(item->GetTextChain(), g);
    EXPECT_EQ(g->GetOlder(), older);
    EXPECT_EQ(g->desiredX, g->anchorX - g->GetWidth() / 2);
    EXPECT_EQ(g->desiredY, g->anchorY - g->GetHeight());
    // The older text moved up over the new one.
    EXPECT_EQ(older->GetY(), std::max(olderY - g->GetHeight(), 0));
    // Its width is the title's and the margin, with no second line.
    EXPECT_GT(g->GetWidth(), 4);
}

} // namespace
