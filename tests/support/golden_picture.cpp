#include "support/golden_picture.h"

#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace vhtest {

std::string Canvas::picture(const std::map<uint16_t, char>& legend) const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const uint16_t p = at(x, y);
            const auto it = legend.find(p);
            out += p == 0 ? '.' : it != legend.end() ? it->second : '?';
        }
        out += '\n';
    }
    return out;
}

void expectGolden(const std::string& name, const std::string& picture, std::source_location caller) {
    const std::filesystem::path file =
        std::filesystem::path(caller.file_name()).parent_path() / "golden" / (name + ".txt");
    if (std::getenv("VH_UPDATE_GOLDEN") != nullptr) {
        writeFile(file, picture);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(picture, readFile(file)) << name;
}

} // namespace vhtest
