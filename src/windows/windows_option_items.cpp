/*
 * Turns a numbered list of strings into option items that measure, draw, change, reset and store
 * themselves. ReadOptionsDescription walks the strings, and makeItem picks the class and loads the
 * current value, mostly through the shared services, which therefore have to be set first. A
 * reset, or a click on an item other than a colour, changes just the item's own value; Apply hands
 * it on to be stored. Drawing, heights and click rows build on the same label height, so a change
 * of layout has to be made in all three.
 */
#include "windows/windows_option_items.h"

#include "core/report_log.h"
#include "render/render_gump_art.h"
#include "render/render_hues.h"
#include "render/render_spans.h"
#include "render/render_text.h"
#include "render/render_unicode_font.h"
#include "windows/windows_options_gump.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The items call these functions without testing them, so they have to be filled in before a
// description is read or an item is used.
OptionServices g_Services;

constexpr int32_t kItemX = 70;
constexpr int32_t kLabelX = 96;
// Both widths end at the same right edge: 96 + 434 and 70 + 460 are both 530. Moving a text's
// start means changing its wrap as well.
constexpr int32_t kNarrowWrap = 434;
constexpr int32_t kWideWrap = 460;
constexpr int32_t kRowStep = 25;
constexpr uint32_t kArtCheckOn = 211, kArtCheckOff = 210, kArtSwatch = 212;
constexpr uint32_t kArtTrackLeft = 213, kArtTrack = 214, kArtTrackRight = 215, kArtThumb = 216;
constexpr uint32_t kArtChoiceOn = 209, kArtChoiceOff = 208;

// The options' text settings while alive; the earlier ones come back after.
class OptionTextStyle {
public:
    // Keeps the current settings before changing them; the destructor puts them back on every way
    // out of the block.
    OptionTextStyle()
        : font_(UnicodeGetFont()), space_(UnicodeGetSpaceWidth()), compact_(UnicodeGetCompact()) {
        UnicodeSetFont(0);
        UnicodeSetSpaceWidth(6);
        UnicodeSetCompact(0);
    }
    ~OptionTextStyle() {
        UnicodeSetFont(font_);
        UnicodeSetSpaceWidth(space_);
        UnicodeSetCompact(compact_);
    }
    // A copy would put the old settings back a second time, perhaps in the middle of other text
    // work.
    OptionTextStyle(const OptionTextStyle&) = delete;
    OptionTextStyle& operator=(const OptionTextStyle&) = delete;

private:
    int font_;
    int space_;
    uint8_t compact_;
};

void drawArt(const BitmapBuf& frame, uint32_t art, int32_t x, int32_t y) {
    GumpArt::Draw(SpanCopy, art, x, y, frame.pixels.data(), frame.width, frame.height);
}

// Measured at the narrow wrap even where the label is drawn at the wide one, so the parts below
// the label start at one offset in Draw, GetHeight and the click tests.
int32_t labelHeight(const OptionItem& item) {
    return OptionTextHeight(item.label, kNarrowWrap);
}

// One left end, three middle pieces and one right end; the loop in the slider's Draw has to lay
// the same three.
int32_t trackLength() {
    return GumpArt::Width(kArtTrackLeft) + 3 * GumpArt::Width(kArtTrack) + GumpArt::Width(kArtTrackRight);
}

// The right and bottom edges are outside: art 20 wide at 70 covers x from 70 to 89.
bool insideArt(uint32_t art, int32_t x, int32_t y, int32_t artX, int32_t artY) {
    return x >= artX && x < artX + GumpArt::Width(art) && y >= artY && y < artY + GumpArt::Height(art);
}

// The row of a choice column under y, clamped to the rows there are.
int32_t rowAt(const OptionItem& item, int32_t y, int32_t itemY, int32_t rows) {
    // With the item at 100 and a label 18 high, y = 170 gives 52 / 25 = row 2. A click on the
    // label gives row 0 and one below the rows gives the last. The inner max keeps the upper bound
    // from falling below 0, which std::clamp does not allow.
    return std::clamp((y - itemY - labelHeight(item)) / kRowStep, 0, std::max(rows - 1, 0));
}

void drawChoiceRow(const BitmapBuf& frame, int32_t y, bool chosen) {
    drawArt(frame, chosen ? kArtChoiceOn : kArtChoiceOff, kItemX, y);
}

// The default read for a reset: true when it differed and was taken.
template <class T> bool takeDefault(T* value, T fallback) {
    if (*value == fallback) return false;
    *value = std::move(fallback);
    return true;
}

// Each byte becomes one character. Going through unsigned char keeps 0xE9 at 0x00E9, where a
// signed char would give 0xFFE9. A null text gives an empty string.
std::u16string widen(const char* text) {
    std::u16string out;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return out;
}

} // namespace

void SetOptionServices(const OptionServices& services) {
    g_Services = services;
}
const OptionServices& GetOptionServices() {
    return g_Services;
}

int32_t OptionTextHeight(const std::u16string& text, int32_t wrap) {
    if (text.empty()) return 0;
    // The same style as in DrawOptionText; with another font or spacing the lines would break
    // elsewhere and the height would not fit the drawn text.
    OptionTextStyle style;
    int w = 0, h = 0, baseline = 0;
    UnicodeCalcInfoWrap(text.c_str(), wrap, &w, &h, &baseline);
    return h;
}

void DrawOptionText(const BitmapBuf& frame, const std::u16string& text, int32_t x, int32_t y, int32_t wrap,
                    bool centred) {
    if (text.empty() || frame.pixels.empty()) return;
    OptionTextStyle style;
    UnicodeDrawStringWrap(frame.pixels.data(), wrap, frame.width, text.c_str(), x, y, kOptionTextColour,
                          {0, 0, frame.width, frame.height}, centred ? 1 : 0);
}

// --- check box ----------------------------------------------------------------------------------

int32_t CheckboxOptionItem::GetHeight() const {
    return labelHeight(*this) + 1;
}
void CheckboxOptionItem::Draw(const BitmapBuf& frame, int32_t y) const {
    drawArt(frame, value != 0 ? kArtCheckOn : kArtCheckOff, kItemX, y);
    DrawOptionText(frame, label, kLabelX, y, kNarrowWrap);
}
void CheckboxOptionItem::Apply() {
    VHReport::message("CheckboxOptionItem::Apply: begin.\n");
    g_Services.setCheckbox(key.c_str(), value);
    // Just A to Z are lowered, by adding 32, so the comparison below accepts the key in any ASCII
    // case.
    std::u16string lower;
    for (char16_t c : key) lower.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
    // Ticked translates automatically, clear asks by click: from the value itself, so that a key
    // spelled in another case, whose default the tables do not find, cannot turn the flags round.
    if (lower == u"translationserverautomatic") g_Services.setTranslationFlags(value == 0, value != 0);
}
bool CheckboxOptionItem::OnClick(int32_t x, int32_t y, int32_t itemY) {
    // Just the box itself toggles, not the label. The art of the clear box sets the area in both
    // states, so ticking it does not shift where it can be hit.
    if (insideArt(kArtCheckOff, x, y, kItemX, itemY)) value = value != 0 ? 0 : 1;
    return false;
}
bool CheckboxOptionItem::ResetToDefault() {
    return takeDefault<uint8_t>(&value, g_Services.getCheckboxDefault(key.c_str()));
}

// --- colour -------------------------------------------------------------------------------------

int32_t ColorOptionItem::GetHeight() const {
    return labelHeight(*this) + 1;
}
void ColorOptionItem::Draw(const BitmapBuf& frame, int32_t y) const {
    drawArt(frame, kArtSwatch, kItemX, y);
    // A hue is shown by the first colour of its row. The low 14 bits hold the hue, counted from 1:
    // 0x8021 leaves 33, which is row 32. Other values are 16-bit colours as they stand.
    const uint16_t colour = isHue ? HueManager::HueRow((static_cast<int32_t>(value) & 0x3FFF) - 1)[0]
                                  : static_cast<uint16_t>(value);
    const int32_t w = GumpArt::Width(kArtSwatch), h = GumpArt::Height(kArtSwatch);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            const int32_t px = kItemX + c, py = y + r;
            // The pixels are written straight into the frame, so the part of the swatch outside it
            // has to be left out here.
            if (px < 0 || py < 0 || px >= frame.width || py >= frame.height) continue;
            // Pixels of 0 in the swatch art are the hole that the colour fills; the others are its
            // border and stay.
            if (GumpArt::GetPixel(kArtSwatch, c, r) != 0) continue;
            frame.pixels[static_cast<size_t>(py) * frame.width + static_cast<size_t>(px)] = colour;
        }
    DrawOptionText(frame, label, kLabelX, y, kNarrowWrap);
}
void ColorOptionItem::Apply() {
    VHReport::message("ColorOptionItem::Apply: begin.\n");
    StoreOptionColour(key.c_str(), value);
}
// With a picker already open, a click anywhere on the item asks for the picker of this key, not
// just one on the swatch. The item's value is not changed here.
bool ColorOptionItem::OnClick(int32_t x, int32_t y, int32_t itemY) {
    if (IsOptionColourPickerOpen() || insideArt(kArtSwatch, x, y, kItemX, itemY))
        OpenOptionColourPicker(key.c_str(), isHue);
    return false;
}
bool ColorOptionItem::ResetToDefault() {
    return takeDefault<uint32_t>(&value, g_Services.getColourDefault(key.c_str()));
}

// --- slider -------------------------------------------------------------------------------------

int32_t SliderOptionItem::GetHeight() const {
    return labelHeight(*this) + 21;
}
void SliderOptionItem::Draw(const BitmapBuf& frame, int32_t y) const {
    DrawOptionText(frame, label, kItemX, y, kWideWrap);
    const int32_t trackY = y + labelHeight(*this);
    int32_t x = kItemX;
    drawArt(frame, kArtTrackLeft, x, trackY);
    x += GumpArt::Width(kArtTrackLeft);
    for (int i = 0; i < 3; ++i, x += GumpArt::Width(kArtTrack)) drawArt(frame, kArtTrack, x, trackY);
    drawArt(frame, kArtTrackRight, x, trackY);
    x += GumpArt::Width(kArtTrackRight);
    const std::string digits = std::to_string(value);
    // Digits and the minus sign are plain ASCII, so each byte can be widened as it is.
    DrawOptionText(frame, std::u16string(digits.begin(), digits.end()), x + 6, trackY, kWideWrap);
    // An empty range has no thumb travel: the thumb stays at the track's start.
    const int32_t range = maximum - minimum;
    const int32_t travel = trackLength() - GumpArt::Width(kArtThumb);
    // Multiplied before dividing, as whole numbers would lose the fraction: 25 of 100 over a
    // travel of 180 gives 4500 / 100 = 45, while 25 / 100 first would give 0. The clamp keeps a
    // value outside the range on the track.
    const int32_t offset = range > 0 ? std::clamp(value - minimum, 0, range) * travel / range : 0;
    drawArt(frame, kArtThumb, kItemX + offset, trackY);
}
// Turns a place on the track into a value. For 0 to 100 on a track 200 long, x = 120 gives 100 *
// 50 / 200 = 25. Draw then puts a thumb 20 wide at 70 + 45 = 115, so it lies under the pointer.
// Left of the track gives the minimum, right of it the maximum.
int32_t SliderOptionItem::ValueAt(int32_t x) const {
    const int32_t length = std::max(trackLength(), 1);
    if (x < kItemX + 1) return minimum;
    if (x < kItemX + length) return minimum + (maximum - minimum) * (x - kItemX) / length;
    return maximum;
}
void SliderOptionItem::Apply() {
    VHReport::message("SliderOptionItem::Apply: begin.\n");
    g_Services.setSlider(key.c_str(), value);
}
// The height of the click plays no part, so one on the label sets the value too.
bool SliderOptionItem::OnClick(int32_t x, int32_t, int32_t) {
    value = ValueAt(x);
    return true;
}
bool SliderOptionItem::ResetToDefault() {
    return takeDefault<int32_t>(&value, g_Services.getSliderDefault(key.c_str()));
}

// --- unicode font -------------------------------------------------------------------------------

int32_t UnifontOptionItem::GetHeight() const {
    // Three rows of 25 and one pixel more, below the label.
    return labelHeight(*this) + 76;
}
void UnifontOptionItem::Draw(const BitmapBuf& frame, int32_t y) const {
    DrawOptionText(frame, label, kItemX, y, kWideWrap);
    const int32_t textX = 76 + GumpArt::Width(kArtChoiceOff);
    for (int32_t font = 0; font < 3; ++font) {
        const int32_t rowY = y + labelHeight(*this) + font * kRowStep;
        drawChoiceRow(frame, rowY, font == value);
        // Each sample is drawn in the font it offers. DrawOptionText would not do here, because it
        // switches to font 0. The old font is put back after each row.
        const int oldFont = UnicodeGetFont();
        UnicodeSetFont(font);
        UnicodeDrawString(frame.pixels.data(), frame.width, u"This Font", textX, rowY, kOptionTextColour,
                          {0, 0, frame.width, frame.height});
        UnicodeSetFont(oldFont);
    }
}
void UnifontOptionItem::Apply() {
    VHReport::message("UnifontOptionItem::Apply: begin.\n");
    g_Services.setUnifont(key.c_str(), value);
}
bool UnifontOptionItem::OnClick(int32_t, int32_t y, int32_t itemY) {
    value = rowAt(*this, y, itemY, 3);
    return true;
}
bool UnifontOptionItem::ResetToDefault() {
    return takeDefault<int32_t>(&value, g_Services.getUnifontDefault(key.c_str()));
}

// --- radio --------------------------------------------------------------------------------------

int32_t RadioOptionItem::GetHeight() const {
    // Four choices take 100 pixels below the label, plus one.
    return labelHeight(*this) + kRowStep * static_cast<int32_t>(choices.size()) + 1;
}
void RadioOptionItem::Draw(const BitmapBuf& frame, int32_t y) const {
    DrawOptionText(frame, label, kItemX, y, kWideWrap);
    const int32_t textX = 76 + GumpArt::Width(kArtChoiceOff);
    for (size_t i = 0; i < choices.size(); ++i) {
        const int32_t rowY = y + labelHeight(*this) + static_cast<int32_t>(i) * kRowStep;
        // The choice is kept as text and not as a row number, so two choices with the same text
        // would both be marked.
        drawChoiceRow(frame, rowY, choices[i] == value);
        DrawOptionText(frame, choices[i], textX, rowY, kWideWrap);
    }
}
void RadioOptionItem::Apply() {
    VHReport::message("RadioOptionItem::Apply: begin.\n");
    g_Services.setRadio(key.c_str(), value.c_str());
}
bool RadioOptionItem::OnClick(int32_t, int32_t y, int32_t itemY) {
    // Without choices there is no row to take, and the value stays as it was.
    if (!choices.empty())
        value = choices[static_cast<size_t>(rowAt(*this, y, itemY, static_cast<int32_t>(choices.size())))];
    return true;
}
bool RadioOptionItem::ResetToDefault() {
    std::u16string d = widen(g_Services.getRadioDefault(key.c_str()));
    // A default that is not among the choices gives way to the first one, so that a reset leaves a
    // row marked. With no choices the default is taken as it is.
    if (std::find(choices.begin(), choices.end(), d) == choices.end() && !choices.empty()) d = choices[0];
    return takeDefault(&value, std::move(d));
}

// --- the description ----------------------------------------------------------------------------

namespace {

bool startsWith(const std::u16string& s, std::u16string_view prefix) {
    return s.size() >= prefix.size() && std::u16string_view(s).substr(0, prefix.size()) == prefix;
}

// The key is what follows the first percent sign: "#SLIDER[0-10]%Volume" gives "Volume". Without a
// sign it is empty.
std::u16string keyOf(const std::u16string& type) {
    const size_t percent = type.find(u'%');
    return percent == std::u16string::npos ? std::u16string() : type.substr(percent + 1);
}

// Reads digits up to the first other character, so "10-50" from 0 gives 10, and no digits give 0.
// The sum is held in 64 bits and capped at each step, so a long number ends at INT32_MAX without
// overflowing.
int32_t digitsAt(const std::u16string& s, size_t from) {
    int64_t value = 0;
    for (size_t i = from; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (s[i] - u'0'), INT32_MAX);
    return static_cast<int32_t>(value);
}

// The bracketed part of "#KIND[...]%key", or empty.
std::u16string bracketed(const std::u16string& type) {
    const size_t open = type.find(u'[');
    // The closing bracket is looked for after the opening one, so a stray one before it cannot
    // make the length negative.
    const size_t close = type.find(u']', open == std::u16string::npos ? 0 : open);
    if (open == std::u16string::npos || close == std::u16string::npos) return {};
    return type.substr(open + 1, close - open - 1);
}

// Picks the class by the start of the type. A check box or colour with an unknown key becomes a
// dummy on tab -1, which the reader drops before going on; an unknown type returns null with an
// error, which ends the reading.
std::unique_ptr<OptionItem> makeItem(int32_t tab, const std::u16string& label, const std::u16string& type,
                                     std::string* error) {
    const std::u16string key = keyOf(type);
    if (startsWith(type, u"#CHECKBOX")) {
        if (!g_Services.isCheckbox(key.c_str())) return std::make_unique<DummyOptionItem>(-1, label, key);
        auto item = std::make_unique<CheckboxOptionItem>(tab, label, key);
        item->value = g_Services.getCheckbox(key.c_str());
        return item;
    }
    if (startsWith(type, u"#COLOR") || startsWith(type, u"#HUE")) {
        if (!g_Services.isColour(key.c_str())) return std::make_unique<DummyOptionItem>(-1, label, key);
        auto item = std::make_unique<ColorOptionItem>(tab, label, key);
        item->isHue = startsWith(type, u"#HUE");
        item->value = LoadOptionColour(key.c_str());
        return item;
    }
    if (startsWith(type, u"#RADIO")) {
        auto item = std::make_unique<RadioOptionItem>(tab, label, key);
        const std::u16string inner = bracketed(type);
        size_t from = 0;
        // The test lets from equal the size, so a closing bar adds an empty choice: "A|B|" gives
        // "A", "B" and "". Empty brackets give no choices at all.
        while (from <= inner.size() && !inner.empty()) {
            const size_t bar = inner.find(u'|', from);
            const size_t end = bar == std::u16string::npos ? inner.size() : bar;
            // Tested before adding, so a list that is exactly full brings no warning.
            if (item->choices.size() == RadioOptionItem::kMaxChoices) {
                VHReport::warning(
                    "OptionsGump: a choice item holds at most 12 choices; the rest are dropped.");
                break;
            }
            item->choices.push_back(inner.substr(from, end - from));
            if (bar == std::u16string::npos) break;
            from = bar + 1;
        }
        item->value = widen(g_Services.getRadio(key.c_str()));
        // A stored value that is no longer among the choices is replaced by the first, else no row
        // would be marked.
        if (std::find(item->choices.begin(), item->choices.end(), item->value) == item->choices.end())
            item->value = item->choices.empty() ? std::u16string() : item->choices[0];
        return item;
    }
    if (startsWith(type, u"#UNIFONT")) {
        auto item = std::make_unique<UnifontOptionItem>(tab, label, key);
        // The three rows drawn are fonts 0 to 2, so a stored number outside them is pulled to the
        // nearest.
        item->value = std::clamp(g_Services.getUnifont(key.c_str()), 0, 2);
        return item;
    }
    if (startsWith(type, u"#SLIDER")) {
        auto item = std::make_unique<SliderOptionItem>(tab, label, key);
        const std::u16string inner = bracketed(type);
        // "5-50" splits at the dash into 5 and 50. As the dash separates, a bound cannot be
        // negative. Without a dash both bounds are equal and the slider has an empty range.
        const size_t dash = inner.find(u'-');
        item->minimum = digitsAt(inner, 0);
        item->maximum = dash == std::u16string::npos ? item->minimum : digitsAt(inner, dash + 1);
        // Bounds given the wrong way round are swapped, as the clamp below needs the lower one
        // first.
        if (item->maximum < item->minimum) std::swap(item->minimum, item->maximum);
        item->value = std::clamp(g_Services.getSlider(key.c_str()), item->minimum, item->maximum);
        return item;
    }
    if (startsWith(type, u"#DUMMY")) return std::make_unique<DummyOptionItem>(tab, label, key);
    *error = "unknown item type";
    return nullptr;
}

} // namespace

// String 0 is the restart message. From 1 on, a tab header takes four strings (##, #TAB with its
// digit, title, text) and an item two (label, type): after a header at 1 to 4, the first item is
// at 5 and 6. Pointers from earlier calls are used after later ones, so the source must keep its
// strings in place. What was read before an error is kept.
OptionsDescription ReadOptionsDescription(const DescriptionString& str) {
    OptionsDescription out;
    if (const std::u16string* restart = str(0)) out.restartMessage = *restart;
    int32_t tab = -1;
    for (int32_t n = 1;;) {
        const std::u16string* first = str(n);
        // A missing string ends the description just as #END does, without an error.
        if (first == nullptr || *first == u"#END") break;
        if (*first == u"##") {
            const std::u16string* tabLine = str(n + 1);
            // The length is tested before the fifth character is read. One digit counts, so tabs
            // run from 0 to 9.
            if (tabLine == nullptr || !startsWith(*tabLine, u"#TAB") || tabLine->size() < 5 ||
                (*tabLine)[4] < u'0' || (*tabLine)[4] > u'9') {
                out.error = "a tab header without its tab number";
                break;
            }
            const std::u16string* title = str(n + 2);
            const std::u16string* text = title != nullptr ? str(n + 3) : nullptr;
            if (text == nullptr) {
                out.error = "a tab header without its title or text";
                break;
            }
            // Set once all four strings are there, so a broken header leaves the titles and texts
            // read before it untouched.
            tab = (*tabLine)[4] - u'0';
            out.titles[static_cast<size_t>(tab)] = *title;
            out.texts[static_cast<size_t>(tab)] = *text;
            n += 4;
            continue;
        }
        if (tab < 0) {
            out.error = "an item before any tab";
            break;
        }
        const std::u16string* type = str(n + 1);
        // A label with no type after it ends the reading without an error.
        if (type == nullptr) break;
        std::unique_ptr<OptionItem> item = makeItem(tab, *first, *type, &out.error);
        if (item == nullptr) break;
        // Check boxes and colours of keys the tables do not know are not made.
        if (item->tab >= 0) out.items.push_back(std::move(item));
        // Dropped items are stepped over too, or their type string would be read as the next
        // label.
        n += 2;
    }
    if (!out.error.empty())
        VHReport::warning("OptionsGump: the options description ends early: %s", out.error.c_str());
    return out;
}
