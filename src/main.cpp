#include "app/app_entry.h"

#include <string>

// Builds the command line the program's entry expects and hands over to it.
int main(int argc, char** argv) {
    std::string cmdLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) cmdLine += ' ';
        cmdLine += argv[i];
    }
    return WinMain(nullptr, nullptr, cmdLine.c_str(), 1);
}
