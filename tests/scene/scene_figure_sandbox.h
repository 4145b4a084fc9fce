// Figure-drawing tests in their own install: animations, art, tile data and remaps written by the
// test, the data cache, the object manager and the body types started over them, a canvas as the
// draw target, a spy on every frame blit, and everything back at its start state afterwards.
#pragma once

#include "core/config_file.h"
#include "core/data_cache.h"
#include "fixtures/anim_writer.h"
#include "fixtures/art_writer.h"
#include "fixtures/def_writer.h"
#include "fixtures/le_writer.h"
#include "fixtures/minimal_install.h"
#include "fixtures/tiledata_writer.h"
#include "render/render_hues.h"
#include "render/render_sprites.h"
#include "render/render_test_hooks.h"
#include "scene/scene_anim_select.h"
#include "scene/scene_draw_manager.h"
#include "support/file_manager_sandbox.h"
#include "world/world_body_types.h"
#include "world/world_defs.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_tile_data.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vhtest {

// One blit as the spy saw it: which frame (by its width, which each test record makes unique) and
// how.
struct SeenBlit {
    bool shadow;
    uint16_t width;
    uint16_t hue;
    bool mirrored;
    bool operator==(const SeenBlit&) const = default;
};

inline std::vector<FrameBlit>& seenBlits() {
    static std::vector<FrameBlit> blits;
    return blits;
}

class FigureSandbox : public FileManagerSandbox {
protected:
    static constexpr int32_t kWidth = 320;
    static constexpr int32_t kHeight = 240;

    void SetUp() override {
        FileManagerSandbox::SetUp();
        g_ConfigOptions = ConfigOptions{};
        g_ConfigOptions.hdUsage = 1;
        g_ConfigOptions.useVerData = false;
        ASSERT_TRUE(fixtures::writeMinimalInstall(hd()));
        pixels_.assign(static_cast<size_t>(kWidth * kHeight), 0x1234);
        seenBlits().clear();
        SetFrameBlitSpy([](const FrameBlit& b) { seenBlits().push_back(b); });
    }

    void TearDown() override {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            HueManager::ReplaceEntries(it->first, {&it->second, 1});
        SetFrameBlitSpy(nullptr);
        ResetSpanState();
        g_pPlayerObject.reset();
        CObjectManager::shutdown();
        ResetDrawMapForTests();
        DefManager::Free();
        CDHDCache::shutdown();
        g_ConfigOptions = ConfigOptions{};
        FileManagerSandbox::TearDown();
    }

    // A record of frames alike: width names them; each is a block of palette index 1 standing on
    // the anchor, height rows high, its anchor a third of the way in.
    void addAnimation(int32_t id, uint16_t width, uint16_t height = 6, uint16_t colour = 0x7FFF,
                      int frames = 1) {
        fixtures::AnimRecordDescription d;
        d.palette[1] = colour;
        d.palette[2] = 0x4210;
        fixtures::AnimFrameImage f;
        f.width = width;
        f.height = height;
        f.centreX = static_cast<int16_t>(width / 3);
        f.centreY = 0;
        f.indices.assign(static_cast<size_t>(width) * height, 1);
        // A grey column, so that partial hues show.
        for (int r = 0; r < height; ++r) f.indices[static_cast<size_t>(r * width)] = 2;
        for (int i = 0; i < frames; ++i) d.frames.push_back(f);
        anims_[static_cast<uint32_t>(id)] = fixtures::encodeAnimation(d);
    }
    // The same record under the ids of every stored direction of an action.
    void addAction(AnimLayout layout, int32_t body, int32_t action, uint16_t width, uint16_t height = 6) {
        for (int32_t d = 0; d < 5; ++d) addAnimation(AnimationId(layout, action, d, body), width, height);
    }

    void start() {
        fixtures::IndexDataDescription anims;
        for (const auto& [id, bytes] : anims_) anims.items.push_back({id, bytes, 0});
        ASSERT_TRUE(fixtures::writeAnimFiles(hd(), anims));
        // Without art of its own the test keeps the least install's.
        if (!art_.empty()) {
            fixtures::IndexDataDescription art;
            for (const auto& [id, bytes] : art_) art.items.push_back({id, bytes, 0});
            ASSERT_TRUE(fixtures::writeArtFiles(hd(), art));
        }
        ASSERT_TRUE(fixtures::writeBytes(hd() / "tiledata.mul", fixtures::buildTileData(tiles_)));
        ASSERT_TRUE(fixtures::writeDefFiles(hd(), defs_));
        FileManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
        CObjectManager::startup();
        ASSERT_TRUE(DefManager::Load());
        InitBodyTypes();
        ResetDrawMapForTests();
        SetDrawTarget(pixels_.data(), kWidth);
    }

    // The tile data row of an item graphic: the body it draws when worn, its layer byte, its flags.
    void itemTile(uint16_t graphic, uint16_t animation, uint8_t layer = 0, uint32_t flags = 0) {
        fixtures::ItemTileRow row;
        row.animation = animation;
        row.quality = layer;
        row.flags = flags;
        tiles_.items[graphic] = row;
    }

    // A worn item of the test's tile data, on the mobile's layer.
    CDynamicItem* wear(CMobile& mobile, uint16_t graphic, uint8_t layer, uint16_t hue = 0) {
        auto* item = new CDynamicItem(nextSerial_++, graphic);
        item->SetDrawHue(hue);
        item->SetHue(hue);
        EXPECT_TRUE(item->Equip(&mobile, layer));
        return item;
    }

    std::vector<SeenBlit> blits() const {
        std::vector<SeenBlit> out;
        for (const FrameBlit& b : seenBlits()) out.push_back({b.shadow, b.width, b.hue, b.mirrored});
        return out;
    }

    // A static art image of one colour.
    void addArt(uint16_t graphic, int32_t width, int32_t height, uint16_t colour) {
        art_[0x4000u + graphic] = fixtures::encodeStaticArt(
            width, height, std::vector<uint16_t>(static_cast<size_t>(width * height), colour));
    }
    // A hue row of the test's colours for the duration of the test: colour i is (i, 31 - i, 1).
    void setHueRow(int32_t row) {
        saved_.push_back({row, HueManager::GetEntry(row)});
        HueManager::HueEntry e;
        for (int i = 0; i < 32; ++i)
            e.colours[static_cast<size_t>(i)] = static_cast<uint16_t>(i << 10 | (31 - i) << 5 | 1);
        HueManager::ReplaceEntries(row, {&e, 1});
    }
    static uint16_t hueColour(uint16_t source) {
        const int i = (source >> 10) & 31;
        return static_cast<uint16_t>(i << 10 | (31 - i) << 5 | 1);
    }

    plat::Rect whole() const { return {0, 0, kWidth, kHeight}; }
    uint16_t at(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y * kWidth + x)]; }

    std::map<uint32_t, std::vector<uint8_t>> anims_;
    std::map<uint32_t, std::vector<uint8_t>> art_;
    fixtures::TileDataDescription tiles_;
    fixtures::DefFilesDescription defs_{{}, {}};
    std::vector<uint16_t> pixels_;
    uint32_t nextSerial_ = 0x40000001;
    std::vector<std::pair<int32_t, HueManager::HueEntry>> saved_;
};

} // namespace vhtest
