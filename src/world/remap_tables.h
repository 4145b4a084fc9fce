// The remap tables, read from the nine .def files at start-up.
#pragma once

// A remap table read from one of the nine .def files.
class DefManager {
public:
    bool Load(const char* fileName);
    void Free();
};
constexpr int kDefTableCount = 9;
extern DefManager g_DefTables[kDefTableCount];
extern const char* const kDefTableFiles[kDefTableCount];
