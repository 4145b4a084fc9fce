// Character creation in the demo: "prof.txt" with three professions under a category and a
// profession of the top level, their texts ("professn.enu") and the towns' ("citytext.enu"); the
// gump art of the profession screen, the creation preview (body, clothes, hair and beards in grey
// ramps, so that hues recolour them) and the start-town map.
#include "mkworld.h"
#include "mkworld_gumps.h"

#include "fixtures/iff_writer.h"

#include <cmath>
#include <functional>
#include <string>

namespace mkworld {
namespace {

// The profession pictures: each record's art, its pressed look one above.
constexpr uint32_t kFightersArt = 5560, kSwordsmanArt = 5562, kArcherArt = 5564, kMageArt = 5566;

// A positive bevel depth reads as raised and a negative one as sunk, so the second bevel, four
// pixels in, leaves a raised rim around a sunk field.
Image16 framed(int width, int height, Colour base, uint32_t seed) {
    Image16 image = noiseFill(width, height, base, 1.2f, 4, seed, true);
    bevel(image, 0, 0, width, height, 3);
    bevel(image, 4, 4, width - 4, height - 4, -3);
    return image;
}

// A small emblem: crossed blades, a blade, a bow, an orb or a star, pressed one pixel lower and darker.
Image16 emblem(int kind, bool pressed) {
    Image16 image(62, 60);
    Mask mask(62, 60);
    // Added to both coordinates of the shapes below, so a pressed emblem moves right as well as
    // down: the upright blade's tip goes from (31, 8) to (32, 9).
    const float d = pressed ? 1.0f : 0.0f;
    switch (kind) {
    case 0:
        fillCapsule(mask, {18 + d, 48 + d}, {44 + d, 12 + d}, 3);
        fillCapsule(mask, {44 + d, 48 + d}, {18 + d, 12 + d}, 3);
        break;
    case 1:
        fillCapsule(mask, {31 + d, 52 + d}, {31 + d, 8 + d}, 3);
        fillCapsule(mask, {22 + d, 42 + d}, {40 + d, 42 + d}, 3);
        break;
    case 2: {
        // The discs follow half a sine wave: x leaves the string at 20, bulges to nearly 34
        // halfway down and is back at 20 at the bottom. Neighbours are at most about 4.8 pixels
        // apart, less than a disc's width of 5, so the bow has no gaps; fewer steps would break it
        // up.
        for (int k = 0; k < 14; ++k) {
            const float t = static_cast<float>(k) / 13;
            fillEllipse(mask, {20 + d + 14 * std::sin(t * kPi), 8 + d + 44 * t}, 2.5f, 2.5f);
        }
        fillCapsule(mask, {20 + d, 8 + d}, {20 + d, 52 + d}, 1);
        break;
    }
    case 4:
        // An orb on a staff.
        fillCapsule(mask, {31 + d, 54 + d}, {31 + d, 24 + d}, 2);
        fillEllipse(mask, {31 + d, 16 + d}, 10, 10);
        break;
    // Kind 3, which addCreationGumps uses, has no case of its own and lands here, as would any
    // other unlisted number. The points alternate between outer tips and inner notches, and this
    // order around the star gives the polygon its shape.
    default: {
        const Point star[] = {{31 + d, 6 + d},  {38 + d, 24 + d}, {56 + d, 24 + d}, {42 + d, 36 + d},
                              {48 + d, 54 + d}, {31 + d, 43 + d}, {14 + d, 54 + d}, {20 + d, 36 + d},
                              {6 + d, 24 + d},  {24 + d, 24 + d}};
        fillPolygon(mask, star);
        break;
    }
    }
    paintDithered(image, mask, pressed ? Colour{20, 16, 6} : Colour{29, 24, 10});
    outline(image);
    return image;
}

// The figure's parts, each on a picture of the preview's size at the same place.
constexpr int kFigureW = 150, kFigureH = 300;

// The shape callback adds all its pieces to one mask, so overlapping limbs are painted as one
// surface without seams. The callback runs before the function returns, which is why callers may
// capture loop variables by reference.
Image16 figurePart(const std::function<void(Mask&)>& shape, float light) {
    Image16 image(kFigureW, kFigureH);
    Mask mask(kFigureW, kFigureH);
    shape(mask);
    paint(image, mask, [&](int x, int y) {
        // For noise from 0 to 1 the factor runs from 0.75 to 1 times the light, so a light of 0.8
        // gives channels between 18.6 and 24.8. The noise seed is fixed, which puts the same grain
        // at the same place in each part.
        const float shade = light * (0.75f + 0.25f * valueNoise(x / 6.0f, y / 6.0f, 77));
        return dithered({31 * shade, 31 * shade, 31 * shade}, x, y);
    });
    outline(image);
    return image;
}

void body(Mask& m, bool female) {
    fillEllipse(m, {75, 52}, 16, 19);
    fillCapsule(m, {75, 74}, {75, 80}, 6);
    // The torso is 40 pixels wide for a woman and 46 for a man. Head and limbs are the same for
    // both, so sleeves and trousers can use one set of coordinates.
    fillRoundedRect(m, female ? 55 : 52, 82, female ? 95 : 98, 170, 8);
    fillCapsule(m, {50, 90}, {38, 170}, 6);
    fillCapsule(m, {100, 90}, {112, 170}, 6);
    fillCapsule(m, {64, 170}, {62, 275}, 8);
    fillCapsule(m, {86, 170}, {88, 275}, 8);
}

// The shirt must cover the torso drawn by body: it reaches two pixels further left, right and up,
// and its sleeves start at the same shoulder points with radius 8 over the arm's 6. Move one and
// the other has to follow.
void shirt(Mask& m, bool female) {
    fillRoundedRect(m, female ? 53 : 50, 80, female ? 97 : 100, 165, 6);
    fillCapsule(m, {50, 90}, {42, 130}, 8);
    fillCapsule(m, {100, 90}, {108, 130}, 8);
}

// The waist starts at y 160 while the shirt ends at 165, so the two overlap and no skin shows
// between them. Trousers follow the leg lines with radius 10 over 8 and stop at 262, short of the
// feet at 275.
void legs(Mask& m, bool female) {
    if (female) {
        const Point skirt[] = {{56, 160}, {94, 160}, {106, 240}, {44, 240}};
        fillPolygon(m, skirt);
        return;
    }
    fillCapsule(m, {64, 168}, {62, 262}, 10);
    fillCapsule(m, {86, 168}, {88, 262}, 10);
    fillRoundedRect(m, 54, 160, 96, 185, 4);
}

// The block is 38 pixels wide, narrower than either torso, so one shape serves both bodies.
void underwear(Mask& m) {
    fillRoundedRect(m, 56, 160, 94, 180, 4);
}

// Hair: a cap over the head and a length behind it, its style by number.
void hair(Mask& m, int style) {
    fillEllipse(m, {75, 40}, 18, 10);
    // The cap above is shared, and style 0 adds nothing to it. Numbers wrap after six, so style 7
    // looks like style 1.
    switch (style % 6) {
    case 1:
        fillRoundedRect(m, 56, 40, 94, 110, 8);
        break;
    case 2:
        fillCapsule(m, {90, 44}, {102, 96}, 4);
        break;
    case 3:
        fillRoundedRect(m, 70, 20, 80, 40, 2);
        break;
    case 4:
        fillEllipse(m, {58, 46}, 6, 10);
        fillEllipse(m, {92, 46}, 6, 10);
        break;
    case 5:
        fillEllipse(m, {75, 26}, 10, 8);
        break;
    default:
        break;
    }
}

void beard(Mask& m, int style) {
    // Three independent tests combine into a style: 6 passes them all and gets a chin piece of
    // half-height 12, the bar at y 62 and the lower piece, while 3 gets the bar alone.
    if (style % 2 == 0) fillEllipse(m, {75, 70}, 12, 6 + style);
    if (style % 3 != 1) fillCapsule(m, {66, 62}, {84, 62}, 2);
    if (style >= 4) fillEllipse(m, {75, 76}, 8, 10);
}

Image16 townMap(uint32_t seed) {
    Image16 image = noiseFill(380, 380, {4, 8, 16}, 1.5f, 12, seed, true);
    Mask land(380, 380);
    const Point island[] = {{30, 60},   {200, 30},  {330, 80}, {350, 200},
                            {300, 330}, {150, 360}, {40, 330}, {20, 200}};
    fillPolygon(land, island);
    // The island is painted over the finished sea. Noise from 0 to 1 shifts the green by -2 to +2,
    // in patches about 20 pixels across.
    paint(image, land, [&](int x, int y) {
        return dithered(plus({8, 16, 6}, (valueNoise(x / 20.0f, y / 20.0f, seed) - 0.5f) * 4), x, y);
    });
    bevel(image, 0, 0, 380, 380, 3);
    return image;
}

Image16 marker(bool selected) {
    Image16 image(10, 10);
    // Only the light colour depends on the selection; the shape stays put, so swapping the two
    // arts does not move the mark.
    shadedEllipse(image, {5, 5}, 4, 4, {6, 2, 2}, selected ? Colour{31, 28, 8} : Colour{22, 8, 6});
    outline(image);
    return image;
}

} // namespace

// Most seeds are mixed with the picture's own id, so a picture's grain depends on that id and not
// on the order of these calls.
void addCreationGumps(GumpPictures& out, uint32_t seed) {
    // The profession screen.
    // The buttons' frame, 1417, is the shard screen's picture frame: the log-in gumps write it.
    out.push_back({1419, framed(420, 40, kDarkSlate, seed ^ 1419u)});
    out.push_back({5545, framed(62, 60, kSlate, seed ^ 5545u)});
    const std::pair<uint32_t, int> emblems[] = {
        {kFightersArt, 0}, {kSwordsmanArt, 1}, {kArcherArt, 2}, {kMageArt, 4}};
    for (const auto& [art, kind] : emblems) {
        // The pressed look takes the next id, so the base ids in the table must be at least two
        // apart.
        out.push_back({art, emblem(kind, false)});
        out.push_back({art + 1, emblem(kind, true)});
    }
    // The star's pressed look is two ids above, not one, which keeps it out of the loop.
    out.push_back({5504, emblem(3, false)});
    out.push_back({5506, emblem(3, true)});
    // The up button's arts (4506, 4509, 4510) are the quest arrow's: the item gumps write them.
    // The creation screen.
    // The box's centre, 3604, is the log-in screens' background tile already.
    GumpPictures box;
    // The pieces go to a temporary list first, so that the centre can be dropped before the rest
    // move to the output; otherwise id 3604 would be added twice.
    addFrame(box, 3600, 12, 32, [&](int w, int h) { return framed(w, h, kDarkSlate, seed ^ 3600u); });
    for (GumpPicture& piece : box)
        if (piece.id != 3604) out.push_back(std::move(piece));
    addPlaque(out, 1808, 1809, 1810, 64, 24, "MALE");
    addPlaque(out, 1805, 1806, 1807, 64, 24, "FEMALE");
    for (bool female : {false, true}) {
        // The ids follow no common offset between the sexes: the woman's body is one below the
        // man's, her underwear one above. The lights differ from layer to layer, so that skin,
        // linen, legs and shirt stay apart when stacked.
        out.push_back({female ? 1888u : 1889u, figurePart([&](Mask& m) { body(m, female); }, 0.8f)});
        out.push_back({female ? 1891u : 1890u, figurePart([](Mask& m) { underwear(m); }, 0.95f)});
        out.push_back({female ? 1892u : 1848u, figurePart([&](Mask& m) { legs(m, female); }, 0.6f)});
        out.push_back({female ? 1812u : 1849u, figurePart([&](Mask& m) { shirt(m, female); }, 0.9f)});
    }
    // The ids have gaps, such as 1837 and 1872, so they are listed. The style is the position in
    // this list, not the id: 1870 is at position 10 and gets style 10 % 6 = 4. Inserting an id
    // changes the looks after it.
    const uint32_t hairArts[] = {1836, 1839, 1840, 1841, 1842, 1843, 1844, 1845, 1846, 1847,
                                 1870, 1871, 1873, 1874, 1875, 1876, 1877, 1879, 1880};
    int style = 0;
    for (uint32_t art : hairArts) {
        const int s = style++;
        out.push_back({art, figurePart([&](Mask& m) { hair(m, s); }, 0.7f)});
    }
    for (uint32_t art = 1881; art <= 1887; ++art) {
        const int s = static_cast<int>(art - 1881);
        out.push_back({art, figurePart([&](Mask& m) { beard(m, s); }, 0.7f)});
    }
    out.push_back({1800, framed(150, 4, kBronzeDark, seed ^ 1800u)});
    // The start-town map.
    out.push_back({5528, townMap(seed ^ 5528u)});
    out.push_back({1209, marker(false)});
    out.push_back({1210, marker(true)});
}

void writeCreationFiles(WorldWriter& out) {
    // The Gump numbers repeat the art constants at the top and must change with them. Children
    // refers to other records by their Name. Each profession's skills add up to 100 and its
    // statistics to 65, for example 40 + 15 + 10.
    out.write("prof.txt",
              "# The demo's professions: a category of two and one of the top level.\r\n"
              "Begin\r\nName Fighters\r\nTrueName \"The Fighting Arts\"\r\nDesc 0\r\n"
              "Type Category\r\nTopLevel true\r\nGump 5560\r\nChildren Swordsman Archer\r\nEnd\r\n"
              "Begin\r\nName Swordsman\r\nTrueName \"Swordsman\"\r\nDesc 1\r\nGump 5562\r\n"
              "Skill Swordsmanship 50\r\nSkill Tactics 30\r\nSkill Parrying 20\r\n"
              "Stat Str 40\r\nStat Dex 15\r\nStat Int 10\r\nEnd\r\n"
              "Begin\r\nName Archer\r\nTrueName \"Archer\"\r\nDesc 2\r\nGump 5564\r\n"
              "Skill Archery 50\r\nSkill Tracking 30\r\nSkill Camping 20\r\n"
              "Stat Str 25\r\nStat Dex 30\r\nStat Int 10\r\nEnd\r\n"
              "Begin\r\nName Mage\r\nTrueName \"Mage\"\r\nDesc 3\r\nTopLevel true\r\nGump 5566\r\n"
              "Skill Magery 50\r\nSkill Meditation 30\r\nSkill EvaluateIntelligence 20\r\n"
              "Stat Str 10\r\nStat Dex 15\r\nStat Int 40\r\nEnd\r\n");
    fixtures::SectionDescription professions;
    professions.language = "enu";
    professions.name = "professn";
    professions.charSize = 2;
    // Titles 0 (advanced) to 4, the empty end, the introduction, then the descriptions.
    professions.strings = {u"Advanced",
                           u"Fighters",
                           u"Swordsman",
                           u"Archer",
                           u"Mage",
                           u"",
                           u"Choose a profession, or set everything yourself.",
                           u"Set your own statistics and pick three skills.",
                           u"Those who live by the blade and the bow.",
                           u"A fighter of the front rank: sword, tactics and shield.",
                           u"A hunter of the woods who strikes from afar.",
                           u"A scholar of the arcane arts."};
    out.write("professn.enu", fixtures::writeLanguageSection(professions));
    fixtures::SectionDescription towns;
    towns.language = "enu";
    towns.name = "citytext";
    towns.charSize = 2;
    const char16_t* names[] = {u"Drun",     u"Hesk",   u"Calder",  u"Sablewick", u"Ostrane",
                               u"Pellomar", u"Vardun", u"Tolmere", u"Gellory"};
    // Two opening strings come first, then three for each town, closed by ".END". Town k therefore
    // starts at 2 + 3k: Calder, k = 2, at 8.
    towns.strings = {u"The towns of Solmarch.", u".END"};
    for (const char16_t* name : names) {
        towns.strings.push_back(std::u16string(name) + u" lies on the meadow.");
        towns.strings.push_back(u"Its gates are open to newcomers.");
        towns.strings.push_back(u".END");
    }
    out.write("citytext.enu", fixtures::writeLanguageSection(towns));
}

} // namespace mkworld
