// Files and memory mappings. Names the program builds with backslashes go through hostPath.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

constexpr DWORD ERROR_GEN_FAILURE = 31;

// The Win32 error code for an errno value; codes without their own entry become ERROR_GEN_FAILURE.
DWORD win32ErrorFromErrno(int err);

// Equal when they differ at most in the case of ASCII letters, as file and key names match.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Whether text begins with prefix, by the rule of equalsIgnoringCase.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

// Backslashes become slashes. When that path does not exist, each component is looked up in its
// folder ignoring ASCII case, as names match on Win32; a component that is not
// found ends the lookup and the rest is kept as given, so a missing file stays missing.
std::string hostPath(std::string_view path);

// fopen through hostPath. Modes without 'b' are text mode: writes turn every LF byte into CR LF
// (also a byte inside a UTF-16 unit), reads turn CR LF back into LF and end at a 0x1A byte. Text
// streams are unbuffered, so ftell and fseek see file positions. Null with errno on failure.
std::FILE* openFile(std::string_view path, const char* mode);
// What the stream holds from its position to its end.
std::string readAll(std::FILE* file);

bool exists(std::string_view path);
// -1 when the file cannot be found.
int64_t fileSize(std::string_view path);
// Creates one folder; false when it cannot be made or already exists.
bool makeDir(std::string_view path);
bool removeFile(std::string_view path);
// Flushes the stream and waits until its bytes are on the disk.
bool syncFile(std::FILE* file);
// Writes bytes to a temporary file beside path, syncs it and renames it over path, so a reader (or a
// crash) sees the old file or the new one, never a part. 0 or the errno of the failed step; created
// tells whether the temporary file could be made at all. path is a host path. The new file keeps
// the old one's mode (and owner, where allowed); when path is a symbolic link, the file it leads to
// is replaced and the link stays. A new file takes the permissions of permissionsOf when that names
// a file (the one it stands in for), else the usual ones.
int replaceFileAtomically(const std::string& path, std::string_view bytes, bool* created = nullptr,
                          const std::string& permissionsOf = {});
// Removes the temporary files that rewrites interrupted by a crash or a kill left in folder (and,
// with recursive, in the folders below it); those of a rewrite still running are left alone.
void removeStaleRewrites(std::string_view folder, bool recursive);
// Copies the file at from to to (host paths), replacing it atomically when it exists; a new file gets
// the permissions of from. 0 or the errno of the failed step.
int copyFile(const std::string& from, const std::string& to);
// The names in a folder ("." and ".." left out), sorted; empty when it cannot be read.
std::vector<std::string> listDir(std::string_view folder);

// The step of a mapping that failed, so callers can tell opening the file from making the mapping.
enum class MapStep { None, Open, CreateMapping, MapView };

namespace detail {

// 0, or the errno with which a test made every write at or below this host path fail.
int refusedWrite(std::string_view path);

// What both mappings hold: the view, the descriptor, and the error of a failed open.
class Mapping {
public:
    Mapping() = default;
    ~Mapping() { reset(); }
    Mapping(Mapping&& other) noexcept;
    Mapping& operator=(Mapping&& other) noexcept;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    size_t size() const { return size_; }
    bool valid() const { return view_ != nullptr; }
    DWORD win32Error() const { return error_; }
    MapStep failedStep() const { return step_; }

protected:
    void reset();

    uint8_t* view_ = nullptr;
    size_t size_ = 0;
    int fd_ = -1;
    DWORD error_ = ERROR_SUCCESS;
    MapStep step_ = MapStep::None;

    friend struct MappingSteps;
};

} // namespace detail

// A read-only view of a whole file. An empty file cannot be mapped (ERROR_FILE_INVALID).
class MappedFile : public detail::Mapping {
public:
    static MappedFile open(std::string_view path);
    void close() { reset(); }

    const uint8_t* view() const { return view_; }
    std::span<const uint8_t> bytes() const { return {view_, size_}; }
};

// A read-write view of a file opened or created for this process alone: a second open of the same
// file, from any process, fails with ERROR_SHARING_VIOLATION while this one holds it. The file grows
// to the requested size (disk space is reserved, so a full disk fails here and not on a write);
// a size of 0 maps the file as it is. Closing flushes the view.
class MappedFileRW : public detail::Mapping {
public:
    MappedFileRW() = default;
    ~MappedFileRW() { close(); }
    MappedFileRW(MappedFileRW&&) noexcept = default;
    MappedFileRW& operator=(MappedFileRW&& other) noexcept;

    static MappedFileRW open(std::string_view path, size_t size);
    bool flush();
    void close();

    uint8_t* view() const { return view_; }
    std::span<uint8_t> bytes() const { return {view_, size_}; }
};

// Physical memory in MB, clamped to 65535.
uint16_t totalRamMB();
// The largest file system mounted from a /dev device, in MB, clamped to 65535; 0 when none.
uint16_t largestFixedDiskMB();

} // namespace plat
