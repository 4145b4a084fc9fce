// The log-in confirmation and the player's position: 0x1B starts the stay in the world, 0x55 enters
// it, 0x76 and 0x20 move the player, 0x21 and 0x22 answer walk requests, 0x53 ends a failed log-in.
#pragma once

#include "core/game_flags.h"

#include <cstdint>
#include <span>

class CClientSock;

namespace PacketManager {

void HandleLoginConfirm(std::span<const uint8_t> message);
void HandleLoginComplete(std::span<const uint8_t> message);
void EnterWorld();
void HandleServerChange(std::span<const uint8_t> message);
void HandlePlayerUpdate(std::span<const uint8_t> message);
void UpdatePlayer(uint32_t serial, uint16_t body, uint8_t unused, uint16_t hue, uint8_t flags, uint16_t x,
                  uint16_t y, uint16_t facet, uint8_t direction, int8_t z);
void HandleMoveReject(std::span<const uint8_t> message);
void HandleMoveAck(std::span<const uint8_t> message);
void HandleGameError(std::span<const uint8_t> message);

// The answers 0x1B sends, in this order: the tip request, the messenger's 0xBB, the status query,
// the client version, the screen size and the client language.
void SendLoginAnswers(uint32_t serial);
// 0xBD with the version text, on the given connection.
void SendClientVersion(CClientSock& connection);

} // namespace PacketManager

// "640x480" as width and height; false for a text of another form.
bool ParseWindowSize(const char* text, uint32_t* width, uint32_t* height);
