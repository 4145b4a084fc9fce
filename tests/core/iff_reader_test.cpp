/*
 * Builds small IFF files in memory and walks them with Iff, checking positions, remaining bytes
 * and values on good files and the fatal message on malformed ones. IffWriter produces the bytes,
 * ExactBuffer holds them in a block of their own, and Iff reads through a span of it, so the
 * buffer must outlive the reader. A walk enters a FORM, then a chunk, and leaves them in reverse
 * order. The malformed files are rows of a table, each with its own walk, run in a child process
 * that must exit with code 1.
 */
#include "core/iff_reader.h"
#include "fixtures/iff_writer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using fixtures::IffWriter;

// A heap block of exactly the file's size, so that any read past its end is caught by the sanitizer.
class ExactBuffer {
public:
    // Empty input allocates nothing and gives a null pointer with length 0, which the "empty
    // buffer" row relies on.
    explicit ExactBuffer(const std::vector<uint8_t>& bytes)
        : size_(bytes.size()), data_(size_ ? new uint8_t[size_] : nullptr) {
        std::copy(bytes.begin(), bytes.end(), data_.get());
    }
    std::span<const uint8_t> span() const { return {data_.get(), size_}; }

private:
    // Must stay declared before data_: members are initialised in this order, and the allocation
    // reads size_.
    size_t size_;
    std::unique_ptr<uint8_t[]> data_;
};

// The writer's fields byte for byte: the reader tests below stand on them.
TEST(IffWriterFields, IntegersAndUnitsInTheirByteOrder) {
    // The lambdas capture nothing, so they convert to plain function pointers. In the units row
    // 0x0102 is stored low byte first as 2, 1, then 'A' as 65, 0, then a two-byte zero ends the
    // text.
    struct Row {
        const char* name;
        std::vector<uint8_t> (*write)();
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"little-endian int32", [] { return IffWriter().putInt32(0x01020304).bytes(); }, {4, 3, 2, 1}},
        {"big-endian int32", [] { return IffWriter().putInt32(0x01020304, true).bytes(); }, {1, 2, 3, 4}},
        {"negative int32", [] { return IffWriter().putInt32(-2).bytes(); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"units and terminator",
         [] { return IffWriter().putUnits(u"\u0102A").bytes(); },
         {2, 1, 'A', 0, 0, 0}},
        {"empty units", [] { return IffWriter().putUnits(u"").bytes(); }, {0, 0}},
    };
    for (const Row& r : rows) EXPECT_EQ(r.write(), r.bytes) << r.name;
}

// The file is 40 bytes: 12 for the FORM header and its type, 12 for ODD1 with its pad, and 16 for
// NEXT.
TEST(IffReader, OddChunkIsPaddedAndFormHeaderIsSkipped) {
    IffWriter w;
    w.beginForm("DATA");
    w.beginChunk("ODD1").putBytes(std::vector<uint8_t>{1, 2, 3}).endChunk();
    w.beginChunk("NEXT").putInt32(-2).putInt32(0x01020304, true).endChunk();
    w.endForm();
    ExactBuffer buf(w.bytes());
    Iff iff(buf.span());

    // Tag 0 stands for a block of either name, so this asks just whether a FORM comes next.
    EXPECT_TRUE(iff.isForm(0));
    EXPECT_TRUE(iff.isForm(iffTag("DATA")));
    EXPECT_FALSE(iff.isForm(iffTag("LANG")));
    EXPECT_FALSE(iff.isChunk(0));
    ASSERT_TRUE(iff.enterForm(iffTag("DATA")));
    EXPECT_EQ(iff.getCurrentPos(), buf.span().data() + 12);
    EXPECT_EQ(iff.charsLeft(), w.bytes().size() - 8 - 4);

    ASSERT_TRUE(iff.enterChunk(iffTag("ODD1")));
    // The pad byte is not part of the chunk's data, so 3 bytes are left, not 4.
    EXPECT_EQ(iff.charsLeft(), 3u);
    // Passing false allows leaving with the 3 bytes unread. The exit moves past them and the pad
    // to offset 24, where NEXT begins.
    ASSERT_TRUE(iff.exitChunk(iffTag("ODD1"), false));
    EXPECT_EQ(iff.getCurrentPos(), buf.span().data() + 12 + 8 + 3 + 1);
    EXPECT_EQ(iff.getCurrentTag(), iffTag("NEXT"));

    ASSERT_TRUE(iff.enterChunk(iffTag("NEXT")));
    EXPECT_EQ(iff.readInt32(false), -2);
    EXPECT_EQ(iff.readInt32(true), 0x01020304);
    EXPECT_TRUE(iff.atEndOfBlock());
    ASSERT_TRUE(iff.exitChunk(iffTag("NEXT"), true));
    EXPECT_TRUE(iff.atEndOfBlock());
    ASSERT_TRUE(iff.exitForm(iffTag("DATA")));
    EXPECT_EQ(iff.getCurrentPos(), buf.span().data() + buf.span().size());
    // Outside the last FORM there is no block to be at the end of, so this is false even with the
    // data used up, and the tag reads as 0.
    EXPECT_FALSE(iff.atEndOfBlock());
    EXPECT_EQ(iff.getCurrentTag(), 0u);
}

TEST(IffReader, DeepNestingKeepsOuterBlocks) {
    // Level i holds level i + 1 followed by a chunk carrying i, so every exit must land on its own chunk.
    constexpr int levels = 150;
    IffWriter w;
    for (int i = 0; i < levels; ++i) w.beginForm("NEST");
    w.beginChunk("LEAF").putString("x").endChunk();
    // Counts down because the innermost FORM closes first: 149 is written right after it, inside
    // level 148, and 0 comes last, after the outermost FORM.
    for (int i = levels - 1; i >= 0; --i) w.endForm().beginChunk("VALU").putInt32(i).endChunk();
    // The chunks after each FORM live in its parent; the outermost one's sits at the top level.
    ExactBuffer buf(w.bytes());
    Iff iff(buf.span());

    for (int i = 0; i < levels; ++i) ASSERT_TRUE(iff.enterForm(iffTag("NEST"))) << i;
    ASSERT_TRUE(iff.enterChunk(iffTag("LEAF")));
    std::string leaf;
    ASSERT_TRUE(iff.readString(leaf));
    EXPECT_EQ(leaf, "x");
    ASSERT_TRUE(iff.exitChunk(iffTag("LEAF"), true));
    for (int i = levels - 1; i >= 0; --i) {
        // Once the leaf or the previous VALU has been read, the FORM at this level holds nothing
        // more. A wrong end restored from an outer block would show here or in the value below.
        ASSERT_TRUE(iff.atEndOfBlock()) << i;
        ASSERT_TRUE(iff.exitForm(iffTag("NEST")));
        ASSERT_TRUE(iff.enterChunk(iffTag("VALU"))) << i;
        EXPECT_EQ(iff.readInt32(false), i);
        ASSERT_TRUE(iff.exitChunk(iffTag("VALU"), true));
    }
    EXPECT_EQ(iff.getCurrentPos(), buf.span().data() + buf.span().size());
}

TEST(IffReader, ShortStringsAtTheEndOfAChunk) {
    // The rows end with fewer than four bytes to read: after "name" and its zero, "ab" leaves 3.
    // Reading a whole tag or word at that point would run past the chunk.
    const std::vector<std::vector<std::string>> rows = {{""}, {"a"}, {"ab"}, {"abc", ""}, {"name", "ab"}};
    for (const auto& strings : rows) {
        IffWriter w;
        w.beginForm("DATA").beginChunk("STRS");
        for (const auto& s : strings) w.putString(s);
        w.endChunk().endForm();
        ExactBuffer buf(w.bytes());
        Iff iff(buf.span());
        ASSERT_TRUE(iff.enterForm(iffTag("DATA")));
        ASSERT_TRUE(iff.enterChunk(iffTag("STRS")));
        for (const auto& expected : strings) {
            std::string got;
            ASSERT_TRUE(iff.readString(got));
            EXPECT_EQ(got, expected);
        }
        EXPECT_TRUE(iff.atEndOfBlock());
        // The checked exit also proves that the terminators were consumed, since a byte left over
        // would be fatal.
        EXPECT_TRUE(iff.exitChunk(iffTag("STRS"), true));
    }
}

TEST(IffReader, StrayBytesAndAMissingPadStayInsideTheParent) {
    // Two bytes too few for a tag: the reader shows no tag instead of reading on.
    IffWriter stray;
    // The two bytes lie inside the FORM but after its chunk, so the FORM is not at its end
    // although no further block can start.
    stray.beginForm("DATA").beginChunk("ONE1").putInt32(1).endChunk().putBytes(
        std::vector<uint8_t>{'A', 'B'});
    stray.endForm();
    ExactBuffer strayBuf(stray.bytes());
    Iff a(strayBuf.span());
    ASSERT_TRUE(a.enterForm(iffTag("DATA")));
    ASSERT_TRUE(a.enterChunk(iffTag("ONE1")));
    ASSERT_TRUE(a.exitChunk(iffTag("ONE1"), false));
    EXPECT_FALSE(a.atEndOfBlock());
    EXPECT_EQ(a.getCurrentTag(), 0u);
    // The two letters must not be taken for a tag filled up with zeros.
    EXPECT_FALSE(a.isChunk(iffTag("AB\0\0")));

    // An odd last chunk whose pad byte the parent does not count ends exactly at the parent's end.
    IffWriter nopad;
    nopad.beginForm("DATA")
        .beginChunk("ODD1")
        .putBytes(std::vector<uint8_t>{7, 7, 7})
        .endChunk(false)
        .endForm();
    ExactBuffer nopadBuf(nopad.bytes());
    Iff b(nopadBuf.span());
    ASSERT_TRUE(b.enterForm(iffTag("DATA")));
    ASSERT_TRUE(b.enterChunk(iffTag("ODD1")));
    ASSERT_TRUE(b.exitChunk(iffTag("ODD1"), false));
    // The chunk's data ends at 12 + 8 + 3 = 23, and so does the FORM. Stepping over a pad without
    // checking would land on 24, outside the parent.
    EXPECT_TRUE(b.atEndOfBlock());
}

// One malformed file, the calls that must hit the fault, and a regular expression for the message,
// which is why dots and brackets in the patterns are escaped.
struct FatalRow {
    const char* name;
    std::vector<uint8_t> bytes;
    void (*walk)(Iff&);
    const char* stderrPattern;
};

// Enters whichever chunk comes first, so that rows with different chunk names can share it. The
// file name is set because the message quotes it.
void enterDataThenChunk(Iff& iff) {
    iff.setFileName("bad.iff");
    iff.enterForm(iffTag("DATA"));
    iff.enterChunk(iff.getCurrentTag());
}

void enterDataAndReadString(Iff& iff) {
    iff.setFileName("bad.iff");
    iff.enterForm(iffTag("DATA"));
    iff.enterChunk(iffTag("STR1"));
    std::string s;
    iff.readString(s);
}

// The first read takes 4 of the chunk's 7 bytes; the second finds 3 and must stop.
void enterDataAndReadInts(Iff& iff) {
    iff.enterForm(iffTag("DATA"));
    iff.enterChunk(iffTag("INTS"));
    iff.readInt32(false);
    iff.readInt32(false);
}

// Leaves the chunk with its 4 bytes unread while asking for the check.
void enterDataAndExitChecked(Iff& iff) {
    iff.enterForm(iffTag("DATA"));
    iff.enterChunk(iffTag("INTS"));
    iff.exitChunk(iffTag("INTS"), true);
}

// The first exit empties the stack of entered blocks, so the second has nothing to leave.
void exitTwice(Iff& iff) {
    iff.enterForm(iffTag("DATA"));
    iff.exitForm(iffTag("DATA"));
    iff.exitForm(iffTag("DATA"));
}

void enterData(Iff& iff) {
    iff.enterForm(iffTag("DATA"));
}

std::vector<FatalRow> fatalRows() {
    std::vector<FatalRow> rows;
    {
        IffWriter w;
        w.beginForm("DATA").beginChunk("BIG1").putInt32(1).endChunk().endForm();
        std::vector<uint8_t> b = w.bytes();
        // Offset 7 is the low byte of the FORM's big-endian size. It goes from 16 to 56, while 16
        // bytes follow the header.
        b[7] += 40; // the FORM claims more than the file holds
        rows.push_back(
            {"form past the buffer", b, enterData, "Cannot enter FORM 'DATA'\\. Block does not fit"});
    }
    {
        // The chunk claims 100 bytes: the file has them, but its FORM ends after 4.
        IffWriter w;
        // Unlike beginChunk, rawHeader takes the size as given, so it can be a false one. The 200
        // bytes after the FORM make sure that the parent's end, not the buffer's, stops the chunk.
        w.beginForm("DATA")
            .rawHeader("BIG1", 100)
            .putInt32(1)
            .endForm()
            .putBytes(std::vector<uint8_t>(200, 0));
        rows.push_back(
            {"chunk past its parent", w.bytes(), enterDataThenChunk,
             "File:bad\\.iff, Path:/DATA: bool Iff::enterChunk \\(IffTag tag\\) Tag at current position = "
             "'BIG1'\\. Cannot enter CHUNK 'BIG1'\\. Block does not fit inside its parent\\."});
    }
    {
        IffWriter w;
        // Added to a position in 32 bits, this size wraps: 20 + 0xFFFFFFFF gives 19, which would
        // seem to fit.
        w.beginForm("DATA").rawHeader("HUGE", 0xFFFFFFFFu).putInt32(1).endForm();
        rows.push_back({"chunk size wraps", w.bytes(), enterDataThenChunk, "Cannot enter CHUNK 'HUGE'"});
    }
    {
        IffWriter w;
        // The header promises 4 bytes, but the FORM ends directly behind it.
        w.beginForm("DATA").rawHeader("HALF", 4).endForm();
        rows.push_back({"chunk header cut off", w.bytes(), enterDataThenChunk, "Cannot enter CHUNK 'HALF'"});
    }
    {
        IffWriter w;
        // A FORM's size includes its 4-byte type, so 2 is too small even though the type's letters
        // are in the file.
        w.rawHeader("FORM", 2).putBytes(std::vector<uint8_t>{'D', 'A', 'T', 'A'});
        rows.push_back({"form too small for its type", w.bytes(), enterData, "Cannot enter FORM 'DATA'"});
    }
    rows.push_back(
        {"truncated form header", {'F', 'O', 'R', 'M', 0, 0}, enterData, "Cannot enter FORM 'DATA'"});
    // With no bytes at all the walk stops earlier, in the isForm check, hence the different
    // message.
    rows.push_back(
        {"empty buffer", {}, enterData, "FILE:iff_reader\\.cpp, Function:Iff::isForm: no current data!"});
    {
        // The zero byte after the chunk must not end the string.
        IffWriter w;
        w.beginForm("DATA").beginChunk("STR1").putBytes(std::vector<uint8_t>{'a', 'b', 'c', 'd'}).endChunk();
        w.beginChunk("ZERO").putInt32(0).endChunk().endForm();
        rows.push_back({"string without terminator", w.bytes(), enterDataAndReadString,
                        "File:bad\\.iff, Path:/DATA/STR1: void Iff::readString Tag at current position = "
                        "'abcd'\\. At end of CHUNK\\. Not enough data \\?"});
    }
    {
        IffWriter w;
        w.beginForm("DATA").beginChunk("INTS").putInt32(5).putBytes(std::vector<uint8_t>{1, 2, 3}).endChunk();
        w.endForm();
        rows.push_back({"int32 with 3 bytes left", w.bytes(), enterDataAndReadInts,
                        "int Iff::readInt32.*Not enough data"});
    }
    {
        IffWriter w;
        w.beginForm("DATA").beginChunk("INTS").putInt32(5).endChunk().endForm();
        rows.push_back(
            {"unread bytes in a checked chunk", w.bytes(), enterDataAndExitChecked, "extra data in CHUNK"});
    }
    {
        IffWriter w;
        // Holds just its type, so the first exit succeeds and the second alone is the fault.
        w.beginForm("DATA").endForm();
        rows.push_back(
            {"exit with empty stack", w.bytes(), exitTwice, "depth <= 0\\. Cannot exit FORM 'DATA'"});
    }
    return rows;
}

TEST(IffReaderDeathTest, MalformedFilesStopCleanly) {
    for (const FatalRow& row : fatalRows()) {
        SCOPED_TRACE(row.name);
        // The exit with 0 is reached when the walk returns without being stopped; the expected
        // code 1 then turns that into a failure. Building the buffer in the child lets a sanitizer
        // error there fail the row as well.
        EXPECT_EXIT(
            {
                ExactBuffer buf(row.bytes);
                Iff iff(buf.span());
                row.walk(iff);
                std::exit(0);
            },
            testing::ExitedWithCode(1), row.stderrPattern);
    }
}

} // namespace
