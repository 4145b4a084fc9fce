// What the options window's hand-built pages share with it: the pages that decide which controls
// show, the buttons and labels they are made of, and the filter and macro pages' steps.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CButtonGump;
class CGump;
class OptionsGump;

constexpr uint8_t kNewPasswordPage = 50;
constexpr uint8_t kPasswordEntryPage = 60;
constexpr uint8_t kHiddenPage = 99;

// A button that reports its id to the window, on the given page.
CButtonGump* AddOptionsButton(CGump* window, int32_t id, int32_t x, int32_t y, uint32_t up, uint32_t down,
                              uint32_t over, int32_t kind, uint8_t page);
// Each label of the tab's items, in item order, drawn once at its place on the page.
void AddOptionsLabels(OptionsGump* window, int32_t tab,
                      const std::vector<std::pair<int32_t, int32_t>>& places, uint8_t page);
// The window's page becomes page: its controls of other pages hide.
void SetOptionsPage(OptionsGump* window, uint8_t page);

void ResetFilterPage(OptionsGump* window);
// The filter settings and both lists from the page's controls, then both lists saved.
void ApplyFilterPage(OptionsGump* window);
void FilterPageButton(OptionsGump* window, int32_t id);
void MacroPageButton(OptionsGump* window, int32_t id);
