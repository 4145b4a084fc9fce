// The options window: ten tabs of settings read from the "options" section of the localised
// strings, each item a copy of one configuration value until Apply writes them all back; tab 4 is
// the macro editor, tab 9 the speech filters with their password. Its colour items ask the hue
// window for a colour.
#pragma once

#include "gump/gump.h"
#include "gump/gump_helpers.h"
#include "gump/gump_macros.h"
#include "windows/windows_option_items.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CHueGump;
class CButtonGump;
class CToggleControlGump;
class CInputControlGump;
class CEditListGump;
class CUnicodeEditListGump;
class CMacroListGump;

class OptionsGump : public CGump, public OptScrollBarOwner {
public:
    static constexpr int32_t kHeight = 480;
    static constexpr int32_t kItemsTop = 104;
    static constexpr int32_t kItemsBottom = 400;
    static constexpr int kMacroTab = 4;
    static constexpr int kFilterTab = 9;
    enum Button : int32_t {
        kPasswordOk = 1,
        kRevealWords = 2,
        kSetPassword = 3,
        kNewPasswordCancel = 4,
        kNewPasswordOk = 5,
        kMacroAdd = 10,
        kMacroDelete = 11,
        kMacroPrevious = 12,
        kMacroNext = 13,
        kCancel = 20,
        kOkay = 21,
        kApply = 22,
        kDefaults = 23,
    };

    // The single window: raised when open (OpenGump keeps it), else made and added on top.
    static OptionsGump* Open();

    // Reads the description from the given strings (the "options" section when none is given).
    explicit OptionsGump(const DescriptionString& description = {});
    ~OptionsGump() override;

    void Draw(const plat::Rect& clip) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    // The macro page's key field, switches and action list.
    void OnChildKey(CGump* child) override;
    void HandleButtonPress(int32_t id) override;
    bool IsOptionsGump() const override { return true; }

    void SetScrollFromThumb(int32_t position, int32_t range, OptScrollBar* bar) override;
    void ScrollByLine(int32_t id, OptScrollBar* bar) override;

    // Writes every item, the macros and the filters back, then saves them and the desktop.
    void Apply();
    void SelectTab(int32_t tab);
    void ResetCurrentTab();
    // The frame painted anew from the state.
    void Redraw();
    void ShowCurrentMacro();
    // The hue window's answer for the waiting colour item: false when no item was waiting.
    bool TakePickedColour(const std::u16string& key, uint32_t value);

    int32_t CurrentTab() const { return currentTab; }
    int32_t Scroll() const { return scroll; }
    int32_t ScrollMax() const { return scrollMax; }
    // The items of the tab, in order.
    std::vector<OptionItem*> TabItems(int32_t tab) const;

    std::vector<std::unique_ptr<OptionItem>> items;
    std::array<std::u16string, kOptionTabs> titles;
    std::array<std::u16string, kOptionTabs> texts;
    std::u16string restartMessage;
    bool changed = false;

    // The filter page.
    CToggleControlGump* filterSwitch = nullptr;
    CToggleControlGump* passwordSwitch = nullptr;
    CEditListGump* ignoreList = nullptr;
    CUnicodeEditListGump* wordList = nullptr;
    CButtonGump* revealSpot = nullptr;
    CGump* revealLabel = nullptr;
    CInputControlGump* newPassword[2] = {};
    CInputControlGump* passwordEntry = nullptr;

    // The macro page: the working copy, the current macro's index (-1 none) and its controls.
    std::vector<MacroRecord> macros;
    int32_t currentMacro = -1;
    CMacroListGump* actionList = nullptr;
    CToggleControlGump* ctrlSwitch = nullptr;
    CToggleControlGump* altSwitch = nullptr;
    CToggleControlGump* shiftSwitch = nullptr;
    CInputControlGump* keyField = nullptr;

    // The page whose controls show (0: only those on every page).
    uint8_t windowPage = 0;
    // Password protection was on when the window was built: tab 9 asks for the password first.
    bool builtWithPassword = false;

private:
    void buildButtons();
    void buildFilterPage();
    void buildMacroPage();
    // The tab under the point, or -1.
    int32_t tabAt(int32_t x, int32_t y) const;

    int32_t currentTab = -1;
    int32_t scroll = 0;
    int32_t scrollMax = 0;
    bool pressed = false;
    OptionItem* dragItem = nullptr;
    int32_t dragItemY = 0;
    OptScrollBar* scrollBar = nullptr;
};

// Makes the options window for the gump manager's type 5000.
void InstallOptionsWindow();
// The one way other windows open it (the paperdoll's options button).
void OpenOptionsGump();

// The stored colour options live with the option tables above the windows; nothing by default.
struct OptionColourServices {
    uint32_t (*get)(const char16_t* key) = [](const char16_t*) { return 0u; };
    void (*set)(const char16_t* key, uint32_t value) = [](const char16_t*, uint32_t) {};
};
void SetOptionColourServices(const OptionColourServices& services);
uint32_t LoadOptionColour(const char16_t* key);
void StoreOptionColour(const char16_t* key, uint32_t value);

// A colour item's press: opens the hue window for the key (a hue number for a hue item, else a
// colour), or puts the one still open back on the screen. The picked value goes to the open options
// window's item of that key, or is stored when no window waits for it.
CHueGump* OpenOptionColourPicker(const char16_t* key, bool isHue);
bool IsOptionColourPickerOpen();
// The hue window's answer: -1 when cancelled, else the hue. The waiting key is forgotten either way.
void OnColourPicked(int32_t hue);
