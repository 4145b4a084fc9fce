// The placement preview: while the server asks where a multi (a house or ship) or a group of
// objects will go, its graphics are shown translucently at the tile under the pointer. Every
// redraw builds the preview objects first and takes them away after drawing, so the preview
// follows the mouse; the objects come from a pool, so a large multi costs no heap traffic per
// frame. Also the small list of marked mobiles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CMobile;

class PlacementPreview {
public:
    struct Entry {
        int16_t x = 0;
        int16_t y = 0;
        int16_t z = 0;
        uint16_t graphic = 0;
    };
    struct List {
        // "multi" or "objlist".
        std::string name;
        std::vector<Entry> entries;
    };
    // One record of an object list: graphic, hue, x, y, z.
    using ObjectRecord = std::array<uint32_t, 5>;

    PlacementPreview();
    ~PlacementPreview();
    PlacementPreview(const PlacementPreview&) = delete;
    PlacementPreview& operator=(const PlacementPreview&) = delete;

    // The multi's parts around (x, y, z): 1, or 0 (and nothing changed) when the multi has no data.
    int SetMulti(int32_t multiId, int32_t x, int32_t y, int32_t z);
    // The records' graphics around (x, y, z).
    void SetObjectList(std::span<const ObjectRecord> records, int32_t x, int32_t y, int32_t z);
    // True when a preview list exists but is not active (the click is consumed); an active preview
    // is freed and answers false, as does no list. The game view relies on the inverted answer.
    bool Cancel();
    // Every preview object of the object manager is invalidated and goes.
    void DeleteObjects();
    // A preview list exists: every redraw builds its objects at the tile under the pointer first
    // and deletes them afterwards.
    bool HasList() const { return list_ != nullptr; }
    bool IsActive() const { return active_ != 0; }
    const List* GetList() const { return list_.get(); }
    void BuildAt(int32_t tileX, int32_t tileY);
    // The tile and height the preview was last built at, kept after the list goes so that the
    // click which placed it can say where; false (and nothing written) before any build.
    bool LastBuilt(int32_t* x, int32_t* y, int32_t* z) const;
    // The height the preview object being made stands at.
    int32_t CurrentZ() const { return currentZ_; }

private:
    void setList(std::unique_ptr<List> list);

    uint32_t active_ = 0;
    int32_t currentZ_ = 0;
    bool built_ = false;
    int32_t builtX_ = 0, builtY_ = 0, builtZ_ = 0;
    std::unique_ptr<List> list_;
};

// Null while there is no preview.
extern std::unique_ptr<PlacementPreview> g_pPlacementPreview;

namespace MarkedMobileList {

struct Node {
    Node* next = nullptr;
    Node* prev = nullptr;
    CMobile* mobile = nullptr;
};

void Init();
Node* Find(const CMobile* mobile);
// Unmarks and redraws the node's mobile, and frees the node.
void Remove(Node* node);
// Unmarks and redraws every marked mobile.
void Clear();
Node* Head();

} // namespace MarkedMobileList
