// The house (walls, corner posts, roof) and the props around it: fences, signpost, lamp post, table.
#include "mkworld_art.h"
#include "mkworld_ids.h"

#include <algorithm>
#include <cmath>

namespace mkworld {
namespace {

// Draws the house and its props in code, and buildingArt pairs each picture with its graphic.
// Walls and roof are worked out pixel by pixel and get no outline; the other pictures fill masks
// with shapes, paint them from back to front and are outlined last. Whatever has to stand on the
// tile takes its position from tileCorners, which depends on the picture's size, so changing a
// size moves the drawing with it. Wall heights are in pixels, four to one step of z.
constexpr int kWallHeight = 80; // z 20
const Colour kPlaster{27, 25, 20};
const Colour kTimber{9, 6, 3};
const Colour kWood{18, 11, 5};

// The ends of the wall's foot, in pixels of the wall's picture. Either end may be the left one,
// but their x must differ, because wall() divides by the distance between them.
struct WallEdge {
    uint16_t graphic;
    Point from, to;
    // Faces turned towards the light.
    bool lit;
};

// A wall face rising from one edge of the tile, timbered at the top and bottom with one brace, and
// a lighter top edge that gives the wall its thickness.
Image16 wall(const WallEdge& edge) {
    // The same size as the frame in buildingArt, from which the edges' points are taken; if only
    // one of them changes, the walls leave their tile edges.
    Image16 image(44, 124);
    const float left = std::min(edge.from.x, edge.to.x), right = std::max(edge.from.x, edge.to.x);
    const float light = edge.lit ? 1.0f : 0.85f;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            if (px < left || px > right + 1) continue;
            // Runs from 0 at from to 1 at to, whichever of them is on the left, and is clamped for
            // the extra column allowed past the right end.
            const float t = std::clamp((px - edge.from.x) / (edge.to.x - edge.from.x), 0.0f, 1.0f);
            const float baseY = edge.from.y + (edge.to.y - edge.from.y) * t;
            // Height of the pixel's centre above the slanting foot line, negative below it.
            const float up = baseY - (static_cast<float>(y) + 0.5f);
            if (up < 0 || up >= kWallHeight + 3) continue;
            Colour c = kPlaster;
            // Rows 80 to 83 above the foot are the lighter top edge. Timber fills the lowest three
            // and the last three below 80, and the brace climbs from the foot at from to the top
            // at to: halfway along it covers heights from about 36 to 44.
            if (up >= kWallHeight) {
                c = plus(kPlaster, 3);
            } else if (up < 3 || up >= kWallHeight - 3 || std::fabs(up / kWallHeight - t) < 0.05f) {
                c = kTimber;
            }
            image.set(x, y, dithered(times(c, light), x, y));
        }
    }
    return image;
}

Image16 cornerPost() {
    Image16 image(12, 124);
    Mask mask(image.width, image.height);
    // The top comes to 124 - 1 - 80 - 3 = 40, which leaves the post tall enough to cover a wall
    // together with its three rows of top edge.
    fillRoundedRect(mask, 3, image.height - 1 - kWallHeight - 3, 9, image.height, 1);
    paint(image, mask, [](int x, int y) { return dithered(times(kTimber, x < 6 ? 1.4f : 1.0f), x, y); });
    outline(image);
    return image;
}

// Shingles over the diamond in bands along the x axis, and a dark eave under its lower edges.
Image16 roof(uint32_t seed) {
    Image16 image(44, 48);
    const Colour shingle{20, 8, 5};
    for (int y = 0; y < 44; ++y) {
        for (int x = 0; x < 44; ++x) {
            if (!inLandDiamond(x, y)) continue;
            // Adding 44 keeps the sum positive in the far right corner (x 43, y 0 gives 1), so
            // division and remainder never cross zero and the bands stay five wide.
            const int band = (y - x + 44) / 5;
            Colour c = plus(shingle, (hashUnit(band, (x + y) / 6, seed) - 0.5f) * 3);
            // The first diagonal of each band is darkened, for example where the sum is 35, and
            // reads as the gap between two rows of shingles.
            if ((y - x + 44) % 5 == 0) c = times(c, 0.7f);
            image.set(x, y, dithered(c, x, y));
        }
    }
    for (int x = 0; x < 44; ++x) {
        // The diamond's lowest row in this column: 22 at x 0, 43 at x 21 and 22, 22 again at x 43.
        // Four eave rows below it end at row 47, the last of the picture.
        const int lower = x <= 21 ? x + 22 : 65 - x;
        for (int dy = 1; dy <= 4; ++dy) image.set(x, lower + dy, flat({11, 4, 3}));
    }
    return image;
}

// Posts at the ends and the middle of one edge, two rails between them.
Image16 fence(bool northWest) {
    Image16 image(44, 60);
    const TileCorners tile = tileCorners(image);
    const Point from = northWest ? tile.left : tile.top, to = northWest ? tile.top : tile.right;
    Mask mask(image.width, image.height);
    // The end posts stand a tenth of the edge in, so where two pieces meet in a line their posts
    // are a fifth of an edge apart.
    for (float t : {0.1f, 0.5f, 0.9f}) {
        const Point foot{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        fillCapsule(mask, foot, {foot.x, foot.y - 36}, 1.5f);
    }
    // Rail heights above the edge, both below the posts' 36 pixels. The rails follow the edge's
    // slope because both ends are lifted by the same amount.
    for (float rail : {12.0f, 26.0f}) {
        const Point a{from.x + (to.x - from.x) * 0.1f, from.y + (to.y - from.y) * 0.1f - rail};
        const Point b{from.x + (to.x - from.x) * 0.9f, from.y + (to.y - from.y) * 0.9f - rail};
        fillCapsule(mask, a, b, 1.2f);
    }
    paintDithered(image, mask, kWood);
    outline(image);
    return image;
}

// A pole standing on the tile's centre up to row top.
void pole(Image16& image, float top, float radius, Colour colour) {
    const Point foot = tileCorners(image).centre;
    Mask mask(image.width, image.height);
    fillCapsule(mask, foot, {foot.x, top}, radius);
    paintDithered(image, mask, colour);
}

Image16 signpost() {
    Image16 image(30, 64);
    // The pole goes first so that the board covers its upper part.
    pole(image, 6, 1.8f, times(kWood, 0.8f));
    Mask board(image.width, image.height);
    const Point arrow[] = {{2, 9}, {24, 9}, {29, 15}, {24, 21}, {2, 21}};
    fillPolygon(board, arrow);
    paintDithered(image, board, plus(kWood, 3));
    bevel(image, 2, 9, 25, 21, 3);
    outline(image);
    return image;
}

Image16 lampPost() {
    Image16 image(20, 96);
    const Colour iron{6, 6, 7};
    pole(image, 16, 1.5f, iron);
    const int foot = static_cast<int>(tileCorners(image).centre.y);
    Mask parts(image.width, image.height);
    fillRoundedRect(parts, 6, foot - 3, 14, foot + 1, 1);
    fillRoundedRect(parts, 4, 2, 16, 5, 1);
    paintDithered(image, parts, iron);
    // The lantern spans rows 5 to 16, from the cap's lower side to the top of the pole, and so
    // joins the two.
    shadedEllipse(image, {10, 10.5f}, 5, 5.5f, {26, 22, 10}, {31, 29, 18});
    outline(image);
    return image;
}

Image16 table() {
    Image16 image(44, 56);
    const Point centre = tileCorners(image).centre;
    const Point top{centre.x, centre.y - 22};
    Mask legs(image.width, image.height);
    // Left, right and front legs; the one at the back would be hidden by the others and the board.
    for (const Point corner :
         {Point{top.x - 13, top.y + 1}, Point{top.x + 13, top.y + 1}, Point{top.x, top.y + 7}}) {
        fillCapsule(legs, {corner.x, corner.y + 2}, {corner.x, corner.y + 22}, 1.2f);
    }
    paintDithered(image, legs, times(kWood, 0.7f));
    Mask slab(image.width, image.height);
    // A diamond 32 wide and 16 high whose two front edges are drawn down by three pixels for the
    // board's thickness.
    const Point edge[] = {{top.x - 16, top.y},     {top.x, top.y - 8},  {top.x + 16, top.y},
                          {top.x + 16, top.y + 3}, {top.x, top.y + 11}, {top.x - 16, top.y + 3}};
    fillPolygon(slab, edge);
    paint(image, slab, [&](int x, int y) {
        // The board's top is lighter than its edge.
        const float fromTop = static_cast<float>(y) + 0.5f - top.y;
        // The diamond's front edge lies 8 pixels below its middle line at the centre and 0 at the
        // corners; what is lower belongs to the side.
        const bool side = fromTop > 8 - std::fabs(static_cast<float>(x) + 0.5f - top.x) / 2;
        return dithered(side ? times(kWood, 0.8f) : plus(kWood, 3), x, y);
    });
    outline(image);
    return image;
}

} // namespace

std::vector<StaticPicture> buildingArt(uint32_t seed) {
    // Never drawn on: it only supplies the tile corners for a picture of the walls' size.
    const Image16 frame(44, 124);
    const TileCorners tile = tileCorners(frame);
    const WallEdge walls[] = {
        {ids::kWallNorthWest, tile.left, tile.top, false},
        {ids::kWallNorthEast, tile.top, tile.right, true},
        {ids::kWallSouthEast, tile.bottom, tile.right, false},
        {ids::kWallSouthWest, tile.left, tile.bottom, true},
    };
    std::vector<StaticPicture> art;
    for (const WallEdge& edge : walls) art.push_back({edge.graphic, wall(edge)});
    art.push_back({ids::kCornerPost, cornerPost()});
    art.push_back({ids::kRoof, roof(seed)});
    art.push_back({ids::kFenceNorthWest, fence(true)});
    art.push_back({ids::kFenceNorthEast, fence(false)});
    art.push_back({ids::kSignpost, signpost()});
    art.push_back({ids::kLampPost, lampPost()});
    art.push_back({ids::kTable, table()});
    return art;
}

} // namespace mkworld
