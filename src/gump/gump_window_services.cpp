/*
 * Holds one copy of each service struct and hands it out by const reference. Until a Set call
 * replaces a copy its pointers are null, so the two helpers at the end test theirs before calling
 * through it.
 */
#include "gump/gump_window_services.h"

namespace {

GumpWindowServices g_WindowServices;
GumpJournalServices g_JournalServices;

} // namespace

void SetGumpWindowServices(const GumpWindowServices& services) {
    g_WindowServices = services;
}

const GumpWindowServices& GumpWindows() {
    return g_WindowServices;
}

void SetGumpJournalServices(const GumpJournalServices& services) {
    g_JournalServices = services;
}

const GumpJournalServices& GumpJournal() {
    return g_JournalServices;
}

bool IsGumpPartyMember(uint32_t serial) {
    return g_WindowServices.isPartyMember != nullptr && g_WindowServices.isPartyMember(serial);
}

bool ShowGumpSystemText(uint16_t hue, int32_t font, const char* text) {
    return g_JournalServices.showSystemText != nullptr && g_JournalServices.showSystemText(hue, font, text);
}
