// The secure trade window: the player's offer and the partner's, each a container pane over a
// trade container the server made, two accept boxes and the two names. The server opens it,
// confirms each accept box and closes it; a click only proposes.
#pragma once

#include "gump/gump.h"

#include <cstdint>
#include <string>

class CContainerGump;
class CToggleControlGump;

class CTradeGump : public CGump {
public:
    static constexpr size_t kMostNameLength = 31;

    CTradeGump(CObj* partner, uint32_t ownContainerSerial, uint32_t partnerContainerSerial,
               const char* partnerName);
    ~CTradeGump() override;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void OnChildKey(CGump* child) override;
    bool IsTradeGump() const override { return true; }
    bool IsDisposable() const override { return false; }

    // The server's word on the two accept boxes.
    void SetAcceptState(bool own, bool partner);
    // The own offer's container serial; 0 without an own pane.
    uint32_t OwnContainerSerial() const;

    std::string partnerName;
    CContainerGump* ownPane = nullptr;
    CContainerGump* partnerPane = nullptr;
    CToggleControlGump* ownCheck = nullptr;
    CToggleControlGump* partnerCheck = nullptr;
    bool dragging = false;
};

// The trade window whose pane shows the container; null when none.
CTradeGump* FindTradeWindowOf(uint32_t containerSerial);
// Calls the trade off (0x6F action 1 with both values 0) for the player's trade container.
void SendTradeCancel(uint32_t ownContainerSerial);
