/*
 * Exercises the registry at two levels: key handles over a file named by VH_REGISTRY, and the
 * parsing and formatting of that file's text. The handle tests share a fixture that gives each
 * test its own empty temporary folder, and they check changes through new handles or by looking at
 * the file. The parser tests pass text straight to plat::reg::parse and compare the order,
 * spelling and values of the sections it returns. For random texts the expected result comes from
 * a slow, simple reader defined here, which must agree with the parser down to the warnings.
 */
#include "platform/app.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/registry_file.h"
#include "platform/system_test_hooks.h"
#include "support/test_support.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using plat::RegKey;
using plat::RegRoot;

constexpr const char* kProgramKey = "SOFTWARE\\Tamberline\\Varenholt\\1.0";

// The cfg folder is not created here, so the first write has to make it along with the file; tests
// that write the file by hand create the folder themselves. The variable is set before a test body
// runs, so every key it opens goes to its own file.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = (dir_ / "cfg" / "registry.cfg").string();
        setenv("VH_REGISTRY", file_.c_str(), 1);
    }
    void TearDown() override { unsetenv("VH_REGISTRY"); }

    vhtest::TempDir dir_;
    std::string file_;
};

TEST_F(Registry, TheDoubleClickTimeIsASettingOf500MsByDefault) {
    // The accepted range ends at 5000: one more, zero or a word gives 500 again. A null value
    // stands for the case where the stored value is not a text at all.
    const struct {
        const char* value;
        plat::UINT expected;
    } rows[] = {{nullptr, 500}, {"250", 250}, {"5000", 5000}, {"0", 500}, {"5001", 500}, {"fast", 500}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value != nullptr ? row.value : "(none)");
        RegKey key;
        ASSERT_EQ(RegKey::open(RegRoot::CurrentUser, "Control Panel\\Mouse", true, &key), 0u);
        EXPECT_EQ(key.setString("DoubleClickSpeed", row.value != nullptr ? row.value : ""), 0u);
        if (row.value == nullptr) {
            // Replaces the empty text just written. 250 would be accepted as a text, so getting
            // 500 shows that the type counts and not just the number.
            EXPECT_EQ(key.setDword("DoubleClickSpeed", 250), 0u) << "not a text";
        }
        // Started after the value is written and shut down at the end of the row, so a setting the
        // layer might keep while it runs cannot carry over to the next row.
        ASSERT_TRUE(plat::init(plat::Backend::Headless));
        EXPECT_EQ(plat::doubleClickTime(), row.expected);
        plat::shutdown();
    }
}

TEST_F(Registry, EachTypeRoundTripsThroughTheFile) {
    RegKey key;
    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, std::string(kProgramKey) + "\\HWProfile", true, &key), 0u);
    const uint8_t bias[] = {0x2C, 0x01, 0x00, 0x00};
    // Holds characters that mean something in the file: a backslash, '=', a line break and
    // brackets, plus a tab and a control byte. Unescaped, the line break alone would cut the value
    // in two and make "[x]" look like the start of a key.
    const std::string awkward = "C:\\Games\\a=b\n[x]\t\x01";
    EXPECT_EQ(key.setString("szVideoCardDescrip1", "Adapter"), 0u);
    EXPECT_EQ(key.setString("ExePath", awkward), 0u);
    EXPECT_EQ(key.setString("", "default"), 0u);
    EXPECT_EQ(key.setBinary("timeZoneBias", bias), 0u);
    EXPECT_EQ(key.setDword("count", 0xDEADBEEF), 0u);
    EXPECT_EQ(key.setString("szVideoCardDescrip1", "Replaced"), 0u);

    // Read back through a new handle, from the file as another process would see it.
    RegKey reader;
    // The key was created as HWProfile, and the value below is asked for in capitals: both are
    // found without regard to case.
    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, std::string(kProgramKey) + "\\hwprofile", false, &reader),
              0u);
    std::string text;
    EXPECT_EQ(reader.queryString("SZVIDEOCARDDESCRIP1", &text), 0u);
    EXPECT_EQ(text, "Replaced");
    EXPECT_EQ(reader.queryString("ExePath", &text), 0u);
    EXPECT_EQ(text, awkward);
    EXPECT_EQ(reader.queryString("", &text), 0u);
    EXPECT_EQ(text, "default");
    uint8_t buffer[4] = {};
    size_t size = 0;
    EXPECT_EQ(reader.queryBinary("timeZoneBias", buffer, &size), 0u);
    EXPECT_EQ(size, 4u);
    EXPECT_THAT(buffer, ::testing::ElementsAreArray(bias));
    uint32_t number = 0;
    EXPECT_EQ(reader.queryDword("count", &number), 0u);
    EXPECT_EQ(number, 0xDEADBEEFu);

    struct Row {
        const char* what;
        plat::DWORD got;
        plat::DWORD expected;
    };
    uint8_t small[2];
    // The queries run while the array is built, from top to bottom, and share text, number and
    // size, so only their return codes are compared. The text limit counts a closing zero: awkward
    // has 18 characters, so a limit of 18 is too short and 19 just fits.
    const Row rows[] = {
        {"missing value", reader.queryString("nothing", &text), plat::ERROR_FILE_NOT_FOUND},
        {"text as a number", reader.queryDword("ExePath", &number), plat::ERROR_UNSUPPORTED_TYPE},
        {"number as bytes", reader.queryBinary("count", buffer, &size), plat::ERROR_UNSUPPORTED_TYPE},
        {"bytes into a short buffer", reader.queryBinary("timeZoneBias", small, &size),
         plat::ERROR_MORE_DATA},
        {"text into a short buffer", reader.queryString("ExePath", &text, awkward.size()),
         plat::ERROR_MORE_DATA},
        {"text that just fits", reader.queryString("ExePath", &text, awkward.size() + 1),
         plat::ERROR_SUCCESS},
        {"writing a read handle", reader.setString("x", "y"), plat::ERROR_ACCESS_DENIED},
    };
    for (const Row& row : rows) EXPECT_EQ(row.got, row.expected) << row.what;

    reader.close();
    EXPECT_EQ(reader.queryString("ExePath", &text), plat::ERROR_INVALID_HANDLE);
}

TEST_F(Registry, MissingKeysAndParentsOfKeys) {
    RegKey key;
    EXPECT_EQ(RegKey::open(RegRoot::LocalMachine, kProgramKey, false, &key), plat::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(key.isOpen());
    EXPECT_FALSE(std::filesystem::exists(file_)) << "looking writes nothing";

    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, std::string(kProgramKey) + "\\HWProfile", true, &key), 0u);
    key.close();
    // Created keys persist, and their parents exist with them; other roots stay apart.
    EXPECT_EQ(RegKey::open(RegRoot::LocalMachine, std::string(kProgramKey) + "\\HWProfile", false, &key), 0u);
    // Nobody created this key by itself; it exists because a key below it does. The next path is
    // only the beginning of a name, so a match has to end at a whole path part.
    EXPECT_EQ(RegKey::open(RegRoot::LocalMachine, "software\\tamberline", false, &key), 0u);
    EXPECT_EQ(RegKey::open(RegRoot::LocalMachine, "SOFTWARE\\Tamber", false, &key),
              plat::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegKey::open(RegRoot::CurrentUser, kProgramKey, false, &key), plat::ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, EveryChangeReplacesTheFileAtomically) {
    RegKey key;
    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, kProgramKey, true, &key), 0u);
    ASSERT_EQ(key.setString("ExePath", "/opt/vh/varenholt"), 0u);
    struct stat before {};
    ASSERT_EQ(stat(file_.c_str(), &before), 0);
    const std::string oldText = vhtest::readFile(file_);
    const std::string link = (dir_ / "old-link").string();
    // A second name for the same inode. Had the next change been written in place, the old text
    // would be gone from here too. The link also keeps the old inode in use, so its number cannot
    // be given to the new file and spoil the comparison below.
    ASSERT_EQ(::link(file_.c_str(), link.c_str()), 0);

    ASSERT_EQ(key.setString("InstCDPath", "/media/cd/"), 0u);
    struct stat after {};
    ASSERT_EQ(stat(file_.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file took the name";
    EXPECT_EQ(vhtest::readFile(link), oldText) << "the old file was never written in place";
    // The extra link lies one folder up, so the list can be exact: anything besides registry.cfg
    // was left by the rewrite.
    EXPECT_EQ(plat::listDir((dir_ / "cfg").string()), std::vector<std::string>{"registry.cfg"})
        << "no temp left";
}

TEST_F(Registry, ARewriteThatDiedLeavesNoTemporaryFileAfterTheNextStart) {
    const int dead = vhtest::endedProcessId();
    std::filesystem::create_directories(dir_ / "cfg");
    // The temporary file's name ends in the id of the process that wrote it. An id whose process
    // has ended marks the file as abandoned.
    const std::filesystem::path left = dir_ / "cfg" / (".registry.cfg.rewrite." + std::to_string(dead));
    vhtest::writeFile(left, "[HKEY_LOCAL_MACHINE\\SOFTWARE]\nhalf");
    RegKey key;
    // An open that creates nothing is enough to remove the leftover.
    EXPECT_EQ(RegKey::open(RegRoot::LocalMachine, kProgramKey, false, &key), plat::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(left));
}

TEST_F(Registry, ReadsAHandWrittenFileAndSkipsBadLines) {
    std::filesystem::create_directories(dir_ / "cfg");
    // Five lines are bad: a value before any key, a line without '=', an odd number of hex digits,
    // nine digits where a dword has room for eight, and the unknown escape \q. The comment and the
    // blank line are not errors. Some lines end in \r\n, and the \r must not become part of the
    // key or of ExePath.
    vhtest::writeFile(file_, "# written by hand\n"
                             "orphan=sz:no key yet\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamberline\\Varenholt\\1.0]\r\n"
                             "ExePath=sz:/opt/vh/varenholt\r\n"
                             "broken line\n"
                             "bad=bin:abc\n"
                             "worse=dword:123456789\n"
                             "odd=sz:bad\\q escape\n"
                             "\n"
                             "[HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0]\n"
                             "~MHz=dword:2ee\n");
    // Drops earlier reports so that the count below covers this file alone. It is taken after the
    // queries, which must therefore not report the same lines again.
    plat::test::clearDebugLines();
    RegKey key;
    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, kProgramKey, false, &key), 0u);
    std::string text;
    EXPECT_EQ(key.queryString("ExePath", &text), 0u);
    EXPECT_EQ(text, "/opt/vh/varenholt");
    // "orphan" is looked up as well, to show that a value before the first key is not handed to
    // the key that follows.
    for (const char* name : {"orphan", "bad", "worse", "odd"}) {
        EXPECT_EQ(key.queryString(name, &text), plat::ERROR_FILE_NOT_FOUND) << name;
    }
    EXPECT_EQ(plat::test::debugLines().size(), 5u) << "one report per skipped line";

    // A value in the file wins over what the system reports for the key.
    RegKey cpu;
    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", false,
                           &cpu),
              0u);
    uint32_t mhz = 0;
    EXPECT_EQ(cpu.queryDword("~mhz", &mhz), 0u);
    // Dwords are written in hex without a prefix: 2ee is 2 * 256 + 14 * 16 + 14 = 750.
    EXPECT_EQ(mhz, 750u);
}

// The file is read in one pass (a large file of many keys used to take seconds); a key or value met
// again, in any case, still merges into the first one, in file order.
TEST(RegistryFile, RepeatedKeysAndValuesMergeIntoTheFirst) {
    std::string text = "[HKEY_A\\One]\nx=sz:1\nY=sz:2\n";
    for (int i = 0; i < 1000; ++i)
        text += "[HKEY_B\\" + std::to_string(i) + "]\nv=dword:" + std::to_string(i) + "\n";
    // Returns to the first key after a thousand others. y and X replace the values of Y and x but
    // leave their names and places alone, while z is new and goes last, hence x=5, Y=3, z=4.
    text += "[hkey_a\\ONE]\ny=sz:3\nz=sz:4\nX=sz:5\n";
    const plat::reg::Sections sections = plat::reg::parse(text, "registry.cfg");
    ASSERT_EQ(sections.size(), 1001u);
    const plat::reg::Section first = sections[0];
    EXPECT_EQ(first.key, "HKEY_A\\One");
    std::vector<std::string> values;
    for (const plat::reg::NamedValue v : first.values)
        values.push_back(std::string(v.name) + "=" + std::string(v.value.data));
    EXPECT_EQ(values, (std::vector<std::string>{"x=5", "Y=3", "z=4"}));
    EXPECT_EQ(sections[1000].key, "HKEY_B\\999");
    // The loop wrote the decimal digits 999, and the parser reads them as hex. The key is at index
    // 1000 because HKEY_A\One comes first.
    EXPECT_EQ(sections[1000].values[0].value.number, 0x999u);
}

// Every key met again, across file sizes that split the keys into one bucket or many: each repeat,
// read in another order and case, merges into its own first section, which keeps its place and
// spelling.
TEST(RegistryFile, EveryKeyRepeatedMergesIntoItsOwnFirst) {
    for (const int count : {2, 40, 3000}) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "[k\\" + std::to_string(i) + "]\na=dword:1\n";
        // Runs backwards, so a repeat never comes in the order of the first round. The number
        // differs from key to key, so a value merged into a neighbour's section would show.
        for (int i = count - 1; i >= 0; --i)
            text += "[K\\" + std::to_string(i) + "]\nA=dword:" + std::to_string(i) + "\nb=dword:2\n";
        const plat::reg::Sections sections = plat::reg::parse(text, "registry.cfg");
        ASSERT_EQ(sections.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(std::to_string(count) + " keys, key " + std::to_string(i));
            EXPECT_EQ(sections[i].key, "k\\" + std::to_string(i));
            ASSERT_EQ(sections[i].values.size(), 2u);
            EXPECT_EQ(sections[i].values[0].name, "a");
            // The digits of i are read as hex, so key 2999 must hold 0x2999, which is 10649.
            // Converting the same digits here gives the matching number.
            EXPECT_EQ(sections[i].values[0].value.number, std::stoul(std::to_string(i), nullptr, 16));
            EXPECT_EQ(sections[i].values[1].name, "b");
        }
    }
}

// A key of many values is indexed apart from a key of few; both merge a repeated name in any case,
// and the same name under another key stays that key's own.
TEST(RegistryFile, ManyValuesInOneKeyMergeLikeFew) {
    for (const int count : {3, 8, 9, 40}) {
        std::string text = "[HKEY_A]\n";
        for (int i = 0; i < count; ++i)
            text += "n" + std::to_string(i) + "=dword:" + std::to_string(i) + "\n";
        // Gives HKEY_B its own n0 and then goes back to the first key in another case. The N0 that
        // follows must change HKEY_A alone and leave 0x77 in place.
        text += "[HKEY_B]\nn0=dword:77\n[hkey_a]\n";
        for (int i = 0; i < count; ++i)
            text += "N" + std::to_string(i) + "=dword:a" + std::to_string(i) + "\n";
        const plat::reg::Sections sections = plat::reg::parse(text, "registry.cfg");
        ASSERT_EQ(sections.size(), 2u) << count;
        ASSERT_EQ(sections[0].values.size(), static_cast<size_t>(count)) << count;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(sections[0].values[i].name, "n" + std::to_string(i)) << count;
            // The second round puts an "a" before the digits, so n12 changes from 0x12 to 0xa12,
            // and an old value that was not replaced cannot pass for the new one.
            EXPECT_EQ(sections[0].values[i].value.number, std::stoul("a" + std::to_string(i), nullptr, 16))
                << count;
        }
        ASSERT_EQ(sections[1].values.size(), 1u);
        EXPECT_EQ(sections[1].values[0].value.number, 0x77u) << count;
    }
}

// The file read the plain way, one line at a time into a list searched whole: what the parse must
// give for any text, in the shape it once had (every key and value its own strings).
struct PlainValue {
    // A value fills either data or number. The other stays empty or 0, and the comparison looks at
    // both, so the parser has to leave the unused one the same way.
    std::string name;
    plat::reg::Type type;
    std::string data;
    uint32_t number;
};
struct PlainSection {
    std::string key;
    std::vector<PlainValue> values;
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Passing both ends makes std::equal compare the lengths too, so a prefix is no match. The
    // casts matter because std::tolower is undefined for a negative char.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y)); });
}

// The bytes an escaped text stands for, or nothing when an escape is bad.
std::optional<std::string> plainUnescape(std::string_view text) {
    static const std::map<char, char> simple = {{'\\', '\\'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && simple.count(text[i + 1])) {
            out += simple.at(text[++i]);
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && std::isxdigit(uint8_t(text[i + 2])) &&
                   std::isxdigit(uint8_t(text[i + 3]))) {
            // For \x41 the digits at i + 2 and i + 3 give 0x41, the letter A. Adding 3 leaves i on
            // the second digit, and the loop steps past it.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            // A backslash at the very end lands here too: the length checks come first, so nothing
            // past the text is read.
            return std::nullopt;
        }
    }
    return out;
}

// Reads line by line and keeps a current section: a key line finds or adds one, and a value line
// adds to it or replaces a value in it. A bad line gives one warning and is dropped. After a bad
// key line there is no current section, so the values below it are warned about as well, until the
// next good key.
std::vector<PlainSection> plainParse(std::string_view text, std::vector<std::string>* warnings) {
    std::vector<PlainSection> sections;
    PlainSection* current = nullptr;
    int number = 0;
    const auto warn = [&](const char* why) {
        warnings->push_back("registry.cfg:" + std::to_string(number) + ": " + why + "; line skipped\n");
    };
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank and comment lines are skipped, so warnings give the line's true
        // place in the file, starting at 1.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            current = nullptr;
            // The shortest good key line is "[a]", with three characters; "[]" has no name, and
            // "[a]x" does not end in a bracket.
            if (line.size() < 3 || line.back() != ']') {
                warn("malformed key");
                continue;
            }
            const std::string key = line.substr(1, line.size() - 2);
            for (PlainSection& s : sections) {
                if (current == nullptr && sameIgnoringCase(s.key, key)) current = &s;
            }
            // Growing the vector may move the sections and leave older pointers dangling, so
            // current is taken from the element just added. Nothing else is added while it is in
            // use.
            if (current == nullptr) current = &sections.emplace_back(PlainSection{key, {}});
            continue;
        }
        // Splits at the first '=', so any later one belongs to the data.
        const size_t eq = line.find('=');
        // Checked before the missing '=', so a line with both faults is reported as outside a key.
        // The order counts because the warnings are compared word for word.
        if (current == nullptr) {
            warn("value outside a key");
            continue;
        }
        if (eq == std::string::npos) {
            warn("no '='");
            continue;
        }
        // "@" stands for the empty name. A line that starts with '=' gives the empty name as well,
        // so the two forms merge into one value.
        const std::optional<std::string> name =
            line.substr(0, eq) == "@" ? "" : plainUnescape(line.substr(0, eq));
        if (!name) {
            warn("malformed name");
            continue;
        }
        const std::string text = line.substr(eq + 1);
        PlainValue value{*name, plat::reg::Type::Sz, "", 0};
        bool ok = false;
        // rfind from position 0 is a test for a prefix. A type that matches none of the three,
        // such as foo:, leaves ok false and is reported as malformed.
        if (text.rfind("sz:", 0) == 0) {
            const std::optional<std::string> data = plainUnescape(text.substr(3));
            ok = data.has_value();
            value.data = data.value_or("");
        } else if (text.rfind("bin:", 0) == 0) {
            const std::string hex = text.substr(4);
            // No digits at all is a valid, empty value, while an odd count is not. The loop below
            // also tests ok, because std::stoi throws on text that is not hex.
            ok = hex.size() % 2 == 0 &&
                 std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
            value.type = plat::reg::Type::Bin;
            for (size_t i = 0; ok && i < hex.size(); i += 2)
                value.data += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        } else if (text.rfind("dword:", 0) == 0) {
            const std::string hex = text.substr(6);
            // One to eight digits, so the number fits in 32 bits. Unlike "bin:", an empty "dword:"
            // is refused.
            ok = !hex.empty() && hex.size() <= 8 &&
                 std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
            value.type = plat::reg::Type::Dword;
            if (ok) value.number = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
        }
        if (!ok) {
            warn("malformed value");
            continue;
        }
        auto same = std::find_if(current->values.begin(), current->values.end(),
                                 [&](const PlainValue& v) { return sameIgnoringCase(v.name, value.name); });
        if (same == current->values.end()) {
            current->values.push_back(value);
        } else {
            // The assignment below overwrites the name too, so the first spelling is copied into
            // the new value beforehand.
            value.name = same->name;
            *same = value;
        }
    }
    return sections;
}

// Random files of keys and names met again in other cases, keys of many values, malformed lines,
// escapes and line ends read the same as the plain reading: the same keys, values, order and
// spelling, the same warnings and the same first problem.
TEST(RegistryFile, RandomFilesReadAsThePlainReadingDoes) {
    // The fixed seed gives the same files on every run, so a failure can be repeated.
    std::mt19937 random(57);
    const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    const auto anyCase = [&](std::string text) {
        for (char& c : text) {
            if (random() % 2) c = static_cast<char>(std::toupper(uint8_t(c)));
        }
        return text;
    };
    const std::vector<std::string> badKeys = {"[", "[]", "[ab", "[a]x", "[x"};
    // Written as they stand in a file. The first five are good, with "@" and "" both meaning the
    // empty name and q\x41 meaning qA. The last three have bad escapes and must be warned about.
    const std::vector<std::string> names = {"a", "@", "", "q\\x41", "t\\tab", "bad\\q", "end\\", "x\\4"};
    const std::vector<std::string> values = {
        "sz:text", "sz:a\\nb\\\\", "sz:",      "sz:bad\\",       "sz:\\x4g", "bin:0a1B",        "bin:",
        "bin:abc", "bin:zz",       "dword:1f", "dword:FFFFFFFF", "dword:",   "dword:123456789", "dword:g",
        "foo:1"};
    for (int file = 0; file < 600; ++file) {
        // Every tenth file draws from up to 120 keys, the rest from at most 12, so up to 399 lines
        // meet the same key many times in most files and spread over many keys in some. Zero lines
        // is possible and tests an empty text.
        const int keys = 1 + static_cast<int>(random() % (file % 10 == 0 ? 120 : 12));
        std::string text;
        const int lines = static_cast<int>(random() % 400);
        for (int i = 0; i < lines; ++i) {
            // Out of 20 kinds, 0 to 2 give a key, 3 a bad key, 4 a comment or blank line, 5 a line
            // without '=', and the other 14 a value.
            const unsigned kind = random() % 20;
            std::string line;
            if (kind < 3) {
                line = "[" + anyCase("k\\" + std::to_string(random() % keys)) + "]";
            } else if (kind == 3) {
                line = pick(badKeys);
            } else if (kind == 4) {
                line = random() % 2 ? "# note" : "";
            } else if (kind == 5) {
                line = "no equals";
            } else {
                const std::string name =
                    random() % 3 ? anyCase("n" + std::to_string(random() % 12)) : pick(names);
                line = name + "=" + pick(values);
            }
            if (random() % 8 == 0) line += '\r';
            text += line;
            // The last line goes without a line break about half the time, since a file may end
            // either way.
            if (i + 1 < lines || random() % 2) text += '\n';
        }
        SCOPED_TRACE(text);
        std::vector<std::string> warnings;
        const std::vector<PlainSection> expected = plainParse(text, &warnings);
        // The parser's warnings go to the debug lines, which still hold those of the file before.
        plat::test::clearDebugLines();
        std::string problem;
        const plat::reg::Sections got = plat::reg::parse(text, "registry.cfg", &problem);
        EXPECT_EQ(plat::test::debugLines(), warnings);
        std::string expectedProblem;
        if (!warnings.empty()) {
            const std::string& w = warnings.front();
            expectedProblem = "line " + w.substr(13, w.size() - 13 - std::string("; line skipped\n").size());
        }
        EXPECT_EQ(problem, expectedProblem);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t s = 0; s < expected.size(); ++s) {
            EXPECT_EQ(got[s].key, expected[s].key);
            ASSERT_EQ(got[s].values.size(), expected[s].values.size()) << expected[s].key;
            for (size_t v = 0; v < expected[s].values.size(); ++v) {
                const plat::reg::NamedValue value = got[s].values[v];
                const PlainValue& want = expected[s].values[v];
                EXPECT_EQ(value.name, want.name);
                EXPECT_EQ(value.value.type, want.type) << want.name;
                EXPECT_EQ(value.value.data, want.data) << want.name;
                EXPECT_EQ(value.value.number, want.number) << want.name;
            }
        }
        // Stops at the first file that differs, as the trace prints its whole text.
        if (HasFailure()) break;
    }
}

// A value added to a key in the middle of the file moves every later key's values up, and a value
// set again keeps its place and spelling: what is written back is the file with just that change.
TEST(RegistryFile, ChangesInTheMiddleKeepEveryOtherKey) {
    plat::reg::Sections sections =
        plat::reg::parse("[A]\nx=sz:1\n[B]\n[C]\nY=dword:2\nz=bin:0a\n[D]\nw=sz:4\n", "registry.cfg");
    // B has no values yet, and keys with values lie on both sides of it, so this insertion has to
    // leave A's values alone and keep those of C and D with their own keys.
    sections.setValue(sections.find("b"), "new", plat::reg::Value::sz("in the empty key"));
    // Changes the type as well as the data: the dword 2 becomes a text, still under the name Y and
    // ahead of z.
    sections.setValue(sections.find("c"), "y", plat::reg::Value::sz("now a text"));
    sections.setValue(sections.find("C"), "added", plat::reg::Value::dword(5));
    sections.setValue(sections.find("a"), "x", plat::reg::Value::bin(std::vector<uint8_t>{1, 2}));
    sections.setValue(sections.add("E"), "", plat::reg::Value::sz("default"));
    // Formatting no sections gives just the fixed text at the top of the file, so the expected
    // result need not spell it out.
    const std::string header = plat::reg::format(plat::reg::Sections{});
    // The empty name comes back as "@", and the dword 5 is padded to eight digits.
    EXPECT_EQ(plat::reg::format(sections),
              header + "\n[A]\nx=bin:0102\n\n[B]\nnew=sz:in the empty key\n\n[C]\nY=sz:now a text\nz=bin:0a\n"
                       "added=dword:00000005\n\n[D]\nw=sz:4\n\n[E]\n@=sz:default\n");
    EXPECT_TRUE(sections.keyExists("c"));
    EXPECT_FALSE(sections.keyExists("F"));
}

// The parse keeps 32-bit places in its buffer, so a text beyond 1 GiB is refused whole, before any
// of it is read (the pages mapped here are never touched).
TEST(RegistryFile, ATextOverOneGibIsRefused) {
    const size_t size = (size_t{1} << 30) + 1;
    // MAP_NORESERVE with untouched pages lets the test name more than 1 GiB without needing that
    // much memory.
    void* pages = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    std::string problem;
    const plat::reg::Sections sections =
        plat::reg::parse(std::string_view(static_cast<const char*>(pages), size), "registry.cfg", &problem);
    munmap(pages, size);
    EXPECT_TRUE(sections.empty());
    EXPECT_EQ(problem, "line 1: file too large");
}

TEST_F(Registry, SystemKeysForProfileAndBrowser) {
    RegKey key;
    // The starting text makes the first empty result meaningful: it shows that the query really
    // wrote an empty string.
    std::string text = "unchanged";
    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, "System\\CurrentControlSet\\Services\\Class\\Display\\0000",
                           false, &key),
              0u);
    EXPECT_EQ(key.queryString("DriverDesc", &text), 0u);
    EXPECT_EQ(text, "");
    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, "System\\CurrentControlSet\\Services\\Class\\Modem\\0000",
                           false, &key),
              0u);
    EXPECT_EQ(key.queryString("Manufacturer", &text), 0u);
    EXPECT_EQ(text, "");

    RegKey writable;
    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, "System\\CurrentControlSet\\Services\\Class\\Display\\0000",
                           true, &writable),
              0u);
    ASSERT_EQ(writable.setString("DriverDesc", "Configured Adapter"), 0u);
    // key was last opened on the Modem entry, so a value set under Display must not show up
    // through it.
    EXPECT_EQ(key.queryString("DriverDesc", &text), plat::ERROR_FILE_NOT_FOUND) << "the modem key has none";
    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, "System\\CurrentControlSet\\Services\\Class\\Display\\0000",
                           false, &key),
              0u);
    EXPECT_EQ(key.queryString("DriverDesc", &text), 0u);
    EXPECT_EQ(text, "Configured Adapter");

    const std::string oldPath = plat::envOr("PATH", "");
    vhtest::TempDir bin;
    const std::string opener = (bin / "xdg-open").string();
    vhtest::writeFile(opener, "#!/bin/sh\n");
    for (bool installed : {false, true}) {
        // The file exists in both rounds and only its execute permission changes, so a plain file
        // of that name must not count as installed. The missing case comes first: an answer
        // remembered from it would fail the second round.
        chmod(opener.c_str(), installed ? 0755 : 0644);
        // The temporary folder becomes the whole search path, so an xdg-open on the host cannot be
        // found. The old path is put back before the checks.
        setenv("PATH", bin.path().c_str(), 1);
        RegKey html, command;
        const plat::DWORD htmlResult = RegKey::open(RegRoot::ClassesRoot, ".html", false, &html);
        std::string type, line;
        if (htmlResult == 0) html.queryString("", &type);
        // Follows two steps: the default value of .html names a type, and the command is the
        // default value of a key below that type. If the first step failed, type is empty and this
        // result is not checked.
        const plat::DWORD commandResult =
            RegKey::open(RegRoot::ClassesRoot, type + "\\shell\\open\\command", false, &command);
        if (commandResult == 0) command.queryString("", &line);
        setenv("PATH", oldPath.c_str(), 1);
        if (installed) {
            EXPECT_EQ(htmlResult, 0u);
            EXPECT_EQ(commandResult, 0u);
            EXPECT_EQ(line, "xdg-open \"%1\"");
        } else {
            EXPECT_EQ(htmlResult, plat::ERROR_FILE_NOT_FOUND);
        }
    }
}

TEST(RegistryFile, PathFromTheEnvironment) {
    vhtest::TempDir dir;
    struct Row {
        const char* vhRegistry;
        const char* xdgConfig;
        std::string expected;
    };
    const std::string base = dir.path().string();
    // VH_REGISTRY names the file itself and wins over XDG_CONFIG_HOME, which names a folder and
    // wins over .config under HOME. A null leaves that variable unset.
    const Row rows[] = {
        {nullptr, nullptr, base + "/home/.config/varenholt/registry.cfg"},
        {nullptr, "xdg", base + "/xdg/varenholt/registry.cfg"},
        {"own.cfg", "xdg", base + "/own.cfg"},
    };
    const std::string oldHome = plat::envOr("HOME", "");
    // Moves the fallback path into the temporary folder, so the first row cannot write to the
    // user's real settings.
    setenv("HOME", (base + "/home").c_str(), 1);
    for (const Row& row : rows) {
        if (row.vhRegistry)
            setenv("VH_REGISTRY", (base + "/" + row.vhRegistry).c_str(), 1);
        else
            unsetenv("VH_REGISTRY");
        if (row.xdgConfig)
            setenv("XDG_CONFIG_HOME", (base + "/" + row.xdgConfig).c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(plat::registryFilePath(), row.expected);
        RegKey key;
        // Goes beyond the path text: a real write must create the missing folders, and it must
        // land in this row's file although an earlier row used another one in the same process.
        ASSERT_EQ(RegKey::open(RegRoot::CurrentUser, "Test", true, &key), 0u);
        ASSERT_EQ(key.setDword("n", 1), 0u);
        EXPECT_TRUE(std::filesystem::exists(row.expected)) << row.expected;
    }
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("VH_REGISTRY");
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
