// The skills window: the skills with their values, in the groups the player makes, opens, closes,
// renames and deletes; skills dragged between groups; the lock of each skill and the use buttons.
// The player's window is one; a list the server sends of another mobile gets a window of its own
// whose locks cannot be changed.
#pragma once

#include "gump/gump.h"
#include "gump/gump_simple_button.h"
#include "gump/gump_skill_names.h"
#include "render/render_font_manager.h"
#include "windows/windows_skill_groups.h"
#include "windows/windows_skill_values.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class CInputControlGump;
struct DesktopPendingRow;
class CThumbGump;
class CToggleControlGump;

// The lock of one skill line: its art follows the lock state; a click cycles the player's lock
// up, down, locked and tells the server.
class SkillStateButton : public SimpleButtonGump {
public:
    // lock is the state shown: the player's table or the window's separate list.
    SkillStateButton(int32_t x, int32_t y, int32_t skill, const uint8_t* lock, bool readOnly);

    void Draw(const plat::Rect& clip) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void Refresh() override;
    bool IsSkillLockButton() const override { return true; }

    static uint32_t LockArt(uint8_t state);

    int32_t readOnly = 0;
    int32_t skill = 0;

private:
    const uint8_t* lock = nullptr;
};

class CSkillGump : public CGump {
public:
    // One line of the list: a group's header, or a skill.
    struct Line {
        bool header = false;
        int32_t group = 0;
        int32_t skill = -1;
    };

    static constexpr int32_t kListLeft = 28, kListTop = 74, kListRight = 255;
    static constexpr int32_t kLineHeight = 17;

    // A window the desktop kept takes its place, size and minimised state from the row.
    CSkillGump(int32_t x, int32_t y, const DesktopPendingRow* restored = nullptr);
    ~CSkillGump() override;

    // Draws the window anew and places the line buttons; line is -1 for everything.
    void RebuildList(int32_t line);
    // An entry of the separate list; skill numbers past the table are ignored.
    void SetSkill(int32_t skill, uint16_t value, uint16_t realValue, uint8_t lock);
    void SetForeignList(bool on);
    void EndGroupRename();

    CGump* GetGumpAt(int32_t x, int32_t y, CGump* skip) override;
    void Draw(const plat::Rect& clip) override;
    bool IsPointInGump(int32_t x, int32_t y) override;
    void HandleLButtonDown(int32_t x, int32_t y) override;
    void HandleLButtonUp(int32_t x, int32_t y) override;
    void HandleRButtonUp(int32_t x, int32_t y) override;
    void HandleMouseDrag(int32_t x, int32_t y) override;
    void Tick() override;
    void Update() override;
    void OnThumbDrag(int32_t position, int32_t range, CGump* thumb) override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    void OnChar(int32_t key) override;
    void OnChildKey(CGump* child) override;
    void OnEnter() override;
    bool AcceptsDrop() const override { return true; }
    bool IsSkillGump() const override { return true; }

    // The lines as they stand, the dragged skill in its drop group.
    std::vector<Line> Lines() const;
    // The line at a point of the window, or -1; a header is hit over its name and a little more.
    int32_t HitTestLine(int32_t x, int32_t y) const;
    int32_t ListBottom() const { return listBottom; }

    // The button callbacks' work.
    void ScrollBy(int32_t lines);
    void NewGroup();

    std::array<int32_t, kMaxSkillGroups> expanded{};
    // An index into Lines().
    int32_t firstLine = 0;
    int32_t selectedGroup = -1;
    int32_t renaming = 0;
    int32_t draggedSkill = -1;
    int32_t dropGroup = -2;
    int32_t dragging = 0;
    int32_t buttonHeld = 0;
    uint8_t showReal = 0;
    uint8_t foreignList = 0;
    int32_t readOnlyLocks = 0;
    std::array<SkillValue, kSkillSlots> separate{};

private:
    const SkillValue& valueOf(int32_t skill) const;
    void drawLines(const BitmapBuf& bitmap, const std::vector<Line>& lines) const;
    void placeLineButtons(const std::vector<Line>& lines);
    void clickLine(int32_t x, int32_t line);
    void startGroupRename(int32_t group, int32_t bandTop);
    void deleteSelectedGroup();
    void updateThumb();

    CInputControlGump* renameControl = nullptr;
    CToggleControlGump* showRealToggle = nullptr;
    CThumbGump* thumb = nullptr;
    int32_t listBottom = 0;
    int32_t pressOnLine = -1;
    int32_t pressX0 = 0, pressY0 = 0;
    // The last release that did not make a double click; 0 for none.
    uint32_t clickTime = 0;
};

// The player's window, or null.
CSkillGump* PlayerSkillGump();

namespace SkillWindows {
// The player's list arrived: the window opens (or comes up) when it was asked for or the desktop
// keeps one, else an open one shows the new values.
void OnPlayerList();
// One skill of the player changed.
void OnPlayerSkillChanged();
// Another list: a window of its own, read-only.
void OnSeparateList(std::span<const std::pair<uint16_t, SkillValue>> entries);
} // namespace SkillWindows

// Asks for the player's window at the next list: the paperdoll's button, the macro.
void RequestSkillGump();
// The desktop's skills record asks for the window as the paperdoll's button does.
void InstallSkillsDesktopRequest();
