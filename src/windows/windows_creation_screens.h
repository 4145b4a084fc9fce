// The windows the log-in screens open that come later: the profession choice with the character
// creation and the start-city map behind it. They fill CreationRecord and end with the log-in
// flow's create step, or go back with its profession back step.
#pragma once

#include "net/packet_send.h"
#include "windows/windows_login_screens.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CGump;

// What the screens ask of the log-in flow, which sits above them; the session installs it.
struct CreationScreenServices {
    // The first byte of every start location the server listed, in its order; empty without a list.
    std::vector<uint8_t> (*startLocations)() = [] { return std::vector<uint8_t>{}; };
    // The record is complete: it goes to the server with the name.
    void (*createCharacter)(std::string_view name,
                            const CreationValues& record) = [](std::string_view, const CreationValues&) {};
    // The profession screen's back arrow.
    void (*professionBack)() = [] {};
};

// What the three screens chose so far.
extern CreationValues CreationRecord;

namespace CreationScreens {

void SetServices(const CreationScreenServices& services);
const CreationScreenServices& Services();

// From the character selection's new button: the profession screen, made when there is none.
void OpenProfession();
// The profession, creation and start-city screens go.
void CloseAll();
// The screen a waiting box over that step shows again when it goes; null when there is none.
CGump* ScreenOf(LoginScreen screen);

} // namespace CreationScreens
