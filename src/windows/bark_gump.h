// Overhead text windows, as far as the system texts use them.
#pragma once

#include "gump/gump.h"

#include <cstdint>

class CObj;

// Its size follows from the text in its font.
class CBarkGump : public CGump {};

// Makes an overhead text over the owner (none: a system text) and hands it to the gump list, which
// owns it. The window journals its text from the current speaker state, which it then resets.
CBarkGump* CreateBarkGump(CObj* owner, const char* text, uint16_t hue, int font, uint16_t type, int pin);
