// The least form of the intro movie: nothing plays. Its own code replaces it here.
#include "media/media_intro_movie.h"

bool g_bIntroPlaying = false;
void PlayIntroMovie() {}
