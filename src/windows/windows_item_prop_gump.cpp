// Item property texts: built from the server's list of text ids, then drawn and timed as an overhead
// text of their own object.
#include "windows/windows_item_prop_gump.h"

#include "core/config_file.h"
#include "core/language_manager.h"
#include "core/time_source.h"
#include "core/wide_string.h"
#include "gump/gump_input_gump.h"
#include "gump/gump_manager.h"
#include "render/render_text.h"
#include "windows/windows_journal.h"
#include "world/world_object.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kPropertyHue = 1153;
constexpr uint32_t kExtraTextLabel = 1037009;
constexpr uint32_t kNoPropertiesText = 1038000;
constexpr int32_t kSecondLineRow = 18;
constexpr int32_t kTitleRows = 36;
constexpr int32_t kSideMargin = 4;
constexpr uint16_t kOutlineColour = 1;

// The null test matters because a std::u16string may not be built from a null pointer; such a text
// counts as empty.
std::u16string localised(uint32_t id) {
    WideString text;
    LanguageManager::GetString(text, static_cast<int32_t>(id));
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

// A null anchor alone proves nothing, since an object in the world has none either; it takes a
// parent as well to mean that the window is closed.
bool inClosedWindow(const CObj* object, CGump* anchor) {
    return object->IsDynamic() && object->parent != nullptr && anchor == nullptr;
}

} // namespace

CItemPropGump::CItemPropGump(uint32_t titleId, CGump* anchorGump_, CObj* object) : CBarkGump(object) {
    debugName = "item prop gump";
    propertyNumbers.fill(-1);
    title = localised(titleId);
    // The narrow copy keeps one char per unit: units below 0x100 keep their low byte and others
    // become a question mark.
    for (const char16_t unit : title) text += static_cast<char>(unit < 0x100 ? unit : '?');
    hue = kPropertyHue;
    anchorGump = anchorGump_;
    // One property text per object: the newer replaces the older.
    for (CBarkGump* b = object != nullptr ? object->TextChain() : nullptr; b != nullptr; b = b->GetOlder()) {
        // The flag is put back to its earlier value, not to false, so a deletion already under way
        // keeps it set. The break is needed because b is gone and the loop step would read it.
        if (!b->IsItemPropGump()) continue;
        const bool was = g_DeletingObjectTexts;
        g_DeletingObjectTexts = true;
        delete b;
        g_DeletingObjectTexts = was;
        break;
    }
    // Linking comes after the search, or the loop could meet this gump in the chain and delete it.
    if (object != nullptr) linkIntoChain();
    ownerAnchor(&anchorX, &anchorY);
    // The size is not known before Build, so the gump starts at the bare anchor point and is
    // centred there later.
    x = desiredX = anchorX;
    y = desiredY = anchorY;
    UpdateStackPosition();
    SetTiming(g_TimeSource(), BarkLifetime(0));
    CGumpManager::AddGump(this, nullptr, 0);
}

void CItemPropGump::AddProperty(uint32_t textId, int16_t number) {
    if (propertyCount >= kMaxProperties) return;
    propertyIds[static_cast<size_t>(propertyCount)] = textId;
    // The value -1 stands for no number, and SecondLine then writes the property's text alone.
    propertyNumbers[static_cast<size_t>(propertyCount)] = number;
    ++propertyCount;
}

void CItemPropGump::SetExtraText(std::span<const uint8_t> bytes, int32_t length) {
    extraText.clear();
    // The flag follows the length, not the content: bytes that begin with a zero give an empty
    // text, yet SecondLine still writes the label.
    hasExtraText = length > 0;
    if (!hasExtraText) return;
    // The length is the server's word; the bytes it sent are all there is.
    const std::span<const uint8_t> held = bytes.first(std::min(bytes.size(), static_cast<size_t>(length)));
    const auto end = std::find(held.begin(), held.end(), uint8_t{0});
    extraText.assign(held.begin(), end);
}

// Two properties "A" with 5 and "B" with -1 give "[A: 5/B]"; an extra text goes before the bracket
// with its label. An empty list leaves the brackets out, while hasProperties false puts the fixed
// text for no properties inside them.
std::u16string CItemPropGump::SecondLine() const {
    std::u16string line;
    if (hasExtraText) {
        line += localised(kExtraTextLabel) + u" ";
        // The step through unsigned char keeps high bytes positive: where char is signed, 0xE9
        // would otherwise become 0xFFE9.
        for (const char c : extraText) line += static_cast<char16_t>(static_cast<unsigned char>(c));
        line += u" ";
    }
    if (propertyCount == 0 && hasProperties) return line;
    line += u"[";
    if (!hasProperties) {
        line += localised(kNoPropertiesText);
    } else {
        for (int32_t i = 0; i < propertyCount; ++i) {
            if (i > 0) line += u"/";
            line += localised(propertyIds[static_cast<size_t>(i)]);
            const int16_t number = propertyNumbers[static_cast<size_t>(i)];
            if (number != -1) {
                const std::string digits = std::to_string(number);
                line += u": " + std::u16string(digits.begin(), digits.end());
            }
        }
    }
    return line + u"]";
}

// Runs after AddProperty and SetExtraText, whose data it reads only here. Each call journals the
// lines and lifts the older texts again, so a gump needs it once.
void CItemPropGump::Build() {
    const int previousFont = UnicodeGetFont();
    UnicodeSetFont(g_ConfigOptions.barkFontNumber);
    int tw = 0, th = 0, lw = 0, lh = 0, baseline = 0;
    UnicodeCalcInfo(title.c_str(), &tw, &th, &baseline);
    const std::u16string line = SecondLine();
    UnicodeCalcInfo(line.c_str(), &lw, &lh, &baseline);
    const int32_t w = std::max(tw, lw) + kSideMargin;
    const int32_t h = kTitleRows + std::max(lh, 0);

    TextManager::AddUnicodeJournalText(title.c_str(), hue);
    if (!line.empty()) TextManager::AddUnicodeJournalText(line.c_str(), hue);
    // The speaker is global, so it is reset here to keep the next text from taking over one set
    // for this text.
    TextManager::Speaker() = JournalSpeaker{};

    width = pitch = w;
    height = h;
    if (uint16_t* frame = AllocateFrame(0, "framedata for CItemPropGump")) {
        uint16_t* pixels = FramePixels(frame);
        std::fill_n(pixels, static_cast<size_t>(w) * static_cast<size_t>(h), uint16_t{0});
        const plat::Rect all{0, 0, w, h};
        UnicodeDrawString(pixels, pitch, title.c_str(), w / 2 - tw / 2, 0, BarkUnicodeColour(hue), all);
        // Colour codes are switched on for the second line only; the setting is global and goes
        // back to its old value afterwards.
        const int32_t codes = UnicodeColorCodes;
        UnicodeColorCodes = 1;
        UnicodeDrawString(pixels, pitch, line.c_str(), w / 2 - lw / 2, kSecondLineRow,
                          g_ConfigOptions.use565 ? 0xFFFF : 0x7FFF, all);
        UnicodeColorCodes = codes;
        DrawTextOutline(pixels, w, h, kOutlineColour);
    }
    UnicodeSetFont(previousFont);

    // Hangs centred over its anchor; the object's older texts move up over it.
    desiredX = anchorX - w / 2;
    desiredY = anchorY - h;
    clampIntoBounds();
    for (CBarkGump* b = older; b != nullptr; b = b->older) {
        // desiredY may go below zero and keeps the full offset, while y, the place shown, stops at
        // the top edge.
        b->desiredY -= h;
        b->y = std::max(b->desiredY, 0);
    }
    built = true;
    UpdateStackPosition();
}

void CItemPropGump::Draw(const plat::Rect& clip) {
    if (built) CBarkGump::Draw(clip);
}

void CItemPropGump::HandleRButtonUp(int32_t, int32_t) {
    CloseGumpCallback(this);
}

// The gump has already registered itself with the gump manager when it is returned; the caller
// fills it and then calls Build, without which Draw shows nothing.
CItemPropGump* CreateItemPropGump(uint32_t titleId, CObj* object) {
    if (object == nullptr) return nullptr;
    CGump* anchor = FindParentObjectGump(object);
    if (inClosedWindow(object, anchor)) return nullptr;
    return new CItemPropGump(titleId, anchor, object);
}
