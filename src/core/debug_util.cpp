/*
 * Formats trace lines for the debugger and subtracts tick counts with a borrow: TickDiff(5, 7)
 * gives 4294967293, not 4294967294.
 */
#include "core/debug_util.h"

#include "platform/app.h"

#include <cstdio>

void DebugTrace(const char* sourceFile, int line, const char* text) {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), "%s(%d): %s\n", sourceFile, line, text);
    plat::debugOutput(buffer);
}

uint32_t TickDiff(uint32_t a, uint32_t b) {
    return a - b - (b > a ? 1u : 0u);
}
