#include "platform/app.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/registry_file.h"
#include "platform/system_test_hooks.h"
#include "support/test_support.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using plat::RegKey;
using plat::RegRoot;

constexpr const char* kProgramKey = "SOFTWARE\\Tamberline\\Varenholt\\1.0";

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
            EXPECT_EQ(key.setDword("DoubleClickSpeed", 250), 0u) << "not a text";
        }
        ASSERT_TRUE(plat::init(plat::Backend::Headless));
        EXPECT_EQ(plat::doubleClickTime(), row.expected);
        plat::shutdown();
    }
}

TEST_F(Registry, EachTypeRoundTripsThroughTheFile) {
    RegKey key;
    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, std::string(kProgramKey) + "\\HWProfile", true, &key), 0u);
    const uint8_t bias[] = {0x2C, 0x01, 0x00, 0x00};
    const std::string awkward = "C:\\Games\\a=b\n[x]\t\x01";
    EXPECT_EQ(key.setString("szVideoCardDescrip1", "Adapter"), 0u);
    EXPECT_EQ(key.setString("ExePath", awkward), 0u);
    EXPECT_EQ(key.setString("", "default"), 0u);
    EXPECT_EQ(key.setBinary("timeZoneBias", bias), 0u);
    EXPECT_EQ(key.setDword("count", 0xDEADBEEF), 0u);
    EXPECT_EQ(key.setString("szVideoCardDescrip1", "Replaced"), 0u);

    // Read back through a new handle, from the file as another process would see it.
    RegKey reader;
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
    ASSERT_EQ(::link(file_.c_str(), link.c_str()), 0);

    ASSERT_EQ(key.setString("InstCDPath", "/media/cd/"), 0u);
    struct stat after {};
    ASSERT_EQ(stat(file_.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file took the name";
    EXPECT_EQ(vhtest::readFile(link), oldText) << "the old file was never written in place";
    EXPECT_EQ(plat::listDir((dir_ / "cfg").string()), std::vector<std::string>{"registry.cfg"})
        << "no temp left";
}

TEST_F(Registry, ARewriteThatDiedLeavesNoTemporaryFileAfterTheNextStart) {
    const int dead = vhtest::endedProcessId();
    std::filesystem::create_directories(dir_ / "cfg");
    const std::filesystem::path left = dir_ / "cfg" / (".registry.cfg.rewrite." + std::to_string(dead));
    vhtest::writeFile(left, "[HKEY_LOCAL_MACHINE\\SOFTWARE]\nhalf");
    RegKey key;
    EXPECT_EQ(RegKey::open(RegRoot::LocalMachine, kProgramKey, false, &key), plat::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(left));
}

TEST_F(Registry, ReadsAHandWrittenFileAndSkipsBadLines) {
    std::filesystem::create_directories(dir_ / "cfg");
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
    plat::test::clearDebugLines();
    RegKey key;
    ASSERT_EQ(RegKey::open(RegRoot::LocalMachine, kProgramKey, false, &key), 0u);
    std::string text;
    EXPECT_EQ(key.queryString("ExePath", &text), 0u);
    EXPECT_EQ(text, "/opt/vh/varenholt");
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
    EXPECT_EQ(mhz, 750u);
}

// The file is read in one pass (a large file of many keys used to take seconds); a key or value met
// again, in any case, still merges into the first one, in file order.
TEST(RegistryFile, RepeatedKeysAndValuesMergeIntoTheFirst) {
    std::string text = "[HKEY_A\\One]\nx=sz:1\nY=sz:2\n";
    for (int i = 0; i < 1000; ++i)
        text += "[HKEY_B\\" + std::to_string(i) + "]\nv=dword:" + std::to_string(i) + "\n";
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
    EXPECT_EQ(sections[1000].values[0].value.number, 0x999u);
}

// Every key met again, across file sizes that split the keys into one bucket or many: each repeat,
// read in another order and case, merges into its own first section, which keeps its place and
// spelling.
TEST(RegistryFile, EveryKeyRepeatedMergesIntoItsOwnFirst) {
    for (const int count : {2, 40, 3000}) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "[k\\" + std::to_string(i) + "]\na=dword:1\n";
        for (int i = count - 1; i >= 0; --i)
            text += "[K\\" + std::to_string(i) + "]\nA=dword:" + std::to_string(i) + "\nb=dword:2\n";
        const plat::reg::Sections sections = plat::reg::parse(text, "registry.cfg");
        ASSERT_EQ(sections.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(std::to_string(count) + " keys, key " + std::to_string(i));
            EXPECT_EQ(sections[i].key, "k\\" + std::to_string(i));
            ASSERT_EQ(sections[i].values.size(), 2u);
            EXPECT_EQ(sections[i].values[0].name, "a");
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
        text += "[HKEY_B]\nn0=dword:77\n[hkey_a]\n";
        for (int i = 0; i < count; ++i)
            text += "N" + std::to_string(i) + "=dword:a" + std::to_string(i) + "\n";
        const plat::reg::Sections sections = plat::reg::parse(text, "registry.cfg");
        ASSERT_EQ(sections.size(), 2u) << count;
        ASSERT_EQ(sections[0].values.size(), static_cast<size_t>(count)) << count;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(sections[0].values[i].name, "n" + std::to_string(i)) << count;
            EXPECT_EQ(sections[0].values[i].value.number, std::stoul("a" + std::to_string(i), nullptr, 16))
                << count;
        }
        ASSERT_EQ(sections[1].values.size(), 1u);
        EXPECT_EQ(sections[1].values[0].value.number, 0x77u) << count;
    }
}

TEST_F(Registry, SystemKeysForProfileAndBrowser) {
    RegKey key;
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
        chmod(opener.c_str(), installed ? 0755 : 0644);
        setenv("PATH", bin.path().c_str(), 1);
        RegKey html, command;
        const plat::DWORD htmlResult = RegKey::open(RegRoot::ClassesRoot, ".html", false, &html);
        std::string type, line;
        if (htmlResult == 0) html.queryString("", &type);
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
    const Row rows[] = {
        {nullptr, nullptr, base + "/home/.config/varenholt/registry.cfg"},
        {nullptr, "xdg", base + "/xdg/varenholt/registry.cfg"},
        {"own.cfg", "xdg", base + "/own.cfg"},
    };
    const std::string oldHome = plat::envOr("HOME", "");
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
        ASSERT_EQ(RegKey::open(RegRoot::CurrentUser, "Test", true, &key), 0u);
        ASSERT_EQ(key.setDword("n", 1), 0u);
        EXPECT_TRUE(std::filesystem::exists(row.expected)) << row.expected;
    }
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("VH_REGISTRY");
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
