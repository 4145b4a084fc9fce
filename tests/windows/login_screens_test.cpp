// The log-in screens over the demo world's arts: the account panel's fields, button and password
// toggle; the shard screen's preselection, sorts and the select message it sends; the character
// slots as characters come and go.
#include "core/config_file.h"
#include "core/secret_store.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_text_input.h"
#include "login_screens_sandbox.h"
#include "net/client_sock.h"
#include "net/shard_record.h"
#include "render/render_gump_art.h"
#include "support/socket_test_peer.h"
#include "support/test_support.h"
#include "windows/windows_char_select.h"
#include "windows/windows_choice_list.h"
#include "windows/windows_shard_select.h"
#include "windows/windows_waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using vhtest::LoginScreensSandbox;

// Goes through OnChar key by key, so a field's length limit applies as it does to typing. The cast
// keeps bytes above 127 from arriving as negative key codes.
void type(CGump* field, const std::string& text) {
    for (const char c : text) field->OnChar(static_cast<unsigned char>(c));
}

// Takes the length from the field rather than searching the buffer for a terminator.
std::string textOf(const CInputControlGump* field) {
    return std::string(field->text.data(), static_cast<size_t>(field->TextLength()));
}

// Every file under the folder that holds the text.
std::vector<std::string> filesHolding(const std::filesystem::path& folder, const std::string& text) {
    std::vector<std::string> found;
    // Reads whole files as bytes, subfolders included. An empty text would match all of them, so
    // callers pass a distinctive one.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && vhtest::readFile(entry.path()).find(text) != std::string::npos)
            found.push_back(entry.path().string());
    }
    return found;
}

// A desktop whose secret service does not answer.
class SilentSecretStore : public SecretStore {
public:
    // Reports failure, which leaves the panel to carry on with a log-in whose password could not
    // be kept.
    bool store(const SecretName&, std::string_view) override { return false; }
    std::optional<std::string> lookup(const SecretName&) override { return std::nullopt; }
    void forget(const SecretName&) override {}
};

class LoginPanel : public LoginScreensSandbox {};

// The last row empties the account again after both fields were filled, so it shows that the flash
// is also taken away and not merely set once.
TEST_F(LoginPanel, TheLogInButtonFlashesOnlyWhileBothFieldsHoldACharacter) {
    openMainMenu();
    CAcctLoginGump* panel = AcctLoginGumpPtr;
    ASSERT_NE(panel, nullptr);
    const struct {
        const char* account;
        const char* password;
        uint32_t flash;
    } rows[] = {{"", "", 0}, {"a", "", 0}, {"", "p", 0}, {"a", "p", 5541}, {"", "p", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.account) + "/" + row.password);
        panel->account->SetText(row.account);
        panel->password->SetText(row.password);
        // Setting the texts directly bypasses the keys, so Update is called to bring the button in
        // line with the fields.
        panel->Update();
        EXPECT_EQ(panel->loginButton->artFlash, row.flash);
    }
}

TEST_F(LoginPanel, FieldsRefuseTheSeventeenthCharacterAndTabSwitchesBetweenThem) {
    openMainMenu();
    CAcctLoginGump* panel = AcctLoginGumpPtr;
    ASSERT_NE(panel, nullptr);
    // The password field has the focus when the panel opens.
    EXPECT_EQ(CGumpManager::GetFocusGump(), panel->password);
    // Eighteen characters are typed and the first sixteen stay; X and Y are refused and replace
    // nothing.
    type(panel->password, "0123456789abcdefXY");
    EXPECT_EQ(textOf(panel->password), "0123456789abcdef");

    panel->OnTab();
    EXPECT_EQ(CGumpManager::GetFocusGump(), panel->account);
    EXPECT_TRUE(panel->account->selected);
    EXPECT_FALSE(panel->password->selected);
    // Emptied first, so that the sixteen characters counted below are all typed ones.
    panel->account->SetText("");
    type(panel->account, "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(textOf(panel->account), "ABCDEFGHIJKLMNOP");
    panel->OnTab();
    EXPECT_EQ(CGumpManager::GetFocusGump(), panel->password);

    // With neither field focused Tab changes nothing.
    CGumpManager::KillFocus();
    // Tab works from the field that has the focus, so without one there is no field to switch
    // from.
    panel->OnTab();
    EXPECT_EQ(CGumpManager::GetFocusGump(), nullptr);
}

// Escape in a field builds the main menu anew: what was typed is gone and the password field has the
// focus, drawn with its caret.
TEST_F(LoginPanel, EscapeBuildsTheMainMenuAnewWithEmptyFieldsAndTheFocusDrawn) {
    openMainMenu();
    CAcctLoginGump* panel = AcctLoginGumpPtr;
    ASSERT_NE(panel, nullptr);
    type(panel->password, "secret");
    // Moves to the account field, so both fields hold text when Escape arrives and both must come
    // back empty.
    panel->OnTab();
    type(panel->account, "wanderer");
    panel->account->OnChar(CInputControlGump::kKeyEscape);

    // Read again because Escape replaced the panel; the pointer taken before it belongs to the old
    // one.
    panel = AcctLoginGumpPtr;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(textOf(panel->account), "");
    EXPECT_EQ(textOf(panel->password), "");
    EXPECT_EQ(CGumpManager::GetFocusGump(), panel->password);
    EXPECT_TRUE(panel->password->selected);
    EXPECT_FALSE(panel->account->selected);
    // Drawn already: drawing the field again changes no pixel of its frame.
    const BitmapBuf frame = GumpCurrentFrameBitmap(panel->password);
    // A copy, since the frame refers to the gump's own pixels. Render draws into those, and
    // without the copy the comparison would set the buffer against itself.
    const std::vector<uint16_t> shown(frame.pixels.begin(), frame.pixels.end());
    panel->password->Render();
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), frame.pixels.begin()));
}

// The password is kept by the desktop's secret service when the box is ticked and the service
// answers; no file ever holds it.
TEST_F(LoginPanel, TheSavePasswordToggleDecidesWhatTheSecretServiceKeeps) {
    // An unusual text, so that a match in some file can be put down to the password and not to
    // chance.
    constexpr const char* kSecret = "pw4Remember";
    const struct {
        const char* what;
        bool rememberAtStart;
        bool serviceAnswers;
        bool tick;
        bool kept;
    } rows[] = {
        {"ticked, the service answering", true, true, true, true},
        {"ticked, no service", true, false, true, false},
        {"cleared", true, true, false, false},
        {"locked by the setting", false, true, true, false},
    };
    // A listener on the local machine gives LogIn something to connect to, so the log-in runs as
    // far as the point where the password is kept or not.
    vhtest::TestListener server;
    ASSERT_TRUE(server.Valid());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The previous row's panel and log-in state go before the store and the options are
        // replaced, so that nothing from that row carries over. The new store starts empty too: a
        // password kept by the first row cannot answer the lookup of the second.
        ResetGump();
        Login::Reset();
        if (row.serviceAnswers)
            useSecretStore(std::make_unique<MemorySecretStore>());
        else
            useSecretStore(std::make_unique<SilentSecretStore>());
        g_ConfigOptions.rememberAcctPW = row.rememberAtStart;
        // Set back to false for each row, because opening the panel with remembering off turns it
        // on, as checked below.
        g_ConfigOptions.doNotStorePasswords = false;
        g_LoginServers.main = {LoginServerEntry{std::nullopt, vhtest::kLoopback, server.Port()}};

        openMainMenu();
        CAcctLoginGump* panel = AcctLoginGumpPtr;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->savePassword->disabled, !row.rememberAtStart);
        if (!row.rememberAtStart) {
            EXPECT_TRUE(g_ConfigOptions.doNotStorePasswords);
            EXPECT_FALSE(g_ConfigOptions.rememberAcctPW);
        }
        // A click on the box flips it unless it is locked.
        const bool before = panel->savePassword->isOn;
        // The box opens in a state that depends on the options, so it is clicked only when that
        // differs from the row's wish. In the "cleared" row it opens ticked and one click clears
        // it.
        if (before != row.tick) {
            panel->savePassword->HandleLButtonDown(2, 2);
            panel->savePassword->HandleLButtonUp(2, 2);
        }
        // A locked box keeps the state it opened with, whatever the click asked for.
        EXPECT_EQ(panel->savePassword->isOn, row.rememberAtStart ? row.tick : before);
        panel->account->SetText("tester");
        panel->password->SetText(kSecret);
        panel->LogIn();
        vhtest::TestPeer peer = server.AcceptWaiting();
        EXPECT_TRUE(peer.Valid());

        // The password is filed under the account name typed above, so the lookup must use the
        // same name.
        EXPECT_EQ(secretStore().lookup({SecretKind::AccountPassword, "tester"}).has_value(), row.kept);
        // Checked in all four rows: a silent service or a locked box must not lead to the password
        // being written to disk instead.
        EXPECT_EQ(filesHolding(dir().path(), kSecret), std::vector<std::string>{});
        Login::Reset();
    }
}

// --- the shard screen ------------------------------------------------------------------------------

class ShardScreen : public LoginScreensSandbox {
protected:
    // Three shards in the order the screen lists them. The last member tells whether the shard
    // came with a name; "Unknown Server" is the text shown for one that did not.
    static std::vector<ShardChoice> offered() {
        return {{"Near Shard", 7, 0, true}, {"Unknown Server", 5, 0, false}, {"Far Shard", 3, 0, true}};
    }
};

// Shard 5 is in the list but has no name, so it is passed over like the absent 9, and the first
// entry, 7, is taken instead.
TEST_F(ShardScreen, PreselectsTheRememberedShardOnlyWhenItIsListedWithAName) {
    const struct {
        const char* what;
        int32_t lastServerId;
        uint16_t current;
        const char* name;
    } rows[] = {
        {"listed and named", 3, 3, "Far Shard"},
        {"listed without a name", 5, 7, "Near Shard"},
        {"absent", 9, 7, "Near Shard"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ResetGump();
        g_ConfigOptions.lastServerID = row.lastServerId;
        const std::vector<ShardChoice> shards = offered();
        auto* screen = new CShardMapGump(shards);
        CGumpManager::AddGump(screen, nullptr, 0);
        EXPECT_EQ(screen->currentId, row.current);
        EXPECT_EQ(screen->initialId, row.current);
        EXPECT_EQ(screen->currentName, row.name);
        // The setting stays as it was until a shard is chosen.
        EXPECT_EQ(g_ConfigOptions.lastServerID, row.lastServerId);
        ASSERT_EQ(screen->GetShardList()->count, 3);
        EXPECT_EQ(CGumpManager::GetFocusGump(), screen);
    }
    // With no shards there is no first entry to fall back on, so the answer is null and a caller
    // has to check for it.
    EXPECT_EQ(PreselectedShard({}, 3), nullptr);
}

TEST_F(ShardScreen, SortsPutTheSmallestKeyFirstWithItsMarkerAndUnknownZonesLast) {
    // The sorts read these records and not the choices handed to the screen, which is why the list
    // grows from three rows to four. The record with the empty name appears as "Unknown Server".
    g_Login.shards.resize(4);
    const struct {
        const char* name;
        uint16_t index;
        int8_t zone;
        uint8_t distance;
        uint8_t load;
    } servers[] = {
        {"West", 1, -5, 5, 10}, {"Nowhere", 2, 50, 0, 1}, {"East", 3, 1, 1, 40}, {"", 4, 2, 2, 20}};
    for (size_t i = 0; i < 4; ++i) {
        g_Login.shards[i].name = servers[i].name;
        g_Login.shards[i].index = servers[i].index;
        g_Login.shards[i].timeZone = servers[i].zone;
        g_Login.shards[i].distance = servers[i].distance;
        g_Login.shards[i].percentFull = servers[i].load;
    }
    auto* screen = new CShardMapGump(offered());
    CGumpManager::AddGump(screen, nullptr, 0);
    CScrollChoiceGump* list = screen->GetShardList();
    const struct {
        void (*sort)(CGump*);
        std::vector<std::string> order;
        std::array<int32_t, 3> markers;
    } rows[] = {
        {SortShardsByTimeZone, {"East", "Unknown Server", "West", "Nowhere"}, {3, -1, -1}},
        {SortShardsByLoad, {"West", "Unknown Server", "East", "Nowhere"}, {-1, 1, -1}},
    };
    // Both sorts run on one list, so the second row also shows that the first sort's marker is
    // cleared. By time zone the distances give East 1, unnamed 2, West 5; Nowhere has the
    // smallest, 0, yet goes last because its zone of 50 is unknown. By load the order is 10, 20,
    // 40, and Nowhere's 1 is again set last.
    for (const auto& row : rows) {
        row.sort(list);
        std::vector<std::string> order;
        for (int32_t i = 0; i < list->count; ++i)
            order.emplace_back(list->entries[static_cast<size_t>(i)].text.data());
        EXPECT_EQ(order, row.order);
        // A marker holds the index of the shard and not its row: East stands in row 0 but is
        // marked as 3. The slot tells which sort set it, and -1 means no marker.
        EXPECT_EQ(list->markers, row.markers);
        EXPECT_EQ(list->first, 0);
    }
}

// What the list's own frame shows below the box and beside its first row: the "Sort by:" label
// survives the list's redraws, and a sort's marker stands centred on the row it marks.
TEST_F(ShardScreen, TheSortLabelShowsAndTheMarkerStandsWithinItsRow) {
    g_Login.shards.resize(2);
    g_Login.shards[0].name = "Near";
    g_Login.shards[0].index = 7;
    g_Login.shards[1].name = "Far";
    g_Login.shards[1].index = 3;
    g_Login.shards[1].timeZone = 4;
    auto* screen = new CShardMapGump(offered());
    CGumpManager::AddGump(screen, nullptr, 0);
    CScrollChoiceGump* list = screen->GetShardList();
    const BitmapBuf frame = GumpCurrentFrameBitmap(list);
    // Counts the pixels that are not 0 in a rectangle whose right and bottom edges are left out.
    // The frame is captured by reference, so a later call sees what has been drawn since.
    const auto inked = [&frame](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        int n = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
                n += frame.pixels[static_cast<size_t>(y * frame.width + x)] != 0;
        return n;
    };
    // Left of the first sort button, on the buttons' line.
    EXPECT_GT(inked(0, list->height - 40, 80, list->height - 10), 0);

    SortShardsByTimeZone(list);
    // The marked picture has to be copied before the redraw, which overwrites the same pixels.
    // With the markers as the sole change between the two, the pixels that differ are the
    // marker's.
    const std::vector<uint16_t> marked(frame.pixels.begin(), frame.pixels.end());
    list->markers = {-1, -1, -1};
    list->Redraw();
    // Starts as an empty span, top below bottom, so the first differing pixel sets both ends. If
    // nothing differs, bottom stays -1 and the assertion after the loops reports it.
    int32_t top = frame.height, bottom = -1;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x) {
            const auto i = static_cast<size_t>(y * frame.width + x);
            if (marked[i] == frame.pixels[i]) continue;
            top = std::min(top, y);
            // One past the row, so top and bottom enclose a half-open span: a marker on rows 10 to
            // 19 gives 10 and 20, with its middle at 15.
            bottom = std::max(bottom, y + 1);
        }
    ASSERT_GE(bottom, 0) << "no marker drawn";
    const int32_t middle = (top + bottom) / 2;
    EXPECT_GE(middle, list->textTop);
    EXPECT_LT(middle, list->textTop + list->LineHeight());
}

// The select message carries the shard's id as the list gave it; an unnamed shard sends nothing and
// leaves the screen shown for another choice.
TEST_F(ShardScreen, ChoosingSendsTheShardsIdAndShowsTheConnectingBox) {
    vhtest::TestListener server;
    ASSERT_TRUE(server.Valid());
    auto* connection = new CClientSock();
    ASSERT_TRUE(connection->Connect(vhtest::kLoopback, server.Port()));
    // Leaves the bytes unencrypted, so the message can be compared with plain values below.
    connection->SetLoginCipherSuppressed(true);
    SetMainConnection(connection);
    g_Login.active = true;
    vhtest::TestPeer peer = server.AcceptWaiting();
    ASSERT_TRUE(peer.Valid());

    // Shard 5 has no name, so the screen opens on 7; currentId is then set to 5 by hand to reach
    // the refusal in play-last.
    g_ConfigOptions.lastServerID = 5;
    auto* screen = new CShardMapGump(offered());
    CGumpManager::AddGump(screen, nullptr, 0);
    // The remembered shard has no name: play-last chooses nothing and the screen stays.
    screen->currentId = 5;
    ShardMapPlayLast(screen);
    ASSERT_EQ(ShardMapGumpPtr, screen);
    EXPECT_NE(screen->IsVisible(), 0);
    connection->FlushSend();
    // The connection sends four bytes ahead of its first message. Reading them here shows that
    // play-last added nothing to them, and leaves the select message at the start of the next
    // read.
    const std::vector<uint8_t> seed = peer.ReadAvailable();
    EXPECT_EQ(seed.size(), 4u);

    ShardMapNext(screen);
    EXPECT_EQ(ShardMapGumpPtr, nullptr);
    connection->FlushSend();
    std::vector<uint8_t> sent;
    // The stream may hand over the three bytes in pieces or a little late, so reads are joined
    // until enough have come. The limit of 200 lets a lost message fail the test instead of
    // hanging it.
    for (int i = 0; i < 200 && sent.size() < 3; ++i) {
        const std::vector<uint8_t> more = peer.ReadAvailable();
        sent.insert(sent.end(), more.begin(), more.end());
    }
    // One byte for the message, then the shard's id in two bytes with the high one first: 7
    // becomes 00 07.
    EXPECT_EQ(sent, (std::vector<uint8_t>{0xA0, 0x00, 0x07}));
    // The setting changes with the choice, from 5 to 7; the refused attempt before it had no such
    // effect.
    EXPECT_EQ(g_ConfigOptions.lastServerID, 7);
    EXPECT_EQ(g_Login.shardIndex, 7);
    ASSERT_NE(WaitingGumpPtr, nullptr);
    EXPECT_EQ(WaitingGumpPtr->text, "Connecting... ");
    EXPECT_EQ(WaitingGumpPtr->busy, 1);
    // The box shown while connecting has its button hidden, so the player cannot dismiss it with
    // that.
    EXPECT_EQ(WaitingGumpPtr->button->IsVisible(), 0);
}

// --- the character slots -------------------------------------------------------------------------

class CharacterSlots : public LoginScreensSandbox {};

TEST_F(CharacterSlots, AddAndRemoveKeepTheUsedSlotsTogether) {
    auto* screen = new CLoginGump();
    CGumpManager::AddGump(screen, nullptr, 0);
    // One change and the state expected after it. For a removal the name is not used and result is
    // compared with the screen's count.
    struct Step {
        const char* what;
        bool add;
        const char* name;
        int32_t slotId;
        int32_t result; // AddCharacter's answer
        std::vector<std::string> names;
        std::vector<int32_t> ids;
    };
    // The steps build on one another, so their order matters. Slot ids are not slot numbers: Bren
    // has id 2 in slot 1 and Cato id 4 in slot 2. Removing id 2 moves Cato to slot 1, and he keeps
    // his id of 4.
    const Step steps[] = {
        {"first", true, "Ayla", 0, 1, {"Ayla", "", "", "", ""}, {0, -1, -1, -1, -1}},
        {"an empty name", true, "", 1, 0, {"Ayla", "", "", "", ""}, {0, -1, -1, -1, -1}},
        {"second", true, "Bren", 2, 2, {"Ayla", "Bren", "", "", ""}, {0, 2, -1, -1, -1}},
        {"third", true, "Cato", 4, 3, {"Ayla", "Bren", "Cato", "", ""}, {0, 2, 4, -1, -1}},
        {"the second goes", false, "", 2, 2, {"Ayla", "Cato", "", "", ""}, {0, 4, -1, -1, -1}},
        {"an id nobody has", false, "", 3, 2, {"Ayla", "Cato", "", "", ""}, {0, 4, -1, -1, -1}},
        {"a third again", true, "Dara", 1, 3, {"Ayla", "Cato", "Dara", "", ""}, {0, 4, 1, -1, -1}},
        {"fourth", true, "Eryn", 2, 4, {"Ayla", "Cato", "Dara", "Eryn", ""}, {0, 4, 1, 2, -1}},
        {"fifth", true, "Finn", 3, 5, {"Ayla", "Cato", "Dara", "Eryn", "Finn"}, {0, 4, 1, 2, 3}},
        {"a sixth character", true, "Gale", 5, 0, {"Ayla", "Cato", "Dara", "Eryn", "Finn"}, {0, 4, 1, 2, 3}},
        {"the last goes", false, "", 3, 4, {"Ayla", "Cato", "Dara", "Eryn", ""}, {0, 4, 1, 2, -1}},
        {"the first goes", false, "", 0, 3, {"Cato", "Dara", "Eryn", "", ""}, {4, 1, 2, -1, -1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.add) {
            // The answer is the number of characters after the add, or 0 when it is refused, as
            // for an empty name or when all five slots are taken.
            EXPECT_EQ(screen->AddCharacter(step.name, 0, step.slotId), step.result);
        } else {
            // An id that no slot holds changes nothing, which the step with id 3 shows.
            screen->RemoveCharacter(step.slotId);
            EXPECT_EQ(screen->count, step.result);
        }
        std::vector<std::string> names;
        std::vector<int32_t> ids;
        for (size_t slot = 0; slot < 5; ++slot) {
            names.push_back(textOf(screen->names[slot]));
            ids.push_back(screen->slotIds[slot]);
            // The tool tip has to follow the name when the slots close up: a slot left empty goes
            // back to 100023, a used one has 100022.
            EXPECT_EQ(screen->names[slot]->toolTipId, names.back().empty() ? 100023 : 100022);
        }
        EXPECT_EQ(names, step.names);
        EXPECT_EQ(ids, step.ids);
    }
}

} // namespace

namespace {

// --- the waiting box -----------------------------------------------------------------------------

class WaitingBox : public LoginScreensSandbox {
protected:
    // Pixels of frame 0 inside the text rectangle that the empty box (frame 1) does not have.
    static int textPixels(const CWaitingGump& box) {
        // Compares the two frames pixel by pixel, so border and background cancel out and the text
        // is what counts. The loops stop at the box's own size, because a small box can end before
        // the rectangle does.
        int changed = 0;
        const uint16_t* shown = FramePixels(box.frames[0]);
        const uint16_t* empty = FramePixels(box.frames[1]);
        for (int32_t y = 44; y < 168 && y < box.height; ++y)
            for (int32_t x = 44; x < 312 && x < box.width; ++x)
                changed += shown[y * box.pitch + x] != empty[y * box.pitch + x] ? 1 : 0;
        return changed;
    }
};

TEST_F(WaitingBox, DrawsEitherEncodingInEitherSize) {
    const struct {
        const char* what;
        int large;
        int unicode;
        int32_t innerWidth;
    } rows[] = {{"small, 8-bit", 0, 0, 115}, {"large, 8-bit", 1, 0, 268}, {"large, UTF-16", 1, 1, 268}};
    int32_t bw = 0, bh = 0;
    // The border's width comes from the art itself, so the expected width below holds for whatever
    // size the demo world draws it.
    GumpArt::GetSize(2600, &bw, &bh);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // These boxes are not given to the gump manager; the pointer owns them and deletes them at
        // the end of the row.
        std::unique_ptr<CWaitingGump> box;
        if (row.unicode != 0)
            box = std::make_unique<CWaitingGump>(0, 0, u"Verbinde\u2026 ", nullptr, 0, row.large, 0);
        else
            box = std::make_unique<CWaitingGump>(0, 0, "Connecting... ", nullptr, 0, row.large, 0, 0);
        EXPECT_EQ(box->width, row.innerWidth + 2 * bw);
        // Centred on the log-in screens' middle.
        EXPECT_EQ(box->x + box->width / 2, 320);
        EXPECT_GT(textPixels(*box), 0);
        // With 0 as the fifth argument the button has art 1153; the focus test below passes 1 and
        // gets 1150.
        EXPECT_EQ(box->button->artId, 1153);
    }
}

// Without its border art the box is smaller than the place of its text, which then stays inside
// the frame (the memory checkers of the sanitizer build see any pixel written past it).
class BareWaitingBox : public WaitingBox {
protected:
    // Starts a second time with an empty list of arts. The full start has to come first, since it
    // sets up the rest of the sandbox.
    void SetUp() override {
        WaitingBox::SetUp();
        startWith(std::vector<fixtures::IndexedItem>{});
    }
};

TEST_F(BareWaitingBox, DrawsItsTextInsideItsFrameOnly) {
    int32_t bw = 0, bh = 0;
    GumpArt::GetSize(2600, &bw, &bh);
    // The heights below hold only without a border, so the test stops here if the art was found
    // after all.
    ASSERT_EQ(bw, 0);
    for (const int large : {0, 1}) {
        SCOPED_TRACE(large);
        // The text is three times the usual one, to give the drawing more than a single short line
        // to keep within the frame.
        const CWaitingGump box(0, 0, "Connecting... Connecting... Connecting...", nullptr, 0, large, 0, 0);
        EXPECT_EQ(box.height, large != 0 ? 124 : 33);
        // The small box has no rows left for its text.
        if (large == 0) {
            // The text's rows begin at 44 and this box ends at 33, so the count covers no rows.
            // The large box has 124 rows, which leaves 44 to 123 for text.
            EXPECT_EQ(textPixels(box), 0);
        }
    }
}

TEST_F(WaitingBox, GivesTheFocusBackOnlyToAGumpThatStillLivesAndBalancesTheBusyPointer) {
    // Read at the start instead of taken as 0, so the test checks the balance whatever the count
    // was before.
    const int waits = MouseManager::GetWaitCount();
    for (const bool fieldGoes : {false, true}) {
        SCOPED_TRACE(fieldGoes ? "the field went meanwhile" : "the field stays");
        auto* field = new CInputControlGump(0, 0, nullptr, InputControlSize{100, 20},
                                            CInputControlGump::kText, 16, 1, 902, true, false, 0);
        CGumpManager::AddGump(field, nullptr, 0);
        // The field must have the focus before the box is made, because the box gives it back to
        // the gump that had it.
        CGumpManager::SetFocus(field);
        auto* box = new CWaitingGump(0, 0, "Connecting... ", nullptr, 1, 1, 0, 0);
        CGumpManager::AddGump(box, nullptr, 0);
        EXPECT_EQ(CGumpManager::GetFocusGump(), box);
        // The busy box raises the wait count by one while it lives, and its deletion has to take
        // exactly that one back.
        EXPECT_EQ(MouseManager::GetWaitCount(), waits + 1);
        EXPECT_EQ(box->button->artId, 1150);
        // Deleted while the box is still open, so the gump that had the focus is gone when the box
        // closes. The focus then has to end up at null and not at the old address.
        if (fieldGoes) delete field;
        delete box;
        EXPECT_EQ(MouseManager::GetWaitCount(), waits);
        EXPECT_EQ(CGumpManager::GetFocusGump(), fieldGoes ? nullptr : field);
        // In the other pass the field was deleted above, so it is removed here just once and the
        // next pass begins without it.
        if (!fieldGoes) delete field;
    }
}

} // namespace
