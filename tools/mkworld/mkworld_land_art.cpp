// Land art (44 x 44 diamonds) and the textures of sloped land (64 x 64): one generator per kind of
// ground, evaluated at texture coordinates, so a flat tile and a stretched one look alike.
#include "mkworld.h"
#include "mkworld_ids.h"
#include "mkworld_pixels.h"

#include "fixtures/art_writer.h"
#include "fixtures/index_data_writer.h"
#include "fixtures/le_writer.h"

#include <array>
#include <cmath>

namespace mkworld {
namespace {

enum class Ground { ForestFloor, Grass, Dirt, Sand, Water, WoodFloor, Rock };

struct LandRecipe {
    uint16_t id;
    Ground ground;
    uint32_t variant;
};

constexpr LandRecipe kLand[] = {
    {ids::kForestFloor, Ground::ForestFloor, 0}, {ids::kForestFloorEdge, Ground::ForestFloor, 0},
    {ids::kGrassFirst, Ground::Grass, 0},        {ids::kGrassFirst + 1, Ground::Grass, 1},
    {ids::kGrassFirst + 2, Ground::Grass, 2},    {ids::kGrassFirst + 3, Ground::Grass, 3},
    {ids::kDirtFirst, Ground::Dirt, 0},          {ids::kDirtFirst + 1, Ground::Dirt, 1},
    {ids::kSandFirst, Ground::Sand, 0},          {ids::kSandFirst + 1, Ground::Sand, 1},
    {ids::kWaterFirst, Ground::Water, 0},        {ids::kWaterFirst + 1, Ground::Water, 1},
    {ids::kWoodFloor, Ground::WoodFloor, 0},     {ids::kRock, Ground::Rock, 0},
};

struct TextureRecipe {
    uint16_t id;
    Ground ground;
};

constexpr TextureRecipe kTextures[] = {
    {ids::kTextureGrass, Ground::Grass}, {ids::kTextureDirt, Ground::Dirt},
    {ids::kTextureSand, Ground::Sand},   {ids::kTextureRock, Ground::Rock},
    {ids::kTextureWater, Ground::Water},
};

constexpr int kTextureSize = 64;

Colour baseColour(Ground ground) {
    switch (ground) {
    case Ground::ForestFloor:
        return {3, 7, 3};
    case Ground::Grass:
        return {9, 18, 6};
    case Ground::Dirt:
        return {17, 12, 7};
    case Ground::Sand:
        return {26, 23, 15};
    case Ground::Water:
        return {5, 10, 20};
    case Ground::WoodFloor:
        return {18, 12, 6};
    case Ground::Rock:
        return {15, 15, 14};
    }
    return {};
}

// A grass blade: a streak 2 or 3 texels long in some columns, light at the top, dark at the foot.
float bladeShade(int tx, int ty, uint32_t seed) {
    const int block = ty >> 2;
    const uint32_t h = hash32(tx, block, seed ^ 0xB1ADEu);
    if ((h & 3) != 0) return 0;
    const int top = (block << 2) + static_cast<int>(h >> 2 & 1);
    const int length = 2 + static_cast<int>(h >> 3 & 1);
    if (ty < top || ty >= top + length) return 0;
    return ty == top ? 2.0f : -2.0f;
}

// The colour of the ground at texel (tx, ty); (x, y) is the pixel it is drawn at, for the patterns
// that follow the screen (floors are never stretched; water only by its shore).
uint16_t groundPixel(Ground ground, uint32_t seed, float tx, float ty, int x, int y) {
    Colour c = baseColour(ground);
    c = plus(c, (fbm(tx / 8, ty / 8, seed) - 0.5f) * 6);
    const auto ix = static_cast<int>(std::floor(tx)), iy = static_cast<int>(std::floor(ty));
    switch (ground) {
    case Ground::Grass:
        c = plus(c, bladeShade(ix, iy, seed));
        break;
    case Ground::Dirt: {
        const float speck = hashUnit(ix, iy, seed ^ 0x5EEDu);
        if (speck < 0.03f) c = plus(c, 4);
        if (speck > 0.97f) c = plus(c, -4);
        break;
    }
    case Ground::Water: {
        const float band = std::sin(0.35f * static_cast<float>(x) + 0.2f * static_cast<float>(y));
        if (band > 0.75f) c = mix(c, {12, 18, 28}, (band - 0.75f) * 3);
        break;
    }
    case Ground::WoodFloor:
        if ((x - y + 44 * 11) % 11 == 0) c = times(c, 0.6f);
        break;
    case Ground::ForestFloor:
    case Ground::Sand:
    case Ground::Rock:
        break;
    }
    return dithered(c, x, y);
}

uint32_t groundSeed(Ground ground, uint32_t variant, uint32_t seed) {
    return hash32(static_cast<int32_t>(ground), static_cast<int32_t>(variant), seed ^ 0x1A9Du);
}

std::array<uint16_t, 44 * 44> landSquare(const LandRecipe& recipe, uint32_t seed) {
    std::array<uint16_t, 44 * 44> square{};
    const uint32_t s = groundSeed(recipe.ground, recipe.variant, seed);
    for (int y = 0; y < 44; ++y) {
        for (int x = 0; x < 44; ++x) {
            if (!inLandDiamond(x, y)) continue;
            const Point uv = landUV(x, y);
            square[static_cast<size_t>(y * 44 + x)] =
                groundPixel(recipe.ground, s, uv.x * (kTextureSize - 1), uv.y * (kTextureSize - 1), x, y);
        }
    }
    return square;
}

} // namespace

void addLandArt(std::vector<fixtures::IndexedItem>& art, const WorldOptions& options) {
    for (const LandRecipe& recipe : kLand)
        art.push_back({recipe.id, fixtures::encodeLandArt(landSquare(recipe, options.seed)), 0});
}

std::vector<fixtures::IndexedItem> textureItems(const WorldOptions& options) {
    std::vector<fixtures::IndexedItem> textures;
    for (const TextureRecipe& recipe : kTextures) {
        // The first variant of each ground, so the texture matches its flat tiles.
        const uint32_t s = groundSeed(recipe.ground, 0, options.seed);
        std::vector<uint8_t> texels;
        for (int ty = 0; ty < kTextureSize; ++ty) {
            for (int tx = 0; tx < kTextureSize; ++tx) {
                // Water's waves follow the screen: take them where the texel falls on a flat tile,
                // so the shore's sloped tiles run on from the flat ones.
                int x = tx, y = ty;
                if (recipe.ground == Ground::Water) {
                    const float u = static_cast<float>(tx) / (kTextureSize - 1),
                                v = static_cast<float>(ty) / (kTextureSize - 1);
                    x = static_cast<int>(std::lround(22 * (u - v) + 21.5f));
                    y = static_cast<int>(std::lround(22 * (u + v) - 0.5f));
                }
                const uint16_t texel =
                    groundPixel(recipe.ground, s, static_cast<float>(tx), static_cast<float>(ty), x, y);
                fixtures::putU16(texels, texel);
            }
        }
        // Extra 0: 64 x 64 texels.
        textures.push_back({recipe.id, std::move(texels), 0});
    }
    return textures;
}

} // namespace mkworld
