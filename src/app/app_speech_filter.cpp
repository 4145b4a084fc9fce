// The ignore list, the obscene-word list, their files, and the obscenity filter.
#include "app/app_speech_filter.h"

#include "core/byte_reader.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "core/unicode_str.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Keeps two fixed-size tables, filled from files at start-up and written back on request, and
// applies them to speech. Each loader first sets its table's count to 0, so a reload replaces the
// list, and a slot at or past the count holds nothing valid. The ignore list is asked by serial.
// The word list is applied in place: each word is searched in a case-folded copy of the text, and
// the hits are masked in the text itself. 8-bit text is widened, run through the same filter and
// narrowed again.
IgnoreList g_IgnoreList;
ObsceneWordList g_ObsceneWords;

namespace {

constexpr const char* kIgnoreFileName = "ignore.lst";
constexpr const char* kObsceneFileName = "vhbscene.lst";
constexpr size_t kIgnoreRecordBytes = kIgnoreNameBytes + 4;
constexpr size_t kMaxPattern = 99;
constexpr char kMasks[] = "!@#$%&*";
// The terminating zero is left out of the count, so the remainder of a division by 7 indexes the
// symbols and cannot pick the terminator.
constexpr size_t kMaskCount = sizeof kMasks - 1;

// Part of the file format: a list saved with one key reads as different words with another.
constexpr char16_t kObsceneKey = 0xA5C3;

bool isLineEnd(char16_t unit) {
    return unit == u'\r' || unit == u'\n';
}

// A word past the table's end is dropped silently here; the loader counts the lines itself and
// warns once. Filling the slot with zeros terminates the word even when it is cut to 29 units, and
// removes what a longer earlier word left there.
void addObsceneWord(std::u16string_view word) {
    ObsceneWordList& list = g_ObsceneWords;
    if (list.count >= kMaxObsceneWords) return;
    if (word.size() > kMaxObsceneWordUnits) {
        VHReport::warning("LoadSpeechFilterLists: a word of %zu units in '%s' is cut to %zu.\n", word.size(),
                          kObsceneFileName, kMaxObsceneWordUnits);
        word = word.substr(0, kMaxObsceneWordUnits);
    }
    std::array<char16_t, kMaxObsceneWordUnits + 1>& slot = list.words[list.count++];
    slot.fill(0);
    std::copy(word.begin(), word.end(), slot.begin());
}

// Decodes unit by unit, because the line ends are encoded like the letters and can only be
// recognised afterwards. A missing file leaves the count at 0, and a single odd byte at the end is
// never read.
void loadObsceneWords() {
    g_ObsceneWords.count = 0;
    std::vector<uint8_t> bytes;
    if (FileManager::load(kObsceneFileName, &bytes) == 0) return;
    ByteReader reader(bytes);
    std::u16string line;
    size_t lines = 0;
    while (reader.Remaining() >= 2) {
        const char16_t unit = DecodeObsceneUnit(reader.ReadU16LE());
        if (!isLineEnd(unit)) {
            line += unit;
            // The last unit of the file falls through instead, so a final word without a line end
            // is still added.
            if (reader.Remaining() >= 2) continue;
        } else if (reader.Remaining() >= 2) {
            // CR LF and LF CR are one line end; any other unit belongs to the next line.
            const size_t next = reader.Position();
            // Looks one unit ahead. After CR, an LF is swallowed as the same line end, while a
            // second CR is put back and ends a line of its own, which is empty and skipped below.
            const char16_t following = DecodeObsceneUnit(reader.ReadU16LE());
            if (!isLineEnd(following) || following == unit) reader.Seek(next);
        }
        if (!line.empty()) {
            ++lines;
            addObsceneWord(line);
        }
        line.clear();
    }
    if (lines > kMaxObsceneWords)
        VHReport::warning("LoadSpeechFilterLists: '%s' holds %zu words; the first %zu are kept.\n",
                          kObsceneFileName, lines, kMaxObsceneWords);
}

// Each record is 34 bytes: 30 of name, then the serial with its low byte first. Resetting the
// entry before the copy keeps the 31st byte zero, so a name that fills all 30 bytes still ends.
void loadIgnoreList() {
    IgnoreList& list = g_IgnoreList;
    list.count = 0;
    std::vector<uint8_t> bytes;
    if (FileManager::load(kIgnoreFileName, &bytes) == 0) return;
    ByteReader reader(bytes);
    while (reader.Remaining() >= kIgnoreRecordBytes && list.count < kMaxIgnoreEntries) {
        IgnoreEntry& entry = list.entries[list.count++];
        entry = IgnoreEntry{};
        const std::span<const uint8_t> name = reader.ReadBytes(kIgnoreNameBytes);
        std::copy(name.begin(), name.end(), entry.name.begin());
        entry.serial = reader.ReadU32LE();
    }
    // The loop stops either at a full table or at too few bytes, and the remainder tells which. A
    // file of 714 bytes (21 records) leaves 34 and gets the first warning; one of 700 leaves 20
    // after its 20 records and gets the second.
    if (reader.Remaining() >= kIgnoreRecordBytes) {
        VHReport::warning("LoadSpeechFilterLists: '%s' holds more than %zu entries; the first are kept.\n",
                          kIgnoreFileName, kMaxIgnoreEntries);
    } else if (reader.Remaining() > 0) {
        VHReport::warning("LoadSpeechFilterLists: '%s' ends inside an entry; its %zu bytes are ignored.\n",
                          kIgnoreFileName, reader.Remaining());
    }
}

// Opening with "wb" empties the old file first, so an empty list saves as an empty file and
// removed entries do not come back. A failure is only logged: callers get no result, and a short
// write leaves the file incomplete.
void writeFile(const char* name, std::span<const uint8_t> bytes) {
    std::FILE* f = FileManager::open(name, "wb");
    if (f == nullptr) {
        VHReport::warning("SaveSpeechFilterList: cannot open '%s'.\n", name);
        return;
    }
    if (FileManager::write(bytes.data(), 1, bytes.size(), f) != bytes.size())
        VHReport::warning("SaveSpeechFilterList: cannot write '%s'.\n", name);
    FileManager::close(f);
}

void saveIgnoreList() {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < g_IgnoreList.count && i < kMaxIgnoreEntries; ++i) {
        const IgnoreEntry& entry = g_IgnoreList.entries[i];
        bytes.insert(bytes.end(), entry.name.begin(), entry.name.begin() + kIgnoreNameBytes);
        // Low half first, to match ReadU32LE in the loader: serial 0x12345678 is stored as 78 56
        // 34 12.
        AppendU16LE(bytes, static_cast<uint16_t>(entry.serial & 0xFFFF));
        AppendU16LE(bytes, static_cast<uint16_t>(entry.serial >> 16));
    }
    writeFile(kIgnoreFileName, bytes);
}

void saveObsceneWords() {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < g_ObsceneWords.count && i < kMaxObsceneWords; ++i) {
        const auto& word = g_ObsceneWords.words[i];
        // Stops at the terminator or after 29 units. An empty slot writes just a line end, which
        // the loader skips, so the words after it move up one place on the next load.
        for (size_t u = 0; u < kMaxObsceneWordUnits && word[u] != 0; ++u)
            AppendU16LE(bytes, EncodeObsceneUnit(word[u]));
        AppendU16LE(bytes, EncodeObsceneUnit(u'\r'));
        AppendU16LE(bytes, EncodeObsceneUnit(u'\n'));
    }
    writeFile(kObsceneFileName, bytes);
}

// Folds one unit to one unit, so the length stays the same and an offset found in the copy is
// valid in the original text.
std::u16string foldedCopy(std::u16string_view text) {
    std::u16string out(text);
    std::transform(out.begin(), out.end(), out.begin(), UnicodeFoldChar);
    return out;
}

// Masks every occurrence of the word. The search goes on after each masked match: a word whose
// masked form is itself (all '@') would otherwise be found again for ever.
void maskWord(std::span<char16_t> text, std::u16string_view word) {
    // An empty pattern would match without advancing and keep the loop below running for ever; a
    // word longer than the text cannot match.
    if (word.empty() || word.size() > kMaxPattern || word.size() > text.size()) return;
    // Copied once before any masking, so the symbols written into the text are not seen by this
    // word's search. The next word gets a fresh copy and does see them.
    const std::u16string haystack = foldedCopy(std::u16string_view(text.data(), text.size()));
    const std::u16string pattern = foldedCopy(word);
    const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
    auto from = haystack.begin();
    while (true) {
        const auto found = std::search(from, haystack.end(), searcher);
        if (found == haystack.end()) return;
        const auto start = static_cast<size_t>(found - haystack.begin());
        // The symbol comes from the original unit, not the folded one: 'a' is 97, and 97 % 7 = 6
        // gives '*', while 'A' is 65, and 65 % 7 = 2 gives '#'.
        for (size_t i = start; i < start + pattern.size(); ++i)
            text[i] = static_cast<char16_t>(kMasks[text[i] % kMaskCount]);
        from = found + static_cast<std::ptrdiff_t>(pattern.size());
    }
}

} // namespace

// Rotates the 16 bits left by 3, then XORs the key. 'A' (0x0041) becomes 0x0208 and then 0xA7CB.
// The three bits shifted out at the top return at the bottom, so no information is lost.
char16_t EncodeObsceneUnit(char16_t unit) {
    const auto rotated = static_cast<uint16_t>((unit << 3) | (unit >> 13));
    return static_cast<char16_t>(rotated ^ kObsceneKey);
}

// Undoes the encoding in reverse order, key first and then a rotation right by 3: 0xA7CB gives
// 0x0208, then 0x0041. Any change to one function needs its mirror in the other.
char16_t DecodeObsceneUnit(char16_t unit) {
    const auto mixed = static_cast<uint16_t>(unit ^ kObsceneKey);
    return static_cast<char16_t>((mixed >> 3) | (mixed << 13));
}

void LoadSpeechFilterLists() {
    loadObsceneWords();
    loadIgnoreList();
}

// The two tests are independent, and a value that is neither constant writes nothing.
void SaveSpeechFilterList(int which) {
    if (which == kIgnoreFile) saveIgnoreList();
    if (which == kObsceneWordFile) saveObsceneWords();
}

// Compares the serial alone; the stored name plays no part. The count is capped at the table size
// so that the range cannot run past the array.
bool IsSerialIgnored(uint32_t serial) {
    const IgnoreList& list = g_IgnoreList;
    const auto end =
        list.entries.begin() + static_cast<std::ptrdiff_t>(std::min(list.count, kMaxIgnoreEntries));
    return std::any_of(list.entries.begin(), end,
                       [serial](const IgnoreEntry& e) { return e.serial == serial; });
}

// Words run in list order, each on the text the earlier ones left. With "ab" listed before "abc",
// the text "abc" loses its first two letters to the first word, and the second no longer matches.
void FilterObscenity(std::span<char16_t> text) {
    const ObsceneWordList& list = g_ObsceneWords;
    for (size_t i = 0; i < list.count && i < kMaxObsceneWords; ++i) {
        const auto& word = list.words[i];
        maskWord(text, std::u16string_view(word.data(), static_cast<size_t>(UnicodeStrLen(word.data()))));
    }
}

// The bytes go through unsigned char, so one above 127 becomes a unit from 128 to 255 rather than
// a sign-extended one. Masking keeps the length and writes only ASCII symbols, so each unit fits
// its byte again on the way back.
void FilterObscenityAscii(std::span<char> text) {
    std::u16string wide(text.size(), u'\0');
    std::transform(text.begin(), text.end(), wide.begin(),
                   [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
    FilterObscenity(wide);
    std::transform(wide.begin(), wide.end(), text.begin(),
                   [](char16_t u) { return static_cast<char>(u & 0xFF); });
}
