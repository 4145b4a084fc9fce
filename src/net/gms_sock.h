// The second-service connection of the game-master chat and the messenger.
#pragma once

#include <memory>

class CGMSSock {
public:
    void SelectPoll();
};
extern std::unique_ptr<CGMSSock> g_pGMSSock;
