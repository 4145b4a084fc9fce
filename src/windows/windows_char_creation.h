// The second screen of character creation: the new character's preview with its name, sex, hair
// and facial hair and the colours of skin, clothes and hair from grids of hues.
#pragma once

#include "gump/gump.h"

#include <array>
#include <cstdint>
#include <string_view>

class CButtonGump;
class CHueControl;
class CInputControlGump;
class CLoginInputControlGump;
class CPanelChoiceGump;

struct HairStyle {
    const char* name;
    int32_t item;
};

class CCharCreationGump : public CGump {
public:
    static constexpr int32_t kMaleHairStyles = 10;
    static constexpr int32_t kFemaleHairStyles = 11;
    static constexpr int32_t kFacialHairStyles = 8;
    static constexpr int32_t kBuns = 10;

    CCharCreationGump();
    ~CCharCreationGump() override;

    void Redraw();

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void OnChildKey(CGump* child) override;
    void OnTab() override {}
    void OnEnter() override;
    void OnEscape() override;
    void ReservedChildHook(int32_t) override {}
    void ReservedHook() override {}
    void OnChildDropDown(CGump* child) override;
    int32_t GetToolTipId(int32_t, int32_t) override { return -1; }
    bool IsGameAreaRelative() const override { return true; }
    bool IsDisposable() const override { return false; }
    bool IsCharCreationGump() const override { return true; }

    // The name as typed.
    std::string_view Name() const;
    // The appearance part of the creation record: gender, then the seven hues and items.
    void StoreAppearance() const;

    static const std::array<HairStyle, kFemaleHairStyles> kHairStyles;
    static const std::array<HairStyle, kFacialHairStyles> kFacialHairStyles_;
    // The preview art of a hair or facial hair item, 0 for none.
    static uint32_t HairArt(int32_t item, bool female);
    static uint32_t FacialHairArt(int32_t item);

    int32_t gender = 0;
    int32_t hairStyle = 1;
    int32_t hairItem = 8251;
    int32_t facialHairStyle = 0;
    int32_t facialHairItem = 0;
    int32_t skinHue = 0, hairHue = 0, facialHairHue = 0, shirtHue = 0, pantsHue = 0;

    enum Picker : size_t { kHairPicker, kFacialPicker, kSkinPicker, kShirtPicker, kPantsPicker };
    enum Panel : size_t { kSkinPanel, kShirtPanel, kPantsPanel, kSkirtPanel, kHairPanel, kFacialPanel };
    std::array<CHueControl*, 5> pickers{};
    CInputControlGump* nameField = nullptr;
    CLoginInputControlGump* hairChooser = nullptr;
    CLoginInputControlGump* facialChooser = nullptr;
    std::array<CPanelChoiceGump*, 6> panels{};
    CButtonGump* maleButton = nullptr;
    CButtonGump* femaleButton = nullptr;

private:
    int32_t* hueOf(size_t picker);
    void showPicker(size_t picker);
};

extern CCharCreationGump* CharCreationGumpPtr;

void ToggleGender(CGump* gump);
void CharCreationNext(CGump* gump);
void CharCreationBack(CGump* gump);
