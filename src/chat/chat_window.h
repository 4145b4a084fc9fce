// What the family's top-level windows share: they have no look of their own but their children
// (their own frame shows only while minimised), and they are hit where a child is. The saved
// background already spans the children (CGump::SaveBackground).
#pragma once

#include "gump/gump.h"
#include "gump/gump_chat_family.h"

#include <cstdint>

class CChatWindowGump : public CGump, public ChatFamilyOps {
public:
    CChatWindowGump(int32_t x, int32_t y, int32_t width, int32_t height);

    CGump* GetGumpAt(int32_t x, int32_t y, CGump* skip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void Draw(const plat::Rect& clip) override;
    bool IsChatControl() const override { return true; }
    bool HasTransparentKey() const override { return false; }
};
