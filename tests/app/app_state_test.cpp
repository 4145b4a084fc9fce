/*
 * Checks the application's global state from start-up to shut-down: the settings, player and
 * speech files it reads, the paths it builds, war-mode requests, local targeting and the world
 * reset. A typical test writes small files into the sandbox's folders, calls a CApp function or a
 * loader, and compares the public globals with worked-out values. Messages to the server are read
 * as text lines from sent(), which has to be cleared between steps because it accumulates. Files
 * must be in place before CApp::startup, since a second call does nothing until CApp::shutdown has
 * run. Calls that end the process are run in a child through EXPECT_EXIT.
 */
#include "app/app_state.h"

#include "app/app_speech_filter.h"
#include "core/core_test_hooks.h"
#include "core/file_manager.h"
#include "core/language_manager.h"
#include "core/random.h"
#include "fixtures/chardata_writer.h"
#include "fixtures/config_writer.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "render/render_dirty_rect.h"
#include "render/render_lighting.h"
#include "render/render_test_hooks.h"
#include "support/app_sandbox.h"
#include "support/test_support.h"
#include "world/world_map_manager.h"
#include "world/world_seasons.h"
#include "world/world_test_hooks.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vhtest::charData;
using AppState = vhtest::AppSandbox;

// "speech.mul" records: big-endian id and length, then the text.
std::string speechRecord(uint16_t id, std::string_view text) {
    // speechRecord(0x0203, "buy") gives the bytes 02 03 00 03 followed by "buy". The length counts
    // the text without the four header bytes and has 16 bits, so a text must stay under 65536
    // bytes.
    std::string bytes;
    bytes += static_cast<char>(id >> 8);
    bytes += static_cast<char>(id & 0xFF);
    bytes += static_cast<char>(text.size() >> 8);
    bytes += static_cast<char>(text.size() & 0xFF);
    return bytes.append(text);
}

// Turns the keywords into standard pairs, which compare with == and print in a failure message.
// File order and repeated texts are kept, so tests can check both.
std::vector<std::pair<std::string, uint16_t>> pairs(const std::vector<SpeechKeyword>& keywords) {
    std::vector<std::pair<std::string, uint16_t>> out;
    for (const SpeechKeyword& k : keywords) out.emplace_back(k.text, k.id);
    return out;
}

TEST_F(AppState, StartupWithoutAnInstallShowsTheBoxAndReadsNothing) {
    // Sound=off is the probe here: if start-up read this file in spite of the missing install,
    // g_ConfigOptions.sound would no longer be true below.
    vhtest::writeConfig(hd() / "vh.cfg", {"ClientLogin=2", "Sound=off"});
    const struct {
        const char* what;
        bool keyExists;
    } rows[] = {{"no key", false}, {"no ExePath", true}};
    // Both rows must end the same way: a registry key without its ExePath value is as little use
    // as no key. The recorded boxes are cleared for each row, or the second would count two.
    for (const auto& row : rows) {
        install(std::nullopt, std::nullopt, row.keyExists);
        plat::clearRecordedMessageBoxes();
        CApp::startup();
        EXPECT_FALSE(CApp::IsStarted()) << row.what;
        EXPECT_TRUE(g_ConfigOptions.sound) << row.what;
        const std::vector<plat::MessageBoxRecord> boxes = plat::recordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << row.what;
        EXPECT_EQ(boxes[0].caption, "ERROR");
        EXPECT_EQ(boxes[0].flags, plat::MB_ICONHAND);
        EXPECT_EQ(boxes[0].text,
                  "Varenholt does not appear to be installed correctly on your system.\n\n"
                  "Please re-install VH by running the setup.exe program located on your VH CD-ROM");
        // Shut-down is called although the start was refused, so it has to cope with a state that
        // was never started.
        CApp::shutdown();
    }
}

TEST_F(AppState, StartupWithADamagedSettingsFileNamesTheFileAndItsFault) {
    vhtest::writeConfig(hd() / "vh.cfg", {"ClientLogin=2"});
    install(std::nullopt, std::nullopt, true);
    const std::string path = plat::registryFilePath();
    vhtest::writeFile(path, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamberline\\Varenholt\\1.0\n"
                            "ExePath=sz:" +
                                (hd() / "vh.exe").string() + "\n");
    plat::clearRecordedMessageBoxes();
    CApp::startup();
    EXPECT_FALSE(CApp::IsStarted());
    const std::vector<plat::MessageBoxRecord> boxes = plat::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The settings file '" + path + "' is damaged: line 1: malformed key.");
    CApp::shutdown();
}

TEST_F(AppState, StartupReadsTheSettingsAndPlayerFilesOnce) {
    vhtest::writeConfig(hd() / "vh.cfg", {"ClientLogin=2", "DefaultChar=3", "LoginServerFile=servers.cfg"});
    vhtest::writeConfig(hd() / "servers.cfg", {"LoginServer=10.0.0.1,2593"});
    vhtest::writeConfig(hd() / "login.cfg", {"LoginServer=10.9.9.9,2593"});
    // DefaultChar=3 counts from zero, so the current hues come from the fourth slot: 1153 for
    // speech and 33 for emotes. The other slots hold different numbers, so an index off by one
    // would show.
    CharacterHues hues;
    hues.speech = {1, 2, 3, 1153, 5};
    hues.emote = {6, 7, 8, 33, 10};
    vhtest::writeFile(hd() / "chardata.mul", charData(hues));
    vhtest::writeFile(hd() / "speech.mul", speechRecord(0x10, "hail") + speechRecord(0x11, "hail"));
    // The upper-case MAP2.mul must be found too, even on a file system that tells case apart.
    // map0.mul sets bits 0 and 1 and MAP2.mul sets bit 2, which makes 0b111.
    for (const char* map : {"map0.mul", "MAP2.mul"}) vhtest::writeFile(hd() / map, "x");
    // The clock is set before start-up because the spam filter's last decay time is taken from it;
    // starting from 0 would look like a long idle time.
    clock().now = 5000;

    CApp::startup();
    ASSERT_TRUE(CApp::IsStarted());
    EXPECT_EQ(std::get_new_handler(), &OutOfMemoryHandler);
    EXPECT_EQ(CApp::GetInstallPath(), hd().string());
    ASSERT_EQ(g_LoginServers.main.size(), 1u);
    EXPECT_EQ(g_LoginServers.main[0].address, 0x0A000001u);
    EXPECT_EQ(CApp::g_SpeechHue, 1153);
    EXPECT_EQ(CApp::g_EmoteHue, 33);
    EXPECT_EQ(CApp::g_SlotHues.speech, hues.speech);
    EXPECT_EQ(pairs(CApp::g_SpeechKeywords),
              (std::vector<std::pair<std::string, uint16_t>>{{"hail", 0x10}, {"hail", 0x11}}));
    EXPECT_EQ(CApp::g_MapFilesMask, 0b111u);
    EXPECT_EQ(CApp::g_WarModeStyle, (std::array<uint8_t, 3>{4, 0, 0}));
    EXPECT_EQ(g_SpamBudget, 0);
    EXPECT_EQ(g_SpamLastDecay, 5000u);

    // A second start-up changes nothing.
    fs::remove(hd() / "MAP2.mul");
    // MAP2.mul has just been removed, so a start-up that probed again would give 0b011, and one
    // that loaded the keywords again could give four of them.
    CApp::startup();
    EXPECT_EQ(CApp::g_MapFilesMask, 0b111u);
    EXPECT_EQ(CApp::g_SpeechKeywords.size(), 2u);

    // After a shut-down the next start-up begins afresh.
    CApp::shutdown();
    // Shut-down must take back the out-of-memory handler, which belongs to the whole process, and
    // empty the keywords. The start after it then sees that MAP2.mul is gone and ends with two
    // keywords, not four.
    EXPECT_FALSE(CApp::IsStarted());
    EXPECT_NE(std::get_new_handler(), &OutOfMemoryHandler);
    EXPECT_TRUE(CApp::g_SpeechKeywords.empty());
    CApp::startup();
    EXPECT_EQ(CApp::g_MapFilesMask, 0b011u);
    EXPECT_EQ(CApp::g_SpeechKeywords.size(), 2u);
}

TEST_F(AppState, MapProbeSkipsTheSecondMapAndRepeatsTheFirst) {
    vhtest::writeConfig(hd() / "vh.cfg", {"ClientLogin=2"});
    // Bit n stands for map n. map1.mul is not looked for: bit 1 follows map0.mul, so map0 and map3
    // give 1 + 2 + 8 = 0b1011. The probe ends at 15, so map16.mul adds nothing to 4 + 32768.
    const struct {
        std::vector<const char*> files;
        uint32_t mask;
    } rows[] = {
        {{}, 0},
        {{"map1.mul"}, 0},
        {{"map2.mul", "map15.mul", "map16.mul"}, (1u << 2) | (1u << 15)},
        {{"map0.mul", "map3.mul"}, 0b1011u},
    };
    // A row needs its own start-up and shut-down, as a start-up on a running state does not probe.
    // Its files are removed afterwards, or their bits would turn up in the later rows.
    for (const auto& row : rows) {
        for (const char* file : row.files) vhtest::writeFile(hd() / file, "x");
        CApp::startup();
        EXPECT_EQ(CApp::g_MapFilesMask, row.mask) << row.files.size() << " files";
        CApp::shutdown();
        for (const char* file : row.files) fs::remove(hd() / file);
    }
}

// The two paths are joined differently: the CD path gets a "client" folder and a backslash before
// the file name, while the HD path uses a plain slash.
TEST_F(AppState, DataPaths) {
    EXPECT_EQ(CApp::get_HDpath("map0.mul"), hd().string() + "/map0.mul");
    EXPECT_EQ(CApp::get_CDpath("map0.mul"), cd().string() + "/client\\map0.mul");

    // An install whose program path names no folder leaves the working folder.
    FileManager::shutdown();
    // The program path "varenholt" has no separator, so there is no folder to cut out of it and
    // "./" is used instead.
    install("varenholt", cd().string() + "/");
    EXPECT_EQ(CApp::get_HDpath("map0.mul"), "./map0.mul");
}

TEST_F(AppState, MissingCdPathIsFatal) {
    // Installing without a CD path is accepted; the process ends when a CD path is asked for, with
    // the message on stderr and code 1.
    install((hd() / "varenholt").string(), std::nullopt);
    EXPECT_EXIT(CApp::get_CDpath("x"), testing::ExitedWithCode(1),
                "CApp::get_CDpath: currently no code support for this hardware version of the client");
}

TEST(AppStateDeath, OutOfMemoryShowsTheBoxAndEndsWithCodeOne) {
    // The handler is called directly, without exhausting memory and without the sandbox, since it
    // must work whatever state the program is in. The pattern is a regular expression, hence the
    // escaped full stop, and needs to match just part of stderr.
    EXPECT_EXIT(
        OutOfMemoryHandler(), testing::ExitedWithCode(1),
        "Out of memory: There is not enough memory to continue execution\\.  If you do not have virtual "
        "memory enabled");
}

TEST_F(AppState, CharacterDataComesFromTheCharacterFolderFirst) {
    // The two files differ in slot 1 alone, the one defaultChar selects below. Speech hue 1153
    // therefore means the character's own file was read, and 101 the shared one.
    CharacterHues global;
    global.speech = {100, 101, 102, 103, 104};
    global.emote = {200, 201, 202, 203, 204};
    CharacterHues own = global;
    own.speech[1] = 1153;
    own.emote[1] = 77;
    vhtest::writeFile(hd() / "chardata.mul", charData(global));
    // "Mr. Bob" is made safe for the folder name.
    fs::create_directories(hd() / "Desktop" / "acct" / "Shard" / "Mr_ Bob_");
    vhtest::writeFile(hd() / "Desktop" / "acct" / "Shard" / "Mr_ Bob_" / "chardata.mul", charData(own));

    ConfigOptions& o = g_ConfigOptions;
    o.defaultChar = 1;
    o.acctId = "acct";
    o.playerName = "Mr. Bob";
    // An empty shard name and a shard without a folder both fall back to the shared file, without
    // an error.
    const struct {
        const char* shard;
        uint16_t speech;
        uint16_t emote;
    } rows[] = {{"Shard", 1153, 77}, {"", 101, 201}, {"Elsewhere", 101, 201}};
    for (const auto& row : rows) {
        o.shardName = row.shard;
        CApp::LoadCharData();
        EXPECT_EQ(CApp::g_SpeechHue, row.speech) << row.shard;
        EXPECT_EQ(CApp::g_EmoteHue, row.emote) << row.shard;
    }

    // Saving writes the slots back where they came from, as stored.
    o.shardName = "Shard";
    // The last row left the shared file loaded. Loading again with the shard's name makes the
    // character's folder the place that the save goes back to.
    CApp::LoadCharData();
    // Slot 4 is not the current one, so this checks that all slots are saved and not just the hue
    // in use. The two bytes of 0x0102 differ, so a swapped byte order would show as well.
    CApp::g_SlotHues.speech[4] = 0x0102;
    CApp::SaveCharData();
    own.speech[4] = 0x0102;
    // The data was read from the install but is written to the same relative path under the user's
    // folder. No shared file may appear there, and the install's shared file must keep its bytes.
    EXPECT_EQ(vhtest::readFile(user() / "Desktop" / "acct" / "Shard" / "Mr_ Bob_" / "chardata.mul"),
              charData(own));
    EXPECT_FALSE(fs::exists(user() / "chardata.mul"));
    EXPECT_EQ(vhtest::readFile(hd() / "chardata.mul"), charData(global));
}

TEST_F(AppState, CharacterDataDefaultsAndShortFiles) {
    CharacterHues defaults;
    defaults.speech.fill(kDefaultSlotSpeechHue);
    defaults.emote.fill(kDefaultSlotEmoteHue);
    CharacterHues stored;
    stored.speech = {1, 2, 3, 4, 5};
    stored.emote = {6, 7, 8, 9, 10};
    const std::string whole = charData(stored);

    // A group of five hues is taken whole or not at all. Five 16-bit hues need 10 bytes, so 14
    // bytes fill the speech group but not the emote group, and 6 bytes fill neither. Bytes after
    // both groups are ignored.
    const struct {
        const char* what;
        std::string bytes;
        std::array<uint16_t, 5> speech;
        std::array<uint16_t, 5> emote;
    } rows[] = {
        {"whole", whole, stored.speech, stored.emote},
        {"longer", whole + "extra", stored.speech, stored.emote},
        {"speech hues only", whole.substr(0, 14), stored.speech, defaults.emote},
        {"part of the speech hues", whole.substr(0, 6), defaults.speech, defaults.emote},
        {"empty", "", defaults.speech, defaults.emote},
    };
    for (const auto& row : rows) {
        // The hues start from the defaults because the parser leaves a group it cannot fill as the
        // caller set it.
        CharacterHues hues = defaults;
        ParseCharData(std::span(reinterpret_cast<const uint8_t*>(row.bytes.data()), row.bytes.size()), &hues);
        EXPECT_EQ(hues.speech, row.speech) << row.what;
        EXPECT_EQ(hues.emote, row.emote) << row.what;
    }

    // Without a file the slots take their defaults and the current hues stay.
    CApp::g_SpeechHue = 995;
    CApp::LoadCharData();
    EXPECT_EQ(CApp::g_SlotHues.speech, defaults.speech);
    EXPECT_EQ(CApp::g_SlotHues.emote, defaults.emote);
    EXPECT_EQ(CApp::g_SpeechHue, 995);
}

TEST_F(AppState, SpeechKeywordRecords) {
    const std::string two = speechRecord(1, "hail") + speechRecord(0x0203, "buy");
    // Cutting the "guards" record to 8 bytes leaves its header and "guar", 4 of the 6 characters
    // it announces. The strings with zero bytes need an explicit length, as a plain literal would
    // end at the first zero. The length 0x8001 must be read as 32769; as a signed number it would
    // be negative and could slip past a check against the bytes left.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::pair<std::string, uint16_t>> keywords;
        bool truncated;
    } rows[] = {
        {"two records", two, {{"hail", 1}, {"buy", 0x0203}}, false},
        {"one text twice",
         speechRecord(7, "*sell*") + speechRecord(9, "*sell*"),
         {{"*sell*", 7}, {"*sell*", 9}},
         false},
        {"empty text", speechRecord(3, ""), {{"", 3}}, false},
        {"text runs past the end",
         two + speechRecord(4, "guards").substr(0, 8),
         {{"hail", 1}, {"buy", 0x0203}},
         true},
        {"header cut", two + std::string("\x00\x05\x00", 3), {{"hail", 1}, {"buy", 0x0203}}, true},
        {"length with its top bit set",
         two + std::string("\x00\x06\x80\x01x", 5),
         {{"hail", 1}, {"buy", 0x0203}},
         true},
        {"empty file", "", {}, false},
    };
    for (const auto& row : rows) {
        bool truncated = false;
        // Parsing stops at the first record that does not fit and returns the whole ones before
        // it. An empty file ends exactly between records, so it does not count as truncated.
        const auto keywords = ParseSpeechKeywords(
            std::span(reinterpret_cast<const uint8_t*>(row.bytes.data()), row.bytes.size()), &truncated);
        EXPECT_EQ(pairs(keywords), row.keywords) << row.what;
        EXPECT_EQ(truncated, row.truncated) << row.what;
    }

    // A damaged file keeps its whole records and says so.
    vhtest::writeFile(hd() / "speech.mul", two + std::string("\x00\x05\x00", 3));
    LoadSpeechKeywords();
    EXPECT_EQ(pairs(CApp::g_SpeechKeywords), rows[0].keywords);
    EXPECT_NE(VHReport::lastText().find("ends inside a record"), std::string_view::npos)
        << VHReport::lastText();
}

TEST_F(AppState, WarModeRequestsAndAnswers) {
    CApp::g_WarModeStyle = {4, 0, 0};
    // Without a player the toggle asks for war.
    CApp::SetWarMode(-1);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0x72 1 4 0 0"}));
    EXPECT_EQ(CApp::g_PendingWarMode, 1);

    // The serial has to be set first, because LoadPlayerFile gives it to the player object it
    // makes.
    SetPlayerSerialForTest(0x1234);
    CApp::LoadPlayerFile();
    ASSERT_TRUE(g_pPlayerObject);
    EXPECT_EQ(g_pPlayerObject->GetSerial(), 0x1234u);

    // The mode of the player object changes with the server's answer, not with the request.
    CApp::OnWarModeChanged(1);
    EXPECT_EQ(CApp::g_PendingWarMode, -1);
    EXPECT_TRUE(g_pPlayerObject->IsWarMode());

    // A ghost asks the server to let it die first; the toggle now asks for peace.
    sent().clear();
    g_pPlayerObject->SetBody(403);
    CApp::SetWarMode(-1);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0x2C 0", "0x72 0 4 0 0"}));
    EXPECT_EQ(CApp::g_PendingWarMode, 0);

    // An answer other than the one asked for leaves the request pending.
    CApp::OnWarModeChanged(1);
    EXPECT_EQ(CApp::g_PendingWarMode, 0);
    CApp::OnWarModeChanged(0);
    EXPECT_EQ(CApp::g_PendingWarMode, -1);
    EXPECT_FALSE(g_pPlayerObject->IsWarMode());
}

TEST_F(AppState, LocalTargetAnswers) {
    // The fields are the kind, the serial and then x, y, z. The coordinates differ between the
    // picks, so a message built from the wrong one would not match.
    const TargetPick location{TargetPick::Kind::Location, 0, 10, 20, -5};
    const TargetPick item{TargetPick::Kind::Object, 0x4001, 7, 8, 9};
    const TargetPick mobile{TargetPick::Kind::Mobile, 0x1234, 1, 2, 3};
    // Mode 1 sends the position picked, also for an object, and mode 2 the serial of a mobile,
    // 0x1234 being 4660 in the text. Number 0 sends command 0x27 with the name; another number
    // sends 0x2F with that number in its place. A null pick, or an object in mode 2, sends
    // nothing.
    const struct {
        int mode;
        int number;
        const TargetPick* pick;
        std::vector<std::string> sent;
    } rows[] = {
        {1, 0, &location, {"0x12 0x27 mark 10 20 -5"}},
        {1, 3, &item, {"0x12 0x2F 3 7 8 9"}},
        {1, 0, nullptr, {}},
        {2, 0, &mobile, {"0x12 0x27 mark 4660"}},
        {2, 5, &mobile, {"0x12 0x2F 5 4660"}},
        {2, 0, &item, {}},
    };
    for (const auto& row : rows) {
        sent().clear();
        CApp::BeginLocalTarget("mark", row.mode, row.number);
        EXPECT_TRUE(CApp::g_bTargeting);
        // This has to be an ASSERT, since the pointer is called next. The callback must clear both
        // the targeting flag and this pointer itself, even when the pick sends nothing.
        ASSERT_EQ(CApp::g_PendingTargetCallback, &CApp::OnLocalTarget);
        EXPECT_TRUE(sent().empty());
        CApp::g_PendingTargetCallback(row.pick);
        EXPECT_EQ(sent(), row.sent) << row.mode << " " << row.number;
        EXPECT_FALSE(CApp::g_bTargeting);
        EXPECT_EQ(CApp::g_PendingTargetCallback, nullptr);
    }

    // Mode 0 answers at once; other modes ask nothing.
    const struct {
        int mode;
        int number;
        std::vector<std::string> sent;
    } immediate[] = {{0, 0, {"0x12 0x27 mark"}}, {0, 7, {"0x12 0x2F 7"}}, {3, 0, {}}, {-1, 0, {}}};
    for (const auto& row : immediate) {
        sent().clear();
        CApp::BeginLocalTarget("mark", row.mode, row.number);
        EXPECT_EQ(sent(), row.sent) << row.mode;
        EXPECT_FALSE(CApp::g_bTargeting);
        EXPECT_EQ(CApp::g_PendingTargetCallback, nullptr);
    }

    sent().clear();
    // Command 0x43 carries an empty text, which is why its line ends in a space.
    CApp::SendCommand43();
    CApp::SendTextCommand(0x24, "skill");
    EXPECT_EQ(sent(), (std::vector<std::string>{"0x12 0x43 ", "0x12 0x24 skill"}));
}

TEST_F(AppState, WorldResetClearsLightFacetSeasonAndRing) {
    CApp::LoadPlayerFile();
    // The personal light is kept twice, in the player object and in a global. Both get a value
    // here because the reset must clear both.
    g_pPlayerObject->SetPersonalLight(9);
    SetGlobalLightForTest(20);
    SetPersonalLightForTest(9);
    SetCurrentFacetForTest(2);
    SetSeasonForTest(4);
    // The offset 640 * 3 + 5 = 1925 is row 3, column 5 in rows of 640. Offset, column and row
    // describe one place, so the reset has to return them to 0 together. The season, unlike the
    // rest, goes back to 1.
    SetRingOffsetForTest(640 * 3 + 5);
    SetRingCellForTest(5, 3);
    CApp::ResetWorldState();
    EXPECT_EQ(g_GlobalLightLevel, 0);
    EXPECT_EQ(g_PersonalLightLevel, 0);
    EXPECT_EQ(g_pPlayerObject->GetPersonalLight(), 0);
    EXPECT_EQ(g_CurrentFacet, 0);
    EXPECT_EQ(g_Season, 1);
    EXPECT_EQ(g_RingOffset, 0);
    EXPECT_EQ(g_RingColumn, 0);
    EXPECT_EQ(g_RingRow, 0);
}

// Optional files that are folders (an unpacked archive, a mistaken copy) are as good as missing:
// every loader keeps its defaults, where reading the folder used to end the client.
TEST_F(AppState, OptionalFilesThatAreFoldersCountAsMissing) {
    for (const char* name :
         {"ignore.lst", "vhbscene.lst", "speech.mul", "langcode.iff", "chardata.mul", "language"}) {
        fs::create_directories(hd() / name);
    }
    // "language" is a folder in a normal install too, so the files inside it are made folders as
    // well; otherwise they would merely be absent.
    fs::create_directories(hd() / "language" / "langcode.iff");
    fs::create_directories(hd() / "language" / "intro.enu");

    std::vector<uint8_t> bytes;
    EXPECT_EQ(FileManager::load("speech.mul", &bytes), 0);
    // On Linux fopen can open a folder for reading and fails only at the first read, so open() has
    // to refuse it itself.
    EXPECT_EQ(FileManager::open("ignore.lst", "rb"), nullptr);

    LoadSpeechFilterLists();
    EXPECT_EQ(g_IgnoreList.count, 0u);
    EXPECT_EQ(g_ObsceneWords.count, 0u);
    LoadSpeechKeywords();
    EXPECT_TRUE(CApp::g_SpeechKeywords.empty());
    CApp::LoadCharData();
    EXPECT_EQ(CApp::g_SlotHues.speech[0], kDefaultSlotSpeechHue);
    EXPECT_FALSE(LanguageManager::loadLanguageCodes());
    // Language start-up must still succeed after the code table failed to load, with "enu" as the
    // language.
    LanguageManager::startup();
    EXPECT_STREQ(LanguageManager::getUserLanguageCodeString(), "enu");
    EXPECT_EQ(LanguageManager::loadSection("intro", "enu", "intro", false, false, false), nullptr);
    LanguageManager::shutdown();
}

} // namespace
