// The intro movie.
#pragma once

// Plays the intro and returns when it ends or is skipped.
void PlayIntroMovie();

// Set while the intro plays: the main window can be neither moved nor sized meanwhile.
extern bool g_bIntroPlaying;
