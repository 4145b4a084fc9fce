// The rule for a new character's name: letters and single punctuation marks, no staff title, and no
// word of the reserved, staff or offensive lists.
#include "app/app_state.h"
#include "platform/ascii.h"
#include "platform/fs.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace {

// Ranks and professions of the world's fiction, and the names of its characters.
constexpr std::string_view kReservedWords[] = {
    "King",     "Queen",   "Prince",     "Princess",   "Duke",     "Duchess",  "Baron",     "Baroness",
    "Knight",   "Squire",  "Sheriff",    "Magistrate", "Herald",   "Oracle",   "Archmage",  "Warden",
    "Marshal",  "Regent",  "Chancellor", "Emperor",    "Empress",  "Guardian", "Orvandel",  "Ysmera",
    "Kaldrith", "Vennick", "Haldrane",   "Sorenne",    "Malgrath", "Ilvarra",  "Thornwick", "Quessa",
};

// The maker, the product and their staff.
constexpr std::string_view kStaffWords[] = {
    "Tamberline", "Varenholt", "VH", "Admin", "Staff", "Developer",
};

// Matched as whole words only, so "Dickens" gets past this list: the letter after the match is no
// punctuation mark.
constexpr std::string_view kOffensiveWords[] = {
    "fuck",    "shit",     "cunt", "cock",   "dick",  "pussy", "bitch", "bastard",
    "asshole", "arse",     "twat", "wanker", "prick", "slut",  "whore", "piss",
    "crap",    "bollocks", "tits", "boner",  "dildo", "jizz",  "cum",
};

constexpr std::string_view kOffensiveTerms[] = {
    "nazi",       "hitler",   "rapist", "rape",    "molester", "pedophile", "pedo",  "incest",
    "porn",       "penis",    "vagina", "anus",    "scrotum",  "testicle",  "semen", "orgasm",
    "masturbate", "fellatio", "sodomy", "genital", "nipple",   "erection",
};

// The counts are pinned: adding or dropping a word stops the build until the number here is
// changed too.
static_assert(std::size(kReservedWords) == 32);
static_assert(std::size(kStaffWords) == 6);
static_assert(std::size(kOffensiveWords) == 23);
static_assert(std::size(kOffensiveTerms) == 22);

// Compared with the start of the name without asking for a word end, so "Gmork" is rejected for
// "GM".
constexpr std::string_view kStaffTitles[] = {"Lord", "Lady", "GM", "Counselor", "Seer"};
// A longer word counts as not found; the words in the lists here are all far shorter.
constexpr size_t kMaxPattern = 99;

std::string folded(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), plat::lowerAscii);
    return out;
}

// Every occurrence counts, so a word cannot hide behind an earlier one inside a longer word.
bool containsAsWord(std::string_view name, std::string_view word) {
    if (word.empty() || word.size() > kMaxPattern) return false;
    const std::string text = folded(name);
    const std::string pattern = folded(word);
    // The searcher keeps iterators into pattern, so pattern must stay alive and unchanged for the
    // whole loop.
    const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
    auto from = text.begin();
    while (true) {
        const auto found = std::search(from, text.end(), searcher);
        if (found == text.end()) return false;
        const auto start = static_cast<size_t>(found - text.begin());
        const size_t end = start + pattern.size();
        // With '-' as a punctuation mark, "Kingsley-King" is first hit at 0, where the 's' at 4
        // spoils the word end. The next hit runs from 9 to 13, after the mark and up to the end of
        // the text, so it counts.
        const bool startsWord = start == 0 || IsNamePunctuation(text[start - 1]);
        const bool endsWord = end == text.size() || IsNamePunctuation(text[end]);
        if (startsWord && endsWord) return true;
        // Moves on by one character, not by the pattern's length, so overlapping occurrences are
        // tried too. A hit is never at the end, so this cannot step past it.
        from = found + 1;
    }
}

template <size_t N> bool containsListWord(std::string_view name, const std::string_view (&words)[N]) {
    return std::any_of(std::begin(words), std::end(words),
                       [name](std::string_view word) { return containsAsWord(name, word); });
}

} // namespace

bool IsCharacterNameRejected(const char* name) {
    // Null is tested before the first character is read. An empty name fails here as well, because
    // its terminator is not a letter.
    if (name == nullptr || !plat::isAsciiLetter(name[0])) return true;
    const std::string_view text = name;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsInvalidNameChar(text[i])) return true;
        // The bound check comes before the look at the next character, so a single mark at the
        // very end passes this test.
        if (IsNamePunctuation(text[i]) && i + 1 < text.size() && IsNamePunctuation(text[i + 1])) return true;
    }
    if (std::any_of(std::begin(kStaffTitles), std::end(kStaffTitles),
                    [text](std::string_view title) { return plat::startsWithIgnoringCase(text, title); }))
        return true;
    // Reached only when the cheaper character and title tests have passed; the first list with a
    // match ends the search.
    return containsListWord(text, kReservedWords) || containsListWord(text, kStaffWords) ||
           containsListWord(text, kOffensiveWords) || containsListWord(text, kOffensiveTerms);
}
