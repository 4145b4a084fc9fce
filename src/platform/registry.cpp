#include "platform/registry.h"
#include "platform/app.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "platform/registry_file.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

const char* rootName(RegRoot root) {
    switch (root) {
    case RegRoot::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case RegRoot::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case RegRoot::CurrentUser:
        return "HKEY_CURRENT_USER";
    }
    return "HKEY_LOCAL_MACHINE";
}

// root\a\b with empty components dropped, as the key is written in the file.
std::string fullKeyName(RegRoot root, std::string_view path) {
    std::string key = rootName(root);
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('\\', pos);
        if (end == std::string_view::npos) end = path.size();
        if (end > pos) key += "\\" + std::string(path.substr(pos, end - pos));
        pos = end + 1;
    }
    return key;
}

bool onPath(std::string_view program) {
    const std::string path = envOr("PATH", "");
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find(':', pos);
        if (end == std::string::npos) end = path.size();
        const std::string folder = end > pos ? path.substr(pos, end - pos) : ".";
        if (access((folder + "/" + std::string(program)).c_str(), X_OK) == 0) return true;
        pos = end + 1;
    }
    return false;
}

// Keys the system answers for when the file does not: the processor clock, the modem and display
// descriptions (empty, so that the profile built from them stays the same on every run) and the
// web browser's command.
reg::Sections virtualKeys() {
    reg::Sections keys;
    const auto addKey = [&keys](std::string_view key,
                                std::initializer_list<std::pair<const char*, reg::Value>> values) {
        const size_t section = keys.add(key);
        for (const auto& [name, value] : values) keys.setValue(section, name, value);
    };
    if (const uint32_t mhz = cpuMhz(); mhz != 0) {
        addKey("HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
               {{"~MHz", reg::Value::dword(mhz)}});
    }
    addKey("HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\Modem\\0000",
           {{"Manufacturer", reg::Value::sz("")}, {"Model", reg::Value::sz("")}});
    addKey("HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\Display\\0000",
           {{"DriverDesc", reg::Value::sz("")}});
    if (onPath("xdg-open")) {
        addKey("HKEY_CLASSES_ROOT\\.html", {{"", reg::Value::sz("htmlfile")}});
        addKey("HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command",
               {{"", reg::Value::sz("xdg-open \"%1\"")}});
    }
    return keys;
}

// The file as last read, reread whenever it changed on disk (another client may write it).
struct Store {
    std::mutex mutex;
    std::string path;
    bool loaded = false;
    int loadError = 0;
    // The first malformed line of the file as last read, empty when it had none.
    std::string problem;
    struct stat signature {};
    reg::Sections sections;

    void refresh() {
        const std::string current = registryFilePath();
        struct stat st {};
        const bool present = stat(current.c_str(), &st) == 0;
        const int statError = present ? 0 : errno;
        if (loaded && current == path && present && st.st_ino == signature.st_ino &&
            st.st_dev == signature.st_dev && st.st_size == signature.st_size &&
            st.st_mtim.tv_sec == signature.st_mtim.tv_sec &&
            st.st_mtim.tv_nsec == signature.st_mtim.tv_nsec) {
            return;
        }
        if (current != path) {
            // A rewrite that a crash interrupted left its temporary file beside the settings file.
            const size_t slash = current.rfind('/');
            removeStaleRewrites(slash == std::string::npos ? "." : current.substr(0, slash + 1), false);
        }
        path = current;
        loaded = true;
        loadError = 0;
        problem.clear();
        sections.clear();
        signature = st;
        if (!present) {
            if (statError != ENOENT) loadError = statError;
            return;
        }
        loadError = reg::readFile(path, &sections, &problem);
    }

    DWORD save() {
        const int err = reg::writeFile(path, sections);
        loaded = false; // re-stat next time, picking up the new file's signature
        return win32ErrorFromErrno(err);
    }
};

Store& store() {
    static auto* s = new Store;
    return *s;
}

// The value as the file has it, else as the system provides it, when it has the type asked for.
DWORD lookup(bool open, const std::string& key, std::string_view name, reg::Type type, reg::Value* out) {
    if (!open) return ERROR_INVALID_HANDLE;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.refresh();
    const auto find = [&](const reg::Sections& sections, reg::ValueView* v) {
        const size_t section = sections.find(key);
        return section != reg::Sections::npos && sections.findValue(section, name, v);
    };
    reg::ValueView v;
    reg::Sections virtuals; // v may lie in it: kept until v is copied out
    if (!find(s.sections, &v)) {
        virtuals = virtualKeys();
        if (!find(virtuals, &v)) return ERROR_FILE_NOT_FOUND;
    }
    if (v.type != type) return ERROR_UNSUPPORTED_TYPE;
    *out = v.copy();
    return ERROR_SUCCESS;
}

} // namespace

std::string registryFilePath() {
    std::string path = envOr("VH_REGISTRY", "");
    if (!path.empty()) return path;
    std::string config = envOr("XDG_CONFIG_HOME", "");
    if (config.empty()) config = envOr("HOME", ".") + "/.config";
    return config + "/varenholt/registry.cfg";
}

std::string registryFileProblem() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.refresh();
    if (s.loadError != 0) return std::strerror(s.loadError);
    return s.problem;
}

DWORD RegKey::open(RegRoot root, std::string_view path, bool write, RegKey* out) {
    out->close();
    const std::string key = fullKeyName(root, path);
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.refresh();
    const reg::Sections virtuals = virtualKeys();
    if (!s.sections.keyExists(key) && !virtuals.keyExists(key) && key != rootName(root)) {
        if (!write) return ERROR_FILE_NOT_FOUND;
        if (s.loadError != 0) return win32ErrorFromErrno(s.loadError);
        s.sections.add(key);
        if (const DWORD err = s.save(); err != ERROR_SUCCESS) return err;
    }
    out->path_ = key;
    out->write_ = write;
    out->open_ = true;
    return ERROR_SUCCESS;
}

DWORD RegKey::queryString(std::string_view name, std::string* out, size_t capacity) const {
    reg::Value v;
    if (const DWORD err = lookup(open_, path_, name, reg::Type::Sz, &v); err != ERROR_SUCCESS) return err;
    if (v.data.size() + 1 > capacity) return ERROR_MORE_DATA;
    *out = std::move(v.data);
    return ERROR_SUCCESS;
}

DWORD RegKey::queryBinary(std::string_view name, std::span<uint8_t> out, size_t* size) const {
    reg::Value v;
    if (const DWORD err = lookup(open_, path_, name, reg::Type::Bin, &v); err != ERROR_SUCCESS) return err;
    *size = v.data.size();
    if (v.data.size() > out.size()) return ERROR_MORE_DATA;
    std::copy(v.data.begin(), v.data.end(), out.begin());
    return ERROR_SUCCESS;
}

DWORD RegKey::queryDword(std::string_view name, uint32_t* out) const {
    reg::Value v;
    if (const DWORD err = lookup(open_, path_, name, reg::Type::Dword, &v); err != ERROR_SUCCESS) return err;
    *out = v.number;
    return ERROR_SUCCESS;
}

namespace {

DWORD setValue(bool open, bool write, const std::string& key, std::string_view name, reg::Value value) {
    if (!open) return ERROR_INVALID_HANDLE;
    if (!write) return ERROR_ACCESS_DENIED;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.refresh();
    // A file that exists but cannot be read is not replaced by one that lost its contents.
    if (s.loadError != 0) return win32ErrorFromErrno(s.loadError);
    size_t section = s.sections.find(key);
    if (section == reg::Sections::npos) section = s.sections.add(key);
    s.sections.setValue(section, name, value);
    return s.save();
}

} // namespace

DWORD RegKey::setString(std::string_view name, std::string_view value) {
    return setValue(open_, write_, path_, name, reg::Value::sz(value));
}

DWORD RegKey::setBinary(std::string_view name, std::span<const uint8_t> value) {
    return setValue(open_, write_, path_, name, reg::Value::bin(value));
}

DWORD RegKey::setDword(std::string_view name, uint32_t value) {
    return setValue(open_, write_, path_, name, reg::Value::dword(value));
}

} // namespace plat
