// The course map's arts: its parchment frame, the edit switch and the clear plaque, the pin and
// the compass rose of the chart.
#include "mkworld_gumps.h"

namespace mkworld {
namespace {

Image16 pin() {
    Image16 image(9, 9);
    shadedEllipse(image, {4.5f, 4.5f}, 4, 4, {16, 2, 2}, {31, 10, 8});
    outline(image);
    return image;
}

// Four points, the north one red.
Image16 compass() {
    Image16 image(31, 31);
    Mask north(31, 31), rest(31, 31);
    const Point n[] = {{15.5f, 1}, {19, 15.5f}, {12, 15.5f}};
    const Point s[] = {{15.5f, 30}, {19, 15.5f}, {12, 15.5f}};
    const Point e[] = {{30, 15.5f}, {15.5f, 12}, {15.5f, 19}};
    const Point w[] = {{1, 15.5f}, {15.5f, 12}, {15.5f, 19}};
    fillPolygon(north, n);
    fillPolygon(rest, s);
    fillPolygon(rest, e);
    fillPolygon(rest, w);
    paintFlat(image, rest, flat(kBronzeDark));
    paintFlat(image, north, flat({24, 4, 3}));
    outline(image);
    return image;
}

} // namespace

void addCourseGumps(GumpPictures& out, uint32_t seed) {
    addFrame(out, 5170, 12, 24, [seed](int w, int h) {
        Image16 sheet = noiseFill(w, h, kParchment, 1.5f, 6, seed ^ 5170u, true);
        bevel(sheet, 0, 0, w - 1, h - 1, 2);
        outline(sheet);
        return sheet;
    });
    out.push_back({5016, plaque(60, 20, "EDIT", 0)});
    out.push_back({5017, brightened(plaque(60, 20, "EDITING", 1), 4)});
    out.push_back({5018, plaque(60, 20, "CLEAR", 0)});
    out.push_back({5020, pin()});
    out.push_back({5021, compass()});
}

} // namespace mkworld
