// The plain picture gump and the sign reader.
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_art.h"
#include "render/render_display.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "render/render_sprites.h"
#include "windows/windows_container_gump.h"
#include "windows/windows_dumb_gump.h"
#include "windows/windows_sign_gump.h"

#include <algorithm>

namespace {

// Paints two simple gumps into frames of their own: a plain picture, which can show a world sprite
// instead, and a sign with its text. Frames are filled once, in the constructors. The picture's
// drawing works out its overlap with the clip in screen coordinates, and adds the manager's draw
// shift only when it writes to the back buffer. Signs can be found by their object, dragged with
// the left button and closed with the right.
bool meets(const plat::Rect& a, const plat::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

plat::Rect shifted(const plat::Rect& r, const CGumpManager::DrawShift& shift) {
    return {r.left + shift.dx, r.top + shift.dy, r.right + shift.dx, r.bottom + shift.dy};
}

} // namespace

CDumbGump::CDumbGump(int32_t x_, int32_t y_, int32_t, int32_t w, int32_t h, uint32_t artGraphic_,
                     const uint16_t* pixels, int32_t gumpArt)
    : CGump(x_, y_, 0, nullptr, 1, w, h), artGraphic(artGraphic_) {
    debugName = "dumb gump";
    artId = 0;
    // Rows are padded to a multiple of eight pixels: a width of 61 gives a pitch of 64.
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CDumbGump");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    if (pixels != nullptr) {
        // The source rows are packed while the frame's are padded, so each is copied separately:
        // at width 61, row 2 starts at 122 in the source and 128 in the frame.
        for (int32_t row = 0; row < height; ++row)
            std::copy_n(pixels + static_cast<size_t>(row) * static_cast<size_t>(width), width,
                        bitmap.pixels.begin() + static_cast<ptrdiff_t>(row) * pitch);
    }
    // The gump art is painted after the pixels, so it covers them where both are given.
    if (gumpArt >= 0)
        GumpArt::Draw(SpanCopy, static_cast<uint32_t>(gumpArt), 0, 0, bitmap.pixels.data(), bitmap.width,
                      bitmap.height);
}

void CDumbGump::Draw(const plat::Rect& clip) {
    if (visible == 0) return;
    int32_t sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    const plat::Rect rect{sx, sy, sx + width, sy + height};
    uint16_t* target = BackBufferPixels();
    if (target == nullptr || !meets(rect, clip)) return;
    const CGumpManager::DrawShift shift = CGumpManager::GetDrawShift();
    // Never empty, because rectangles that merely touch were already turned away by meets.
    const plat::Rect part{std::max(rect.left, clip.left), std::max(rect.top, clip.top),
                          std::min(rect.right, clip.right), std::min(rect.bottom, clip.bottom)};
    if (drawAsArt == 0) {
        const uint16_t* frame = CurrentFrame();
        if (frame == nullptr) return;
        BlitBuffer16Clipped(translucent != 0 ? SpanTranslucentTrans : SpanCopyTrans, FramePixels(frame),
                            shifted(part, shift), pitch, height, sx + shift.dx, sy + shift.dy, target,
                            BackBufferWidth(), BackBufferHeight());
        return;
    }
    const ArtRecord record = GetArtGraphic(artGraphic);
    if (record.empty()) return;
    // The world's draw target is borrowed for the one sprite and given back.
    const DrawTarget saved = g_DrawTarget;
    SetDrawTarget(target, BackBufferWidth());
    // Cut by the clip alone, not by part, so a sprite larger than the gump's width and height is
    // not trimmed to them.
    DrawRleSprite(SpanCopy, record, shifted(clip, shift), sx + shift.dx, sy + shift.dy);
    g_DrawTarget = saved;
}

plat::Rect SignTextArea(uint16_t art) {
    plat::Rect area{};
    GetContainerItemArea(art, &area.left, &area.top, &area.right, &area.bottom);
    return area;
}

CSignGump* CSignGump::FindForObject(const CObj* object) {
    // Without this test a null object would match a sign made with no object.
    if (object == nullptr) return nullptr;
    // The search runs from the top gump along next, so the first match is returned if several
    // signs share an object.
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next) {
        if (!g->IsSignGump()) continue;
        auto* sign = dynamic_cast<CSignGump*>(g);
        if (sign != nullptr && sign->object == object) return sign;
    }
    return nullptr;
}

CSignGump::CSignGump(int32_t x_, int32_t y_, uint16_t art, const char*, const char* text, CObj* object_)
    : CGump(x_, y_, 0, nullptr, 1, 0, 0), object(object_) {
    debugName = "sign gump";
    artId = art;
    GumpArt::GetSize(art, &width, &height);
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CSignGump");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    if (bitmap.pixels.empty()) return;
    GumpArt::Draw(SpanCopyTrans, art, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
    if (text == nullptr) return;
    const plat::Rect area = SignTextArea(art);
    // The area comes from a table lookup by art, so it is cut to the bitmap to keep the text
    // inside the frame.
    const plat::Rect clip{area.left, area.top, std::min<int32_t>(area.right, bitmap.width),
                          std::min<int32_t>(area.bottom, bitmap.height)};
    // The width counts both edge columns: left 10 and right 109 give 100.
    FontManager::DrawstringBuf(area.left, area.top, 1, 902, text, area.right - area.left + 1,
                               bitmap.pixels.data(), bitmap.width, clip, 0, 0, false);
}

bool CSignGump::IsPointInGump(int32_t px, int32_t py) {
    // The bounds and the frame must be checked before the pixel is read. A pixel of 0 is a
    // see-through part of the art and does not count as a hit.
    if (px < 0 || py < 0 || px >= width || py >= height || CurrentFrame() == nullptr) return false;
    return FramePixels(CurrentFrame())[static_cast<size_t>(py) * static_cast<size_t>(pitch) +
                                       static_cast<size_t>(px)] != 0;
}

void CSignGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(1);
    dragging = 1;
    // The grab point is kept in the sign's own coordinates and stays fixed during the drag.
    grabX = px;
    grabY = py;
}

void CSignGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = 0;
    MouseManager::ReleaseCaptureOf(this);
}

void CSignGump::HandleRButtonUp(int32_t, int32_t) {
    // The capture is released before the delete, after which no member may be used.
    MouseManager::ReleaseCaptureOf(this);
    delete this;
}

void CSignGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (dragging == 0) return;
    // Moves by the distance from the grab point: grabbed at x 20 with the pointer now at 35, the
    // sign shifts 15, which puts the grab point back under the pointer.
    Move(px - grabX, py - grabY, 1, nullptr, 1);
}
