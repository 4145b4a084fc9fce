/*
 * Resolves the program's file names on a case-sensitive file system and replaces files by writing
 * a hidden sibling and renaming it over the target. Names go through hostPath for the simple
 * operations, while replaceFileAtomically and copyFile take host paths and both end in
 * replaceWith. removeStaleRewrites recognises leftover siblings by the process id in their names,
 * so rewriteName and rewriteWriter must agree on the format. The shared state is a mutex-guarded
 * list of folders that tests make unwritable, which the writing functions consult through
 * refusedWrite before they change anything.
 */
#include "platform/fs.h"
#include "platform/ascii.h"
#include "platform/system_test_hooks.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace plat {
namespace {

// lstat does not follow links, so a symbolic link whose target is missing still counts as an entry
// here, unlike in exists.
bool entryExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// An empty folder adds no slash, which keeps a relative path relative instead of moving it to the
// root.
std::string joinPath(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

// The first name in the folder (in sorted order, so the choice is stable) equal to name ignoring case.
bool findIgnoringCase(const std::string& folder, std::string_view name, std::string* found) {
    // hostPath starts a relative path with an empty folder, which opendir could not open, so it is
    // read as the current one.
    for (const std::string& entry : listDir(folder.empty() ? "." : folder)) {
        if (equalsIgnoringCase(entry, name)) {
            *found = entry;
            return true;
        }
    }
    return false;
}

struct RefusedWrites {
    std::mutex mutex;
    std::vector<std::string> folders;
};

// Built on first use and never destroyed, so a file operation during static destruction still
// finds a live mutex.
RefusedWrites& refusedWrites() {
    static auto* refused = new RefusedWrites;
    return *refused;
}

std::string absolutePath(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return std::string(path);
    return joinPath(cwd, path);
}

// "/a" gives "/", and a bare "a" gives ".", so the result can always be opened as a folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at (path itself when it is none); null for a loop.
std::optional<std::string> linkTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A missing entry also ends the chain, so a dangling link yields the path it points to and
        // a replacement creates the file there.
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char target[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), target, sizeof target - 1);
        if (n < 0) return current;
        const std::string_view text(target, static_cast<size_t>(n));
        // A relative target counts from the folder of the link, not from the working directory:
        // "/a/link" holding "b/c" leads to "/a/b/c".
        current = text.front() == '/' ? std::string(text) : joinPath(folderOf(current), text);
    }
    return std::nullopt;
}

// "<folder>/.<name>.rewrite.<pid>": hidden, and named after the process that writes it.
constexpr std::string_view kRewriteMark = ".rewrite.";

// The temporary file has to share the target's folder, because rename cannot cross file systems.
// For "/a/b.dat" and process 42 the name is "/a/.b.dat.rewrite.42".
std::string rewriteName(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + std::string(kRewriteMark) + std::to_string(getpid());
}

// The writer's process id of a rewrite's temporary file, or 0 when name is none.
pid_t rewriteWriter(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return 0;
    // The last mark counts, since the target's own name may contain the same text.
    const size_t mark = name.rfind(kRewriteMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view digits = name.substr(mark + kRewriteMark.size());
    // Nine digits at most keep the number within a 32-bit pid_t, so the conversion below cannot
    // overflow.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(digits)));
}

bool processRunning(pid_t pid) {
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means it does but
    // belongs to another user. A reused id counts as running, which errs towards keeping the file.
    return pid == getpid() || kill(pid, 0) == 0 || errno == EPERM;
}

// Makes a finished rename durable, since the new directory entry lives in the folder and not in
// the file. Failure is not reported: by then the replacement is already in place.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

int writeAll(int fd, const char* bytes, size_t size) {
    // write may take only part of the bytes, so the loop continues from done. A result of 0
    // becomes EIO, as retrying it could go on forever.
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// The rest of the file in into out, in the kernel where it can.
int copyAll(int in, int out) {
    for (;;) {
        // Null offsets make the kernel use and advance both descriptors' own positions, so the
        // loop below can carry on from wherever this one stopped.
        const ssize_t n = copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
        if (n == 0) return 0;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        // These errors mean that the kernel cannot copy between this pair of files, which plain
        // reads and writes still can. Any other error is a real failure.
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
        break;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (const int err = writeAll(out, buffer, static_cast<size_t>(n))) return err;
    }
}

// What a replacement holds: bytes, or the contents of an open file.
struct Contents {
    // Used only while from is negative. The struct owns nothing: the bytes, the descriptor and the
    // stat must outlive the call that uses them.
    std::string_view bytes;
    int from = -1;
    // A new file takes this one's permissions (a copy of it is made), not the usual ones.
    const struct stat* modeOf = nullptr;
};

// Fills the new file fd and closes it, with the mode and owner of the file it replaces.
int writeReplacement(int fd, const Contents& contents, const struct stat* old) {
    // The first error is the one returned. Later steps are skipped after it, except the close, so
    // the caller must not use or close fd again.
    int err = contents.from >= 0 ? copyAll(contents.from, fd)
                                 : writeAll(fd, contents.bytes.data(), contents.bytes.size());
    if (err == 0 && old != nullptr) {
        // Only root may give a file away; a group the writer belongs to is kept where it can be.
        const bool owned =
            fchown(fd, old->st_uid, old->st_gid) == 0 || fchown(fd, static_cast<uid_t>(-1), old->st_gid) == 0;
        static_cast<void>(owned);
        // The mode is set after the owner because a change of owner can clear the set-user-id and
        // set-group-id bits, which 07777 carries over. A copy made under modeOf takes only the
        // 0777 bits.
        if (fchmod(fd, old->st_mode & 07777) != 0) err = errno;
    } else if (err == 0 && contents.modeOf != nullptr && fchmod(fd, contents.modeOf->st_mode & 0777) != 0) {
        err = errno;
    }
    // The data must reach the disk before the caller renames the file, or a crash could leave the
    // final name on incomplete contents.
    if (err == 0 && fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

// The steps are: resolve links, check the target, fill the temporary file, rename it, sync the
// folder. Up to the rename the old file is untouched, so a failure only has to remove the
// temporary one.
int replaceWith(const std::string& path, const Contents& contents, bool* created) {
    if (created != nullptr) *created = false;
    const std::optional<std::string> target = linkTarget(path);
    if (!target) return ELOOP;
    // Asked about the file that will really be replaced, which may lie in another folder than the
    // link.
    if (const int err = detail::refusedWrite(*target)) return err;
    struct stat old {};
    const bool replacing = stat(target->c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return EISDIR;

    const std::string temp = rewriteName(*target);
    // A dead process with the same id may have left this name behind, and O_EXCL below would then
    // refuse to create it.
    unlink(temp.c_str());
    // Private until it has the old file's mode; a new file gets the usual one.
    const bool restricted = replacing || contents.modeOf != nullptr;
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, restricted ? S_IRUSR | S_IWUSR : 0666);
    if (fd < 0) return errno;
    // Set as soon as the temporary file exists, so it stays true even when a later step fails.
    if (created != nullptr) *created = true;
    int err = writeReplacement(fd, contents, replacing ? &old : nullptr);
    if (err == 0 && std::rename(temp.c_str(), target->c_str()) != 0) err = errno;
    if (err != 0) {
        unlink(temp.c_str());
        return err;
    }
    syncFolder(folderOf(*target));
    return 0;
}

uint16_t clampMB(uint64_t bytes) {
    // Shifting by 20 divides by 1048576 and rounds down. 70000 MB would wrap to 4464 in 16 bits,
    // so it is capped at 65535 first.
    return static_cast<uint16_t>(std::min<uint64_t>(bytes >> 20, 65535));
}

// /proc/self/mounts writes blanks, tabs, newlines and backslashes in octal escapes.
std::string unescapeMountField(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && field.size() - i >= 4) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank. The skip of 3 plus the loop's own
                // step passes all four characters; a backslash without three octal digits is
                // copied as it is.
                out += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) |
                                         (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

DWORD win32ErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EWOULDBLOCK:
        return ERROR_SHARING_VIOLATION; // the lock a share-none open takes is busy
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EFBIG: // beyond the file size limit: as full as the disk gets for this process
        return ERROR_DISK_FULL;
    default:
        return ERROR_GEN_FAILURE;
    }
}

std::string hostPath(std::string_view path) {
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    // An exact match wins over any other spelling and avoids reading folders.
    if (slashed.empty() || entryExists(slashed)) return slashed;

    // Example: with "data/save" on disk, "Data\SAVE\new.dat" becomes "Data/SAVE/new.dat", then
    // resolves to "data", "data/save" and, as no such file is found, "data/save/new.dat".
    std::string resolved = slashed.front() == '/' ? "/" : "";
    size_t pos = 0;
    while (pos < slashed.size()) {
        size_t end = slashed.find('/', pos);
        if (end == std::string::npos) end = slashed.size();
        const std::string_view component = std::string_view(slashed).substr(pos, end - pos);
        pos = end + 1;
        // Empty components come from a leading or doubled slash; the root was already put into
        // resolved.
        if (component.empty()) continue;
        const std::string candidate = joinPath(resolved, component);
        std::string found;
        // The dot names are taken directly because listDir leaves them out, so the case-blind
        // search could not find them.
        if (component == "." || component == ".." || entryExists(candidate)) {
            resolved = candidate;
        } else if (findIgnoringCase(resolved, component, &found)) {
            resolved = joinPath(resolved, found);
        } else {
            // Not there in any case: the rest stays as the caller wrote it.
            resolved = candidate;
            if (pos < slashed.size()) resolved = joinPath(resolved, std::string_view(slashed).substr(pos));
            break;
        }
    }
    // Splitting into components drops a trailing slash, so it is put back unless the unresolved
    // rest brought it along.
    if (slashed.back() == '/' && !resolved.empty() && resolved.back() != '/') resolved += '/';
    return resolved;
}

bool exists(std::string_view path) {
    struct stat st {};
    return stat(hostPath(path).c_str(), &st) == 0;
}

int64_t fileSize(std::string_view path) {
    struct stat st {};
    if (stat(hostPath(path).c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool makeDir(std::string_view path) {
    const std::string host = hostPath(path);
    // errno is set by hand so that a refusal looks to the caller like a failed mkdir.
    if (const int err = detail::refusedWrite(host)) {
        errno = err;
        return false;
    }
    return mkdir(host.c_str(), 0755) == 0;
}

bool removeFile(std::string_view path) {
    const std::string host = hostPath(path);
    if (const int err = detail::refusedWrite(host)) {
        errno = err;
        return false;
    }
    return unlink(host.c_str()) == 0;
}

// Opens the folder exactly as given: hostPath itself gets here through findIgnoringCase, so
// resolving the name here could recurse.
std::vector<std::string> listDir(std::string_view folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(std::string(folder).c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(dir);
    // Byte order puts capitals first, so of "DATA" and "data" a case-blind search for "Data" picks
    // "DATA".
    std::sort(names.begin(), names.end());
    return names;
}

uint16_t totalRamMB() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    // totalram counts units of mem_unit bytes, and is widened before the product so that it cannot
    // overflow a 32-bit long.
    return clampMB(static_cast<uint64_t>(info.totalram) * info.mem_unit);
}

uint16_t largestFixedDiskMB() {
    std::FILE* mounts = std::fopen("/proc/self/mounts", "re");
    if (mounts == nullptr) return 0;
    uint64_t largest = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, mounts) != nullptr) {
        const std::string_view text = line;
        const size_t firstBlank = text.find(' ');
        // Each line starts with the device and the mount point, parted by blanks. Requiring
        // "/dev/" drops memory-backed and other virtual file systems.
        if (firstBlank == std::string_view::npos || !text.starts_with("/dev/")) continue;
        const size_t secondBlank = text.find(' ', firstBlank + 1);
        if (secondBlank == std::string_view::npos) continue;
        const std::string mountPoint =
            unescapeMountField(text.substr(firstBlank + 1, secondBlank - firstBlank - 1));
        struct statvfs vfs {};
        if (statvfs(mountPoint.c_str(), &vfs) != 0) continue;
        // f_blocks counts units of f_frsize, so this is the total size and not the free space.
        largest = std::max<uint64_t>(largest, static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize);
    }
    std::fclose(mounts);
    return clampMB(largest);
}

bool syncFile(std::FILE* file) {
    // The order matters: fflush hands the stream's buffer to the kernel, and only then can fsync
    // put it on the disk.
    return file != nullptr && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

int replaceFileAtomically(const std::string& path, std::string_view bytes, bool* created,
                          const std::string& permissionsOf) {
    // Stays alive until replaceWith returns, which reads it through a pointer. It has no effect
    // when path already exists, as the old file's mode then wins.
    struct stat like {};
    const bool takeMode =
        !permissionsOf.empty() && stat(permissionsOf.c_str(), &like) == 0 && S_ISREG(like.st_mode);
    return replaceWith(path, {bytes, -1, takeMode ? &like : nullptr}, created);
}

void removeStaleRewrites(std::string_view folder, bool recursive) {
    const std::string host = hostPath(folder);
    for (const std::string& name : listDir(host)) {
        const std::string path = joinPath(host, name);
        struct stat st {};
        // Because lstat does not follow links, a link to a folder is not entered, so the recursion
        // stays in the tree and cannot circle.
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (recursive) removeStaleRewrites(path, true);
            continue;
        }
        const pid_t writer = rewriteWriter(name);
        if (writer > 0 && S_ISREG(st.st_mode) && !processRunning(writer) && detail::refusedWrite(path) == 0)
            unlink(path.c_str());
    }
}

int copyFile(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat st {};
    // Opening a folder for reading succeeds, so the type is checked before anything is written.
    int err = fstat(in, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EISDIR;
    if (err == 0) err = replaceWith(to, {{}, in, &st}, nullptr);
    ::close(in);
    return err;
}

namespace detail {

int refusedWrite(std::string_view path) {
    RefusedWrites& refused = refusedWrites();
    std::lock_guard lock(refused.mutex);
    // Leaves early when no folder is refused, which spares a getcwd on each write.
    if (refused.folders.empty()) return 0;
    const std::string absolute = absolutePath(path);
    for (const std::string& folder : refused.folders) {
        // The prefix has to end at a component boundary: "/tmp/a" covers "/tmp/a" and "/tmp/a/x"
        // but not "/tmp/ab". The last test is for the root, whose only character is the slash.
        if (absolute.compare(0, folder.size(), folder) == 0 &&
            (absolute.size() == folder.size() || absolute[folder.size()] == '/' || folder.back() == '/'))
            return EROFS;
    }
    return 0;
}

} // namespace detail

namespace test {

void refuseWritesUnder(const std::string& folder) {
    // Made absolute now, so a later change of working directory does not move the refused folder.
    // Trailing slashes go because refusedWrite expects the boundary right after the stored text.
    std::string absolute = absolutePath(folder);
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    RefusedWrites& refused = refusedWrites();
    std::lock_guard lock(refused.mutex);
    refused.folders.push_back(absolute);
}

void clearRefusedWrites() {
    RefusedWrites& refused = refusedWrites();
    std::lock_guard lock(refused.mutex);
    refused.folders.clear();
}

} // namespace test

} // namespace plat
