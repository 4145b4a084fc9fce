// The first screen of character creation: the profession tree of "prof.txt" as picture buttons with
// a description beside them, the stat and skill sliders whose groups keep their totals, and the
// advanced choice, where the player sets the sliders and picks three skills from a list.
#pragma once

#include "gump/gump.h"
#include "gump/gump_simple_button.h"
#include "gump/gump_text_input.h"
#include "windows/windows_choice_list.h"
#include "windows/windows_profession_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CButtonGump;
class CHTMLBox;
class ProfessionGump;
class SliderGroup;
class SliderGump;

class SliderThumbGump : public CGump {
public:
    static constexpr uint32_t kArt = 216;
    explicit SliderThumbGump(SliderGump* slider);

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    bool IsDisposable() const override { return false; }

    SliderGump* slider = nullptr;
    bool dragging = false;
    int32_t grabX = 0;
};

class SliderGump : public CGump {
public:
    // The thumb's track: a value's place is value x kTrack / maximum.
    static constexpr int32_t kTrack = 96;
    SliderGump(CGump* parent, int32_t x, int32_t y, int32_t id, SliderGroup* group);

    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    bool IsDisposable() const override { return false; }

    // The thumb was dragged to x: the value follows and the group balances.
    void OnThumbMoved(int32_t x);
    void PlaceThumb();
    void SetValue(int32_t v);

    int32_t id = 0;
    SliderGroup* group = nullptr;
    int32_t minimum = 0;
    int32_t maximum = 100;
    int32_t value = 0;
    SliderThumbGump* thumb = nullptr;
};

class SliderGroup {
public:
    SliderGroup(int32_t total, int32_t floor, int32_t id, ControlListener* listener);

    void OnSliderMoved(int32_t sliderId);
    void Balance(int32_t sliderId);
    std::array<int32_t, 3> Values() const;

    int32_t total = 0;
    int32_t floor = 0;
    int32_t id = 0;
    ControlListener* listener = nullptr;
    std::array<SliderGump*, 3> sliders{};
};

class ProfessionButtonGump : public CGump {
public:
    static constexpr uint32_t kFrameArt = 1417;
    static constexpr uint32_t kAdvancedArt = 5504;
    // Null record: the advanced button.
    ProfessionButtonGump(ProfessionGump* owner, const ProfessionRecord* record, int32_t x, int32_t y);

    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    bool IsDisposable() const override { return false; }
    void Redraw();

    const ProfessionRecord* record = nullptr;
    ProfessionGump* ownerScreen = nullptr;
    bool pressed = false;
};

// A read-only field that opens the skill list when it is released.
class CSkillPickField : public CLoginInputControlGump {
public:
    CSkillPickField(CGump* parent, int32_t x, int32_t y, ControlListener* listener, int32_t id);
    void HandleLButtonUp(int32_t x, int32_t y) override;

    ControlListener* listener = nullptr;
    int32_t id = 0;
};

class ProfessionGump : public CGump, public ControlListener, public ChoiceListener {
public:
    ProfessionGump();
    ~ProfessionGump() override;

    void ReadProfessions();
    void Redraw();
    void ShowNode(const ProfessionRecord* record);
    void ChooseNode(ProfessionButtonGump* button);
    void UpdateDescription();
    void StoreCreationData();
    void OnControlChanged(int32_t id) override;
    void OnChoice(int32_t argument) override;

    bool IsPointInGump(int32_t, int32_t) override { return true; }
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    bool IsGameAreaRelative() const override { return true; }
    bool IsDisposable() const override { return false; }

    // The three chosen skills differ.
    bool SkillsUnique() const;
    // The caption and description of title index t.
    static std::u16string Title(int32_t t);
    static std::u16string Description(int32_t t);

    std::vector<ProfessionRecord> records;
    const ProfessionRecord* currentNode = nullptr;
    const ProfessionRecord* previousNode = nullptr;
    std::vector<ProfessionButtonGump*> buttons;
    bool advancedMode = false;
    std::array<SliderGump*, 3> statSliders{};
    std::array<SliderGump*, 3> skillSliders{};
    SliderGroup statGroup;
    SliderGroup skillGroup;
    std::array<CSkillPickField*, 3> pickFields{};
    std::array<int32_t, 3> chosenSkills{};
    int32_t choosingField = 0;
    CPopupChoiceGump* skillList = nullptr;
    CHTMLBox* description = nullptr;
    SimpleButtonGump* upButton = nullptr;
    CButtonGump* nextButton = nullptr;
    CButtonGump* backButton = nullptr;

private:
    void deleteButtons();
    void addButton(const ProfessionRecord* record);
    void showSliders(bool on, bool pickFieldsToo);
    void placeThumbs();
};

extern ProfessionGump* ProfessionGumpPtr;
extern uint8_t AdvancedProfessionChosen;

void ProfessionNext(CGump* screen);
