// Every file the client reads or writes by name: the install folders, the search paths, and a table
// of every name ever opened with its usage counts. Names are built with backslashes; the platform
// layer turns them into host paths.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace FileManager {

constexpr int MAX_SEARCH_PATHS = 10;
constexpr int MAX_OPEN_FILES = 1000;
constexpr size_t MAX_CD_PATH_LENGTH = 1024;
constexpr size_t MAX_SEARCH_PATH_LENGTH = 512;
constexpr size_t MAX_FILE_NAME_LENGTH = 1024;
constexpr size_t MAX_ACCESS_MODE_LENGTH = 8;

// The install folders come from the registry; a missing install registration is fatal.
void startup();
void shutdown();

// The install is only read. Every file the client writes goes to the user's folder of this install,
// $XDG_DATA_HOME/varenholt/<install>/ (~/.local/share when unset), which is searched before the
// search paths, so the user's own copy of a file stands in for the install's. Empty when there is
// no home folder to put it in: files are then written where they are found, as on the install.
const char* getUserPath();
// The host path a rewrite of name (as open takes it) goes to, with the folders on the way made when
// the install has them; in the user folder whenever there is one.
std::string writePath(const char* name);

void addSearchPath(const char* folder);
// The HD path always ends in a separator (or is empty: the working folder).
const char* getHDPath();
// Empty when the install registration names no CD folder.
const char* getCDPath();
// name inside folder, with a separator between them when folder lacks one; folder as it is when empty.
std::string inFolder(std::string folder, std::string_view name);

// Each successful open is a stream of its own, also when the name is open already; a name is first
// looked for as given on every search path, then ignoring case. A mode that writes opens the file
// in the user folder (a mode that keeps the contents first copies the install's file there).
std::FILE* open(const char* name, const char* mode);
// The path as given, without the search paths; a relative path is written in the user folder.
std::FILE* openAbsolute(const char* path, const char* mode);
size_t read(void* buffer, size_t size, size_t count, std::FILE* stream);
size_t write(const void* buffer, size_t size, size_t count, std::FILE* stream);
int seek(std::FILE* stream, long offset, int base);
void close(std::FILE* stream);

// The whole file into out; the number of bytes, 0 when it cannot be read or is empty.
int32_t load(const char* name, std::vector<uint8_t>* out);
// The whole file into the caller's buffer; a file longer than the buffer is not read (0).
int32_t load(const char* name, std::span<uint8_t> buffer);

// Of a stream the table holds: the size taken at its open, and the path that was opened.
int64_t getOpenFileSize(std::FILE* stream);
const char* getOpenFileName(std::FILE* stream);

void reportOpenFiles();

// The search paths as they are now.
std::vector<std::string> searchPaths();

} // namespace FileManager

namespace CApp {

// The file in the hard-disk data folder ("./" when that is the working folder).
std::string get_HDpath(std::string_view fileName);
// The file in the CD data folder; a missing CD folder is fatal.
std::string get_CDpath(std::string_view fileName);

} // namespace CApp
