#include "core/entry.h"

// Placeholder until the start-up order is built: the real entry replaces this file.
int WinMain(void*, void*, const char*, int) { return 0; }
