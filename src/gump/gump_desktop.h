// The desktop of one character: which windows were open, where, and the main window's place. Saved
// at log-out and quit, read when the world is entered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CGump;

enum DesktopTag : uint8_t {
    DSK_PAPERDOLL,
    DSK_STATUS,
    DSK_TEXT,
    DSK_CONTAINER,
    DSK_SKILLS,
    DSK_SPELLBOOK,
    DSK_CLIENTCFG,
    DSK_FIGHTING,
    DSK_SPELLICON,
    DSK_HELPTEXT,
    DSK_CHAT,
    DSK_WINDOW,
    DSK_GMCHAT,
    DSK_WEBPAGE,
    DSK_MESSAGELIST,
    DSK_RADAR,
    DSK_WINDOWEX
};

// One record of the file with every field its tag may carry.
struct DesktopRecord {
    uint8_t tag = 0;
    int32_t x = 0, y = 0;
    uint8_t minimised = 0;
    uint16_t width = 0, height = 0;
    uint32_t serial = 0;
    uint8_t page = 0;       // spellbook
    uint8_t number = 0;     // spell icon; the radar's small flag; the window's maximised flag
    int32_t values[8] = {}; // the i32 fields of tags 10 to 14, 11 and 16
};

struct DesktopFile {
    uint32_t serial = 0;
    std::vector<DesktopRecord> records;
};
// Reads the file's records; a record cut short ends the file and is dropped, with a warning.
bool ParseDesktop(std::string_view bytes, DesktopFile* out, std::vector<std::string>* warnings);
std::string WriteDesktop(const DesktopFile& file);

// A window the server has still to open, with its saved place.
struct DesktopPendingRow {
    uint8_t tag = 0;
    uint32_t serial = 0;
    bool minimised = false;
    uint8_t page = 0;
    uint16_t width = 0, height = 0;
    int32_t x = 0, y = 0;
};
constexpr int kMaxPendingRows = 50;
// The first row of the tag leaves the table; false when there is none.
bool TakeDesktopPendingRow(uint8_t tag, DesktopPendingRow* row);
int DesktopPendingCount();
bool IsDesktopPending();
// The newbie desktop asks once that the player's next paperdoll stand beside the game area; true
// (and the request gone) when it did.
bool TakeDesktopPaperdollPlacement();

// The server opened a container or spellbook window; true when the serial was waiting to reopen.
bool OnContainerGumpOpened(uint32_t serial, CGump* container, CGump* spellbook);
// The serials still to reopen, in order.
const std::vector<uint32_t>& DesktopReopenList();

// Applies the records read from a file to the desktop (opening, asking and placing).
void ApplyDesktop(const DesktopFile& file);
// The records that the open windows give.
DesktopFile CollectDesktop();

// The windows the desktop opens that have not landed; each stays null until its window does.
struct DesktopWindowMakers {
    CGump* (*fighting)(int32_t x, int32_t y) = nullptr;
    CGump* (*spellIcon)(int32_t x, int32_t y, uint8_t spell) = nullptr;
    CGump* (*status)(int32_t x, int32_t y, bool minimised) = nullptr;
    // The spell a spell icon casts, for its record.
    uint8_t (*spellOf)(const CGump* icon) = nullptr;
    // The next skill list opens the skills window, which takes its record's place.
    void (*requestSkills)() = nullptr;
};
void SetDesktopWindowMakers(const DesktopWindowMakers& makers);
// The windows above the gump framework whose saved places the desktop carries. Values are the
// record's: the chat's x, y, width, height, side panel, bottom panel, minimised, open; a messenger
// window's x, y, width, height, minimised, open; the GM chat's the same.
enum DesktopPlaceKind : uint8_t { kDesktopChat, kDesktopWebPage, kDesktopMessageList, kDesktopGMChat };
struct DesktopPlaceServices {
    // The values become the window's saved place; an open word asks for the window again.
    void (*load)(DesktopPlaceKind kind, const int32_t* values) = nullptr;
    // The window's place (the saved one while it is closed) into values; true while it is open.
    bool (*save)(DesktopPlaceKind kind, int32_t* values) = nullptr;
};
void SetDesktopPlaceServices(const DesktopPlaceServices& services);

// A window's installer changes its own maker and keeps the others.
const DesktopWindowMakers& GetDesktopWindowMakers();
// The fighting-style window while it is open.
extern CGump* FightingGumpPtr;

namespace CGumpManager {
// Reads a desktop file's bytes and applies it; name is for the reports.
void LoadDesktop(std::string_view bytes, const char* name);
} // namespace CGumpManager

// Back to the start: nothing pending, nothing to reopen.
void ResetDesktop();
