// parseConfigDirective: every key's value form, default and clamp.
#include "core/config_file.h"

#include "core/config_text.h"
#include "core/file_manager.h"
#include "core/language_translation.h"
#include "core/secret_digest.h"
#include "core/secret_store.h"
#include "platform/ascii.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using config_text::leadingNumber;
using config_text::scanNumbers;
using config_text::wordIs;

namespace {

// Stays null until SetConfigDirectiveHook is called. Directives parsed before that still change
// the options, but nobody is told of them.
ConfigDirectiveHook g_directiveHook = nullptr;

// The managers above the foundation learn of the directive at once, through the application's hook.
void tellManagers(Directive d) {
    // Callers store the option first and call this afterwards, so a hook that reads
    // g_ConfigOptions finds the new value.
    if (g_directiveHook != nullptr) g_directiveHook(d);
}

// These limits count characters without a terminator. A longer value is cut to the limit, not
// rejected.
constexpr size_t kMaxNameLength = 31;
constexpr size_t kMaxCdRomDataPathLength = 259;
constexpr size_t kMaxLongTextLength = 511;

using Options = ConfigOptions;

// Ties a directive to the option member it fills, so that one branch of parseConfigDirective
// serves a whole table. kNumbers and kColors share the int32_t form: the table a row stands in,
// not its type, decides how the text is read.
template <class Field> struct FieldRow {
    Directive directive;
    Field Options::*field;
};

// "on" or "yes" switch these on, any other value off.
constexpr FieldRow<bool> kSwitches[] = {
    {Directive::Sound, &Options::sound},
    {Directive::Music, &Options::music},
    {Directive::ObscenityFilter, &Options::obscenityFilter},
    {Directive::FrameCounter, &Options::frameCounter},
    {Directive::FullScreen, &Options::fullScreen},
    {Directive::ShowIntroAnim, &Options::showIntroAnim},
    {Directive::use565, &Options::use565},
    {Directive::autoLogIn, &Options::autoLogIn},
    {Directive::OrderCacheOnStartup, &Options::orderCacheOnStartup},
    {Directive::RememberAcctPW, &Options::rememberAcctPW},
    {Directive::UseVerData, &Options::useVerData},
    {Directive::JournalSaveUnicode, &Options::journalSaveUnicode},
    {Directive::NotorietyQuery, &Options::notorietyQuery},
    {Directive::UseCircleTrans, &Options::useCircleTrans},
    {Directive::FilterPWOn, &Options::filterPWOn},
    {Directive::Footsteps, &Options::footsteps},
    {Directive::ShowTips, &Options::showTips},
    {Directive::ScaleBarkTimes, &Options::scaleBarkTimes},
    {Directive::FrameSkipping, &Options::frameSkipping},
    {Directive::AllowPathfind, &Options::allowPathfind},
    {Directive::HoldTabForCombat, &Options::holdTabForCombat},
    {Directive::OffsetGumps, &Options::offsetGumps},
    {Directive::AutoArrangeMinimized, &Options::autoArrangeMinimized},
    {Directive::UnicodeSpeech, &Options::unicodeSpeech},
    {Directive::Sound8Bit, &Options::sound8Bit},
    {Directive::ReverseSpeakers, &Options::reverseSpeakers},
    {Directive::ChatAntiAlias, &Options::chatAntiAlias},
    {Directive::AssumePlayAsGhost, &Options::assumePlayAsGhost},
    {Directive::UseToolTips, &Options::useToolTips},
    {Directive::CensorFlesh, &Options::censorFlesh},
    {Directive::CensorBlood, &Options::censorBlood},
    {Directive::ColoredLighting, &Options::coloredLighting},
    {Directive::ShadedFonts, &Options::shadedFonts},
    {Directive::ClientFirstLaunch, &Options::clientFirstLaunch},
    {Directive::ShowIncomingNames, &Options::showIncomingNames},
    {Directive::StatReport, &Options::statReport},
    {Directive::DarkNights, &Options::darkNights},
    {Directive::AlwaysRun, &Options::alwaysRun},
    {Directive::NewbieDesktop, &Options::newbieDesktop},
    {Directive::FilterWeather, &Options::filterWeather},
    {Directive::TreeCanopies, &Options::treeCanopies},
    {Directive::Desolation, &Options::desolation},
    {Directive::CombatMusic, &Options::combatMusic},
    {Directive::ColorOutOfRange, &Options::colorOutOfRange},
};

// The number at the start of the value, stored as it is.
constexpr FieldRow<int32_t> kNumbers[] = {
    {Directive::CacheSize, &Options::cacheSize},
    {Directive::SoundVol, &Options::soundVol},
    {Directive::MusicVol, &Options::musicVol},
    {Directive::CircleTransRadius, &Options::circleTransRadius},
    {Directive::LastTip, &Options::lastTip},
    {Directive::CurrentVer, &Options::currentVer},
    {Directive::BarkTimeModifier, &Options::barkTimeModifier},
    {Directive::AltKeyModNum, &Options::altKeyModNum},
    {Directive::ChatFontNumber, &Options::chatFontNumber},
    {Directive::ChatSpaceWidth, &Options::chatSpaceWidth},
    {Directive::BarkFontNumber, &Options::barkFontNumber},
    {Directive::SpamLimit, &Options::spamLimit},
    {Directive::SkillReportDiff, &Options::skillReportDiff},
    {Directive::ClientLogin, &Options::clientLogin},
};

// These values pass through ParseConfigColor and are stored in its packed form. "#FF8000" gives
// red 31, green 16 and blue 0, so 31 * 1024 + 16 * 32 = 32256 is stored.
constexpr FieldRow<int32_t> kColors[] = {
    {Directive::CombatHueColor, &Options::combatHueColor},
    {Directive::ChatColorSelfText, &Options::chatColorSelfText},
    {Directive::ChatColorSelfName, &Options::chatColorSelfName},
    {Directive::ChatColorOpsText, &Options::chatColorOpsText},
    {Directive::ChatColorOpsName, &Options::chatColorOpsName},
    {Directive::ChatColorMutedText, &Options::chatColorMutedText},
    {Directive::ChatColorMutedName, &Options::chatColorMutedName},
    {Directive::ChatColorText, &Options::chatColorText},
    {Directive::ChatColorName, &Options::chatColorName},
    {Directive::ChatColorMenuOption, &Options::chatColorMenuOption},
    {Directive::ChatColorInput, &Options::chatColorInput},
    {Directive::ChatColorSystemMessage, &Options::chatColorSystemMessage},
    {Directive::ChatColorConferenceMenuBackground, &Options::chatColorConferenceMenuBackground},
    {Directive::ChatColorCommandMenuBackground, &Options::chatColorCommandMenuBackground},
    {Directive::ChatColorUserListBackground, &Options::chatColorUserListBackground},
    {Directive::ChatColorTextBackground, &Options::chatColorTextBackground},
    {Directive::ChatColorInputBackground, &Options::chatColorInputBackground},
    {Directive::ChatColorDialogBackground, &Options::chatColorDialogBackground},
    {Directive::ProfileColor1, &Options::profileColor1},
    {Directive::ProfileColor2, &Options::profileColor2},
    {Directive::ToolTipTextColor, &Options::toolTipTextColor},
    {Directive::PopupHelpTextColor, &Options::popupHelpTextColor},
    {Directive::CensoredBloodColor, &Options::censoredBloodColor},
};

// maxLength is handed to substr, which stops at the end of the text, so std::string::npos means
// the value is stored uncut.
struct TextRow {
    Directive directive;
    std::string Options::*field;
    size_t maxLength;
};

// A row here only stores the text. Keys that need more, such as JournalSaveFile or the translation
// texts, get it from afterText, which receives the text already cut.
constexpr TextRow kTexts[] = {
    {Directive::CdRomDataPath, &Options::cdRomDataPath, kMaxCdRomDataPathLength},
    {Directive::PlayerName, &Options::playerName, kMaxNameLength},
    {Directive::AcctID, &Options::acctId, kMaxNameLength},
    {Directive::AcctLastName, &Options::acctLastName, kMaxNameLength},
    {Directive::FullScreenRes, &Options::fullScreenRes, kMaxLongTextLength},
    {Directive::GamePlayWindowSize, &Options::gamePlayWindowSize, kMaxLongTextLength},
    {Directive::JournalSaveFile, &Options::journalSaveFile, std::string::npos},
    {Directive::AccountWebPage, &Options::accountWebPage, kMaxLongTextLength},
    {Directive::AccountToolPage, &Options::accountToolPage, kMaxLongTextLength},
    {Directive::AccountSitePage, &Options::accountSitePage, kMaxLongTextLength},
    {Directive::RegistrationPage, &Options::registrationPage, kMaxLongTextLength},
    {Directive::SupportPage, &Options::supportPage, kMaxLongTextLength},
    {Directive::GlobalQueueHost, &Options::globalQueueHost, kMaxLongTextLength},
    {Directive::GlobalQueuePath, &Options::globalQueuePath, kMaxLongTextLength},
    {Directive::TranslationServerTranslatorName, &Options::translatorName, std::string::npos},
    {Directive::TranslationServerParlexNFWMarker, &Options::parlexNFWMarker, std::string::npos},
    {Directive::TranslationServerParlexTopicalGlossaries, &Options::parlexTopicalGlossaries,
     std::string::npos},
    {Directive::TranslationServerParlexDocumentType, &Options::parlexDocumentType, std::string::npos},
    {Directive::TranslationServerProgram, &Options::translationServerProgram, std::string::npos},
};

// The position in this array is the index into notorietyColors and highlightHues: Innocent is 0,
// Murderer is 5. Reordering the entries would give the colours to other notorieties.
constexpr Directive kHighlights[] = {
    Directive::HighlightColorInnocent, Directive::HighlightColorFriend, Directive::HighlightColorCanAttack,
    Directive::HighlightColorCriminal, Directive::HighlightColorEnemy,  Directive::HighlightColorMurderer,
};

// Returns the first matching row, or nullptr when the table has none. The pointer leads into the
// table itself, so it stays valid after the span is gone. Callers must spell out Row, because it
// can't be deduced from a plain array through the conversion to a span.
template <class Row> const Row* findRow(std::span<const Row> rows, Directive d) {
    const auto it = std::find_if(rows.begin(), rows.end(), [d](const Row& r) { return r.directive == d; });
    return it == rows.end() ? nullptr : &*it;
}

// The three "on" tests build on each other, and a key's choice among them matters: "true" switches
// on a key read with switchOnTrue but leaves one read with switchOn off.
bool switchOn(std::string_view v) {
    return wordIs(v, "on") || wordIs(v, "yes");
}

// Widens switchOn by one word. "1" still counts as off here.
bool switchOnTrue(std::string_view v) {
    return switchOn(v) || wordIs(v, "true");
}

// The widest of the "on" tests, accepting "on", "yes", "true" and "1".
bool switchPlus(std::string_view v) {
    return switchOnTrue(v) || wordIs(v, "1");
}

// Not the opposite of switchPlus: a word such as "maybe" satisfies neither. AllowWindowResize and
// PopupHelpPersistant rely on that gap to treat unknown words in their own way.
bool switchPlusOff(std::string_view v) {
    return wordIs(v, "off") || wordIs(v, "no") || wordIs(v, "false") || wordIs(v, "0");
}

// Keeps the font within 0 to 2: -1 becomes 0, 1 stays 1 and 7 becomes 2.
int32_t clampFont(int32_t font) {
    return font < 0 ? 0 : font >= 3 ? 2 : font;
}

// Packs the first part into the top byte, so 127, 0, 0, 1 gives 0x7F000001.
uint32_t addressOf(int32_t a, int32_t b, int32_t c, int32_t d) {
    // The masks keep a part above 255 from spilling into its neighbour; 256 counts as 0. The cast
    // comes before the shift so that a first part of 128 or more is not shifted into a sign bit.
    return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(b & 0xFF) << 16) |
           (static_cast<uint32_t>(c & 0xFF) << 8) | static_cast<uint32_t>(d & 0xFF);
}

// A numeric "a.b.c.d,port" into address and port; only for texts IsNumericAddress accepts.
void parseNumericAddress(std::string_view v, uint32_t* address, uint16_t* port) {
    // Starting from zeros gives a defined address and port even when a number is not filled in.
    int32_t f[5] = {};
    // The separator text holds one character for each gap between the numbers: three dots, then
    // the comma before the port.
    scanNumbers(v, "...,", f);
    *address = addressOf(f[0], f[1], f[2], f[3]);
    *port = static_cast<uint16_t>(f[4]);
}

// Only adds to the list; nothing is looked up on the network here. An entry carries either a
// numeric address with its port or the text as given.
void addLoginServer(std::vector<LoginServerEntry>& list, const char* value) {
    // Once the list is full, further entries are dropped silently, so the earliest lines win.
    if (list.size() >= kMaxLoginServers) return;
    LoginServerEntry entry;
    if (IsNumericAddress(value)) {
        parseNumericAddress(value, &entry.address, &entry.port);
    } else {
        // The whole text goes into host, including a port if one is written there; address and
        // port keep their defaults.
        entry.host = value;
    }
    list.push_back(std::move(entry));
}

// The last stop of the chain that starts in parseAddressOrText. A directive that reaches the
// default here has no effect.
void parseSwitchPlus(Options& o, Directive d, std::string_view v) {
    switch (d) {
    case Directive::EnableMessenger:
        o.enableMessenger = switchOnTrue(v);
        break;
    case Directive::VHMessengerPing:
        o.vhMessengerPing = switchOnTrue(v);
        break;
    case Directive::PopupHelpEnabled:
        o.popupHelpEnabled = switchPlus(v);
        // The popup help state mirrors the option, so both must change together. The Given flag
        // records that the line was present, even when it says "off".
        o.popupHelpStateEnabled = o.popupHelpEnabled;
        o.popupHelpEnabledGiven = true;
        break;
    case Directive::PopupHelpSticky:
        o.popupHelpSticky = switchPlus(v);
        // Unlike PopupHelpEnabled, the Given flag is raised only by an "on" value; an "off" line
        // leaves it as it was.
        if (o.popupHelpSticky) o.popupHelpStickyGiven = true;
        break;
    case Directive::TranslationServer:
        o.translationServer = switchPlus(v);
        // Works in one direction: an "off" value clears the option but sends nothing to the
        // client.
        if (o.translationServer) TranslationClient().enable();
        break;
    case Directive::TranslationServerAutomatic:
        o.translationServerAutomatic = switchPlus(v);
        // After this line the automatic and manual modes are exact opposites, whatever they were
        // before.
        o.translationAutomatic = o.translationServerAutomatic;
        o.translationManual = !o.translationServerAutomatic;
        break;
    case Directive::AllowWindowResize:
        // Both word lists are tested so that an unknown word leaves the current setting alone
        // instead of switching it off.
        if (switchPlus(v)) {
            o.allowWindowResize = true;
        } else if (switchPlusOff(v)) {
            o.allowWindowResize = false;
        }
        break;
    case Directive::PopupHelpPersistant:
        // On unless the value plainly says off, so an unknown word counts as on. Only the off case
        // reaches the state; switching on does not raise popupHelpStatePersistent.
        o.popupHelpPersistant = !switchPlusOff(v);
        if (!o.popupHelpPersistant) o.popupHelpStatePersistent = false;
        break;
    default:
        break;
    }
}

// Handles keys with words of their own and passes the rest to parseSwitchPlus.
void parseWords(Options& o, Directive d, std::string_view v) {
    switch (d) {
    case Directive::GDIFullScreen:
        o.gdiFullScreen = switchOn(v);
        // The Given flag makes this line outrank PageFlip in either order: a later PageFlip leaves
        // gdiFullScreen alone, and an earlier one is overwritten here.
        o.gdiFullScreenGiven = true;
        break;
    case Directive::GlobalQueue:
        // This key can only raise the option; "off" does not clear a value set before.
        if (switchOn(v)) o.globalQueue = true;
        break;
    case Directive::HdUsage:
        o.hdUsage = wordIs(v, "max") ? 1 : 0;
        break;
    case Directive::PageFlip:
        // Clears what an earlier "gdi" value may have set, so that the last PageFlip line counts.
        // "gdi" itself is no "on" word, so it leaves pageFlip false and turns gdiFullScreen on
        // below, unless GDIFullScreen was given.
        if (!o.gdiFullScreenGiven) o.gdiFullScreen = false;
        o.pageFlip = switchOn(v);
        if (!o.pageFlip && wordIs(v, "gdi") && !o.gdiFullScreenGiven) o.gdiFullScreen = true;
        break;
    case Directive::MouseThread:
        // Assigns for every value, so an unknown word switches the thread off. The Mouse key sets
        // the same option but changes it only for "slow" and "fast".
        o.mouseThread = switchOn(v) || wordIs(v, "fast");
        break;
    case Directive::Mouse:
        if (wordIs(v, "slow")) o.mouseThread = false;
        if (wordIs(v, "fast")) o.mouseThread = true;
        break;
    // The value is a comma-separated list of words with optional spaces around them, of which only
    // "startup" matters. It writes the same option as the OrderCacheOnStartup key, so the later of
    // the two lines wins.
    case Directive::OrderCache: {
        bool startup = false;
        size_t pos = 0;
        // The last word has no comma after it: end becomes the text length and pos goes one past
        // it, which ends the loop. For "a,startup" the words start at 0 and 2, then pos is 10 with
        // a length of 9. Equality is allowed because substr at the very end just yields an empty
        // word.
        while (pos <= v.size()) {
            size_t end = v.find(',', pos);
            if (end == std::string_view::npos) end = v.size();
            std::string_view word = v.substr(pos, end - pos);
            while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
            while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
            if (wordIs(word, "startup")) startup = true;
            pos = end + 1;
        }
        o.orderCacheOnStartup = startup;
        break;
    }
    default:
        parseSwitchPlus(o, d, v);
        break;
    }
}

// Numbers that need a limit, a narrower type or a second copy. The leading number is read for
// every directive that gets here, but those passed on are judged by the original text.
void parseSpecialNumber(Options& o, Directive d, std::string_view v) {
    const int32_t n = leadingNumber(v);
    int32_t scanned = 0;
    switch (d) {
    case Directive::ToolTipFont:
        o.toolTipFont = clampFont(n);
        // The copy is taken from the clamped option, so the state never sees a font outside the
        // range.
        o.toolTipStateFont = o.toolTipFont;
        break;
    case Directive::ToolTipPreDelay:
        // Raises short delays to a floor of 100: 50 becomes 100, 250 stays. There is no upper
        // limit.
        o.toolTipPreDelay = std::max(n, 100);
        break;
    case Directive::PopupHelpPreDelay:
        o.popupHelpPreDelay = std::max(n, 100);
        o.popupHelpStateDelay = o.popupHelpPreDelay;
        break;
    case Directive::PopupHelpTextFont:
        o.popupHelpTextFont = clampFont(n);
        o.popupHelpStateFont = o.popupHelpTextFont;
        break;
    case Directive::PartyMessageColor:
        // The option keeps the full number while the hue keeps its low 16 bits, so 65537 is stored
        // as 65537 and as hue 1.
        o.partyMessageColor = n;
        o.partyHue = static_cast<uint16_t>(n);
        break;
    case Directive::LastServerID:
        o.lastServerID = std::max(n, 0);
        break;
    case Directive::NextLoginKey:
        // Needs a number to be scanned, otherwise the present key stays. Only the low 8 bits are
        // kept, so 256 becomes 0.
        if (scanNumbers(v, "", std::span(&scanned, 1)) == 1) o.nextLoginKey = static_cast<uint8_t>(scanned);
        break;
    case Directive::DefaultChar:
        // Values outside 0 to 4 are ignored rather than clamped, so a bad line leaves the earlier
        // choice standing.
        if (scanNumbers(v, "", std::span(&scanned, 1)) == 1 && scanned >= 0 && scanned <= 4)
            o.defaultChar = scanned;
        break;
    default:
        parseWords(o, d, v);
        break;
    }
}

// The translation client keeps these for its server.
struct ClientText {
    // Pairs a directive with the setter to be called on the object TranslationClient() returns.
    Directive directive;
    void (*TranslationClientServices::*set)(const char*);
};
// Each directive here also needs a row in kTexts, because afterText runs only for keys found in
// that table.
constexpr ClientText kTranslationTexts[] = {
    {Directive::TranslationServerTranslatorName, &TranslationClientServices::setTranslatorName},
    {Directive::TranslationServerParlexNFWMarker, &TranslationClientServices::setNFWMarker},
    {Directive::TranslationServerParlexTopicalGlossaries, &TranslationClientServices::setTopicalGlossary},
    {Directive::TranslationServerParlexDocumentType, &TranslationClientServices::setDocumentType},
    {Directive::TranslationServerProgram, &TranslationClientServices::setProgram},
};

// What a text key sets besides its text, and what the managers must know at once; the rest they read
// from the options. Still without a manager to hand it to: use565, whose line first resets the pixel
// format of the display surfaces to 5-5-5 (the surfaces read the option when they are made).
void afterText(Options& o, Directive d, const std::string& text) {
    // The mere presence of the key turns journal saving on, even with an empty file name.
    if (d == Directive::JournalSaveFile) o.saveJournal = true;
    if (d == Directive::GamePlayWindowSize) tellManagers(d);
    // The setter gets the text as stored in the options, so client and options agree.
    if (const auto* row = findRow<ClientText>(kTranslationTexts, d))
        (TranslationClient().*row->set)(text.c_str());
}

// Old files hold passwords encoded; they are decoded here and never written back. Of the filter
// password only its digest is kept.
void readLegacyPassword(Options& o, Directive d, std::string_view v) {
    // The limit applies to the encoded text, before decoding.
    const std::string plain = DecodeStoredPassword(v.substr(0, kMaxNameLength));
    // The flag is tested at the moment the line is parsed; setting doNotStorePasswords later does
    // not clear a password already taken here.
    if (d == Directive::AcctPassword && !o.doNotStorePasswords) o.acctPassword = plain;
    if (d == Directive::Password) o.password = plain;
    if (d == Directive::FilterPassword) {
        // Without a digest the previous one stays in force.
        if (std::optional<std::string> digest = MakePasswordDigest(plain)) o.filterPasswordDigest = *digest;
    }
}

// First stop for directives found in no table. It needs value to be non-null, which
// parseConfigDirective has checked, and passes what it does not know to parseSpecialNumber, then
// parseWords, then parseSwitchPlus.
void parseAddressOrText(Options& o, Directive d, const char* value, bool perCharacter) {
    const std::string_view v = value;
    switch (d) {
    case Directive::LoginServer:
        // Login servers are not taken from a per-character source; the shared lists stay as they
        // are.
        if (perCharacter) return;
        addLoginServer(g_LoginServers.main, value);
        // A negative index means no server is chosen yet. The first main entry becomes the choice,
        // and later lines leave it alone.
        if (g_LoginServers.currentIndex < 0) g_LoginServers.currentIndex = 0;
        break;
    case Directive::BackupLoginServer:
        if (!perCharacter) addLoginServer(g_LoginServers.backup, value);
        break;
    case Directive::TranslationServerIPAddress:
        if (IsNumericAddress(value)) {
            parseNumericAddress(v, &o.translationServerAddress, &o.translationServerPort);
        } else {
            o.translationServerAddress = 0x7F000001;
            o.translationServerPort = 28888;
        }
        // The client is told in both cases, after the options hold the final pair.
        TranslationClient().setAddress(o.translationServerAddress);
        TranslationClient().setPort(o.translationServerPort);
        break;
    case Directive::EditServer:
        if (IsNumericAddress(value)) {
            parseNumericAddress(v, &o.editServerAddress, &o.editServerPort);
        } else {
            // The old address is split into its four parts, which ResolveHostPort may overwrite.
            // Parts it leaves alone go back unchanged: 0x0A000001 becomes 10, 0, 0, 1 and is
            // packed to the same value. The port starts from 0, not from the old port.
            const uint32_t old = o.editServerAddress;
            int a = static_cast<int>(old >> 24), b = static_cast<int>((old >> 16) & 0xFF);
            int c = static_cast<int>((old >> 8) & 0xFF), e = static_cast<int>(old & 0xFF), port = 0;
            ResolveHostPort(value, &a, &b, &c, &e, &port);
            o.editServerAddress = addressOf(a, b, c, e);
            o.editServerPort = static_cast<uint16_t>(port);
        }
        break;
    case Directive::UserCentral:
        scanNumbers(v, "...,", o.userCentral);
        break;
    case Directive::CircleTransPos: {
        // Loaded with the current position, so a coordinate the scan does not fill keeps its
        // value.
        int32_t pos[2] = {o.circleTransX, o.circleTransY};
        scanNumbers(v, ",", pos);
        o.circleTransX = pos[0];
        o.circleTransY = pos[1];
        // Comes after both coordinates are stored, so the hook never sees a half-changed position.
        tellManagers(Directive::CircleTransPos);
        break;
    }
    case Directive::LoginServerFile:
        o.loginServerFile = value;
        break;
    case Directive::FileManagerAddSearchPath: {
        // The file is read again on every entry into the world; a folder is searched once.
        const std::vector<std::string> paths = FileManager::searchPaths();
        // Compares the exact text, so the same folder written with and without a trailing slash
        // counts as two.
        if (std::find(paths.begin(), paths.end(), value) == paths.end()) FileManager::addSearchPath(value);
        break;
    }
    default:
        parseSpecialNumber(o, d, v);
        break;
    }
}

} // namespace

// Replaces any earlier hook; null disconnects it. Directives parsed before the call are not
// repeated for the new hook.
void SetConfigDirectiveHook(ConfigDirectiveHook hook) {
    g_directiveHook = hook;
}

// Tries the tables first, then the passwords, then the highlights, and hands the rest to
// parseAddressOrText. The first match ends the search, so a directive added to a table never
// reaches the special cases further down. A null value changes nothing. perCharacter matters only
// to the two login server lists.
void parseConfigDirective(Directive directive, const char* value, bool perCharacter) {
    if (value == nullptr) return;
    Options& o = g_ConfigOptions;
    const std::string_view v = value;

    if (const auto* row = findRow<FieldRow<bool>>(kSwitches, directive)) {
        // Every value writes the option, so a misspelt word turns it off, even if its default is
        // on.
        o.*(row->field) = switchOn(v);
        if (directive == Directive::ColorOutOfRange) tellManagers(directive);
    } else if (const auto* row = findRow<FieldRow<int32_t>>(kNumbers, directive)) {
        o.*(row->field) = leadingNumber(v);
        if (directive == Directive::CircleTransRadius) tellManagers(directive);
    } else if (const auto* row = findRow<FieldRow<int32_t>>(kColors, directive)) {
        o.*(row->field) = ParseConfigColor(value);
        // The popup help state keeps its own copy of the colour, which has to follow the option.
        if (directive == Directive::PopupHelpTextColor) o.popupHelpStateColor = o.popupHelpTextColor;
    } else if (const auto* row = findRow<TextRow>(kTexts, directive)) {
        // Must come before afterText, which is given the stored, shortened string.
        o.*(row->field) = v.substr(0, row->maxLength);
        afterText(o, directive, o.*(row->field));
    } else if (isPasswordDirective(directive)) {
        readLegacyPassword(o, directive, v);
    } else if (const auto it = std::find(std::begin(kHighlights), std::end(kHighlights), directive);
               it != std::end(kHighlights)) {
        const auto notoriety = static_cast<size_t>(it - std::begin(kHighlights));
        // The lowest bit is forced on so that the colour is never 0: "#000000" is stored as 1.
        o.notorietyColors[notoriety] = ParseConfigColor(value) | 1;
        // The same text is read a second time as a plain number. "33" gives blue 33 >> 3 = 4,
        // stored as colour 5 with the low bit, while the hue is 33.
        o.highlightHues[notoriety] = leadingNumber(v);
    } else {
        parseAddressOrText(o, directive, value, perCharacter);
    }
}

// Accepts "#RRGGBB", a plain number holding the same three bytes, or a negative number. The first
// two are reduced to 5 bits per channel; null gives 0.
int32_t ParseConfigColor(const char* text) {
    if (text == nullptr) return 0;
    const std::string_view v = text;
    int32_t red = 0, green = 0, blue = 0;
    if (!v.empty() && v.front() == '#') {
        int32_t digits[6] = {};
        // Starts behind the '#' and stops after six digits or at the end of the text. Missing
        // digits stay 0, so "#F" is read as red 240, and further characters are ignored.
        for (size_t i = 0; i < 6 && i + 1 < v.size(); ++i) {
            // A character that is no hex digit counts as 0.
            digits[i] = std::max(plat::hexDigit(v[i + 1]), 0);
        }
        red = digits[0] * 16 + digits[1];
        green = digits[2] * 16 + digits[3];
        blue = digits[4] * 16 + digits[5];
    } else if (!v.empty() && v.front() == '-') {
        // A negative number is returned unpacked, so -1 stays -1 and can't be confused with a
        // packed colour, which is never negative.
        return leadingNumber(v);
    } else {
        // Splits the number into bytes with red on top: 16711680 is 0xFF0000, which gives red 255
        // and the result 31744.
        const auto number = static_cast<uint32_t>(leadingNumber(v));
        red = static_cast<int32_t>((number >> 16) & 0xFF);
        green = static_cast<int32_t>((number >> 8) & 0xFF);
        blue = static_cast<int32_t>(number & 0xFF);
    }
    // Drops the low three bits of each channel and puts red in bits 10 to 14, green in 5 to 9 and
    // blue in 0 to 4. White becomes 32767.
    return ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
}
