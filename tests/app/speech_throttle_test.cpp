/*
 * Drives the speech throttle with chosen times and follows one counter, g_SpamBudget. A line goes
 * out while the budget is below the limit and adds its length to it; otherwise it is queued with a
 * notice. SpamDecay lowers the budget by the limit per second, and ServiceSpeechQueue then sends
 * what the budget allows, so the tests call them in that order.
 */
#include "app/app_speech_throttle.h"

#include "support/app_sandbox.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using SpeechThrottle = vhtest::AppSandbox;

const std::string kLine(25, 'a');

std::string notice(int seconds) {
    return "[Spam detected, speech queued for " + std::to_string(seconds) + " seconds]";
}

TEST_F(SpeechThrottle, QueuedSpeechLeavesAtTheThrottlesPace) {
    g_ConfigOptions.spamLimit = 30;
    g_SpamLastDecay = clock().now;
    const std::string line1 = kLine, line2(25, 'b'), line3(25, 'c'), line4(25, 'd');

    SendAsciiSpeechThrottled(line1.c_str(), 25, 0);
    EXPECT_EQ(g_SpamBudget, 25);
    SendAsciiSpeechThrottled(line2.c_str(), 25, 0);
    EXPECT_EQ(g_SpamBudget, 50);
    SendAsciiSpeechThrottled(line3.c_str(), 25, 0);
    SendUnicodeSpeechThrottled(std::u16string(25, u'd').c_str(), 25, 2);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0xAD 0 " + line1, "0xAD 0 " + line2}));
    // Each notice gives the wait in whole seconds: (50 - 30) / 30 is 0, and with the 25 queued
    // characters (75 - 30) / 30 is 1.
    EXPECT_EQ(journal(), (std::vector<std::string>{notice(0), notice(1)}));
    EXPECT_EQ(QueuedSpeechCount(), 2u);

    // The budget drains 30 characters a second: below the limit again after 0.7 s, and the last line
    // waits for the third to drain as well.
    const uint32_t start = clock().now;
    std::vector<uint32_t> sentAt;
    for (uint32_t elapsed = 100; elapsed <= 2000; elapsed += 100) {
        SpamDecay(start + elapsed);
        const size_t before = sent().size();
        ServiceSpeechQueue();
        if (sent().size() > before) sentAt.push_back(elapsed);
    }
    // At 700 ms the budget is 50 - 21 = 29, below 30, and the third line raises it to 54. Nine
    // more steps of 3 bring it to 27 at 1600 ms.
    EXPECT_EQ(sentAt, (std::vector<uint32_t>{700, 1600}));
    EXPECT_EQ(sent(), (std::vector<std::string>{"0xAD 0 " + line1, "0xAD 0 " + line2, "0xAD 0 " + line3,
                                                "0xAD 2 *" + line4 + "*"}));
    EXPECT_EQ(QueuedSpeechCount(), 0u);
    EXPECT_EQ(journal().size(), 2u);
}

TEST_F(SpeechThrottle, ALimitOfZeroCountsAsOne) {
    for (int32_t limit : {0, 1, -5}) {
        ClearSpeechQueue();
        sent().clear();
        TextManager::startup();
        g_ConfigOptions.spamLimit = limit;
        g_SpamBudget = 0;
        g_SpamLastDecay = clock().now;
        EXPECT_EQ(SpamLimit(), 1) << limit;

        SendAsciiSpeechThrottled(kLine.c_str(), 25, 0);
        SendAsciiSpeechThrottled("again", 5, 0);
        EXPECT_EQ(sent().size(), 1u) << limit;
        EXPECT_EQ(journal(), (std::vector<std::string>{notice(24)})) << limit;

        // One character a second: 25 seconds until the budget is below 1.
        SpamDecay(clock().now + 24000);
        ServiceSpeechQueue();
        // 24 seconds leave a budget of 1, which is not below the limit of 1, so the line still
        // waits.
        EXPECT_EQ(sent().size(), 1u) << limit;
        SpamDecay(clock().now + 25000);
        ServiceSpeechQueue();
        EXPECT_EQ(sent().back(), "0xAD 0 again") << limit;
    }
}

TEST_F(SpeechThrottle, DrainNeverGoesBelowZeroAndAutomaticTextsAreFree) {
    g_ConfigOptions.spamLimit = 30;
    g_SpamBudget = 10;
    g_SpamLastDecay = 0xFFFFFF00u;
    // The time source wrapped around: 0x200 ms passed.
    SpamDecay(0x100);
    // 512 ms at 30 a second drain 15, more than the 10 held, so the budget stops at 0.
    EXPECT_EQ(g_SpamBudget, 0);
    EXPECT_EQ(g_SpamLastDecay, 0x100u);

    g_SpamBudget = 100;
    // The unthrottled call sends although 100 is far over the limit, and it charges nothing.
    SendAsciiSpeech("page the staff", 14, 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0xAD 0 page the staff"}));
    EXPECT_EQ(g_SpamBudget, 100);

    // A length beyond the text widens no further than its terminator.
    sent().clear();
    g_SpamBudget = 0;
    SendAsciiSpeechThrottled("hi", 40, 1);
    EXPECT_EQ(sent(), (std::vector<std::string>{"0xAD 1 hi"}));
    EXPECT_EQ(g_SpamBudget, 2);
}

} // namespace
