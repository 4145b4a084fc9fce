// A test of the application state, the options, the speech services or the journal: the file
// manager's sandbox, every message sent recorded as a line of text, a clock moved by hand, and all
// of their state back at its start afterwards.
#pragma once

#include "app/app_option_tables.h"
#include "app/app_speech_filter.h"
#include "app/app_speech_throttle.h"
#include "app/app_state.h"
#include "app/app_test_hooks.h"
#include "fixtures/minimal_install.h"
#include "net/outgoing.h"
#include "platform/time.h"
#include "render/render_font_manager.h"
#include "support/file_manager_sandbox.h"
#include "support/test_support.h"
#include "windows/windows_journal.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vhtest {

// "0x2C 0", "0x72 1 4 0 0", "0x12 0x27 text", "0xAD 0 text" (speech narrowed to its low bytes),
// "0xAD 0xC0 [1 2] text" (the keyword form: the mode with 0xC0, the ids, the UTF-8),
// "0x02 direction sequence key", "0x22", "0xC8 range", "0xB6 serial 0".
class RecordingOutgoing : public OutgoingMessages {
public:
    void DeathAction(uint8_t action) override { sent.push_back("0x2C " + std::to_string(action)); }
    void WarMode(uint8_t mode, std::array<uint8_t, 3> style) override {
        sent.push_back("0x72 " + std::to_string(mode) + " " + std::to_string(style[0]) + " " +
                       std::to_string(style[1]) + " " + std::to_string(style[2]));
    }
    void TextCommand(uint8_t type, std::string_view text) override {
        char id[8];
        std::snprintf(id, sizeof id, "0x%02X", type);
        sent.push_back("0x12 " + std::string(id) + " " + std::string(text));
    }
    void UnicodeSpeech(int32_t mode, std::u16string_view text) override {
        std::string narrow;
        for (char16_t unit : text) narrow += static_cast<char>(unit & 0xFF);
        sent.push_back("0xAD " + std::to_string(mode) + " " + narrow);
    }
    void WalkRequest(uint8_t direction, uint8_t sequence, uint32_t walkKey) override {
        sent.push_back("0x02 " + std::to_string(direction) + " " + std::to_string(sequence) + " " +
                       std::to_string(walkKey));
    }
    void ResyncRequest() override { sent.push_back("0x22"); }
    void UpdateRange(uint8_t range) override { sent.push_back("0xC8 " + std::to_string(range)); }
    void UnicodeSpeechKeywords(int32_t mode, std::span<const uint16_t> keywords,
                               std::string_view utf8Text) override {
        char type[16];
        std::snprintf(type, sizeof type, "0x%02X", static_cast<unsigned>(mode | 0xC0) & 0xFFu);
        std::string ids;
        for (uint16_t id : keywords) ids += (ids.empty() ? "" : " ") + std::to_string(id);
        sent.push_back("0xAD " + std::string(type) + " [" + ids + "] " + std::string(utf8Text));
    }
    void ObjectHelpRequest(uint32_t serial, uint8_t flag) override {
        sent.push_back("0xB6 " + std::to_string(serial) + " " + std::to_string(flag));
    }

    std::vector<std::string> sent;
};

class ManualClock : public plat::Clock {
public:
    uint32_t tickCount() override { return now; }
    uint32_t processClockMs() override { return now; }
    int64_t wallTime() override { return 0; }

    uint32_t now = 100000;
};

class AppSandbox : public FileManagerSandbox {
protected:
    void SetUp() override {
        FileManagerSandbox::SetUp();
        ASSERT_TRUE(fixtures::writeMinimalFonts(hd()));
        FontManager::startup();
        // The fonts are read: the file manager starts again with whatever install the test sets up.
        FileManager::shutdown();
        plat::setClock(&clock_);
        SetOutgoing(&outgoing_);
        resetAll();
        TextManager::startup();
        InstallWorldServices();
    }

    void TearDown() override {
        UninstallWorldServices();
        resetAll();
        TextManager::shutdown();
        SetOutgoing(nullptr);
        plat::setClock(nullptr);
        FontManager::shutdown();
        FileManagerSandbox::TearDown();
    }

    std::vector<std::string>& sent() { return outgoing_.sent; }
    ManualClock& clock() { return clock_; }

    // The journal's lines, oldest first, as 8-bit text.
    static std::vector<std::string> journal() {
        std::vector<std::string> lines;
        for (const JournalLine* line = TextManager::Oldest(); line != nullptr; line = line->newer) {
            if (!line->unicode) {
                lines.push_back(line->text);
                continue;
            }
            std::string narrow;
            for (char16_t unit : line->unicodeText) narrow += static_cast<char>(unit & 0xFF);
            lines.push_back(narrow);
        }
        return lines;
    }

private:
    static void resetAll() {
        CApp::shutdown();
        ResetApp();
        ResetWorld();
    }

    ManualClock clock_;
    RecordingOutgoing outgoing_;
};

} // namespace vhtest
