// Writes the seeds of the data-file targets from a demo world's install, one folder per target:
//   write_file_seeds <install folder> <corpus folder>
// Each seed is a record, a file or a cut of one as the world has it, in the target's input layout.
#include "core/language_section.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Both folders are set once in main before the first seed is made; readFile and seed resolve their
// names against them. g_failed is only ever set, so one failure anywhere is still known when main
// picks its exit code.
fs::path g_world;
fs::path g_corpus;
bool g_failed = false;

// An unreadable file gives an empty vector and sets g_failed instead of ending the run, so one
// call reports each file that it finds missing.
Bytes readFile(const char* name) {
    std::ifstream in(g_world / name, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "write_file_seeds: %s: cannot be read\n", name);
        g_failed = true;
        return {};
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates what is there, so a second run replaces a seed of the same name instead of adding to
// it. create_directories accepts a folder that exists already.
void seed(const char* target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(g_corpus / target);
    std::ofstream out(g_corpus / target / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "write_file_seeds: %s/%s: cannot be written\n", target, name.c_str());
        g_failed = true;
    }
}

// A length beyond the end gives the whole of the bytes, so callers can name a size without looking
// at the file's own first.
Bytes cut(const Bytes& bytes, size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(length, bytes.size())));
}

// A part written as {0} is a vector of one byte with the value 0, not an empty one; this is how
// the callers put their leading bytes in front of a file.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Reads by memcpy because the offset need not be aligned. Four bytes that do not all fit give 0,
// which entry and item rely on for an index that is too short.
uint32_t u32(const Bytes& bytes, size_t at) {
    uint32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Lowest byte first whatever the machine's own order: 512 becomes 0, 2, 0, 0.
Bytes le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
// Holds values up to 65535; anything above the low 16 bits is dropped, so a length must stay
// within that to come through whole.
Bytes le16(size_t v) {
    return {uint8_t(v), uint8_t(v >> 8)};
}

// One index record: three 32-bit fields, 12 bytes in the file.
struct Entry {
    uint32_t offset, length, extra;
};

// Record 2 is read from bytes 24, 28 and 32. Past the end of the index all three fields come out
// as 0, and item turns that into an empty record.
Entry entry(const Bytes& index, size_t n) {
    return {u32(index, n * 12), u32(index, n * 12 + 4), u32(index, n * 12 + 8)};
}

Bytes item(const Bytes& data, Entry e) {
    // An offset of 0xFFFFFFFF means there is no record. The offset is compared first so that the
    // subtraction cannot wrap, and the length is held against what is left: with 100 bytes of
    // data, offset 90 and length 20 fail because only 10 remain. A record that does not fit whole
    // comes back empty, not shortened.
    if (e.offset == 0xFFFFFFFFu || e.offset > data.size() || e.length > data.size() - e.offset) return {};
    return Bytes(data.begin() + e.offset, data.begin() + e.offset + e.length);
}

void artSeeds() {
    const Bytes index = readFile("artidx.mul");
    const Bytes art = readFile("art.mul");
    int land = 0;
    // Takes the first three land records that hold anything; ids without a record are passed over
    // and do not count.
    for (size_t id = 0; id < 0x4000 && land < 3; ++id) {
        const Bytes record = item(art, entry(index, id));
        if (record.empty()) continue;
        seed("land_art", "demo_land_" + std::to_string(id), record);
        // The counter is compared before it is raised, so only the first record also gives a seed
        // that lacks its last byte. Empty records were skipped above, which keeps size() - 1 from
        // wrapping.
        if (land++ == 0) seed("land_art", "demo_land_cut", cut(record, record.size() - 1));
    }
}

void multiSeeds() {
    const Bytes multi = readFile("multi.mul");
    seed("multi", "demo_multi", multi);
    // The cut falls five bytes past the middle: a file of 120 bytes is ended after 65.
    seed("multi", "demo_multi_cut", cut(multi, multi.size() / 2 + 5));
}

void tableSeeds() {
    // The leading byte tells the two tables apart: 0 stands before music.def and 1 before
    // regions.mul, in the shortened seed as well.
    seed("tables", "demo_music_def", join({{0}, readFile("music.def")}));
    seed("tables", "demo_regions", join({{1}, readFile("regions.mul")}));
    seed("tables", "demo_regions_cut", join({{1}, cut(readFile("regions.mul"), 60)}));
}

void wholeFileSeeds() {
    const Bytes hues = readFile("hues.mul");
    seed("hues", "demo_hues", hues);
    seed("hues", "demo_hues_cut", cut(hues, 1000));
    const Bytes animData = readFile("animdata.mul");
    // The head is 64 runs of 548 bytes, 35072 in all. The cut at 1001 bytes ends 453 bytes into
    // the second run.
    seed("anim_data", "demo_anim_data_head", cut(animData, 64 * 548));
    seed("anim_data", "demo_anim_data_cut", cut(animData, 1001));
    const Bytes animInfo = readFile("animinfo.mul");
    seed("anim_info", "demo_anim_info", animInfo);
    seed("anim_info", "demo_anim_info_cut", cut(animInfo, 301));
    const Bytes lightIndex = readFile("lightidx.mul");
    // Two files share one input, so the index's length goes first to show where the index ends and
    // the light data begins. The shortened seed keeps the index whole and cuts only the data, so
    // that entries can point past its end.
    seed("light", "demo_lights", join({le16(lightIndex.size()), lightIndex, readFile("light.mul")}));
    seed("light", "demo_lights_cut",
         join({le16(lightIndex.size()), lightIndex, cut(readFile("light.mul"), 900)}));
    seed("fonts", "demo_fonts", join({{0}, readFile("fonts.mul")}));
    seed("fonts", "demo_fonts_cut", join({{0}, cut(readFile("fonts.mul"), 4000)}));
    seed("fonts", "demo_unifont", join({{1}, readFile("unifont.mul")}));
    seed("fonts", "demo_unifont1", join({{1}, readFile("unifont1.mul")}));
}

void tileDataSeeds() {
    const Bytes tiles = readFile("tiledata.mul");
    // A group is 4 bytes and then 32 records: 836 bytes for land and 1188 for items. The item
    // groups start after 512 land groups, at byte 428032.
    constexpr size_t kLandGroup = 4 + 32 * 26;
    constexpr size_t kItemGroup = 4 + 32 * 37;
    constexpr size_t kItems = 512 * kLandGroup;
    // Forty whole land groups and seven bytes of the next, 33447 bytes of the file.
    seed("tile_data", "demo_tiledata_land", join({{0, 0, 0}, cut(tiles, 40 * kLandGroup + 7)}));
    const Bytes items(tiles.begin() + kItems, tiles.begin() + kItems + 2 * kItemGroup);
    const Bytes land(tiles.begin(), tiles.begin() + kLandGroup);
    // Each group follows its number. Numbers run on from land to items, so 512 is the first item
    // group and 3 a land group; the last one, 513, breaks off after 100 bytes.
    seed("tile_data", "demo_update_file",
         join({{1, 0, 0}, le32(512), cut(items, kItemGroup), le32(3), land, le32(513), cut(items, 100)}));
    seed("tile_data", "demo_server_item_group", join({{2, 0, 2}, cut(items, kItemGroup)}));
    seed("tile_data", "demo_server_land_group", join({{2, 3, 0}, land}));
}

void languageSeeds() {
    // The generator's input for each demo text file: the character size, the count, the strings.
    for (const char* name : {"tooltips.enu", "gt_1010.enu"}) {
        const Bytes file = readFile(name);
        LanguageSection section;
        // A text file that does not load costs only its own two seeds; the loop goes on with the
        // next name.
        if (!section.loadBytes(name, file)) {
            g_failed = true;
            continue;
        }
        const int32_t count = std::min<int32_t>(section.getCount(), 32);
        Bytes text;
        for (int32_t n = 0; n < count; ++n) {
            const std::u16string* s = section.getStr(n, true);
            std::string piece = s ? std::string(s->begin(), s->end()) : std::string();
            // Every string takes exactly 12 bytes, longer ones cut and shorter ones filled with
            // dots, so that the strings can lie end to end without separators. A missing string
            // becomes twelve dots.
            piece.resize(12, '.');
            text.insert(text.end(), piece.begin(), piece.end());
        }
        // The count is stored less one: 32 strings are written as 31.
        Bytes input{0, uint8_t(count - 1)};
        // A piece's length has to fit in one byte, so the text is split at 255: 32 strings make
        // 384 bytes, sent as pieces of 255 and 129.
        for (size_t at = 0; at < text.size(); at += 255) {
            const Bytes part = cut(Bytes(text.begin() + static_cast<std::ptrdiff_t>(at), text.end()), 255);
            input = join({input, {0, uint8_t(part.size())}, part});
        }
        seed("language", std::string("demo_") + name, input);
        seed("language", std::string("demo_keyed_") + name,
             join({input, {5, 8, 0, 2, 7, 9, 1, 1, 3, 0}, {2, 12, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}}));
    }
}

// A chunk of the data-file target: the file's selector, its length and its bytes.
Bytes chunk(uint8_t selector, const Bytes& bytes) {
    // Twelve bytes under selector 1 start with 1, 12, 0 and then follow themselves.
    return join({{selector}, le16(bytes.size()), cut(bytes, 0xFFFF)});
}

void dataFileSeeds() {
    const Bytes map = readFile("map0.mul");
    const Bytes staticsIndex = readFile("staidx0.mul");
    const Bytes statics = readFile("statics0.mul");
    // The first blocks with statics, moved to the front where the target reads.
    Bytes mapHead;
    Bytes indexHead;
    Bytes staticsHead;
    // Ends with six blocks taken, 72 bytes of index, or with the index itself if fewer blocks
    // qualify.
    for (size_t block = 0; block < staticsIndex.size() / 12 && indexHead.size() < 6 * 12; ++block) {
        const Bytes records = item(statics, entry(staticsIndex, block));
        // Passes over blocks without statics and any whose records would take the statics beyond
        // 65535 bytes, the most a chunk's length can say. A smaller block further on can still be
        // taken.
        if (records.empty() || staticsHead.size() + records.size() > 0xFFFF) continue;
        // The new offset is the end of the statics gathered so far, so it must be read before the
        // records are appended below. If the first block has 14 bytes its entry says 0 and 14, and
        // the second block's entry starts at 14.
        indexHead =
            join({indexHead, le32(uint32_t(staticsHead.size())), le32(uint32_t(records.size())), le32(0)});
        staticsHead.insert(staticsHead.end(), records.begin(), records.end());
        // Each block taken adds one 196-byte map block and one index entry, so the same position
        // in both heads means the same block.
        mapHead = join(
            {mapHead, cut(Bytes(map.begin() + static_cast<std::ptrdiff_t>(block * 196), map.end()), 196)});
    }
    seed("data_files", "demo_blocks", join({chunk(0, mapHead), chunk(1, indexHead), chunk(2, staticsHead)}));
    // The same three pieces as in demo_blocks, under other selectors.
    seed("data_files", "demo_third_facet",
         join({chunk(23, mapHead), chunk(24, indexHead), chunk(25, staticsHead)}));
    // The first block replaced on the first facet by the difference files.
    const Bytes firstStatics = item(staticsHead, entry(indexHead, 0));
    // The replacement statics are alone in chunk 18, so their entry in chunk 17 starts at offset
    // 0.
    seed("data_files", "demo_differences",
         join({chunk(0, mapHead), chunk(1, indexHead), chunk(2, staticsHead),
               chunk(28, join({le32(2), le32(4)})), chunk(21, cut(mapHead, 2 * 196)), chunk(26, le32(1)),
               chunk(17, join({le32(0), le32(uint32_t(firstStatics.size())), le32(0)})),
               chunk(18, firstStatics)}));
    seed("data_files", "demo_textures",
         join({chunk(9, readFile("texidx.mul")), chunk(10, readFile("texmaps.mul"))}));
    seed("data_files", "demo_multis",
         join({chunk(13, readFile("multi.idx")), chunk(14, readFile("multi.mul"))}));
    const Bytes artIndex = readFile("artidx.mul");
    seed("data_files", "demo_art", join({chunk(3, cut(artIndex, 6 * 12)), chunk(4, readFile("art.mul"))}));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_file_seeds <install folder> <corpus folder>\n");
        return 2;
    }
    // Has to come before the seed functions, which take both folders from these globals and not as
    // arguments.
    g_world = argv[1];
    g_corpus = argv[2];
    artSeeds();
    multiSeeds();
    tableSeeds();
    wholeFileSeeds();
    tileDataSeeds();
    languageSeeds();
    dataFileSeeds();
    // 1 says that something could not be read or written, though the other seeds were still
    // attempted; 2 is kept for wrong arguments.
    return g_failed ? 1 : 0;
}
