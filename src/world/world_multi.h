// Multis: buildings and ships made of many item graphics. The server sends one item whose graphic is
// 0x4000 + the multi id; the multi data names the parts, one static-like object per record, placed
// around the item and kept in the world while in range.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CDynamicItem;
class CObj;

// A multi item's parts, in record order.
class MultiCompList {
public:
    struct Node {
        CObj* part = nullptr;
        int16_t x = 0;
        int16_t y = 0;
        int16_t z = 0;
    };

    explicit MultiCompList(int32_t multiId) : multiId_(multiId) {}
    // Clears the list.
    ~MultiCompList();
    MultiCompList(const MultiCompList&) = delete;
    MultiCompList& operator=(const MultiCompList&) = delete;

    // Each part placed at position + its offset (16-bit coordinates); placed ones leave first.
    void PlaceParts(int16_t placeX, int16_t placeY, int16_t placeZ);
    // Set when someone else releases the parts: clearing then frees only the nodes.
    void SetNoRelease(uint32_t flag) { noRelease_ = flag; }
    bool IsNoRelease() const { return noRelease_ != 0; }
    // Frees every node, releasing its part unless no-release is set; multi id -1, not placed.
    void Clear();
    void Append(CObj* part, int16_t offsetX, int16_t offsetY, int16_t offsetZ);

    int32_t GetMultiId() const { return multiId_; }
    // The largest distance of a part's offset from the item.
    int32_t GetRadius() const { return radius_; }
    bool IsPlaced() const { return placed_ != 0; }
    const std::vector<Node>& Nodes() const { return nodes_; }

private:
    std::vector<Node> nodes_;
    int32_t multiId_ = -1;
    uint32_t noRelease_ = 0;
    int32_t radius_ = 0;
    uint32_t placed_ = 0;
};

namespace MultiParts {

// Logs its begin line.
void startup();
// The item takes its graphic from record 0 and gets one part per record with flags 1. 0 when the
// multi has no data (the item then stands alone).
int BuildParts(int32_t multiId, CDynamicItem* item);

} // namespace MultiParts

// One record of the multi data, 12 bytes.
struct MultiRecord {
    uint16_t graphic = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    uint32_t flags = 0;
};
// The records of a multi data item (little-endian); a trailing partial record is dropped.
std::vector<MultiRecord> ParseMultiRecords(std::span<const uint8_t> bytes);
// The multi data's records, copied out of the cache; false when the multi has no data.
bool GetMultiRecords(int32_t multiId, std::vector<MultiRecord>* records);
// A server message's records (size / 12 of them) in host order, field by field, as a buffer of
// size bytes; bytes after the last whole record are zero.
std::unique_ptr<uint8_t[]> DecodeMultiData(const uint8_t* bytes, uint32_t size);
