// The desktop file: a u32 player serial, then records of a tag byte and the tag's fields, to the end
// of the file. Reading opens some windows at once, asks the server for the others and gives them
// their place when they arrive, and reopens the player's containers one every 3 seconds.
#include "gump/gump_desktop.h"
#include "gump/gump_window_services.h"

#include "core/byte_reader.h"
#include "core/config_file.h"
#include "core/game_flags.h"
#include "core/report_log.h"
#include "gump/gump.h"
#include "gump/gump_app_services.h"
#include "gump/gump_character_files.h"
#include "gump/gump_macros.h"
#include "gump/gump_manager.h"
#include "gump/gump_skill_names.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "platform/time.h"
#include "platform/window.h"
#include "render/render_display.h"
#include "world/world_items.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>

// Saves the player's open windows as a flat list of records and brings them back when the list is
// read again. On load the bytes become a DesktopFile, and applyRecord handles its records in file
// order: some windows open at once, others leave a row in the pending table and a request to the
// server. Containers and spellbooks also join a reopen list that ReopenNextContainer works through
// from the front, and OnContainerGumpOpened strikes a serial off when its window arrives. Saving
// goes the other way, from the gump list and the registered services to records and then bytes.
// Makers and place services must be set before a load, or the windows that depend on them are
// skipped.
CGump* FightingGumpPtr = nullptr;
// True while the reopen list holds a serial. Code that adds to or empties the list must keep this
// flag in step with it.
bool g_bContainerReopenPending = false;

namespace {

constexpr const char* kDesktopFile = "desktop.vhs";
constexpr const char* kNewbieDesktop = "desktop.nwb";
constexpr int64_t kReopenInterval = 3;
// A container the server does not open after this many requests is given up.
constexpr int kReopenTries = 3;
// The smallest saved client size that applyWindow accepts; it also limits how far the game area
// may be offset inside a larger window.
constexpr int32_t kMinClientWidth = 640, kMinClientHeight = 480;

// What one character's desktop carries between load, play and save. ResetDesktop replaces it
// whole, so a new field needs a default that means "nothing loaded".
struct DesktopState {
    std::vector<DesktopPendingRow> pending;
    // Raised before the records are applied and lowered when no row is left waiting.
    bool pendingFlag = false;
    std::vector<uint32_t> reopen;
    // Counts requests for the serial at the front of the list alone, so it must return to 0
    // whenever the front changes.
    int reopenTries = 0;
    int64_t lastReopen = 0;
    // Set when the newbie file was the one loaded. It lifts the serial check and changes how
    // containers, side gumps and the main window are placed.
    bool newbie = false;
    DesktopRequests requests;
    int32_t helpX = 0, helpY = 0;
    // The chat values last loaded, kept so that a save without a place service writes them back
    // unchanged.
    int32_t chatPlace[8] = {};
    // The newbie desktop puts the player's next paperdoll beside the game area.
    bool placePaperdoll = false;
};
DesktopState g_desk;
DesktopWindowMakers g_makers;
DesktopPlaceServices g_places;

// A chat record has eight values and a messenger record six; the open word is the last in both, at
// index 7 and index 5.
constexpr int kChatValues = 8, kOpenChat = 7, kOpenMessenger = 5;

// One list of each tag's fields serves reading and writing: io moves each field either way.
template <class Io> void recordFields(Io& io, DesktopRecord* rec) {
    // Records carry no length, so the order and width of the fields below are the file format
    // itself. Changing either makes existing files unreadable. A container, for example, takes 14
    // bytes: tag 1, x and y 8, serial 4, minimised 1.
    const uint8_t tag = rec->tag;
    if (tag <= DSK_SPELLICON || tag == DSK_HELPTEXT || tag == DSK_RADAR) {
        io.i32(&rec->x);
        io.i32(&rec->y);
    }
    int values = 0;
    switch (tag) {
    case DSK_PAPERDOLL:
    case DSK_STATUS:
    case DSK_CLIENTCFG:
    case DSK_FIGHTING:
        io.u8(&rec->minimised);
        break;
    case DSK_TEXT:
    case DSK_SKILLS:
        io.u8(&rec->minimised);
        io.u16(&rec->width);
        io.u16(&rec->height);
        break;
    case DSK_CONTAINER:
        io.u32(&rec->serial);
        io.u8(&rec->minimised);
        break;
    case DSK_SPELLBOOK:
        io.u8(&rec->minimised);
        io.u8(&rec->page);
        io.u32(&rec->serial);
        break;
    case DSK_SPELLICON:
    case DSK_RADAR:
        io.u8(&rec->number);
        break;
    case DSK_CHAT:
        values = 8;
        break;
    case DSK_WINDOW:
    case DSK_GMCHAT:
    case DSK_WEBPAGE:
    case DSK_MESSAGELIST:
    case DSK_WINDOWEX:
        values = 6;
        break;
    default:
        break;
    }
    for (int i = 0; i < values; ++i) io.i32(&rec->values[i]);
    // The flag follows the six values, which makes this record 26 bytes with its tag against 25
    // for DSK_WINDOW.
    if (tag == DSK_WINDOWEX) io.u8(&rec->number);
}

// Does no checking of its own: ParseDesktop looks at the reader's failure state once the whole
// record has been read.
struct FieldReader {
    ByteReader& r;
    void u8(uint8_t* v) { *v = r.ReadU8(); }
    void u16(uint16_t* v) { *v = r.ReadU16LE(); }
    void u32(uint32_t* v) { *v = r.ReadU32LE(); }
    void i32(int32_t* v) { *v = static_cast<int32_t>(r.ReadU32LE()); }
};

// Appends integers low byte first to match FieldReader, whatever the machine's own byte order:
// 0x1234 goes out as 34 12.
struct FieldWriter {
    std::string& out;
    void u8(const uint8_t* v) { out += static_cast<char>(*v); }
    void u16(const uint16_t* v) {
        for (int shift = 0; shift < 16; shift += 8) out += static_cast<char>(*v >> shift);
    }
    void u32(const uint32_t* v) {
        for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(*v >> shift);
    }
    void i32(const int32_t* v) {
        // The unsigned copy keeps the bit pattern, so -1 is written as four FF bytes and the
        // reader's cast gives -1 back.
        const auto bits = static_cast<uint32_t>(*v);
        u32(&bits);
    }
};

uint32_t playerSerial() {
    return g_pPlayerObject ? g_pPlayerObject->GetSerial() : 0;
}

void sendSerial(void (*build)(MessageBuffer&, uint32_t), uint32_t serial) {
    MessageBuffer message;
    build(message, serial);
    SendOnMainConnection(message);
}

void sendQuery(uint8_t type) {
    MessageBuffer message;
    PacketManager::SendMobileQuery(message, type, playerSerial());
    SendOnMainConnection(message);
}

void addPending(const DesktopRecord& rec) {
    // With 50 rows waiting, the next one is refused. The caller still sends its request, so the
    // window can arrive but finds no saved place here.
    if (static_cast<int>(g_desk.pending.size()) >= kMaxPendingRows) {
        VHReport::warning("CGumpManager::LoadDesktop: more than %d windows wait for the server; the rest "
                          "are ignored.\n",
                          kMaxPendingRows);
        return;
    }
    g_desk.pending.push_back(
        {rec.tag, rec.serial, rec.minimised == 1, rec.page, rec.width, rec.height, rec.x, rec.y});
}

void addReopen(uint32_t serial) {
    const bool ghost = g_pPlayerObject && g_pPlayerObject->IsGhostBody();
    // A ghost's containers are not asked for again, though their pending rows have already been
    // added.
    if (!ghost) g_desk.reopen.push_back(serial);
    g_bContainerReopenPending = !g_desk.reopen.empty();
}

void placeGump(CGump* gump, const DesktopRecord& rec) {
    // The position is set last, so the saved coordinates hold even if minimising moves the window.
    if (rec.minimised == 1) gump->Minimize();
    gump->SetPosition(rec.x, rec.y);
}

CGump* openPlaced(int type, const DesktopRecord& rec, const char* what) {
    // Opened at 0, 0 and then moved by placeGump; the text in what serves the warning alone.
    CGump* gump = CGumpManager::OpenGump(nullptr, type, nullptr, 0, 0);
    if (gump == nullptr) {
        VHReport::warning("CGumpManager::LoadDesktop, case '%s': the window could not be opened.\n", what);
        return nullptr;
    }
    placeGump(gump, rec);
    return gump;
}

// The newbie desktop's status window and radar go beside the game area once the main window has
// its size.
void rememberSideGump(int slot, CGump* gump) {
    // Slot 0 holds the status window and slot 1 the radar. An ordinary desktop leaves both alone
    // because its records already give the places.
    if (g_desk.newbie && gump != nullptr) g_desk.requests.sideGumps[slot] = gump;
}

void loadPlace(DesktopPlaceKind kind, const DesktopRecord& rec) {
    if (g_places.load != nullptr) g_places.load(kind, rec.values);
}

// A messenger window is written only while it is open.
void collectMessengerPlace(DesktopFile& file, DesktopPlaceKind kind, uint8_t tag) {
    DesktopRecord rec;
    rec.tag = tag;
    // The service fills the values and returns false for a closed window, in which case no record
    // is added.
    if (g_places.save == nullptr || !g_places.save(kind, rec.values)) return;
    rec.values[kOpenMessenger] = 1;
    file.records.push_back(rec);
}

// Only a client size the client can show, with the window kept on the visible desktop.
void applyWindow(const DesktopRecord& rec, bool extended) {
    const plat::Rect work = plat::workArea();
    const int32_t w = rec.values[4], h = rec.values[5];
    // This test must come before the clamps below: it ensures that each upper bound is no smaller
    // than its lower bound, which std::clamp requires.
    if (w < kMinClientWidth || h < kMinClientHeight || w > work.right - work.left ||
        h > work.bottom - work.top) {
        VHReport::warning("CGumpManager::LoadDesktop: the saved client size %dx%d is not one this client "
                          "supports; the window keeps its size.\n",
                          w, h);
        return;
    }
    // Full screen has no window to move, so the offsets go to zero and the saved place and
    // maximised flag are not used.
    if (IsFullScreenActive()) {
        g_GameAreaOffsetX = g_GameAreaOffsetY = 0;
        return;
    }
    // The offset may use only the room beyond the minimum size. A client 800 wide allows 0 to 160,
    // so a saved 200 becomes 160.
    g_GameAreaOffsetX = std::clamp(rec.values[0], 0, w - kMinClientWidth);
    g_GameAreaOffsetY = std::clamp(rec.values[1], 0, h - kMinClientHeight);
    // Keeps the whole width on the work area: with a work area from 0 to 1920 and a client 800
    // wide, a saved 1500 becomes 1120.
    const int32_t x = std::clamp(rec.values[2], work.left, work.right - w);
    const int32_t y = std::clamp(rec.values[3], work.top, work.bottom - h);
    if (GetGumpAppServices().setMainWindowPos != nullptr) GetGumpAppServices().setMainWindowPos(x, y, w, h);
    // The newbie layout fills the desktop whatever its window record says.
    g_desk.requests.maximised = g_desk.newbie || (extended && rec.number == 1);
}

void applyRecord(const DesktopRecord& rec) {
    switch (rec.tag) {
    case DSK_PAPERDOLL:
        // The row is stored before the request goes out, so it is already there when the paperdoll
        // arrives.
        addPending(rec);
        RequestOwnPaperdoll();
        break;
    case DSK_STATUS:
        if (g_makers.status != nullptr) {
            CGump* const status = g_makers.status(rec.x, rec.y, rec.minimised == 1);
            CGumpManager::AddGump(status, nullptr, 0);
            rememberSideGump(0, status);
        }
        // Sent even when no maker is registered and no window was opened.
        sendQuery(4);
        break;
    case DSK_TEXT:
        openPlaced(7, rec, "DSK_TEXT");
        break;
    case DSK_CONTAINER: {
        DesktopRecord row = rec;
        // The newbie file is shared by all characters and cannot name this one's backpack, so the
        // item on layer 21 supplies the serial. Without such an item nothing is queued.
        if (g_desk.newbie) {
            CDynamicItem* pack = g_pPlayerObject ? g_pPlayerObject->GetLayer(21) : nullptr;
            if (pack == nullptr) break;
            row.serial = pack->GetSerial();
        }
        // The pending row remembers the place and the reopen list drives the request; the serial
        // ties the two together when the window opens.
        addPending(row);
        addReopen(row.serial);
        break;
    }
    case DSK_SKILLS:
        addPending(rec);
        sendQuery(5);
        if (g_makers.requestSkills != nullptr) g_makers.requestSkills();
        break;
    case DSK_SPELLBOOK:
        addPending(rec);
        addReopen(rec.serial);
        break;
    case DSK_CLIENTCFG:
        openPlaced(kOptionsGumpType, rec, "DSK_CLIENTCFG");
        break;
    case DSK_FIGHTING:
        if (g_makers.fighting != nullptr) {
            CGump* gump = g_makers.fighting(rec.x, rec.y);
            if (gump == nullptr) break;
            CGumpManager::AddGump(gump, nullptr, 0);
            // The maker already received the position, so only a minimised window needs placing
            // again.
            if (rec.minimised == 1) placeGump(gump, rec);
        }
        break;
    case DSK_SPELLICON:
        if (g_makers.spellIcon != nullptr) {
            CGump* icon = g_makers.spellIcon(rec.x, rec.y, rec.number);
            if (icon != nullptr) CGumpManager::AddGump(icon, nullptr, 0);
        }
        break;
    case DSK_HELPTEXT:
        // No window opens for this record; the position is kept and written back by
        // CollectDesktop.
        g_desk.helpX = rec.x;
        g_desk.helpY = rec.y;
        break;
    case DSK_CHAT:
        // Kept here as well as passed on, because CollectDesktop starts its chat record from this
        // copy.
        std::copy(rec.values, rec.values + kChatValues, g_desk.chatPlace);
        loadPlace(kDesktopChat, rec);
        break;
    case DSK_GMCHAT:
        loadPlace(kDesktopGMChat, rec);
        break;
    case DSK_WEBPAGE:
        loadPlace(kDesktopWebPage, rec);
        break;
    case DSK_MESSAGELIST:
        loadPlace(kDesktopMessageList, rec);
        break;
    case DSK_WINDOW:
    // Both tags are read, but CollectDesktop writes only DSK_WINDOWEX. The older layout has no
    // maximised flag, so its number is not consulted.
    case DSK_WINDOWEX:
        applyWindow(rec, rec.tag == DSK_WINDOWEX);
        break;
    case DSK_RADAR:
        rememberSideGump(1,
                         openPlaced(rec.number == 1 ? kRadarGumpType : kRadarGumpType + 1, rec, "DSK_RADAR"));
        break;
    default:
        break;
    }
}

bool ownedByPlayer(const CGump* gump) {
    return g_pPlayerObject && gump->owner == g_pPlayerObject.get();
}

DesktopRecord placeOf(uint8_t tag, const CGump* gump) {
    DesktopRecord rec;
    rec.tag = tag;
    rec.x = gump->GetX();
    rec.y = gump->GetY();
    // Any nonzero state is stored as 1, because loading treats exactly 1 as minimised.
    rec.minimised = gump->minimized != 0 ? 1 : 0;
    rec.width = static_cast<uint16_t>(gump->width);
    rec.height = static_cast<uint16_t>(gump->height);
    return rec;
}

// Containers carried by the player, depth first from the backpack outwards.
int containerDepth(const CObj* object) {
    int depth = 0;
    // Counts the item itself and each item that holds it, stopping at the first owner that is not
    // a dynamic item. A pouch inside a backpack therefore counts one more than the backpack.
    for (const CDynamicItem* o = dynamic_cast<const CDynamicItem*>(object); o != nullptr;
         o = dynamic_cast<const CDynamicItem*>(o->GetOwner()))
        ++depth;
    return depth;
}

void collectContainers(DesktopFile& file) {
    const CObj* player = g_pPlayerObject.get();
    if (player == nullptr) return;
    // One pass over the gump list for each depth puts an outer container's record before those of
    // the containers inside it. The reopen list keeps that order, which matters because a serial
    // whose object cannot be found when its turn comes is dropped.
    for (int depth = 1;; ++depth) {
        bool wrote = false;
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
            if (g->owner == nullptr || !g->owner->IsInside(player) || containerDepth(g->owner) != depth)
                continue;
            const auto* item = dynamic_cast<const CDynamicItem*>(g->owner);
            if (item == nullptr) continue;
            if (g->IsContainerGump()) {
                DesktopRecord rec = placeOf(DSK_CONTAINER, g);
                rec.serial = item->GetSerial();
                file.records.push_back(rec);
                wrote = true;
            } else if (g->IsSpellbookGump()) {
                DesktopRecord rec = placeOf(DSK_SPELLBOOK, g);
                rec.serial = item->GetSerial();
                file.records.push_back(rec);
            }
        }
        // The walk ends at the first depth that has no open container window; spellbooks do not
        // keep it going.
        if (!wrote) return;
    }
}

std::string desktopPath() {
    // The character's own file comes first. Otherwise the slot decides, so slot 2 gives
    // desktop.vh3, and a slot outside 0 to 4 gives an empty name, which callers treat as no file.
    if (const std::optional<std::string> own = CharacterFilePath(kDesktopFile)) return *own;
    const int slot = g_ConfigOptions.defaultChar;
    if (slot >= 0 && slot < 5) return "desktop.vh" + std::to_string(slot + 1);
    return {};
}

} // namespace

bool ParseDesktop(std::string_view bytes, DesktopFile* out, std::vector<std::string>* warnings) {
    ByteReader r(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    out->serial = r.ReadU32LE();
    out->records.clear();
    // Four bytes are enough: a file with a serial and no records is valid and gives an empty list.
    if (r.Failed()) {
        warnings->push_back("the desktop file is shorter than its serial.");
        return false;
    }
    while (r.Remaining() > 0) {
        DesktopRecord rec;
        rec.tag = r.ReadU8();
        FieldReader reader{r};
        recordFields(reader, &rec);
        // Checked after the whole record, so a partly filled one is never stored. Records read
        // before it are kept and the result is still true.
        if (r.Failed()) {
            warnings->push_back("a record of tag " + std::to_string(rec.tag) +
                                " is cut short by the end of the file; it is dropped.");
            break;
        }
        out->records.push_back(rec);
    }
    return true;
}

std::string WriteDesktop(const DesktopFile& file) {
    std::string out;
    FieldWriter writer{out};
    writer.u32(&file.serial);
    // Each record is copied because recordFields takes a pointer it may write through, while the
    // file here is const.
    for (DesktopRecord rec : file.records) {
        writer.u8(&rec.tag);
        recordFields(writer, &rec);
    }
    return out;
}

void SetDesktopWindowMakers(const DesktopWindowMakers& makers) {
    g_makers = makers;
}

const DesktopWindowMakers& GetDesktopWindowMakers() {
    return g_makers;
}

void SetDesktopPlaceServices(const DesktopPlaceServices& services) {
    g_places = services;
}

bool TakeDesktopPaperdollPlacement() {
    // Reading the request also clears it, so only one paperdoll is moved.
    const bool place = g_desk.placePaperdoll;
    g_desk.placePaperdoll = false;
    return place;
}

bool TakeDesktopPendingRow(uint8_t tag, DesktopPendingRow* row) {
    auto& rows = g_desk.pending;
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const DesktopPendingRow& r) { return r.tag == tag; });
    if (it == rows.end()) return false;
    *row = *it;
    rows.erase(it);
    // Taking the last row ends the pending state; later calls then return false.
    if (rows.empty()) g_desk.pendingFlag = false;
    return true;
}

int DesktopPendingCount() {
    return static_cast<int>(g_desk.pending.size());
}

bool IsDesktopPending() {
    return g_desk.pendingFlag;
}

const std::vector<uint32_t>& DesktopReopenList() {
    return g_desk.reopen;
}

void ApplyDesktop(const DesktopFile& file) {
    // A file saved for another player is ignored entirely. The newbie layout belongs to nobody, so
    // its serial is not compared.
    if (file.serial != playerSerial() && !g_desk.newbie) return;
    // Raised before any record is applied, so code that runs while windows are opening already
    // sees the desktop as pending.
    g_desk.pendingFlag = true;
    g_desk.pending.clear();
    for (const DesktopRecord& rec : file.records) applyRecord(rec);
    // If every window opened at once, there is nothing to wait for.
    if (g_desk.pending.empty()) g_desk.pendingFlag = false;
}

DesktopFile CollectDesktop() {
    DesktopFile file;
    file.serial = playerSerial();
    // Each gump gives at most one record, from the first branch that matches. Containers and
    // spellbooks are left to collectContainers, which needs its own order.
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
        if (g->IsPaperdollGump() && ownedByPlayer(g))
            file.records.push_back(placeOf(DSK_PAPERDOLL, g));
        else if (g->IsStatusGump() && ownedByPlayer(g))
            file.records.push_back(placeOf(DSK_STATUS, g));
        else if (g->IsTextGump())
            file.records.push_back(placeOf(DSK_TEXT, g));
        else if (g->IsSpellIconGump() && g_makers.spellOf != nullptr) {
            DesktopRecord icon = placeOf(DSK_SPELLICON, g);
            icon.number = g_makers.spellOf(g);
            file.records.push_back(icon);
        } else if (g->IsSkillGump() && g == CGumpManager::Singletons().skills)
            // Another mobile's list is no window of the player's to bring back.
            file.records.push_back(placeOf(DSK_SKILLS, g));
        else if (g->IsOptionsGump())
            file.records.push_back(placeOf(DSK_CLIENTCFG, g));
        else if (g->IsFightingGump())
            file.records.push_back(placeOf(DSK_FIGHTING, g));
        else if (g->IsGMChatGump())
            collectMessengerPlace(file, kDesktopGMChat, DSK_GMCHAT);
        else if (g->IsRadarGump())
            file.records.push_back(placeOf(DSK_RADAR, g));
    }
    collectMessengerPlace(file, kDesktopWebPage, DSK_WEBPAGE);
    collectMessengerPlace(file, kDesktopMessageList, DSK_MESSAGELIST);
    DesktopRecord chat;
    chat.tag = DSK_CHAT;
    std::copy(g_desk.chatPlace, g_desk.chatPlace + kChatValues, chat.values);
    // The saved values go in first and the service may overwrite them. Its result, not the loaded
    // word, decides whether the chat counts as open.
    if (g_places.save != nullptr) chat.values[kOpenChat] = g_places.save(kDesktopChat, chat.values) ? 1 : 0;
    file.records.push_back(chat);
    DesktopRecord window;
    window.tag = DSK_WINDOWEX;
    window.values[0] = g_GameAreaOffsetX;
    window.values[1] = g_GameAreaOffsetY;
    if (GetGumpAppServices().getMainWindowPos != nullptr)
        GetGumpAppServices().getMainWindowPos(&window.values[2], &window.values[3]);
    // These two come back as the client size in applyWindow, which rejects anything below 640 by
    // 480.
    window.values[4] = g_GameAreaWidth;
    window.values[5] = g_GameAreaHeight;
    file.records.push_back(window);
    collectContainers(file);
    DesktopRecord help;
    help.tag = DSK_HELPTEXT;
    help.x = g_desk.helpX;
    help.y = g_desk.helpY;
    file.records.push_back(help);
    return file;
}

// Also serves a container the player opened by hand: if its serial was waiting, it gets its saved
// place and is not requested again.
bool OnContainerGumpOpened(uint32_t serial, CGump* container, CGump* spellbook) {
    auto& list = g_desk.reopen;
    const auto it = std::find(list.begin(), list.end(), serial);
    if (it == list.end()) return false;
    // The tries belong to the front serial. When a later one opens first, the front keeps its
    // count.
    if (it == list.begin()) g_desk.reopenTries = 0;
    list.erase(it);
    if (list.empty()) g_bContainerReopenPending = false;
    // Rows are matched by serial and only read here; they stay in the table.
    for (const DesktopPendingRow& row : g_desk.pending) {
        if (row.serial != serial) continue;
        CGump* gump = spellbook != nullptr ? spellbook : container;
        if (gump == nullptr) continue;
        gump->SetPosition(row.x, row.y);
        gump->minimized = row.minimised ? 1 : 0;
        // The newbie desktop's places were made for no screen in particular.
        if (g_desk.newbie && spellbook == nullptr) gump->PlaceBesideGameArea();
    }
    return true;
}

// Meant to be called repeatedly; calls less than 3 seconds after the last accepted one return at
// once. A requested serial stays at the front until OnContainerGumpOpened removes it. Without an
// answer it is requested on three turns, and on the fourth it is reported and dropped, and the
// same call goes on to the next serial.
void ReopenNextContainer() {
    const int64_t now = plat::wallTime();
    if (now - g_desk.lastReopen < kReopenInterval) return;
    g_desk.lastReopen = now;
    if (!g_bInWorld || !g_pPlayerObject) {
        ClearReopenList();
        return;
    }
    auto& list = g_desk.reopen;
    while (!list.empty()) {
        const uint32_t serial = list.front();
        CDynamicItem* object = CObjectManager::FindObject(serial);
        // The item must still be known and carried. One that was dropped or traded away in the
        // meantime leaves the list without a request.
        if (object != nullptr && object->IsInside(g_pPlayerObject.get()) &&
            g_desk.reopenTries < kReopenTries) {
            ++g_desk.reopenTries;
            sendSerial(PacketManager::SendDoubleClick, serial);
            // One request per turn; the rest of the list waits for the next interval.
            return;
        }
        if (object != nullptr && g_desk.reopenTries >= kReopenTries)
            VHReport::warning("ReopenNextContainer: the server did not open container 0x%08X; given up.\n",
                              serial);
        list.erase(list.begin());
        g_desk.reopenTries = 0;
    }
    // Reached only when the list has run empty.
    g_bContainerReopenPending = false;
}

void ClearReopenList() {
    g_desk.reopen.clear();
    g_desk.reopenTries = 0;
    g_bContainerReopenPending = false;
}

void ResetDesktop() {
    // The makers and place services lie outside this state and stay registered.
    g_desk = DesktopState();
    g_bContainerReopenPending = false;
    // Only the pointer is cleared; the window itself is not deleted here.
    FightingGumpPtr = nullptr;
}

const DesktopRequests& CGumpManager::GetDesktopRequests() {
    return g_desk.requests;
}

void CGumpManager::LoadDesktopFiles() {
    // Starts the interval now, so the first container request comes no sooner than 3 seconds after
    // loading.
    g_desk.lastReopen = plat::wallTime();
    g_desk.requests = DesktopRequests();
    CApp::LoadMacros();
    // The character's groups, before the names they arrange.
    if (GumpWindows().loadSkillGroups != nullptr) GumpWindows().loadSkillGroups();
    LoadSkillNames();
    LoadCharacterDataFromApp();
    std::string bytes;
    std::string name = desktopPath();
    // Three sources are tried in turn: the name from desktopPath, the slot's file, then the newbie
    // layout.
    bool found = !name.empty() && ReadGameFile(name, &bytes);
    if (!found) {
        const int slot = g_ConfigOptions.defaultChar;
        name = slot >= 0 && slot < 5 ? "desktop.vh" + std::to_string(slot + 1) : std::string();
        found = !name.empty() && ReadGameFile(name, &bytes);
    }
    // Cleared before the newbie file is tried, so a second load does not inherit the first one's
    // mode, even when no file is found.
    g_desk.newbie = false;
    g_desk.placePaperdoll = false;
    if (!found) {
        name = kNewbieDesktop;
        if (!ReadGameFile(name, &bytes)) return;
        g_desk.newbie = true;
        g_desk.placePaperdoll = true;
        g_ConfigOptions.newbieDesktop = true;
        // The newbie layout fits the main window to the desktop, which full screen cannot.
        g_desk.requests.maximised = true;
        if (GetGumpAppServices().switchToWindowed != nullptr) GetGumpAppServices().switchToWindowed();
    }
    CGumpManager::LoadDesktop(bytes, name.c_str());
}

void CGumpManager::LoadDesktop(std::string_view bytes, const char* name) {
    DesktopFile file;
    std::vector<std::string> warnings;
    const bool ok = ParseDesktop(bytes, &file, &warnings);
    for (const std::string& w : warnings)
        VHReport::warning("CGumpManager::LoadDesktop: '%s': %s\n", name, w.c_str());
    // A cut-off record still leaves ok true, so the windows before it are restored; only a missing
    // serial stops the load.
    if (ok) ApplyDesktop(file);
}

void CGumpManager::SaveDesktop() {
    // Without a player there is no serial to write and no way to tell which windows are the
    // player's.
    if (!g_bInWorld || !g_pPlayerObject) return;
    CApp::SaveMacros();
    // The target is the first choice of desktopPath, not the file that was loaded. A character
    // that started from the newbie layout therefore gets a file of its own at the first save.
    const std::string name = desktopPath();
    if (name.empty()) return;
    WriteUserFile(name, WriteDesktop(CollectDesktop()), "CGumpManager::SaveDesktop");
}
