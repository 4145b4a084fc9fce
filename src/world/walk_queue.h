// The player's walk queue, as far as the application state uses it.
#pragma once

// Clears the walk state and the count of unacknowledged requests.
void ResetWalkQueue();
