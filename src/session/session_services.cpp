/*
 * Keeps one table of application callbacks, replaced whole and read by reference.
 */
#include "session/session_services.h"

namespace {
SessionAppServices g_app;
} // namespace

void SetSessionAppServices(const SessionAppServices& services) {
    g_app = services;
}

const SessionAppServices& SessionApp() {
    return g_app;
}
