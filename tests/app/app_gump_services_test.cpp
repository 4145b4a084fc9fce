// What the application installs for the rooms below it, as start-up installs it.
#include "chat/chat_conference.h"
#include "net/client_sock.h"
#include "net/net_test_hooks.h"
#include "session/login_flow.h"
#include "support/report_sandbox.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class AppGumpServices : public vhtest::ReportSandbox {
protected:
    void TearDown() override {
        SetServerFeatureFlag(0);
        ResetNet();
        connection_.reset();
        SetConferenceChatServices({});
        ReportSandbox::TearDown();
    }

    std::unique_ptr<CClientSock> connection_;
};

// Asking to enter chat needs the game connection and the server's chat flag, as the paperdoll's
// chat button does; without either nothing is queued.
TEST_F(AppGumpServices, ChatIsAskedForOnlyOnTheGameConnectionWithTheServersFlag) {
    const struct {
        const char* what;
        bool connected;
        uint32_t flag;
        uint32_t queued;
    } rows[] = {
        {"no connection", false, 1, 0},
        {"the flag clear", true, 0, 0},
        {"both: the whole 0xB5", true, 1, 64},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ResetNet();
        connection_ = std::make_unique<CClientSock>();
        if (row.connected) SetMainConnection(connection_.get());
        SetServerFeatureFlag(row.flag);
        SendOpenChat(u"Edda");
        EXPECT_EQ(connection_->SendCount(), row.queued);
    }
}

} // namespace
