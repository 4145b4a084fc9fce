// The player's status bars and paperdolls, as far as war mode uses them.
#pragma once

#include <array>
#include <cstdint>

class CPlayerMobile;

// Redraws every top-level status bar of the player.
void RedrawPlayerStatusGumps(const CPlayerMobile* player);
// Gives the war button of every paperdoll of the player its arts: normal, pressed, hover.
void SetPlayerPaperdollWarButtons(const CPlayerMobile* player, std::array<uint16_t, 3> arts);
