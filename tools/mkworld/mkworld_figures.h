// The demo's moving figures: the human (body 400) with its tunic, hair and sword, the skeleton
// (body 50) and the slime (body 51), each action seen from the five stored facings. A figure is a
// puppet of joints posed per frame and projected onto the isometric plane.
#pragma once

#include "fixtures/index_data_writer.h"

namespace mkworld {

// The animation file pair: every id a demo body or worn item can select has a record of 10
// frames; actions that are not drawn share the standing record's bytes.
fixtures::IndexDataDescription figureAnimations(uint32_t entries, uint32_t leadingBytes);

} // namespace mkworld
