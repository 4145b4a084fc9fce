// The server-described gump, as far as the gump manager closes it.
#pragma once

#include "gump/gump.h"

#include <cstdint>

class GenericGump : public CGump {
public:
    bool IsGenericGump() const override { return true; }

    // The server closed gumps of that type with that button: a gump of the type replies and goes.
    void CloseByServer(uint32_t type, uint32_t button);

    // Sent back in the reply and compared by the close request.
    uint32_t typeId = 0;
};
