/*
 * Checks command-line splitting, the starting and ending of child processes, and the facts
 * reported about the host. The launch tests run real programs such as sh and sleep. Launch records
 * sit in a list that outlives a single test, so it is cleared before its entries are counted. The
 * time zone and language tests change environment variables that the whole process shares, and
 * hold an Environment object that puts the old values back when the test's scope ends.
 */
#include "platform/process.h"
#include "platform/system_test_hooks.h"
#include "platform/time.h"
#include "support/test_support.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(CommandLine, SplitsByWin32QuotingRules) {
    using Args = std::vector<std::string>;
    struct Row {
        std::string line;
        Args args;
    };
    // C++ escaping doubles the backslashes: the fourth row is really a, three backslashes, a quote
    // and b, which gives one backslash and a literal quote. In the row with hi, two of the last
    // three quotes make one literal quote and the third closes the argument.
    const Row rows[] = {
        {"xdg-open \"http://example.com/a b\"", {"xdg-open", "http://example.com/a b"}},
        {"  prog   a\tb  ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\Parlex.exe\" -p=28888 -d=C:\\vh\\",
         {"C:\\Program Files\\Parlex.exe", "-p=28888", "-d=C:\\vh\\"}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},    // odd backslashes before a quote: a literal quote
        {"p \"a\\\\\" b", {"p", "a\\", "b"}}, // even: halved, the quote closes
        {"p a\\\\b", {"p", "a\\\\b"}},        // not before a quote: kept as they are
        {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
        {"p \"\"", {"p", ""}},
        {"p ab\"c d\"e", {"p", "abc de"}},
        {"", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(plat::splitCommandLine(row.line), row.args) << row.line;
}

TEST(Launch, ReportsWin32ErrorsAndRecordsEveryStart) {
    vhtest::TempDir dir;
    plat::test::clearLaunchedProcesses();
    struct Row {
        std::string line;
        std::string folder;
        plat::DWORD code;
    };
    const Row rows[] = {
        {"true", (dir / "no-such-folder").string(), plat::ERROR_DIRECTORY},
        {"true", (dir / "plain-file").string(), plat::ERROR_DIRECTORY},
        {"no-such-program-for-vh-tests", "", plat::ERROR_FILE_NOT_FOUND},
        {"", "", plat::ERROR_INVALID_PARAMETER},
    };
    // The rows hold only paths, so the file can be made after them, but it must exist before the
    // loop: that row is for a folder name that belongs to a plain file, the one before it for a
    // name that is not there.
    vhtest::writeFile(dir / "plain-file", "");
    for (const Row& row : rows) {
        const plat::LaunchResult r = plat::launch(row.line, row.folder);
        EXPECT_EQ(r.pid, -1) << row.line;
        EXPECT_EQ(r.win32Error, row.code) << row.line << " in " << row.folder;
    }
    // Failed starts are recorded too, even the one with an empty command line, so four rows give
    // four records in call order.
    const auto records = plat::test::launchedProcesses();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].commandLine, "true");
    EXPECT_EQ(records[0].folder, (dir / "no-such-folder").string());
    EXPECT_EQ(records[0].win32Error, plat::ERROR_DIRECTORY);
}

TEST(Launch, RunsInTheFolderWithTheSplitArguments) {
    vhtest::TempDir dir;
    std::filesystem::create_directories(dir / "Work");
    plat::test::clearLaunchedProcesses();
    // The folder is written with backslashes and another case, as the program builds it.
    const std::string folder = dir.path().string() + "\\work";
    // The shell gets five arguments. With -c, the one after the script becomes $0, so the second
    // sh fills that place and "hello world" is $1, which arrives whole only if the quotes were
    // split rightly. The relative out.txt shows which folder the child ran in.
    const plat::LaunchResult r =
        plat::launch("sh -c \"printf %s \\\"$1\\\" > out.txt\" sh \"hello world\"", folder);
    ASSERT_GT(r.pid, 0) << r.win32Error;
    ASSERT_EQ(plat::test::launchedProcesses().size(), 1u);
    EXPECT_EQ(plat::test::launchedProcesses()[0].pid, r.pid);
    const auto out = dir / "Work" / "out.txt";
    // The child runs on its own, so the result is polled for up to 2000 * 5 ms = 10 s. The content
    // is compared, not the file's existence, because the shell creates out.txt empty before printf
    // fills it.
    for (int i = 0; i < 2000 && vhtest::readFile(out) != "hello world"; ++i) plat::sleepMs(5);
    EXPECT_EQ(vhtest::readFile(out), "hello world");
}

TEST(Launch, TerminateEndsAndReapsTheChild) {
    const plat::LaunchResult r = plat::launch("sleep 30", "");
    ASSERT_GT(r.pid, 0);
    // Signal 0 sends nothing and only asks whether the process exists. A zombie still exists, so
    // ESRCH below shows that the child was also waited for.
    EXPECT_EQ(kill(r.pid, 0), 0) << "running";
    EXPECT_TRUE(plat::terminate(r.pid));
    EXPECT_EQ(kill(r.pid, 0), -1) << "gone, not left a zombie";
    EXPECT_EQ(errno, ESRCH);
    EXPECT_FALSE(plat::terminate(r.pid)) << "already ended";
    EXPECT_FALSE(plat::terminate(1)) << "never ours";

    // A child that ignores SIGTERM is still ended.
    const plat::LaunchResult stubborn = plat::launch("sh -c \"trap '' TERM; exec sleep 30\"", "");
    ASSERT_GT(stubborn.pid, 0);
    // Gives the shell time to set the trap and exec; an ignored signal stays ignored across exec.
    // Without the pause SIGTERM could arrive first, and the stubborn case would pass untested.
    plat::sleepMs(100);
    EXPECT_TRUE(plat::terminate(stubborn.pid));
    EXPECT_EQ(kill(stubborn.pid, 0), -1);
}

// Saves the named variables and restores them on destruction. It keeps the name pointers, not
// copies, so the names must outlive it, as string literals do.
class Environment {
public:
    explicit Environment(std::vector<const char*> names) : names_(std::move(names)) {
        for (const char* n : names_) {
            const char* v = std::getenv(n);
            // The flag tells an unset variable from an empty one. The value is copied because a
            // later setenv may invalidate the pointer from getenv.
            saved_.emplace_back(v != nullptr, v != nullptr ? v : "");
        }
    }
    ~Environment() {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (saved_[i].first)
                setenv(names_[i], saved_[i].second.c_str(), 1);
            else
                unsetenv(names_[i]);
        }
        // Makes the C library read the restored TZ again; otherwise local time could keep the zone
        // a test set.
        tzset();
    }

private:
    std::vector<const char*> names_;
    std::vector<std::pair<bool, std::string>> saved_;
};

TEST(SystemInfo, TimeZoneBiasHasTheWin32Sign) {
    Environment env({"TZ"});
    struct Row {
        const char* tz;
        int32_t bias;
    };
    // TZ offsets count hours west of UTC, as the bias does in minutes: IST-5:30 gives -(5 * 60 +
    // 30) = -330. EST5EDT must give 300 on any date, so the daylight hour is not part of it.
    for (const Row& row :
         {Row{"UTC0", 0}, Row{"EST5EDT", 300}, Row{"CET-1CEST", -60}, Row{"IST-5:30", -330}}) {
        setenv("TZ", row.tz, 1);
        EXPECT_EQ(plat::systemInfo().timeZoneBias, row.bias) << row.tz;
    }
}

TEST(SystemInfo, LanguageFromTheLocale) {
    Environment env({"LC_ALL", "LC_MESSAGES", "LANG"});
    struct Row {
        const char* lcAll;
        const char* lang;
        const char* expected;
    };
    const Row rows[] = {
        {nullptr, "en_US.UTF-8", "enu"},
        {nullptr, "en_GB.UTF-8", "eng"},
        {nullptr, "de_DE.UTF-8", "deu"},
        {nullptr, "de_AT@euro", "dea"},
        {nullptr, "fr_FR", "fra"},
        {nullptr, "es_ES.UTF-8", "esp"},
        {nullptr, "ja_JP.UTF-8", "jpn"},
        {nullptr, "ko_KR.UTF-8", "kor"},
        {nullptr, "zh_CN.UTF-8", "chs"},
        {nullptr, "zh_TW.UTF-8", "cht"},
        {nullptr, "pt_BR", "ptb"},
        {nullptr, "en", "enu"},
        {nullptr, "C.UTF-8", "def"},
        {nullptr, "POSIX", "def"},
        {nullptr, nullptr, "def"},
        {nullptr, "xx_YY", "def"},
        {"de_DE.UTF-8", "en_US.UTF-8", "deu"},
        {"", "de_DE.UTF-8", "deu"}, // an empty variable is not set
        {nullptr, "DE_at", "dea"},
        {nullptr, "Pt_br.UTF-8", "ptb"},
    };
    // No row sets this variable, so a value from the host could otherwise decide the result.
    unsetenv("LC_MESSAGES");
    for (const Row& row : rows) {
        if (row.lcAll)
            setenv("LC_ALL", row.lcAll, 1);
        else
            unsetenv("LC_ALL");
        if (row.lang)
            setenv("LANG", row.lang, 1);
        else
            unsetenv("LANG");
        EXPECT_EQ(plat::systemInfo().language, row.expected) << (row.lang ? row.lang : "unset");
    }
}

TEST(SystemInfo, ProcessorFacts) {
    const plat::SystemInfo info = plat::systemInfo();
    EXPECT_GE(info.processorCount, 1);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_EQ(info.processorClass, 3);
#else
    EXPECT_EQ(info.processorClass, 4);
#endif
    EXPECT_EQ(info.cpuMhz, plat::cpuMhz()) << "the same on every call, as the stored profile needs";
}

} // namespace
