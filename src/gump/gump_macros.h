// Keyboard macros: the bound keys the main window looks up, the files they are kept in, and the
// player that runs one action per 76 ms tick.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

constexpr int kMaxMacroActions = 10;

struct MacroAction {
    int32_t type = 0; // index into the action names; 0 does nothing
    int32_t argument = 0;
    std::u16string text;
};

// The first five fields are what the key routing compares.
struct MacroRecord {
    explicit MacroRecord(uint32_t key = 0, int ctrlDown = 0, int altDown = 0, int shiftDown = 0,
                         MacroRecord* following = nullptr)
        : vk(key), ctrl(ctrlDown), alt(altDown), shift(shiftDown), next(following) {}
    uint32_t vk = 0;
    int ctrl = 0;
    int alt = 0;
    int shift = 0;
    MacroRecord* next = nullptr;
    uint32_t keyData = 0; // the scan code in bits 16 to 23
    int32_t actionCount = 0;
    MacroAction actions[kMaxMacroActions];
};

// The action types by name, as the macro file stores them.
enum MacroActionType : int32_t {
    MA_NULL,
    MA_Say,
    MA_Emote,
    MA_Whisper,
    MA_Yell,
    MA_Walk,
    MA_WarPeace,
    MA_Paste,
    MA_Open,
    MA_Close,
    MA_Minimize,
    MA_Maximize,
    MA_OpenDoor,
    MA_UseSkill,
    MA_LastSkill,
    MA_CastSpell,
    MA_LastSpell,
    MA_LastObject,
    MA_Bow,
    MA_Salute,
    MA_QuitGame,
    MA_AllNames,
    MA_LastTarget,
    MA_TargetSelf,
    MA_ArmDisarm,
    MA_WaitForTarg,
    MA_TargetNext,
    MA_AttackLast,
    MA_Delay,
    MA_CircleTrans,
    MA_Command,
    MA_CloseGumps,
    MA_AlwaysRun,
    MA_SaveDesktop,
    MA_KillGumpOpen,
    MA_WresDisarm,
    MA_WresStun,
    MA_SetUpdateRange,
    MA_ModifyUpdateRange,
    MA_IncreaseUpdateRange,
    MA_DecreaseUpdateRange,
    MA_MaxUpdateRange,
    MA_MinUpdateRange,
    MA_DefaultUpdateRange,
    MA_UpdateRangeInfo,
    MA_EnableRangeColor,
    MA_DisableRangeColor,
    MA_ToggleRangeColor,
    MA_ToggleZoomLock,
    kMacroActionTypes
};

// The windows Open, Close, Minimize and Maximize name.
enum MacroWindow : int32_t {
    MW_Configuration,
    MW_Paperdoll,
    MW_Status,
    MW_Journal,
    MW_Skills,
    MW_Spellbook,
    MW_Chat,
    MW_Backpack,
    MW_Overview,
    MW_Mail,
    MW_PartyManifest,
    MW_PartyChat,
    kMacroWindows
};

const char* MacroActionName(int32_t type);
const char* MacroWindowName(int32_t window);

// The macro list, in the order the macro file gives; it owns its macros.
extern MacroRecord* MacroList;
extern int MacroCount;
// Set to 22 by Arm/Disarm; counted down once per 76 ms tick.
extern int MacroActionDelay;

// The last skill used and the last spell cast, which LastSkill and LastSpell repeat; -1 while
// none. The last object used is the object manager's.
extern int32_t LastSkillUsed;
extern int32_t LastSpellCast;
// A text command on its way to the server: a skill use (0x24, "skill 0") or a cast (0x56, spell
// + 1) becomes the last one.
void NoteMacroTextCommand(uint8_t type, std::string_view text);

void StartMacro(int index);
// Per 76 ms tick: steps the running macro.
void UpdateMacros();
// 1 when the action is done (also when it did nothing), 0 when it cannot be done yet.
int RunMacroAction(MacroRecord* macro, int actionIndex);
bool IsMacroRunning();

namespace CApp {
// Reads "keynames.txt" and "macros.txt" (per-character folder, else global) into the macro list.
void LoadMacros();
// Writes the macro list to "macros.txt" (per-character folder when a character is known); a failure
// is reported and shown, and the list stays as it is.
bool SaveMacros();
} // namespace CApp
void FreeMacros();
// Replaces the macro list by copies of these, in order (the options window's Apply).
void SetMacros(std::vector<MacroRecord> macros);
// The name a macro's key is saved under: the name "keynames.txt" gives its scan code, else the
// system's.
std::string MacroKeyName(uint32_t keyData);

// --- the file forms, apart from where the files lie --------------------------------------------

// Key names by scan code, 0 to 88, as "keynames.txt" gives them.
constexpr int kKeyNames = 89;
struct MacroKeyNames {
    std::string names[kKeyNames];
    bool present[kKeyNames] = {};
};
MacroKeyNames ParseKeyNames(std::string_view fileBytes);

// Parses "macros.txt" into macros; each problem found is one line of warnings.
std::vector<MacroRecord> ParseMacroFile(std::string_view fileBytes, const MacroKeyNames& keys,
                                        std::vector<std::string>* warnings);
MacroAction ParseMacroAction(std::string_view line);
// The file's bytes, with CR LF line ends as text mode writes them.
std::string WriteMacroFile(const MacroRecord* head, const MacroKeyNames& keys);
// The action as the file's text form (name, blank, argument).
std::u16string MacroActionText(const MacroAction& action);

// The spell names a CastSpell line holds: the spell table's, without their power words.
const std::vector<std::string>& MacroSpellNames();

// --- what the actions need of the rooms above ---------------------------------------------------

struct WorldTarget;
class CGump;
class CObj;

struct MacroServices {
    // Speech through the throttle; length counts the terminator.
    void (*speak)(const char16_t* text, int32_t length, int32_t mode) = nullptr;
    // 1 war, 0 peace, -1 toggle.
    void (*setWarMode)(int mode) = nullptr;
    void (*paste)() = nullptr;
    // The last target picked; false when there is none.
    bool (*lastTarget)(WorldTarget* target) = nullptr;
    // Shows the mobile as the current target and makes it the last target.
    void (*openLastTarget)(CObj* mobile) = nullptr;
    // The quit question; yes saves the desktop and leaves.
    void (*askQuit)() = nullptr;
};
void SetMacroServices(const MacroServices& services);

// The windows the actions open that have their own ways in; each stays null until its window
// lands, and the action says so.
struct MacroWindowOpeners {
    void (*mail)() = nullptr;
    void (*partyManifest)() = nullptr;
    void (*partyChat)() = nullptr;
    // The conference chat: raised when open, else asked of the server.
    void (*chat)() = nullptr;
    // The running party chat and message list, for Minimize and Maximize.
    CGump* (*partyChatWindow)() = nullptr;
    CGump* (*messageListWindow)() = nullptr;
    // The skills window: asked for, it opens at the skill list the query brings.
    void (*skills)() = nullptr;
};
void SetMacroWindowOpeners(const MacroWindowOpeners& openers);

// The yes of the quit question: the desktop is saved, the game state reset and the program left.
void SaveDesktopAndQuitCallback(CGump* question);

// Idle again, with no delay, wait or remembered weapon: at start-up and in tests.
void ResetMacroPlayer();
