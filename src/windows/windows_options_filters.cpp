// The options window's filter page (tab 9): the ignore list, the obscene-word list behind its hot
// spot, the filter switch, and the password that guards the page.
#include "core/config_file.h"
#include "gump/gump_button.h"
#include "gump/gump_edit_list.h"
#include "gump/gump_frame_art.h"
#include "gump/gump_manager.h"
#include "gump/gump_text_input.h"
#include "render/render_font_manager.h"
#include "windows/windows_dumb_gump.h"
#include "windows/windows_options_gump.h"
#include "windows/windows_options_pages.h"

#include <algorithm>
#include <string>

namespace {

// Builds the filter page's controls as children of the options window, switches between its
// sub-pages and carries its state to the configuration. The controls are made once, while the
// window is constructed, and each carries a page number, so moving between the password prompt,
// the filter page and the new-password form is a call to SetOptionsPage rather than a rebuild. The
// two lists are filled through OptionServices and live in their controls until Apply writes them
// back. A new password differs: its own OK button hands it over at once, without waiting for
// Apply.
constexpr uint32_t kArtSwitchOff = 2151, kArtSwitchOffOver = 2152, kArtSwitchOn = 2153,
                   kArtSwitchOnOver = 2154;
constexpr uint16_t kFieldHue = 902;

// The hover arts are set after construction, and the page before the toggle joins the window, so
// that SetOptionsPage can show or hide it with its neighbours.
CToggleControlGump* addSwitch(OptionsGump* window, int32_t x, int32_t y, bool on, uint8_t page) {
    auto* toggle = new CToggleControlGump(x, y, window, kArtSwitchOff, kArtSwitchOn, 1, kFieldHue, "", on,
                                          kArtSwitchOff, kArtSwitchOn);
    toggle->artHoverOff = kArtSwitchOffOver;
    toggle->artHoverOn = kArtSwitchOnOver;
    toggle->page = page;
    CGumpManager::AddGump(toggle, window, 0);
    return toggle;
}

CInputControlGump* addPasswordField(OptionsGump* window, int32_t x, int32_t y, uint8_t page) {
    auto* field = new CInputControlGump(x, y, window, 2440, 0, 0, 16, 1, kFieldHue, true, false, 0);
    field->password = true;
    field->marginLeft = 8;
    field->marginTop = 5;
    field->page = page;
    CGumpManager::AddGump(field, window, 0);
    field->Render();
    return field;
}

// A field that was never built reads as empty text, which covers passwordEntry when the window was
// built without a password. The length comes from TextLength, not from the size of the buffer.
std::string fieldText(const CInputControlGump* field) {
    return field != nullptr ? std::string(field->text.data(), static_cast<size_t>(field->TextLength()))
                            : std::string();
}

// 8-bit text drawn once, centred and wrapped, into a label of even width.
CGump* addAsciiLabel(OptionsGump* window, const char* text, int32_t x, int32_t y, int32_t wrap,
                     uint8_t page) {
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfoWrap(1, text, wrap, 0, &w, &h, &baseline);
    // Rounds the measured width up to an even number with a floor of 2, so 151 gives 152 and 0
    // gives 2. The height is at least 1, so empty text still makes a valid label.
    auto* label = new CDumbGump(x, y, 0, (std::max(w, 2) + 1) / 2 * 2, std::max(h, 1), 0, nullptr, -1);
    label->page = page;
    const BitmapBuf bitmap = GumpCurrentFrameBitmap(label);
    // Without a frame to paint into, the label is still added and returned, just blank, so
    // revealLabel can be used without a null check.
    if (!bitmap.pixels.empty())
        FontManager::DrawstringBuf(0, 0, 1, kFieldHue, text, bitmap.width, bitmap.pixels.data(), bitmap.width,
                                   {0, 0, bitmap.width, bitmap.height}, 0, 0, true);
    CGumpManager::AddGump(label, window, 0);
    return label;
}

} // namespace

void OptionsGump::buildFilterPage() {
    // Remembered for the life of the window, because it decides both whether passwordEntry is
    // built and which page SelectTab opens. Reading the live option in SelectTab instead could
    // lead to a prompt page with no controls once Apply had switched the password on.
    builtWithPassword = g_ConfigOptions.filterPWOn;
    filterSwitch = addSwitch(this, 128, 110, g_ConfigOptions.obscenityFilter, kFilterTab);
    passwordSwitch = addSwitch(this, 128, 242, g_ConfigOptions.filterPWOn, kFilterTab);
    std::vector<std::pair<std::string, uint32_t>> ignore;
    std::vector<std::u16string> words;
    GetOptionServices().readFilterLists(&ignore, &words);

    ignoreList = new CEditListGump(291, 141, this, 0, 2433, 20);
    ignoreList->page = kFilterTab;
    ignoreList->upButton->x -= 6;
    ignoreList->downButton->x -= 6;
    CGumpManager::AddGump(ignoreList, this, 0);
    for (const auto& [name, serial] : ignore) ignoreList->AddItem(name, serial);
    // Both lists end in a spare row for a new entry. ApplyFilterPage counts on it: it leaves out
    // whatever row is last, so without the spare row the last real entry would be lost on saving.
    ignoreList->AddItem("(new)", 0);

    wordList = new CUnicodeEditListGump(122, 141, 0, 0, 2431, 80, 30);
    // The words start on the hidden page; the hot spot and its label take their place until
    // kRevealWords swaps them.
    wordList->page = kHiddenPage;
    CGumpManager::AddGump(wordList, this, 0);
    for (const std::u16string& word : words) wordList->AddItem(word, 0);
    wordList->AddItem(u"", 0);

    revealSpot = new CButtonGump(122, 141, 210, 211, this, CButtonGump::kPush, 0, ButtonPressCallback, 0);
    revealSpot->id = kRevealWords;
    revealSpot->reportsId = true;
    revealSpot->page = kFilterTab;
    CGumpManager::AddGump(revealSpot, this, 0);
    revealLabel = addAsciiLabel(this, "Click to edit Profanity List", 132, 160, 152, kFilterTab);
    AddOptionsButton(this, kSetPassword, 300, 242, 2472, 2473, 2474, CButtonGump::kPush, kFilterTab);
    // The new-password form is built even when no password is in force, since kSetPassword can
    // open it either way.
    newPassword[0] = addPasswordField(this, 213, 145, kNewPasswordPage);
    newPassword[1] = addPasswordField(this, 212, 193, kNewPasswordPage);
    AddOptionsButton(this, kNewPasswordCancel, 234, 227, 2455, 2454, 2453, CButtonGump::kPush,
                     kNewPasswordPage);
    AddOptionsButton(this, kNewPasswordOk, 305, 226, 2450, 2451, 2452, CButtonGump::kPush, kNewPasswordPage);
    if (builtWithPassword) {
        passwordEntry = addPasswordField(this, 210, 171, kPasswordEntryPage);
        AddOptionsButton(this, kPasswordOk, 272, 203, 2450, 2451, 2452, CButtonGump::kPush,
                         kPasswordEntryPage);
    }
    AddOptionsLabels(this, kFilterTab, {{162, 115}, {312, 115}, {162, 247}, {332, 247}}, kFilterTab);
}

// Does nothing unless the filter page itself is showing: with the filter tab selected but the
// password prompt or the new-password form up, Defaults leaves the controls alone. The ignore list
// and the password switch keep their state. The changes stay in the controls until Apply.
void ResetFilterPage(OptionsGump* window) {
    if (window->filterSwitch == nullptr || window->windowPage != OptionsGump::kFilterTab) return;
    window->filterSwitch->isOn = false;
    window->filterSwitch->Draw();
    while (window->wordList->Head() != nullptr) window->wordList->RemoveEntry(window->wordList->Head());
    // Puts back the spare row that the loop removed with the rest, as the list must end in one.
    window->wordList->AddItem(u"", 0);
}

// Must run before the configuration is saved, since it copies the two switches into
// g_ConfigOptions. The lists are replaced as a whole, so a row deleted in the window is gone from
// the saved list too.
void ApplyFilterPage(OptionsGump* window) {
    g_ConfigOptions.filterPWOn = window->passwordSwitch->isOn;
    g_ConfigOptions.obscenityFilter = window->filterSwitch->isOn;
    std::vector<std::pair<std::string, uint32_t>> ignore;
    // Stops at the row with no successor, so the spare row is not saved: three names and "(new)"
    // give three entries, and a lone spare row gives an empty list. Names are cut to 29 characters
    // and words to 30.
    for (auto* e = window->ignoreList->Head(); e != nullptr && e->next != nullptr; e = e->next)
        ignore.emplace_back(fieldText(e->row).substr(0, 29), e->row->value);
    std::vector<std::u16string> words;
    for (auto* e = window->wordList->Head(); e != nullptr && e->next != nullptr; e = e->next)
        words.emplace_back(e->row->text.data(), static_cast<size_t>(std::min(e->row->TextLength(), 30)));
    GetOptionServices().saveFilterLists(ignore, words);
}

// Receives each button id that HandleButtonPress does not handle itself, so an unknown id must
// fall through harmlessly.
void FilterPageButton(OptionsGump* window, int32_t id) {
    switch (id) {
    case OptionsGump::kRevealWords:
        window->revealSpot->page = kHiddenPage;
        window->revealLabel->page = kHiddenPage;
        window->wordList->page = OptionsGump::kFilterTab;
        // Changing a control's page number does not alter its visibility; this call on the page
        // already showing applies the swap.
        SetOptionsPage(window, OptionsGump::kFilterTab);
        return;
    case OptionsGump::kSetPassword:
        // The fields outlive each use of the form, so text from an earlier attempt is cleared
        // before it shows again.
        for (CInputControlGump* field : window->newPassword) {
            field->SetText("");
            field->Render();
        }
        SetOptionsPage(window, kNewPasswordPage);
        return;
    case OptionsGump::kNewPasswordCancel:
        SetOptionsPage(window, OptionsGump::kFilterTab);
        return;
    case OptionsGump::kNewPasswordOk:
        // On a mismatch the form stays open with both entries in place, so the user can correct
        // them after the message.
        if (fieldText(window->newPassword[0]) == fieldText(window->newPassword[1])) {
            SetFilterPassword(fieldText(window->newPassword[0]));
            SetOptionsPage(window, OptionsGump::kFilterTab);
        } else {
            CGumpManager::CreateWaitingGump("Passwords did not match!", nullptr, 0, 0, 0);
        }
        return;
    case OptionsGump::kPasswordOk:
        // A wrong entry leaves the prompt page showing. The right one opens the page until another
        // tab is selected; coming back goes through SelectTab, which shows the prompt again.
        if (IsFilterPassword(fieldText(window->passwordEntry)))
            SetOptionsPage(window, OptionsGump::kFilterTab);
        else
            CGumpManager::CreateWaitingGump("Password incorrect!", nullptr, 0, 0, 0);
        return;
    default:
        return;
    }
}
