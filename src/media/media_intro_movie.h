// The intro movie.
#pragma once

// Plays the intro and returns when it ends or is skipped.
void PlayIntroMovie();
// The stream player's pump during the intro: shows the frame and reads one message; 1 ends the movie.
int IntroPumpMessages();

// Set while the intro plays: the main window can be neither moved nor sized meanwhile.
extern bool g_bIntroPlaying;
