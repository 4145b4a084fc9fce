// Figures: one walking mobile with five worn layers drawn again and again (mobiles per second),
// against the bare blits of its frames; and a busy 800 x 600 view (flat land under every tile,
// about 1,500 statics and 60 dressed mobiles, the player standing in the middle) redrawn whole,
// against the same pictures blitted bare from a list in painting order (recorded during one redraw
// of the scene), the same scene without its mobiles, without its statics, with land alone, and a
// copy of the whole view (the floor of any redraw). Every picture comes from the data cache over
// files the fixture writers made.
#include "bench_window.h"
#include "core/config_file.h"
#include "core/data_cache.h"
#include "core/file_manager.h"
#include "fixtures/anim_writer.h"
#include "fixtures/art_writer.h"
#include "fixtures/le_writer.h"
#include "fixtures/tiledata_writer.h"
#include "render/render_anim_frame.h"
#include "render/render_dirty_rect.h"
#include "render/render_land.h"
#include "render/render_sprites.h"
#include "render/render_test_hooks.h"
#include "scene/scene_anim_select.h"
#include "scene/scene_draw_manager.h"
#include "scene/scene_land_tile.h"
#include "scene/scene_mobile_frames.h"
#include "scene/scene_redraw.h"
#include "support/test_support.h"
#include "world/world_body_types.h"
#include "world/world_defs.h"
#include "world/world_map_manager.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"
#include "world/world_pools.h"
#include "world/world_tile_data.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int16_t kCentre = 1000;
// The scene spans the centre tile and 22 on each side, 45 x 45 or 2,025 tiles.
constexpr int32_t kRadius = 22;
constexpr uint16_t kFirstStatic = 0x0800;
constexpr int kStaticKinds = 8;
constexpr uint16_t kFirstGarment = 0x1000;
constexpr int kGarments = 5;
constexpr uint16_t kBody = 400;
constexpr int kWalkFrames = 10;

// Zero is left out because the static art uses it for transparent pixels. The same seed gives the
// same colours only with the same standard library, since the distribution's method is left to the
// implementation.
uint16_t colourOf(std::mt19937& random) {
    return static_cast<uint16_t>(std::uniform_int_distribution<int>(1, 0x7FFF)(random));
}

// A walking animation of frames width x height standing on the anchor, with gaps between runs.
std::vector<uint8_t> walkAnimation(std::mt19937& random, uint16_t width, uint16_t height) {
    // Pixel indices run from 1 to 255, so palette entry 0 is neither set nor used. The inset
    // shifts with the frame number, which makes the outlines of successive frames differ. In row 0
    // of frame 0 at width 40, columns 0, 17 and 34 are gaps, leaving runs of 16, 16 and 5 pixels.
    fixtures::AnimRecordDescription d;
    for (int i = 1; i < 256; ++i) d.palette[static_cast<size_t>(i)] = colourOf(random);
    for (int frame = 0; frame < kWalkFrames; ++frame) {
        fixtures::AnimFrameImage f;
        f.width = width;
        f.height = height;
        f.centreX = static_cast<int16_t>(width / 2);
        f.indices.assign(static_cast<size_t>(width) * height, fixtures::kAnimTransparent);
        for (int r = 0; r < height; ++r) {
            const int inset = (r + frame) % 5;
            for (int c = inset; c < width - inset; ++c)
                if ((c * 5 + r) % 17 != 0)
                    f.indices[static_cast<size_t>(r * width + c)] = static_cast<int16_t>(1 + (r * c) % 255);
        }
        d.frames.push_back(f);
    }
    return fixtures::encodeAnimation(d);
}

// Statics as a view holds them: diamonds of floor, walls standing on a tile edge (half of their box
// transparent), and props; a few transparent pixels in every row.
struct StaticKind {
    // The size is in pixels. A kFloor must be 44 x 44, because staticArt computes the diamond from
    // those numbers and not from the box.
    int32_t width, height;
    enum Shape { kFloor, kWall, kProp } shape;
};
constexpr StaticKind kStatics[kStaticKinds] = {
    {44, 44, StaticKind::kFloor}, {44, 44, StaticKind::kFloor}, {22, 64, StaticKind::kWall},
    {44, 88, StaticKind::kWall},  {20, 20, StaticKind::kProp},  {26, 30, StaticKind::kProp},
    {16, 40, StaticKind::kProp},  {36, 50, StaticKind::kProp},
};

// Builds the picture as a flat array in which 0 means transparent, then encodes it. The result
// depends on the generator's state, so the order in which writeData makes the pictures decides
// their colours.
std::vector<uint8_t> staticArt(std::mt19937& random, const StaticKind& kind) {
    const int32_t width = kind.width, height = kind.height;
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
    const uint16_t colour = colourOf(random);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Half the diamond's width in this row: row 0 gives 1, so columns 21 and 22 are
            // inside; rows 21 and 22 give 22, the full 44 columns; row 43 gives 1 again. Only
            // floors use it.
            const int32_t half = y < 22 ? y + 1 : 44 - y;
            // Punches a hole at one column in 23 along a row, moved from row to row, so that the
            // encoded rows break into several runs.
            bool inside = (x * 7 + y * 13) % 23 != 0;
            if (kind.shape == StaticKind::kFloor) inside = inside && x >= 22 - half && x < 22 + half;
            // A wall along one tile edge: a slanted band as wide as its box.
            if (kind.shape == StaticKind::kWall)
                inside = inside && y >= x / 2 && y < height - (width - x) / 2;
            // XOR with the position shades the picture, so a blit that lands in the wrong place
            // shows up when pixels are compared. For the 22 x 64 wall, column 0 is filled from row
            // 0 to 52 and column 21 from row 10 to 63, apart from the holes.
            pixels[size_t(y) * width + x] = inside ? static_cast<uint16_t>(colour ^ (x + y)) : 0;
        }
    }
    return fixtures::encodeStaticArt(width, height, pixels);
}

// The install: land art 3, eight statics, a body and five garments walking in all directions.
void writeData(const std::filesystem::path& hd) {
    // The fixed seed makes each run write the same pictures. Everything here has to be on disk
    // before FileManager::startup, which the World constructor calls after it.
    std::mt19937 random(11);
    fixtures::IndexDataDescription art;
    std::array<uint16_t, 44 * 44> land{};
    for (size_t i = 0; i < land.size(); ++i) land[i] = static_cast<uint16_t>(0x0C63 + (i % 44));
    art.items.push_back({3, fixtures::encodeLandArt(land), 0});
    for (int k = 0; k < kStaticKinds; ++k)
        art.items.push_back({0x4000u + kFirstStatic + k, staticArt(random, kStatics[k]), 0});
    fixtures::writeArtFiles(hd, art);

    fixtures::IndexDataDescription anims;
    // Five directions of six bodies make 30 records, while the benchmarks turn mobiles through
    // directions 0 to 7. Garment g is 30 + 2g pixels wide and 20 + 8g high, from 30 x 20 to 38 x
    // 52, so each is smaller than the 40 x 70 body.
    for (int32_t d = 0; d < 5; ++d) {
        anims.items.push_back({static_cast<uint32_t>(AnimationId(AnimLayout::k175, 0, d, kBody)),
                               walkAnimation(random, 40, 70), 0});
        for (int g = 0; g < kGarments; ++g)
            anims.items.push_back(
                {static_cast<uint32_t>(AnimationId(AnimLayout::k175, 0, d, 600 + g)),
                 walkAnimation(random, static_cast<uint16_t>(30 + 2 * g), static_cast<uint16_t>(20 + 8 * g)),
                 0});
    }
    // The loops go by direction first and body second, which need not be the order of the
    // animation numbers; the sort hands the writer ascending ones.
    std::sort(anims.items.begin(), anims.items.end(),
              [](const auto& a, const auto& b) { return a.number < b.number; });
    fixtures::writeAnimFiles(hd, anims);

    fixtures::TileDataDescription tiles;
    // A quarter of the picture's height, rounded down: 88 pixels give 22, and 50 give 12.
    for (int k = 0; k < kStaticKinds; ++k)
        tiles.items[kFirstStatic + k].height = static_cast<uint8_t>(kStatics[k].height / 4);
    // The quality field carries the layer a garment is worn on; addMobile reads it back and passes
    // it to Equip. The animation number 600 + g ties the item to the frames written above.
    const uint8_t layers[kGarments] = {5, 13, 20, 24, 17};
    for (int g = 0; g < kGarments; ++g) {
        tiles.items[kFirstGarment + g].animation = static_cast<uint16_t>(600 + g);
        tiles.items[kFirstGarment + g].quality = layers[g];
    }
    fixtures::writeBytes(hd / "tiledata.mul", fixtures::buildTileData(tiles));
}

// Owns the temporary install, the started managers, the headless window and the filed draw items.
// The managers are global, so only one World can exist at a time; each benchmark makes its own.
class World {
public:
    // Order matters: the install is registered and its files written before the file manager and
    // the cache start, and the options are set before either. Tests of ok() come after
    // construction, and the destructor cleans up even when the window could not be opened.
    World() {
        const std::string name = "bench.figures." + std::to_string(getpid());
        setenv("VH_NS", name.c_str(), 1);
        setenv("VH_REGISTRY", (dir_ / "registry.cfg").c_str(), 1);
        const std::filesystem::path hd = vhtest::registerInstall(dir_.path());
        writeData(hd);
        g_ConfigOptions = ConfigOptions{};
        g_ConfigOptions.hdUsage = 1;
        g_ConfigOptions.useVerData = false;
        FileManager::startup();
        CDHDCache::startup();
        CDHDCache::Init();
        CObjectManager::startup();
        DefManager::Load();
        InitBodyTypes();
        ok_ = bench::openHeadlessWindow(kWidth, kHeight);
        // The world's objects are drawn only while there is a player; it stands off the draw map.
        g_pPlayerObject = std::make_unique<CPlayerMobile>(1, kBody);
    }
    // Draw items and the player go first, while the window and the object manager still exist, and
    // the managers then stop roughly in reverse order of starting. The player is linked only if
    // buildScene ran, hence the test. dir_ is a member, so the folder outlives this body and the
    // files are there until FileManager::shutdown.
    ~World() {
        for (CDrawItem* item : items_) item->Release();
        items_.clear();
        if (g_pPlayerObject != nullptr && g_pPlayerObject->IsLinked()) g_pPlayerObject->RemoveFromDrawList();
        g_pPlayerObject.reset();
        bench::closeHeadlessWindow();
        CObjectManager::shutdown();
        DefManager::Free();
        CDHDCache::shutdown();
        FileManager::shutdown();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    bool ok() const { return ok_; }

    // A walking human in direction d with the five garments on.
    CMobile* addMobile(int16_t x, int16_t y, uint8_t direction, int32_t counter) {
        // Serials count up from 0x100, clear of the player's 1: the first mobile gets 0x100, its
        // garments 0x101 to 0x105, the next mobile 0x106. Only the mobile is entered in items_, so
        // the garments are not released separately by the destructor.
        auto* mobile = new CMobile(nextSerial_++, kBody);
        mobile->SetPosition(x, y, 0);
        mobile->SetDirection(direction);
        mobile->SetFrameCounter(counter);
        for (int g = 0; g < kGarments; ++g) {
            CDynamicItem* item = NewDynamicItem(nextSerial_++, static_cast<uint16_t>(kFirstGarment + g), 0);
            item->Equip(mobile, GetItemTileData(kFirstGarment + g).quality);
        }
        mobile->AddToDrawList();
        items_.push_back(mobile);
        return mobile;
    }

    // Switches for leaving out one kind of item. The player is filed whatever they say, so it is
    // drawn in every variant.
    struct Parts {
        bool land = true;
        bool statics = true;
        bool mobiles = true;
    };
    // The view centred on (kCentre, kCentre) where the player stands, so every static is in range:
    // land under every tile, statics on most, 60 mobiles.
    void buildScene(const Parts& parts) {
        // The map position has to be set before Recentre uses it. The scroll then puts the centre
        // tile in the middle of the view: a tile lies 22 pixels lower for each step in x or y, so
        // the vertical scroll is 22 * 2000 - 300 = 43,700.
        MapManager::SetPlayerPosition(kCentre, kCentre, 0);
        g_pPlayerObject->SetPosition(kCentre, kCentre, 0);
        g_pPlayerObject->AddToDrawList();
        DrawManager::Recentre();
        DrawManager::SetScroll(22 * MapManager::GetMapWidth() - kWidth / 2, 22 * (2 * kCentre) - kHeight / 2);
        std::mt19937 random(7);
        for (int16_t y = kCentre - kRadius; y <= kCentre + kRadius; ++y) {
            for (int16_t x = kCentre - kRadius; x <= kCentre + kRadius; ++x) {
                if (parts.land)
                    file(NewLandTile(3, static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16, 0));
                // 2.75 statics a tile on the average.
                const int statics = 1 + static_cast<int>(random() % 4) + (random() % 4 == 0 ? 1 : 0);
                // Statics are created even when they are not wanted, and released at once. This
                // draws the same random numbers in every variant, so the mobiles stand in the same
                // places with and without statics and the timings can be compared.
                for (int k = 0; k < statics; ++k) {
                    CObj* obj = NewStaticObj(static_cast<uint16_t>(kFirstStatic + random() % kStaticKinds));
                    obj->SetPosition(x, y, static_cast<int16_t>(random() % 20));
                    if (parts.statics)
                        file(obj);
                    else
                        obj->Release();
                }
            }
        }
        if (parts.mobiles) {
            // Mobiles crowd into the 19 x 19 tiles round the centre, each with its own direction
            // and a frame counter from 0 to 39, so they are caught at different points of the
            // walk.
            for (int i = 0; i < 60; ++i) {
                const auto x = static_cast<int16_t>(kCentre - 9 + static_cast<int>(random() % 19));
                const auto y = static_cast<int16_t>(kCentre - 9 + static_cast<int>(random() % 19));
                addMobile(x, y, static_cast<uint8_t>(random() % 8), static_cast<int32_t>(random() % 40));
            }
        }
        // Drawn once here so that whatever the first redraw has to fetch or set up stays out of
        // the timed loops.
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();
    }

    // Draw items whose rectangles meet the view.
    int onScreen(bool mobiles) const {
        // Item rectangles are in scroll coordinates, so the view is moved to them. Rectangles that
        // merely touch its edge do not count. Land is left out of both counts, and so is the
        // player, which is not in items_.
        const int32_t sx = DrawManager::GetScrollX(), sy = DrawManager::GetScrollY();
        int n = 0;
        for (const CDrawItem* item : items_) {
            const plat::Rect& r = item->GetRect();
            const bool seen = r.right > sx && r.left < sx + kWidth && r.bottom > sy && r.top < sy + kHeight;
            if (seen && item->IsMobile() == mobiles && !item->IsLandTile()) ++n;
        }
        return n;
    }

private:
    // Takes over the caller's reference: from here on the destructor releases the item.
    void file(CDrawItem* item) {
        item->AddToDrawList();
        items_.push_back(item);
    }

    vhtest::TempDir dir_;
    bool ok_ = false;
    std::vector<CDrawItem*> items_;
    uint32_t nextSerial_ = 0x100;
};

void BM_DrawDressedMobile(benchmark::State& state) {
    World world;
    if (!world.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    MapManager::SetPlayerPosition(kCentre, kCentre, 0);
    DrawManager::Recentre();
    CMobile* mobile = world.addMobile(kCentre, kCentre, 3, 0);
    const plat::Rect& r = mobile->GetRect();
    // Moves the view so that the mobile's rectangle starts at 300, 200, well inside the clip.
    DrawManager::SetScroll(r.left - 300, r.top - 200);
    // Draw is called directly instead of through RedrawDirty, so the target has to be set by hand.
    SetDrawTarget(BackBufferPixels(), BackBufferWidth());
    int32_t counter = 0;
    for (auto _ : state) {
        // The counter has already moved on when the direction is taken: the first pass draws
        // counter 0 facing 1, the eighth counter 7 facing 0. Nothing is cleared between passes, so
        // this times drawing alone.
        mobile->SetFrameCounter(counter++);
        mobile->SetDirection(static_cast<uint8_t>(counter & 7));
        mobile->Draw({0, 0, kWidth, kHeight});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawDressedMobile);

// The same six frames and the body's shadow blitted straight, already chosen and fetched.
void BM_ReferenceBlitSixFrames(benchmark::State& state) {
    World world;
    if (!world.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    std::vector<ShownFrame> frames;
    AnimSelectState s;
    s.direction = 3;
    for (const uint16_t body :
         {uint16_t{400}, uint16_t{600}, uint16_t{601}, uint16_t{602}, uint16_t{603}, uint16_t{604}}) {
        // Choosing and fetching happen once, before timing. The frame is taken from the record
        // stored beside it, whose palette the loop reads again for each blit. Body 400 comes first
        // because frames[0] also supplies the shadow.
        const AnimSelection chosen = SelectAnimFrame(body, s);
        ShownFrame f;
        f.record = AnimationById(chosen.animationId);
        f.frame = f.record.frame(static_cast<uint32_t>(chosen.frame));
        frames.push_back(f);
    }
    DrawManager::SetScroll(0, 0);
    SetDrawTarget(BackBufferPixels(), BackBufferWidth());
    const plat::Rect clip{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        DrawFrameShadow(false, 300, 300, clip, frames[0].frame);
        for (const ShownFrame& f : frames)
            DrawAnimFrame(false, 0, 300, 300, clip, f.record.palette(), f.frame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferenceBlitSixFrames);

// The scene is built once and stays still. RedrawDirty repaints only what has been invalidated, so
// each pass must mark the whole view again. Counting is done after the loop and costs no measured
// time.
void redrawScene(benchmark::State& state, const World::Parts& parts) {
    World world;
    if (!world.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    world.buildScene(parts);
    for (auto _ : state) {
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();
        benchmark::ClobberMemory();
    }
    state.counters["statics"] = world.onScreen(false);
    state.counters["mobiles"] = world.onScreen(true);
}

void BM_BusySceneFullRedraw(benchmark::State& state) {
    redrawScene(state, {});
}
BENCHMARK(BM_BusySceneFullRedraw)->Unit(benchmark::kMillisecond);

// What one full redraw of the busy scene blits, in its order, with the clip and target of each: land
// by its id, static art decoded once (each record kept once), animation frames and shadows.
class BlitList {
public:
    // The spies are plain functions without captures and reach this object through g_recording, so
    // only one list can record at a time. They are removed before returning; otherwise the timed
    // blits would keep appending to the list. The scene must already be built, and one call
    // records exactly one full redraw.
    void record() {
        g_recording = this;
        SetSpriteBlitSpy([](const SpriteBlit& b) { g_recording->addSprite(b); });
        SetFrameBlitSpy([](const FrameBlit& b) { g_recording->addFrame(b); });
        DrawManager::InvalidateAll();
        DrawManager::RedrawDirty();
        SetSpriteBlitSpy(nullptr);
        SetFrameBlitSpy(nullptr);
        g_recording = nullptr;
    }
    // Bare: land as the scene draws it, static art through the keyed copy, frames unhued.
    void paint() const {
        for (const Blit& b : blits_) {
            // Each blit gets back the target it was recorded with, since the redraw may have
            // switched targets between blits.
            g_DrawTarget = b.target;
            switch (b.kind) {
            case Kind::Land:
                DrawFlatLand(b.landId, b.x, b.y, b.clip);
                break;
            case Kind::Static:
                drawRleSprite(spans::copyTrans(), images_[b.image], b.clip, b.x, b.y);
                break;
            case Kind::StaticNoClip:
                drawRleSpriteNoClip(spans::copyTrans(), images_[b.image], b.x, b.y);
                break;
            case Kind::Frame:
                DrawAnimFrame(b.mirrored, 0, b.x, b.y, b.clip, palettes_[b.palette], b.frame);
                break;
            case Kind::Shadow:
                DrawFrameShadow(b.mirrored, b.x, b.y, b.clip, b.frame);
                break;
            }
        }
    }
    size_t count() const { return blits_.size(); }

private:
    enum class Kind : uint8_t { Land, Static, StaticNoClip, Frame, Shadow };
    // One recorded blit; which fields count depends on `kind`. Images and palettes are held as
    // indices, not pointers, because the vectors they live in move their elements as they grow.
    struct Blit {
        Kind kind = Kind::Land;
        uint16_t landId = 0;
        size_t image = 0;
        AnimFrame frame;
        size_t palette = 0;
        bool mirrored = false;
        int32_t x = 0, y = 0;
        plat::Rect clip;
        DrawTarget target;
    };

    void addSprite(const SpriteBlit& s) {
        Blit b;
        b.kind = s.land ? Kind::Land : s.clipped ? Kind::Static : Kind::StaticNoClip;
        b.landId = s.landId;
        b.x = s.x;
        b.y = s.y;
        b.clip = s.clip;
        b.target = g_DrawTarget;
        if (!s.land) {
            // The record's address is the key and the next free index the value, taken before the
            // image is pushed. The first record gets 0 and the next new one 1; meeting the first
            // again adds nothing and returns 0.
            auto [at, added] = byRecord_.try_emplace(s.record.data(), images_.size());
            if (added) {
                // The bytes are copied into 16-bit words, rounded up so that an odd size fits: 7
                // bytes take 4 words. This gives the decoder aligned data that lasts as long as
                // the list. When words_ grows, its inner vectors are moved and their storage stays
                // put, so addresses into it remain valid.
                words_.emplace_back((s.record.size() + 1) / 2);
                std::memcpy(words_.back().data(), s.record.data(), s.record.size());
                images_.push_back(DecodeStaticArt(
                    {reinterpret_cast<const uint8_t*>(words_.back().data()), s.record.size()}));
            }
            b.image = at->second;
        }
        blits_.push_back(b);
    }
    void addFrame(const FrameBlit& f) {
        Blit b;
        b.kind = f.shadow ? Kind::Shadow : Kind::Frame;
        b.frame.width = f.width;
        b.frame.height = f.height;
        b.frame.runs = f.runs;
        b.frame.present = true;
        // The palette is read in place from the record's bytes, which are not kept: copied here,
        // each one once.
        if (f.palette != nullptr) {
            // Palettes are matched by their 256 colours and not by address, so records with equal
            // palettes share one entry. A blit without a palette keeps index 0, which paint does
            // not read for shadows.
            const std::array<uint16_t, 256> colours = f.palette->colours();
            auto [at, added] = byPalette_.try_emplace(colours, palettes_.size());
            if (added) palettes_.push_back(colours);
            b.palette = at->second;
        }
        b.mirrored = f.mirrored;
        b.x = f.x;
        b.y = f.y;
        b.clip = f.clip;
        b.target = g_DrawTarget;
        blits_.push_back(b);
    }

    static inline BlitList* g_recording = nullptr;
    std::vector<Blit> blits_;
    std::map<const uint8_t*, size_t> byRecord_;
    std::vector<std::vector<uint16_t>> words_;
    std::vector<StaticArtImage> images_;
    std::map<std::array<uint16_t, 256>, size_t> byPalette_;
    std::vector<std::array<uint16_t, 256>> palettes_;
};

void BM_ReferenceBusySceneBlits(benchmark::State& state) {
    World world;
    if (!world.ok()) return state.SkipWithError("no 800 x 600 back buffer");
    world.buildScene({});
    BlitList list;
    list.record();
    // The list paints what the redraw painted.
    const auto pixels = static_cast<size_t>(BackBufferWidth()) * BackBufferHeight();
    // The redrawn picture is saved and the buffer zeroed before painting, so that a blit missing
    // from the list cannot hide behind old pixels. A "same" of 0 means that this reference did
    // other work than the redraw and its time should not be compared.
    const std::vector<uint16_t> redrawn(BackBufferPixels(), BackBufferPixels() + pixels);
    std::fill(BackBufferPixels(), BackBufferPixels() + pixels, uint16_t{0});
    list.paint();
    state.counters["same"] = std::equal(redrawn.begin(), redrawn.end(), BackBufferPixels()) ? 1 : 0;
    for (auto _ : state) {
        list.paint();
        benchmark::ClobberMemory();
    }
    state.counters["blits"] = static_cast<double>(list.count());
}
BENCHMARK(BM_ReferenceBusySceneBlits)->Unit(benchmark::kMillisecond);

void BM_SceneWithoutMobiles(benchmark::State& state) {
    // The values are land, statics and mobiles in that order.
    redrawScene(state, {true, true, false});
}
BENCHMARK(BM_SceneWithoutMobiles)->Unit(benchmark::kMillisecond);

void BM_SceneWithoutStatics(benchmark::State& state) {
    redrawScene(state, {true, false, true});
}
BENCHMARK(BM_SceneWithoutStatics)->Unit(benchmark::kMillisecond);

void BM_SceneLandOnly(benchmark::State& state) {
    redrawScene(state, {true, false, false});
}
BENCHMARK(BM_SceneLandOnly)->Unit(benchmark::kMillisecond);

// Copying a whole view: no redraw of it can be cheaper.
void BM_ReferenceViewCopy(benchmark::State& state) {
    // Needs no World: two buffers of 480,000 pixels, 960,000 bytes copied each time.
    std::vector<uint16_t> from(static_cast<size_t>(kWidth) * kHeight, 0x1234), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferenceViewCopy)->Unit(benchmark::kMillisecond);

} // namespace
