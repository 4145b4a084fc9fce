// The waiting box: the modal message box of the log-in steps and of system messages, as far as the
// gump framework makes and forgets it.
#pragma once

#include "gump/gump.h"

#include <string>

class CWaitingGump : public CGump {
public:
    // x and y are not used: the box is centred.
    CWaitingGump(int32_t x, int32_t y, const char* text, CGump* owner, int busy, int large, int logOutOnClose,
                 int unicode);

    bool IsPointInGump(int32_t x, int32_t y) override;
    bool IsGameAreaRelative() const override { return true; }
    bool IsDisposable() const override { return false; }
    bool IsWaitingGump() const override { return true; }

    // A gump that goes is no longer the one the box covers.
    void ForgetGump(const CGump* gump) {
        if (coveredGump == gump) coveredGump = nullptr;
    }

    std::string text;
    // Shown again when the box is dismissed.
    CGump* coveredGump = nullptr;
    int busy = 0;
    int large = 0;
    int logOutOnClose = 0;
    int unicode = 0;
};
