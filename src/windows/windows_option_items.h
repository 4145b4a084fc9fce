// The options window's generic items and the description they are read from. Each item edits a
// copy of one configuration value, drawn in the window's frame at the y its tab gives it; nothing
// reaches the configuration until Apply. The option tables live above the windows and answer
// through OptionServices.
#pragma once

#include "render/render_font_manager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class OptionsGump;

// The option tables by kind; harmless answers until the application installs them.
struct OptionServices {
    bool (*isCheckbox)(const char16_t*) = [](const char16_t*) { return false; };
    uint8_t (*getCheckbox)(const char16_t*) = [](const char16_t*) -> uint8_t { return 0; };
    uint8_t (*getCheckboxDefault)(const char16_t*) = [](const char16_t*) -> uint8_t { return 0; };
    void (*setCheckbox)(const char16_t*, uint8_t) = [](const char16_t*, uint8_t) {};
    bool (*isColour)(const char16_t*) = [](const char16_t*) { return false; };
    uint32_t (*getColourDefault)(const char16_t*) = [](const char16_t*) { return 0u; };
    int32_t (*getSlider)(const char16_t*) = [](const char16_t*) { return 0; };
    int32_t (*getSliderDefault)(const char16_t*) = [](const char16_t*) { return 0; };
    void (*setSlider)(const char16_t*, int32_t) = [](const char16_t*, int32_t) {};
    int32_t (*getUnifont)(const char16_t*) = [](const char16_t*) { return 0; };
    int32_t (*getUnifontDefault)(const char16_t*) = [](const char16_t*) { return 0; };
    void (*setUnifont)(const char16_t*, int32_t) = [](const char16_t*, int32_t) {};
    const char* (*getRadio)(const char16_t*) = [](const char16_t*) { return ""; };
    const char* (*getRadioDefault)(const char16_t*) = [](const char16_t*) { return ""; };
    void (*setRadio)(const char16_t*, const char16_t*) = [](const char16_t*, const char16_t*) {};
    // The flag a restart option's change sets.
    void (*clearRestartNeeded)() = [] {};
    bool (*restartNeeded)() = [] { return false; };
    // The automatic-translation check box's two application flags: a box left at its default (on)
    // translates automatically, one changed from it asks by click.
    void (*setTranslationFlags)(bool manual, bool automatic) = [](bool, bool) {};
    // Rewrites the configuration files.
    void (*saveConfig)() = [] {};
    // The speech filter lists: read for the filter page, replaced and saved by Apply.
    void (*readFilterLists)(std::vector<std::pair<std::string, uint32_t>>* ignore,
                            std::vector<std::u16string>* words) = [](auto*, auto*) {};
    void (*saveFilterLists)(const std::vector<std::pair<std::string, uint32_t>>& ignore,
                            const std::vector<std::u16string>& words) = [](const auto&, const auto&) {};
};
void SetOptionServices(const OptionServices& services);
const OptionServices& GetOptionServices();

class OptionItem {
public:
    OptionItem(int32_t tab, std::u16string label, std::u16string key)
        : tab(tab), label(std::move(label)), key(std::move(key)) {}
    virtual ~OptionItem() = default;
    virtual int32_t GetHeight() const = 0;
    virtual void Draw(const BitmapBuf& frame, int32_t y) const = 0;
    virtual void Apply() = 0;
    // True: the item keeps receiving the drag.
    virtual bool OnClick(int32_t x, int32_t y, int32_t itemY) = 0;
    // True when the value changed.
    virtual bool ResetToDefault() = 0;

    int32_t tab = 0;
    std::u16string label;
    std::u16string key;
    OptionsGump* owner = nullptr;
};

class CheckboxOptionItem : public OptionItem {
public:
    using OptionItem::OptionItem;
    int32_t GetHeight() const override;
    void Draw(const BitmapBuf& frame, int32_t y) const override;
    void Apply() override;
    bool OnClick(int32_t x, int32_t y, int32_t itemY) override;
    bool ResetToDefault() override;
    uint8_t value = 0;
};

class ColorOptionItem : public OptionItem {
public:
    using OptionItem::OptionItem;
    int32_t GetHeight() const override;
    void Draw(const BitmapBuf& frame, int32_t y) const override;
    void Apply() override;
    bool OnClick(int32_t x, int32_t y, int32_t itemY) override;
    bool ResetToDefault() override;
    uint32_t value = 0;
    bool isHue = false;
};

class SliderOptionItem : public OptionItem {
public:
    using OptionItem::OptionItem;
    int32_t GetHeight() const override;
    void Draw(const BitmapBuf& frame, int32_t y) const override;
    void Apply() override;
    bool OnClick(int32_t x, int32_t y, int32_t itemY) override;
    bool ResetToDefault() override;
    // The value a click at x gives.
    int32_t ValueAt(int32_t x) const;
    int32_t value = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

class UnifontOptionItem : public OptionItem {
public:
    using OptionItem::OptionItem;
    int32_t GetHeight() const override;
    void Draw(const BitmapBuf& frame, int32_t y) const override;
    void Apply() override;
    bool OnClick(int32_t x, int32_t y, int32_t itemY) override;
    bool ResetToDefault() override;
    int32_t value = 0;
};

class RadioOptionItem : public OptionItem {
public:
    static constexpr size_t kMaxChoices = 12;
    using OptionItem::OptionItem;
    int32_t GetHeight() const override;
    void Draw(const BitmapBuf& frame, int32_t y) const override;
    void Apply() override;
    bool OnClick(int32_t x, int32_t y, int32_t itemY) override;
    bool ResetToDefault() override;
    std::u16string value;
    std::vector<std::u16string> choices;
};

class DummyOptionItem : public OptionItem {
public:
    using OptionItem::OptionItem;
    int32_t GetHeight() const override { return 0; }
    void Draw(const BitmapBuf&, int32_t) const override {}
    void Apply() override {}
    bool OnClick(int32_t, int32_t, int32_t) override { return false; }
    bool ResetToDefault() override { return false; }
};

constexpr int kOptionTabs = 10;

struct OptionsDescription {
    std::u16string restartMessage;
    std::array<std::u16string, kOptionTabs> titles;
    std::array<std::u16string, kOptionTabs> texts;
    std::vector<std::unique_ptr<OptionItem>> items;
    // Why the reading stopped early, or empty.
    std::string error;
};

// String n of the description, or null when missing.
using DescriptionString = std::function<const std::u16string*(int32_t)>;
// Reads the description language; items take their values from the option tables.
OptionsDescription ReadOptionsDescription(const DescriptionString& str);

// Item texts: unicode font 0, space width 6, compact off, in this colour.
constexpr uint16_t kOptionTextColour = 0x0842;
// Draws the text word-wrapped in the options' text settings, restoring the earlier ones.
void DrawOptionText(const BitmapBuf& frame, const std::u16string& text, int32_t x, int32_t y, int32_t wrap,
                    bool centred = false);
int32_t OptionTextHeight(const std::u16string& text, int32_t wrap);
