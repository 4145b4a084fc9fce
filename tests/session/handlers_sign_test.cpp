// The sign message (0x8B): one sign window per object, none for a malformed message, and the text area
// taken from the container windows' table.
#include "gump/gump_manager.h"
#include "gump/gump_test_hooks.h"
#include "handlers_world_sandbox.h"
#include "windows/windows_sign_gump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vhtest::Bytes;
using vhtest::Wire;

constexpr uint32_t kSignPost = 0x40000C00;

// Both counts include the text's closing zero, so an empty text is sent with a count of 1. The
// drop takes bytes off the tail while both counts keep their full values. Only the message's own
// length word is written again, so a cut message agrees with its size but not with its contents.
Bytes sign(uint32_t serial, const std::string& first, const std::string& second, size_t drop = 0) {
    Wire w(0x8B, true);
    w.u32(serial).u16(2350).u16(static_cast<uint32_t>(first.size() + 1));
    for (char c : first) w.u8(static_cast<uint8_t>(c));
    w.u8(0).u16(static_cast<uint32_t>(second.size() + 1));
    for (char c : second) w.u8(static_cast<uint8_t>(c));
    Bytes bytes = w.u8(0).done();
    bytes.resize(bytes.size() - drop);
    bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    return bytes;
}

int signCount() {
    int n = 0;
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) n += g->IsSignGump() ? 1 : 0;
    return n;
}

class Signs : public vhtest::WorldHandlerSandbox {
protected:
    void TearDown() override {
        ResetGump();
        WorldHandlerSandbox::TearDown();
    }
};

TEST_F(Signs, OneWindowPerObjectAndNoneForAMalformedMessage) {
    // Only kSignPost is put into the world. Serial 0 and kSignPost + 1 stay unknown there, and for
    // those a second message adds a second window.
    dispatch(vhtest::worldItem(kSignPost, 0x0BD2, vhtest::kX + 1, vhtest::kY));
    const struct {
        const char* name;
        Bytes first;
        Bytes second;
        int windows;
    } cases[] = {
        {"the same object twice", sign(kSignPost, "", "Garden shed"), sign(kSignPost, "", "again"), 1},
        {"no object opens each time", sign(0, "", "A"), sign(0, "", "B"), 2},
        {"an unknown object is none", sign(kSignPost + 1, "", "A"), sign(kSignPost + 1, "", "B"), 2},
        {"a first text past the message", sign(kSignPost, "a long first text", "", 20), Bytes{}, 0},
        {"cut in the unused word", sign(kSignPost, "x", "", 2), Bytes{}, 0},
    };
    // The long text's message has 32 bytes and loses 20, which leaves one of its 17 characters
    // against a count of 18. The "x" message loses its last zero and the low byte of the second
    // count, so it ends inside that word.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dispatch(c.first);
        // An empty second message marks a row that sends only one.
        if (!c.second.empty()) dispatch(c.second);
        EXPECT_EQ(signCount(), c.windows);
        // Windows left open here would be counted in the next row.
        ResetGump();
    }
}

TEST_F(Signs, TheTextAreaIsTheContainerTablesItemArea) {
    const struct {
        uint16_t art;
        plat::Rect area;
    } cases[] = {
        {2350, {0, 0, 282, 210}},
        {7, {30, 30, 270, 170}},
        {1234, {0, 0, 200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.art);
        const plat::Rect got = SignTextArea(c.art);
        EXPECT_EQ(got.left, c.area.left);
        EXPECT_EQ(got.top, c.area.top);
        EXPECT_EQ(got.right, c.area.right);
        EXPECT_EQ(got.bottom, c.area.bottom);
    }
}

} // namespace
