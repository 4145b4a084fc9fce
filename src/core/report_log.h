// The report log: every module reports through it. Only fatal reports reach the user (a box, then
// the process ends). Fatal reports, errors and warnings are also written to the report file in the
// user's state folder and, with VH_DEBUG=1, echoed to standard error; messages are dropped.
#pragma once

#include <cstdarg>
#include <string_view>

#define VH_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))

namespace VHReport {

// A formatted report holds at most this many characters.
constexpr int kMaxText = 2047;

void start();
void stop();

// Ends the process with exit code 1 through the runtime exit, so the exit operations run.
[[noreturn]] void fatal(const char* format, ...) VH_PRINTF_FORMAT(1, 2);
void error(const char* format, ...) VH_PRINTF_FORMAT(1, 2);
void warning(const char* format, ...) VH_PRINTF_FORMAT(1, 2);
void message(const char* format, ...) VH_PRINTF_FORMAT(1, 2);
void print(const char* format, ...) VH_PRINTF_FORMAT(1, 2);

void outputText(const char* prefix, const char* format, va_list args) VH_PRINTF_FORMAT(2, 0);

// 0 for the first running client, 1 when another was running when this one started.
int getInstanceNumber();

} // namespace VHReport

// A box the user must close; with exitAfter the process then ends through the runtime exit with
// code 1.
void ErrorBox(const char* text, const char* caption, int exitAfter);
