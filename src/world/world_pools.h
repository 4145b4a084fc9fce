// The pools of the draw items made and released in large numbers: statics (and multi parts), plain
// server items, and both kinds of land tile. A pool hands out objects from blocks it allocates whole
// and never frees, in address order; a released object waits on the free list for the next.
#pragma once

#include <array>
#include <cstdint>

class CDynamicItem;
class CLandTile;
class CObj;
class CStretchedLand;

constexpr uint32_t kStaticObjBlock = 512;
constexpr uint32_t kDynamicItemBlock = 64;
constexpr uint32_t kLandTileBlock = 128;

// A static of the season's graphic, with the amount and hue of its tile data; null when no block
// can be had.
CObj* NewStaticObj(uint16_t graphic);
// A multi part: as a static, without the season's substitution.
CObj* NewMultiPartObj(uint16_t graphic);
// A plain item at the head of the object list.
CDynamicItem* NewDynamicItem(uint32_t serial, uint16_t graphic, int8_t increment);
// position: x | y << 16.
CLandTile* NewLandTile(uint16_t landId, uint32_t position, int16_t tileZ);
// corners: the heights of the top, right, bottom and left corners.
CStretchedLand* NewStretchedLand(uint16_t landId, uint32_t position, const std::array<int8_t, 4>& corners);

// Back onto the free list; an object already there is left alone.
void ReturnStaticObj(CObj* obj);
void ReturnDynamicItem(CDynamicItem* item);

struct PoolStats {
    uint32_t blocks = 0;
    uint32_t free = 0;
};
PoolStats StaticObjPoolStats();
PoolStats DynamicItemPoolStats();
