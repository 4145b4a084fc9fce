/*
 * Replaces the log-in state with a default-built one, then resets ping times.
 */
#include "session/session_test_hooks.h"

#include "session/login_flow.h"

void ResetSession() {
    g_Login = LoginState{};
    Login::ResetPingTimes();
}
