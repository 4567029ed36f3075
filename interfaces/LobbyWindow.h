// The platform lobby's window and what travels to and from it as copy data: the window names, the
// kinds of message (both directions) and the two records, little-endian with pinned offsets.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr char kLobbyWindowClass[] = "DAZEVadi";
inline constexpr char kLobbyWindowTitle[] = "VEKZone";
inline constexpr char kGameWindowClass[] = "Tilmora";
inline constexpr char kGameCode[] = "tbq50002";

// Copy-data kinds, both directions.
enum : uint32_t {
    REGISTER_GAMEWINDOW = 1,
    LOBBY_CREATEGAMEDATA_STORED = 2, // a CreateGameData that is only kept
    ACCOUNT_CREATEGAMEDATA = 3,
    LOBBY_CREATEGAMEDATA_VALUE = 7, // a CreateGameData whose value at offset 100 is kept
    NOTIFY_GAMECODE = 9,
    REQUEST_ENCODENICKNAME = 12,
    SessionCreated = 15,
    ACCOUNT_CREATEGAMEDATA2 = 17,
    REQUEST_ROGUELIST = 23,
    LOBBY_FLAG = 24, // sets a flag and nothing more
    REQUEST_PARAMETER = 25,
    REQUEST_COMMANDLINE2 = 28,
    REQUEST_TEMPERDATA = 30,
    NOTIFY_GAMESTATE = 33,
    REQUEST_GAMEINFO = 35,
};

static_assert(std::endian::native == std::endian::little, "the lobby's records are little-endian");

// The lobby's 152-byte record, copied in and out with memcpy; the layout is the wire layout.
struct CreateGameData {
    uint8_t abyUnused[40];
    char UserName[20];
    char NickName[40];
    uint32_t dwValue;
    char GameIP[20];
    uint16_t wPort;
    uint16_t wUnused;
    char MateTitle[24];
};
inline constexpr size_t kCreateGameDataSize = 152;
static_assert(sizeof(CreateGameData) == kCreateGameDataSize);
static_assert(offsetof(CreateGameData, UserName) == 40 &&
              offsetof(CreateGameData, NickName) == 60 &&
              offsetof(CreateGameData, dwValue) == 100 && offsetof(CreateGameData, GameIP) == 104 &&
              offsetof(CreateGameData, wPort) == 124 && offsetof(CreateGameData, MateTitle) == 128);

// The record the program registers its window with: class, title and game code, 20 bytes each.
struct GameWindowInfo {
    char szClass[20];
    char szTitle[20];
    char szGameCode[20];
};
inline constexpr size_t kGameWindowInfoSize = 60;
static_assert(sizeof(GameWindowInfo) == kGameWindowInfoSize);
static_assert(offsetof(GameWindowInfo, szTitle) == 20 &&
              offsetof(GameWindowInfo, szGameCode) == 40);

namespace zarn_lobby {
// Copies a text into a fixed field, cut to leave room for the field's zero.
inline void FillField(char* field, size_t fieldSize, const char* text)
{
    if (!text) return;
    size_t length = std::min(std::strlen(text), fieldSize - 1);
    std::memcpy(field, text, length);
}
} // namespace zarn_lobby

// A zero-filled record with the given texts, each cut to fit its field with its zero.
inline CreateGameData MakeCreateGameData(const char* account, const char* nickname,
                                         const char* address, uint16_t port, const char* mateTitle)
{
    CreateGameData record;
    std::memset(&record, 0, sizeof record);
    zarn_lobby::FillField(record.UserName, sizeof record.UserName, account);
    zarn_lobby::FillField(record.NickName, sizeof record.NickName, nickname);
    zarn_lobby::FillField(record.GameIP, sizeof record.GameIP, address);
    record.wPort = port;
    zarn_lobby::FillField(record.MateTitle, sizeof record.MateTitle, mateTitle);
    return record;
}

// The program's registration: nothing of ours travels in the bytes after each text.
inline GameWindowInfo MakeGameWindowInfo()
{
    GameWindowInfo info;
    std::memset(&info, 0, sizeof info);
    zarn_lobby::FillField(info.szClass, sizeof info.szClass, kGameWindowClass);
    zarn_lobby::FillField(info.szTitle, sizeof info.szTitle, kGameWindowClass);
    zarn_lobby::FillField(info.szGameCode, sizeof info.szGameCode, kGameCode);
    return info;
}
