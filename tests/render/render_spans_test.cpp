// Every span against its reference form, over rows with the pixels that matter: 0, greys, colours,
// pixels with bit 15 set, the last hue row and rows past the table.
#include "core/config_file.h"
#include "render/render_blend.h"
#include "render/render_hues.h"
#include "render/render_spans.h"
#include "render/render_sprites.h"
#include "render/render_test_hooks.h"
#include "render_reference.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Also the first row number past the table, used below to reach the fallback to row 0.
constexpr int kRows = HueManager::kHueCount;

// The remainder is at most 0x7FFD, so colours run from 1 to 0x7FFE. Row 0, index 16 gives 1 +
// 15632 = 15633, which is 0x3D11.
uint16_t testColour(int row, int index) {
    return static_cast<uint16_t>(1 + (row * 131 + index * 977) % 0x7FFE);
}

// Distinct colours in every row, none 0 and none with bit 15, so loading changes nothing.
class SpanTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<HueManager::HueEntry> entries(kRows);
        for (int k = 0; k < kRows; ++k)
            for (int i = 0; i < 32; ++i)
                entries[static_cast<size_t>(k)].colours[static_cast<size_t>(i)] = testColour(k, i);
        HueManager::ReplaceEntries(0, entries);
        // The option is global and the tests overwrite it, so its value is kept here and put back
        // in TearDown.
        savedCensor_ = g_ConfigOptions.censoredBloodColor;
    }
    void TearDown() override {
        g_ConfigOptions.censoredBloodColor = savedCensor_;
        ResetSpanState();
    }

    // Builds the row from testColour instead of asking HueManager, so a fault in loading or
    // selecting rows cannot hide in the expected values. A number outside the table, such as -1 or
    // 100000, gives row 0.
    static std::array<uint16_t, 32> referenceRow(int row) {
        const int r = row >= 0 && row < kRows ? row : 0;
        std::array<uint16_t, 32> colours{};
        for (int i = 0; i < 32; ++i) colours[static_cast<size_t>(i)] = testColour(r, i);
        return colours;
    }

private:
    int32_t savedCensor_ = 0;
};

std::vector<uint16_t> sourceRow() {
    // Greys such as 0x4210 have three equal channels. 0x3C0F has red equal to blue but not green,
    // and 0x7C21 green equal to blue but not red, so a grey test that compares only two channels
    // fails. 0x8000 has nothing but bit 15, and is not the transparent 0.
    std::vector<uint16_t> s = {0,      0x4210, 0x7FFF, 0x0421, 0x7C00, 0x03E0, 0x001F, 0x1234, 0x5A5A,
                               0xFC00, 0xFFFF, 0x8000, 0x3C0F, 0x7C21, 0x4000, 0,      0x2108, 0x8421};
    uint32_t x = 12345;
    while (s.size() < 70) {
        // Unsigned arithmetic wraps at 32 bits, so the row is the same on every run. Zeros fall at
        // 19, 27 and so on up to 67.
        x = x * 1103515245 + 12345;
        // Every eighth one transparent; the rest any 16-bit value.
        s.push_back(s.size() % 8 == 3 ? 0 : static_cast<uint16_t>(x >> 13));
    }
    return s;
}

std::vector<uint16_t> targetRow(size_t n) {
    std::vector<uint16_t> d(n);
    uint32_t x = 777;
    for (uint16_t& p : d) {
        x = x * 22695477 + 1;
        // The mask keeps bit 15 clear in the background, so a result with that bit set came from
        // the span or its source.
        p = static_cast<uint16_t>((x >> 11) & 0x7FFF);
    }
    return d;
}

// Ties a span function to the reference form that predicts it. A null function marks the span that
// takes its hue row as an argument and so does not fit SpanFunction; the loop calls that one by
// name.
struct SpanRow {
    const char* name;
    ref::Span span;
    SpanFunction function;
};

const SpanRow kSpans[] = {
    {"SpanCopy", ref::Span::Copy, SpanCopy},
    {"SpanCopyTrans", ref::Span::CopyTrans, SpanCopyTrans},
    {"SpanHue", ref::Span::Hue, SpanHue},
    {"SpanHueTrans", ref::Span::HueTrans, SpanHueTrans},
    {"SpanPartialHue", ref::Span::PartialHue, SpanPartialHue},
    {"SpanPartialHueTrans", ref::Span::PartialHueTrans, SpanPartialHueTrans},
    {"SpanPartialHueTransWithHue", ref::Span::PartialHueTransWithHue, nullptr},
    {"SpanTranslucent", ref::Span::Translucent, SpanTranslucent},
    {"SpanTranslucentTrans", ref::Span::TranslucentTrans, SpanTranslucentTrans},
    {"SpanHueTranslucent", ref::Span::HueTranslucent, SpanHueTranslucent},
    {"SpanHueTranslucentTrans", ref::Span::HueTranslucentTrans, SpanHueTranslucentTrans},
    {"SpanPartialHueTranslucent", ref::Span::PartialHueTranslucent, SpanPartialHueTranslucent},
    {"SpanPartialHueTranslucentTrans", ref::Span::PartialHueTranslucentTrans, SpanPartialHueTranslucentTrans},
    {"SpanBlend50Trans", ref::Span::Blend50Trans, SpanBlend50Trans},
    {"SpanTintRed", ref::Span::TintRed, SpanTintRed},
    {"SpanHueByGreen", ref::Span::HueByGreen, SpanHueByGreen},
    {"SpanBlend", ref::Span::Blend, SpanBlend},
    {"SpanHueBlend", ref::Span::HueBlend, SpanHueBlend},
};

// Runs of every length that matters to a span done sixteen pixels at a time, and nothing written
// past a run.
TEST_F(SpanTest, EverySpanMatchesItsReferenceForm) {
    const std::vector<uint16_t> source = sourceRow();
    const std::vector<uint16_t> background = targetRow(source.size());
    // The first three rows exist. The last three do not, and must all behave as row 0.
    for (const int row : {0, 17, kRows - 1, kRows, -1, 100000}) {
        for (const uint8_t mode : {1, 2, 3, 4, 5, 6, 7, 9}) {
            for (const int32_t censor : {0x03E0, 0x7FFF}) {
                g_ConfigOptions.censoredBloodColor = censor;
                SelectBlendTable(mode);
                // The reference gets the row, table and censor colour as values, while the spans
                // read them from global state. Both sides must be set from the same row, mode and
                // censor before a comparison means anything.
                const ref::SpanContext context{referenceRow(row), ref::blendTable(mode),
                                               static_cast<uint16_t>(censor)};
                for (const SpanRow& s : kSpans) {
                    // 69 is four sixteens and a tail of 5, 33 leaves a tail of 1, 31 a tail of 15,
                    // and 15 is all tail. Every count is below the 70 pixels of the row, so at
                    // least one pixel past the run is there to be checked.
                    for (const int32_t count : {69, 33, 32, 31, 17, 16, 15, 3, 2, 1, 0}) {
                        std::vector<uint16_t> target = background;
                        if (s.function == nullptr) {
                            // Row 5 is a decoy: it is none of the rows tested, so the span fails
                            // if it uses the selected row instead of its argument.
                            SetHueRowForTest(5);
                            SpanPartialHueTransWithHue(target.data(), source.data(), count, row);
                        } else {
                            SetHueRowForTest(row);
                            s.function(target.data(), source.data(), count);
                        }
                        for (size_t i = 0; i < source.size(); ++i) {
                            // Past the run the background must survive. Inside it, a reference
                            // without a value means the span leaves that pixel alone, which again
                            // is the background.
                            const uint16_t expected =
                                i >= static_cast<size_t>(count)
                                    ? background[i]
                                    : ref::spanPixel(s.span, context, background[i], source[i])
                                          .value_or(background[i]);
                            ASSERT_EQ(target[i], expected)
                                << s.name << " row " << row << " mode " << int{mode} << " count " << count
                                << " pixel " << i;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(SpanTest, HuingInPlace) {
    const std::vector<uint16_t> source = sourceRow();
    // Only hue spans run here, so the blend table and the censor colour stay empty.
    const ref::SpanContext context{referenceRow(9), {}, 0};
    SetHueRowForTest(9);
    const std::pair<SpanFunction, ref::Span> spans[] = {{SpanHue, ref::Span::Hue},
                                                        {SpanHueTrans, ref::Span::HueTrans},
                                                        {SpanPartialHue, ref::Span::PartialHue}};
    for (const auto& [function, span] : spans) {
        std::vector<uint16_t> buffer = source;
        // Target and source are one buffer, so the span has to read each pixel before it
        // overwrites it. A skipped pixel keeps its source value, which is why the reference takes
        // source[i] for both.
        function(buffer.data(), buffer.data(), static_cast<int32_t>(buffer.size()));
        for (size_t i = 0; i < source.size(); ++i)
            ASSERT_EQ(buffer[i], ref::spanPixel(span, context, source[i], source[i]).value_or(source[i]))
                << i;
    }
}

// A copy whose source overlaps its target, either way round, is the memmove of the run.
TEST_F(SpanTest, CopyOverlappingItsSource) {
    const std::vector<uint16_t> source = sourceRow();
    // The run starts at index 5 of 70. The longest, 60 at shift 4, ends at 69, and shift -5 starts
    // at 0. A count above 61 would leave the buffer.
    for (const int32_t count : {1, 2, 3, 7, 16, 31, 32, 33, 60}) {
        for (const int shift : {-5, -1, 1, 4}) {
            std::vector<uint16_t> buffer = source, expected = source;
            uint16_t* from = buffer.data() + 5;
            // With shift 1 a plain forward loop would smear the first pixel over the whole run;
            // memmove gives the result as if the source had been copied aside first.
            std::memmove(expected.data() + 5 + shift, expected.data() + 5, sizeof(uint16_t) * size_t(count));
            SpanCopy(from + shift, from, count);
            ASSERT_EQ(buffer, expected) << "count " << count << " shift " << shift;
        }
    }
}

TEST_F(SpanTest, HandWorkedPixels) {
    uint16_t d = 0x1234;
    const uint16_t zero = 0;
    SetHueRowForTest(kRows);
    // All three channels are 16, so the lookup uses entry 16 of the row.
    const uint16_t grey = 0x4210;
    SpanHue(&d, &grey, 1);
    EXPECT_EQ(d, testColour(0, 16)) << "row 3000 is row 0";
    d = 0x1234;
    SpanHueTrans(&d, &zero, 1);
    EXPECT_EQ(d, 0x1234);

    g_ConfigOptions.censoredBloodColor = 0x03E0;
    // The tint follows the red of the source: 31 gives the censor's full green of 31, and 15 gives
    // green 15, which is 15 << 5 = 0x01E0.
    const uint16_t red31 = 0x7C00, red15 = 0x3C00;
    SpanTintRed(&d, &red31, 1);
    EXPECT_EQ(d, 0x03E0);
    SpanTintRed(&d, &red15, 1);
    EXPECT_EQ(d, 0x01E0);

    SelectBlendTable(6);
    const uint16_t white = 0x7FFF;
    for (const uint16_t back : {0x0000, 0x1234, 0x7FFF}) {
        d = back;
        SpanBlend(&d, &white, 1);
        EXPECT_EQ(d, 0) << "darken by white is black";
    }
}

TEST(BlendTables, EveryModeSelectsItsTable) {
    // Thirty-two modes cover the cycle of 16 twice, so 0 and 16 are the opaque ones. Tables are
    // indexed by target channel first, then source channel.
    for (int mode = 0; mode < 32; ++mode) {
        const BlendTable& table = BlendTableForMode(static_cast<uint8_t>(mode));
        const ref::Table expected = ref::blendTable(mode);
        for (int d = 0; d < 32; ++d)
            for (int s = 0; s < 32; ++s)
                ASSERT_EQ(table[d][s], expected[d][s]) << mode << " " << d << " " << s;
        EXPECT_EQ(IsOpaqueRenderMode(static_cast<uint8_t>(mode)), mode % 16 == 0) << mode;
        SelectBlendTable(static_cast<uint8_t>(mode));
        // The addresses are compared: selecting a mode points at the shared table and makes no
        // copy.
        EXPECT_EQ(g_pBlendTable, &table);
    }
    // There is no fixture here to do it, and the last selected mode would otherwise carry into
    // later tests.
    ResetSpanState();
}

} // namespace
