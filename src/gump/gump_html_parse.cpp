// Reading the HTML subset into runs: the head (title, body colours and margins) and the inline
// markup. Names match when the text begins with them, ignoring ASCII case, so tests run in order.
#include "core/unicode_str.h"
#include "gump/gump_html_document.h"
#include "render/render_unicode_font.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr size_t npos = std::u16string::npos;

// Only a to z change, so accented and other non-ASCII letters must match exactly.
char16_t upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

bool startsWithName(std::u16string_view text, size_t pos, std::u16string_view name) {
    // Testing pos first keeps the unsigned subtraction from wrapping; a name longer than what is
    // left is then a plain mismatch, and no unit past the end is read.
    if (pos > text.size() || text.size() - pos < name.size()) return false;
    for (size_t k = 0; k < name.size(); ++k) {
        if (upper(text[pos + k]) != upper(name[k])) return false;
    }
    return true;
}

// For zero-terminated text: the test for 0 comes before the comparison and ends the loop, so a
// text shorter than the name is not read past its terminator.
bool startsWithName(const char16_t* text, std::u16string_view name) {
    for (size_t k = 0; k < name.size(); ++k) {
        if (text[k] == 0 || upper(text[k]) != upper(name[k])) return false;
    }
    return true;
}

// A value starts here: a digit, a "#" or a colour name.
bool valueStarts(const char16_t* text, bool colour) {
    return UnicodeIsDigit(text[0]) || text[0] == u'#' || (colour && ParseColorName(text) >= 0);
}

// A colour attribute's value: a name, else a number; a value past 15 bits is no colour (-1).
int32_t colourAt(const char16_t* text) {
    // The name is tried first, the number only when no name fits. A decimal 40000 exceeds 32767
    // and gives -1, while a "#" value always fits, since ParseColorValue packs it into 15 bits.
    int32_t value = ParseColorName(text);
    if (value < 0) value = ParseColorValue(text);
    return value >= 0 && value <= 0x7FFF ? value : -1;
}

// The text between the next pair of double quotes from pos, backslash escapes kept out, at most
// kMaxValue units; pos ends after the closing quote (or at the tag's end without one).
std::u16string quotedValue(std::u16string_view s, size_t* pos) {
    std::u16string out;
    size_t p = *pos;
    while (p < s.size() && s[p] != u'"' && s[p] != u'>') ++p;
    // A tag end before any quote means that the attribute has no quoted value: the result is empty
    // and pos stays on the closing bracket, where the caller's own loop stops.
    if (p >= s.size() || s[p] == u'>') {
        *pos = p;
        return out;
    }
    for (++p; p < s.size() && s[p] != u'"'; ++p) {
        // The backslash is dropped and the unit after it is kept as text, so an escaped quote does
        // not close the value.
        if (s[p] == u'\\' && p + 1 < s.size()) ++p;
        // Past the limit units are still read but not stored, so pos lands behind the closing
        // quote and the rest of a long value is not taken for attributes.
        if (out.size() < static_cast<size_t>(CHTMLDocument::kMaxValue)) out += s[p];
    }
    *pos = p < s.size() ? p + 1 : p;
    return out;
}

struct NamedColour {
    std::u16string_view name;
    int32_t colour;
};
// Five bits each of red, green and blue, red on top: WHITE is 30, 30, 30 and not the full 31.
// BLACK is 1 and not 0, the colour that the box treats as transparent. No name begins with another
// one, so the order of the entries does not matter.
constexpr std::array<NamedColour, 24> kColourNames = {{
    {u"BLACK", 0x0001},      {u"RED", 0x7C00},       {u"LIME", 0x03E0},        {u"BLUE", 0x001F},
    {u"YELLOW", 0x7FE0},     {u"MAGENTA", 0x7C1F},   {u"FUCHSIA", 0x7C1F},     {u"CYAN", 0x03FF},
    {u"AQUA", 0x03FF},       {u"WHITE", 0x7BDE},     {u"DARKRED", 0x3C00},     {u"MAROON", 0x3C00},
    {u"GREEN", 0x01E0},      {u"DARKGREEN", 0x0168}, {u"DARKBLUE", 0x000F},    {u"NAVY", 0x000F},
    {u"DARKYELLOW", 0x3DE0}, {u"OLIVE", 0x3DE0},     {u"DARKMAGENTA", 0x3C0F}, {u"PURPLE", 0x3C0F},
    {u"DARKCYAN", 0x01EF},   {u"TEAL", 0x01EF},      {u"GRAY", 0x3DEF},        {u"GREY", 0x3DEF},
}};

// Heading tags clear all of these before setting their own level, so that a heading inside another
// replaces its level instead of adding to it.
constexpr uint32_t kHeadingBits = 0x3F00;
// Cleared together before an alignment is set, so that a block does not end up both centred and
// right-aligned.
constexpr uint32_t kAlignBits = kUnicodeStyleRight | kUnicodeStyleCenter;

// A child element's style is its parent's with clear removed first and set added after; the order
// matters where the two masks overlap.
struct StyleTag {
    std::u16string_view name;
    uint32_t set;
    uint32_t clear;
};
// Longer names before the one-letter ones, so that BR, BQ and BIG keep their meaning; any other
// name beginning with B, I or U still counts as that tag.
constexpr std::array<StyleTag, 12> kStyleTags = {{
    {u"STRONG", kUnicodeStyleStrong, kUnicodeStyleEm},
    {u"EM", kUnicodeStyleEm, kUnicodeStyleStrong},
    {u"SMALL", kUnicodeStyleSmall, kUnicodeStyleBig},
    {u"BIG", kUnicodeStyleBig, kUnicodeStyleSmall},
    {u"H1", kUnicodeStyleH1, kHeadingBits},
    {u"H2", kUnicodeStyleH2, kHeadingBits},
    {u"H3", kUnicodeStyleH3, kHeadingBits},
    {u"H4", kUnicodeStyleH4, kHeadingBits},
    {u"H5", kUnicodeStyleH5, kHeadingBits},
    {u"H6", kUnicodeStyleH6, kHeadingBits},
    {u"I", kUnicodeStyleI, 0},
    {u"U", kUnicodeStyleU, 0},
}};

} // namespace

// The text may run on after the name, as it does inside a tag, so REDDISH also gives the colour of
// RED. The table's colours are all above 0, which leaves -1 free for no match.
int32_t ParseColorName(const char16_t* text) {
    if (text == nullptr) return -1;
    for (const NamedColour& entry : kColourNames) {
        if (startsWithName(text, entry.name)) return entry.colour;
    }
    return -1;
}

int32_t ParseColorValue(const char16_t* text) {
    if (text == nullptr) return -1;
    // A decimal is handed back as it stands, not limited to 15 bits. colourAt applies that limit
    // to colours, while margins and font sizes use the number itself.
    if (UnicodeIsDigit(text[0])) return UnicodeAtoi(text);
    if (text[0] == u'#') {
        // The upper five bits of each byte are kept. #FF8000 gives red 31, green 16 and blue 0,
        // packed as 0x7C00 + 0x0200 = 0x7E00.
        const uint32_t v = static_cast<uint32_t>(UnicodeHexAtoi(text + 1));
        return static_cast<int32_t>(((v >> 19) & 0x1F) << 10 | ((v >> 11) & 0x1F) << 5 | ((v >> 3) & 0x1F));
    }
    return -1;
}

// Builds the runs once, from a private copy of the text, because parseElement writes line feeds
// over parts of the markup. A null text counts as an empty one.
CHTMLDocument::CHTMLDocument(const char16_t* html, uint32_t documentFlags, int32_t defaultTextColour)
    : textColour(defaultTextColour & 0x7FFF), flags(documentFlags) {
    std::u16string text = html != nullptr ? std::u16string(html) : std::u16string();
    // Without markup the whole text becomes one run, tags included, even when it is empty; the
    // title and the margins keep their defaults.
    if ((flags & kHtmlNoMarkup) != 0) {
        AddRun(text.data(), text.data() + text.size(), 0, -1, -1, 0);
        return;
    }
    // parseHead has to come first: it cuts the text down to the body and sets the document's
    // colours and margins. With kHtmlNoLinks it is left out and those keep their defaults.
    if ((flags & kHtmlNoLinks) == 0) parseHead(&text);
    parseElement(text, 0, 0, -1, -1, 0, u"", 0);
    // The first run is the editable text of a box, so there is always one.
    if (runs.empty()) AddRun(text.data(), text.data(), 0, -1, -1, 0);
}

bool CHTMLDocument::AddRun(const char16_t* start, const char16_t* end, uint32_t style, int32_t colour,
                           int32_t link, int32_t indent) {
    // Equal ends are accepted and give an empty run, which the constructor relies on. The parser
    // ignores a refusal, so text beyond kMaxRuns is left out of the document.
    if (start == nullptr || end == nullptr || start > end || runs.size() >= static_cast<size_t>(kMaxRuns))
        return false;
    // Bold wins when both flags are set.
    if ((flags & kHtmlAllBold) != 0) {
        style |= kUnicodeStyleB;
    } else if ((flags & kHtmlAllItalic) != 0) {
        style |= kUnicodeStyleI;
    }
    runs.push_back({std::u16string(start, end), colour < 0 ? -1 : (colour & 0x7FFF), style, link, indent});
    return true;
}

// One pass finds the title, has parseBodyAttributes fill in colours and margins, and notes where
// the body begins and ends; whatever lies outside it is then cut away. Without BODY tags the text
// is kept whole.
void CHTMLDocument::parseHead(std::u16string* textIn) {
    std::u16string& s = *textIn;
    size_t bodyStart = 0;
    size_t bodyEnd = s.size();
    size_t titleStart = npos;
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        // An escaped unit is stepped over, so an escaped quote does not toggle quoting and an
        // escaped bracket opens no tag. A bracket between double quotes opens none either.
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        if (s[i] == u'"') quoted = !quoted;
        if (s[i] != u'<' || quoted) continue;
        if (startsWithName(s, i, u"<TITLE")) {
            const size_t gt = s.find(u'>', i);
            if (gt == npos) break;
            titleStart = gt + 1;
            i = gt;
        } else if (titleStart != npos && startsWithName(s, i, u"</TITLE")) {
            // The title is set only at its closing tag, so a TITLE that is never closed leaves the
            // default in place.
            title = s.substr(titleStart, std::min<size_t>(i - titleStart, kMaxValue));
            titleStart = npos;
        } else if (startsWithName(s, i, u"<BODY")) {
            i = parseBodyAttributes(s, i + 5);
            // An unclosed BODY tag leaves bodyStart as it was, so nothing is cut off in front,
            // though the attributes read on the way have taken effect.
            if (i >= s.size()) break;
            bodyStart = i + 1;
        } else if (startsWithName(s, i, u"</BODY")) {
            bodyEnd = i;
            break;
        }
    }
    // The length comes from an unsigned subtraction, hence the start is held to the end at most.
    s = s.substr(std::min(bodyStart, bodyEnd), bodyEnd - std::min(bodyStart, bodyEnd));
}

// Names and values are found by scanning, not by splitting at equals signs or quotes: after a
// name, units are passed over until one can start a value. With BGCOLOR="#FF8000" the wait lasts
// through the equals sign and the quote, then 0x7E00 is stored. Returns the index of the tag's
// closing bracket, or the text's length without one.
size_t CHTMLDocument::parseBodyAttributes(const std::u16string& s, size_t p) {
    struct Attribute {
        std::u16string_view name;
        int32_t* target;
        bool colour;
    };
    const std::array<Attribute, 8> attributes = {{
        {u"TEXT", &textColour, true},
        {u"BGCOLOR", &backgroundColour, true},
        {u"LINK", &linkColour, true},
        {u"VLINK", &visitedLinkColour, true},
        {u"TOPMARGIN", &topMargin, false},
        {u"BOTTOMMARGIN", &bottomMargin, false},
        {u"LEFTMARGIN", &leftMargin, false},
        {u"RIGHTMARGIN", &rightMargin, false},
    }};
    const Attribute* waiting = nullptr;
    while (p < s.size() && s[p] != u'>') {
        // A value read ends the wait even when it is refused, so that its own digits are not read
        // again as a shorter value.
        if (waiting != nullptr && valueStarts(s.c_str() + p, waiting->colour)) {
            const int32_t value = waiting->colour ? colourAt(s.c_str() + p) : ParseColorValue(s.c_str() + p);
            // A refused value leaves the default, or an earlier value of the same attribute, in
            // place.
            if (value >= 0) *waiting->target = value;
            waiting = nullptr;
        }
        bool matched = false;
        for (const Attribute& attribute : attributes) {
            if (startsWithName(s, p, attribute.name)) {
                waiting = &attribute;
                // The whole name is skipped at once, so the LINK inside VLINK is not taken for the
                // LINK attribute.
                p += attribute.name.size();
                matched = true;
                break;
            }
        }
        if (!matched) ++p;
    }
    return p;
}

// Reads one element's contents from pos, calling itself for nested elements. Style, colour, link
// and indent belong to the level, so returning brings back the outer ones. The result is the index
// behind the closing tag, or npos when the text has ended, which makes the outer levels stop too.
// Edits to s replace single units and never change its length, so indexes held by outer levels
// stay valid.
size_t CHTMLDocument::parseElement(std::u16string& s, size_t pos, uint32_t style, int32_t colour,
                                   int32_t link, int32_t indent, std::u16string_view closeName,
                                   int32_t depth) {
    // The first unit not yet put into a run; it is moved past each tag, which keeps the tags
    // themselves out of the text.
    size_t runStart = pos;
    bool quoted = false;
    // At the limit opening tags are dropped, BR included, while the text between them is still
    // read at this level.
    const bool nestable = depth < kMaxNesting;
    // Empty runs show nothing; the constructor keeps one for an empty text.
    auto addRun = [&](size_t from, size_t to) {
        if (from < to) AddRun(s.data() + from, s.data() + to, style, colour, link, indent);
    };
    auto child = [&](size_t from, uint32_t childStyle, int32_t childColour, int32_t childLink,
                     int32_t childIndent, std::u16string_view name) {
        return parseElement(s, from, childStyle, childColour, childLink, childIndent, name, depth + 1);
    };
    for (size_t i = pos; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        // Tags between double quotes are plain text, and the quotes themselves stay in the run.
        if (s[i] == u'"') {
            quoted = !quoted;
            continue;
        }
        if (s[i] != u'<' || quoted) continue;
        if (startsWithName(s, i, u"</CENTER") || startsWithName(s, i, u"</DIV") ||
            startsWithName(s, i, u"</P") || startsWithName(s, i, u"</BQ")) {
            // The opening bracket turns into a line feed and goes out with the run that is ending,
            // so the block closes its own line in its own style. The slash behind it is untouched
            // and is still found below.
            s[i] = u'\n';
            addRun(runStart, i + 1);
        } else {
            addRun(runStart, i);
        }
        const size_t name = i + 1;
        size_t gt = s.find(u'>', name);
        // A tag without an end stops the reading: the text before it is already in a run and the
        // rest is left out.
        if (gt == npos) return npos;

        if (s[name] == u'/') {
            if (startsWithName(s, name + 1, closeName)) return gt + 1;
            runStart = gt + 1;
            i = gt;
            continue;
        }
        size_t next = gt + 1;
        bool handled = nestable;
        const StyleTag* styleTag = nullptr;
        for (const StyleTag& tag : kStyleTags) {
            if (startsWithName(s, name, tag.name)) {
                styleTag = &tag;
                break;
            }
        }
        if (!nestable) {
        } else if (startsWithName(s, name, u"BASEFONT")) {
            int32_t fontColour = colour;
            // Done as a statement of its own so that fontColour is filled in before it is passed
            // on; the order in which one call's arguments are evaluated is not fixed.
            const uint32_t fontStyle = baseFontStyle(s, name + 8, gt, style, &fontColour);
            // BASEFONT applies to what follows it. Its child skips the closing tags of outer
            // elements, so the font holds to the end of the text unless BASEFONT itself is closed.
            return child(gt + 1, fontStyle, fontColour, link, indent, u"BASEFONT");
        } else if (startsWithName(s, name, u"BR")) {
            // The tag's closing bracket becomes the line feed and next points at it, so it opens
            // the following run at this level.
            s[gt] = u'\n';
            next = gt;
        } else if (startsWithName(s, name, u"BQ")) {
            s[gt] = u'\n';
            // The child starts on the line feed, which thus takes the quote's style and indent.
            // Indents add up: a quote inside a quote lies 40 pixels in. The colour is the table's
            // GREEN.
            next = child(gt, style, 0x01E0, link, indent + 20, u"BQ");
        } else if (styleTag != nullptr && styleTag->name.size() > 1) {
            next = child(gt + 1, (style & ~styleTag->clear) | styleTag->set, colour, link, indent,
                         styleTag->name);
        } else if (startsWithName(s, name, u"CENTER")) {
            s[gt] = u'\n';
            next = child(gt, (style & ~kAlignBits) | kUnicodeStyleCenter, colour, link, indent, u"CENTER");
        } else if (startsWithName(s, name, u"DIV") || startsWithName(s, name, u"P")) {
            const std::u16string_view tag = startsWithName(s, name, u"DIV") ? u"DIV" : u"P";
            uint32_t childStyle = style;
            // The first ALIGN counts and takes the first CENTER or RIGHT after it within the tag;
            // with another value the enclosing element's alignment stays.
            for (size_t p = name + tag.size(); p < gt; ++p) {
                if (!startsWithName(s, p, u"ALIGN")) continue;
                size_t q = p + 5;
                while (q < gt && !startsWithName(s, q, u"CENTER") && !startsWithName(s, q, u"RIGHT")) ++q;
                if (q < gt) {
                    childStyle = (childStyle & ~kAlignBits) |
                                 (startsWithName(s, q, u"CENTER") ? kUnicodeStyleCenter : kUnicodeStyleRight);
                }
                break;
            }
            s[gt] = u'\n';
            next = child(gt, childStyle, colour, link, indent, tag);
        } else if (startsWithName(s, name, u"B")) {
            next = child(gt + 1, style | kUnicodeStyleB, colour, link, indent, u"B");
        } else if (styleTag != nullptr) {
            next = child(gt + 1, style | styleTag->set, colour, link, indent, styleTag->name);
        } else if (startsWithName(s, name, u"A") && (flags & kHtmlNoLinks) == 0 && link < 0 &&
                   links.size() < static_cast<size_t>(kMaxLinks)) {
            // Links do not nest: inside a link, or once kMaxLinks is reached, an A tag is not
            // handled here and its text is read on at the current level.
            HtmlLink made;
            size_t p = name + 1;
            // Scanned afresh instead of relying on gt, because a closing bracket inside a quoted
            // address would have ended the tag too early.
            while (p < s.size() && s[p] != u'>') {
                if (startsWithName(s, p, u"INT")) {
                    made.internal = true;
                    p += 3;
                } else if (startsWithName(s, p, u"NAME")) {
                    p += 4;
                    made.name = quotedValue(s, &p);
                } else if (startsWithName(s, p, u"HREF")) {
                    p += 4;
                    made.href = quotedValue(s, &p);
                } else {
                    ++p;
                }
            }
            if (p >= s.size()) return npos;
            // Read before made is moved from. An anchor that has only a NAME gets a link index, so
            // that drawing records its position, but no link style.
            const bool hasHref = !made.href.empty();
            links.push_back(std::move(made));
            next = child(p + 1, style | (hasHref ? kUnicodeStyleLink : 0), colour,
                         static_cast<int32_t>(links.size() - 1), indent, u"A");
        } else {
            handled = false;
        }
        if (!handled) next = gt + 1;
        // The child has met the end of the text or a broken tag and stored what it could; going on
        // to the final addRun would store units from runStart a second time.
        if (next == npos) return npos;
        runStart = next;
        // The loop's own step brings i to next, which may be a line feed put in place of a
        // bracket.
        i = next - 1;
        quoted = false;
    }
    addRun(runStart, s.size());
    return npos;
}

uint32_t CHTMLDocument::baseFontStyle(const std::u16string& s, size_t p, size_t gt, uint32_t style,
                                      int32_t* colour) {
    // 0 means that no size was given and the style stays; 4 is the middle size, which a bare SIZE
    // counts as until its value is read.
    int32_t size = 0;
    bool waitSize = false;
    bool waitColour = false;
    for (; p < gt; ++p) {
        if (waitSize) {
            if (startsWithName(s, p, u"BIG")) {
                size = 7;
                waitSize = false;
            } else if (startsWithName(s, p, u"SMALL")) {
                size = 1;
                waitSize = false;
            } else if (UnicodeIsDigit(s[p])) {
                size = ParseColorValue(s.c_str() + p);
                waitSize = false;
            }
        }
        if (waitColour && valueStarts(s.c_str() + p, true)) {
            const int32_t value = colourAt(s.c_str() + p);
            if (value >= 0) *colour = value;
            waitColour = false;
        }
        if (startsWithName(s, p, u"SIZE")) {
            size = 4;
            waitSize = true;
            // Three here and one from the loop step over the four letters of SIZE.
            p += 3;
        } else if (startsWithName(s, p, u"COLOR")) {
            waitColour = true;
            p += 4;
        }
    }
    if (size > 0) {
        // Sizes from 5 up are big, 1 to 3 are small, and 4 clears both, so SIZE=4 inside a BIG
        // element goes back to the middle size.
        style &= ~(kUnicodeStyleBig | kUnicodeStyleSmall);
        if (size >= 5) style |= kUnicodeStyleBig;
        if (size < 4) style |= kUnicodeStyleSmall;
    }
    return style;
}
