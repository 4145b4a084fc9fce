// Who gets a key pressed in the main window: the key-capture field's window, a bound macro, the
// focus gump (navigation keys only) or the speech line, by the focus and the modifiers held.
#include "app/app_state.h"
#include "core/core_test_hooks.h"
#include "gump/gump.h"
#include "gump/gump_input_window.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "gump/gump_test_hooks.h"
#include "gump_sandbox.h"
#include "platform/input.h"
#include "platform/test_hooks.h"
#include "session/login_confirm.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace plat;

// The one log the fake receivers share. Each entry names its receiver and the code it got, so a
// test sees both who was called and in what order.
std::vector<std::string> g_Received;

class Speech : public CInputWindow {
public:
    int OnKeyDown(int key, int) override {
        g_Received.push_back("speech line " + std::to_string(key));
        return 1;
    }
};

// The parent of the key fields. The flag makes it either the options or the configuration window,
// never both, and those are the two kinds of parent that take captured keys.
class Window : public vhtest::PlainGump {
public:
    Window(bool options, const char* name)
        : PlainGump(100, 100, 200, 200, 0x1111), options_(options), name_(name) {}
    bool IsOptionsGump() const override { return options_; }
    bool IsConfigurationGump() const override { return !options_; }
    void OnChildKey(CGump*) override {
        // OnChildKey is told which field but not which key, so the key is read from the manager,
        // which must have stored it before the call.
        g_Received.push_back(std::string(name_) + " key " +
                             std::to_string(CGumpManager::GetCapturedKey().vk));
    }

private:
    bool options_;
    const char* name_;
};

// Records what reaches it as a character. A navigation key comes as 0xE000 plus its virtual key,
// so Left, 37, is logged as 57344 + 37 = 57381.
class Field : public vhtest::PlainGump {
public:
    explicit Field(const char* name) : PlainGump(10, 10, 50, 20, 0x2222), name_(name) {}
    void OnChar(int32_t key) override {
        g_Received.push_back(std::string(name_) + " char " + std::to_string(key));
    }

private:
    const char* name_;
};

class GumpKeys : public vhtest::GumpSandbox {
protected:
    void SetUp() override {
        GumpSandbox::SetUp();
        SetInputWindowForTest(std::make_unique<Speech>());
        // The list points at a member of the fixture, so TearDown has to take it out before the
        // fixture is destroyed.
        MacroList = &altQ_;
        options_ = new Window(true, "options");
        CGumpManager::AddGump(options_, nullptr, 0);
        optionsKeyField_ = new Field("options key field");
        CGumpManager::AddGump(optionsKeyField_, options_, 0);
        // Has the same parent as the key field but is not the one named for capture, which shows
        // that the parent alone does not decide.
        optionsOtherField_ = new Field("options other field");
        CGumpManager::AddGump(optionsOtherField_, options_, 0);
        configuration_ = new Window(false, "configuration");
        CGumpManager::AddGump(configuration_, nullptr, 0);
        configurationKeyField_ = new Field("configuration key field");
        CGumpManager::AddGump(configurationKeyField_, configuration_, 0);
        plain_ = new Field("focus gump");
        CGumpManager::AddGump(plain_, nullptr, 0);
    }
    void TearDown() override {
        MacroList = nullptr;
        // The in-world flag, the pending war mode and the player are global and would reach the
        // tests that follow.
        SetInWorldForTest(false);
        CApp::g_PendingWarMode = -1;
        g_pPlayerObject.reset();
        GumpSandbox::TearDown();
    }

    // A macro on Alt+Q. It logs nothing, so a key it takes shows as an empty entry in the table.
    MacroRecord altQ_{'Q', 0, 1, 0, nullptr};
    Window* options_ = nullptr;
    Field* optionsKeyField_ = nullptr;
    Field* optionsOtherField_ = nullptr;
    Window* configuration_ = nullptr;
    Field* configurationKeyField_ = nullptr;
    Field* plain_ = nullptr;
};

// A captured key goes to the field's window even if a macro is bound to it: Alt+Q is logged by the
// options window. Otherwise the macro takes Alt+Q with any focus. What is left goes to the speech
// line if no gump has the focus; if one has, it gets Left as a character, and a plain Q reaches no
// receiver.
TEST_F(GumpKeys, EachKeyReachesTheOneReceiverItsFocusAndModifiersChoose) {
    constexpr uint16_t kHidQ = hid::Q;
    enum class Focus {
        None,
        Plain,
        OptionsKeyField,
        OptionsOtherField,
        ConfigurationKeyField,
        KeyFieldOfAPlainParent
    };
    const struct {
        Focus focus;
        uint16_t key;
        uint16_t mods;
        const char* received;
    } rows[] = {
        {Focus::None, kHidQ, 0, "speech line 81"},
        {Focus::None, kHidQ, mods::LAlt, ""},
        {Focus::None, hid::Left, 0, "speech line 37"},
        {Focus::Plain, hid::Left, 0, "focus gump char 57381"},
        {Focus::Plain, kHidQ, 0, ""},
        {Focus::Plain, kHidQ, mods::LAlt, ""},
        {Focus::OptionsKeyField, kHidQ, mods::LAlt, "options key 81"},
        {Focus::OptionsKeyField, hid::Left, 0, "options key 37"},
        {Focus::ConfigurationKeyField, hid::Left, mods::LShift, "configuration key 37"},
        {Focus::OptionsOtherField, hid::Left, 0, "options other field char 57381"},
        {Focus::OptionsOtherField, kHidQ, mods::LAlt, ""},
        {Focus::KeyFieldOfAPlainParent, hid::Left, 0, "focus gump char 57381"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "focus " << static_cast<int>(row.focus) << " key " << row.key
                                        << " mods " << row.mods);
        CGump* focus = nullptr;
        CGump* keyField = nullptr;
        // Focus and capture field are set apart from each other because both count: with the focus
        // on the other field, the options key field is still named for capture but gets nothing.
        switch (row.focus) {
        case Focus::None:
            break;
        case Focus::Plain:
            focus = plain_;
            break;
        case Focus::OptionsKeyField:
            focus = keyField = optionsKeyField_;
            break;
        case Focus::OptionsOtherField:
            focus = optionsOtherField_;
            keyField = optionsKeyField_;
            break;
        case Focus::ConfigurationKeyField:
            focus = keyField = configurationKeyField_;
            break;
        case Focus::KeyFieldOfAPlainParent:
            // A field named for key capture whose parent is neither window takes no keys that way.
            focus = keyField = plain_;
            break;
        }
        CGumpManager::SetFocus(focus);
        CGumpManager::SetKeyCaptureField(keyField);
        g_Received.clear();
        test::key(row.key, true, row.mods);
        // The release is sent as well, with the same modifiers, so that no key stays down for the
        // next row. It must not add an entry of its own.
        test::key(row.key, false, row.mods);
        ASSERT_TRUE(pump());
        EXPECT_EQ(g_Received.empty() ? "" : g_Received.front(), std::string(row.received));
        // Together with the comparison of the first entry this means that the expected receiver
        // was the sole one, or that there was none.
        EXPECT_LE(g_Received.size(), 1u);
    }
}

TEST_F(GumpKeys, TabOffersWarModeFirstAndThenRoutesOn) {
    // The character is in the world and has a player before Tab is pressed, the state in which the
    // key asks for war mode.
    SetInWorldForTest(true);
    SetPlayerForTest(std::make_unique<CPlayerMobile>(1));
    CGumpManager::SetFocus(optionsKeyField_);
    CGumpManager::SetKeyCaptureField(optionsKeyField_);
    g_Received.clear();
    test::key(hid::Tab, true, 0);
    ASSERT_TRUE(pump());
    // The pending mode rests at -1, so 1 shows that Tab asked for war mode although a key field
    // had the focus and the capture.
    EXPECT_EQ(CApp::g_PendingWarMode, 1);
    // The key goes to the capture; the character it types, as every Tab, to the focus.
    EXPECT_EQ(g_Received, (std::vector<std::string>{"options key 9", "options key field char 9"}));
    // Tab is let go again, so that it does not count as held in a later test.
    test::key(hid::Tab, false, 0);
    ASSERT_TRUE(pump());
}

} // namespace
