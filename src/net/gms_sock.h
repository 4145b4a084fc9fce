// The second-service connection of the game-master chat and the messenger.
#pragma once

class CGMSSock {
public:
    void SelectPoll();
};
extern CGMSSock* g_pGMSSock;
