/*
 * Starts built programs as child processes, collects their exit codes and reads what they write to
 * files. A start builds the child's environment, arguments and redirections before spawning, and
 * the pid it gives goes to the wait, which passes a failed start on as -1. The demo shard is
 * started the same way, but instead of waiting for its exit its log file is polled until the line
 * with its address appears.
 */
#include "program_runner.h"

#include "platform/time.h"
#include "support/test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>

extern char** environ;

namespace vhtest {

std::string buildProgram(const std::string& relative) {
    return (std::filesystem::path(VH_BUILD_DIR) / relative).string();
}

pid_t startProgram(const std::string& program, const RunOptions& options) {
    std::vector<std::string> env;
    // An entry of the options replaces this process's own of the same name.
    auto given = [&options](const std::string& entry) {
        // The equals sign stays in the name, so "PATH=/bin" gives "PATH=" and an option "PATHS=x"
        // does not count as replacing it.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        for (const std::string& own : options.env) {
            if (own.rfind(name, 0) == 0) return true;
        }
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("VH_", 0) != 0 && !given(entry)) env.push_back(entry);
    }
    // Added after the filter above, so a VH_ entry in the options still reaches the program.
    env.insert(env.end(), options.env.begin(), options.env.end());
    // These pointers lead into the strings of env, which must not grow or change until the spawn
    // is done.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.stdoutFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, options.stdoutFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!options.stderrFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, options.stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added: relative output paths are opened from this
    // process's folder before the child changes to its own.
    if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int waitExit(pid_t pid) {
    int status = 0;
    // To waitpid, -1 would mean any child, so the pid of a failed start must not get there.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runProgram(const std::string& program, const RunOptions& options) {
    return waitExit(startProgram(program, options));
}

std::string waitForLine(const std::filesystem::path& file, bool (*found)(const std::string& line),
                        std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        std::istringstream lines(readFile(file));
        for (std::string line; std::getline(lines, line);) {
            if (found(line)) return line;
        }
        plat::sleepMs(10);
    }
    return "";
}

namespace {

constexpr std::string_view kListening = "testshard: listening on ";

bool isListening(const std::string& line) {
    return line.rfind(kListening, 0) == 0;
}

} // namespace

DemoShard startDemoShard(const std::filesystem::path& dir) {
    RunOptions run;
    run.args = {"--verbose"};
    run.stdoutFile = dir / "shard.log";
    run.stderrFile = dir / "shard.err";
    DemoShard shard;
    shard.pid = startProgram(buildProgram("tools/testshard/testshard"), run);
    if (shard.pid <= 0) return shard;
    const std::string line = waitForLine(dir / "shard.log", isListening, std::chrono::seconds(30));
    if (line.empty()) return shard;
    shard.login = line.substr(kListening.size());
    if (const size_t colon = shard.login.rfind(':'); colon != std::string::npos) shard.login[colon] = ',';
    return shard;
}

} // namespace vhtest
