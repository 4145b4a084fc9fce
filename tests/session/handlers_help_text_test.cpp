// The help text (0xB7) through the installed handler: over a known object only, with the popup-help
// default for the language applied once, in the unicode fonts of the session's install.
#include "chat/chat_help_text.h"
#include "core/config_file.h"
#include "core/language_manager.h"
#include "gump/gump_html_box.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_test_hooks.h"
#include "handlers_world_sandbox.h"
#include "platform/fs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vhtest::Bytes;
using vhtest::Wire;

// Sends help-text messages through the world sandbox's dispatch and reads back what the help
// window shows. The fixture places one known object, kSign, and fixes the pointer and the popup
// options. The tests build their messages with helpText, some damaged on purpose, and compare the
// outcome with shown(). The window and the options are globals, so the fixture closes the one and
// restores the other after each test.
constexpr uint32_t kSign = 0x40000051;

// The text goes out as 16-bit units closed by a zero unit. The odd byte after it cannot form a
// unit, so West must still read as West.
Bytes helpText(uint32_t serial, const std::u16string& text, bool oddByte = false) {
    Wire w(0xB7, true);
    w.u32(serial);
    for (char16_t unit : text) w.u16(unit);
    w.u16(0);
    if (oddByte) w.u8('x');
    return w.done();
}

// The text's terminator dropped, the length mended.
Bytes cutTerminator(Bytes bytes) {
    bytes.resize(bytes.size() - 2);
    // The length sits big-endian in bytes 1 and 2. Rewriting it keeps the message consistent, so
    // only the terminator is missing.
    bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    return bytes;
}

class HelpTextMessage : public vhtest::WorldHandlerSandbox {
protected:
    void SetUp() override {
        WorldHandlerSandbox::SetUp();
        saved_ = g_ConfigOptions;
        dispatch(vhtest::worldItem(kSign, 0x0BD2, vhtest::kX + 1, vhtest::kY));
        ASSERT_NE(find(kSign), nullptr);
        MouseManager::SetMousePos(300, 200);
        g_ConfigOptions.popupHelpPersistant = false;
        g_ConfigOptions.popupHelpSticky = true;
    }
    void TearDown() override {
        delete g_pHelpTextGump;
        ResetGump();
        LanguageManager::shutdown();
        g_ConfigOptions = saved_;
        WorldHandlerSandbox::TearDown();
    }
    static std::u16string shown() {
        // The marker keeps no window apart from a window with empty text, which the serial-only
        // case expects.
        if (g_pHelpTextGump == nullptr || g_pHelpTextGump->textBox == nullptr) return u"(none)";
        std::u16string all;
        for (const auto& run : g_pHelpTextGump->textBox->document->runs) all += run.text;
        return all;
    }

private:
    ConfigOptions saved_;
};

TEST_F(HelpTextMessage, OpensAtThePointerOverAKnownObjectOnlyAndReadsToTheMessagesEnd) {
    g_ConfigOptions.popupHelpEnabledGiven = true;
    g_ConfigOptions.popupHelpEnabled = true;
    const struct {
        const char* name;
        Bytes message;
        std::u16string shows;
    } cases[] = {
        {"unknown serial", helpText(vhtest::item(0x52), u"Nobody"), u"(none)"},
        {"bold and plain", helpText(kSign, u"<B>Roads</B> east"), u"Roads east"},
        {"a stray last byte", helpText(kSign, u"West", true), u"West"},
        {"no terminator", cutTerminator(helpText(kSign, u"North")), u"North"},
        {"serial only", Wire(0xB7, true).u32(kSign).done(), u""},
    };
    for (const auto& c : cases) {
        // The window of the case before must go, or a message that opens nothing would seem to
        // have opened it.
        delete g_pHelpTextGump;
        dispatch(c.message);
        EXPECT_EQ(shown(), c.shows) << c.name;
        if (g_pHelpTextGump != nullptr) {
            EXPECT_EQ(g_pHelpTextGump->GetX(), 300) << c.name << ": sticky, at the pointer";
            EXPECT_EQ(g_pHelpTextGump->GetY(), 200) << c.name;
        }
    }
    delete g_pHelpTextGump;
    // The length of 5 matches the bytes, but they hold only two of the serial's four.
    dispatch(Bytes{0xB7, 0, 5, 0x40, 0});
    EXPECT_EQ(g_pHelpTextGump, nullptr) << "a serial cut short opens nothing";
}

TEST_F(HelpTextMessage, TheLanguagesPopupHelpDefaultIsAppliedOnceUnlessTheConfigurationGaveIt) {
    g_ConfigOptions.popupHelpEnabledGiven = false;
    g_ConfigOptions.popupHelpEnabled = true;
    dispatch(helpText(vhtest::item(0x52), u"Nobody"));
    EXPECT_TRUE(g_ConfigOptions.popupHelpEnabled) << "no object, no default applied";

    dispatch(helpText(kSign, u"Roads"));
    // The default turns the help off for English and leaves it on otherwise, so both expectations
    // follow the language in use.
    const bool english = plat::equalsIgnoringCase(LanguageManager::getLanguageName(), "english");
    EXPECT_EQ(g_ConfigOptions.popupHelpEnabled, !english);
    EXPECT_EQ(shown(), english ? u"(none)" : u"Roads");

    // Switched back on by hand: a default applied with every message would turn it off again under
    // English.
    g_ConfigOptions.popupHelpEnabled = true;
    dispatch(helpText(kSign, u"Again"));
    EXPECT_TRUE(g_ConfigOptions.popupHelpEnabled) << "applied only once";
    EXPECT_EQ(shown(), u"Again");
}

} // namespace
