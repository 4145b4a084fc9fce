// The resize frame: a white outline, two pixels thick, laid over a window whose resize button was
// pressed. It follows the pointer within the window's limits and hands the final size to the
// window's Resize at the next left-button release; the window keeps its old size until then.
#pragma once

#include "gump/gump.h"
#include "gump/gump_helpers.h"

#include <array>
#include <cstdint>

class CDumbGump;

class CResizeGump : public CGump {
public:
    CResizeGump(int32_t x, int32_t y, int32_t width, int32_t height, int32_t minWidth, int32_t minHeight,
                int32_t maxWidth, int32_t maxHeight, CGump* target, int32_t mode);

    void SaveBackground(const plat::Rect& clip) override;
    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t px, int32_t py) override { return HitTestNever(px, py); }
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t, int32_t) override {}
    void HandleMouseDrag(int32_t x, int32_t y) override;
    bool IsDisposable() const override { return false; }

    int32_t OutlineWidth() const { return outlineWidth_; }
    int32_t OutlineHeight() const { return outlineHeight_; }

private:
    void sizeTo(int32_t x, int32_t y);

    int32_t outlineWidth_ = 0;
    int32_t outlineHeight_ = 0;
    int32_t minWidth_ = 0;
    int32_t minHeight_ = 0;
    int32_t maxWidth_ = 0;
    int32_t maxHeight_ = 0;
    CGump* target_ = nullptr;
    int32_t mode_ = 0;
    // Top, right, bottom, left.
    std::array<CDumbGump*, 4> edges_{};
};

// Registers the outline with the resize buttons' callbacks.
void InstallResizeFrame();
