// Writes the receive target's seeds into a folder: write_receive_seeds fuzz/corpus/receive
#include "fixtures/receive_seed_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_receive_seeds <folder>\n");
        return 2;
    }
    // The folder has to exist already: opening a file for writing does not create it.
    const std::filesystem::path folder = argv[1];
    for (const vhtest::ReceiveSeed& seed : vhtest::receiveSeeds()) {
        std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                  static_cast<std::streamsize>(seed.bytes.size()));
        // The first seed that fails ends the run, and those written before it stay. Unlike a usage
        // error, which gives 2, this gives 1.
        if (!out) {
            std::fprintf(stderr, "write_receive_seeds: %s: cannot be written\n", seed.name.c_str());
            return 1;
        }
    }
    return 0;
}
