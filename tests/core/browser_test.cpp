/*
 * Checks that LaunchBrowser finds the command registered for .html documents, puts the URL into it
 * and starts it, and that it turns down URLs that are not well-formed http or https addresses. The
 * fixture gives a test its own registry file and an empty launch record, and the test then
 * compares the result with what was recorded. A result above zero means started, 0 means no
 * browser is registered, and -1 means a refused URL or a failed start. Launches add up within a
 * test, so the loops that count them per row clear the record first.
 */
#include "core/browser.h"

#include "platform/process.h"
#include "platform/registry.h"
#include "platform/system_test_hooks.h"
#include "support/report_sandbox.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// The registered browser is "true", which starts and ends at once: no real browser is ever opened,
// and every start is read back from the launch record.
class BrowserLaunch : public vhtest::ReportSandbox {
protected:
    // The environment variable has to be in place before registerBrowser writes, because it
    // directs the registry to a file in the sandbox folder.
    void SetUp() override {
        ReportSandbox::SetUp();
        setenv("VH_REGISTRY", (dir() / "registry.cfg").c_str(), 1);
        registerBrowser("true \"%1\"");
        plat::test::clearLaunchedProcesses();
    }
    void TearDown() override {
        // Environment variables belong to the whole process, so a later test would otherwise
        // inherit this registry path.
        unsetenv("VH_REGISTRY");
        ReportSandbox::TearDown();
    }

    // Registration takes two steps: the extension names a document type, and that type's open
    // command names the program. The command always goes under vhtest.html, so passing another
    // type leaves .html pointing at a type for which this helper writes no command. A failed
    // ASSERT returns from this helper only, not from the calling test.
    static void registerBrowser(const std::string& command, const std::string& type = "vhtest.html") {
        plat::RegKey key;
        ASSERT_EQ(plat::RegKey::open(plat::RegRoot::ClassesRoot, ".html", true, &key), plat::ERROR_SUCCESS);
        ASSERT_EQ(key.setString("", type), plat::ERROR_SUCCESS);
        ASSERT_EQ(
            plat::RegKey::open(plat::RegRoot::ClassesRoot, "vhtest.html\\shell\\open\\command", true, &key),
            plat::ERROR_SUCCESS);
        ASSERT_EQ(key.setString("", command), plat::ERROR_SUCCESS);
    }

    static std::vector<plat::test::LaunchRecord> launches() { return plat::test::launchedProcesses(); }
};

TEST_F(BrowserLaunch, TheUrlTakesThePlaceOfTheDocument) {
    // The command is cut at its first placeholder and the quoted URL is put there, so whatever
    // follows, such as --rest or a second "%1", is dropped. A command without a placeholder gets
    // the URL appended.
    const struct {
        std::string command;
        std::string expected;
    } rows[] = {
        {"true \"%1\"", "true \"http://example.com/\""},
        {"true", "true \"http://example.com/\""},
        {"true --new-window \"%1\" --rest", "true --new-window \"http://example.com/\""},
        {"\"true\" -x \"%1\" \"%1\"", "\"true\" -x \"http://example.com/\""},
    };
    for (const auto& row : rows) {
        registerBrowser(row.command);
        plat::test::clearLaunchedProcesses();
        EXPECT_GT(LaunchBrowser("http://example.com/", ""), 0) << row.command;
        ASSERT_EQ(launches().size(), 1u) << row.command;
        EXPECT_EQ(launches()[0].commandLine, row.expected);
    }
}

TEST_F(BrowserLaunch, AWellFormedUrlIsOneArgument) {
    const char* urls[] = {
        "https://example.com/a?b=1&c=$(id);d='x'#top",
        "HTTP://Example.com:8080/%41%2f",
        "http://user@host/",
        "http://[::1]/x",
        "https://example.com",
    };
    for (const char* url : urls) {
        plat::test::clearLaunchedProcesses();
        EXPECT_GT(LaunchBrowser(url, ""), 0) << url;
        ASSERT_EQ(launches().size(), 1u) << url;
        // Splitting the recorded line again shows that characters such as ;, $ and ' in the URL
        // neither break it into more arguments nor change its text.
        const std::vector<std::string> args = plat::splitCommandLine(launches()[0].commandLine);
        ASSERT_EQ(args.size(), 2u) << url;
        EXPECT_EQ(args[0], "true");
        EXPECT_EQ(args[1], url);
    }
}

TEST_F(BrowserLaunch, EverythingElseIsRefused) {
    const char* urls[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "mailto:someone@example.com",
        "http:/example.com",
        "http://",
        "https://@/",
        "http://:80/",
        "-http://example.com/",
        " http://example.com/",
        "http://example.com/\" --evil \"",
        "http://example.com/a\"b",
        "http://example.com/a b",
        "http://example.com/a\\",
        "http://example.com/a\tb",
        "http://example.com/\x01",
        "http://example.com/\x7f",
        "http://example.com/caf\xc3\xa9",
        "http://example.com/<script>",
        "http://example.com/%4",
        "http://example.com/%zz",
        "",
        nullptr,
    };
    for (const char* url : urls) {
        EXPECT_EQ(LaunchBrowser(url, ""), -1) << (url ? url : "(null)");
        // A refused URL must not be reported as a folder problem, since -1 alone does not tell the
        // two apart.
        EXPECT_FALSE(LaunchFailedForInvalidFolder());
    }
    EXPECT_TRUE(launches().empty());
}

TEST_F(BrowserLaunch, MissingBrowserAndFailedStarts) {
    registerBrowser("true \"%1\"", "nothing-registered-for-this");
    EXPECT_EQ(LaunchBrowser("http://example.com/", ""), 0);
    EXPECT_TRUE(launches().empty());

    registerBrowser("true \"%1\"");
    EXPECT_EQ(LaunchBrowser("http://example.com/", (dir() / "no-such-folder").c_str()), -1);
    EXPECT_TRUE(LaunchFailedForInvalidFolder());
    EXPECT_GT(LaunchBrowser("http://example.com/", dir().path().c_str()), 0);
    // The start that failed for its folder is recorded too, so the successful one is the second
    // record, at index 1.
    ASSERT_EQ(launches().size(), 2u);
    EXPECT_EQ(launches()[1].folder, dir().path().string());

    registerBrowser("no-such-browser-for-vh-tests \"%1\"");
    EXPECT_EQ(LaunchBrowser("http://example.com/", ""), -1);
    EXPECT_FALSE(LaunchFailedForInvalidFolder());
}

} // namespace
