// The registry, kept as a settings file: $XDG_CONFIG_HOME/varenholt/registry.cfg (~/.config when
// unset), or the file VH_REGISTRY names. Every change rewrites the file atomically.
//
// Format: one section per key, "[HKEY_LOCAL_MACHINE\SOFTWARE\...]", then one value per line,
// "name=sz:text", "name=bin:0a1b2c" or "name=dword:0000012c"; "@" names the default value.
// In names and texts, "\\", "\n", "\r", "\t" and "\xHH" stand for their bytes. Lines starting
// with '#' and blank lines are ignored. Key paths and value names match ignoring ASCII case.
//
// A few keys are provided by the system itself (the processor clock, the modem and display
// descriptions, the web browser's command); values in the file take precedence over them.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plat {

constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_UNSUPPORTED_TYPE = 1630;

enum class RegRoot { LocalMachine, ClassesRoot, CurrentUser };

class RegKey {
public:
    // Opens root\path. With write, a missing key is created (with its parents) and values may be
    // set; without it, a missing key gives ERROR_FILE_NOT_FOUND.
    static DWORD open(RegRoot root, std::string_view path, bool write, RegKey* out);
    void close() { open_ = false; }
    bool isOpen() const { return open_; }

    // An empty name is the key's default value. A value of another type gives
    // ERROR_UNSUPPORTED_TYPE; a missing one ERROR_FILE_NOT_FOUND.
    // capacity is the caller's buffer in bytes, terminator included: a longer text gives ERROR_MORE_DATA.
    DWORD queryString(std::string_view name, std::string* out, size_t capacity = SIZE_MAX) const;
    // Copies into out and sets *size; when out is too small, *size is the needed size and the
    // result ERROR_MORE_DATA.
    DWORD queryBinary(std::string_view name, std::span<uint8_t> out, size_t* size) const;
    DWORD queryDword(std::string_view name, uint32_t* out) const;

    // ERROR_ACCESS_DENIED on a key opened without write.
    DWORD setString(std::string_view name, std::string_view value);
    DWORD setBinary(std::string_view name, std::span<const uint8_t> value);
    DWORD setDword(std::string_view name, uint32_t value);

private:
    std::string path_;
    bool open_ = false;
    bool write_ = false;
};

// The settings file's path as it is right now (the environment is read on every call).
std::string registryFilePath();
// What is wrong with the settings file as it is now ("line 3: no '='", or why it cannot be read),
// empty when nothing is.
std::string registryFileProblem();

} // namespace plat
