/*
 * Starts child processes, follows them until they end, and splits command lines. Both launch
 * functions go through spawn, which puts a Child on a shared list and gives it a detached reaper
 * thread; that thread reaps the child and takes it off the list. terminate finds the child there,
 * signals it and waits for the reaper's word. Starts are recorded whether they succeed or not. The
 * list mutex and a child's own mutex are not held at the same time, so there is no lock order to
 * keep.
 */
#include "platform/process.h"
#include "platform/fs.h"
#include "platform/system_test_hooks.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plat {
namespace {

// A started child. Its reaper waits for it to end without reaping, then reaps it under the
// mutex; terminate signals it under the same mutex, so its pid cannot be reused under a signal.
struct Child {
    pid_t pid = 0;
    std::mutex mutex;
    std::condition_variable ended;
    bool reaped = false;
};

struct Children {
    std::mutex mutex;
    std::vector<std::shared_ptr<Child>> live;
    std::vector<test::LaunchRecord> records;
};

// Never destroyed, because detached reapers may still use it while static objects are torn down at
// exit.
Children& children() {
    static auto* c = new Children;
    return *c;
}

// By identity, not pid: a new child may already have been given the pid of one just reaped.
void forget(const Child* child) {
    Children& all = children();
    std::lock_guard lock(all.mutex);
    std::erase_if(all.live, [child](const auto& c) { return c.get() == child; });
}

void* reap(void* arg) {
    // Takes over the heap-allocated pointer from startReaper, which keeps the Child alive until
    // this thread is done, even after it has left the list.
    std::unique_ptr<std::shared_ptr<Child>> owned(static_cast<std::shared_ptr<Child>*>(arg));
    Child& child = **owned;
    siginfo_t info{};
    // Waits without the mutex, or terminate could not get in to signal. WNOWAIT leaves the zombie
    // in place, so the pid stays taken until waitpid below.
    while (waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    {
        std::lock_guard lock(child.mutex);
        int status = 0;
        waitpid(child.pid, &status, 0);
        child.reaped = true;
    }
    child.ended.notify_all();
    forget(&child);
    return nullptr;
}

bool startReaper(const std::shared_ptr<Child>& child) {
    auto* arg = new std::shared_ptr<Child>(child);
    pthread_t thread{};
    if (pthread_create(&thread, nullptr, reap, arg) != 0) {
        // The thread owns arg only if it started; otherwise it is still ours to free.
        delete arg;
        return false;
    }
    pthread_detach(thread);
    return true;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void record(std::string_view commandLine, std::string_view folder, const LaunchResult& result) {
    Children& all = children();
    std::lock_guard lock(all.mutex);
    all.records.push_back({std::string(commandLine), std::string(folder), result.pid, result.win32Error});
}

LaunchResult spawn(std::vector<std::string> args, std::string_view folder) {
    if (args.empty() || args[0].empty()) return {-1, ERROR_INVALID_PARAMETER};
    const std::string workFolder = folder.empty() ? std::string() : hostPath(folder);
    if (!workFolder.empty() && !isFolder(workFolder)) return {-1, ERROR_DIRECTORY};

    // A program given by path is found from our folder, not the child's.
    std::string program = args[0];
    if (program.find_first_of("/\\") != std::string::npos) {
        program = hostPath(program);
        if (program.front() != '/') {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd) != nullptr) program = std::string(cwd) + "/" + program;
        }
    }
    // The pointers lead into args, which must not change until the spawn returns. argv[0] keeps
    // the caller's spelling; only the path to execute was made absolute.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Blocked and ignored signals are inherited through exec, so the child gets an empty mask and
    // the default action for these two.
    sigset_t none, reset;
    sigemptyset(&none);
    sigemptyset(&reset);
    sigaddset(&reset, SIGPIPE);
    sigaddset(&reset, SIGXFSZ);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &reset);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int err = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        // A failed change of folder looks like any other spawn error, for example a missing
        // program. The second check tells them apart if the folder went away after the first.
        if (!workFolder.empty() && !isFolder(workFolder)) return {-1, ERROR_DIRECTORY};
        return {-1, win32ErrorFromErrno(err)};
    }
    auto child = std::make_shared<Child>();
    child->pid = pid;
    {
        Children& all = children();
        std::lock_guard lock(all.mutex);
        // Listed before the reaper starts: a child that ends at once could otherwise be forgotten
        // first and then added for good.
        all.live.push_back(child);
    }
    if (!startReaper(child)) {
        // Without a reaper the child would stay a zombie; a start we cannot follow is a failed one.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        forget(child.get());
        return {-1, ERROR_NOT_ENOUGH_MEMORY};
    }
    return {static_cast<int>(pid), ERROR_SUCCESS};
}

} // namespace

LaunchResult launch(std::string_view commandLine, std::string_view folder) {
    const LaunchResult result = spawn(splitCommandLine(commandLine), folder);
    record(commandLine, folder, result);
    return result;
}

LaunchResult launchArguments(const std::vector<std::string>& arguments, std::string_view folder) {
    const LaunchResult result = spawn(arguments, folder);
    std::string line;
    // Joined for the record only. Blanks inside an argument are not quoted, so "a b" and "c" are
    // recorded as a b c.
    for (const std::string& a : arguments) line += (line.empty() ? "" : " ") + a;
    record(line, folder, result);
    return result;
}

bool terminate(int pid) {
    std::shared_ptr<Child> child;
    {
        Children& all = children();
        std::lock_guard lock(all.mutex);
        // The loop runs on after a match: a reaped child may still be listed when a new one gets
        // its pid, and the newer entry, further back, must win. The copied pointer keeps the Child
        // alive after the lock is gone.
        for (const auto& c : all.live) {
            if (c->pid == pid) child = c;
        }
    }
    if (!child) return false;
    std::unique_lock lock(child->mutex);
    // Once reaped, the pid may belong to an unrelated process and must not be signalled.
    if (child->reaped) return false;
    kill(child->pid, SIGTERM);
    // Waiting releases the mutex, which the reaper needs to set reaped. On a time-out it is held
    // again with reaped still false, so the pid is still this child's.
    if (!child->ended.wait_for(lock, std::chrono::seconds(2), [&] { return child->reaped; })) {
        kill(child->pid, SIGKILL);
        child->ended.wait(lock, [&] { return child->reaped; });
    }
    lock.unlock();
    // The reaper does this too, perhaps later; doing it here takes the child off the list before
    // we return, and a second removal finds nothing.
    forget(child.get());
    return true;
}

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) return args;

    // The program name: quotes group, backslashes are plain characters.
    std::string program;
    bool quoted = false;
    for (; i < line.size() && (quoted || !blank(line[i])); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else {
            program += line[i];
        }
    }
    args.push_back(std::move(program));

    for (;;) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string arg;
        quoted = false;
        while (i < line.size() && (quoted || !blank(line[i]))) {
            // Backslashes are counted first because their meaning depends on what follows. Before
            // a quote each pair gives one, and an odd one left over makes the quote literal: three
            // and a quote give one backslash and a quote character. Anywhere else they all stay.
            size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == '"') {
                arg.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    arg += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    // Inside quotes a doubled quote stands for one and the quoting goes on, so
                    // "a""b" gives a"b.
                    arg += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                arg.append(backslashes, '\\');
                if (i < line.size() && (quoted || !blank(line[i]))) arg += line[i++];
            }
        }
        // Added even when empty, so a bare "" still counts as an argument.
        args.push_back(std::move(arg));
    }
    return args;
}

namespace test {

std::vector<LaunchRecord> launchedProcesses() {
    Children& all = children();
    std::lock_guard lock(all.mutex);
    return all.records;
}

void clearLaunchedProcesses() {
    Children& all = children();
    std::lock_guard lock(all.mutex);
    all.records.clear();
}

} // namespace test
} // namespace plat
