// The incoming log-in messages: the server lists, the character lists, refusals and deletion
#include "core/game_flags.h"
#include "session/session_services.h"
// results. Every count is clamped to what the message holds; a list read short ends where its bytes
// end.
#include "core/config_file.h"
#include "core/random.h"
#include "core/system_profile.h"
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "net/shard_record.h"
#include "platform/fs.h"
#include "session/handlers_catalogue.h"
#include "session/login_flow.h"
#include "windows/windows_journal.h"
#include "world/world_map_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kShardEntryBytes = 40;
constexpr uint32_t kShardNameBytes = 32;
constexpr uint32_t kOldShardEntryBytes = 17;
constexpr uint32_t kOldShardNameBytes = 16;
constexpr uint32_t kSlotTextBytes = 30;
constexpr uint32_t kStartEntryBytes = 63;
constexpr uint32_t kStartTextBytes = 31;
constexpr uint16_t kNegativeIndexHue = 0x3E3;
constexpr uint8_t kDenialNoBox = 0xFE;

constexpr const char* kNoShard = "No shard is offered.";
constexpr const char* kServersDown =
    "The Varenholt servers are currently down.  Please try again in a few moments.";

// The zero-terminated text of a field; cut at the width when it has no zero.
std::string readText(ByteReader& reader, size_t width) {
    const std::span<const uint8_t> field = reader.ReadBytes(width);
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), end);
}

// How many records of `bytes` each the rest of the message holds, at most `count`.
size_t clampCount(const ByteReader& reader, int count, size_t bytes) {
    if (count <= 0) return 0;
    return std::min(static_cast<size_t>(count), reader.Remaining() / bytes);
}

void setLoginTitle() {
    std::string title = g_Login.account + " " + g_ConfigOptions.acctLastName;
    if (g_Login.inGameServer) title += " (" + g_ConfigOptions.shardName + ")";
    SessionApp().setWindowTitle(title.c_str());
}

SystemInfoFields toSystemInfo(const SysInfo::HardwareProfile& p) {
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
void sendSystemInfoIfChanged() {
    SysInfo::HardwareProfile current;
    SysInfo::GatherHardwareProfile(current);
    SysInfo::HardwareProfile stored;
    if (SysInfo::ReadHardwareProfile(stored) && SysInfo::Matches(stored, current)) return;
    if (g_pClientSock == nullptr) return;
    MessageBuffer message;
    PacketManager::SendSystemInfo(message, toSystemInfo(current));
    g_pClientSock->Send(message);
    SysInfo::WriteHardwareProfile(current);
}

void keepNextLoginKey(uint8_t key) {
    g_ConfigOptions.nextLoginKey = key;
    char text[8];
    std::snprintf(text, sizeof text, "%d", key);
    saveConfigDirective(Directive::NextLoginKey, text);
}

void serversDown() {
    LoginScreens::DeleteBox();
    LoginScreens::ShowBox(kServersDown, LoginScreen::AccountLogin, true, false);
    g_Login.active = false;
    if (g_pClientSock != nullptr) g_pClientSock->Close();
}

void offerShardList() {
    if (g_Login.shards.empty()) {
        // No first listed shard to preselect: back to the start with the reason.
        Login::CancelAccountLogin();
        LoginScreens::ShowBox(kNoShard, LoginScreen::MainMenu, true, false);
        return;
    }
    LoginScreens::OfferShards(Login::ShardChoices());
    LoginScreens::Show(LoginScreen::ShardChoice);
}

bool onShardConnection() {
    return g_pCurrentRecord != nullptr && g_pCurrentRecord->connection != nullptr &&
           g_pCurrentRecord->connection->m_shardConnection != 0;
}

void computeDistances() {
    const int local = -SysInfo::GetTimeZoneHours();
    for (ShardListEntry& entry : g_Login.shards)
        entry.distance = Login::TimeZoneDistance(entry.timeZone, local);
}

// A later shard's server list: the select request for the shard the record names, or a report and
// the close of the connection when the list lacks it.
void selectOnShardConnection(ShardRecord& record) {
    for (const ShardListEntry& entry : g_Login.shards) {
        if (!entry.name.empty() && plat::equalsIgnoringCase(entry.name, record.name)) {
            MessageBuffer select;
            PacketManager::SendSelectServer(select, entry.index);
            record.connection->Send(select);
            return;
        }
    }
    const std::string text = record.name + " is not in the server list!";
    ShowSystemText(0x21, 3, text.c_str());
    // Closed by its next poll, whose loss logic removes the record: never under its own handler.
    record.closeFlag = 1;
}

using CharacterSlots = std::array<CharacterSlot, kMaxCharacters>;

// Five slots of name and password; slots the message does not hold stay empty.
CharacterSlots readSlots(ByteReader& reader) {
    CharacterSlots slots;
    for (CharacterSlot& slot : slots) {
        if (reader.Remaining() < 2 * kSlotTextBytes) {
            reader.Skip(reader.Remaining());
            continue;
        }
        slot.name = readText(reader, kSlotTextBytes);
        slot.password = readText(reader, kSlotTextBytes);
    }
    return slots;
}

// The newer server list: n entries of 40 bytes; an entry without a name keeps its slot empty.
std::vector<ShardListEntry> readShardList(ByteReader& reader, size_t n) {
    std::vector<ShardListEntry> shards;
    for (size_t i = 0; i < n; ++i) {
        ShardListEntry entry;
        entry.index = reader.ReadU16BE();
        entry.name = readText(reader, kShardNameBytes).substr(0, kShardNameChars);
        entry.percentFull = reader.ReadU8();
        entry.timeZone = static_cast<int8_t>(reader.ReadU8());
        entry.address = reader.ReadU32BE();
        if (entry.name.empty()) entry = ShardListEntry{};
        shards.push_back(std::move(entry));
    }
    return shards;
}

// The older reply's servers: n entries of a signed index byte and a 16-byte name.
std::vector<ShardListEntry> readOldShardList(ByteReader& reader, size_t n) {
    std::vector<ShardListEntry> shards;
    for (size_t i = 0; i < n; ++i) {
        ShardListEntry entry;
        entry.index = static_cast<uint16_t>(static_cast<int8_t>(reader.ReadU8()));
        // Cut before the time zone is read from the name's end: what the cut leaves is the zone.
        entry.name = readText(reader, kOldShardNameBytes).substr(0, kShardNameChars);
        if (entry.name.empty()) entry = ShardListEntry{};
        shards.push_back(std::move(entry));
    }
    return shards;
}

// Start locations as the message gives them: a count, then index, city and building.
std::vector<ReplyStartLocation> readStartFields(ByteReader& reader) {
    std::vector<ReplyStartLocation> starts;
    const size_t n = clampCount(reader, reader.ReadU8(), kStartEntryBytes);
    for (size_t i = 0; i < n; ++i) {
        ReplyStartLocation entry;
        entry.index = reader.ReadU8();
        entry.city = readText(reader, kStartTextBytes);
        entry.building = readText(reader, kStartTextBytes);
        starts.push_back(std::move(entry));
    }
    return starts;
}

// The newer character list's start locations, shown in message order.
std::vector<StartLocationEntry> readStartLocations(ByteReader& reader) {
    std::vector<StartLocationEntry> starts;
    for (const ReplyStartLocation& start : readStartFields(reader)) {
        StartLocationEntry entry;
        entry.index = start.index;
        if (!start.city.empty()) entry.text = start.city + ": " + start.building;
        starts.push_back(std::move(entry));
    }
    return starts;
}

// The login server's list, or on a later shard's connection the select request for that shard.
void takeShardList(std::vector<ShardListEntry> shards) {
    g_Login.shards = std::move(shards);
    if (onShardConnection()) {
        selectOnShardConnection(*g_pCurrentRecord);
        return;
    }
    LoginScreens::DeleteBox();
    LoginScreens::CloseCharacterSelection();
    computeDistances();
    offerShardList();
}

void showSlots() {
    LoginScreens::RemoveCharacters();
    for (int i = 0; i < kMaxCharacters; ++i) {
        const std::string& name = g_Login.slots[static_cast<size_t>(i)].name;
        if (!name.empty()) LoginScreens::AddCharacter(i, name);
    }
}

bool hasCharacter() {
    return std::any_of(g_Login.slots.begin(), g_Login.slots.end(),
                       [](const CharacterSlot& s) { return !s.name.empty(); });
}

void showCharacterSelection() {
    LoginScreens::DeleteBox();
    if (!hasCharacter()) {
        Login::NewCharacter();
        return;
    }
    LoginScreens::Show(LoginScreen::CharacterSelection);
    if (g_ConfigOptions.autoLogIn) LoginScreens::AutoLogIn();
}

// A later shard's character list: its first character plays at once.
void playOnShardConnection(ShardRecord& record) {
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
    // The record keeps the shard's name: the shard commands find it by that.
    record.characterName = first->name;
    if (record.connection == nullptr) return;
    LoginBlock block;
    block.installedMaps = static_cast<uint16_t>(CApp::g_MapFilesMask);
    block.automaticPlay = true;
    MessageBuffer message;
    PacketManager::SendPlayCharacter(message, g_Login.account, block,
                                     static_cast<uint32_t>(g_Login.chosenSlot),
                                     record.connection->LocalAddress());
    CClientSock& connection = *record.connection;
    if (g_pClientSock == nullptr || !g_pClientSock->IsOpen()) SetMainConnection(&connection);
    const std::string text = "Connected to " + record.name + " with " + first->name;
    // Last use of the record: a send that fails runs the loss logic, which frees it.
    connection.Send(message);
    ShowSystemText(0, 3, text.c_str());
}

} // namespace

uint8_t Login::TimeZoneDistance(int8_t zone, int localZone) {
    const int d = std::abs(zone - localZone);
    const int w = zone > 0 ? localZone - zone + 24 : zone - localZone + 24;
    return static_cast<uint8_t>(std::min(d & 0xFF, w));
}

std::vector<size_t> Login::ShardOrder(std::span<const ShardListEntry> shards, ShardSortKey key) {
    const auto keyOf = [key](const ShardListEntry& entry) -> uint32_t {
        switch (key) {
        case ShardSortKey::Load:
            return entry.percentFull;
        case ShardSortKey::Ping:
            return entry.pingTotal;
        case ShardSortKey::TimeZone:
            break;
        }
        return entry.distance;
    };
    std::vector<size_t> order(shards.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (size_t pos = 0; pos + 1 < order.size(); ++pos) {
        size_t best = order.size();
        for (size_t j = pos; j < order.size(); ++j) {
            const ShardListEntry& entry = shards[order[j]];
            if (entry.timeZone == kUnknownTimeZone) continue;
            if (best == order.size() || keyOf(entry) < keyOf(shards[order[best]])) best = j;
        }
        if (best != order.size()) std::swap(order[pos], order[best]);
    }
    return order;
}

std::vector<ShardChoice> Login::ShardChoices(ShardSortKey key) {
    std::vector<ShardChoice> choices;
    for (const size_t i : Login::ShardOrder(g_Login.shards, key))
        choices.push_back(Login::ShardChoiceOf(g_Login.shards[i]));
    return choices;
}

ShardChoice Login::ShardChoiceOf(const ShardListEntry& entry) {
    ShardChoice choice{entry.name.empty() ? "Unknown Server" : entry.name, entry.index, 0,
                       !entry.name.empty()};
    const auto low = static_cast<int8_t>(entry.index & 0xFF);
    if (low < 0) {
        choice.hue = kNegativeIndexHue;
        choice.id = static_cast<uint16_t>(-low);
    }
    return choice;
}

std::vector<StartLocationEntry> Login::ShuffleStartLocations(std::span<const ReplyStartLocation> starts) {
    const size_t m = starts.size();
    std::vector<std::string> texts(m);
    std::vector<std::string> cities(m);
    for (size_t j = 0; j < m; ++j) {
        const ReplyStartLocation& start = starts[j];
        if (start.index >= m) continue;
        texts[start.index] = start.city + ": " + start.building;
        cities[j] = start.city;
    }
    // Runs of one city in message order; each run keeps the places its entries' indexes named.
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t j = 0; j < m; ++j) {
        if (j > 0 && cities[j] == cities[j - 1])
            ++runs.back().second;
        else
            runs.emplace_back(j, 1);
    }
    std::vector<StartLocationEntry> shuffled;
    while (!runs.empty()) {
        const size_t pick = static_cast<size_t>(GetRandom(static_cast<int>(runs.size())));
        const auto [first, length] = runs[pick];
        for (size_t p = first; p < first + length; ++p)
            shuffled.push_back({texts[p], static_cast<uint8_t>(shuffled.size())});
        runs[pick] = runs.back();
        runs.pop_back();
    }
    return shuffled;
}

void Login::SplitTimeZones(std::span<ShardListEntry> shards) {
    if (shards.empty() || shards.front().name.empty() ||
        !std::isdigit(static_cast<unsigned char>(shards.front().name.back())))
        return;
    for (ShardListEntry& entry : shards) {
        const size_t blank = entry.name.rfind(' ');
        if (blank == std::string::npos) continue;
        entry.timeZone = static_cast<int8_t>(std::atoi(entry.name.c_str() + blank + 1));
        entry.name.resize(blank);
    }
}

void PacketManager::HandleServerList(std::span<const uint8_t> message) {
    // The profile and the title go out whatever the list holds: the request that brought it was sent.
    if (!g_Login.inGameServer) sendSystemInfoIfChanged();
    setLoginTitle();
    ByteReader fields = Packet::Fields(message);
    const uint8_t key = fields.ReadU8();
    const auto count = static_cast<int8_t>(fields.ReadU16BE() & 0xFF);
    // The entries are clamped to what the message holds: a list read short ends where its bytes end.
    std::vector<ShardListEntry> shards = readShardList(fields, clampCount(fields, count, kShardEntryBytes));
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleServerList");

    keepNextLoginKey(key);
    if (count == 0) {
        serversDown();
        return;
    }
    // A negative count lists nothing: the empty list goes to the screens like any other.
    takeShardList(std::move(shards));
}

void PacketManager::HandleCharacterList(std::span<const uint8_t> message) {
    // The title goes out whatever the list holds, as for the server list.
    setLoginTitle();
    ByteReader fields = Packet::Fields(message);
    const uint8_t characterCount = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleCharacterList");
    // The lists are clamped to what the message holds.
    const CharacterSlots slots = readSlots(fields);
    std::vector<StartLocationEntry> starts = readStartLocations(fields);

    g_Login.characterCount = characterCount;
    g_Login.slots = slots;
    if (onShardConnection()) {
        playOnShardConnection(*g_pCurrentRecord);
        return;
    }
    LoginScreens::OpenCharacterSelection();
    showSlots();
    g_Login.starts = std::move(starts);
    showCharacterSelection();
}

void PacketManager::HandleCharacterListUpdate(std::span<const uint8_t> message) {
    if (!LoginScreens::CharacterSelectionOpen()) return;
    ByteReader fields = Packet::Fields(message);
    const uint8_t count = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleCharacterListUpdate");
    const CharacterSlots slots = readSlots(fields);

    g_Login.characterCount = count;
    g_Login.slots = slots;
    showSlots();
    LoginScreens::DeleteBox();
    LoginScreens::Show(LoginScreen::CharacterSelection);
}

void PacketManager::HandleLoginReply(std::span<const uint8_t> message) {
    const bool firstServer = !g_Login.inGameServer;
    const bool edit = g_ConfigOptions.editServerAddress != 0;
    // The profile and the title go out whatever the reply holds, as for the newer lists.
    if (firstServer) sendSystemInfoIfChanged();
    setLoginTitle();
    ByteReader fields = Packet::Fields(message);
    const uint8_t characterCount = fields.ReadU8();
    const uint8_t key = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleLoginReply");
    // The lists are clamped to what the message holds; the start locations come only from the first
    // server.
    const CharacterSlots slots = readSlots(fields);
    const uint8_t serverCount = fields.ReadU8();
    std::vector<ShardListEntry> shards =
        readOldShardList(fields, clampCount(fields, serverCount, kOldShardEntryBytes));
    const std::vector<ReplyStartLocation> starts =
        firstServer ? readStartFields(fields) : std::vector<ReplyStartLocation>{};

    g_Login.characterCount = characterCount;
    g_Login.slots = slots;
    if (edit || !firstServer) {
        LoginScreens::OpenCharacterSelection();
        showSlots();
    }
    if (firstServer) keepNextLoginKey(key);
    const bool listShards = !edit && firstServer;
    if (listShards && serverCount == 0) {
        serversDown();
        return;
    }
    if (firstServer) g_Login.starts = Login::ShuffleStartLocations(starts);
    LoginScreens::DeleteBox();
    if (listShards) {
        Login::SplitTimeZones(shards);
        g_Login.shards = std::move(shards);
        computeDistances();
        offerShardList();
        return;
    }
    showCharacterSelection();
}

void PacketManager::HandleLoginDenied(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t reason = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleLoginDenied");
    LoginScreens::DeleteBox();
    g_Login.active = false;
    if (reason == kDenialNoBox) {
        LoginScreens::Show(LoginScreen::AccountLogin);
        return;
    }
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
    ByteReader fields = Packet::Fields(message);
    const uint8_t result = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleDeleteResult");
    static constexpr const char* kTexts[] = {
        "That character password is invalid.",
        "That character does not exist.",
        "That character is being played right now.",
        ("That character is not old enough to delete. The character must be 7 days old before it can be "
         "deleted."),
        "That character is currently queued for backup and cannot be deleted.",
    };
    const char* text = result < std::size(kTexts) ? kTexts[result] : "Couldn't carry out your request.";
    LoginScreens::DeleteBox();
    LoginScreens::ShowBox(text, LoginScreen::CharacterSelection, true, false);
}

void PacketManager::HandleBlockCheckOn(std::span<const uint8_t>) {
    MapManager::EnableBlockCheck();
}

// The edit-server hook has nothing to check.
void PacketManager::HandleEditCheck(std::span<const uint8_t>) {}
