// The creation screens as the log-in screens open and close them, and the record they fill.
#include "windows/windows_creation_screens.h"
#include "gump/gump_manager.h"
#include "windows/windows_char_creation.h"
#include "windows/windows_profession.h"
#include "windows/windows_start_city.h"

// Opens, finds and deletes the three creation windows through their global pointers, and holds the
// services the session installs. The shared record is blanked only when a new profession screen is
// made, so showing an existing one keeps the choices.
CreationValues CreationRecord;

namespace {
CreationScreenServices g_services;
} // namespace

void CreationScreens::SetServices(const CreationScreenServices& services) {
    g_services = services;
}

const CreationScreenServices& CreationScreens::Services() {
    return g_services;
}

void CreationScreens::OpenProfession() {
    if (ProfessionGumpPtr != nullptr) {
        ProfessionGumpPtr->SetVisible(1);
        return;
    }
    CreationRecord = CreationValues{};
    CGumpManager::AddGump(new ProfessionGump(), nullptr, 0);
}

void CreationScreens::CloseAll() {
    // Deleting a null pointer does nothing, so this works whichever screens are open.
    delete SolMapGumpPtr;
    delete CharCreationGumpPtr;
    delete ProfessionGumpPtr;
}

CGump* CreationScreens::ScreenOf(LoginScreen screen) {
    if (screen == LoginScreen::Profession) return ProfessionGumpPtr;
    if (screen != LoginScreen::Creation) return nullptr;
    // The map goes first: with both windows alive it is returned.
    if (SolMapGumpPtr != nullptr) return SolMapGumpPtr;
    return CharCreationGumpPtr;
}
