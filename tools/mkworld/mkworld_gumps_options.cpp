// The options window: its tabs, the item arts (choice gems, swatch, slider track and thumb), the
// bottom plaques, the macro page's buttons, fields and drop-down scroll, and the filter page's
// lists and switches; with them the window's description, "options.enu".
#include "mkworld.h"
#include "mkworld_gumps.h"

#include "fixtures/iff_writer.h"

#include <string>

namespace mkworld {
namespace {

// The sign of bevelAmount decides how a piece reads: plaque-like pieces such as the tabs and the
// slider thumb pass a positive amount and stand out, while the track, fields and list panes pass a
// negative one and look sunken.
Image16 slab(int width, int height, Colour base, int bevelAmount, uint32_t seed) {
    Image16 image = noiseFill(width, height, base, 1.2f, 4, seed, true);
    bevel(image, 0, 0, width, height, bevelAmount);
    return image;
}

// The text goes on after the bevel, centred over the whole face, so the bevel's edges can't shade
// it.
Image16 labelled(int width, int height, Colour base, std::string_view text, uint32_t seed) {
    Image16 image = slab(width, height, base, 3, seed);
    drawTextCentred(image, 0, 0, width, height, text, TextStyle{});
    return image;
}

// Radius 7 around (8, 8) leaves one pixel free on each side of the 16-pixel canvas for the
// outline. Both states share size and shape, so only the colour changes.
Image16 choiceGem(bool chosen) {
    Image16 image(16, 16);
    shadedEllipse(image, {8, 8}, 7, 7, {4, 4, 4}, chosen ? Colour{28, 22, 6} : Colour{12, 12, 12});
    outline(image);
    return image;
}

// A frame whose inside stays transparent: the window fills it with the item's colour.
Image16 swatch() {
    Image16 image(24, 16);
    // Only a border two pixels thick is set, which leaves a hole 20 wide and 12 high, x 2 to 21
    // and y 2 to 13.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            if (x < 2 || y < 2 || x >= 22 || y >= 14) image.set(x, y, flat(kBronzeDark));
    return image;
}

Image16 arrow(bool up, bool over) {
    Image16 image(10, 8);
    const uint16_t ink = flat(over ? kIvory : kBronzeLight);
    for (int r = 0; r < 8; ++r) {
        // The integer division gives each width to two rows. Pointing up, half runs 0, 0, 1, 1, 2,
        // 2, 3, 3 from the top; pointing down it runs the other way.
        const int half = up ? r / 2 : (7 - r) / 2;
        // A row is 2 * half + 1 pixels wide around column 4: half 0 sets column 4 alone, and half
        // 3 sets columns 1 to 7, still inside the canvas.
        for (int x = 5 - half - 1; x <= 4 + half; ++x) image.set(x, r, ink);
    }
    return image;
}

} // namespace

// Appends each picture with its gump number. Mixing that number into the seed gives every textured
// piece its own noise, and adding or moving an entry leaves the seeds of the others unchanged.
void addOptionsGumps(GumpPictures& out, uint32_t seed) {
    // The window's width is 555 and these two.
    out.push_back({202, slab(25, 8, kBronzeDark, 2, seed ^ 202u)});
    // At 25 pixels each the two bring the window to 605, so a new width here also changes the
    // window's.
    out.push_back({203, slab(25, 8, kBronzeDark, 2, seed ^ 203u)});
    // The gump manager opens the window only where these two exist.
    out.push_back({5000, slab(8, 8, kBronzeDark, 2, seed ^ 5000u)});
    out.push_back({5001, slab(8, 8, kBronzeDark, 2, seed ^ 5001u)});
    out.push_back({208, choiceGem(false)});
    out.push_back({209, choiceGem(true)});
    out.push_back({212, swatch()});
    // The track comes in three pieces, 213 to 215, all 10 high like the thumb, 216; keep the four
    // heights equal.
    out.push_back({213, slab(20, 10, kDarkSlate, -2, seed ^ 213u)});
    out.push_back({214, slab(30, 10, kDarkSlate, -2, seed ^ 214u)});
    out.push_back({215, slab(20, 10, kDarkSlate, -2, seed ^ 215u)});
    out.push_back({216, slab(10, 10, kBronzeLight, 3, seed ^ 216u)});
    // The tabs: the current tab bright, the others dark.
    const char* names[10] = {"GAME", "SND", "CHAT", "VIEW", "KEYS", "HELP", "TIPS", "LOOK", "MISC", "FILT"};
    // Row t belongs to names[t], the bright picture first and the dark one second. The numbers
    // can't be computed from t: KEYS takes 236 and 237, out of sequence, and 233 is skipped.
    const uint32_t tabIds[10][2] = {{217, 218}, {219, 220}, {221, 222}, {223, 224}, {236, 237},
                                    {225, 226}, {227, 228}, {229, 230}, {231, 232}, {234, 235}};
    for (int t = 0; t < 10; ++t) {
        out.push_back({tabIds[t][0], labelled(44, 60, kBronzeLight, names[t], seed ^ tabIds[t][0])});
        out.push_back({tabIds[t][1], labelled(44, 60, kBronzeDark, names[t], seed ^ tabIds[t][1])});
    }
    // The order of the three gump numbers carries meaning and differs between plaques (239, 238,
    // 240 here, 246, 245, 244 next), so don't sort them.
    addPlaque(out, 239, 238, 240, 64, 22, "APPLY");
    addPlaque(out, 246, 245, 244, 72, 22, "DEFAULT");
    // The macro page.
    addPlaque(out, 2460, 2462, 2461, 48, 18, "ADD");
    addPlaque(out, 2463, 2465, 2464, 60, 18, "DELETE");
    addPlaque(out, 2466, 2468, 2467, 76, 18, "PREVIOUS");
    addPlaque(out, 2469, 2471, 2470, 48, 18, "NEXT");
    // The switches (2151-2154) are the trade window's accept box: the shop's gumps write them.
    out.push_back({2435, arrow(true, false)});
    out.push_back({2436, arrow(true, true)});
    out.push_back({2437, arrow(false, false)});
    out.push_back({2438, arrow(false, true)});
    out.push_back({2443, slab(64, 24, kGranite, -3, seed ^ 2443u)});
    out.push_back({2445, slab(120, 20, kGranite, -3, seed ^ 2445u)});
    out.push_back({2446, slab(136, 20, kGranite, -3, seed ^ 2446u)});
    // The drop-down list: a top, three middles taken in turn, a bottom.
    out.push_back({2485, slab(140, 6, kParchment, 2, seed ^ 2485u)});
    // The middles have no bevel, so stacked rows join without an edge between them. With three
    // rows the list is 6 + 3 * 14 + 6 = 54 high.
    for (uint32_t m = 2486; m <= 2488; ++m)
        out.push_back({m, noiseFill(140, 14, kParchment, 1, 4, seed ^ m, true)});
    out.push_back({2489, slab(140, 6, kParchment, 2, seed ^ 2489u)});
    out.push_back({5109, noiseFill(4, 14, {20, 18, 12}, 1, 3, seed ^ 5109u, true)});
    out.push_back({5110, noiseFill(4, 14, {20, 18, 12}, 1, 3, seed ^ 5110u, true)});
    // The filter page: the lists with their row lines, the password fields and plaques.
    out.push_back({2433, slab(170, 90, kSlate, -3, seed ^ 2433u)});
    // No pixel is set, so this picture stays transparent; it has the size of pane 2433, as 2430
    // has that of 2431. Change each pair together.
    out.push_back({2434, Image16(170, 90)});
    out.push_back({2431, slab(170, 110, kSlate, -3, seed ^ 2431u)});
    out.push_back({2430, Image16(170, 110)});
    out.push_back({5031, Image16(4, 16)});
    out.push_back({2440, slab(140, 24, kGranite, -3, seed ^ 2440u)});
    addPlaque(out, 2450, 2452, 2451, 48, 20, "OK");
    addPlaque(out, 2455, 2453, 2454, 64, 20, "CANCEL");
    addPlaque(out, 2472, 2474, 2473, 100, 20, "PASSWORD");
}

// The window's description is one flat list whose order is its structure, so a string added or
// dropped alone shifts the meaning of those after it.
void writeOptionsTexts(WorldWriter& out) {
    fixtures::SectionDescription d;
    d.language = "enu";
    d.name = "options";
    d.charSize = 2;
    // After the opening note, each page is "##", its tab, a title and a description, then pairs of
    // label and control; an empty label still holds its place. A control names its setting after
    // the percent sign, with a range or choices in brackets before it. The tab number is the index
    // into names above: TAB9 is FILT. Tabs 5 to 8 have art but no page here.
    d.strings = {
        u"Some of these changes take effect when the game is started again.",
        u"##",
        u"#TAB0",
        u"General",
        u"How the game plays.",
        u"Always run",
        u"#CHECKBOX%AlwaysRun",
        u"Let the pathfinder walk for me",
        u"#CHECKBOX%AllowPathfind",
        u"Show the names of those who come near",
        u"#CHECKBOX%ShowIncomingNames",
        u"How long texts stay over heads",
        u"#SLIDER[10-300]%BarkTimeModifier",
        u"##",
        u"#TAB1",
        u"Sound",
        u"Music and sound effects.",
        u"Play music",
        u"#CHECKBOX%Music",
        u"Play sound effects",
        u"#CHECKBOX%Sound",
        u"Music volume",
        u"#SLIDER[0-255]%MusicVol",
        u"Sound volume",
        u"#SLIDER[0-255]%SoundVol",
        u"##",
        u"#TAB2",
        u"Chat",
        u"Speech and its colours.",
        u"Speech colour",
        u"#HUE%%SpeechHue",
        u"Party message colour",
        u"#HUE%PartyMessageColor",
        u"Font of the chat",
        u"#UNIFONT%ChatFontNumber",
        u"##",
        u"#TAB3",
        u"Display",
        u"What the world shows.",
        u"Tree canopies",
        u"#CHECKBOX%TreeCanopies",
        u"Dark nights",
        u"#CHECKBOX%DarkNights",
        u"Coloured lighting",
        u"#CHECKBOX%ColoredLighting",
        u"Window size",
        u"#RADIO[640x480|800x600|1024x768]%GamePlayWindowSize$",
        u"##",
        u"#TAB4",
        u"Macros",
        u"Keys that run a list of actions.",
        u"Key",
        u"#DUMMY%",
        u"",
        u"#DUMMY%",
        u"Shift",
        u"#DUMMY%",
        u"Alt",
        u"#DUMMY%",
        u"Ctrl",
        u"#DUMMY%",
        u"Actions",
        u"#DUMMY%",
        u"##",
        u"#TAB9",
        u"Filters",
        u"Speech you would rather not see.",
        u"Filter",
        u"#DUMMY%",
        u"Ignore",
        u"#DUMMY%",
        u"Guard",
        u"#DUMMY%",
        u"",
        u"#DUMMY%",
        u"#END",
    };
    // The file name repeats the name and language set above; it isn't derived from them, so change
    // them together.
    out.write("options.enu", fixtures::writeLanguageSection(d));
}

} // namespace mkworld
