// What the tests of the game-master chat and the messenger windows share: the arts they are drawn
// with, a connected test peer speaking the second service's lines, and the window as the screen shows
// it.
#pragma once

#include "chat/chat_gm_chat.h"
#include "chat/chat_gms_line.h"
#include "chat/chat_messenger.h"
#include "chat/chat_messenger_gump.h"
#include "chat/chat_messenger_list.h"
#include "chat/chat_messenger_store.h"
#include "chat/chat_messenger_windows.h"
#include "chat/chat_text_box.h"
#include "core/config_file.h"
#include "gump/gump_button.h"
#include "gump/gump_controls_sandbox.h"
#include "gump/gump_manager.h"
#include "net/gms_sock.h"
#include "net/net_test_hooks.h"
#include "platform/net.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "support/golden_picture.h"
#include "support/socket_test_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace vhtest {

// The window as the screen shows it: every gump's current frame, and each button's art, at its
// place, children over their parents.
inline void compose(CGump* gump, int32_t ox, int32_t oy, Canvas& canvas) {
    // A hidden gump takes its whole subtree with it, since the return comes before the walk over
    // its children.
    if (!gump->IsVisible()) return;
    const BitmapBuf own = GumpCurrentFrameBitmap(gump);
    for (int32_t y = 0; y < own.height; ++y)
        for (int32_t x = 0; x < own.width; ++x) {
            const int32_t cx = ox + x, cy = oy + y;
            // A pixel of 0 counts as transparent and leaves what is below it. The bounds are
            // checked per pixel, so a child that hangs over the window's edge is cut off and does
            // not write outside the canvas.
            const uint16_t p = own.pixels[static_cast<size_t>(y * own.width + x)];
            if (p != 0 && cx >= 0 && cy >= 0 && cx < canvas.all().right && cy < canvas.all().bottom)
                canvas.data()[cy * canvas.pitch() + cx] = p;
        }
    // A button's picture is drawn apart from its frame, from the art that ArtToShow picks for its
    // present state.
    if (gump->IsButtonGump()) {
        const uint32_t art = static_cast<CButtonGump*>(gump)->ArtToShow().art;
        GumpArt::Draw(SpanCopyTrans, art, ox, oy, canvas.data(), canvas.pitch(), canvas.all().bottom);
    }
    // The walk goes from the last child back to the first, so where siblings overlap the first
    // child is painted last and ends on top.
    for (CGump* child = gump->lastChild; child != nullptr; child = child->prev)
        compose(child, ox + child->GetX(), oy + child->GetY(), canvas);
}

// Base for tests that need the sandbox, the chat arts and a live loopback connection. A test calls
// connect() first, then acts on the windows and reads with sent() what the client wrote.
class GMChat : public ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        // Flat blocks of 5-5-5 colour stand for the art, so a picture test can turn pixel values
        // into letters. None uses 0, which compose() would treat as transparent.
        std::map<uint32_t, Art> arts{
            {250, solidArt(10, 8, 0x001F)},  {251, solidArt(10, 8, 0x001F)},  {252, solidArt(10, 8, 0x03E0)},
            {253, solidArt(10, 8, 0x03E0)},  {254, solidArt(10, 6, 0x7C00)},  {255, solidArt(10, 4, 0x4210)},
            {256, solidArt(10, 4, 0x4210)},  {257, solidArt(10, 4, 0x4210)},  {2700, solidArt(8, 3, 0x2108)},
            {2701, solidArt(3, 8, 0x2108)},  {2703, solidArt(6, 6, 0x7FFF)},  {2708, solidArt(8, 8, 0x7C00)},
            {2709, solidArt(8, 8, 0x7C00)},  {2710, solidArt(8, 8, 0x001F)},  {2711, solidArt(8, 8, 0x001F)},
            {2600, solidArt(6, 40, 0x2108)}, {2601, solidArt(6, 40, 0x2108)}, {2602, solidArt(6, 40, 0x2108)},
            {2603, solidArt(6, 6, 0x2108)},  {2604, solidArt(6, 6, 0x0C63)},  {2605, solidArt(6, 6, 0x2108)},
            {2606, solidArt(6, 40, 0x2108)}, {2607, solidArt(6, 40, 0x2108)}, {2608, solidArt(6, 40, 0x2108)},
            {3500, solidArt(4, 4, 0x4210)},  {3501, solidArt(4, 4, 0x4210)},  {3502, solidArt(4, 4, 0x4210)},
            {3503, solidArt(4, 4, 0x4210)},  {3504, solidArt(4, 4, 0x0421)},  {3505, solidArt(4, 4, 0x4210)},
            {3506, solidArt(4, 4, 0x4210)},  {3507, solidArt(4, 4, 0x4210)},  {3508, solidArt(4, 4, 0x4210)},
        };
        // The messenger's bottom-row buttons, its check box and its minimised looks.
        for (uint32_t art = 4002; art <= 4031; ++art) arts[art] = solidArt(12, 8, 0x7FE0);
        arts[210] = solidArt(6, 6, 0x7FFF);
        arts[211] = solidArt(6, 6, 0x4210);
        arts[4000] = solidArt(20, 16, 0x7C00);
        arts[4001] = solidArt(20, 16, 0x001F);
        arts[2642] = solidArt(10, 10, 0x001F);
        // The sandbox gets the map once all the entries above have been added.
        startWith(arts);
        plat::wsaStartup();
        GMS::GMSServices services;
        InstallMessengerWindows(services);
        saved_ = g_ConfigOptions;
    }
    // Windows go first, then the message store they show, then the socket, and the socket library
    // last. Deleting a null pointer does nothing, so windows a test did not open need no check.
    void TearDown() override {
        delete g_pGMChatGump;
        delete g_pMessageListGump;
        delete g_pWebGump;
        delete g_pComposeGump;
        // Closes what has no global pointer deleted above, such as question boxes and notices.
        CGumpManager::CloseAllGumps();
        Messenger::SetStoreServices({});
        Messenger::FreeMessages();
        Messenger::FreePageTable();
        g_ConfigOptions = saved_;
        ResetNet();
        GMS::SetGMSServices({});
        plat::wsaCleanup();
        ControlsSandbox::TearDown();
    }
    // Leaves the client's socket joined to peer_. A failed assertion here returns from this helper
    // only; the calling test runs on.
    void connect() {
        ASSERT_TRUE(ConnectGMSSockForTest(kLoopback, listener_.Port()));
        peer_ = listener_.AcceptWaiting();
        ASSERT_TRUE(peer_.Valid());
    }
    // Returns what the client has sent since the last call, so calling it and dropping the result
    // clears earlier traffic. It needs connect() to have run, as it flushes the client's socket.
    std::u16string sent() {
        for (int i = 0; i < 5; ++i) g_pGMSSock->FlushSend();
        // Gives the flushed bytes time to cross the loopback before the read, which takes only
        // what has arrived.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::u16string out;
        const std::vector<uint8_t> bytes = peer_.ReadAvailable();
        // Joins byte pairs, low byte first, into UTF-16 units: 0x2F 0x00 becomes '/'. The zero
        // that ends a line is shown as '|', so line ends are visible in the expected strings. An
        // odd last byte is dropped.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const char16_t c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
            out.push_back(c == 0 ? u'|' : c);
        }
        return out;
    }

    TestListener listener_;
    TestPeer peer_;

private:
    ConfigOptions saved_;
};

} // namespace vhtest
