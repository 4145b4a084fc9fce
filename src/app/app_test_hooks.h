// Test hooks of the application: returns to the start.
#pragma once

// Every global of the application back to its start, apart from what CApp::startup and
// CApp::shutdown hold: the application state, the player serial, the main window's, the frame
// update's, the speech throttle's and filters', and the option tables'.
void ResetApp();

// The restart options' pending values and the restart-needed flag back to their start state.
void resetOptionTablesForTests();
