// The .def tables and the regions on any file: lines are taken or refused, and every record of a
// regions image is read, without a read past the file.
// Input: byte 0 picks the file (even: a .def table, odd: "regions.mul"); the rest is the file.
#include "fuzz_check.h"
#include "install_sandbox.h"
#include "world/world_defs.h"
#include "world/world_regions.h"

#include <vector>

namespace {

void defTable(std::span<const uint8_t> file) {
    fuzzinstall::WriteFile("fuzz.def", file);
    const DefTable table((fuzzinstall::Hd() / "fuzz.def").string());
    FUZZ_CHECK(table.AcceptedLines() >= 0);
    for (uint32_t id = 0; id < 0x10000; id += 97) {
        const uint16_t picked = table.Lookup(static_cast<uint16_t>(id), id);
        if (!table.Contains(static_cast<uint16_t>(id))) FUZZ_CHECK(picked == id);
        (void)table.GetValue(static_cast<uint16_t>(id));
    }
}

void regions(std::span<const uint8_t> file) {
    RegionLayout layout = RegionLayout::A;
    const std::vector<ParsedRegion> parsed = ParseRegions(file, &layout);
    FUZZ_CHECK(parsed.size() <= 8192);
    size_t chars = 0;
    for (const ParsedRegion& region : parsed) {
        chars += region.record.FirstText().size() + region.record.SecondText().size();
        FUZZ_CHECK(region.record.FirstText().size() <= 40 && region.record.SecondText().size() <= 40);
    }
    (void)chars;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<uint8_t> file(data + 1, data + size);
    if (data[0] % 2 == 0)
        defTable(file);
    else
        regions(file);
    return 0;
}
