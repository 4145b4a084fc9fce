// The translation client against a translation server of our own, started as the client starts
// its server: by the program its settings name, with the port and the data folder as arguments.
#include "session/translation_client.h"

#include "platform/msgbox.h"
#include "platform/net.h"
#include "platform/system_test_hooks.h"
#include "support/app_sandbox.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <climits>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

namespace Translation = LanguageTranslationServer;

struct Answer {
    uint32_t argument1;
    uint32_t argument2;
    bool named;
    std::u16string text;
};

std::vector<Answer>& answers() {
    static std::vector<Answer> all;
    return all;
}

void recordAnswer(uint32_t a1, uint32_t a2, const char16_t* name, const char16_t* text) {
    answers().push_back({a1, a2, name != nullptr, text});
}

// A port nothing listens on just now.
uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

class TranslationClient : public vhtest::AppSandbox {
protected:
    void SetUp() override {
        AppSandbox::SetUp();
        ASSERT_EQ(plat::wsaStartup(), 0);
        answers().clear();
        plat::test::clearLaunchedProcesses();
        port_ = freePort();
        Translation::setPort(port_);
        Translation::setProgram(VH_BUILD_DIR "/tests/fake_translator");
    }

    void TearDown() override {
        Translation::shutdown();
        Translation::detail::state() = {};
        while (plat::wsaStartupCount() > 0) plat::wsaCleanup();
        AppSandbox::TearDown();
    }

    // Polls as the main loop does until the condition holds, a bounded number of times.
    template <class Pred> static bool pollUntil(Pred pred) {
        for (int i = 0; i < 3000; ++i) {
            if (pred()) return true;
            Translation::poll();
            pollfd none{};
            ::poll(&none, 0, 2);
        }
        return pred();
    }

    void startServer() {
        Translation::enable();
        Translation::install();
        Translation::setUserLanguageCode("enu");
        ASSERT_TRUE(pollUntil([] { return Translation::isConnected(); })) << "the server took no connection";
    }

    int32_t request(const char16_t* text, uint32_t a1 = 1, uint32_t a2 = 2) {
        EXPECT_TRUE(Translation::setSourceLanguageCode("deu"));
        return Translation::requestTranslation(nullptr, text, recordAnswer, a1, a2);
    }

    static int journalCount(const std::string& line) {
        int n = 0;
        for (const std::string& l : journal()) n += l == line ? 1 : 0;
        return n;
    }

    uint16_t port_ = 0;
};

TEST_F(TranslationClient, ARequestIsAnsweredThroughItsCallback) {
    startServer();
    const std::vector<plat::test::LaunchRecord> launched = plat::test::launchedProcesses();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_NE(launched[0].commandLine.find("fake_translator -p=" + std::to_string(port_) + " -d="),
              std::string::npos);

    // Two units make a request of 18 bytes, as the server reports back.
    EXPECT_EQ(request(u"Hi", 7, 0x40000001), 1);
    ASSERT_TRUE(pollUntil([] { return !answers().empty(); }));
    EXPECT_EQ(answers()[0].argument1, 7u);
    EXPECT_EQ(answers()[0].argument2, 0x40000001u);
    EXPECT_FALSE(answers()[0].named);
    EXPECT_EQ(answers()[0].text, u"[18] Hi");

    // Two answers in one receive are two answers; the second is the late duplicate of the first.
    EXPECT_EQ(request(u"twice"), 2);
    ASSERT_TRUE(pollUntil([] { return answers().size() == 3; }));
    EXPECT_EQ(answers()[1].text, u"once");
    EXPECT_EQ(answers()[2].text, u"again");

    // The same language by its first two letters needs no translation.
    EXPECT_FALSE(Translation::setSourceLanguageCode("ENG"));
    EXPECT_FALSE(Translation::setSourceLanguageCode(""));

    // The ids wrap back to 1 with a warning.
    Translation::setNextRequestIdForTests(INT_MAX);
    EXPECT_EQ(request(u"a"), INT_MAX);
    plat::clearRecordedMessageBoxes();
    EXPECT_EQ(request(u"b"), 1);
    ASSERT_EQ(plat::recordedMessageBoxes().size(), 1u);
    EXPECT_EQ(plat::recordedMessageBoxes()[0].text, "Warning. Text Id has wrapped. Restarting at id=1.");
    EXPECT_EQ(request(u"c"), 2);

    // Shut-down ends the server it started.
    Translation::shutdown();
    EXPECT_FALSE(Translation::isInstalled());
    EXPECT_FALSE(Translation::isConnected());
}

TEST_F(TranslationClient, AnAnswerWithAnUnknownIdIsShownAsASystemText) {
    startServer();
    ASSERT_GT(request(u"stranger"), 0);
    ASSERT_TRUE(pollUntil([] { return journalCount("who?") == 1; }));
    EXPECT_TRUE(answers().empty());
}

TEST_F(TranslationClient, TheServerGoneMidwayLeavesSpeechUntranslated) {
    startServer();
    ASSERT_GT(request(u"Guten Tag"), 0);
    ASSERT_GT(request(u"bye"), 0);
    // The server ends on the second: that one is handed back as it was spoken, once it is gone.
    ASSERT_TRUE(pollUntil([] { return !Translation::isConnected(); }));
    ASSERT_EQ(answers().size(), 2u);
    EXPECT_EQ(answers()[0].text, u"[32] Guten Tag");
    EXPECT_EQ(answers()[1].text, u"bye");
    EXPECT_EQ(request(u"Hallo"), -1);
    EXPECT_EQ(request(u"Hallo"), -1);
    EXPECT_EQ(journalCount(Translation::kUnavailableText), 1);
}

TEST_F(TranslationClient, WithoutAServerTranslationIsRefusedAndSaidOnce) {
    Translation::setProgram("/nonexistent/translator");
    Translation::enable();
    Translation::install();
    Translation::setUserLanguageCode("enu");
    EXPECT_FALSE(Translation::isRunning());
    EXPECT_EQ(request(u"Hallo"), -1);
    EXPECT_EQ(request(u"Hallo"), -1);
    EXPECT_EQ(journalCount(Translation::kUnavailableText), 1);
}

TEST_F(TranslationClient, SwitchedOffItStartsNothing) {
    Translation::install();
    Translation::setUserLanguageCode("enu");
    EXPECT_EQ(request(u"Hallo"), -1);
    EXPECT_TRUE(plat::test::launchedProcesses().empty());
    EXPECT_EQ(journalCount(Translation::kUnavailableText), 0);
}

} // namespace
