// The options window: the description's tabs and items, the frame they are painted into, the
// mouse, Apply and Defaults, and the colour items' hue window.
#include "windows/windows_options_gump.h"

#include "core/config_file.h"
#include "core/language_manager.h"
#include "core/language_section.h"
#include "core/report_log.h"
#include "gump/gump_button.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "render/render_dirty_rect.h"
#include "render/render_display.h"
#include "render/render_gump_art.h"
#include "render/render_hues.h"
#include "render/render_spans.h"
#include "windows/windows_dumb_gump.h"
#include "windows/windows_hue_picker.h"
#include "windows/windows_options_pages.h"

#include <algorithm>
#include <string>

namespace {

// Runs the options window: it reads the description into tabs and items, paints them into one
// frame and turns mouse and button input into changes on the items' own values. Input handlers
// change an item or the scroll position and then call Redraw, which repaints the whole frame from
// that state. Generic items are painted, while the macro and filter tabs are made of child gumps
// that SetOptionsPage shows or hides by page number. Apply is the step that pushes items, macros
// and filters to the configuration. The hue window answers later through OnColourPicked, matched
// to its item by the key kept in g_Waiting.
constexpr int32_t kPickerX = 100, kPickerY = 100;
constexpr uint32_t kPreviewArt = 120;
constexpr uint16_t kStartHue = 3;
constexpr uint32_t kArtBox = 2600;
constexpr int32_t kTabStep = 66;
constexpr int32_t kTabTop = 45;
// Per tab, the art when selected and then the art when not. Redraw and tabAt must choose between
// them in the same way, or clicks would be tested against a shape that is not on screen.
constexpr uint32_t kTabArts[kOptionTabs][2] = {{217, 218}, {219, 220}, {221, 222}, {223, 224}, {236, 237},
                                               {225, 226}, {227, 228}, {229, 230}, {231, 232}, {234, 235}};

OptionColourServices g_ColourServices;

// The colour item waiting for the open picker's answer.
struct Waiting {
    // A copy of the key, because the answer comes long after the opening call has returned and its
    // pointer may no longer hold.
    std::u16string key;
    bool isHue = false;
    CHueGump* picker = nullptr;
};
// A non-null picker means one is open. There is a single slot, so one colour question can be
// pending at a time.
Waiting g_Waiting;

// The registered window, or null unless it passes the validity check and reports itself as an
// options gump; the static downcast depends on both.
OptionsGump* openWindow() {
    CGump* g = CGumpManager::Singletons().options;
    return g != nullptr && VH_GUMP_VALID(g) && g->IsOptionsGump() ? static_cast<OptionsGump*>(g) : nullptr;
}

// The usual source of description strings, used when the constructor is given none. A section that
// does not load makes each string null, which the reader takes as missing.
const std::u16string* sectionString(int32_t n) {
    const LanguageSection* section = LanguageManager::loadSection(
        "options", LanguageManager::getUserLanguageCodeString(), "options", false, false, false);
    return section != nullptr ? section->getStr(n, true) : nullptr;
}

CGump* makeOptionsWindow(const CGumpManager::GumpOpenRequest&) {
    return OptionsGump::Open();
}

} // namespace

// --- colours ------------------------------------------------------------------------------------

void SetOptionColourServices(const OptionColourServices& services) {
    g_ColourServices = services;
}
uint32_t LoadOptionColour(const char16_t* key) {
    return g_ColourServices.get(key);
}
void StoreOptionColour(const char16_t* key, uint32_t value) {
    g_ColourServices.set(key, value);
}

bool IsOptionColourPickerOpen() {
    return g_Waiting.picker != nullptr;
}

// While a picker is open, a further request just brings it back on screen and returns it; the new
// key is not recorded, and the answer still goes to the first one. A null key opens nothing.
CHueGump* OpenOptionColourPicker(const char16_t* key, bool isHue) {
    if (key == nullptr) return nullptr;
    if (g_Waiting.picker != nullptr) {
        g_Waiting.picker->ClampToScreen();
        return g_Waiting.picker;
    }
    auto* picker = new CHueGump(kPickerX, kPickerY, kPreviewArt, false, nullptr, kStartHue);
    picker->optionsAnswer = 1;
    g_Waiting = {key, isHue, picker};
    CGumpManager::AddGump(picker, nullptr, 0);
    return picker;
}

// Takes the picker's answer. A negative hue means no choice, and an answer with no recorded
// picker, as after the options window closed, is dropped.
void OnColourPicked(int32_t hue) {
    // The slot is emptied before anything else happens, so a new picker can be opened even when
    // this answer is refused.
    const Waiting waiting = g_Waiting;
    g_Waiting = {};
    if (waiting.picker == nullptr || hue < 0) return;
    // A hue item keeps the hue number itself. A plain colour item keeps the first entry of the
    // hue's row: the mask drops the top two bits and the rows count from 0, so 0x8021 becomes
    // 0x21, or 33, and reads row 32.
    const uint32_t value =
        waiting.isHue ? static_cast<uint32_t>(hue) : HueManager::HueRow((hue & 0x3FFF) - 1)[0];
    // With the window open and an item for this key, the colour goes into the item and waits for
    // Apply. Otherwise nothing would apply it later, so it is stored directly.
    if (OptionsGump* window = openWindow(); window != nullptr && window->TakePickedColour(waiting.key, value))
        return;
    if (value != g_ColourServices.get(waiting.key.c_str())) g_ColourServices.set(waiting.key.c_str(), value);
}

// True means the window has an item for the key, even if its value was already the same; returning
// false there would make the caller write to the configuration behind the window's back.
bool OptionsGump::TakePickedColour(const std::u16string& key, uint32_t value) {
    for (auto& item : items) {
        auto* colour = dynamic_cast<ColorOptionItem*>(item.get());
        if (colour == nullptr || colour->key != key) continue;
        if (colour->value != value) {
            colour->value = value;
            Redraw();
        }
        return true;
    }
    return false;
}

// --- the window ---------------------------------------------------------------------------------

void InstallOptionsWindow() {
    CGumpManager::SetGumpFactory(CGumpManager::GumpFactoryKind::Options, makeOptionsWindow);
}

void OpenOptionsGump() {
    CGumpManager::OpenGump(nullptr, kOptionsGumpType, nullptr, 0, 0);
}

// Keeps to one window: the constructor registers itself in Singletons().options, where openWindow
// finds it on the next call and brings it to the front.
OptionsGump* OptionsGump::Open() {
    if (OptionsGump* open = openWindow()) {
        open->BringToFront(0);
        open->ClampToScreen();
        return open;
    }
    auto* window = new OptionsGump();
    CGumpManager::AddGump(window, nullptr, 0);
    return window;
}

// The order matters. Items must be in place before the pages are built, because their labels come
// from TabItems, and the child gumps must exist before SelectTab sets their visibility.
OptionsGump::OptionsGump(const DescriptionString& description)
    : CGump(0, 0, 0, nullptr, 1, GumpArt::Width(202) + GumpArt::Width(203) + 555, kHeight) {
    debugName = "OptionsGump";
    CGumpManager::Singletons().options = this;
    OptionsDescription read =
        ReadOptionsDescription(description ? description : DescriptionString(sectionString));
    items = std::move(read.items);
    // Set after the move, when the items have reached the window that owns them.
    for (auto& item : items) item->owner = this;
    titles = std::move(read.titles);
    texts = std::move(read.texts);
    restartMessage = std::move(read.restartMessage);
    // Rounds the row length up to a multiple of 8, so a width of 601 gives 608. It is set before
    // AllocateFrame, so that the frame is made with it.
    pitch = (width + 7) / 8 * 8;
    x = (g_GameAreaWidth - width) / 2;
    y = (g_GameAreaHeight - kHeight) / 2;
    AllocateFrame(0, "framedata for OptionsGump");
    buildButtons();
    buildFilterPage();
    buildMacroPage();
    // The bar is built if at least one of its track arts has a width. Otherwise scrollBar stays
    // unset, so its users test it first.
    if (GumpArt::Width(OptScrollBar::kArtTrackBottom) > 0 || GumpArt::Width(OptScrollBar::kArtTrack) > 0 ||
        GumpArt::Width(OptScrollBar::kArtTrackTop) > 0) {
        scrollBar = new OptScrollBar(this);
        scrollBar->Layout(565, 45, 360);
    }
    SelectTab(0);
    Redraw();
}

// Also closes a picker still waiting, since its question came from this window, and empties the
// slot so that no dangling pointer counts as an open picker. The singleton is cleared only if it
// still names this window, so a successor's registration survives.
OptionsGump::~OptionsGump() {
    if (g_Waiting.picker != nullptr && VH_GUMP_VALID(g_Waiting.picker)) delete g_Waiting.picker;
    g_Waiting = {};
    CGumpManager::SetKeyCaptureField(nullptr);
    if (CGumpManager::Singletons().options == this) CGumpManager::Singletons().options = nullptr;
}

void OptionsGump::buildButtons() {
    struct Spec {
        int32_t id, x, y;
        uint32_t up, down, over;
    };
    constexpr Spec kButtons[] = {{kCancel, 164, 405, 243, 241, 242},
                                 {kApply, 258, 405, 239, 240, 238},
                                 {kDefaults, 356, 405, 246, 244, 245},
                                 {kOkay, 453, 405, 249, 248, 247}};
    // Page 0 keeps these four visible throughout, as SetOptionsPage leaves children of page 0
    // alone.
    for (const Spec& b : kButtons)
        AddOptionsButton(this, b.id, b.x, b.y, b.up, b.down, b.over, CButtonGump::kPush, 0);
}

// Pointers borrowed from items, in description order. Painting, clicking, scrolling and labels all
// index this order, so it must stay the same between calls.
std::vector<OptionItem*> OptionsGump::TabItems(int32_t tab) const {
    std::vector<OptionItem*> out;
    for (const auto& item : items)
        if (item->tab == tab) out.push_back(item.get());
    return out;
}

void OptionsGump::Draw(const plat::Rect& clip) {
    CGump::Draw(clip);
}

// Repaints everything from the current state, back to front. Without a frame it does nothing.
void OptionsGump::Redraw() {
    const BitmapBuf frame = GumpCurrentFrameBitmap(this);
    if (frame.pixels.empty()) return;
    std::fill(frame.pixels.begin(), frame.pixels.end(), uint16_t{0});
    DrawGumpArtBoxInFrame(50, 0, 550, 450, kArtBox, frame, false);
    for (int32_t t = 0; t < kOptionTabs; ++t) {
        // Tabs 0 to 4 run down the left edge and 5 to 9 down the right, so tab 7 sits at width -
        // 57 and 45 + 66 * 2 = 177. tabAt repeats this arithmetic and must change with it.
        const int32_t tx = t < 5 ? 10 : width - 57;
        const int32_t ty = kTabTop + kTabStep * (t % 5);
        GumpArt::Draw(SpanCopy, kTabArts[t][t == currentTab ? 0 : 1], tx, ty, frame.pixels.data(),
                      frame.width, frame.height);
    }
    if (currentTab < 0) return;
    const std::u16string& title = titles[static_cast<size_t>(currentTab)];
    DrawOptionText(frame, title, 0, 20, width, true);
    DrawOptionText(frame, texts[static_cast<size_t>(currentTab)], 70, 50, width - 150);
    // These two tabs show child gumps, so their items are not painted here; the filter tab's items
    // serve as label texts instead.
    if (currentTab == kMacroTab || currentTab == kFilterTab) return;
    int32_t itemY = kItemsTop;
    const std::vector<OptionItem*> shown = TabItems(currentTab);
    // Starts at the first scrolled item and stops at the first that does not fit whole.
    // HandleLButtonDown walks in the same way, so that a click lands on the item drawn there.
    for (size_t i = static_cast<size_t>(scroll); i < shown.size(); ++i) {
        if (itemY + shown[i]->GetHeight() > kItemsBottom) break;
        shown[i]->Draw(frame, itemY);
        itemY += shown[i]->GetHeight();
    }
}

// Selecting the current tab again changes nothing, so a click on the filter tab does not bring the
// password prompt back over an opened page.
void OptionsGump::SelectTab(int32_t tab) {
    if (tab == currentTab || tab < 0 || tab >= kOptionTabs) return;
    currentTab = tab;
    scroll = 0;
    // Scrolling counts items, not pixels, and goes on until the last item is at the top: 8 items
    // give 7. An empty tab gives 0 rather than -1.
    scrollMax = tab == kMacroTab || tab == kFilterTab
                    ? 0
                    : std::max(static_cast<int32_t>(TabItems(tab).size()) - 1, 0);
    if (scrollBar != nullptr) scrollBar->SetValue(0, scrollMax);
    Redraw();
    if (tab == kMacroTab)
        SetOptionsPage(this, kMacroTab);
    else if (tab == kFilterTab)
        SetOptionsPage(this, builtWithPassword ? kPasswordEntryPage : kFilterTab);
    else
        SetOptionsPage(this, 0);
}

int32_t OptionsGump::tabAt(int32_t px, int32_t py) const {
    for (int32_t t = 0; t < kOptionTabs; ++t) {
        const uint32_t art = kTabArts[t][t == currentTab ? 0 : 1];
        const int32_t tx = t < 5 ? 10 : width - 57;
        const int32_t ty = kTabTop + kTabStep * (t % 5);
        // Tests the art's own pixels, so a click on a transparent part of a tab falls through to
        // whatever lies beneath.
        if (GumpArt::GetPixel(art, px - tx, py - ty) != 0) return t;
    }
    return -1;
}

// Tabs are tested before items. The press point is kept for HandleMouseDrag, which uses it when no
// item takes the drag.
void OptionsGump::HandleLButtonDown(int32_t px, int32_t py) {
    pressX = px;
    pressY = py;
    pressed = true;
    dragItem = nullptr;
    BringToFront(0);
    if (const int32_t tab = tabAt(px, py); tab >= 0) {
        SelectTab(tab);
        return;
    }
    if (currentTab == kMacroTab || currentTab == kFilterTab) return;
    int32_t itemY = kItemsTop;
    const std::vector<OptionItem*> shown = TabItems(currentTab);
    for (size_t i = static_cast<size_t>(scroll); i < shown.size(); ++i) {
        const int32_t h = shown[i]->GetHeight();
        if (itemY + h > kItemsBottom) break;
        if (py >= itemY && py < itemY + h) {
            // An item that returns true, such as one whose value follows the pointer, gets the
            // drag until the button is released. The repaint follows in both cases, as the click
            // may have changed a value.
            if (shown[i]->OnClick(px, py, itemY)) {
                dragItem = shown[i];
                dragItemY = itemY;
            }
            Redraw();
            return;
        }
        itemY += h;
    }
}

void OptionsGump::HandleMouseDrag(int32_t px, int32_t py) {
    if (!pressed) return;
    if (dragItem != nullptr) {
        // Passes the y from the press, so the item keeps following the pointer after it leaves the
        // item's area.
        dragItem->OnClick(px, py, dragItemY);
        Redraw();
        return;
    }
    // With no item holding the drag, the window itself moves by the pointer's distance from the
    // press point.
    Move(px - pressX, py - pressY, 1, nullptr, 1);
}

void OptionsGump::HandleLButtonUp(int32_t, int32_t) {
    pressed = false;
    dragItem = nullptr;
    MouseManager::SetCapture(nullptr);
}

void OptionsGump::HandleRButtonUp(int32_t, int32_t) {
    CloseOnRButtonUp();
}

void OptionsGump::SetScrollFromThumb(int32_t position, int32_t range, OptScrollBar*) {
    if (position == scroll) return;
    // Scales the thumb's place to an item index, rounding down: position 50 of 100 with scrollMax
    // 7 gives 350 / 100 = 3. A range of 0 gives the top and avoids the division.
    scroll = range > 0 ? std::clamp(scrollMax * position / range, 0, scrollMax) : 0;
    Redraw();
}

// Id 1 steps down one item and 0 steps up, stopping at the ends. The bar is then told the new
// place so that its thumb follows.
void OptionsGump::ScrollByLine(int32_t id, OptScrollBar*) {
    if (id == 1 && scroll < scrollMax) ++scroll;
    if (id == 0 && scroll > 0) --scroll;
    if (scrollBar != nullptr) scrollBar->SetValue(scroll, scrollMax);
    Redraw();
}

void OptionsGump::ResetCurrentTab() {
    changed = false;
    // ResetToDefault stands on the left so that it runs for each item; the other way round, the
    // first change would short-circuit the rest. The configuration is untouched until Apply.
    for (OptionItem* item : TabItems(currentTab)) changed = item->ResetToDefault() || changed;
    if (changed) Redraw();
    if (currentTab == kFilterTab) ResetFilterPage(this);
}

// The order is part of the contract: items and filters write their values before saveConfig puts
// them on disk, and the restart flag is read after the items have had their chance to set it. The
// window stays open; kOkay closes it afterwards.
void OptionsGump::Apply() {
    const OptionServices& services = GetOptionServices();
    VHReport::message("OptionsGump::Apply: begin.\n");
    VHReport::message("OptionsGump::Apply: handle generic items.\n");
    // Cleared first, so that the question at the end concerns this Apply and not an earlier one.
    services.clearRestartNeeded();
    for (auto& item : items) item->Apply();
    VHReport::message("OptionsGump::Apply: handle macros.\n");
    SetMacros(macros);
    VHReport::message("OptionsGump::Apply: save macros.\n");
    CApp::SaveMacros();
    VHReport::message("OptionsGump::Apply: handle filters.\n");
    VHReport::message("OptionsGump::Apply: save filters.\n");
    ApplyFilterPage(this);
    VHReport::message("OptionsGump::Apply: save config options.\n");
    services.saveConfig();
    CGumpManager::SaveDesktop();
    DrawManager::InvalidateAll();
    if (services.restartNeeded()) {
        std::string text;
        // Narrows the message for a window that takes 8-bit text: codes below 0x100 keep their
        // value, so U+00E9 becomes byte E9, while U+4E2D becomes a question mark.
        for (char16_t c : restartMessage) text.push_back(c < 0x100 ? static_cast<char>(c) : '?');
        CGumpManager::CreateWaitingGump(text.c_str(), nullptr, 0, 0, 0);
    }
}

void OptionsGump::HandleButtonPress(int32_t id) {
    VHReport::message("OptionsGump::HandleButtonPress: begin. param=%d\n", id);
    switch (id) {
    case kCancel:
        // The window destroys itself here and under kOkay, so nothing may touch a member after the
        // delete; hence the immediate return.
        delete this;
        return;
    case kApply:
        Apply();
        return;
    case kDefaults:
        ResetCurrentTab();
        return;
    case kOkay:
        Apply();
        delete this;
        return;
    case kMacroAdd:
    case kMacroDelete:
    case kMacroPrevious:
    case kMacroNext:
        MacroPageButton(this, id);
        return;
    default:
        FilterPageButton(this, id);
        return;
    }
}

// --- what the pages share -----------------------------------------------------------------------

CButtonGump* AddOptionsButton(CGump* window, int32_t id, int32_t bx, int32_t by, uint32_t up, uint32_t down,
                              uint32_t over, int32_t kind, uint8_t page) {
    // The callback is shared by all these buttons, so the id is what tells them apart in
    // HandleButtonPress.
    auto* button = new CButtonGump(bx, by, window, kind, 0, ButtonPressCallback, up, down, 0);
    button->artOver = over;
    button->id = static_cast<uint32_t>(id);
    button->reportsId = true;
    button->page = page;
    CGumpManager::AddGump(button, window, 0);
    return button;
}

void AddOptionsLabels(OptionsGump* window, int32_t tab,
                      const std::vector<std::pair<int32_t, int32_t>>& places, uint8_t page) {
    // Pairs the tab's items with the places in order and stops when either runs out: with four
    // places a fifth item gets no label, and with three items the fourth place stays empty.
    size_t n = 0;
    for (OptionItem* item : window->TabItems(tab)) {
        if (n == places.size()) break;
        const auto [lx, ly] = places[n++];
        // An empty label text still gets a height of 1, so the gump has a frame.
        const int32_t h = std::max(OptionTextHeight(item->label, 200), 1);
        auto* label = new CDumbGump(lx, ly, 0, 200, h, 0, nullptr, -1);
        label->page = page;
        DrawOptionText(GumpCurrentFrameBitmap(label), item->label, 0, 0, 200);
        CGumpManager::AddGump(label, window, 0);
    }
}

void SetOptionsPage(OptionsGump* window, uint8_t page) {
    window->windowPage = page;
    // The base hit test passes over children of other pages than the window's own.
    window->page = page;
    // Children of page 0 keep the visibility they have; the others show only if their page
    // matches. Visibility is set here and not when a child is added, so a control added or moved
    // to another page later needs another call.
    for (CGump* child = window->firstChild; child != nullptr; child = child->next)
        if (child->page != 0) child->SetVisible(child->page == page ? 1 : 0);
}
