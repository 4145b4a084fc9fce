// The shop window, as far as the gump framework raises it: its bill stands with it.
#pragma once

#include "gump/gump.h"

class CShopGump : public CGump {
public:
    bool IsShopGump() const override { return true; }

    // The bill window of this shop, or null.
    CGump* bill = nullptr;
};
