/*
 * Checks the poll walk with a fake connection that writes each close and poll into a log shared by
 * three instances. The instances are registered in order and polled twice, then the last ones are
 * removed, so comparing the whole log shows who was visited, in what order and where a walk
 * stopped.
 */
#include "net/polled_connection.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct FakeConnection : PolledConnection {
    explicit FakeConnection(std::string name, std::vector<std::string>& log)
        : name(std::move(name)), log(log) {}
    bool CloseRequested() const override { return closeRequested; }
    void CloseSocket() override { log.push_back(name + " closed"); }
    void SelectPoll() override {
        log.push_back(name + " polled");
        // Logs only when the rule is broken, so the exact log comparisons in the test also prove
        // this check passed.
        if (CurrentPolledConnection() != this) log.push_back(name + " was not current");
        if (removeSelf) UnregisterPolledConnection(this);
    }
    std::string name;
    std::vector<std::string>& log;
    bool closeRequested = false;
    bool removeSelf = false;
};

TEST(ConnectionPoll, EveryConnectionInOrderAndARemovedOneEndsTheWalk) {
    std::vector<std::string> log;
    FakeConnection a("a", log), b("b", log), c("c", log);
    b.closeRequested = true;
    b.removeSelf = true;
    RegisterPolledConnection(&a);
    RegisterPolledConnection(&b);
    RegisterPolledConnection(&c);

    PollConnections();
    EXPECT_EQ(log, (std::vector<std::string>{"a polled", "b closed", "b polled"}));
    EXPECT_EQ(CurrentPolledConnection(), nullptr);

    log.clear();
    PollConnections();
    EXPECT_EQ(log, (std::vector<std::string>{"a polled", "c polled"}));

    // The connections are locals, so none may stay registered when the test returns; b has already
    // removed itself.
    UnregisterPolledConnection(&a);
    UnregisterPolledConnection(&c);
    log.clear();
    PollConnections();
    EXPECT_TRUE(log.empty());
}

} // namespace
