// Localised texts by id, and the filling of their argument tokens.
#include "core/language_manager.h"

#include "core/language_section.h"
#include "core/wide_string.h"
#include "platform/fs.h"

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace LanguageManager {
namespace {

constexpr int64_t kFirstNumberedId = 1000000;
constexpr int64_t kFirstLineId = 500000;
constexpr size_t kLongestText = 1023;
// The range in which a token may name a text. Its lower end equals kFirstLineId, so GetString
// never gets a negative line from a token.
constexpr int32_t kLowestTextId = 500000;
constexpr int32_t kHighestTextId = 1999999;

bool isDefaultLanguage(std::string_view code) {
    return plat::equalsIgnoringCase(code, getDefaultFileExtension());
}

// The decimal digits from pos, which moves past them. Digits beyond the range of the type saturate:
// every such number is out of range anyway.
int32_t readNumber(std::u16string_view text, size_t& pos) {
    // Clamping after each digit keeps the 64-bit value small enough that the next multiplication
    // cannot overflow. Without digits the result is 0 and pos stays put.
    int64_t value = 0;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos)
        value = std::min<int64_t>(value * 10 + (text[pos] - u'0'), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(value);
}

bool isTextId(int32_t number) {
    return number >= kLowestTextId && number <= kHighestTextId;
}

std::u16string textOf(int32_t id) {
    WideString text;
    GetString(text, id);
    return text.c_str();
}

// Each byte becomes one unit, which suits the plain ASCII error texts passed here.
std::u16string widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

} // namespace

// Turns the id into a file and a line, then looks in the user's language and after that in the
// default one. out is always replaced, by the text or by an error text.
void GetString(WideString& out, int32_t id) {
    const LanguageCode* user = getUserLanguageCode();
    const std::string language(user ? std::string_view(user->code)
                                    : std::string_view(getDefaultFileExtension()));

    // Wide, so that no id can overflow on the way to its file and line.
    const int64_t wideId = id;
    std::string file = "cliloc-1";
    int64_t line = wideId - kFirstLineId;
    if (wideId >= kFirstNumberedId) {
        char name[32];
        std::snprintf(name, sizeof name, "cliloc%2.2lld",
                      static_cast<long long>((wideId - kFirstNumberedId) / 1000));
        file = name;
        line = (wideId - kFirstNumberedId) % 1000;
    }

    const std::u16string* text = nullptr;
    const char* error = nullptr;
    if (line < 0) {
        error = "Error (TID): Line number less than zero : ";
    } else {
        const auto number = static_cast<int32_t>(line);
        const LanguageSection* section = loadSection(file, language, file, false, false, false);
        if (section != nullptr) text = section->getStr(number, true);
        // The user's section may exist and still lack this line, so the default language gets its
        // own try. It is asked for exactly, or the user's section could come back again.
        if (text == nullptr && !isDefaultLanguage(language)) {
            section = loadSection(file, getDefaultFileExtension(), file, false, false, true);
            if (section != nullptr) text = section->getStr(number, true);
        }
        if (text == nullptr)
            error = "Error (TID): Null string : ";
        else if (text->size() > kLongestText)
            error = "Error (TID): String too Long : ";
    }

    if (error != nullptr)
        out = (error + std::to_string(id)).c_str();
    else
        out = text->c_str();
}

void FormatString(WideString& out, const char16_t* arguments, int32_t id) {
    if (arguments == nullptr || *arguments == u'\0') return;
    const std::u16string copy = arguments;
    const std::u16string_view all = copy;
    std::vector<std::u16string_view> pieces;
    size_t start = 0;
    // Empty pieces between tabs keep their place, so "a", tab, tab, "b" gives three arguments. A
    // tab at the very end adds none.
    while (start < all.size()) {
        const size_t tab = all.find(u'\t', start);
        pieces.push_back(
            all.substr(start, tab == std::u16string_view::npos ? std::u16string_view::npos : tab - start));
        if (tab == std::u16string_view::npos) break;
        start = tab + 1;
    }
    // The pieces are views into copy, which therefore has to live until this call returns.
    substituteArgs(out, pieces, id);
}

void substituteArgs(WideString& text, std::span<const std::u16string_view> arguments, int32_t id) {
    const std::u16string source = text.c_str() ? text.c_str() : u"";
    // The result is built apart from the source, so inserted texts are not scanned again: a token
    // inside an argument stays as it is and cannot cause a loop.
    std::u16string result;
    size_t i = 0;
    while (i < source.size()) {
        // An escaped mark is copied together with its backslash, which stays in the text.
        if (source[i] != u'~' || (i > 0 && source[i - 1] == u'\\')) {
            result += source[i++];
            continue;
        }
        size_t pos = i + 1;
        const bool reference = pos < source.size() && source[pos] == u'#';
        if (reference) ++pos;
        // Leaves pos after the digits. In "Hit ~1_NAME~ now" it reads 1 and stops at the
        // underscore. A mark without digits gives 0, which is out of range below.
        const int32_t number = readNumber(source, pos);

        const char* error = nullptr;
        int32_t offending = number;
        if (reference) {
            if (isTextId(number))
                result += textOf(number);
            else
                error = "Error (TID): Token Out of Range : ";
        } else if (number < 1 || static_cast<size_t>(number) > arguments.size()) {
            error = "Error (TID): Token Out of Range : ";
        } else {
            const std::u16string_view argument = arguments[static_cast<size_t>(number) - 1];
            if (!argument.empty() && argument[0] == u'#') {
                size_t digits = 1;
                // The error should name the argument's own number, not the token's: "#7" given for
                // ~1~ reports 7.
                offending = readNumber(argument, digits);
                if (isTextId(offending))
                    result += textOf(offending);
                else
                    error = "Error (TID): Provided Token Out of Range : ";
            } else {
                result += argument;
            }
        }
        // Drops everything built so far, so a caller sees either the fully filled text or the
        // error alone.
        if (error != nullptr) {
            result = widen(error + std::to_string(offending) + " : " + std::to_string(id));
            break;
        }
        // On past the token's closing mark.
        const size_t close = source.find(u'~', pos);
        // Without a closing mark the token's value is kept and the rest of the source is left out.
        if (close == std::u16string::npos) break;
        i = close + 1;
    }
    text = result.c_str();
}

} // namespace LanguageManager
