// The property text of an object, as the server describes it: an overhead text of two centred lines,
// the object's title and below it, in brackets, its properties. It hangs over the object in the world
// or at the click point in its container window, and a newer one of the same object replaces it.
#pragma once

#include "windows/windows_bark_gump.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

class CItemPropGump : public CBarkGump {
public:
    static constexpr int32_t kMaxProperties = 10;

    // anchorGump is the open window that shows the object's parent, null for an object in the world;
    // see CreateItemPropGump for the case of an item whose window is not open.
    CItemPropGump(uint32_t titleId, CGump* anchorGump, CObj* object);

    void Draw(const plat::Rect& clip) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    bool IsItemPropGump() const override { return true; }
    void RenderText(uint16_t) override {}

    // Beyond the tenth, properties are dropped.
    void AddProperty(uint32_t textId, int16_t number);
    // The first length bytes of text, never more than text holds and up to a zero; a length of 0 or
    // less leaves no extra text.
    void SetExtraText(std::span<const uint8_t> text, int32_t length);
    // Composes, measures, journals and paints the two lines, and places the gump over its anchor.
    void Build();

    // The second line as Build composes it.
    std::u16string SecondLine() const;

    bool hasProperties = true;
    std::array<uint32_t, kMaxProperties> propertyIds{};
    std::array<int16_t, kMaxProperties> propertyNumbers{};
    int32_t propertyCount = 0;
    std::string extraText;
    bool hasExtraText = false;
    std::u16string title;
    bool built = false;
};

// The property text of the object, or null when the object lies in a container or on a mobile whose
// window is not open (then the rest of the message means nothing).
CItemPropGump* CreateItemPropGump(uint32_t titleId, CObj* object);
