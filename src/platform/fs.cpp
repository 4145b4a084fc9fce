#include "platform/fs.h"
#include "platform/ascii.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace plat {
namespace {

bool entryExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::string joinPath(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

// The first name in the folder (in sorted order, so the choice is stable) equal to name ignoring case.
bool findIgnoringCase(const std::string& folder, std::string_view name, std::string* found) {
    for (const std::string& entry : listDir(folder.empty() ? "." : folder)) {
        if (equalsIgnoringCase(entry, name)) {
            *found = entry;
            return true;
        }
    }
    return false;
}

uint16_t clampMB(uint64_t bytes) {
    return static_cast<uint16_t>(std::min<uint64_t>(bytes >> 20, 65535));
}

// /proc/self/mounts writes blanks, tabs, newlines and backslashes in octal escapes.
std::string unescapeMountField(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && field.size() - i >= 4) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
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
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EWOULDBLOCK:
        return ERROR_SHARING_VIOLATION; // the lock a share-none open takes is busy
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
        return ERROR_DISK_FULL;
    default:
        return ERROR_GEN_FAILURE;
    }
}

std::string hostPath(std::string_view path) {
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed.empty() || entryExists(slashed)) return slashed;

    std::string resolved = slashed.front() == '/' ? "/" : "";
    size_t pos = 0;
    while (pos < slashed.size()) {
        size_t end = slashed.find('/', pos);
        if (end == std::string::npos) end = slashed.size();
        const std::string_view component = std::string_view(slashed).substr(pos, end - pos);
        pos = end + 1;
        if (component.empty()) continue;
        const std::string candidate = joinPath(resolved, component);
        std::string found;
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
    return mkdir(hostPath(path).c_str(), 0755) == 0;
}

bool removeFile(std::string_view path) {
    return unlink(hostPath(path).c_str()) == 0;
}

std::vector<std::string> listDir(std::string_view folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(std::string(folder).c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

uint16_t totalRamMB() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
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
        if (firstBlank == std::string_view::npos || !text.starts_with("/dev/")) continue;
        const size_t secondBlank = text.find(' ', firstBlank + 1);
        if (secondBlank == std::string_view::npos) continue;
        const std::string mountPoint =
            unescapeMountField(text.substr(firstBlank + 1, secondBlank - firstBlank - 1));
        struct statvfs vfs {};
        if (statvfs(mountPoint.c_str(), &vfs) != 0) continue;
        largest = std::max<uint64_t>(largest, static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize);
    }
    std::fclose(mounts);
    return clampMB(largest);
}

bool syncFile(std::FILE* file) {
    return file != nullptr && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

int replaceFileAtomically(const std::string& path, std::string_view bytes, bool* created) {
    const std::string temp = path + ".tmp." + std::to_string(getpid());
    std::FILE* file = std::fopen(temp.c_str(), "wbe");
    if (created != nullptr) *created = file != nullptr;
    if (file == nullptr) return errno;
    int err = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0 ||
        fsync(fileno(file)) != 0) {
        err = errno != 0 ? errno : EIO;
    }
    if (std::fclose(file) != 0 && err == 0) err = errno;
    if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) unlink(temp.c_str());
    return err;
}

} // namespace plat
