// The journal's lines, its file, and the system texts.
#include "windows/windows_journal.h"

#include "core/config_file.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "core/unicode_str.h"
#include "render/render_font_manager.h"
#include "render/render_unicode_font.h"
#include "windows/windows_bark_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

// 8-bit journal lines are measured in this font.
constexpr int kJournalFont = 9;
constexpr char16_t kUnicodeLineEnd[] = {0x000D, 0x000A};

struct JournalFile {
    std::FILE* stream = nullptr;
    // Unicode lines need a binary stream: a text stream would widen every 0x0A byte of a unit.
    bool unicode = false;
};

// The lines are held by pointer, so their addresses stay the same while the deque grows and
// shrinks, which the newer and older links and the views rely on. Views are not owned and must be
// removed before they die.
struct State {
    // Oldest first; each line owned here and linked to its neighbours.
    std::deque<std::unique_ptr<JournalLine>> lines;
    bool suppressed = false;
    JournalSpeaker speaker;
    std::vector<JournalView*> views;
    JournalFile file;
};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
State g_State;

State& state() {
    return g_State;
}

// Needs at least one line. The views are moved on first, because pop_front frees the line they may
// point to; if it was the only line they get null. The new front then loses its link to the freed
// line.
void dropOldest() {
    State& s = state();
    const JournalLine* oldest = s.lines.front().get();
    for (JournalView* view : s.views) {
        if (view->CurrentLine() == oldest) view->SetCurrentLine(oldest->newer);
    }
    s.lines.pop_front();
    if (!s.lines.empty()) s.lines.front()->older = nullptr;
}

void append(std::unique_ptr<JournalLine> line, uint16_t hue, int32_t font) {
    line->hue = hue;
    line->font = font;
    State& s = state();
    // Room is made before the line goes in, so the list never exceeds kMaxJournalLines: at 100
    // lines one is dropped, leaving 99, and the new one makes 100 again.
    if (static_cast<int32_t>(s.lines.size()) >= kMaxJournalLines) dropOldest();
    if (!s.lines.empty()) {
        // Both links are set before the push, since the move leaves line empty.
        line->older = s.lines.back().get();
        s.lines.back()->newer = line.get();
    }
    s.lines.push_back(std::move(line));
}

// A view must not add or remove views from inside its refresh, as that would change the vector
// being walked.
void refreshViews() {
    for (JournalView* view : state().views) view->OnJournalLineAdded();
}

// The journal file in the mode the next line needs; null when it is not to be written or does not
// open (tried again at the next line).
std::FILE* journalFile() {
    const ConfigOptions& o = g_ConfigOptions;
    if (!o.saveJournal || o.journalSaveFile.empty()) return nullptr;
    JournalFile& file = state().file;
    // The open stream is kept while its mode fits. When the unicode option changes, it is closed
    // and opened again; both modes append, so earlier lines stay.
    if (file.stream != nullptr && file.unicode == o.journalSaveUnicode) return file.stream;
    TextManager::CloseJournalFile();
    file.stream = FileManager::openAbsolute(o.journalSaveFile.c_str(), o.journalSaveUnicode ? "a+b" : "a+");
    file.unicode = o.journalSaveUnicode;
    return file.stream;
}

// Units are written as they lie in memory, two bytes each in the machine's byte order, and the
// line end is written as two units as well.
void writeUnits(std::FILE* f, std::u16string_view units) {
    FileManager::write(units.data(), sizeof(char16_t), units.size(), f);
    FileManager::write(kUnicodeLineEnd, sizeof(char16_t), std::size(kUnicodeLineEnd), f);
}

void writeText(std::FILE* f, std::string_view text) {
    FileManager::write(text.data(), 1, text.size(), f);
    FileManager::write("\n", 1, 1, f);
}

} // namespace

namespace TextManager {

void startup() {
    VHReport::message("TextManager::startup: begin.");
    State& s = state();
    s.lines.clear();
    s.suppressed = false;
    s.speaker = JournalSpeaker{};
}

void shutdown() {
    CloseJournalFile();
    state().lines.clear();
}

// Suppression skips the file as well as the list. The views come last, so that they find the new
// line already linked in.
void AddJournalText(const char* text, uint16_t hue) {
    if (text == nullptr || IsSuppressed()) return;
    AddLine(text, hue, 0);
    SaveJournalLine(text);
    refreshViews();
}

void AddUnicodeJournalText(const char16_t* text, uint16_t hue) {
    if (text == nullptr || IsSuppressed()) return;
    AddUnicodeLine(text, hue, 0);
    SaveUnicodeJournalLine(text);
    refreshViews();
}

// Does not look at suppression; that is left to AddJournalText. The height comes from kJournalFont
// whatever font is passed, which is merely stored with the line. A failed measure leaves height
// and baseline at 0, and the line is still added.
void AddLine(const char* text, uint16_t hue, int32_t font) {
    if (text == nullptr) return;
    auto line = std::make_unique<JournalLine>();
    int width = 0;
    if (!FontManager::CalcInfo(kJournalFont, text, &width, &line->height, &line->baseline)) {
        line->height = 0;
        line->baseline = 0;
    }
    line->text = text;
    append(std::move(line), hue, font);
}

void AddUnicodeLine(const char16_t* text, uint16_t hue, int32_t font) {
    if (text == nullptr) return;
    auto line = std::make_unique<JournalLine>();
    int width = 0;
    // Measured in the unicode font current at the call, so a caller that has switched it, as
    // CItemPropGump::Build does, gets the height in that font.
    UnicodeCalcInfo(text, &width, &line->height, &line->baseline);
    line->unicodeText = text;
    line->unicode = true;
    append(std::move(line), hue, font);
}

void SaveJournalLine(const char* text) {
    if (text == nullptr) return;
    std::FILE* f = journalFile();
    if (f == nullptr) return;
    // The choice follows the mode the stream was opened in. For a unicode file each byte is
    // widened to one unit, 0xE9 to 0x00E9.
    if (!state().file.unicode) {
        writeText(f, text);
        return;
    }
    std::u16string units;
    for (const char* p = text; *p != 0; ++p) units += static_cast<char16_t>(static_cast<unsigned char>(*p));
    writeUnits(f, units);
}

void SaveUnicodeJournalLine(const char16_t* text) {
    if (text == nullptr) return;
    std::FILE* f = journalFile();
    if (f == nullptr) return;
    if (state().file.unicode) {
        writeUnits(f, text);
        return;
    }
    // One byte for each unit and one for the closing zero, which writeText needs to find the end
    // of the text.
    std::vector<char> narrow(static_cast<size_t>(UnicodeStrLen(text)) + 1);
    UnicodeToAscii7(narrow, text);
    writeText(f, narrow.data());
}

// journalFile also calls this before the first open, when the stream is still null. Resetting the
// record makes the next saved line open the file anew.
void CloseJournalFile() {
    JournalFile& file = state().file;
    FileManager::close(file.stream);
    file = JournalFile{};
}

int32_t LineCount() {
    return static_cast<int32_t>(state().lines.size());
}

// The pointer holds until the line is dropped, which in a full journal happens at the next line
// added. Whoever keeps one longer should be a registered JournalView, whose current line is moved
// on in time.
const JournalLine* Oldest() {
    const State& s = state();
    return s.lines.empty() ? nullptr : s.lines.front().get();
}

const JournalLine* Newest() {
    const State& s = state();
    return s.lines.empty() ? nullptr : s.lines.back().get();
}

void SetSuppressed(bool suppressed) {
    state().suppressed = suppressed;
}

bool IsSuppressed() {
    return state().suppressed;
}

// Returns the shared record itself, so callers change it in place; ShowSystemText, for one, sets
// the kind and leaves the name.
JournalSpeaker& Speaker() {
    return state().speaker;
}

void SetSpeaker(int32_t kind, const char* name) {
    JournalSpeaker& speaker = state().speaker;
    speaker.kind = kind;
    speaker.name = name != nullptr ? std::string(name).substr(0, kMaxSpeakerName) : std::string();
}

void AddView(JournalView* view) {
    std::vector<JournalView*>& views = state().views;
    // A view is held once however often it is added, so one new line refreshes it once, and a
    // single RemoveView is enough.
    if (view != nullptr && std::find(views.begin(), views.end(), view) == views.end()) views.push_back(view);
}

void RemoveView(JournalView* view) {
    std::vector<JournalView*>& views = state().views;
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

} // namespace TextManager

bool ShowSystemText(uint16_t hue, int32_t font, const char* text) {
    // Tested before the speaker is touched, so a refused text leaves the current speaker as it
    // was.
    if (text == nullptr || !FontManager::IsFontLoaded(font)) return false;
    TextManager::Speaker().kind = kSpeechKindSystem;
    CreateBarkGump(nullptr, text, hue, font, 0, 0);
    return true;
}

void ShowUnicodeSystemText(uint16_t hue, int32_t font, const char16_t* text, const char* language) {
    if (text == nullptr) return;
    // The kind must be set before the text is created, because the text takes its speaker from
    // this shared record.
    TextManager::Speaker().kind = kSpeechKindSystem;
    CreateUnicodeBarkGump(nullptr, text, hue, font, language, nullptr);
}
