// Messages posted to the program's main window from other threads and processes.
#pragma once

#include <cstdint>

inline constexpr uint32_t LM_PHOTO_ARRIVAL = 0x402;      // a portrait arrived (VekRes worker)
inline constexpr uint32_t LM_CONNECT_GAMESERVER = 0x403; // the lobby sent the server's address
inline constexpr uint32_t LM_AVATAR_ARRIVAL = 0x404;     // an avatar list arrived (Quelbe)
