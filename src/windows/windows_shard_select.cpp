// The shard selection screen.
#include "windows/windows_shard_select.h"
#include "core/config_file.h"
#include "core/report_log.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_helpers.h"
#include "gump/gump_manager.h"
#include "gump/mouse_manager.h"
#include "net/login_flow.h"
#include "render/font_manager.h"
#include "render/render_gump_art.h"
#include "render/render_spans.h"
#include "windows/main_menu_gump.h"

#include <algorithm>
#include <string>

CShardMapGump* ShardMapGumpPtr = nullptr;

namespace {

constexpr uint16_t kTitleHue = 1153;
// The list's rows, as many as fit in its box.
constexpr int32_t kListX = 150;
constexpr int32_t kListY = 90;
constexpr int32_t kListWidth = 400;
constexpr int32_t kListHeight = 290;
constexpr int32_t kRowHeight = 24;
constexpr size_t kMaxRows = static_cast<size_t>((kListHeight - 20) / kRowHeight);

const ShardChoice* findShard(std::span<const ShardChoice> shards, uint16_t id) {
    const auto it =
        std::find_if(shards.begin(), shards.end(), [id](const ShardChoice& s) { return s.id == id; });
    return it != shards.end() ? &*it : nullptr;
}

CShardMapGump* screenOf(CGump* gump) {
    return gump != nullptr && gump == ShardMapGumpPtr ? ShardMapGumpPtr : nullptr;
}

} // namespace

const ShardChoice* PreselectedShard(std::span<const ShardChoice> shards, int32_t lastServerId) {
    if (shards.empty()) return nullptr;
    for (const ShardChoice& shard : shards)
        if (shard.named && static_cast<int32_t>(shard.id) == lastServerId) return &shard;
    return &shards.front();
}

CShardMapGump::CShardMapGump(std::span<const ShardChoice> shards_)
    : CGump(0, 0, 0, nullptr, 1, 640, 480), shards(shards_.begin(), shards_.end()) {
    debugName = "shard map gump";
    artId = 3500;
    toolTipId = -1;
    ShardMapGumpPtr = this;
    CGumpManager::SetFocus(this);
    if (const ShardChoice* first = PreselectedShard(shards, g_ConfigOptions.lastServerID)) {
        currentId = first->id;
        currentName = first->named ? first->text : "";
    }
    initialId = currentId;

    pitch = 640;
    AllocateFrame(0, "framedata for CShardMapGump");
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(this);
    TileGumpArt(3604, bitmap);
    DrawGumpArtBoxInFrame(kListX, kListY, kListWidth, kListHeight, 3500, bitmap, false);
    DrawLabelInFrame(this, 230, 60, 300, 9, kTitleHue, "Select which shard to play on:", false);
    const size_t rows = std::min(shards.size(), kMaxRows);
    for (size_t row = 0; row < rows; ++row) {
        const int32_t top = kListY + 12 + static_cast<int32_t>(row) * kRowHeight;
        DrawLabelInFrame(this, kListX + 20, top, kListWidth - 40, 9,
                         shards[row].hue != 0 ? shards[row].hue : 902, shards[row].text.c_str(), false);
        auto* spot = new CButtonGump(kListX + 10, top, kListX + kListWidth - 10, top + kRowHeight - 2, this,
                                     CButtonGump::kPush, 0, ButtonPressCallback, 0);
        spot->id = static_cast<uint32_t>(row);
        spot->reportsId = true;
        CGumpManager::AddGump(spot, this, 0);
    }
    GumpArt::Draw(SpanCopyTrans, 1417, 150, 390, bitmap.pixels.data(), bitmap.width, bitmap.height);
    AddLoginButton(this, 160, 400, 5608, 5610, 5609, 100015, ShardMapPlayLast);
    DrawLabelInFrame(this, 240, 418, 160, 9, kTitleHue, currentName.c_str(), false);
    AddLoginButton(this, 610, 445, 5540, 5542, 5541, 100019, ShardMapNext);
    AddLoginButton(this, 586, 445, 5537, 5539, 5538, 100018, ShardMapBack);
    AddLoginScreenButtons(this);
}

CShardMapGump::~CShardMapGump() {
    if (ShardMapGumpPtr == this) ShardMapGumpPtr = nullptr;
    if (CGumpManager::GetFocusGump() == this) CGumpManager::KillFocus();
}

bool CShardMapGump::SelectServer(uint16_t id) {
    const ShardChoice* shard = findShard(shards, id);
    // An unnamed shard cannot be played: the screen stays for another choice.
    if (shard == nullptr || !shard->named) return false;
    const std::string name = shard->text;
    g_ConfigOptions.lastServerID = id;
    saveConfigDirective(Directive::LastServerID, std::to_string(id).c_str());
    delete this;
    LoginScreens::Show(LoginScreen::None);
    LoginScreens::ShowBox("Connecting... ", LoginScreen::ShardChoice, false, false);
    Login::ChooseShard(id, name);
    return true;
}

void CShardMapGump::SelectInitial() {
    SelectServer(initialId);
}
void CShardMapGump::SelectCurrentIfNamed() {
    SelectServer(currentId);
}

void CShardMapGump::PickRow(size_t row) {
    if (row < shards.size()) SelectServer(shards[row].id);
}

bool CShardMapGump::IsPointInGump(int32_t px, int32_t py) {
    return px < width + 200 && py < height + 150;
}
void CShardMapGump::HandleLButtonUp(int32_t, int32_t) {
    MouseManager::ReleaseCaptureOf(this);
}
void CShardMapGump::OnChar(int32_t key) {
    if (key == 13) OnEnter();
}
void CShardMapGump::OnEnter() {
    SelectServer(currentId);
}
void CShardMapGump::HandleButtonPress(int32_t id) {
    PickRow(static_cast<size_t>(id));
}

void ShardMapNext(CGump* screen) {
    if (CShardMapGump* shardMap = screenOf(screen)) shardMap->SelectInitial();
}
void ShardMapPlayLast(CGump* screen) {
    if (CShardMapGump* shardMap = screenOf(screen)) shardMap->SelectCurrentIfNamed();
}
void ShardMapBack(CGump* screen) {
    if (screenOf(screen) == nullptr) return;
    delete screen;
    Login::CancelAccountLogin();
}
