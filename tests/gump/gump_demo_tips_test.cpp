// The demo world's tips: the ids its windows ask for find their texts in the sections it writes, and
// ids without a tip find none.
#include "core/language_manager.h"
#include "fixtures/langcode_writer.h"
#include "gump/gump_manager.h"
#include "gump/gump_test_hooks.h"
#include "mkworld.h"
#include "support/app_sandbox.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The fixture writes a language folder with one language code and the tool tip sections of the
// demo world, then starts the file manager and the language manager on it. The test asks
// GetToolTipText for ids and compares the texts, so it covers the section writer and the lookup
// together. The files must be written before the two startups.
class DemoTips : public vhtest::AppSandbox {
protected:
    void SetUp() override {
        AppSandbox::SetUp();
        ResetGump();
        const std::filesystem::path language = hd() / "language";
        std::filesystem::create_directories(language);
        const std::vector<fixtures::LanguageCodeEntry> codes = {{"enu", 'e', "English", "United States"}};
        const std::vector<uint8_t> bytes = fixtures::writeLanguageCodes(codes);
        vhtest::writeFile(language / "langcode.iff", std::string(bytes.begin(), bytes.end()));
        mkworld::WorldWriter out(language);
        mkworld::writeToolTips(out);
        FileManager::startup();
        LanguageManager::startup();
    }
    // The gump state is reset at both ends, so no test inherits anything from the one before it.
    void TearDown() override {
        ResetGump();
        LanguageManager::shutdown();
        AppSandbox::TearDown();
    }
};

TEST_F(DemoTips, TheGameWindowsArtsHaveTheirTips) {
    // A null tip marks an id that must find no text. Such ids are taken from between the known
    // ones, from above them and from below zero.
    const struct {
        int32_t id;
        const char16_t* tip;
    } rows[] = {
        {60, u"Your backpack"},
        {2006, u"Open the options"},
        {2008, u"Open the options"},
        {2050, u"Your status"},
        {4001, u"No new messages"},
        {5011, u"The map of the land around you"},
        {1053, u"Remember the password on this computer"},
        {100008, u"Log in"},
        // Arts without a tip, inside and beyond the sections.
        {12, nullptr},
        {2070, nullptr},
        {5500, nullptr},
        {-1, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const char16_t* tip = GetToolTipText(row.id);
        // A u16string cannot be built from a null pointer, so a missing tip becomes an empty
        // string on both sides of the comparison.
        const std::u16string shown = tip != nullptr ? tip : u"";
        EXPECT_EQ(shown, row.tip != nullptr ? row.tip : u"");
    }
}

} // namespace
