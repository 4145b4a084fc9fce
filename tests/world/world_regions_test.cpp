// Regions: the three layouts of "regions.mul" through their writer, cut files and bad numbers.
#include "fixtures/regions_writer.h"
#include "world_sandbox.h"

#include <gtest/gtest.h>

namespace {

using fixtures::RegionFileLayout;
using fixtures::RegionRow;

// Writes region files with the fixture writer and reads them back in two ways.
// RegionManager::startup loads "regions.mul" into a table looked up by number, so the file must be
// installed and the file manager started before it; ParseRegions works on bytes alone and returns
// the records in file order. The rows derive their numeric values from the region number, so a
// field read from the wrong place gives a wrong value.
RegionRow row(int16_t number, const std::string& text) {
    RegionRow r;
    r.firstText = text;
    r.number = number;
    // Number 3 gives 30 to 35. Larger numbers wrap in 16 bits: 8191 starts at 81910 - 65536 =
    // 16374.
    for (size_t i = 0; i < r.values.size(); ++i) r.values[i] = static_cast<uint16_t>(number * 10 + i);
    // Filler that is not zero: a reader that took these bytes for one of the fields would fail the
    // comparison.
    r.unused = 0xDDDDDDDD;
    r.secondText = text + " too";
    r.moreValues = {static_cast<uint16_t>(number + 1), static_cast<uint16_t>(number + 2),
                    static_cast<uint16_t>(number + 3)};
    // Cut to one byte: 3 gives 7, but 8191 gives 8195, which is stored as 3.
    r.byteValue = static_cast<uint8_t>(number + 4);
    r.lastValue = static_cast<uint16_t>(number + 5);
    return r;
}

class Regions : public vhtest::WorldSandbox {
protected:
    void SetUp() override {
        WorldSandbox::SetUp();
        // RegionManager is left to the tests, because it reads its file at startup and the file
        // has to be there first.
        FileManager::startup();
    }

    void install(const fixtures::RegionsDescription& d) { writeHd("regions.mul", fixtures::buildRegions(d)); }
};

TEST_F(Regions, EachLayoutKeepsItsFieldsAndZeroesTheOthers) {
    // Layout C is recognised by either of two marks, so it appears twice; layout A has none.
    const struct {
        RegionFileLayout layout;
        uint16_t mark;
        RegionLayout read;
    } layouts[] = {
        {RegionFileLayout::A, 0, RegionLayout::A},
        {RegionFileLayout::B, 0xFACE, RegionLayout::B},
        {RegionFileLayout::C, 0xFACF, RegionLayout::C},
        {RegionFileLayout::C, 0xFFFF, RegionLayout::C},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(static_cast<int>(l.read));
        fixtures::RegionsDescription d;
        d.layout = l.layout;
        d.mark = l.mark;
        // 0 and 8191 are the two ends of the table, and the 40 letters must come back whole.
        d.rows = {row(3, "Lowmere"), row(8191, std::string(40, 'x')), row(0, "zero")};
        install(d);
        RegionManager::startup();

        // B adds the second text, two of the three further values and the byte; C adds the third
        // value and the last one. What a layout lacks must read as empty or zero, not as bytes of
        // a neighbouring field.
        const bool second = l.read != RegionLayout::A;
        const bool third = l.read == RegionLayout::C;
        const RegionRecord* r = RegionManager::GetRegion(3);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->FirstText(), "Lowmere");
        EXPECT_EQ(r->values, (std::array<uint16_t, 6>{30, 31, 32, 33, 34, 35}));
        EXPECT_EQ(r->SecondText(), second ? "Lowmere too" : "");
        EXPECT_EQ(r->moreValues[0], second ? 4 : 0);
        EXPECT_EQ(r->moreValues[1], second ? 5 : 0);
        EXPECT_EQ(r->moreValues[2], third ? 6 : 0);
        EXPECT_EQ(r->byteValue, second ? 7 : 0);
        EXPECT_EQ(r->lastValue, third ? 8 : 0);
        ASSERT_NE(RegionManager::GetRegion(8191), nullptr);
        EXPECT_EQ(RegionManager::GetRegion(8191)->FirstText(), std::string(40, 'x'));
        EXPECT_NE(RegionManager::GetRegion(0), nullptr);
        // A number that no record used gives null, not an empty record.
        EXPECT_EQ(RegionManager::GetRegion(1), nullptr);
        // Empties the table, so that the next layout cannot pass on records left from this one.
        RegionManager::shutdown();
        EXPECT_EQ(RegionManager::GetRegion(3), nullptr);
    }
}

TEST_F(Regions, TheFirstWordChoosesTheLayout) {
    // 0x1234 is below the mark: it is the start of the first record's text.
    fixtures::RegionsDescription d;
    d.layout = RegionFileLayout::A;
    // Stored low byte first, 0x34 and 0x12 read as the word 0x1234.
    d.rows = {row(5, "\x34\x12 town"), row(6, "next")};
    const std::vector<uint8_t> bytes = fixtures::buildRegions(d);
    // Starts as C, so finding A afterwards proves that the parser set it.
    RegionLayout layout = RegionLayout::C;
    const std::vector<ParsedRegion> parsed = ParseRegions(bytes, &layout);
    EXPECT_EQ(layout, RegionLayout::A);
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].number, 5);
    EXPECT_EQ(parsed[0].record.FirstText(), "\x34\x12 town");
    EXPECT_EQ(parsed[1].number, 6);
}

TEST_F(Regions, CutFilesKeepTheirWholeRecords) {
    // The cuts follow from the record sizes. Cutting 107 bytes from a C file of one row leaves
    // just its two-byte mark, so a C record has 107 bytes; cutting 57 from an A file of one row
    // leaves one byte, so an A record has 58. The 50 trailing bytes are too few for an eleventh C
    // record.
    const struct {
        const char* what;
        RegionFileLayout layout;
        int rows;
        size_t cut;
        size_t expected;
    } rows[] = {
        {"C with 50 trailing bytes", RegionFileLayout::C, 10, 0, 10},
        {"C cut inside its last record", RegionFileLayout::C, 10, 1, 9},
        {"B cut inside its last record", RegionFileLayout::B, 4, 60, 3},
        {"A cut inside its last record", RegionFileLayout::A, 4, 5, 3},
        {"only the mark", RegionFileLayout::C, 1, 107, 0},
        {"one byte", RegionFileLayout::A, 1, 57, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        fixtures::RegionsDescription d;
        d.layout = r.layout;
        for (int i = 0; i < r.rows; ++i) d.rows.push_back(row(static_cast<int16_t>(i), "r"));
        // The row without a cut is lengthened instead.
        if (r.cut == 0) d.trailing.assign(50, 0x55);
        std::vector<uint8_t> bytes = fixtures::buildRegions(d);
        bytes.resize(bytes.size() - r.cut);
        RegionLayout layout = RegionLayout::A;
        EXPECT_EQ(ParseRegions(bytes, &layout).size(), r.expected);
    }
    RegionLayout layout = RegionLayout::A;
    EXPECT_TRUE(ParseRegions({}, &layout).empty());
}

TEST_F(Regions, ALaterRecordReplacesAnEarlierAndNumbersOutsideTheTableAreSkipped) {
    fixtures::RegionsDescription d;
    d.rows = {row(7, "first"), row(-1, "negative"), row(8192, "past"), row(-32768, "lowest"),
              row(7, "second")};
    install(d);
    RegionManager::startup();
    ASSERT_NE(RegionManager::GetRegion(7), nullptr);
    EXPECT_EQ(RegionManager::GetRegion(7)->FirstText(), "second");
    // Bad numbers must not be folded into the table: kept to 13 bits, -1 would land on 8191, and
    // 8192 and -32768 on 0.
    EXPECT_EQ(RegionManager::GetRegion(8191), nullptr);
    EXPECT_EQ(RegionManager::GetRegion(0), nullptr);
    EXPECT_EQ(RegionManager::GetRegion(-1), nullptr);
    EXPECT_EQ(RegionManager::GetRegion(8192), nullptr);
    // Only the newest report is kept here, which belongs to the last bad row; the good row after
    // it reports nothing.
    EXPECT_EQ(lastReport(), "RegionManager::readRegionsIntoMemory: region number -32768 is outside 0 ... "
                            "8191; record skipped.\n");
}

TEST_F(Regions, AtMost8192RecordsAreRead) {
    fixtures::RegionsDescription d;
    // The extra row has the valid number 0, so only the limit on records can keep it out.
    // ParseRegions does not merge repeated numbers, so an extra record would show in the size.
    for (int i = 0; i < 8193; ++i)
        d.rows.push_back(row(static_cast<int16_t>(i % 8192), i < 8192 ? "a" : "b"));
    RegionLayout layout = RegionLayout::A;
    EXPECT_EQ(ParseRegions(fixtures::buildRegions(d), &layout).size(), 8192u);
}

TEST_F(Regions, AMissingFileLeavesTheTableEmpty) {
    // No file was installed: startup reports it and returns, and lookups still answer null.
    RegionManager::startup();
    EXPECT_EQ(lastReport(), "RegionManager::readRegionsIntoMemory: cannot open file 'regions.mul'.\n");
    EXPECT_EQ(RegionManager::GetRegion(0), nullptr);
}

TEST(RegionRecord, ClearZeroesEveryField) {
    RegionRecord r;
    // Every field is made non-zero first; otherwise a fresh record could pass without Clear doing
    // anything.
    r.firstText.fill('a');
    r.values.fill(1);
    r.secondText.fill('b');
    r.moreValues.fill(2);
    r.byteValue = 3;
    r.lastValue = 4;
    r.Clear();
    EXPECT_EQ(r.FirstText(), "");
    EXPECT_EQ(r.values, (std::array<uint16_t, 6>{}));
    EXPECT_EQ(r.SecondText(), "");
    EXPECT_EQ(r.moreValues, (std::array<uint16_t, 3>{}));
    EXPECT_EQ(r.byteValue, 0);
    EXPECT_EQ(r.lastValue, 0);
}

} // namespace
