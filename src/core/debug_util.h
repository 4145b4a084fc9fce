// Small debugging helpers.
#pragma once

#include <cstdint>

// Sends "file(line): text\n", at most 255 characters, to the debugger output.
void DebugTrace(const char* sourceFile, int line, const char* text);

// a - b, one less again when b is later than a: callers rely on this arithmetic as it is.
uint32_t TickDiff(uint32_t a, uint32_t b);
