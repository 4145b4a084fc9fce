/*
 * Checks how markup is parsed into runs of text and how those runs are laid out, drawn and found
 * again by a point. The parse tests turn a document's runs into one string and compare that. The
 * render tests draw into a small canvas first and then ask for links, characters and caret places,
 * which are answered by where the text was put. Visited links are remembered outside the document,
 * so the render fixture clears that history before a test.
 */
#include "gump/gump_html_document.h"
#include "gump_controls_sandbox.h"
#include "support/golden_picture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Brings the text into plain ASCII for comparing and for failure messages. A line feed becomes '|'
// so that breaks are visible, and a character from 0x80 up becomes '?'.
std::string narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c == u'\n' ? '|' : c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Each run as [text style colour link], line feeds as '|'.
std::string describe(const CHTMLDocument& doc) {
    std::string out;
    for (const HtmlRun& run : doc.runs) {
        char tail[64];
        // The style is printed in hex and the colour in decimal, so a red of 0x7C00 reads 31744.
        // For colour and link, -1 means that the run has none of its own.
        std::snprintf(tail, sizeof tail, " %x %d %d]", run.style, run.colour, run.link);
        out += "[" + narrow(run.text) + tail;
    }
    return out;
}

// Styles add up: bold is 10 and italic 8, so <I> with everything bold gives 18. Blocks such as
// CENTER and P put a line feed before and after their text, inside the same run, while BR puts one
// at the start of the text that follows. A tag that is never closed with '>' is dropped, and a
// backslash before '<' makes the tag plain text. The link number is an index into the document's
// links.
TEST(HtmlParse, TagsEntitiesColoursAndUnknownTags) {
    const struct {
        const char16_t* html;
        uint32_t flags;
        const char* runs;
    } cases[] = {
        {u"plain", 0, "[plain 0 -1 -1]"},
        {u"a<B>b</B>c", 0, "[a 0 -1 -1][b 10 -1 -1][c 0 -1 -1]"},
        // Entities are shown as written.
        {u"x&amp;y", 0, "[x&amp;y 0 -1 -1]"},
        {u"<BASEFONT COLOR=RED>r", 0, "[r 0 31744 -1]"},
        {u"<BASEFONT COLOR=#FFFFFF>w", 0, "[w 0 32767 -1]"},
        // A value past 15 bits is no colour.
        {u"<BASEFONT COLOR=99999>w", 0, "[w 0 -1 -1]"},
        {u"<BASEFONT SIZE=7>big", 0, "[big 4 -1 -1]"},
        {u"a<FOO>b", 0, "[a 0 -1 -1][b 0 -1 -1]"},
        // Any closing tag at the top level ends the document.
        {u"a</FOO>b", 0, "[a 0 -1 -1]"},
        {u"<B>bold", 0, "[bold 10 -1 -1]"},
        {u"a<B", 0, "[a 0 -1 -1]"},
        {u"\\<B>x", 0, "[\\<B>x 0 -1 -1]"},
        {u"a<BR>b", 0, "[a 0 -1 -1][|b 0 -1 -1]"},
        {u"<CENTER>c</CENTER>d", 0, "[|c| 8000 -1 -1][d 0 -1 -1]"},
        {u"<P ALIGN=RIGHT>r</P>", 0, "[|r| 4000 -1 -1]"},
        {u"<BQ>q</BQ>", 0, "[|q| 0 480 -1]"},
        {u"<A HREF=\"http://h\">go</A>", 0, "[go 10000 -1 0]"},
        {u"<A HREF=\"http://h\">go</A>", kHtmlNoLinks, "[go 0 -1 -1]"},
        {u"<B>x</B>", kHtmlNoMarkup, "[<B>x</B> 0 -1 -1]"},
        {u"<I>x", kHtmlAllBold, "[x 18 -1 -1]"},
        {u"<TITLE>t</TITLE>after", 0, "[t 0 -1 -1]"},
    };
    for (const auto& c : cases) {
        // The text colour passed here is 1, yet runs without a colour tag report -1: the default
        // stays with the document and is not copied into them.
        const CHTMLDocument doc(c.html, c.flags, 1);
        EXPECT_EQ(describe(doc), c.runs) << narrow(c.html);
    }
}

TEST(HtmlParse, HeadColoursMarginsAndTitle) {
    const CHTMLDocument doc(u"<TITLE>Help</TITLE><BODY TEXT=WHITE BGCOLOR=#FFFFFF LINK=70000 LEFTMARGIN=4>"
                            u"t</BODY>after",
                            0, 1);
    EXPECT_EQ(narrow(doc.title), "Help");
    // The name WHITE gives 0x7BDE, while #FFFFFF gives the full 0x7FFF, so the two are not
    // interchangeable.
    EXPECT_EQ(doc.textColour, 0x7BDE);
    EXPECT_EQ(doc.backgroundColour, 0x7FFF);
    EXPECT_EQ(doc.linkColour, 0x001F) << "a colour past 15 bits is not taken";
    EXPECT_EQ(doc.leftMargin, 4);
    EXPECT_EQ(describe(doc), "[t 0 -1 -1]");
    // A text colour with the top bit set comes out within 15 bits.
    EXPECT_EQ(CHTMLDocument(u"x", 0, 0xFFFF).textColour, 0x7FFF);
}

TEST(HtmlParse, DeepNestingAndLongLinks) {
    std::u16string deep;
    // Far more levels than a page would have: the parser has to get through them without running
    // out of stack, keep to kMaxRuns, and still show the text inside.
    for (int k = 0; k < 10000; ++k) deep += u"<B>";
    deep += u"x";
    for (int k = 0; k < 10000; ++k) deep += u"</B>";
    const CHTMLDocument nested(deep.c_str(), 0, 1);
    ASSERT_FALSE(nested.runs.empty());
    EXPECT_LE(nested.runs.size(), static_cast<size_t>(CHTMLDocument::kMaxRuns));
    bool shown = false;
    for (const HtmlRun& run : nested.runs) shown = shown || run.text == u"x";
    EXPECT_TRUE(shown);

    const std::u16string address = u"http://" + std::u16string(300, u'a');
    const std::u16string html = u"<A HREF=\"" + address + u"\">go</A>";
    const CHTMLDocument linked(html.c_str(), 0, 1);
    ASSERT_EQ(linked.links.size(), 1u);
    // A long address is cut to kMaxValue characters, and the link itself is kept.
    EXPECT_EQ(linked.links[0].href, address.substr(0, CHTMLDocument::kMaxValue));
}

TEST(HtmlParse, ColourValues) {
    EXPECT_EQ(ParseColorName(u"darkred"), 0x3C00);
    // The start of the word is enough, so REDDISH counts as red, and case does not matter. An
    // unknown name gives -1, which cannot be confused with black, 0.
    EXPECT_EQ(ParseColorName(u"REDDISH"), 0x7C00);
    EXPECT_EQ(ParseColorName(u"nothing"), -1);
    EXPECT_EQ(ParseColorValue(u"#000000"), 0);
    // Eight bits a channel are brought down to five: 0xFF becomes 31, and 31 << 10 is 0x7C00. A
    // value without '#' is read as a decimal number and used as it is.
    EXPECT_EQ(ParseColorValue(u"#FF0000"), 0x7C00);
    EXPECT_EQ(ParseColorValue(u"12"), 12);
    EXPECT_EQ(ParseColorValue(u"x"), -1);
}

constexpr uint16_t kText = 0x7BDE;
// What a document uses for links when its BODY names no valid colour.
constexpr uint16_t kLink = 0x001F;

class HtmlRender : public vhtest::ControlsSandbox {
protected:
    void SetUp() override {
        ControlsSandbox::SetUp();
        // A small dot, so that the ellipsis is told from the letters.
        fixtures::UnicodeGlyph dot;
        dot.width = 2;
        dot.height = 2;
        dot.yOffset = 10;
        dot.rows.assign(2, 0xC0);
        unicodeFont.glyphs[u'.'] = dot;
        startWith(std::map<uint32_t, vhtest::Art>{});
        // A link followed in one test would otherwise be drawn in the visited colour in the next.
        ResetHtmlPageHistory();
    }
};

TEST_F(HtmlRender, WrapCentreEllipsisLinkAndSelection) {
    vhtest::Canvas canvas(64, 76);
    CHTMLDocument doc(u"<CENTER>ab</CENTER>cd <A HREF=\"http://h\">efgh ij</A>", 0, kText);
    const plat::Rect top{0, 0, 64, 54};
    // Three lines of 18 make 54: "ab", then "cd" with the first part of the link, then the rest of
    // the link. The selection starts at index 4, the 'c'.
    EXPECT_EQ(doc.Render(canvas.data(), 64, 76, &top, 0, 4, 6, false), 54);
    // Fourteen letters of 6 need 84 pixels and the canvas has 64, so the text is cut with an
    // ellipsis and stays one line, 18 high.
    CHTMLDocument cut(u"abcdefghijklmn", kHtmlEllipsis, kText);
    const plat::Rect bottom{0, 56, 64, 76};
    EXPECT_EQ(cut.Render(canvas.data(), 64, 76, &bottom, 0, -1, -1, false), 18);
    vhtest::expectGolden("html_render",
                         canvas.picture({{kText, 'w'}, {kLink, 'b'}, {0x0421, 'S'}, {0x0001, 'i'}}));

    std::u16string href;
    EXPECT_EQ(doc.LinkAtPoint(30, 20, &href), 0);
    EXPECT_EQ(narrow(href), "http://h");
    EXPECT_EQ(doc.LinkAtPoint(2, 40, &href), 0) << "the wrapped part of the link is a region too";
    // A miss gives -1 and also empties href, so an address from an earlier hit is not left in it.
    EXPECT_EQ(doc.LinkAtPoint(30, 5, &href), -1);
    EXPECT_TRUE(href.empty());

    // "ab" is centred: 'a' at 25, 'b' at 31.
    EXPECT_EQ(doc.CharIndexAtPoint(32, 5, top, 0), 2);
    EXPECT_EQ(doc.CharIndexAtPoint(0, 5, top, 0), 1) << "left of the line: its first character";
    EXPECT_EQ(doc.CharIndexAtPoint(60, 5, top, 0), 3) << "right of the line: its line feed";
    // The point lies above this rectangle, and unlike a point beside a line it is not moved to the
    // nearest character.
    EXPECT_EQ(doc.CharIndexAtPoint(32, 5, plat::Rect{0, 10, 64, 54}, 0), -1);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(doc.CaretPosOfIndex(2, &x, &y, top, 0));
    EXPECT_EQ(x, 31);
    EXPECT_EQ(y, 0);
}

TEST_F(HtmlRender, AnchorsAndVisitedLinks) {
    vhtest::Canvas canvas(64, 80);
    CHTMLDocument doc(u"<A HREF=\"#end\">jump</A><BR><BR><BR><A NAME=\"END\">here</A>", 0, kText);
    doc.Render(canvas.data(), 64, 80, nullptr, 0, -1, -1, false);
    std::u16string href;
    // For an anchor in the page the answer is how far down its target lies: three BR tags put
    // "here" on the fourth line, 3 * 18 = 54. The names match although one is "end" and the other
    // "END".
    EXPECT_EQ(doc.LinkAtPoint(2, 2, &href), 54);
    CHTMLDocument web(u"<A HREF=\"http://h\">w</A>", 0, kText);
    web.Render(canvas.data(), 64, 80, nullptr, 0, -1, -1, false);
    EXPECT_EQ(canvas.at(0, 0), kLink);
    // Asking for the link counts as following it: nothing else happens to the document between the
    // two drawings, and the second shows the visited colour.
    EXPECT_EQ(web.LinkAtPoint(1, 1, &href), 0);
    web.Render(canvas.data(), 64, 80, nullptr, 0, -1, -1, false);
    EXPECT_EQ(canvas.at(0, 0), 0x7C00) << "a followed link is drawn in the visited colour";
}

} // namespace
