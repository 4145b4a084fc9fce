// World objects: hues and art by the remap table, placing in the world and taking out, range, art
// image, names and containment.
#include "world/world_object.h"

#include "core/config_file.h"
#include "core/language_manager.h"
#include "core/wide_string.h"
#include "render/render_dirty_rect.h"
#include "render/render_lighting.h"
#include "world/world_defs.h"
#include "world/world_mobile.h"
#include "world/world_multi.h"
#include "world/world_object_manager.h"
#include "world/world_object_windows.h"
#include "world/world_pools.h"
#include "world/world_seasons.h"
#include "world/world_tile_data.h"

#include <cstdlib>
#include <string>

namespace {

constexpr uint16_t kHueMask = 0x3FFF;
constexpr uint16_t kPartialHue = 0x8000;
// The two top bits are modes and the lower 14 are the hue number, so the masks split a hue without
// overlap.
constexpr uint16_t kHueModes = 0xC000;
constexpr uint16_t kFirstBadHue = 3000;
constexpr uint16_t kArtRemapKey = 0x4000;
constexpr uint16_t kGraphicMask = 0x3FFF;
constexpr uint32_t kArtImageBase = 16384;
constexpr uint16_t kCoinGraphics[] = {654, 3821, 3824};
constexpr int32_t kLocalizedNameBase = 1020000;
// Ownership never nests deeper than this; a longer chain is damage and ends the walk.
constexpr int32_t kMaxOwnerDepth = 64;

// Not drawn in the winter seasons unless the canopies are wanted, with two exceptions.
bool hidesInWinter(uint16_t graphic) {
    if (g_Season != 3 && g_Season != 4) return false;
    if (g_ConfigOptions.treeCanopies) return false;
    // Graphic 1 and 15935 to 16108 stay drawn; 15934 and 16109 are hidden.
    return graphic != 1 && (graphic < 15935 || graphic > 16108);
}

struct Range {
    int32_t first;
    int32_t last;
};

template <size_t N> bool inRanges(const Range (&ranges)[N], int32_t value) {
    for (const Range& r : ranges) {
        // Both ends belong to the range, so a single graphic is written as a pair of equal
        // numbers.
        if (value >= r.first && value <= r.last) return true;
    }
    return false;
}

const DefTable* artRemap() {
    return DefManager::Table(kDefArt);
}

} // namespace

uint16_t NormalizeHue(uint16_t hue) {
    const uint16_t number = hue & kHueMask;
    // Without a number only the partial bit survives: 0x8000 stays and 0x4000 becomes 0.
    if (number == 0) return hue & kPartialHue;
    if (number < kFirstBadHue) return hue;
    // A number from 3000 up becomes hue 1 with its mode bits kept: 0x8BB8, which is 3000 with the
    // partial bit, gives 0x8001.
    return static_cast<uint16_t>((hue & kHueModes) | 1);
}

uint16_t RemappedArtGraphic(uint16_t graphic) {
    const DefTable* table = artRemap();
    // Art entries sit 0x4000 above the graphic in the table, so graphic 100 is looked up as 16484.
    // The result is cut back to 14 bits.
    const auto key = static_cast<uint16_t>(graphic + kArtRemapKey);
    if (table == nullptr || !table->Contains(key)) return graphic;
    return table->Lookup(key, 0) & kGraphicMask;
}

uint16_t RemappedArtHue(uint16_t graphic, uint16_t hue) {
    const DefTable* table = artRemap();
    const auto key = static_cast<uint16_t>(graphic + kArtRemapKey);
    // A hue that is already set wins over the table's; the table fills in only a hue of 0.
    if (hue != 0 || table == nullptr || !table->Contains(key)) return hue;
    return static_cast<uint16_t>(table->GetValue(key));
}

bool IsFleshGraphic(int32_t graphic) {
    static constexpr Range kFlesh[] = {{6941, 6942}, {7389, 7408}, {7583, 7588}, {7597, 7602}};
    return inRanges(kFlesh, graphic);
}

bool IsBloodGraphic(int32_t graphic) {
    static constexpr Range kBlood[] = {{3616, 3616}, {3618, 3619}, {4379, 4385}, {4622, 4630},
                                       {4650, 4656}, {4677, 4685}, {4702, 4705}, {4719, 4722},
                                       {4728, 4731}, {7367, 7388}, {7409, 7442}, {7570, 7582}};
    return inRanges(kBlood, graphic);
}

bool ShinesAlways(uint16_t graphic) {
    return (graphic >= 15874 && graphic <= 15883) || (graphic >= 14612 && graphic <= 14633);
}

bool IsCoinGraphicId(uint16_t graphic) {
    for (const uint16_t coin : kCoinGraphics) {
        if (graphic == coin) return true;
    }
    return false;
}

CObj::CObj(uint16_t graphic, int8_t increment) : increment_(increment) {
    SetGraphicRemapped(graphic);
    // Looked up by the object's own graphic, not by the replacement art it is displayed with.
    drawHue_ = RemappedArtHue(GetGraphic(), 0);
}

// Also while the program ends: a list never keeps a freed object.
CObj::~CObj() {
    LeaveWorldModel();
}

void CObj::LeaveWorldModel() {
    // Any single trace is enough to take the object out, even if it is marked fresh but still sits
    // in a list. The qualified call runs this class's version whatever the object's type, which
    // also suits the destructor, where derived parts are already gone.
    if (!IsFresh() || inGroundList || IsLinked()) CObj::RemoveFromWorld();
    DeleteAllBarks();
    if (inMultiPartList) RemoveMultiComp(this);
}

void CObj::Release() {
    // A second release of a pooled object does nothing, so it cannot enter the pool twice.
    if (inPool) return;
    LeaveWorldModel();
    ReturnStaticObj(this);
}

void CObj::ResetObj(uint16_t graphic, int8_t increment) {
    // Comes first, while the object still has the state it was filed with.
    LeaveWorldModel();
    // A pooled object is used again: until it is filed anew it has no place on the screen, not the
    // place of the object it was before.
    SetRect({});
    SetGraphicRemapped(graphic);
    increment_ = increment;
    amount_ = 0;
    hue_ = 0;
    drawHue_ = 0;
    fresh_ = 1;
    direction_ = 0;
    drawable_ = 1;
    foliageHidden_ = 0;
    partFlags_ = 0;
    SetPosition(-1, -1, 0);
}

void CObj::ResetStatic(uint16_t graphic) {
    // Has to run before the lines below, because it sets amount and both hues to 0.
    ResetObj(graphic, 0);
    const ItemTileData& tile = GetItemTileData(GetGraphic());
    amount_ = static_cast<uint16_t>(tile.misc & 0xFFFF);
    hue_ = tile.hue;
    // The tile's own hue is used if it has one; otherwise the remap table may supply one.
    drawHue_ = RemappedArtHue(GetGraphic(), tile.hue);
}

void CObj::SetGraphicRemapped(uint16_t graphic) {
    // Bits above the low 14 are dropped, so 0x4005 becomes 5. Only the displayed graphic follows
    // the remap table; tile data is still looked up by the object's own graphic.
    SetGraphic(graphic & kGraphicMask);
    displayGraphic_ = RemappedArtGraphic(GetGraphic());
}

uint32_t CObj::GetTileFlags() const {
    // The increment counts here, so flags, height and light are those of the graphic currently
    // stepped to, not of the base graphic.
    return GetItemTileData(GetGraphic() + increment_).flags;
}

int32_t CObj::GetHeight() const {
    return GetItemTileData(GetGraphic() + increment_).height;
}

int32_t CObj::GetLightId() const {
    return GetItemTileData(GetGraphic() + increment_).lightId;
}

uint32_t CObj::GetArtImageId() const {
    if (displayGraphic_ > kArtImageBase) return 0;
    if (IsCoinGraphic()) {
        // Coins show their amount by their picture: up to 1, 2 to 5, and more. Three coins of
        // graphic 3821, not remapped, give 16384 + 3821 + 1 = 20206. The increment is ignored for
        // them.
        const uint32_t step = amount_ < 2 ? 0 : amount_ <= 5 ? 1 : 2;
        return kArtImageBase + displayGraphic_ + step;
    }
    const int32_t id = displayGraphic_ + increment_;
    // 0 stands for no image, and GetArtImage then returns an empty record. A negative increment
    // can take the sum below 0, which must not reach the unsigned conversion.
    return id >= 0 ? kArtImageBase + static_cast<uint32_t>(id) : 0;
}

ArtRecord CObj::GetArtImage() const {
    const uint32_t id = GetArtImageId();
    return id != 0 ? GetArtGraphic(id) : ArtRecord{};
}

bool CObj::IsPile() const {
    return (GetTileFlags() & kTileStackable) != 0 && !IsCoinGraphic() && amount_ > 1;
}

bool CObj::IsCoinGraphic() const {
    return IsCoinGraphicId(GetGraphic());
}

bool CObj::IsFlesh() const {
    return IsFleshGraphic(GetGraphic() + increment_);
}

bool CObj::IsBlood() const {
    return IsBloodGraphic(GetGraphic() + increment_);
}

void CObj::PlaceInWorld(int16_t placeX, int16_t placeY, int16_t placeZ) {
    CObjectManager::AppendToGroundList(this);
    // Set before AddToDrawList, so that the object is filed at its new place and not at the old
    // one.
    SetPosition(placeX, placeY, placeZ);
    fresh_ = 0;
    AddToDrawList();
    // Tested on the base graphic without the increment, so whether an item joins does not depend
    // on the step it happens to show.
    if ((GetItemTileData(GetGraphic()).flags & kTileAnimated) != 0) CObjectManager::JoinAnimatedList(this);
    if ((GetTileFlags() & kTileFoliage) != 0) {
        CObjectManager::JoinFoliageList(this);
        // Hidden foliage leaves only the draw list. It stays in the ground and foliage lists and
        // still counts as placed.
        if (hidesInWinter(GetGraphic()) && IsLinked()) RemoveFromDrawList();
    }
    if (CObjectManager::IsLightSource(*this)) CObjectManager::JoinLightList(this);
    if (IsPlayer()) {
        const int32_t light = static_cast<const CDynamicItem*>(this)->GetPersonalLight();
        if (light != 0) {
            g_PersonalLightLevel += light;
            WorldObjectWindows().RebuildRadar();
            DrawManager::InvalidateAll();
        }
    }
}

void CObj::MoveTo(int16_t placeX, int16_t placeY, int16_t placeZ) {
    // An object in the world is taken out first, so that no list holds it twice.
    if (!IsFresh()) RemoveFromWorld();
    PlaceInWorld(placeX, placeY, placeZ);
}

void CObj::RemoveFromWorld() {
    if (IsLinked()) RemoveFromDrawList();
    CObjectManager::LeaveAnimatedList(this);
    CObjectManager::LeaveLightList(this);
    CObjectManager::LeaveFoliageList(this);
    CObjectManager::RemoveFromGroundList(this);
    // The coordinates are kept; only the fresh mark says that the object is no longer placed.
    fresh_ = 1;
}

const CObj& CObj::Outermost() const {
    const CObj* at = this;
    // Returns the object itself when it has no owner. The walk also ends at an owner that is not
    // dynamic, or after 64 levels, so a chain that loops back on itself cannot hang it.
    for (int32_t depth = 0; depth < kMaxOwnerDepth && at->IsDynamic(); ++depth) {
        const CContainerObj* owner = static_cast<const CDynamicItem*>(at)->GetOwner();
        if (owner == nullptr) break;
        at = owner;
    }
    return *at;
}

bool CObj::IsInside(const CObj* container) const {
    if (container == nullptr || !IsDynamic()) return false;
    // The comparison starts with the first owner, so an object is never inside itself. Nested
    // containers count: an item in a bag in a chest is inside both.
    const CObj* at = this;
    for (int32_t depth = 0; depth < kMaxOwnerDepth && at->IsDynamic(); ++depth) {
        const CContainerObj* owner = static_cast<const CDynamicItem*>(at)->GetOwner();
        if (owner == nullptr) return false;
        if (owner == container) return true;
        at = owner;
    }
    return false;
}

bool CObj::InRange(int32_t range, int32_t atX, int32_t atY) const {
    if (IsPlayer()) return true;
    int32_t px = x, py = y;
    if (IsMobile()) {
        // A mobile is measured at its newest position rather than at the tile it is shown on,
        // since queued steps may lead elsewhere.
        int32_t pz = 0;
        static_cast<const CMobile*>(this)->GetNewestPosition(&px, &py, &pz);
    } else if (IsDynamic()) {
        // A contained item is as near as its outermost holder; its own coordinates are not used.
        const CObj& outer = Outermost();
        px = outer.GetX();
        py = outer.GetY();
        if (const MultiCompList* parts = static_cast<const CDynamicItem*>(this)->GetMultiParts())
            range += parts->GetRadius();
    }
    return std::abs(px - atX) <= range && std::abs(py - atY) <= range;
}

std::string CObj::GetName() const {
    const int32_t graphic = GetGraphic() + increment_;
    const int plural = (GetTileFlags() & kTileStackable) != 0 && amount_ >= 2 ? 1 : 0;
    return GetTileDataName(graphic, plural);
}

const char16_t* CObj::GetLocalizedName() const {
    // One buffer serves all objects, so the returned pointer holds only until the next call. A
    // caller that needs two names must copy the first.
    static std::u16string name;
    WideString text;
    LanguageManager::GetString(text, kLocalizedNameBase + GetGraphic());
    // A null text becomes an empty name, because building a string from a null pointer is
    // undefined.
    name = text.c_str() != nullptr ? text.c_str() : u"";
    if ((GetTileFlags() & kTileStackable) != 0 && amount_ >= 2) {
        name += u" : ";
        // The digits are plain ASCII, so each can be widened by itself. An amount of 25 adds " :
        // 25" to the name.
        for (const char c : std::to_string(amount_)) name += static_cast<char16_t>(c);
    }
    return name.c_str();
}
