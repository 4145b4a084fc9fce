// The layout language of server gumps: brace-enclosed commands, a keyword and its numbers. The
// numbers are read as the server's format asks (optional blanks, sign and digits), but a number
// too big for 32 bits or a command short of numbers is dropped with a report instead of leaving
// values unset.
#include "core/report_log.h"
#include "windows/windows_generic_gump.h"

#include <array>
#include <cstdint>

namespace {

// One forward pass turns the layout text into a vector of typed commands. Each brace pair is cut
// out, trimmed and split into a keyword and a tail; the matching row of kKeywords says how many
// numbers readNumber takes from the tail and whether the command counts towards the element bound.
// A command is appended only once all its numbers are read, so the result keeps the order of the
// text and holds no half-filled entries. No state outlives a call.
struct Keyword {
    std::string_view name;
    GenericCommand command;
    size_t values;
    bool element;
};

// The third column is how many numbers are read; further ones in the text are ignored. The array
// size must match the rows: a larger one would leave entries with an empty name, which an empty
// pair of braces would match.
constexpr std::array<Keyword, 16> kKeywords = {{
    {"page", GenericCommand::Page, 1, false},
    {"nodispose", GenericCommand::NoDispose, 0, false},
    {"nomove", GenericCommand::NoMove, 0, false},
    {"noclose", GenericCommand::NoClose, 0, false},
    {"group", GenericCommand::Group, 1, true},
    {"gumppic", GenericCommand::GumpPic, 3, true},
    {"tilepic", GenericCommand::TilePic, 3, true},
    {"resizepic", GenericCommand::ResizePic, 5, true},
    {"text", GenericCommand::Text, 4, true},
    {"croppedtext", GenericCommand::CroppedText, 6, true},
    {"textentry", GenericCommand::TextEntry, 7, true},
    {"radio", GenericCommand::Radio, 6, true},
    {"button", GenericCommand::Button, 7, true},
    {"checkbox", GenericCommand::CheckBox, 6, true},
    {"htmlgump", GenericCommand::HtmlGump, 7, true},
    {"xmfhtmlgump", GenericCommand::XmfHtmlGump, 7, true},
}};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

enum class NumberRead { Read, None, TooBig };

// Blanks, an optional sign, then digits; the rest stays in text.
NumberRead readNumber(std::string_view& text, int32_t* out) {
    // Works on an index so that text stays untouched when no digit is found. From " -12 5" it
    // yields -12 and leaves " 5" for the next call.
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const size_t digits = i;
    int64_t value = 0;
    bool tooBig = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648 keeps the 64-bit sum from overflowing, however many
        // digits follow. That limit is one above INT32_MAX because "-2147483648" is a valid
        // number; the same digits without the minus are refused below.
        if (value > int64_t{INT32_MAX} + 1) {
            tooBig = true;
            value = int64_t{INT32_MAX} + 1;
        }
    }
    // A lone sign ends here too, as does a comma between numbers, which is not a blank.
    if (i == digits) return NumberRead::None;
    text.remove_prefix(i);
    if (negative) value = -value;
    if (tooBig || value > INT32_MAX || value < INT32_MIN) return NumberRead::TooBig;
    *out = static_cast<int32_t>(value);
    return NumberRead::Read;
}

void report(std::string_view keyword, const char* why) {
    VHReport::warning("GenericGump::GenericGump: the layout command '%.*s' %s; skipped.",
                      static_cast<int>(keyword.size()), keyword.data(), why);
}

} // namespace

std::vector<GenericLayoutCommand> ParseGenericGumpLayout(std::string_view layout) {
    std::vector<GenericLayoutCommand> commands;
    if (const size_t end = layout.find('\0'); end != std::string_view::npos) layout = layout.substr(0, end);
    size_t elements = 0;
    bool boundReported = false;
    size_t at = 0;
    while ((at = layout.find('{', at)) != std::string_view::npos) {
        // Without a closing brace the command runs to the end of the text. An opening brace inside
        // a command has no meaning of its own and stays part of it.
        const size_t close = layout.find('}', at + 1);
        std::string_view command =
            layout.substr(at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1);
        at = close == std::string_view::npos ? layout.size() : close + 1;
        command = trim(command);
        // The cut may fall inside a number or drop some; the command is then judged by what
        // remains.
        if (command.size() > kGenericGumpMaxCommand)
            command = trim(command.substr(0, kGenericGumpMaxCommand));
        size_t wordEnd = 0;
        while (wordEnd < command.size() && !isBlank(command[wordEnd])) ++wordEnd;
        const std::string_view word = command.substr(0, wordEnd);
        const Keyword* keyword = nullptr;
        for (const Keyword& k : kKeywords) {
            if (k.name == word) keyword = &k;
        }
        if (keyword == nullptr) continue;
        // Only elements are held back, so page and the flag commands still take effect after the
        // bound is reached.
        if (keyword->element && elements >= kGenericGumpMaxElements) {
            if (!boundReported)
                VHReport::warning("GenericGump::GenericGump: more than %zu elements; the rest is dropped.",
                                  kGenericGumpMaxElements);
            boundReported = true;
            continue;
        }
        std::string_view rest = command.substr(wordEnd);
        GenericLayoutCommand parsed{keyword->command, std::vector<int32_t>(keyword->values, 0)};
        NumberRead read = NumberRead::Read;
        for (size_t i = 0; i < keyword->values && read == NumberRead::Read; ++i)
            read = readNumber(rest, &parsed.values[i]);
        if (read == NumberRead::None) {
            report(word, "has too few numbers");
            continue;
        }
        if (read == NumberRead::TooBig) {
            report(word, "has a number beyond 32 bits");
            continue;
        }
        // Counted only now, so a dropped command uses up none of the bound.
        if (keyword->element) ++elements;
        commands.push_back(std::move(parsed));
    }
    return commands;
}
