// The message-level reports each network layer writes as it starts.
#include "core/report_log.h"
#include "net/client_sock.h"
#include "session/handlers_catalogue.h"
#include "support/report_sandbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class NetStartupReports : public vhtest::ReportSandbox {};

TEST_F(NetStartupReports, EachLayerReportsItsStart) {
    // Adds nothing of its own, so constructing it runs the GroupedPackets constructor that writes
    // the report.
    struct PauseQueueLayer : GroupedPackets {};
    struct Row {
        const char* what;
        // The objects made here are temporaries, destroyed before the report is read, so the start
        // report must still be the last text after their destructors have run.
        std::function<void()> start;
        const char* report;
    };
    const Row rows[] = {
        {"the packet manager", [] { PacketManager::startup(); }, "PacketManager::startup: begin.\n"},
        {"a socket", [] { std::make_unique<CSocket>(); }, "CSocket::CSocket() begin.\n"},
        {"the pause queue", [] { std::make_unique<PauseQueueLayer>(); },
         "GroupedPackets::GroupedPackets(): begin.\n"},
        {"a connection", [] { std::make_unique<CClientSock>(); }, "CClientSock::CClientSock(): begin.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.start();
        EXPECT_EQ(VHReport::lastText(), row.report);
    }
    // The packet manager is started by a static call with no object to end it, so it is shut down
    // by hand.
    PacketManager::shutdown();
}

} // namespace
