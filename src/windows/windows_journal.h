// The journal: the last 100 lines shown as text over the world, the journal file they can be
// appended to, the current speaker that overhead texts compose their journal line from, and the
// system texts.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kMaxJournalLines = 100;
constexpr size_t kMaxSpeakerName = 30;

// The kinds of the current speaker.
constexpr int32_t kSpeechKindSystem = 1;
constexpr int32_t kSpeechKindSpoken = 2;
constexpr int32_t kSpeechKindLabel = 3;

struct JournalLine {
    // One of the two, by the unicode flag.
    std::string text;
    std::u16string unicodeText;
    uint16_t hue = 0;
    // From one measure of the text.
    int32_t height = 0;
    int32_t baseline = 0;
    bool unicode = false;
    int32_t font = 0;
    const JournalLine* newer = nullptr;
    const JournalLine* older = nullptr;
};

// Set by the speech display before it makes an overhead text; read and reset by that text.
struct JournalSpeaker {
    int32_t kind = kSpeechKindSystem;
    std::string name;
};

// A journal window as the journal sees it: a line it shows first, which must move off a line that
// is dropped, and a refresh after every line added.
class JournalView {
public:
    virtual ~JournalView() = default;
    virtual const JournalLine* CurrentLine() const = 0;
    virtual void SetCurrentLine(const JournalLine* line) = 0;
    // Redraws; a view not held at an older line scrolls to the newest.
    virtual void OnJournalLineAdded() = 0;
};

namespace TextManager {

void startup();
void shutdown();

// When not suppressed: adds the line (font 0), saves it to the journal file and refreshes the views.
void AddJournalText(const char* text, uint16_t hue);
void AddUnicodeJournalText(const char16_t* text, uint16_t hue);
// Adds one line to the list, dropping the oldest of a full journal.
void AddLine(const char* text, uint16_t hue, int32_t font);
void AddUnicodeLine(const char16_t* text, uint16_t hue, int32_t font);
// Appends one line to the journal file while SaveJournal is on and a file is named.
void SaveJournalLine(const char* text);
void SaveUnicodeJournalLine(const char16_t* text);
// At the end of the main loop.
void CloseJournalFile();

int32_t LineCount();
const JournalLine* Oldest();
const JournalLine* Newest();

// While set no line is added: the object manager re-creates overhead texts already journalled.
void SetSuppressed(bool suppressed);
bool IsSuppressed();

JournalSpeaker& Speaker();
// A name is cut to 30 characters.
void SetSpeaker(int32_t kind, const char* name);

void AddView(JournalView* view);
void RemoveView(JournalView* view);

} // namespace TextManager

// A text without an owner object; false, and nothing shown, when the font is not loaded.
bool ShowSystemText(uint16_t hue, int32_t font, const char* text);
// A unicode text without an owner object, in the language (a 4-byte code).
void ShowUnicodeSystemText(uint16_t hue, int32_t font, const char16_t* text, const char* language);
