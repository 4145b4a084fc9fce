// The incoming log-in messages: the server lists, the character lists, refusals and deletion
// results. Every count is clamped to what the message holds; a list read short ends where its bytes
// end.
#include "core/app_state.h"
#include "core/config_file.h"
#include "core/journal.h"
#include "core/main_window.h"
#include "core/system_profile.h"
#include "net/client_sock.h"
#include "net/incoming_catalogue.h"
#include "net/login_flow.h"
#include "net/packet_send.h"
#include "net/shard_record.h"
#include "platform/fs.h"
#include "world/map_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Each entry size is the sum of the fields its loop reads: 2 + 32 + 1 + 1 + 4 = 40 for a shard, 1
// + 16 = 17 for an old shard, 1 + 31 + 31 = 63 for a start location. ClampCount divides by these,
// so a change to a loop's reads must change the size too.
constexpr uint32_t kShardEntryBytes = 40;
constexpr uint32_t kShardNameBytes = 32;
constexpr uint32_t kOldShardEntryBytes = 17;
constexpr uint32_t kOldShardNameBytes = 16;
constexpr uint32_t kSlotTextBytes = 30;
constexpr uint32_t kStartEntryBytes = 63;
constexpr uint32_t kStartTextBytes = 31;
constexpr uint16_t kNegativeIndexHue = 0x3E3;
constexpr uint8_t kDenialNoBox = 0xFE;

constexpr const char* kServersDown =
    "The Varenholt servers are currently down.  Please try again in a few moments.";

// The zero-terminated text of a field; cut at the width when it has no zero.
std::string ReadText(ByteReader& reader, size_t width) {
    // The whole width is consumed even when the text ends early, so the reader stands at the next
    // field.
    const std::span<const uint8_t> field = reader.ReadBytes(width);
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), end);
}

// How many records of `bytes` each the rest of the message holds, at most `count`.
size_t ClampCount(const ByteReader& reader, int count, size_t bytes) {
    // A negative count must be stopped before the cast, which would turn it into a huge number.
    // With 100 bytes left and 40-byte records, a count of 10 gives 2.
    if (count <= 0) return 0;
    return std::min(static_cast<size_t>(count), reader.Remaining() / bytes);
}

void SetLoginTitle() {
    std::string title = g_Login.account + " " + g_ConfigOptions.acctLastName;
    if (g_Login.inGameServer) title += " (" + g_ConfigOptions.shardName + ")";
    SetWindowTitle(title.c_str());
}

SystemInfoFields ToSystemInfo(const SysInfo::HardwareProfile& p) {
    SystemInfoFields f;
    f.processorType = p.processorType;
    f.processorClock = p.processorClock;
    f.processorCount = p.processorCount;
    f.display1 = p.videoCard1;
    f.display2 = p.videoCard2;
    f.modemManufacturer = p.modemManufacturer;
    f.modemDescription = p.modemDescription;
    f.memoryMB = p.totalRamMB;
    f.partitionMB = p.largestPartitionMB;
    f.timeZoneBias = p.timeZoneBias;
    return f;
}

// The hardware profile goes to the server only when the one last sent is missing or differs.
void SendSystemInfoIfChanged() {
    SysInfo::HardwareProfile current;
    SysInfo::GatherHardwareProfile(current);
    SysInfo::HardwareProfile stored;
    if (SysInfo::ReadHardwareProfile(stored) && SysInfo::Matches(stored, current)) return;
    // Without a connection nothing is stored either, so the next log-in message compares again and
    // can still send the profile.
    if (g_pClientSock == nullptr) return;
    MessageBuffer message;
    PacketManager::SendSystemInfo(message, ToSystemInfo(current));
    g_pClientSock->Send(message);
    SysInfo::WriteHardwareProfile(current);
}

void KeepNextLoginKey(uint8_t key) {
    g_ConfigOptions.nextLoginKey = key;
    char text[8];
    // A byte prints as at most three digits, so eight characters are enough.
    std::snprintf(text, sizeof text, "%d", key);
    saveConfigDirective(Directive::NextLoginKey, text);
}

void ServersDown() {
    LoginScreens::DeleteBox();
    LoginScreens::ShowBox(kServersDown, LoginScreen::AccountLogin, true, false);
    g_Login.active = false;
    if (g_pClientSock != nullptr) g_pClientSock->Close();
}

void OfferShardList() {
    std::vector<ShardChoice> choices;
    // ShardOrder yields positions, so g_Login.shards itself keeps the order of the message and
    // only the choices are sorted.
    for (const size_t i : Login::ShardOrder(g_Login.shards)) {
        const ShardListEntry& entry = g_Login.shards[i];
        ShardChoice choice{entry.name.empty() ? "Unknown Server" : entry.name, entry.index, 0};
        // The low byte is read as signed: index 0x00FE and the sign-extended 0xFFFE both give -2,
        // shown with the special hue and id 2. The negation is done in int, so -128 gives 128.
        const auto low = static_cast<int8_t>(entry.index & 0xFF);
        if (low < 0) {
            choice.hue = kNegativeIndexHue;
            choice.id = static_cast<uint16_t>(-low);
        }
        choices.push_back(std::move(choice));
    }
    LoginScreens::OfferShards(std::move(choices));
    LoginScreens::Show(LoginScreen::ShardChoice);
}

// Must run before OfferShardList, whose sorting compares the distances stored here.
void ComputeDistances() {
    const int local = -SysInfo::GetTimeZoneHours();
    for (ShardListEntry& entry : g_Login.shards)
        entry.distance = Login::TimeZoneDistance(entry.timeZone, local);
}

// Five slots of name and password; slots the message does not hold stay empty.
void ReadSlots(ByteReader& reader) {
    for (CharacterSlot& slot : g_Login.slots) {
        // Cleared first, so that no name or password of an earlier list survives in a slot this
        // message does not fill.
        slot = CharacterSlot{};
        // A slot takes 60 bytes. With 130 left, two slots are filled and the last 10 bytes are
        // skipped, which leaves the remaining slots empty as well.
        if (reader.Remaining() < 2 * kSlotTextBytes) {
            reader.Skip(reader.Remaining());
            continue;
        }
        slot.name = ReadText(reader, kSlotTextBytes);
        slot.password = ReadText(reader, kSlotTextBytes);
    }
}

void ShowSlots() {
    LoginScreens::RemoveCharacters();
    for (int i = 0; i < kMaxCharacters; ++i) {
        const std::string& name = g_Login.slots[static_cast<size_t>(i)].name;
        // The slot number is passed rather than a running count, so a character in slot 3 keeps
        // that number when slots before it are empty.
        if (!name.empty()) LoginScreens::AddCharacter(i, name);
    }
}

bool HasCharacter() {
    return std::any_of(g_Login.slots.begin(), g_Login.slots.end(),
                       [](const CharacterSlot& s) { return !s.name.empty(); });
}

void ShowCharacterSelection() {
    LoginScreens::DeleteBox();
    // An account without a single named slot goes straight to making a character.
    if (HasCharacter())
        LoginScreens::Show(LoginScreen::CharacterSelection);
    else
        Login::NewCharacter();
}

// A later shard's character list: its first character plays at once.
void PlayOnShardConnection(ShardRecord& record) {
    const auto first = std::find_if(g_Login.slots.begin(), g_Login.slots.end(),
                                    [](const CharacterSlot& s) { return !s.name.empty(); });
    if (first == g_Login.slots.end()) {
        const std::string text = "You have no characters on " + record.name + "!";
        ShowSystemText(0, 3, text.c_str());
        record.closeFlag = 1;
        return;
    }
    g_Login.chosenName = first->name;
    g_Login.chosenSlot = static_cast<int32_t>(first - g_Login.slots.begin());
    // From here the record carries the character's name. HandleServerList matches this field
    // against shard names, so it must not be overwritten before the server has been selected.
    record.name = first->name;
    if (record.connection == nullptr) return;
    LoginBlock block;
    block.installedMaps = static_cast<uint16_t>(CApp::g_MapFilesMask);
    block.automaticPlay = true;
    MessageBuffer message;
    PacketManager::SendPlayCharacter(message, g_Login.account, block,
                                     static_cast<uint32_t>(g_Login.chosenSlot),
                                     record.connection->LocalAddress());
    CClientSock& connection = *record.connection;
    // The connection becomes the main one only when no other is open, and before the send, after
    // which it may no longer exist.
    if (g_pClientSock == nullptr || !g_pClientSock->IsOpen()) SetMainConnection(&connection);
    // Last use of the record: a send that fails runs the loss logic, which frees it.
    connection.Send(message);
    // Built from the configuration and the slot, not from the record, which the send may have
    // freed.
    const std::string text = "Connected to " + g_ConfigOptions.shardName + " with " + first->name;
    ShowSystemText(0, 3, text.c_str());
}

// True when the current record's connection is marked as a shard connection. Callers dereference
// g_pCurrentRecord only after this check, and HandleServerList also relies on it for the
// connection pointer.
bool OnShardConnection() {
    return g_pCurrentRecord != nullptr && g_pCurrentRecord->connection != nullptr &&
           g_pCurrentRecord->connection->m_shardConnection != 0;
}

} // namespace

// Takes the shorter way round a 24-hour clock: d is the direct difference, w the way across the
// date line. Zone 9 against local -8 gives d = 17 and w = 7, so 7; zone 1 against local 3 gives 2
// and 26, so 2.
uint8_t Login::TimeZoneDistance(int8_t zone, int localZone) {
    const int d = std::abs(zone - localZone);
    const int w = zone > 0 ? localZone - zone + 24 : zone - localZone + 24;
    return static_cast<uint8_t>(std::min(d & 0xFF, w));
}

// A selection sort over positions, nearest first. Entries of unknown time zone are never picked
// and so drift to the back: distances 5, unknown, 2 give the order 2, 0, 1. Swapping can change
// the order of equal distances.
std::vector<size_t> Login::ShardOrder(std::span<const ShardListEntry> shards) {
    std::vector<size_t> order(shards.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Written as pos + 1 < size because size - 1 would wrap round for an empty list.
    for (size_t pos = 0; pos + 1 < order.size(); ++pos) {
        size_t best = order.size();
        for (size_t j = pos; j < order.size(); ++j) {
            const ShardListEntry& entry = shards[order[j]];
            if (entry.timeZone == kUnknownTimeZone) continue;
            if (best == order.size() || entry.distance < shards[order[best]].distance) best = j;
        }
        // When only unknown zones remain nothing was picked, and they stay where they are.
        if (best != order.size()) std::swap(order[pos], order[best]);
    }
    return order;
}

void PacketManager::HandleServerList(std::span<const uint8_t> message) {
    if (!g_Login.inGameServer) SendSystemInfoIfChanged();
    SetLoginTitle();
    ByteReader reader = Packet::Fields(message);
    const uint8_t key = reader.ReadU8();
    // Only the low byte counts, and as a signed number: 200 becomes -56 and lists nothing, while
    // 0x0100 becomes 0 and is treated as servers down.
    const auto count = static_cast<int8_t>(reader.ReadU16BE() & 0xFF);
    // Checked before the key is stored or the list cleared, so a message cut short here leaves
    // both as they were.
    if (reader.Failed()) return;
    KeepNextLoginKey(key);
    if (count == 0) {
        ServersDown();
        return;
    }
    // A negative count lists nothing: the empty list goes to the screens like any other.
    const size_t n = ClampCount(reader, count, kShardEntryBytes);
    g_Login.shards.clear();
    for (size_t i = 0; i < n; ++i) {
        ShardListEntry entry;
        entry.index = reader.ReadU16BE();
        entry.name = ReadText(reader, kShardNameBytes).substr(0, kShardNameChars);
        entry.percentFull = reader.ReadU8();
        entry.timeZone = static_cast<int8_t>(reader.ReadU8());
        entry.address = reader.ReadU32BE();
        // A nameless entry is reset but still added, so it keeps its place in the list and is
        // offered as "Unknown Server".
        if (entry.name.empty()) entry = ShardListEntry{};
        g_Login.shards.push_back(std::move(entry));
    }
    // A later shard's connection already knows which server it wants, so it answers by name
    // without touching the log-in screens.
    if (OnShardConnection()) {
        ShardRecord& record = *g_pCurrentRecord;
        for (const ShardListEntry& entry : g_Login.shards) {
            if (!entry.name.empty() && plat::equalsIgnoringCase(entry.name, record.name)) {
                MessageBuffer select;
                SendSelectServer(select, entry.index);
                // The handler returns right after the send and leaves the record alone, since a
                // failing send can free it.
                record.connection->Send(select);
                return;
            }
        }
        const std::string text = record.name + " is not in the server list!";
        ShowSystemText(0x21, 3, text.c_str());
        // Closed by its next poll, whose loss logic removes the record: never under its own handler.
        record.closeFlag = 1;
        return;
    }
    LoginScreens::DeleteBox();
    LoginScreens::CloseCharacterSelection();
    ComputeDistances();
    OfferShardList();
}

void PacketManager::HandleCharacterList(std::span<const uint8_t> message) {
    SetLoginTitle();
    ByteReader reader = Packet::Fields(message);
    g_Login.characterCount = reader.ReadU8();
    if (reader.Failed()) return;
    ReadSlots(reader);
    // Taken before the start locations are read: this path plays an existing character and needs
    // no starting city.
    if (OnShardConnection()) {
        PlayOnShardConnection(*g_pCurrentRecord);
        return;
    }
    LoginScreens::OpenCharacterSelection();
    ShowSlots();
    g_Login.starts.clear();
    // The count byte is read before ClampCount runs, and the reader is passed by reference, so
    // Remaining no longer includes that byte.
    const size_t starts = ClampCount(reader, reader.ReadU8(), kStartEntryBytes);
    for (size_t i = 0; i < starts; ++i) {
        StartLocationEntry entry;
        entry.index = reader.ReadU8();
        const std::string city = ReadText(reader, kStartTextBytes);
        const std::string building = ReadText(reader, kStartTextBytes);
        // Without a city the text stays empty, but the entry and its index are kept.
        if (!city.empty()) entry.text = city + ": " + building;
        g_Login.starts.push_back(std::move(entry));
    }
    ShowCharacterSelection();
}

void PacketManager::HandleCharacterListUpdate(std::span<const uint8_t> message) {
    // An update arriving while the selection is closed is ignored whole, so the stored slots and
    // count do not change either.
    if (!LoginScreens::CharacterSelectionOpen()) return;
    ByteReader reader = Packet::Fields(message);
    const uint8_t count = reader.ReadU8();
    if (reader.Failed()) return;
    g_Login.characterCount = count;
    ReadSlots(reader);
    ShowSlots();
    LoginScreens::DeleteBox();
    LoginScreens::Show(LoginScreen::CharacterSelection);
}

void PacketManager::HandleLoginReply(std::span<const uint8_t> message) {
    // These two flags steer the whole handler. On the first server without the edit option the
    // reply ends in the shard list; in the other cases it ends in character selection. Start
    // locations are read only on the first server.
    const bool firstServer = !g_Login.inGameServer;
    const bool edit = g_ConfigOptions.editServerAddress != 0;
    if (firstServer) SendSystemInfoIfChanged();
    SetLoginTitle();
    ByteReader reader = Packet::Fields(message);
    g_Login.characterCount = reader.ReadU8();
    const uint8_t key = reader.ReadU8();
    if (reader.Failed()) return;
    // Read even when the slots are not shown, because the server list lies behind them in the
    // message.
    ReadSlots(reader);
    if (edit || !firstServer) {
        LoginScreens::OpenCharacterSelection();
        ShowSlots();
    }
    if (firstServer) KeepNextLoginKey(key);
    const uint8_t serverCount = reader.ReadU8();
    const size_t servers = ClampCount(reader, serverCount, kOldShardEntryBytes);
    const bool listShards = !edit && firstServer;
    // Tests the count as sent, not the clamped one: a non-zero count with its records cut off
    // gives an empty list, not the servers-down notice.
    if (listShards && serverCount == 0) {
        ServersDown();
        return;
    }
    if (listShards) g_Login.shards.clear();
    // The entries are read even when they are not listed, to bring the reader to the start
    // locations behind them.
    for (size_t i = 0; i < servers; ++i) {
        ShardListEntry entry;
        // Sign-extended on purpose of the later test: 0xFE becomes 0xFFFE, whose low byte
        // OfferShardList again sees as -2.
        entry.index = static_cast<uint16_t>(static_cast<int8_t>(reader.ReadU8()));
        // Cut before the time zone is read from the name's end: what the cut leaves is the zone.
        entry.name = ReadText(reader, kOldShardNameBytes).substr(0, kShardNameChars);
        if (!listShards) continue;
        if (entry.name.empty()) entry = ShardListEntry{};
        g_Login.shards.push_back(std::move(entry));
    }
    if (firstServer) {
        const size_t m = ClampCount(reader, reader.ReadU8(), kStartEntryBytes);
        std::vector<StartLocationEntry> byPosition(m);
        std::vector<std::string> cities(m);
        for (size_t j = 0; j < m; ++j) {
            const uint8_t index = reader.ReadU8();
            const std::string city = ReadText(reader, kStartTextBytes);
            const std::string building = ReadText(reader, kStartTextBytes);
            // The index byte places the entry; one outside the list is dropped.
            if (index >= m) continue;
            byPosition[index] = {city + ": " + building, index};
            cities[j] = city;
        }
        // Runs of one city in message order, shuffled as wholes.
        std::vector<std::pair<size_t, size_t>> runs;
        for (size_t j = 0; j < m; ++j) {
            // The first entry has no predecessor and always opens a run, so runs.back() exists
            // whenever a run is extended.
            if (j > 0 && cities[j] == cities[j - 1])
                ++runs.back().second;
            else
                runs.emplace_back(j, 1);
        }
        g_Login.starts.clear();
        while (!runs.empty()) {
            const size_t pick = static_cast<size_t>(GetRandom(static_cast<int>(runs.size())));
            const auto [first, length] = runs[pick];
            for (size_t p = first; p < first + length; ++p) {
                // The stored index is the place in the shuffled list, not the index byte of the
                // message.
                g_Login.starts.push_back({byPosition[p].text, static_cast<uint8_t>(g_Login.starts.size())});
            }
            // The last run fills the gap and the list shrinks by one, so each run is used once.
            // The order of those left does not matter, as the next pick is random.
            runs[pick] = runs.back();
            runs.pop_back();
        }
    }
    LoginScreens::DeleteBox();
    if (listShards) {
        // The first name alone decides for the whole list: only when it ends in a digit are time
        // zones taken from the names.
        const ShardListEntry* first = g_Login.shards.empty() ? nullptr : &g_Login.shards.front();
        if (first != nullptr && !first->name.empty() &&
            std::isdigit(static_cast<unsigned char>(first->name.back()))) {
            for (ShardListEntry& entry : g_Login.shards) {
                const size_t blank = entry.name.rfind(' ');
                if (blank == std::string::npos) continue;
                // "Alpha -5" gives zone -5 and the name "Alpha". The number is read before the
                // name is shortened, and both before ComputeDistances uses the zone. A name
                // without a blank keeps its text and zone.
                entry.timeZone = static_cast<int8_t>(std::atoi(entry.name.c_str() + blank + 1));
                entry.name.resize(blank);
            }
        }
        ComputeDistances();
        OfferShardList();
        return;
    }
    ShowCharacterSelection();
}

void PacketManager::HandleLoginDenied(std::span<const uint8_t> message) {
    ByteReader reader = Packet::Fields(message);
    const uint8_t reason = reader.ReadU8();
    if (reader.Failed()) return;
    LoginScreens::DeleteBox();
    g_Login.active = false;
    // This reason returns to the account screen without any message.
    if (reason == kDenialNoBox) {
        LoginScreens::Show(LoginScreen::AccountLogin);
        return;
    }
    // The text for reasons outside 0 to 3. Those, like reason 0, keep logOut true; reasons 1 to 3
    // clear it.
    std::string text =
        "There is some problem communicating with Calvenor. Please restart Varenholt and try again.";
    bool logOut = true;
    switch (reason) {
    case 0:
        text =
            "Either the Account Name or Password you provided were incorrect.  If this is a new account your "
            "account may not be active yet.  Please try again shortly.";
        break;
    case 1:
        text = "Someone is already using this account.";
        logOut = false;
        break;
    case 2:
        text = "Your account has been blocked.  Please visit " + g_ConfigOptions.accountWebPage +
               " for more information.";
        logOut = false;
        break;
    case 3:
        text = "Your account credentials are invalid. Check your user ID and password and try again.";
        logOut = false;
        break;
    default:
        break;
    }
    LoginScreens::ShowBox(text.c_str(), LoginScreen::AccountLogin, true, logOut);
    LoginScreens::Show(LoginScreen::AccountLogin);
}

void PacketManager::HandleDeleteResult(std::span<const uint8_t> message) {
    if (!LoginScreens::CharacterSelectionOpen()) return;
    ByteReader reader = Packet::Fields(message);
    const uint8_t result = reader.ReadU8();
    if (reader.Failed()) return;
    static constexpr const char* kTexts[] = {
        "That character password is invalid.",
        "That character does not exist.",
        "That character is being played right now.",
        ("That character is not old enough to delete. The character must be 7 days old before it can be "
         "deleted."),
        "That character is currently queued for backup and cannot be deleted.",
    };
    // Results 0 to 4 pick a text from the table; 5 and above get the general refusal, so the index
    // stays in range.
    const char* text = result < std::size(kTexts) ? kTexts[result] : "Couldn't carry out your request.";
    LoginScreens::DeleteBox();
    LoginScreens::ShowBox(text, LoginScreen::CharacterSelection, true, false);
}

// The content is not read: the arrival of the message is the switch.
void PacketManager::HandleBlockCheckOn(std::span<const uint8_t>) {
    MapManager::EnableBlockCheck();
}

// The edit-server hook has nothing to check.
void PacketManager::HandleEditCheck(std::span<const uint8_t>) {}
