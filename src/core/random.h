// The program's random numbers: every draw comes from the platform's one shared generator, so that a
// seed reproduces the whole sequence.
#pragma once

// 0 to n - 1 from the program's generator; 0 for n below 1.
int GetRandom(int n);
