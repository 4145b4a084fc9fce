// The walk state shared by the walk queue's requests and answers and its step animation.
#pragma once

#include "world/world_walk.h"

extern WalkState g_Walk;
extern SpeechStyleSource g_SpeechStyleSource;

// Takes the entry out of the queue; later entries move up.
void RemoveWalkEntry(int32_t index);
