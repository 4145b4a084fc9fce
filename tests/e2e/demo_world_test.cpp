// The demo world's writer as a user runs it: every file at the length its format gives, records
// that lie within their files, the same bytes for one seed, and nothing of the user's written over.
#include "fixtures/install_settings_writer.h"
#include "program_runner.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int mkworld(const std::vector<std::string>& args, const fs::path& errors) {
    vhtest::RunOptions options;
    options.args = args;
    options.stderrFile = errors;
    return vhtest::runProgram(vhtest::buildProgram("tools/mkworld/mkworld"), options);
}

// Lengths the formats fix, whatever the demo puts in them.
struct FixedLength {
    const char* name;
    uint64_t length;
};
constexpr FixedLength kFixedLengths[] = {
    {"map0.mul", 768ull * 512 * 196},
    {"staidx0.mul", 768 * 512 * 12},
    {"artidx.mul", (0x4000 + 14048) * 12},
    {"anim.idx", 45675 * 12},
    {"soundidx.mul", (0x245 + 1) * 12}, // up to the desolation sound
    {"texidx.mul", 6 * 12},
    {"gumpidx.mul", 60461 * 12},
    {"multi.idx", 12},
    {"skills.idx", 49 * 12},
    {"tiledata.mul", 1036288},
    {"animdata.mul", 1122304},
    {"hues.mul", 265500},
    {"animinfo.mul", 2000},
    {"palette.mul", 768},
};

// Index and data pairs: each entry is absent (offset -1) or lies within its data file, which is
// never empty because an empty file cannot be mapped.
constexpr std::pair<const char*, const char*> kPairs[] = {
    {"staidx0.mul", "statics0.mul"}, {"artidx.mul", "art.mul"},     {"anim.idx", "anim.mul"},
    {"soundidx.mul", "sound.mul"},   {"texidx.mul", "texmaps.mul"}, {"gumpidx.mul", "gumpart.mul"},
    {"multi.idx", "multi.mul"},      {"skills.idx", "skills.mul"},
};

// Files whose content (and so length) is the demo's choice; they must be there.
constexpr const char* kOtherFiles[] = {
    "vh.cfg",       "login.cfg",    "langcode.iff", "fonts.mul", "lightidx.mul", "light.mul", "unifont.mul",
    "unifont1.mul", "unifont2.mul", "regions.mul",  "sound.def", "music.def",    "anim1.def", "anim2.def",
    "anim3.def",    "anim4.def",    "art.def",      "body.def",  "corpse.def",
};

uint32_t u32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// FNV-1a over every file below folder (and the settings file), by name.
std::map<std::string, uint64_t> digests(const fs::path& folder, const fs::path& settings) {
    std::map<std::string, uint64_t> out;
    std::vector<fs::path> files = {settings};
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) files.push_back(e.path());
    }
    for (const fs::path& file : files) {
        uint64_t h = 1469598103934665603ull;
        std::ifstream in(file, std::ios::binary);
        std::vector<char> chunk(1 << 16);
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
            for (std::streamsize i = 0; i < in.gcount(); ++i)
                h = (h ^ static_cast<uint8_t>(chunk[i])) * 1099511628211ull;
        }
        out[fs::relative(file, folder.parent_path()).string()] = h;
    }
    return out;
}

class DemoWorld : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("VH_REGISTRY"); }

    std::string errors() const { return vhtest::readFile(dir_ / "mkworld.err"); }

    vhtest::TempDir dir_;
};

TEST_F(DemoWorld, EveryFileHasItsLengthAndOneSeedGivesTheSameBytes) {
    const fs::path world = dir_ / "world";
    const std::vector<std::string> args = {"--out",          world.string(), "--login",
                                           "127.0.0.1,2593", "--seed",       "7"};
    ASSERT_EQ(mkworld(args, dir_ / "mkworld.err"), 0) << errors();

    for (const FixedLength& file : kFixedLengths) {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(fs::exists(world / file.name));
        EXPECT_EQ(fs::file_size(world / file.name), file.length);
    }
    for (const char* name : kOtherFiles) EXPECT_TRUE(fs::exists(world / name)) << name;
    for (const auto& [indexName, dataName] : kPairs) {
        SCOPED_TRACE(indexName);
        const std::string index = vhtest::readFile(world / indexName);
        const uint64_t dataLength = fs::file_size(world / dataName);
        EXPECT_GT(dataLength, 0u);
        size_t outside = 0;
        for (size_t at = 0; at + 12 <= index.size(); at += 12) {
            const uint32_t offset = u32At(index, at), length = u32At(index, at + 4);
            if (offset != 0xFFFFFFFF && uint64_t{offset} + length > dataLength) ++outside;
        }
        EXPECT_EQ(outside, 0u);
    }
    EXPECT_EQ(vhtest::readFile(world / "login.cfg"), "LoginServer=127.0.0.1,2593\r\n");
    // The settings file beside the world names it, as the client reads it.
    const fs::path settings = dir_ / "registry.cfg";
    EXPECT_EQ(fixtures::registeredInstallFolder(settings), world);

    const std::map<std::string, uint64_t> first = digests(world, settings);
    // Written again over itself: an earlier world is the one folder it may replace.
    ASSERT_EQ(mkworld(args, dir_ / "mkworld.err"), 0) << errors();
    EXPECT_EQ(digests(world, settings), first);

    // Only the shard's address changes from run to run.
    ASSERT_EQ(mkworld({"--out", world.string(), "--login", "localhost,40123", "--login-only"},
                      dir_ / "mkworld.err"),
              0)
        << errors();
    EXPECT_EQ(vhtest::readFile(world / "login.cfg"), "LoginServer=localhost,40123\r\n");
}

TEST_F(DemoWorld, WhatIsNotAnEarlierWorldIsLeftAsItIs) {
    // A folder of the user's.
    const fs::path mine = dir_ / "mine" / "stuff";
    fs::create_directories(mine);
    vhtest::writeFile(mine / "notes.txt", "keep me");
    EXPECT_EQ(mkworld({"--out", mine.string(), "--login", "127.0.0.1,2593"}, dir_ / "mkworld.err"), 1);
    EXPECT_NE(errors().find("is not empty and is not a demo world"), std::string::npos) << errors();
    EXPECT_EQ(vhtest::readFile(mine / "notes.txt"), "keep me");
    EXPECT_EQ(fs::directory_iterator(mine)->path().filename(), "notes.txt");
    EXPECT_FALSE(fs::exists(dir_ / "mine" / "registry.cfg"));

    // Settings that name the user's own install.
    const fs::path settings = dir_ / "registry.cfg";
    ASSERT_TRUE(fixtures::registerInstallFolder(settings, "/home/someone/varenholt"));
    const std::string before = vhtest::readFile(settings);
    EXPECT_EQ(
        mkworld({"--out", (dir_ / "world").string(), "--login", "127.0.0.1,2593"}, dir_ / "mkworld.err"), 1);
    EXPECT_NE(errors().find("does not name"), std::string::npos) << errors();
    EXPECT_EQ(vhtest::readFile(settings), before);
    EXPECT_FALSE(fs::exists(dir_ / "world"));
    EXPECT_EQ(mkworld({"--out", (dir_ / "world").string(), "--login", "127.0.0.1,2593", "--login-only"},
                      dir_ / "mkworld.err"),
              1);
    EXPECT_FALSE(fs::exists(dir_ / "world"));
}

TEST_F(DemoWorld, ArgumentsItCannotUseAreRefused) {
    const std::string out = (dir_ / "world").string();
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"--out", out},
        {"--login", "127.0.0.1,2593"},
        {"--out", out, "--login", "127.0.0.1"},
        {"--out", out, "--login", "127.0.0.1,80"},
        {"--out", out, "--login", "127.0.0.1,65536"},
        {"--out", out, "--login", ",2593"},
        {"--out", out, "--login", "a,b,2593"},
        {"--out", out, "--login", "127.0.0.1,2593", "--seed", "seven"},
        {"--out", out, "--login", "127.0.0.1,2593", "--colour"},
    };
    for (const std::vector<std::string>& args : refused) {
        std::string line;
        for (const std::string& a : args) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(mkworld(args, dir_ / "mkworld.err"), 2);
        EXPECT_NE(errors().find("usage: mkworld"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(dir_ / "world"));
}

} // namespace
