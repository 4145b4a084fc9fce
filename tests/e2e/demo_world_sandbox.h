// A test over the demo world as the tool writes it: the world written into the sandbox's install
// folder, the install registered as the client finds it, and the files read back record by record.
#pragma once

#include "core/file_manager.h"
#include "fixtures/le_writer.h"
#include "mkworld.h"
#include "render/render_font_manager.h"
#include "render/render_hues.h"
#include "render/render_unicode_font.h"
#include "support/test_support.h"
#include "world/world_sandbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vhtest {

class DemoWorldSandbox : public WorldSandbox {
protected:
    void SetUp() override {
        WorldSandbox::SetUp();
        ResetUnicodeFonts();
        std::string error;
        mkworld::WorldOptions options;
        options.out = hd();
        options.loginHost = "127.0.0.1";
        options.loginPort = 2593;
        ASSERT_TRUE(mkworld::writeWorld(options, &error)) << error;
        FileManager::startup();
    }

    void TearDown() override {
        FontManager::shutdown();
        HueManager::g_pHueManager.reset();
        WorldSandbox::TearDown();
    }

    std::vector<uint8_t> bytesOf(const std::string& name) const {
        const std::string text = readFile(hd() / name);
        return {text.begin(), text.end()};
    }

    struct Record {
        std::vector<uint8_t> bytes;
        uint32_t extra = 0;
    };
    // Record n of an index and data pair; none when its entry is absent or reaches out of the file.
    std::optional<Record> record(const std::string& index, const std::string& data, uint32_t n) {
        const std::vector<uint8_t>& entries = cached(index);
        const std::vector<uint8_t>& bytes = cached(data);
        if (size_t{n} * 12 + 12 > entries.size()) return std::nullopt;
        const uint32_t offset = le32(entries, size_t{n} * 12), length = le32(entries, size_t{n} * 12 + 4);
        if (offset == 0xFFFFFFFF || uint64_t{offset} + length > bytes.size()) return std::nullopt;
        return Record{{bytes.begin() + offset, bytes.begin() + offset + length},
                      le32(entries, size_t{n} * 12 + 8)};
    }

    static uint32_t le32(const std::vector<uint8_t>& bytes, size_t at) {
        return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
               uint32_t{bytes[at + 3]} << 24;
    }

private:
    const std::vector<uint8_t>& cached(const std::string& name) {
        auto found = files_.find(name);
        if (found == files_.end()) found = files_.emplace(name, bytesOf(name)).first;
        return found->second;
    }
    std::map<std::string, std::vector<uint8_t>> files_;
};

} // namespace vhtest
