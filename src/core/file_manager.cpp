/*
 * Opens files by name and keeps a table of the names, each with the path it was found at and its
 * open streams. To read, open() tries the user's copy, then a path the table knows, then the
 * search paths, first in exact case and then ignoring it. To write, it uses a per-install folder
 * under the user's home, or the read route when there is no such folder. Startup takes the install
 * and CD paths from the registry, and ensureStarted runs it late when a caller did not. The state
 * is one global without a lock, so calls must not overlap between threads.
 */
#include "core/file_manager.h"

#include "core/core_test_hooks.h"
#include "core/report_log.h"
#include "platform/app.h"
#include "platform/fs.h"
#include "platform/registry.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

namespace FileManager {
namespace {

constexpr const char* kPathSeparator = "\\";
constexpr const char* kInstallKey = "SOFTWARE\\Tamberline\\Varenholt\\1.0";
constexpr const char* kNotInstalled =
    "Varenholt does not appear to be installed correctly on your system. Please "
    "re-install VH by running the setup.exe program located on your VH CD-ROM";
constexpr const char* kRedesign = "VH startup code needs to be re-designed so we can allocate memory here!";

// One row per name, found by it ignoring case. Closing the last stream leaves the row in place, so
// a later open goes straight to actualName without a search.
struct Entry {
    std::string givenName;
    std::string actualName;
    std::string accessMode;
    // Every stream handed out for this name and not yet closed.
    std::vector<std::FILE*> streams;
    // Counts opens since startup; close() does not lower it.
    int32_t timesOpened = 0;
    // Taken from disk at the latest open. Writing through a stream does not update it.
    int64_t size = 0;
    // Calls of read() on this name's streams, not bytes.
    int32_t reads = 0;
};

struct State {
    bool started = false;
    // True while startup() runs. It calls addSearchPath(), whose ensureStarted() would otherwise
    // start the module a second time and warn.
    bool starting = false;
    bool hdSet = false;
    std::string hdPath;
    // Empty when the registry names no CD path, which is not fatal.
    std::string cdPath;
    // A host path ending in '/', or empty.
    std::string userPath;
    // Order is priority. A name is appended with nothing in between, so each folder has to end in
    // its separator.
    std::vector<std::string> searchPaths;
    // Adding a row may move the others, so an Entry pointer must not be kept across addOpenFile().
    std::vector<Entry> entries;
};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
State g_State;

State& state() {
    return g_State;
}

// The function name only serves the warning, which shows which caller came before startup().
void ensureStarted(const char* function) {
    State& s = state();
    if (s.started || s.starting) return;
    startup();
    VHReport::warning("FileManager::%s: had to call 'startup'.", function);
}

// A missing file has a negative size and counts as 0 here.
int64_t sizeOnDisk(const std::string& path) {
    return std::max<int64_t>(plat::fileSize(path), 0);
}

Entry* findByName(std::string_view name) {
    for (Entry& e : state().entries) {
        if (plat::equalsIgnoringCase(e.givenName, name)) return &e;
    }
    return nullptr;
}

Entry* findByStream(std::FILE* stream) {
    if (stream == nullptr) return nullptr;
    for (Entry& e : state().entries) {
        if (std::find(e.streams.begin(), e.streams.end(), stream) != e.streams.end()) return &e;
    }
    return nullptr;
}

// Adds a row without looking for an existing one. Callers make sure the name is unknown first,
// through reopenKnown() or findByName(); a second row for a name would stay hidden behind the
// first.
void addOpenFile(const std::string& given, const std::string& actual, const char* mode, std::FILE* stream) {
    if (given.size() > MAX_FILE_NAME_LENGTH)
        VHReport::fatal("FileManager::addFile: strlen(given_filename) > SearchPathInfo::MAX_PATH_LENGTH. %s",
                        kRedesign);
    if (actual.size() > MAX_FILE_NAME_LENGTH)
        VHReport::fatal("FileManager::addFile: strlen(actual_filename) > SearchPathInfo::MAX_PATH_LENGTH. %s",
                        kRedesign);
    if (std::strlen(mode) > MAX_ACCESS_MODE_LENGTH)
        VHReport::fatal(
            "FileManager::addFile: strlen(access_mode) > SearchPathInfo::MAX_ACCESS_MODE_LENGTH. %s",
            kRedesign);
    State& s = state();
    Entry& e = s.entries.emplace_back();
    e.givenName = given;
    e.actualName = actual;
    e.accessMode = mode;
    e.streams.push_back(stream);
    e.timesOpened = 1;
    e.size = sizeOnDisk(actual);
    VHReport::message("FileManager::addOpenFile: file '%s' added to list. size is %lld.", given.c_str(),
                      static_cast<long long>(e.size));
    // Rows outlive their streams, so this limits the different names opened since startup, not the
    // files open at one moment. The check follows the insertion: the row that brings the count to
    // MAX_OPEN_FILES is already fatal.
    if (s.entries.size() >= static_cast<size_t>(MAX_OPEN_FILES))
        VHReport::fatal("FileManager::addOpenFile: numOpenFiles >= MAX_OPEN_FILES. %s", kRedesign);
}

// A name the table knows gets a new stream on the path it was found at; earlier streams stay open.
std::FILE* reopenKnown(const char* function, const char* name, const char* mode) {
    // Null means the name is new and the caller should search. A known name that no longer opens
    // is fatal instead, so null is not returned for it.
    Entry* e = findByName(name);
    if (e == nullptr) return nullptr;
    if (!e->streams.empty())
        VHReport::message("FileManager::%s: file '%s' currently open; opening another stream.", function,
                          name);
    std::FILE* stream = plat::openFile(e->actualName, mode);
    if (stream == nullptr)
        VHReport::fatal("FileManager::%s: file '%s' was opened before, but cannot be opened again. check for "
                        "illegal access mode.",
                        function, name);
    e->streams.push_back(stream);
    e->accessMode = mode;
    // The row describes the latest open: its mode and size now also stand for the older streams of
    // this name.
    e->size = sizeOnDisk(e->actualName);
    ++e->timesOpened;
    VHReport::message("FileManager::%s: file '%s' now open %d times.", function, name, e->timesOpened);
    return stream;
}

// Backslashes become slashes and repeated separators one, as the host lookup writes paths.
std::string slashed(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

// Only a file whose name matches in case, so that every search path is tried that way first.
std::FILE* openExact(const std::string& path, const char* mode) {
    // Slashes are settled before the comparison; otherwise a backslash in a search path would look
    // like a difference in case and the file would be passed over.
    const std::string host = slashed(path);
    if (plat::hostPath(host) != host) return nullptr;
    return plat::openFile(host, mode);
}

// True for "wb", "ab" and "r+b"; false for "rb".
bool writes(const char* mode) {
    return std::strpbrk(mode, "wa+") != nullptr;
}

// True for "ab" and "r+b". "w+b" also reads, but it empties the file first, so there is nothing to
// bring over from the install.
bool keepsContents(const char* mode) {
    return mode[0] == 'a' || (mode[0] == 'r' && std::strchr(mode, '+') != nullptr);
}

// "<data home>/varenholt/<install folder's name>-<hash of its path>/": one folder per install, so two
// installs of one user keep their settings apart. Empty without an absolute home.
std::string userFolderFor(std::string_view hdPath) {
    // A relative XDG_DATA_HOME is ignored like an unset one, since it would move the folder with
    // the working directory.
    std::string base = plat::envOr("XDG_DATA_HOME", "");
    if (base.empty() || base.front() != '/') {
        const std::string home = plat::envOr("HOME", "");
        if (home.empty() || home.front() != '/') return {};
        base = home + "/.local/share";
    }
    uint32_t hash = 2166136261u;
    // The path is hashed exactly as given, so another spelling of the same folder, in other case
    // or with other separators, leads to another user folder.
    for (char c : hdPath) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    std::string_view folder = hdPath;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.remove_suffix(1);
    // The last component is left: "C:\Games\VH 1\" has lost its final separator and becomes "VH
    // 1".
    const size_t cut = folder.find_last_of("\\/");
    if (cut != std::string_view::npos) folder.remove_prefix(cut + 1);
    std::string name;
    // At most 40 bytes are used, and what could trouble a path is replaced, so "VH 1" becomes
    // "VH_1". Two installs that end up with the same name still differ by the hash.
    for (char c : folder.substr(0, 40)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        name += plain ? c : '_';
    }
    // An empty path gives "install", and ".vh" gives "install.vh", so the folder is neither
    // nameless nor hidden.
    if (name.empty() || name.front() == '.') name.insert(0, "install");
    // Needs 11 bytes: the dash, eight hex digits, the slash and the terminator.
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%08x/", hash);
    return base + "/varenholt/" + name + suffix;
}

// The name inside the user folder, found ignoring case as on the search paths.
std::string userFile(const char* name) {
    return plat::hostPath(state().userPath + slashed(name));
}

// The folder part of a name, slashed; empty for a name without one.
std::string folderPart(const char* name) {
    // "maps\a\x.dat" gives "maps/a".
    const std::string relative = slashed(name);
    const size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// The user folder mirrors the install's folders: one that neither has stays missing, so that a write
// into it fails as it would on the install. True when the file's folder exists in the user folder.
bool prepareUserFolder(const char* name) {
    const State& s = state();
    const std::string folder = folderPart(name);
    // A name without a folder always passes, since the user folder itself may be created. The
    // search paths are asked because a folder that the install has may not exist on the user's
    // side yet.
    const bool known = folder.empty() || plat::exists(s.userPath + folder) ||
                       std::any_of(s.searchPaths.begin(), s.searchPaths.end(),
                                   [&](const std::string& path) { return plat::exists(path + folder); });
    if (!known) return false;
    const std::string full = s.userPath + folder;
    // Creates each parent in turn, from the top of the home path down; position 0 is skipped
    // because it is the root. Results are ignored, as most parents normally exist already, and the
    // final exists() decides.
    for (size_t slash = full.find('/', 1); slash != std::string::npos; slash = full.find('/', slash + 1))
        plat::makeDir(full.substr(0, slash));
    // userPath ends in a slash, so the loop has already made it. With a folder appended there is
    // no final slash, and the last level is made here.
    if (!folder.empty()) plat::makeDir(full);
    return plat::exists(full);
}

// A stream of name at actual goes into the table, which then finds the name there.
void track(const char* name, const std::string& actual, const char* mode, std::FILE* stream) {
    Entry* e = findByName(name);
    if (e == nullptr) {
        addOpenFile(name, actual, mode, stream);
        return;
    }
    // Moves the row to the new path, so that reading a name after writing it reaches the user's
    // file. Streams still open on the old path stay in this row, and getOpenFileName() then
    // reports the new path for them as well.
    e->actualName = actual;
    e->accessMode = mode;
    e->streams.push_back(stream);
    e->size = sizeOnDisk(actual);
    ++e->timesOpened;
}

// A file the user's runs wrote stands in for the install's.
std::FILE* openUserCopy(const char* name, const char* mode) {
    if (state().userPath.empty()) return nullptr;
    const std::string path = userFile(name);
    // A negative size means there is no user copy. Null sends open() on to the search paths
    // without a warning, as this is the usual case.
    if (plat::fileSize(path) < 0) return nullptr;
    std::FILE* stream = plat::openFile(path, mode);
    if (stream == nullptr) return nullptr;
    track(name, path, mode, stream);
    VHReport::message("FileManager::open: opened '%s' with mode '%s'.", path.c_str(), mode);
    return stream;
}

// Declared early because openForWriting() uses it to find the install's file.
std::FILE* openOnSearchPaths(const char* name, const char* mode);

// Writes go to the user folder; a mode that keeps the contents starts from the install's file.
std::FILE* openForWriting(const char* name, const char* mode) {
    const std::string target = userFile(name);
    // Comes before the copy and the open, since both need the target's folder to exist.
    if (!prepareUserFolder(name)) {
        VHReport::warning("FileManager::open: failed to open '%s' with given mode '%s': no such folder.",
                          name, mode);
        return nullptr;
    }
    // Copies only when the user has no file yet, so changes from earlier runs are not overwritten.
    // For example, the first "ab" on an installed log copies it and appends to the copy, and the
    // second appends to that copy directly.
    if (keepsContents(mode) && plat::fileSize(target) < 0) {
        // Opened only to learn where the file lies. When the install has none, nothing is copied:
        // "ab" then creates an empty file, while "r+b" fails at the open below.
        if (std::FILE* installed = openOnSearchPaths(name, "rb")) {
            // Held as a string of its own, because getOpenFileName() returns a pointer into the
            // table.
            const std::string from = getOpenFileName(installed);
            close(installed);
            if (const int err = plat::copyFile(plat::hostPath(from), target)) {
                VHReport::warning("FileManager::open: cannot copy '%s' to '%s' (%s).", from.c_str(),
                                  target.c_str(), std::strerror(err));
                return nullptr;
            }
        }
    }
    std::FILE* stream = plat::openFile(target, mode);
    if (stream == nullptr) {
        VHReport::warning("FileManager::open: failed to open '%s' with given mode '%s'.", target.c_str(),
                          mode);
        return nullptr;
    }
    // The search above may have added a row for this name at the install's path. track() redirects
    // that row where addOpenFile() would add a second one.
    track(name, target, mode, stream);
    VHReport::message("FileManager::open: opened '%s' with mode '%s'.", target.c_str(), mode);
    return stream;
}

void logSearchPaths(const char* heading) {
    VHReport::message("%s", heading);
    for (const std::string& p : state().searchPaths) VHReport::message(" %s", p.c_str());
}

void setHDPath(const plat::RegKey& key) {
    std::string exePath;
    if (key.queryString("ExePath", &exePath) != plat::ERROR_SUCCESS) VHReport::fatal("%s.", kNotInstalled);
    // The folder of the program, with its separator, whichever kind the setting uses.
    const size_t cut = exePath.find_last_of("\\/");
    State& s = state();
    // "D:\VH\vh.exe" gives "D:\VH\". A bare program name gives an empty path, which as a search
    // path means the working folder.
    s.hdPath = cut == std::string::npos ? std::string() : exePath.substr(0, cut + 1);
    s.hdSet = true;
    VHReport::message("FileManager::setHDPath: set HDPath to '%s'", s.hdPath.c_str());
}

void setCDPath(const plat::RegKey& key) {
    State& s = state();
    std::string cd;
    if (key.queryString("InstCDPath", &cd) == plat::ERROR_SUCCESS) {
        const std::string_view client = "client\\";
        // The extra 1 leaves room for a terminator.
        if (cd.size() + client.size() + 1 > MAX_CD_PATH_LENGTH)
            VHReport::fatal("FileManager::setCDPath: temp >= MAX_CD_PATH_LENGTH.");
        // No separator is put in between, so the setting has to end in one: "E:\" gives
        // "E:\client\".
        s.cdPath = cd + std::string(client);
    }
    if (s.cdPath.empty()) {
        VHReport::error("FileManager::setCDPath: CDPath not set");
    } else {
        VHReport::message("FileManager::setCDPath: set CDPath to '%s'", s.cdPath.c_str());
    }
}

// Opens name with mode, reads it whole into the destination that claim gives for its length (null:
// refused), closes it. The bytes read, or 0.
int32_t loadWith(const char* name, const std::function<uint8_t*(int32_t)>& claim) {
    // Goes through open(), so a user's copy is loaded in place of the installed file.
    std::FILE* f = open(name, "rb");
    if (f == nullptr) {
        VHReport::warning("FileManager::load: failed to load '%s'.", name);
        return 0;
    }
    const int64_t size = getOpenFileSize(f);
    // An empty file counts as a failed load, because a result of 0 means failure to the caller.
    // The upper bound keeps the cast to int32_t below exact.
    if (size <= 0 || size > INT32_MAX) {
        VHReport::error("FileManager::load: len=%lld.", static_cast<long long>(size));
        close(f);
        VHReport::warning("FileManager::load: failed to load '%s'.", name);
        return 0;
    }
    const auto len = static_cast<int32_t>(size);
    // Asked once, after the length is known to be between 1 and INT32_MAX, so claim may allocate
    // from it directly.
    uint8_t* destination = claim(len);
    if (destination == nullptr) {
        close(f);
        VHReport::warning("FileManager::load: failed to load '%s'.", name);
        return 0;
    }
    const size_t loaded = read(destination, 1, static_cast<size_t>(len), f);
    // The size comes from the table as it was at the open, so a file that shrank since then ends
    // here.
    if (loaded != static_cast<size_t>(len))
        VHReport::fatal("FileManager::load: file '%s'. loaded(%d) != len(%d)", name, static_cast<int>(loaded),
                        len);
    close(f);
    return len;
}

} // namespace

void startup() {
    State& s = state();
    if (s.started || s.starting) return;
    // Set before the first addSearchPath() call, which relies on it to pass ensureStarted().
    s.starting = true;
    VHReport::message("FileManager::startup: starting...");

    plat::RegKey key;
    if (plat::RegKey::open(plat::RegRoot::LocalMachine, kInstallKey, false, &key) != plat::ERROR_SUCCESS)
        VHReport::fatal("%s", kNotInstalled);
    setHDPath(key);
    // Needs hdPath, whose last folder and hash name the user folder.
    s.userPath = userFolderFor(s.hdPath);
    if (s.userPath.empty()) {
        VHReport::warning("FileManager::startup: no home folder; files are written into the install.");
        plat::removeStaleRewrites(s.hdPath.empty() ? "." : s.hdPath, true);
    } else {
        VHReport::message("FileManager::startup: files are written in '%s'.", s.userPath.c_str());
        plat::removeStaleRewrites(s.userPath, true);
    }
    // The install goes in before the CD, so its files win when both have a name in the same case.
    // The tutorial folders come last.
    addSearchPath(s.hdPath.c_str());
    setCDPath(key);
    if (!s.cdPath.empty()) addSearchPath(s.cdPath.c_str());
    addSearchPath((s.hdPath + "tutorial" + kPathSeparator).c_str());
    addSearchPath((s.cdPath + "tutorial" + kPathSeparator).c_str());

    s.starting = false;
    // Set only once the paths are complete.
    s.started = true;
    logSearchPaths("FileManager::startup: search paths are:");
}

// Returns the module to its state before startup. The next call that needs it starts it again,
// reads the registry anew and logs a warning.
void shutdown() {
    State& s = state();
    VHReport::message("FileManager::shutdown: stopping...");
    if (!s.started) return;
    reportOpenFiles();
    // Streams that callers left open stay theirs.
    s = State{};
    VHReport::message("FileManager::shutdown: stopped.");
}

void addSearchPath(const char* folder) {
    ensureStarted("addSearchPath");
    if (folder == nullptr) return;
    // The folder has to be shorter than the limit, which leaves room for a terminator.
    if (std::strlen(folder) >= MAX_SEARCH_PATH_LENGTH)
        VHReport::fatal("FileManager::addSearchPath: strlen(new_path) >= SearchPathInfo::MAX_PATH_LENGTH. %s",
                        kRedesign);
    State& s = state();
    s.searchPaths.emplace_back(folder);
    // Checked after the addition, so at most MAX_SEARCH_PATHS - 1 paths can be in use.
    if (s.searchPaths.size() >= static_cast<size_t>(MAX_SEARCH_PATHS))
        VHReport::fatal("FileManager::addSearchPath: numSearchPaths >= MAX_SEARCH_PATHS. %s", kRedesign);
    logSearchPaths("FileManager::addSearchPath: search paths are:");
}

const char* getHDPath() {
    ensureStarted("getHDPath");
    if (!state().hdSet)
        VHReport::fatal(
            "FileManager::getHDPath: HDPath is not set. maybe you have not called FileManager::startup?");
    // Points into the state and is valid until shutdown() resets it.
    return state().hdPath.c_str();
}

// An empty folder stays empty and the name is dropped, so callers can tell that there is no path.
// "C:\VH" with "a.txt" gives "C:\VH\a.txt".
std::string inFolder(std::string folder, std::string_view name) {
    if (folder.empty()) return folder;
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder.append(name);
}

const char* getCDPath() {
    ensureStarted("getCDPath");
    if (!state().hdSet)
        VHReport::fatal(
            "FileManager::getCDPath: CDPath is not set. maybe you have not called FileManager::startup?");
    return state().cdPath.c_str();
}

const char* getUserPath() {
    ensureStarted("getUserPath");
    // Empty when no absolute home was found; writes by open() then follow the search paths.
    return state().userPath.c_str();
}

// Gives the path where a file of this name would be written, for callers that do not write through
// open(). Nothing is copied from the install, and the file need not exist.
std::string writePath(const char* name) {
    ensureStarted("writePath");
    if (state().userPath.empty()) {
        // Opening the file is how it is found: the existing one is to be written over, wherever
        // the search finds it.
        if (std::FILE* f = open(name, "rb")) {
            const std::string found = getOpenFileName(f);
            close(f);
            return plat::hostPath(found);
        }
        // "./" stands in for an empty install path, because inFolder() would return an empty
        // string and lose the name.
        return plat::hostPath(inFolder(state().hdPath.empty() ? "./" : state().hdPath, name));
    }
    // The result is not used: the path comes back even when the folder could not be made, and the
    // caller's own open then fails.
    prepareUserFolder(name);
    return userFile(name);
}

std::FILE* open(const char* name, const char* mode) {
    ensureStarted("open");
    if (name == nullptr || mode == nullptr) return nullptr;
    VHReport::message("FileManager::open: begin. filename='%s'", name);
    // Writing is decided first, so that it does not open the install's file for change while there
    // is a user folder.
    if (!state().userPath.empty() && writes(mode)) return openForWriting(name, mode);
    if (std::FILE* stream = openUserCopy(name, mode)) return stream;
    return openOnSearchPaths(name, mode);
}

namespace {

std::FILE* openOnSearchPaths(const char* name, const char* mode) {
    // Skips the search for a name seen before, which also keeps it on the file it was first found
    // as.
    std::FILE* stream = reopenKnown("open", name, mode);
    VHReport::message("FileManager::open: finished searching list of opened files.");
    if (stream != nullptr) return stream;

    VHReport::message("FileManager::open: looking for file with name 'as-is' on all search paths.");
    const std::vector<std::string> paths = state().searchPaths;
    for (const std::string& folder : paths) {
        const std::string full = folder + name;
        VHReport::message("FileManager::open: trying to open '%s' with mode '%s'.", full.c_str(), mode);
        stream = openExact(full, mode);
        if (stream != nullptr) {
            addOpenFile(name, full, mode, stream);
            VHReport::message("FileManager::open: opened '%s' with mode '%s'.", full.c_str(), mode);
            return stream;
        }
    }

    VHReport::warning(
        "FileManager::open: failed to open '%s' with given mode '%s' on any of paths in searchPaths.", name,
        mode);
    VHReport::warning("FileManager::open ('fuzzy find'): looking for '%s' on searchPaths, but ignoring case.",
                      name);
    // Runs after the exact pass over every folder, so case outranks folder order: for "Data.idx",
    // a CD with "Data.idx" wins over an install that has "data.idx".
    for (const std::string& folder : paths) {
        const std::string found = plat::hostPath(folder + name);
        stream = plat::openFile(found, mode);
        if (stream != nullptr) {
            addOpenFile(name, found, mode, stream);
            VHReport::message("FileManager::open: opened '%s' with mode '%s'.", found.c_str(), mode);
            return stream;
        }
    }
    VHReport::warning(
        "FileManager::open: failed to open '%s' with given mode '%s' on any of paths in searchPaths, "
        "even by ignoring case.",
        name, mode);
    return nullptr;
}

} // namespace

// Shares the table with open(), so a path given here that open() already knows as a name is opened
// where open() found it.
std::FILE* openAbsolute(const char* path, const char* mode) {
    ensureStarted("openAbsolute");
    if (path == nullptr || mode == nullptr) return nullptr;
    VHReport::message("FileManager::openAbsolute: begin. filename='%s'", path);
    std::FILE* stream = reopenKnown("openAbsolute", path, mode);
    VHReport::message("FileManager::openAbsolute: finished searching list of opened files.");
    if (stream != nullptr) return stream;

    // A relative path named a file in the install's folder; it is the user's file now.
    const bool relative = path[0] != '/' && path[0] != '\\';
    if (relative && !state().userPath.empty()) {
        const std::string copy = userFile(path);
        if (writes(mode)) {
            // Brings the existing contents over only when they are to be kept, the user has no
            // copy yet and there is a file to copy. The checks run left to right, so the folder is
            // prepared first, also for "wb".
            if (prepareUserFolder(path) && keepsContents(mode) && plat::fileSize(copy) < 0 &&
                plat::fileSize(path) >= 0)
                plat::copyFile(plat::hostPath(path), copy);
            stream = plat::openFile(copy, mode);
            if (stream != nullptr) {
                addOpenFile(path, copy, mode, stream);
                return stream;
            }
            VHReport::warning("FileManager::openAbsolute: failed to open '%s'.", copy.c_str());
            return nullptr;
        }
        // Without a user copy, reading falls through to the path as given.
        if (plat::fileSize(copy) >= 0 && (stream = plat::openFile(copy, mode)) != nullptr) {
            addOpenFile(path, copy, mode, stream);
            return stream;
        }
    }
    VHReport::message("FileManager::openAbsolute: looking for file with name 'as-is'.");
    stream = plat::openFile(path, mode);
    if (stream == nullptr) {
        VHReport::warning("FileManager::openAbsolute: failed to open '%s'.", path);
        return nullptr;
    }
    // The name is new at this point, as reopenKnown() returned null, so this cannot add a second
    // row.
    addOpenFile(path, path, mode, stream);
    return stream;
}

size_t read(void* buffer, size_t size, size_t count, std::FILE* stream) {
    ensureStarted("read");
    if (stream == nullptr) return 0;
    // A stream that is not in the table is still read, only not counted. Short reads count as
    // well.
    if (Entry* e = findByStream(stream)) ++e->reads;
    // Counts items, not bytes: asking for three 4-byte items with 10 bytes left gives 2 and a
    // warning.
    const size_t items = std::fread(buffer, size, count, stream);
    if (items != count)
        VHReport::warning("FileManager::read: items_read(%d) != count(%d)", static_cast<int>(items),
                          static_cast<int>(count));
    return items;
}

size_t write(const void* buffer, size_t size, size_t count, std::FILE* stream) {
    ensureStarted("write");
    // An empty write may come with no buffer at all (an empty string's data), which fwrite may not get.
    if (stream == nullptr || size == 0 || count == 0) return 0;
    return std::fwrite(buffer, size, count, stream);
}

int seek(std::FILE* stream, long offset, int base) {
    ensureStarted("seek");
    // Stricter than read() and write(), which accept streams the table does not know.
    if (findByStream(stream) == nullptr)
        VHReport::fatal("FileManager::seek: trying to seek into unopened or unknown file!");
    return std::fseek(stream, offset, base);
}

void close(std::FILE* stream) {
    // Tested before ensureStarted(), so closing null does not start the module.
    if (stream == nullptr) return;
    ensureStarted("close");
    Entry* e = findByStream(stream);
    // An unknown stream is left open, as it belongs to someone else.
    if (e == nullptr) {
        VHReport::warning("FileManager::close: trying to close unopened or unknown file!");
        return;
    }
    VHReport::message("FileManager::close: closing file '%s'.", e->givenName.c_str());
    std::fclose(stream);
    // Removes the stream but keeps the row, with its path and counts for the next open.
    e->streams.erase(std::find(e->streams.begin(), e->streams.end(), stream));
}

int32_t load(const char* name, std::vector<uint8_t>* out) {
    ensureStarted("load");
    if (name == nullptr || out == nullptr) return 0;
    return loadWith(name, [&](int32_t len) {
        VHReport::message("FileManager::load: file '%s'. allocating %d bytes of memory", name, len);
        // Done only once the file is open and its length accepted, so a missing or empty file
        // leaves the caller's vector as it was.
        out->assign(static_cast<size_t>(len), 0);
        return out->data();
    });
}

int32_t load(const char* name, std::span<uint8_t> buffer) {
    ensureStarted("load");
    if (name == nullptr) return 0;
    return loadWith(name, [&](int32_t len) -> uint8_t* {
        // A larger buffer is fine, and its bytes beyond the file stay untouched. A 100-byte file
        // for a 64-byte buffer is refused before any byte is read.
        if (static_cast<size_t>(len) <= buffer.size()) return buffer.data();
        VHReport::error("FileManager::load: file '%s'. len(%d) > buffer size(%zu)", name, len, buffer.size());
        return nullptr;
    });
}

int64_t getOpenFileSize(std::FILE* stream) {
    ensureStarted("getOpenFileSize");
    const Entry* e = findByStream(stream);
    if (e == nullptr) VHReport::fatal("FileManager::getOpenFileSize: file not found.");
    // The size at the latest open of this name, not the current one.
    return e->size;
}

const char* getOpenFileName(std::FILE* stream) {
    ensureStarted("getOpenFileName");
    const Entry* e = findByStream(stream);
    if (e == nullptr) VHReport::fatal("FileManager::getOpenFileName: file not found.");
    // Points into the table, so copy it before opening another file: a new row may move this one.
    return e->actualName.c_str();
}

void reportOpenFiles() {
    VHReport::message("FileManager::reportOpenFiles:");
    VHReport::message(" open timesOpened         size numreads            givenName actualName");
    // Includes names with no open stream, marked "no".
    for (const Entry& e : state().entries) {
        VHReport::message("%s %11d %12lld %8d %20s %s", e.streams.empty() ? "   no" : "  yes", e.timesOpened,
                          static_cast<long long>(e.size), e.reads, e.givenName.c_str(), e.actualName.c_str());
    }
}

// Returns a copy and does not start the module; before startup it is empty.
std::vector<std::string> searchPaths() {
    return state().searchPaths;
}

// A snapshot in the order the names were first opened. Later opens and closes do not change it.
std::vector<OpenFileInfo> openFiles() {
    std::vector<OpenFileInfo> table;
    for (const Entry& e : state().entries) {
        table.push_back({e.givenName, e.actualName, e.accessMode, static_cast<int>(e.streams.size()),
                         e.timesOpened, e.size, e.reads});
    }
    return table;
}

} // namespace FileManager
