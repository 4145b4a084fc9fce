// The movement tick's rules for single mobiles: the idle actions of standing mobiles and the player's
// turn towards its opponent.
#pragma once

#include <cstdint>

class CMobile;

// The mobile the player turns to face, named by the server (0x2F).
extern uint32_t g_OpponentSerial;

// A standing mobile may start one of its idle actions.
void IdleAnimation(CMobile* mobile);
// The player in war mode turns towards its opponent.
void FaceOpponent();
