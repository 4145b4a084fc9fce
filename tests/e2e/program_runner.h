// The programs of the build run as a user runs them: the client, the demo shard, the world writer.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vhtest {

// A program of the build folder: "src/varenholt", "tools/mkworld/mkworld", ...
std::string buildProgram(const std::string& relative);

struct RunOptions {
    std::vector<std::string> args;
    // NAME=value entries on top of this process's environment (each replacing the entry of its
    // name), from which every VH_ variable is left out so that the test's own settings do not leak
    // into the program.
    std::vector<std::string> env;
    // Empty: this process's folder.
    std::filesystem::path folder;
    // Empty: this process's own.
    std::filesystem::path stdoutFile;
    std::filesystem::path stderrFile;
};

// The process, or -1 when it cannot be started.
pid_t startProgram(const std::string& program, const RunOptions& options);
// The exit code, or -1 when the process did not exit normally.
int waitExit(pid_t pid);
// Starts and waits: the exit code, or -1.
int runProgram(const std::string& program, const RunOptions& options);

// Polls the file until it holds a line for which found is true; bounded, so a program that never
// writes it fails. The line, or empty.
std::string waitForLine(const std::filesystem::path& file, bool (*found)(const std::string& line),
                        std::chrono::seconds bound);

// The demo shard started with --verbose, its output in DIR/shard.log and DIR/shard.err; the
// address it listens on as the world writer takes it ("127.0.0.1,PORT"), empty when it never said.
struct DemoShard {
    pid_t pid = -1;
    std::string login;
};
DemoShard startDemoShard(const std::filesystem::path& dir);

} // namespace vhtest
