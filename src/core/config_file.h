// The configuration files: "vh.cfg" (found through the file manager's search paths), the login
// server file, and the per-character copy under the Desktop folder. Lines are key=value; the
// writers change one line in place and replace the file atomically. Passwords are never written:
// the account and character passwords live in the secret store (core/secret_store.h), the filter
// password only as a salted digest there; a password an old file holds is moved there when read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every key of the directive table, in table order.
// clang-format off
#define VH_CONFIG_DIRECTIVES(X)                                                                          \
    X(Sound) X(Music) X(ObscenityFilter) X(FrameCounter) X(FullScreen) X(GDIFullScreen) X(ShowIntroAnim) \
    X(use565) X(autoLogIn) X(OrderCacheOnStartup) X(RememberAcctPW) X(UseVerData) X(JournalSaveUnicode)  \
    X(NotorietyQuery) X(UseCircleTrans) X(FilterPWOn) X(Footsteps) X(ShowTips) X(ScaleBarkTimes)         \
    X(FrameSkipping) X(AllowPathfind) X(HoldTabForCombat) X(OffsetGumps) X(AutoArrangeMinimized)         \
    X(UnicodeSpeech) X(Sound8Bit) X(ReverseSpeakers) X(ChatAntiAlias) X(AssumePlayAsGhost)               \
    X(UseToolTips) X(CensorFlesh) X(CensorBlood) X(ColoredLighting) X(ShadedFonts) X(ClientFirstLaunch)  \
    X(ShowIncomingNames) X(StatReport) X(DarkNights) X(AlwaysRun) X(NewbieDesktop) X(FilterWeather)      \
    X(TreeCanopies) X(Desolation) X(CombatMusic) X(ColorOutOfRange) X(GlobalQueue) X(EnableMessenger)    \
    X(VHMessengerPing) X(PopupHelpEnabled) X(PopupHelpSticky) X(TranslationServer)                       \
    X(TranslationServerAutomatic) X(AllowWindowResize) X(PopupHelpPersistant) X(HdUsage) X(PageFlip)     \
    X(MouseThread) X(Mouse) X(OrderCache) X(CacheSize) X(SoundVol) X(MusicVol) X(CircleTransRadius)      \
    X(LastTip) X(CurrentVer) X(BarkTimeModifier) X(AltKeyModNum) X(ChatFontNumber) X(ChatSpaceWidth)     \
    X(BarkFontNumber) X(ToolTipFont) X(ToolTipPreDelay) X(PopupHelpPreDelay) X(PopupHelpTextFont)        \
    X(PartyMessageColor) X(SpamLimit) X(SkillReportDiff) X(LastServerID) X(ClientLogin) X(NextLoginKey)  \
    X(DefaultChar) X(CombatHueColor) X(ChatColorSelfText) X(ChatColorSelfName) X(ChatColorOpsText)       \
    X(ChatColorOpsName) X(ChatColorMutedText) X(ChatColorMutedName) X(ChatColorText) X(ChatColorName)    \
    X(ChatColorMenuOption) X(ChatColorInput) X(ChatColorSystemMessage)                                   \
    X(ChatColorConferenceMenuBackground) X(ChatColorCommandMenuBackground)                               \
    X(ChatColorUserListBackground) X(ChatColorTextBackground) X(ChatColorInputBackground)                \
    X(ChatColorDialogBackground) X(ProfileColor1) X(ProfileColor2) X(ToolTipTextColor)                   \
    X(PopupHelpTextColor) X(CensoredBloodColor) X(HighlightColorInnocent) X(HighlightColorFriend)        \
    X(HighlightColorCanAttack) X(HighlightColorCriminal) X(HighlightColorEnemy)                          \
    X(HighlightColorMurderer) X(CdRomDataPath) X(PlayerName) X(Password) X(FilterPassword) X(AcctID)     \
    X(AcctLastName) X(AcctPassword) X(FullScreenRes) X(GamePlayWindowSize) X(LoginServerFile)            \
    X(JournalSaveFile) X(FileManagerAddSearchPath) X(TranslationServerTranslatorName)                    \
    X(TranslationServerParlexNFWMarker) X(TranslationServerParlexTopicalGlossaries)                      \
    X(TranslationServerParlexDocumentType) X(LoginServer) X(BackupLoginServer)                           \
    X(TranslationServerIPAddress) X(EditServer) X(UserCentral) X(CircleTransPos) X(ObsceneWord)          \
    X(SavePassword) X(UserLanguageCodeString) X(SaveJournal) X(GMHelpQueueLinesPerRequest)               \
    X(GMHelpQueueMaxCharactersPerLine) X(SaveDesktop) X(CancelGumpOpen) X(Season) X(NumPassTries)            \
    X(AccountWebPage) X(AccountToolPage) X(AccountSitePage) X(RegistrationPage) X(SupportPage)              \
    X(GlobalQueueHost) X(GlobalQueuePath) X(TranslationServerProgram)
// clang-format on

enum class Directive : uint8_t {
    None,
#define VH_DIRECTIVE_ENUM(name) name,
    VH_CONFIG_DIRECTIVES(VH_DIRECTIVE_ENUM)
#undef VH_DIRECTIVE_ENUM
};

// Case-insensitive, first match; Directive::None for a key not in the table.
Directive findDirective(std::string_view key);
const char* directiveName(Directive directive);
// AcctPassword, Password and FilterPassword: never written to a file.
bool isPasswordDirective(Directive directive);

// Splits a line as the reader does: the key is the first token delimited by blank, tab, LF, CR,
// form feed or '='; the value starts right after the character that ended the key, skips tabs,
// LF, CR and form feeds, and runs to the next of them (so blanks stay in it). False without a key;
// the value may be empty.
bool splitConfigLine(std::string_view line, std::string_view* key, std::string_view* value);

// The lines of a configuration file's text; a line ends at CR, LF or CR LF. Each holds its text
// without its end, where it begins, and where the next one begins.
struct ConfigFileLine {
    std::string_view text;
    size_t begin = 0;
    size_t end = 0;
};
std::vector<ConfigFileLine> splitConfigFileLines(std::string_view text);

// A configured colour: "#rrggbb" or a decimal 0xRRGGBB, as 5-5-5; a text starting with '-' is
// its (negative) number unchanged.
int32_t ParseConfigColor(const char* text);

// The settings the reader sets, with the values they have before any file is read. The option
// tables and the managers that act on them later (sound, popup help, chat, the windows) take them
// from here; what a manager must know at once the reader also hands to it.
struct ConfigOptions {
    bool sound = true, music = true, obscenityFilter = true, frameCounter = false, fullScreen = false;
    bool gdiFullScreen = false, showIntroAnim = false, use565 = false, autoLogIn = false;
    bool orderCacheOnStartup = false, rememberAcctPW = false, useVerData = true, journalSaveUnicode = false;
    bool notorietyQuery = true, useCircleTrans = false, filterPWOn = false, footsteps = true, showTips = true;
    bool scaleBarkTimes = true, frameSkipping = false, allowPathfind = true, holdTabForCombat = true;
    bool offsetGumps = true, autoArrangeMinimized = true, unicodeSpeech = false, sound8Bit = false;
    bool reverseSpeakers = false, chatAntiAlias = false, assumePlayAsGhost = true, useToolTips = true;
    bool censorFlesh = false, censorBlood = false, coloredLighting = true, shadedFonts = false;
    bool clientFirstLaunch = true, showIncomingNames = true, statReport = true, darkNights = false;
    bool alwaysRun = false, newbieDesktop = false, filterWeather = false, treeCanopies = false;
    bool desolation = true, combatMusic = true, colorOutOfRange = true, globalQueue = false;
    bool enableMessenger = true, vhMessengerPing = true, popupHelpEnabled = true, popupHelpSticky = false;
    bool translationServer = true, translationServerAutomatic = true, allowWindowResize = true;
    bool popupHelpPersistant = true, pageFlip = true, mouseThread = true, saveJournal = false;

    int32_t hdUsage = 1, cacheSize = 0, soundVol = 255, musicVol = 255, circleTransRadius = 64;
    int32_t lastTip = -1, currentVer = -1, barkTimeModifier = 100, altKeyModNum = -1, chatFontNumber = 2;
    int32_t chatSpaceWidth = 6, barkFontNumber = 0, toolTipFont = 1, toolTipPreDelay = 1000;
    int32_t popupHelpPreDelay = 1000, popupHelpTextFont = 1, partyMessageColor = 368, spamLimit = 30;
    int32_t skillReportDiff = 1, lastServerID = 0, clientLogin = 0, defaultChar = 0;
    uint8_t nextLoginKey = 0;

    int32_t combatHueColor = 0, chatColorSelfText = 0x7FFF, chatColorSelfName = 0x3DEF;
    int32_t chatColorOpsText = 0x7C1F, chatColorOpsName = 0x3C0F, chatColorMutedText = 0x001F;
    int32_t chatColorMutedName = 0x000F, chatColorText = 0x7FE0, chatColorName = 0x3DE0;
    int32_t chatColorMenuOption = 0x7FE0, chatColorInput = 0x7BDE, chatColorSystemMessage = 0x03E0;
    int32_t chatColorConferenceMenuBackground = 0x0C63, chatColorCommandMenuBackground = 0x0C63;
    int32_t chatColorUserListBackground = 0, chatColorTextBackground = 0, chatColorInputBackground = 0;
    int32_t chatColorDialogBackground = 0, profileColor1 = 2144, profileColor2 = 2144,
            toolTipTextColor = 0x7FFF;
    int32_t popupHelpTextColor = 0x7FFF, censoredBloodColor = 992;
    // Notoriety 1 to 6: innocent, friend, can attack, criminal, enemy, murderer.
    std::array<int32_t, 6> notorietyColors{};
    std::array<int32_t, 6> highlightHues{89, 63, 946, 946, 144, 34};

    // The character, account and password texts hold at most 31 characters.
    std::string playerName = "VH Player", password, acctId, acctLastName, acctPassword;
    // The filter options' password, only as its salted digest (core/secret_digest.h); empty for none.
    std::string filterPasswordDigest;
    // An old file's password that the secret store would not take keeps its line in that file.
    bool passwordLineKept = false, filterPasswordLineKept = false;
    std::string cdRomDataPath, fullScreenRes = "640x480", gamePlayWindowSize = "640x480", journalSaveFile;
    // Where a blocked account is sent to read why; each shard family has its own.
    std::string accountWebPage = "https://example.net/account";
    // The log-in screens' web pages.
    std::string accountToolPage = "https://example.net/account/tool",
                accountSitePage = "https://example.net/", registrationPage = "https://example.net/register",
                supportPage = "https://example.net/support";
    // The global queue's server list: an HTTP host on port 80 and the path its query is added to.
    std::string globalQueueHost = "queue.example.net", globalQueuePath = "/servers?";
    // The options window's language choice; no key reads it back.
    std::string language = "English";
    std::optional<std::string> loginServerFile;
    std::string translatorName, parlexNFWMarker, parlexTopicalGlossaries, parlexDocumentType;
    // The translation server's program: a name in the install folder, or a path.
    std::string translationServerProgram;

    // The translation client's state as the reader leaves it.
    bool translationAutomatic = true, translationManual = false;
    uint32_t translationServerAddress = 0x7F000001;
    uint16_t translationServerPort = 28888;
    // Zero when none is configured.
    uint32_t editServerAddress = 0;
    uint16_t editServerPort = 0;
    std::array<int32_t, 5> userCentral{};
    int32_t circleTransX = 0, circleTransY = 0;

    // The live popup-help and tool-tip state that some keys set besides their option.
    bool popupHelpStateEnabled = true, popupHelpStatePersistent = true, popupHelpStateSticky = false;
    int32_t popupHelpStateDelay = 1000, popupHelpStateFont = 1, popupHelpStateColor = 0x7FFF;
    int32_t toolTipStateFont = 1;
    uint16_t partyHue = 368;

    bool popupHelpEnabledGiven = false, popupHelpStickyGiven = false, gdiFullScreenGiven = false;

    // Set by the account log-in window while RememberAcctPW is off.
    bool doNotStorePasswords = false;
    // The shard in play, set by the log-in flow; with the character name it selects the
    // per-character file.
    std::string shardName;
};

extern ConfigOptions g_ConfigOptions;

struct LoginServerEntry {
    // A host name still to be resolved by the log-in flow; empty for a numeric entry.
    std::optional<std::string> host;
    uint32_t address = 0; // first octet in the most significant byte
    uint16_t port = 0;
};

constexpr size_t kMaxLoginServers = 8;

struct LoginServerLists {
    std::vector<LoginServerEntry> main;
    std::vector<LoginServerEntry> backup;
    int currentIndex = -1;
};

extern LoginServerLists g_LoginServers;

namespace CApp {
void readConfig(const char* path, bool perCharacter);
}

void parseConfigDirective(Directive directive, const char* value, bool perCharacter);

// Told of a directive, once its value is in the options, that the managers above the foundation must
// know at once: the game view's size, the circle of transparency, the range colour. The application
// installs it before it reads a file; without it only the options change.
using ConfigDirectiveHook = void (*)(Directive directive);
void SetConfigDirectiveHook(ConfigDirectiveHook hook);
// Rewrites the first line with that key, or appends one, in the per-character file when a character
// is known, else in "vh.cfg".
void saveConfigDirective(Directive directive, const char* value);
void saveGlobalConfigDirective(Directive directive, const char* value);
// The first word of the last line with that key; false when there is none.
bool getVHCfgDirective(Directive directive, std::string* out);

// Replaces the file name (as the program names it) by bytes, in the user's folder when there is one
// (its path goes to *path): a temporary file beside it is written, flushed to disk and renamed over
// it, so a crash or a full disk leaves the old file whole. A first copy of the install's file takes
// that file's permissions.
enum class ConfigReplace { Done, CannotCreate, CannotWrite };
ConfigReplace replaceConfigFile(const std::string& name, std::string_view bytes, std::string* path = nullptr);

// The password that guards the filter options: set (an empty one removes it) and checked against
// its digest. Without one set, only the empty text matches.
void SetFilterPassword(std::string_view password);
bool IsFilterPassword(std::string_view password);

// Four dotted groups of one to three digits (each at most 255), a comma and a port of four or five
// digits (at most 65535), and nothing numeric after it.
bool IsNumericAddress(const char* text);
// "host[,port]": the host resolved (successive calls cycle through its addresses), octets most
// significant first. An unresolved host leaves a to d unchanged; port is always set.
void ResolveHostPort(const char* text, int* a, int* b, int* c, int* d, int* port);
