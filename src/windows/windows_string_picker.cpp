// The menu of texts: a centred modal box with the question, one check box per entry (acting as
// radio buttons), Cancel and OK. Cancel, a right click and OK with a choice each answer once.
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "render/render_display.h"
#include "windows/windows_pickers.h"

#include <algorithm>

namespace {

// Builds a modal menu sized to its wrapped texts and sends the chosen entry to the server. The
// constructor measures the question and entries, draws them into its own frame and adds a toggle
// for each entry. OnChildKey keeps at most one toggle on, and Ok looks for it when the answer is
// due. The toggles and graphics lists run in parallel, so one index serves both.
constexpr uint16_t kTextHue = 902;
constexpr int32_t kQuestionWidth = 360;
// Entries are measured and drawn with this same width; if the two differed, row heights would no
// longer match the wrapped text.
constexpr int32_t kEntryWidth = 330;

// A text that can't be measured counts as 0 high, so its row takes only the 6-pixel gap.
int32_t wrappedHeight(const std::string& text, int32_t wrapWidth) {
    int w = 0, h = 0, baseline = 0;
    return FontManager::CalcInfoWrap(1, text.c_str(), wrapWidth, 0, &w, &h, &baseline) ? h : 0;
}

void sendMenuAnswer(uint32_t serial, uint16_t menuId, uint16_t index, uint16_t graphic) {
    // Without a connection nothing is sent, yet the callers still close the window.
    if (g_pClientSock == nullptr) return;
    MessageBuffer answer;
    PacketManager::SendItemMenuResponse(answer, serial, menuId, index, graphic, 0);
    g_pClientSock->Send(answer);
}

} // namespace

CStringPickerGump::CStringPickerGump(const std::string& question, uint32_t menuSerial, uint16_t id,
                                     const std::vector<MenuEntry>& items)
    : CGump(0, 0, 0, nullptr, 1, 0, 0), serial(menuSerial), menuId(id) {
    debugName = "stringpicker gump";
    artId = static_cast<int32_t>(kArt);
    // Entries beyond kMaxEntries are left out, and so can't be chosen.
    const size_t count = std::min(items.size(), kMaxEntries);
    const int32_t questionHeight = wrappedHeight(question, kQuestionWidth);
    std::vector<int32_t> heights;
    width = kWidth;
    // The 106 covers the 36 pixels above the rows and 70 below them. A question 20 high with two
    // 18-pixel entries gives 20 + 106 + 24 + 24 = 174, with rows at 56 and 80 and buttons at 130.
    height = questionHeight + 106;
    for (size_t i = 0; i < count; ++i) {
        heights.push_back(wrappedHeight(items[i].text, kEntryWidth));
        height += heights.back() + 6;
        graphics.push_back(items[i].graphic);
    }
    // The row length is rounded up to a multiple of 8: 401 becomes 408, and 400 stays.
    pitch = (width + 7) / 8 * 8;
    // Centring needs the final height, so it waits until the entries are measured.
    x = (g_GameAreaWidth - width) / 2;
    y = (g_GameAreaHeight - height) / 2;
    AllocateFrame(0, "stringpicker framedata");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    const plat::Rect all{0, 0, bitmap.width, bitmap.height};
    // Without a frame only the drawing is skipped; the toggles and buttons are still made.
    if (!bitmap.pixels.empty()) {
        FillFrameWithGumpArtBox(kArt, bitmap, false);
        FontManager::DrawstringBuf(20, 16, 1, kTextHue, question.c_str(), kQuestionWidth,
                                   bitmap.pixels.data(), bitmap.width, all, 0, 0, false);
    }
    int32_t rowY = questionHeight + 36;
    for (size_t i = 0; i < count; ++i) {
        auto* toggle = new CToggleControlGump(20, rowY, this, 5002, 5003, 1, kTextHue, "", false, 5002, 5003);
        CGumpManager::AddGump(toggle, this, 0);
        toggles.push_back(toggle);
        if (!bitmap.pixels.empty())
            FontManager::DrawstringBuf(50, rowY + 2, 1, kTextHue, items[i].text.c_str(), kEntryWidth,
                                       bitmap.pixels.data(), bitmap.width, all, 0, 0, false);
        rowY += heights[i] + 6;
    }
    CGumpManager::AddGump(
        new CButtonGump(40, height - 44, this, CButtonGump::kPush, 0, Cancel, 5200, 5201, 0), this, 0);
    CGumpManager::AddGump(new CButtonGump(160, height - 44, this, CButtonGump::kPush, 0, Ok, 5042, 5043, 0),
                          this, 0);
    CGumpManager::SetModalGump(this);
}

CStringPickerGump::~CStringPickerGump() {
    // The modal place is given up only if this window still holds it, so another modal window
    // isn't displaced.
    if (CGumpManager::GetModalGump() == this) CGumpManager::SetModalGump(nullptr);
}

bool CStringPickerGump::IsPointInGump(int32_t px, int32_t py) {
    return IsOnOpaquePixel(this, px, py);
}

void CStringPickerGump::HandleLButtonDown(int32_t px, int32_t py) {
    PressPicker(this, clicks, px, py);
}

void CStringPickerGump::HandleLButtonUp(int32_t, int32_t) {
    clicks.Release();
    MouseManager::ReleaseCaptureOf(this);
}

void CStringPickerGump::HandleRButtonUp(int32_t, int32_t) {
    // The capture goes first, because Cancel deletes the window.
    MouseManager::ReleaseCaptureOf(this);
    Cancel(this);
}

void CStringPickerGump::Tick() {
    clicks.Tick();
}

void CStringPickerGump::OnChildKey(CGump* child) {
    const auto found = std::find(toggles.begin(), toggles.end(), child);
    if (found == toggles.end()) return;
    CToggleControlGump* clicked = *found;
    // The toggle has flipped by the time this runs, so being off means the chosen entry was
    // clicked again.
    if (!clicked->isOn) {
        // A radio button stays on when clicked again.
        clicked->isOn = true;
        clicked->Draw();
        return;
    }
    for (CToggleControlGump* other : toggles) {
        if (other == clicked || !other->isOn) continue;
        other->isOn = false;
        other->Draw();
    }
}

void CStringPickerGump::Ok(CGump* window) {
    auto* picker = static_cast<CStringPickerGump*>(window);
    for (size_t i = 0; i < picker->toggles.size(); ++i) {
        if (!picker->toggles[i]->isOn) continue;
        // Positions are sent counting from 1, since Cancel answers with 0: the third entry goes
        // out as 3.
        sendMenuAnswer(picker->serial, picker->menuId, static_cast<uint16_t>(i + 1), picker->graphics[i]);
        delete picker;
        return;
    }
    // With no choice made nothing is sent and the picker stays open.
    CGumpManager::CreateWaitingGump("Must choose one to continue.", nullptr, 0, 0, 0);
}

void CStringPickerGump::Cancel(CGump* window) {
    auto* picker = static_cast<CStringPickerGump*>(window);
    sendMenuAnswer(picker->serial, picker->menuId, 0, 0);
    delete picker;
}
