#include "chat/chat_gm_chat.h"
#include "chat/chat_gms_line.h"
#include "chat/chat_messenger.h"
#include "chat/chat_messenger_list.h"
#include "chat/chat_messenger_store.h"
#include "chat/chat_text_box.h"
#include "core/config_file.h"
#include "gump/gump_button.h"
#include "gump/gump_controls_sandbox.h"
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

namespace {

using namespace vhtest;

// The window as the screen shows it: every gump's current frame, and each button's art, at its
// place, children over their parents.
void compose(CGump* gump, int32_t ox, int32_t oy, Canvas& canvas) {
    if (!gump->IsVisible()) return;
    const BitmapBuf own = GumpCurrentFrameBitmap(gump);
    for (int32_t y = 0; y < own.height; ++y)
        for (int32_t x = 0; x < own.width; ++x) {
            const int32_t cx = ox + x, cy = oy + y;
            const uint16_t p = own.pixels[static_cast<size_t>(y * own.width + x)];
            if (p != 0 && cx >= 0 && cy >= 0 && cx < canvas.all().right && cy < canvas.all().bottom)
                canvas.data()[cy * canvas.pitch() + cx] = p;
        }
    if (gump->IsButtonGump()) {
        const uint32_t art = static_cast<CButtonGump*>(gump)->ArtToShow().art;
        GumpArt::Draw(SpanCopyTrans, art, ox, oy, canvas.data(), canvas.pitch(), canvas.all().bottom);
    }
    for (CGump* child = gump->lastChild; child != nullptr; child = child->prev)
        compose(child, ox + child->GetX(), oy + child->GetY(), canvas);
}

class GMChat : public ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        startWith(std::map<uint32_t, Art>{
            {250, solidArt(10, 8, 0x001F)}, {251, solidArt(10, 8, 0x001F)}, {252, solidArt(10, 8, 0x03E0)},
            {253, solidArt(10, 8, 0x03E0)}, {254, solidArt(10, 6, 0x7C00)}, {255, solidArt(10, 4, 0x4210)},
            {256, solidArt(10, 4, 0x4210)}, {257, solidArt(10, 4, 0x4210)}, {2700, solidArt(8, 3, 0x2108)},
            {2701, solidArt(3, 8, 0x2108)}, {2703, solidArt(6, 6, 0x7FFF)}, {2708, solidArt(8, 8, 0x7C00)},
            {2709, solidArt(8, 8, 0x7C00)}, {2710, solidArt(8, 8, 0x001F)}, {2711, solidArt(8, 8, 0x001F)},
            {2600, solidArt(6, 6, 0x2108)}, {2601, solidArt(6, 6, 0x2108)}, {2602, solidArt(6, 6, 0x2108)},
            {2603, solidArt(6, 6, 0x2108)}, {2604, solidArt(6, 6, 0x0C63)}, {2605, solidArt(6, 6, 0x2108)},
            {2606, solidArt(6, 6, 0x2108)}, {2607, solidArt(6, 6, 0x2108)}, {2608, solidArt(6, 6, 0x2108)},
            {3500, solidArt(4, 4, 0x4210)}, {3501, solidArt(4, 4, 0x4210)}, {3502, solidArt(4, 4, 0x4210)},
            {3503, solidArt(4, 4, 0x4210)}, {3504, solidArt(4, 4, 0x0421)}, {3505, solidArt(4, 4, 0x4210)},
            {3506, solidArt(4, 4, 0x4210)}, {3507, solidArt(4, 4, 0x4210)}, {3508, solidArt(4, 4, 0x4210)},
        });
        plat::wsaStartup();
        GMS::GMSServices services;
        InstallGMChatServices(services);
        GMS::SetGMSServices(services);
        saved_ = g_ConfigOptions;
    }
    void TearDown() override {
        delete g_pGMChatGump;
        g_ConfigOptions = saved_;
        ResetNet();
        GMS::SetGMSServices({});
        plat::wsaCleanup();
        ControlsSandbox::TearDown();
    }
    void connect() {
        ASSERT_TRUE(ConnectGMSSockForTest(kLoopback, listener_.Port()));
        peer_ = listener_.AcceptWaiting();
        ASSERT_TRUE(peer_.Valid());
    }
    std::u16string sent() {
        for (int i = 0; i < 5; ++i) g_pGMSSock->FlushSend();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::u16string out;
        const std::vector<uint8_t> bytes = peer_.ReadAvailable();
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

TEST_F(GMChat, OpensOnlyOverAConnectedServiceAndSendsTheAcceptOnce) {
    GMS::HandleLine(u"/i  42 Ann");
    EXPECT_EQ(GMS::g_GMId, 42u);
    CGumpManager::OpenGMChat();
    EXPECT_EQ(g_pGMChatGump, nullptr) << "no connected service";

    connect();
    CGumpManager::OpenGMChat();
    ASSERT_NE(g_pGMChatGump, nullptr);
    EXPECT_EQ(g_pGMChatGump->gmName, u"Ann");
    EXPECT_EQ(sent(), u"/i 42 Ann\r\n|");

    // A typed line goes out with the GM's id and name and is not shown; what comes back is.
    EXPECT_TRUE(g_pGMChatGump->OnTextEntered(u"hello", g_pGMChatGump->editLine));
    EXPECT_EQ(sent(), u"/m 42 Ann hello\r\n|");
    EXPECT_EQ(g_pGMChatGump->messageBox->Lines().size(), 1u);
    GMS::HandleLine(u"/m  42 Ann hi there");
    ASSERT_EQ(g_pGMChatGump->messageBox->Lines().size(), 2u);
    EXPECT_EQ(g_pGMChatGump->messageBox->Lines().back().text, u"/m  42 Ann hi there");

    // A second request while the window is open is ignored; the GM's end closes it with command 11.
    GMS::HandleLine(u"/i  7 Other");
    EXPECT_EQ(GMS::g_GMId, 42u);
    GMS::HandleLine(u"/e  ");
    EXPECT_EQ(g_pGMChatGump, nullptr);
    EXPECT_EQ(sent(), u"/e 42 Ann\r\n|");
}

TEST_F(GMChat, TheScrollBarFollowsTheMessageBoxAndDrivesIt) {
    auto* window = new CGMChatGump(0, 0, 200, 220, 1, u"Gm");
    for (int i = 0; i < 20; ++i) window->AddText(u"line", 0, -1, -1, nullptr);
    CGMChatTextBox* box = window->messageBox;
    ASSERT_GT(box->range, 0);
    EXPECT_EQ(box->pos, box->range);
    window->OnScrollStep(false, window->scrollBar);
    EXPECT_EQ(box->pos, box->range - CChatTextBox::kStep);
    window->OnThumbMoved(0, 100, window->scrollBar);
    EXPECT_EQ(box->pos, 0);
}

TEST_F(GMChat, TheWindowAsShown) {
    auto* window = new CGMChatGump(0, 0, 120, 150, 5, u"Gm");
    window->AddText(u"ab", 0, -1, -1, nullptr);
    Canvas canvas(window->GetWidth(), window->GetHeight());
    compose(window, 0, 0, canvas);
    const std::string frame = canvas.picture({{0x2108, '#'},
                                              {0x7FFF, 'w'},
                                              {0x7C00, 'r'},
                                              {0x001F, 'b'},
                                              {0x03E0, 'g'},
                                              {0x4210, '='},
                                              {0x0C63, 't'},
                                              {0x7FE0, 'y'}});
    if (const char* dump = std::getenv("VH_GMCHAT_DUMP"))
        std::ofstream(dump, std::ios::binary)
            << encodePpm555(std::vector<uint16_t>(canvas.data(), canvas.data() + 120 * 150), 120, 150);
    expectGolden("gm_chat_window", frame);
}

} // namespace

namespace {

class MessageList : public GMChat {};

TEST_F(MessageList, SaysTheServiceIsNotAvailableUntilItIsConnectedThenShowsTheGroups) {
    CGumpManager::OpenMessageList();
    ASSERT_NE(g_pMessageListGump, nullptr);
    EXPECT_EQ(g_pMessageListGump->GetX(), 120);
    EXPECT_EQ(g_pMessageListGump->GetWidth(), 400);
    EXPECT_EQ(Messenger::g_MessageListState, Messenger::kNotAvailable) << "the refresh finds no service";
    CMessageListBox* box = g_pMessageListGump->listBox;
    box->SetRect({0, 0, 200, 40}, -1, -1, -1);
    Canvas canvas(200, 40);
    compose(box, 0, 0, canvas);
    expectGolden(
        "message_list_not_available",
        canvas.picture(
            {{0x3c00, 'r'}, {0x7FFF, 'w'}, {0x001F, 'b'}, {0x03E0, 'g'}, {0x4210, '='}, {0x0421, '-'}}));

    connect();
    Messenger::StoreServices store{.send = GMS::SendLine};
    GMS::GMSServices lines = GMS::Services();
    InstallMessageListServices(lines, store);
    GMS::SetGMSServices(lines);
    Messenger::SetStoreServices(store);
    GMS::HandleLine(u"/s  1\r\nTo: <a> \"Bo\"\r\nRead: 1\r\n2\r\nTo: <a> \"Bo\"\r\nRead: 0\r\n");
    EXPECT_EQ(Messenger::g_MessageListState, Messenger::kReceived);
    EXPECT_EQ(box->scrollRange, 18) << "one group row and the titles in a box of 40";
    Canvas shown(400, 400);
    box->SetRect({0, 0, 400, 100}, -1, -1, -1);
    compose(g_pMessageListGump, 0, 0, shown);
    if (const char* dump = std::getenv("VH_LIST_DUMP"))
        std::ofstream(dump, std::ios::binary)
            << encodePpm555(std::vector<uint16_t>(shown.data(), shown.data() + 400 * 400), 400, 400);
    delete g_pMessageListGump;
    EXPECT_EQ(g_pMessageListGump, nullptr);
    EXPECT_EQ(sent(), u"/y \r\n|") << "closing tells the service";
    Messenger::SetStoreServices({});
    Messenger::FreeMessages();
}

} // namespace
