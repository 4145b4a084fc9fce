/*
 * Drives OpenHelpText under different popup options and checks, through the g_pHelpTextGump
 * global, where the window opens, what it says and whether a later call replaces it, keeps it or
 * opens nothing.
 */
#include "chat/chat_help_text.h"
#include "core/config_file.h"
#include "gump/gump_controls_sandbox.h"
#include "gump/gump_html_box.h"
#include "gump/gump_mouse_manager.h"

#include <gtest/gtest.h>

namespace {

class HelpText : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        startWith(std::map<uint32_t, vhtest::Art>{});
        // The test changes the global options, so a copy is kept here for TearDown to put back.
        saved_ = g_ConfigOptions;
    }
    void TearDown() override {
        g_ConfigOptions = saved_;
        ControlsSandbox::TearDown();
    }

private:
    ConfigOptions saved_;
};

TEST_F(HelpText, OpensCentredOnThePointerReplacesOrKeepsTheOldOne) {
    MouseManager::SetMousePos(200, 150);
    g_ConfigOptions.popupHelpEnabled = true;
    g_ConfigOptions.popupHelpPersistant = false;
    g_ConfigOptions.popupHelpSticky = false;
    OpenHelpText(u"<B>Sign</B> post");
    ASSERT_NE(g_pHelpTextGump, nullptr);
    // Half the window's size comes off the pointer's position: 200 - 80 = 120 and 150 - 50 = 100.
    EXPECT_EQ(g_pHelpTextGump->GetX(), 200 - 80);
    EXPECT_EQ(g_pHelpTextGump->GetY(), 150 - 50);
    ASSERT_NE(g_pHelpTextGump->textBox, nullptr);
    // The bold tag ends after the first word, so the first run holds that word alone.
    EXPECT_EQ(g_pHelpTextGump->textBox->document->runs.front().text, u"Sign");

    OpenHelpText(u"second");
    ASSERT_NE(g_pHelpTextGump, nullptr);
    EXPECT_EQ(g_pHelpTextGump->textBox->document->runs.front().text, u"second");

    g_ConfigOptions.popupHelpPersistant = true;
    OpenHelpText(u"third");
    EXPECT_EQ(g_pHelpTextGump->textBox->document->runs.front().text, u"second") << "the open one is kept";

    delete g_pHelpTextGump;
    EXPECT_EQ(g_pHelpTextGump, nullptr);
    g_ConfigOptions.popupHelpEnabled = false;
    OpenHelpText(u"off");
    EXPECT_EQ(g_pHelpTextGump, nullptr);
}

} // namespace
