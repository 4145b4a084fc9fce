// The shard selection screen.
#include "windows/windows_shard_select.h"
#include "core/config_file.h"
#include "core/report_log.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "windows/windows_choice_list.h"
#include "windows/windows_login_screens.h"
#include "windows/windows_main_menu.h"

#include <algorithm>
#include <string>

// The screen now open, or null. The constructor sets it and the destructor clears it; the button
// callbacks check their argument against it.
CShardMapGump* ShardMapGumpPtr = nullptr;

namespace {

constexpr uint16_t kTitleHue = 1153;

// Gives the first shard with this id, or null. The pointer leads into the caller's storage and
// lasts no longer than that.
const ShardChoice* findShard(std::span<const ShardChoice> shards, uint16_t id) {
    const auto it =
        std::find_if(shards.begin(), shards.end(), [id](const ShardChoice& s) { return s.id == id; });
    return it != shards.end() ? &*it : nullptr;
}

// Compares addresses without reading through the argument, so a callback for a screen already
// deleted is turned away.
CShardMapGump* screenOf(CGump* gump) {
    return gump != nullptr && gump == ShardMapGumpPtr ? ShardMapGumpPtr : nullptr;
}

} // namespace

const ShardChoice* PreselectedShard(std::span<const ShardChoice> shards, int32_t lastServerId) {
    if (shards.empty()) return nullptr;
    // The 16-bit id is widened for the comparison, so a remembered value that is negative or above
    // 65535 matches no shard. The fallback below may be unnamed; the constructor then shows an
    // empty name.
    for (const ShardChoice& shard : shards)
        if (shard.named && static_cast<int32_t>(shard.id) == lastServerId) return &shard;
    return &shards.front();
}

CShardMapGump::CShardMapGump(std::span<const ShardChoice> shards_)
    : CGump(0, 0, 0, nullptr, 1, 640, 480), shards(shards_.begin(), shards_.end()) {
    debugName = "shard map gump";
    toolTipId = -1;
    ShardMapGumpPtr = this;
    CGumpManager::SetFocus(this);
    // Uses the member copy, not the argument, so the list and the preselection work on shards the
    // screen owns.
    if (const ShardChoice* first = PreselectedShard(shards, g_ConfigOptions.lastServerID)) {
        currentId = first->id;
        currentName = first->named ? first->text : "";
    }
    initialId = currentId;

    pitch = 640;
    // The frame must exist before the picture and the labels below are drawn into it.
    AllocateFrame(0, "framedata for CShardMapGump");
    list = new CScrollChoiceGump(this, 3500, 150, 90, 400, 316, nullptr, true, false);
    list->closeOnRightClick = false;
    CGumpManager::AddGump(list, this, 0);
    for (const ShardChoice& shard : shards) list->AddChoice(shard.id, shard.text, shard.hue);
    list->Redraw();
    // The picture lies under the shard's name, which is drawn into the same frame.
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    GumpArt::Draw(SpanCopyTrans, 1417, 150, 390, bitmap.pixels.data(), bitmap.width, bitmap.height);
    playLastButton = AddLoginButton(this, 160, 400, 5608, 5610, 5609, 100015, ShardMapPlayLast);
    DrawLabelInFrame(this, 240, 418, 160, 9, kTitleHue, currentName.c_str(), false);
    nextButton = AddLoginButton(this, 610, 445, 5540, 5542, 5541, 100019, ShardMapNext);
    backButton = AddLoginButton(this, 586, 445, 5537, 5539, 5538, 100018, ShardMapBack);
    DrawLabelInFrame(this, 230, 60, 300, 9, kTitleHue, "Select which shard to play on:", false);
    AddLoginScreenButtons(this);
}

CShardMapGump::~CShardMapGump() {
    // Pointer and focus are released only if this screen still holds them, so a successor is not
    // disturbed.
    if (ShardMapGumpPtr == this) ShardMapGumpPtr = nullptr;
    if (CGumpManager::GetFocusGump() == this) CGumpManager::KillFocus();
}

bool CShardMapGump::SelectServer(uint16_t id) {
    const ShardChoice* shard = findShard(shards, id);
    // An unnamed shard cannot be played: the screen stays, shown, for another choice.
    if (shard == nullptr || !shard->named) return false;
    // Copied because shard points into this object's vector, which goes with the delete below, and
    // the name is still passed on.
    const std::string name = shard->text;
    currentName = name;
    g_ConfigOptions.lastServerID = id;
    saveConfigDirective(Directive::LastServerID, std::to_string(id).c_str());
    LoginScreenFlow().chooseShard(id, name);
    if (list != nullptr) list->closedWithoutPick = 0;
    // From here on no member may be touched; the remaining call is static and the result a
    // constant.
    delete this;
    LoginScreens::Show(LoginScreen::None);
    return true;
}

void CShardMapGump::SelectInitial() {
    // With no shards the id stays 0, no entry is found, and SelectServer leaves the screen open.
    SelectServer(initialId);
}
void CShardMapGump::SelectCurrentIfNamed() {
    SelectServer(currentId);
}

bool CShardMapGump::IsPointInGump(int32_t px, int32_t py) {
    // The hit area reaches past the frame: at 640 by 480, points up to 839 across and 629 down
    // count as inside. There is no lower bound.
    return px < width + 200 && py < height + 150;
}
void CShardMapGump::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}
void CShardMapGump::OnChar(int32_t key) {
    // 13 is the carriage return, so typing it does the same as OnEnter.
    if (key == 13) OnEnter();
}
void CShardMapGump::OnEnter() {
    SelectServer(currentId);
}
void ShardMapNext(CGump* screen) {
    if (CShardMapGump* shardMap = screenOf(screen)) shardMap->SelectInitial();
}
void ShardMapPlayLast(CGump* screen) {
    if (CShardMapGump* shardMap = screenOf(screen)) shardMap->SelectCurrentIfNamed();
}
void ShardMapBack(CGump* screen) {
    // The check must precede the delete, or a second call with the same pointer would delete it
    // twice.
    if (screenOf(screen) == nullptr) return;
    delete screen;
    LoginScreenFlow().cancelAccountLogin();
}
