/*
 * Checks a UTF-16 string, a byte string and a small ring of values, mostly through tables. The
 * growth tests apply a list of operations to one string and compare text, length and capacity
 * after each, so buffer reuse is tested along with the result. Capacity counts the terminator.
 * Both string classes can hold no buffer at all, which c_str() shows as null and which the tests
 * keep apart from empty text.
 */
#include "core/ascii_string.h"
#include "core/cycle_list.h"
#include "core/wide_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::u16string text(const WideString& s) {
    // A null buffer gets a text of its own, so that a comparison with an empty string fails
    // instead of hiding the difference.
    return s.c_str() ? std::u16string(s.c_str()) : u"(null)";
}
std::string text(const AsciiString& s) {
    return s.c_str() ? std::string(s.c_str()) : "(null)";
}

// One operation on a string and the text and capacity it must leave.
template <class S, class Text> struct Step {
    std::function<void(S&)> op;
    Text expected;
    int32_t cap;
};

// The steps share one string, so each row starts from the text and capacity left by the row
// before. Adding or moving a row can change the capacities expected further down.
template <class S, class Text, size_t N> void runSteps(S& s, const Step<S, Text> (&steps)[N]) {
    for (size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(i);
        steps[i].op(s);
        EXPECT_EQ(text(s), steps[i].expected);
        EXPECT_EQ(s.len(), static_cast<int32_t>(steps[i].expected.size()));
        EXPECT_EQ(s.cap(), steps[i].cap);
    }
}

TEST(WideString, HighBytesWidenAlikeInConstructorAndAssignment) {
    const char* bytes = "A\x80\xE9\xFF";
    const WideString built(bytes);
    WideString assigned;
    assigned = bytes;
    // Each byte becomes the unit of the same value. Sign extension would turn E9 into FFE9
    // instead.
    EXPECT_EQ(text(built), u"A\u0080\u00E9\u00FF");
    EXPECT_EQ(text(assigned), text(built));
    EXPECT_EQ(built.cap(), 5); // exactly the text
    EXPECT_TRUE(built.matchesStartOf(bytes));
    EXPECT_TRUE(assigned.startsWith(bytes));
}

TEST(WideString, NullTextIsEmptyForEveryReader) {
    WideString s(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(s.c_str(), nullptr);
    EXPECT_EQ(s.len(), 0);
    EXPECT_EQ(WideString(static_cast<const char*>(nullptr)).c_str(), nullptr);
    EXPECT_EQ(WideString(s).c_str(), nullptr);
    EXPECT_TRUE(s == WideString(u""));
    // A string without a buffer differs from an empty one here: empty text does match the start of
    // "x", and a non-empty text does start with "", but null text gives false for both.
    EXPECT_FALSE(s.matchesStartOf("x"));
    EXPECT_FALSE(s.startsWith(""));
    EXPECT_EQ(*s.at(0), 0);
    EXPECT_FALSE(s.removeTrailing(u'$'));
    // Starting from 1 shows that parseRange writes both results even when there is no text.
    int32_t lo = 1, hi = 1;
    s.parseRange(lo, hi);
    EXPECT_EQ(std::pair(lo, hi), std::pair(0, 0));
    WideString out(u"old");
    s.substrAfter(out, u':');
    EXPECT_EQ(text(out), u"");

    // Appending to a string without a buffer allocates one: two units and the terminator make the
    // capacity of 3 seen below.
    s += u"ab";
    EXPECT_EQ(text(s), u"ab");

    // A null assignment keeps the buffer.
    s = static_cast<const char16_t*>(nullptr);
    EXPECT_NE(s.c_str(), nullptr);
    EXPECT_EQ(text(s), u"");
    EXPECT_EQ(s.cap(), 3);
}

// A buffer that has to grow is made just large enough: -12 takes 5 + 3 + 1 = 9, and INT_MIN, whose
// negation does not fit an int, takes 8 + 11 + 1 = 20. Prepending builds a new exact buffer, so
// the capacity drops from 20 to 6. The later rows pass the string's own text as the source, which
// must still be readable while the buffer is replaced or shifted.
TEST(WideString, Growth) {
    const Step<WideString, std::u16string> steps[] = {
        {[](WideString&) {}, u"", 1},
        {[](WideString& s) { s = u"abc"; }, u"abc", 4},
        {[](WideString& s) { s = u"ab"; }, u"ab", 4},   // fits: buffer kept
        {[](WideString& s) { s += u"d"; }, u"abd", 4},  // fits in place
        {[](WideString& s) { s += u'x'; }, u"abdx", 5}, // len + 2 exactly
        {[](WideString& s) { s += u'y'; }, u"abdxy", 6},
        {[](WideString& s) { s += u'\0'; }, u"abdxy", 6}, // a zero unit would break len
        {[](WideString& s) { s += -12; }, u"abdxy-12", 9},
        {[](WideString& s) { s += INT_MIN; }, u"abdxy-12-2147483648", 20},
        {[](WideString& s) { s += u""; }, u"abdxy-12-2147483648", 20},
        {[](WideString& s) { s += static_cast<const char16_t*>(nullptr); }, u"abdxy-12-2147483648", 20},
        {[](WideString& s) { s = WideString(u"q"); }, u"q", 20},
        {[](WideString& s) { s += WideString(u"rs"); }, u"qrs", 20},
        {[](WideString& s) { s.prepend(WideString(u"op")); }, u"opqrs", 6},
        {[](WideString& s) { s.prepend(WideString(static_cast<const char16_t*>(nullptr))); }, u"opqrs", 6},
        {[](WideString& s) { s += s; }, u"opqrsopqrs", 11},
        {[](WideString& s) { s += s.c_str() + 8; }, u"opqrsopqrsrs", 13},
        {[](WideString& s) { s = s.c_str() + 2; }, u"qrsopqrsrs", 13},
        {[](WideString& s) { s = s; }, u"qrsopqrsrs", 13},
        {[](WideString& s) { s.prepend(s); }, u"qrsopqrsrsqrsopqrsrs", 21},
        {[](WideString& s) { s.substrAfter(s, u'p'); }, u"qrsrsqrsopqrsrs", 21},
    };
    WideString s;
    runSteps(s, steps);
}

// The two functions look in opposite directions: matchesStartOf asks whether the whole wide text
// begins the bytes, startsWith whether the bytes begin the wide text. Sound and SoundVol satisfy
// the first, Sound and Soun the second.
TEST(WideString, Comparisons) {
    struct Row {
        const char16_t* wide;
        const char* bytes;
        bool matchesStartOf, startsWith;
    } rows[] = {
        {u"Sound", "SoundVol", true, false},
        {u"Sound", "Soun", false, true},
        {u"Sound", "Sound", true, true},
        {u"Sound", "sound", false, false}, // case counts
        {u"", "x", true, false},
        {u"abc", "", false, true},
        {u"\u00E9t", "\xE9t", true, true},
        {u"\uFFE9", "\xE9", false, false}, // bytes are no longer sign-extended
        {u"\u20AC", "\x80", false, false}, // nor read as Windows-1252
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bytes);
        const WideString w(r.wide);
        EXPECT_EQ(w.matchesStartOf(r.bytes), r.matchesStartOf);
        EXPECT_EQ(w.startsWith(r.bytes), r.startsWith);
    }

    // Equality ignores case for ASCII letters but not for accented ones, and both operators must
    // agree on that.
    EXPECT_TRUE(WideString(u"Hello") == WideString(u"hELLO"));
    EXPECT_FALSE(WideString(u"Hello") != WideString(u"hELLO"));
    EXPECT_TRUE(WideString(u"\u00E9") != WideString(u"\u00C9"));
    EXPECT_TRUE(WideString(u"abc") != WideString(u"abcd"));
}

TEST(WideString, Readers) {
    const WideString s(u"key:val:ue");
    EXPECT_EQ(*s.at(0), u'k');
    EXPECT_EQ(*s.at(9), u'e');
    EXPECT_EQ(*s.at(10), 0);
    // An index outside the text yields a pointer to a zero unit, so callers can read through it
    // without a check.
    EXPECT_EQ(*s.at(-1), 0);

    struct After {
        const char16_t* text;
        char16_t unit;
        std::u16string after;
    } afters[] = {
        {u"key:val:ue", u':', u"val:ue"}, {u"abc", u':', u""}, {u"abc:", u':', u""}, {u"", u':', u""}};
    for (const auto& r : afters) {
        // The old content must go even when the unit is not found. The split is at the first
        // match, so later colons stay in the result.
        WideString out(u"stale");
        WideString(r.text).substrAfter(out, r.unit);
        EXPECT_EQ(text(out), r.after) << testing::PrintToString(std::u16string(r.text));
    }

    // Reading starts after the bracket, and the first number ends at '-' or at the end of the
    // text, with no check for digits: in [1x-2] the x adds 120 - 48 = 72 to 10, giving 82. A
    // closing bracket ends only the second number, so [5] counts it as a digit and gives 95.
    struct Range {
        const char16_t* text;
        std::pair<int32_t, int32_t> loHi;
    } ranges[] = {
        {u"[12-34]", {12, 34}},
        {u"[1x-2]", {82, 2}},
        {u"Vol[3-4]", {3, 4}},
        {u"abc", {0, 0}},
        {u"x[7", {7, 0}},
        {u"[-5]", {0, 5}},
        {u"[5]", {5 * 10 + (u']' - u'0'), 0}},
        {u"[99999999999-0]",
         {static_cast<int32_t>(99999999999ull & 0xFFFFFFFF), 0}}, // wraps, no overflow trap
    };
    for (const auto& r : ranges) {
        int32_t lo = -1, hi = -1;
        WideString(r.text).parseRange(lo, hi);
        EXPECT_EQ(std::pair(lo, hi), r.loHi) << testing::PrintToString(std::u16string(r.text));
    }

    struct Trailing {
        const char16_t* text;
        bool removed;
        std::u16string after;
    } trailings[] = {
        {u"Music$", true, u"Music"}, {u"Music", false, u"Music"}, {u"$", true, u""}, {u"", false, u""}};
    for (const auto& r : trailings) {
        WideString w(r.text);
        EXPECT_EQ(w.removeTrailing(u'$'), r.removed);
        EXPECT_EQ(text(w), r.after);
        EXPECT_EQ(w.len(), static_cast<int32_t>(r.after.size()));
    }
}

// Unlike the wide string, a new AsciiString has no buffer, and null or empty input does not create
// one. When it must grow, the capacity becomes the length plus 64: 3 gives 67, which still holds
// 66 characters and the terminator, while the 67th character forces 131.
TEST(AsciiString, Growth) {
    AsciiString s;
    EXPECT_EQ(s.c_str(), nullptr);
    EXPECT_EQ(s.cap(), 0);
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.c_str(), nullptr);
    s.Append("");
    EXPECT_EQ(s.c_str(), nullptr);
    EXPECT_EQ(AsciiString(nullptr).c_str(), nullptr);

    const Step<AsciiString, std::string> steps[] = {
        {[](AsciiString& s) { s.AppendNumber(-12); }, "-12", 67},
        {[](AsciiString& s) { s = "abc"; }, "abc", 67},
        {[](AsciiString& s) { s += std::string(63, 'x').c_str(); }, "abc" + std::string(63, 'x'), 67},
        {[](AsciiString& s) { s += "y"; }, "abc" + std::string(63, 'x') + "y", 131},
        {[](AsciiString& s) { s = "short"; }, "short", 131},
        {[](AsciiString& s) { s = std::string(200, 'z').c_str(); }, std::string(200, 'z'), 264},
        {[](AsciiString& s) { s = s.c_str() + 198; }, "zz", 264},
        {[](AsciiString& s) { s += s.c_str(); }, "zzzz", 264},
        {[](AsciiString& s) { s.AppendNumber(INT_MIN); }, "zzzz-2147483648", 264},
        {[](AsciiString& s) { s = static_cast<const char*>(nullptr); }, "", 264},
    };
    runSteps(s, steps);

    // The move takes the buffer with its capacity and leaves the source as a string without a
    // buffer, which may still be read.
    AsciiString moved(std::move(s));
    EXPECT_EQ(moved.cap(), 264);
    EXPECT_EQ(s.c_str(), nullptr);
    EXPECT_EQ(s.len(), 0);
    EXPECT_EQ(AsciiString("abc").cap(), 67);
}

TEST(CycleList, Wraps) {
    CycleList empty;
    EXPECT_EQ(empty.Current(), 0u);
    EXPECT_EQ(empty.Next(), 0u);
    EXPECT_EQ(empty.Next(), 0u);

    CycleList three;
    for (uint32_t v : {10u, 11u, 12u}) three.Add(v);
    EXPECT_EQ(three.Current(), 10u);
    std::vector<uint32_t> seen;
    // Next steps first and then returns, so the first value seen is 11 and 10 comes back only
    // after the wrap.
    for (int i = 0; i < 4; ++i) seen.push_back(three.Next());
    EXPECT_EQ(seen, (std::vector<uint32_t>{11, 12, 10, 11}));

    CycleList full;
    // Each value equals its position, so the wrap to 0 at the end proves that the extra value was
    // not stored.
    for (uint32_t v = 0; v <= CycleList::kMaxValues; ++v) full.Add(v); // the last one is dropped
    for (int i = 0; i < CycleList::kMaxValues - 1; ++i) full.Next();
    EXPECT_EQ(full.Current(), uint32_t(CycleList::kMaxValues - 1));
    EXPECT_EQ(full.Next(), 0u);
}

} // namespace
