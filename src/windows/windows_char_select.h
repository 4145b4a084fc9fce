// The character selection screen: five slots, the selected one played, a new one created.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>
#include <string_view>

class CButtonGump;
class CLoginInputControlGump;

class CLoginGump : public CGump {
public:
    static constexpr int32_t kSlots = 5;

    CLoginGump();
    ~CLoginGump() override;

    // The new count, or 0 for an empty name or when every slot is taken.
    int32_t AddCharacter(std::string_view name, int32_t unused, int32_t slotId);
    void RemoveCharacter(int32_t slotId);
    // Marks the slot active; the log-in flow learns its slot id.
    void SelectSlot(int32_t slot);
    // The slot id of the selected slot, -1 when it is empty.
    int32_t SelectedSlotId() const;

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void OnChildKey(CGump*) override {}
    void OnTab() override {}
    void OnEnter() override;
    void OnEscape() override;
    void OnChildSelect(CGump* child) override;
    void OnChildActivate(CGump* child) override;
    void OnChildDropDown(CGump*) override {}
    bool IsGameAreaRelative() const override { return true; }
    bool IsDisposable() const override { return false; }

    int32_t count = 0;
    int32_t selected = 0;
    std::array<int32_t, kSlots> slotIds{-1, -1, -1, -1, -1};
    std::array<CLoginInputControlGump*, kSlots> names{};
    CButtonGump* nextButton = nullptr;
    CButtonGump* backButton = nullptr;

private:
    int32_t slotOf(const CGump* child) const;
    void setName(int32_t slot, std::string_view name);
};

extern CLoginGump* LoginGumpPtr;
