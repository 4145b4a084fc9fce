// The options window's macro page (tab 4): the action list of the current macro, one row per
// action. A row chooses its action from a drop-down list and then shows what that action takes: a
// second drop-down list, a free-text field, or nothing. Rows removed while their own handler runs
// are hidden at once and deleted at the list's next drawing.
#pragma once

#include "gump/gump.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CButtonGump;
class CInputControlGump;
class CUnicodeInputControlGump;

// What an action takes besides its type.
enum class MacroArgumentKind { None, Text, Choice };
MacroArgumentKind MacroArgumentKindOf(int32_t type);
// The drop-down choices of a choice type, as (value, label); the action list for type -1.
std::vector<std::pair<uint32_t, std::string>> MacroChoices(int32_t type);
// The label the editor shows for a stored argument (UseSkill: the first usable skill from it on).
std::pair<uint32_t, std::string> MacroChoiceLabel(int32_t type, int32_t argument);

constexpr uint32_t kMacroNoneChoice = 99;

class CMacroCmdGump : public CGump {
public:
    static constexpr int32_t kRowHeight = 26;

    CMacroCmdGump(int32_t x, int32_t y, int32_t width, int32_t height, int32_t type, int32_t argument,
                  const std::u16string& text);

    // The argument and text controls anew for the action control's type.
    void BuildArgumentControl();

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonDown(int32_t, int32_t) override {}
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void OnChildKey(CGump* child) override;
    void OnChildDropDown(CGump* child) override;
    bool IsMacroCmdGump() const override { return true; }

    int32_t Type() const;
    int32_t Argument() const;
    std::u16string Text() const;

    bool pressed = false;
    CInputControlGump* actionControl = nullptr;
    CInputControlGump* argumentControl = nullptr;
    CUnicodeInputControlGump* textControl = nullptr;
};

class CMacroListGump : public CGump {
public:
    CMacroListGump(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t art, int32_t maxRows);

    CMacroCmdGump* AddRow(int32_t type, int32_t argument, const std::u16string& text, int32_t firstY);
    void DeleteRow(CMacroCmdGump* row);
    void DeleteAllRows();
    static void ScrollUp(CGump* list);
    static void ScrollDown(CGump* list);
    // The rows from the top.
    const std::vector<CMacroCmdGump*>& Rows() const { return rows; }

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void OnChildKey(CGump* child) override;
    void OnTab() override {}

    CButtonGump* upArrow = nullptr;
    CButtonGump* downArrow = nullptr;
    int32_t maxRows = 10;

private:
    void flushRetired();
    bool rowShown(int32_t rowY) const { return rowY >= 8 && rowY + CMacroCmdGump::kRowHeight <= height; }
    std::vector<CMacroCmdGump*> rows;
    std::vector<CMacroCmdGump*> retired;
};
