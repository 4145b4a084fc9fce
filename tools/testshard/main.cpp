// The demo shard: runs the demo scenario for every client that comes, at once, and answers the
// shards' pings, until it is interrupted.
//   testshard [--port N] [--verbose]
// The first line on standard output names the address it listens on; --verbose adds one line per
// connection and per message received and sent. Failures of a run go to standard error.
#include "shard/demo.h"
#include "shard/ping.h"
#include "shard/shard.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

namespace {

bool ParsePort(std::string_view text, uint16_t& port) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    return ec == std::errc() && end == text.data() + text.size();
}

int Usage() {
    std::fprintf(stderr, "usage: testshard [--port N] [--verbose]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    uint16_t port = 0;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--port" && i + 1 < argc) {
            if (!ParsePort(argv[++i], port)) return Usage();
        } else {
            return Usage();
        }
    }

    // The signals are taken by sigwait below, not by a handler on whichever thread they hit.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    shard::ShardOptions options;
    // A player takes as long as a player takes.
    options.timeout = std::chrono::milliseconds(0);
    if (verbose) {
        options.log = [](std::string_view line) {
            std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
            std::fflush(stdout);
        };
    }
    shard::TestShard server(options);
    if (!server.Listen(port)) {
        std::fprintf(stderr, "testshard: cannot listen on 127.0.0.1:%u: %s\n", port, std::strerror(errno));
        return 1;
    }
    std::printf("testshard: listening on 127.0.0.1:%u\n", server.Port());
    std::fflush(stdout);

    // The shards' ping port is one for every shard on this machine: a second demo shard goes without,
    // which is no failure of its runs (standard error is for those).
    shard::PingAnswerer ping;
    if (ping.Open(shard::kPingPort)) {
        ping.Start();
    } else {
        std::printf("testshard: no ping answers, 127.0.0.1:%u (udp): %s\n", shard::kPingPort,
                    std::strerror(errno));
        std::fflush(stdout);
    }

    std::thread serving([&] {
        server.Serve(shard::DemoScenario, [](const std::vector<std::string>& failures) {
            for (const std::string& failure : failures)
                std::fprintf(stderr, "testshard: %s\n", failure.c_str());
        });
    });
    int signal = 0;
    sigwait(&signals, &signal);
    server.Stop();
    serving.join();
    return 0;
}
