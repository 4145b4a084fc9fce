// The character selection screen: five slots, the selected one played, a new one created.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>
#include <string_view>

class CButtonGump;
class CInputControlGump;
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
    // With autoLogIn on: the selected character plays at once.
    void AutoLogIn();

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseMove(int32_t x, int32_t y) override;
    void OnChildKey(CGump*) override {}
    void OnTab() override {}
    // Enter plays and Escape backs out while the screen itself has the focus.
    void OnChar(int32_t key) override;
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

// The small boxes over the character selection: dragged by their background, closed with the right
// button or Escape, confirmed with Enter. The character selection shows again when they go.
class CLoginQuestionGump : public CGump {
public:
    ~CLoginQuestionGump() override;

    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    // With the focus: Enter confirms, Escape closes.
    void OnChar(int32_t key) override;
    void OnEscape() override;
    bool IsDisposable() const override { return false; }

    int32_t dragging = 0;
    int32_t grabX = 0;
    int32_t grabY = 0;

protected:
    CLoginQuestionGump();
    // The question, filled with the name, word-wrapped over the box at (60, 50).
    void drawQuestion(const char* format, std::string_view name);
};

// "Permanently delete %s?"; OK deletes the character.
class CDeleteCharGump : public CLoginQuestionGump {
public:
    CDeleteCharGump(std::string_view name, int32_t unused);

    bool IsPointInGump(int32_t, int32_t) override { return true; }
    void OnEnter() override;
};

// "Play as %s?" with the character's password field; play sends the password.
class CPlayCharGump : public CLoginQuestionGump {
public:
    CPlayCharGump(std::string_view name, int32_t unused);

    bool IsPointInGump(int32_t x, int32_t y) override;
    void OnEnter() override;

    CInputControlGump* password = nullptr;
};

extern CLoginGump* LoginGumpPtr;
// The question box up over the character selection, or null.
extern CLoginQuestionGump* LoginQuestionGumpPtr;
