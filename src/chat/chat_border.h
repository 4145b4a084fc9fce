// The chat family's border piece: one gump art tiled along a horizontal or vertical edge.
#pragma once

#include "gump/gump.h"
#include "gump/gump_chat_family.h"

#include <cstdint>

class CChatBorder : public CGump, public ChatFamilyOps {
public:
    // A 1 x 1 piece at 0, 0 under the parent until SetGeometry shapes it.
    explicit CChatBorder(CGump* parent);

    // length is the height of a vertical piece, the width of a horizontal one; the other side is
    // the art's. The last tile is cut at the end.
    void SetGeometry(bool vertical, uint32_t art, int32_t x, int32_t y, int32_t length);

    bool IsChatControl() const override { return true; }
    bool HasTransparentKey() const override { return false; }
};

class CGMChatBorder : public CChatBorder {
public:
    explicit CGMChatBorder(CGump* parent) : CChatBorder(parent) {}
    bool IsChatControl() const override { return false; }
    bool IsGMChatControl() const override { return true; }
};
