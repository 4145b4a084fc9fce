// The pools of the draw items made and released in large numbers: statics (and multi parts) and
// plain server items (the scene pools its land tiles alike). A pool hands out objects from blocks it
// allocates whole and never frees, in address order; a released object waits on the free list for
// the next.
#pragma once

#include <cstdint>

class CDynamicItem;
class CObj;

constexpr uint32_t kStaticObjBlock = 512;
constexpr uint32_t kDynamicItemBlock = 64;

// A static of the season's graphic, with the amount and hue of its tile data; null when no block
// can be had.
CObj* NewStaticObj(uint16_t graphic);
// A multi part: as a static, without the season's substitution.
CObj* NewMultiPartObj(uint16_t graphic);
// A plain item at the head of the object list.
CDynamicItem* NewDynamicItem(uint32_t serial, uint16_t graphic, int8_t increment);

// Back onto the free list; an object already there is left alone.
void ReturnStaticObj(CObj* obj);
void ReturnDynamicItem(CDynamicItem* item);

struct PoolStats {
    uint32_t blocks = 0;
    uint32_t free = 0;
};
PoolStats StaticObjPoolStats();
PoolStats DynamicItemPoolStats();
