// The secure trade window and what the partner's going means for it.
#include "windows/windows_trade_gump.h"

#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "net/client_sock.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "windows/windows_container_gump.h"
#include "windows/windows_object_windows.h"
#include "world/world_items.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <algorithm>

namespace {

constexpr uint32_t kArt = 2150, kPaneArt = 82;
constexpr uint32_t kBoxOff = 2151, kBoxOffHover = 2152, kBoxOn = 2153, kBoxOnHover = 2154;
constexpr int32_t kFont = 1, kHue = 902;
constexpr uint8_t kCancel = 1, kAccept = 2;

// Gives null when the serial names no object or one that is not a container. The trade window
// still opens then, so users of a pane must check it.
CContainerGump* makePane(CTradeGump* trade, uint32_t serial, int32_t x, int32_t y, bool own) {
    CObj* const object = CObjectManager::FindObject(serial);
    if (object == nullptr || !object->IsContainer()) return nullptr;
    int32_t w = 0, h = 0;
    GumpArt::GetSize(kPaneArt, &w, &h);
    auto* pane = new CContainerGump(x, y, trade, object, 1, w, h, static_cast<int32_t>(kPaneArt));
    pane->tradeWindow = trade;
    pane->ownOfferPane = own;
    CGumpManager::AddGump(pane, trade, 0);
    return pane;
}

// The hover arts and the disabled state are set after construction, so the box is drawn once more
// at the end to show them.
CToggleControlGump* makeBox(CTradeGump* trade, int32_t x, int32_t y, bool disabled) {
    auto* box = new CToggleControlGump(x, y, trade, kBoxOff, kBoxOn, kFont, kHue, "", false, kBoxOff, kBoxOn);
    box->artHoverOff = kBoxOffHover;
    box->artHoverOn = kBoxOnHover;
    box->disabled = disabled;
    CGumpManager::AddGump(box, trade, 0);
    box->Draw();
    return box;
}

bool connectionUp() {
    return g_pClientSock != nullptr && g_pClientSock->IsOpen();
}

// For an accept, first is 1 to agree and 0 to withdraw; a cancel sends both values as zero.
void sendTrade(uint8_t action, uint32_t container, uint32_t first, uint32_t second) {
    MessageBuffer message;
    PacketManager::SendSecureTrade(message, action, container, first, second);
    SendOnMainConnection(message);
}

// Takes a pane down together with its container. The validity test covers a pane that has already
// been deleted. The container is fetched before the pane's owner is cleared, and its link to the
// pane is cleared before the pane is deleted, so neither is left pointing at the other.
void releasePane(CContainerGump* pane) {
    if (pane == nullptr || !VH_GUMP_VALID(pane)) return;
    CContainerObj* const container = pane->Container();
    // The pane releases the contents; the trade container itself goes with the trade.
    pane->owner = nullptr;
    if (container != nullptr) {
        container->ReleaseContents();
        container->SetOpenGump(nullptr);
        CObjectManager::ReleaseObject(container);
    }
    delete pane;
}

} // namespace

CTradeGump::CTradeGump(CObj* partner, uint32_t ownContainerSerial, uint32_t partnerContainerSerial,
                       const char* name)
    : CGump(0, 0, 0, partner, 1, 0, 0) {
    debugName = "trade gump";
    // The partner keeps a link back to this window, through which MobileDestroyed finds it. The
    // destructor undoes the link.
    if (partner != nullptr && partner->IsMobile()) static_cast<CMobile*>(partner)->SetTradeWindow(this);
    partnerName = name != nullptr ? std::string(name).substr(0, kMostNameLength) : std::string();
    artId = static_cast<int32_t>(kArt);
    GumpArt::GetSize(kArt, &width, &height);
    pitch = (width + 7) / 8 * 8;
    AllocateFrame(0, "framedata for CTradeGump");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    // Without a frame only the art and the names are left out; the panes and boxes are still made.
    if (!bitmap.pixels.empty()) {
        std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), uint16_t{0});
        GumpArt::Draw(SpanCopyTrans, kArt, 0, 0, bitmap.pixels.data(), bitmap.width, bitmap.height);
        int w = 0, h = 0, baseline = 0;
        // Measures a fixed sample with a tall letter and a descender, so both names take their
        // height from the same baseline whatever letters they contain.
        FontManager::CalcInfo(kFont, "Aq", &w, &h, &baseline);
        const plat::Rect all{0, 0, bitmap.width, bitmap.height};
        const std::string own = g_pPlayerObject != nullptr ? g_pPlayerObject->GetName() : std::string();
        if (!own.empty())
            FontManager::DrawStringLine(84, baseline + 40, kFont, kHue, own.c_str(), bitmap.pixels.data(),
                                        bitmap.width, all);
        int pw = 0, ph = 0, pb = 0;
        // The partner's name is aligned to the right and ends at x 260: a name 50 pixels wide
        // starts at 210.
        if (!partnerName.empty() && FontManager::CalcInfo(kFont, partnerName.c_str(), &pw, &ph, &pb))
            FontManager::DrawStringLine(260 - pw, baseline + 170, kFont, kHue, partnerName.c_str(),
                                        bitmap.pixels.data(), bitmap.width, all);
    }
    ownPane = makePane(this, ownContainerSerial, 46, 88, true);
    partnerPane = makePane(this, partnerContainerSerial, 192, 71, false);
    ownCheck = makeBox(this, 52, 29, false);
    // The partner's box only displays a state, so it is made disabled.
    partnerCheck = makeBox(this, 266, 160, true);
}

CTradeGump::~CTradeGump() {
    MouseManager::ReleaseCaptureOf(this);
    // The panes go while the window is still whole, and the pointers are then cleared so that
    // nothing reaches the deleted panes through them.
    releasePane(ownPane);
    releasePane(partnerPane);
    ownPane = partnerPane = nullptr;
    // The owner is checked to be alive before it is used, as the mobile may have gone first. Its
    // link is cleared only if it still names this window, so the link to a later trade window
    // survives.
    if (owner != nullptr && CObjectManager::IsLiveObject(owner) && owner->IsMobile() &&
        static_cast<CMobile*>(owner)->GetTradeWindow() == this)
        static_cast<CMobile*>(owner)->SetTradeWindow(nullptr);
}

// Zero tells the callers that there is no trade container to name to the server, so they send no
// cancel or accept.
uint32_t CTradeGump::OwnContainerSerial() const {
    const CContainerObj* const container = ownPane != nullptr ? ownPane->Container() : nullptr;
    return container != nullptr ? container->GetSerial() : 0;
}

bool CTradeGump::IsPointInGump(int32_t px, int32_t py) {
    return IsPointInOwnFrame(this, px, py);
}

void CTradeGump::HandleLButtonDown(int32_t px, int32_t py) {
    BringToFront(0);
    pressX = px;
    pressY = py;
    dragging = true;
}

void CTradeGump::HandleLButtonUp(int32_t, int32_t) {
    dragging = false;
    MouseManager::ReleaseCaptureOf(this);
}

void CTradeGump::HandleMouseDrag(int32_t px, int32_t py) {
    // Moves by the distance from the press point: pressed at (30, 20) and dragged to (35, 18), the
    // window moves by (5, -2).
    if (dragging) Move(px - pressX, py - pressY, 1, nullptr, 1);
}

void CTradeGump::HandleRButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
    // With a container the window stays open after the cancel is sent. Otherwise the window
    // deletes itself, and nothing may touch its members after that.
    const uint32_t own = OwnContainerSerial();
    // Only the server closes a trade with an offer in it.
    if (own != 0)
        SendTradeCancel(own);
    else
        delete this;
}

void CTradeGump::OnChildKey(CGump* child) {
    const uint32_t own = OwnContainerSerial();
    // Goes on only for the player's own box, with a container to name and an open connection.
    // Other children are ignored.
    if (child != ownCheck || ownCheck == nullptr || own == 0 || !connectionUp()) {
        if (child == ownCheck && ownCheck != nullptr) {
            // Without a game connection the click changes nothing.
            ownCheck->isOn = !ownCheck->isOn;
            ownCheck->Draw();
        }
        return;
    }
    // The box flipped; it goes back until the server says otherwise.
    const bool proposed = ownCheck->isOn;
    // A click on an empty box arrives here with isOn already true: it is set back to false and 1
    // is sent. The tick appears only when SetAcceptState is called with it.
    ownCheck->isOn = !proposed;
    ownCheck->Draw();
    sendTrade(kAccept, own, proposed ? 1 : 0, 0);
}

// Lasting changes to the boxes come through here, since OnChildKey undoes the flip of a click. A
// box that does not exist is skipped.
void CTradeGump::SetAcceptState(bool own, bool partner) {
    if (ownCheck != nullptr) {
        ownCheck->isOn = own;
        ownCheck->Draw();
    }
    if (partnerCheck != nullptr) {
        partnerCheck->isOn = partner;
        partnerCheck->Draw();
    }
}

void SendTradeCancel(uint32_t ownContainerSerial) {
    sendTrade(kCancel, ownContainerSerial, 0, 0);
}

// Goes from the container to its open gump, and from that pane to the trade window. Both panes
// carry the link, so either side's container finds the window. The gump's validity and kind are
// tested before the cast, because a container may be shown by another gump or by none.
CTradeGump* FindTradeWindowOf(uint32_t containerSerial) {
    CObj* const object = CObjectManager::FindObject(containerSerial);
    if (object == nullptr || !object->IsContainer()) return nullptr;
    CGump* const pane = static_cast<CContainerObj*>(object)->GetOpenGump();
    if (pane == nullptr || !VH_GUMP_VALID(pane) || !pane->IsContainerGump()) return nullptr;
    CGump* const trade = static_cast<CContainerGump*>(pane)->tradeWindow;
    return trade != nullptr && trade->IsTradeGump() ? static_cast<CTradeGump*>(trade) : nullptr;
}

void ObjectWindows::MobileDestroyed(CMobile& mobile) {
    CGump* const trade = mobile.GetTradeWindow();
    // The link is cleared first, so the mobile no longer names a window that is about to be
    // deleted.
    mobile.SetTradeWindow(nullptr);
    if (trade != nullptr && VH_GUMP_VALID(trade) && trade->IsTradeGump()) {
        // The partner is gone: the trade is off.
        const uint32_t own = static_cast<CTradeGump*>(trade)->OwnContainerSerial();
        // The cancel needs the serial from the own pane, so it is read and sent before the delete
        // releases the panes.
        if (own != 0) SendTradeCancel(own);
        // Without an owner the destructor skips its work on the mobile, which is itself being
        // destroyed.
        trade->owner = nullptr;
        delete trade;
    }
}
