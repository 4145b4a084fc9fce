// Child processes and the facts about the machine that the program reports.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct LaunchResult {
    int pid = -1; // the process handle; -1 when the start failed
    DWORD win32Error = ERROR_SUCCESS;
};

// Starts a command line without waiting for it. It is split by Win32's quoting rules;
// the program is looked up on PATH unless it holds a slash or backslash. A non-empty folder is the
// child's working folder: one that is not a folder gives ERROR_DIRECTORY.
LaunchResult launch(std::string_view commandLine, std::string_view folder);
// The same with the arguments as they are, program first: nothing is split or quoted, so no
// character of an argument can start another.
LaunchResult launchArguments(const std::vector<std::string>& arguments, std::string_view folder);
// Ends a process started by launch (SIGTERM, then SIGKILL when it does not go) and waits for it.
// False for a pid launch did not return or whose process has already ended.
bool terminate(int pid);

// The arguments of a command line: the program name runs to the next blank or, quoted, to the
// closing quote; the arguments follow the backslash and quote rules of the Win32 C runtime.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

struct SystemInfo {
    uint8_t processorClass = 4; // 1, 2, 3 for the 386, 486, 586 families, 4 for anything else
    uint8_t processorCount = 1; // online processors, at most 255
    uint32_t cpuMhz = 0;        // 0 when unknown
    int32_t timeZoneBias = 0;   // minutes, UTC = local time + bias (standard time)
    uint16_t totalRamMB = 0;
    uint16_t largestFixedDiskMB = 0;
    std::string language; // three-letter language abbreviation; "def" when the locale has none
};

SystemInfo systemInfo();
// The processor's clock in MHz, from its maximum frequency when the system gives one (stable
// across runs), else from /proc/cpuinfo; 0 when neither is known.
uint32_t cpuMhz();

} // namespace plat
