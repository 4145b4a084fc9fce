// The remap tables: the line grammar, the tables read from their files, the shared generator.
#include "fixtures/def_writer.h"
#include "platform/app.h"
#include "world/world_defs.h"
#include "world_sandbox.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// The program's generator, written out again: state := state * 214013 + 2531011.
int draw(uint32_t* state) {
    *state = *state * 214013u + 2531011u;
    // Bits 16 to 30 of the new state, so 0 to 32767. From seed 0 the state becomes 2531011, and
    // 2531011 / 65536 rounded down is 38, the first draw the tests below count on.
    return static_cast<int>((*state >> 16) & 0x7FFF);
}

struct Parsed {
    uint16_t id;
    std::vector<uint16_t> candidates;
    int32_t value;
};

TEST(DefLine, TheGrammarOfALine) {
    const struct {
        const char* line;
        std::optional<Parsed> expected;
    } rows[] = {
        {"100 {200, 201, 202} 38", Parsed{100, {200, 201, 202}, 38}},
        {"  \t7 {1} 0\n", Parsed{7, {1}, 0}},
        {"7 {1} 0\r\n", Parsed{7, {1}, 0}},
        {"5 {1,2} -3 # trailing comment", Parsed{5, {1, 2}, -3}},
        {"5 {1} 2#", Parsed{5, {1}, 2}},
        // A minus sign in the list is skipped with the other separators.
        {"9 {-4, 8} 1", Parsed{9, {4, 8}, 1}},
        {"-1 {2} 3", Parsed{65535, {2}, 3}},
        // Text between the id and the list, and before the value, is passed over.
        {"12 sword {13} hue 5", Parsed{12, {13}, 5}},
        {"30 {} 4", Parsed{30, {}, 4}},
        {"# 100 {200} 38", std::nullopt},
        {"   # indented comment", std::nullopt},
        {"", std::nullopt},
        {"  \r\n", std::nullopt},
        {"100 {200} 38 word", std::nullopt},
        {"100 {200} 38 7", std::nullopt},
        {"100 200 38", std::nullopt},
        {"100 {200, 201 38", std::nullopt},
        {"100 {", std::nullopt},
        {"100 {200}", std::nullopt},
        {"100 {200}   \n", std::nullopt},
        {"100 {200} - 4", std::nullopt},
        {"id {200} 4", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        // No row has the id 0xDEAD, so an accepted line that left id unwritten would be noticed.
        uint16_t id = 0xDEAD;
        DefRecord record;
        const bool accepted = DefTable::ParseLine(row.line, &id, &record);
        ASSERT_EQ(accepted, row.expected.has_value());
        // A rejected row has no expected value to read, and what ParseLine left in id and record
        // is not checked.
        if (!accepted) continue;
        EXPECT_EQ(id, row.expected->id);
        EXPECT_EQ(record.candidates, row.expected->candidates);
        EXPECT_EQ(record.value, row.expected->value);
    }
}

class DefTables : public vhtest::WorldSandbox {};

TEST_F(DefTables, TheFirstDefinitionWinsAndCommentsAddNothing) {
    loadDefs({{{"art.def",
                {"# art stand-ins", "", fixtures::defLine({100, {200, 201, 202}, 38}), "101 {300} 7 # pine",
                 "100 {999} 1", "102 {400} 5 word", fixtures::defLine({103, {}, 9}),
                 // A line is read 254 characters at a time: the word after them is a line of its own.
                 "104 {5} 6" + std::string(245, ' ') + "word"}}},
              {}});
    const DefTable* art = DefManager::Table(kDefArt);
    ASSERT_NE(art, nullptr);
    // The lines for 100, 101, the second 100, 103 and 104 make five: a repeated id counts as
    // accepted even though its candidates are not used.
    EXPECT_EQ(art->AcceptedLines(), 5);
    // Seed 0 draws 38, and 38 % 3 = 2 picks the third candidate.
    EXPECT_EQ(art->Lookup(100, 0), 202);
    EXPECT_EQ(art->GetValue(100), 38);
    EXPECT_EQ(art->Lookup(101, 0), 300);
    EXPECT_EQ(art->GetValue(101), 7);
    EXPECT_FALSE(art->Contains(102));
    // An id without a record answers itself with value 0, so Contains is what tells it from a
    // record whose value is 0.
    EXPECT_EQ(art->Lookup(102, 0), 102);
    EXPECT_EQ(art->GetValue(102), 0);
    // An empty candidate list answers the id itself instead of dividing by its size.
    EXPECT_TRUE(art->Contains(103));
    EXPECT_EQ(art->Lookup(103, 0), 103);
    EXPECT_EQ(art->GetValue(103), 9);
    // The text up to the value is 9 characters and 245 spaces bring it to 254, so the line ends
    // before the word that would have had it rejected.
    EXPECT_EQ(art->Lookup(104, 0), 5);
}

TEST_F(DefTables, NineTablesInTheirOrderEachFromItsOwnFile) {
    fixtures::DefFilesDescription d;
    // Each file maps id 1 to a number of its own, 10 for the first, 11 for the second, so a table
    // read from the wrong file gives a wrong answer.
    for (size_t i = 0; i < fixtures::kDefFileNames.size(); ++i)
        d.lines[std::string(fixtures::kDefFileNames[i])] = {
            fixtures::defLine({1, {static_cast<uint16_t>(i + 10)}, 0})};
    loadDefs(d);
    for (int i = 0; i < kDefTableCount; ++i) {
        SCOPED_TRACE(i);
        const DefTable* table = DefManager::Table(static_cast<DefIndex>(i));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Lookup(1, 0), i + 10);
        EXPECT_NE(table->FileName().find(fixtures::kDefFileNames[static_cast<size_t>(i)]), std::string::npos);
    }
    DefManager::Free();
    EXPECT_EQ(DefManager::Table(kDefArt), nullptr);
}

TEST_F(DefTables, LookupReseedsTheSharedGenerator) {
    std::vector<uint16_t> candidates(7);
    for (uint16_t i = 0; i < candidates.size(); ++i) candidates[i] = static_cast<uint16_t>(500 + i);
    loadDefs({{{"body.def", {fixtures::defLine({50, candidates, 0})}}}, {}});
    const DefTable* body = DefManager::Table(kDefBody);
    ASSERT_NE(body, nullptr);
    for (const uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        uint32_t state = seed;
        const int first = draw(&state);
        if (seed == 0) {
            EXPECT_EQ(first, 38);
        }
        // Moves the shared generator on first, so that the right pick has to come from Lookup
        // seeding it anew. With seed 0 that is 38 % 7 = 3, candidate 503.
        plat::crtRand();
        EXPECT_EQ(body->Lookup(50, seed), 500 + first % 7);
        // The second lookup seeds again, so both give the same pick and leave the generator
        // exactly one draw past the seed.
        EXPECT_EQ(body->Lookup(50, seed), 500 + first % 7);
        // Whoever draws next goes on from the seed.
        EXPECT_EQ(plat::crtRand(), draw(&state));
    }
}

TEST_F(DefTables, AMissingFileEndsTheProgramNamingIt) {
    // The files are written but not loaded here: Load exits the process, so it has to run inside
    // EXPECT_EXIT, which catches that in a child process.
    ASSERT_TRUE(fixtures::writeDefFiles(hd(), {{}, {"anim3.def"}}));
    EXPECT_EXIT(DefManager::Load(), ::testing::ExitedWithCode(1), "cannot open '[^']*anim3\\.def'");
}

} // namespace
