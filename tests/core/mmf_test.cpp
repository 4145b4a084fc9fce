/*
 * Maps real files that the tests write into the sandbox folder, read-only through CMMF and
 * writable through CMMF_Wr, opening them by bare name. A refused Open shows up as a null return
 * and, unless kept quiet, as a message box that the platform layer records. The recorded boxes
 * outlive a single call, so a check for an exact count needs a list that was empty before.
 */
#include "core/mmf.h"

#include "platform/msgbox.h"
#include "support/report_sandbox.h"
#include "support/test_support.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using MappedFiles = vhtest::ReportSandbox;

TEST_F(MappedFiles, FailedMappingShowsTheBoxOnlyWhenAskedTo) {
    vhtest::writeFile(dir() / "empty.mul", "");
    const struct {
        const char* name;
        const char* text;
    } rows[] = {
        {"missing.mul", "Failed to open mmf missing.mul: the file is missing (Error 2)."},
        {"empty.mul", "Failed to create mapping for mmf empty.mul: the file is empty (Error 1006)."},
    };
    // The quiet open comes first because its check needs an empty box list; the clear at the end
    // of the loop provides that for the next row.
    for (const auto& row : rows) {
        CMMF quiet(row.name);
        EXPECT_EQ(quiet.Open(false), nullptr) << row.name;
        EXPECT_TRUE(plat::recordedMessageBoxes().empty()) << row.name;

        CMMF loud(row.name);
        EXPECT_EQ(loud.Open(true), nullptr) << row.name;
        const auto boxes = plat::recordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << row.name;
        EXPECT_EQ(boxes[0].text, row.text);
        EXPECT_EQ(boxes[0].caption, "MMF Error");
        EXPECT_EQ(loud.View(), nullptr);
        plat::clearRecordedMessageBoxes();
    }
}

TEST_F(MappedFiles, ReadStaysInsideTheMapping) {
    vhtest::writeFile(dir() / "art.mul", "0123456789abcdef");
    CMMF map("art.mul");
    ASSERT_NE(map.Open(true), nullptr);
    EXPECT_EQ(map.Size(), 16u);

    // Offset 16 with 0 bytes still counts as inside, 17 does not. 0xFFFFFFFF + 2 wraps to 1 in 32
    // bits, so a bound check on a 32-bit sum would accept it.
    const struct {
        uint32_t offset;
        size_t count;
        bool inside;
    } rows[] = {
        {0, 16, true}, {12, 4, true}, {16, 0, true}, {12, 5, false}, {17, 0, false}, {0xFFFFFFFF, 2, false},
    };
    for (const auto& row : rows) {
        std::array<uint8_t, 16> out;
        // The filler shows that a refused read writes nothing, not even the bytes that would have
        // fitted.
        out.fill('-');
        EXPECT_EQ(map.Read(row.offset, std::span(out).first(row.count)), row.inside)
            << row.offset << "+" << row.count;
        if (row.inside) {
            EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(row.count)),
                      std::string("0123456789abcdef").substr(row.offset, row.count));
        } else {
            EXPECT_THAT(out, ::testing::Each('-'));
        }
    }

    // Closed, nothing can be read; the same object maps the file again.
    map.Close();
    std::array<uint8_t, 1> one{};
    EXPECT_FALSE(map.Read(0, one));
    ASSERT_NE(map.Open(true), nullptr);
    EXPECT_TRUE(map.Read(15, one));
    EXPECT_EQ(one[0], 'f');
}

TEST_F(MappedFiles, WritableMappingGrowsTheFileAndKeepsItsWrites) {
    {
        CMMF_Wr cache("cache.idx", 4096);
        uint8_t* view = cache.Open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(fs::file_size(dir() / "cache.idx"), 4096u);
        view[0] = 'V';
        // The last byte proves that the whole requested size is mapped and reaches the file once
        // the scope ends.
        view[4095] = 'H';

        // The cache file belongs to one open at a time.
        CMMF_Wr other("cache.idx", 4096);
        EXPECT_EQ(other.Open(), nullptr);
        const auto boxes = plat::recordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Failed to open mmf_wr cache.idx: the file is in use (Error 32).");
        EXPECT_EQ(boxes[0].caption, "MMF Error");
    }
    const std::string bytes = vhtest::readFile(dir() / "cache.idx");
    ASSERT_EQ(bytes.size(), 4096u);
    EXPECT_EQ(bytes.front(), 'V');
    EXPECT_EQ(bytes.back(), 'H');
}

TEST_F(MappedFiles, NullNameIsFatal) {
    // The constructor itself ends the process, so it runs in a child whose exit code and standard
    // error are matched.
    EXPECT_EXIT({ CMMF map(nullptr); }, ::testing::ExitedWithCode(1), "CMMF::setName: new_name == NULL");
}

} // namespace
