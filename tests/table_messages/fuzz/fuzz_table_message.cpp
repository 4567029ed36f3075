// Any line of the table and the hand, given to a game object in the middle of a hand, is decoded
// or dropped without reading past its bytes, without throwing and without breaking the mirror's
// counts.
#include "foundation/ErrorLog.h"
#include "host/services/ServiceClientW32.h"
#include "table/Zarn.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Feed(CZarn& game, const std::string& line)
{
    const std::string text = "103 " + line;
    game.MessageEvent(text.c_str(), static_cast<int>(text.size()) + 1);
}

void CheckCounts(CZarn& game)
{
    for (int seat = 0; seat < PLAYER_SEAT_COUNT; ++seat) {
        const PLAYER& p = game.m_aryPlayer[seat];
        if (p.m_nPrivateHandCount < 0 || p.m_nPrivateHandCount > PRIVATE_HAND_SIZE)
            __builtin_trap();
        if (p.m_nExposedSetCount < 0 || p.m_nExposedSetCount > EXPOSED_SET_SIZE) __builtin_trap();
        if (p.m_nFlowerCount < 0 || p.m_nFlowerCount > FLOWER_SIZE) __builtin_trap();
    }
    if (game.m_nDiscardCount < 0 || game.m_nDiscardCount > DISCARD_PLACE_COUNT) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetErrorLogFile("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4000) return 0;
    static CServiceClientW32 service;
    CZarn game;
    game.AttachServiceInterface(&service);
    game.OnAccount_NicknameReceived("p0", "N0");
    for (const char* line :
         {"161 0", "148 0 0 0 1 0 8 3 1 0 T R 0 1 0 0 1", "156 1 0 3 p0 N0 b1 B1 b2 B2 b3 B3",
          "162 p0", "163 p0 0 1 1 100", "152", "175 p0 b1 b2 b3", "153 0 0 0 0", "174 3 3 4 5 0",
          "177 0", "179 4 8 12 16 20 24 28 32 68 69 256 257 320 512", "178", "180 1 0", "181",
          "182 70"})
        Feed(game, line);
    // The input is one or more lines, split at line feeds.
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while (at <= input.size()) {
        size_t end = input.find('\n', at);
        if (end == std::string::npos) end = input.size();
        Feed(game, input.substr(at, end - at));
        CheckCounts(game);
        at = end + 1;
    }
    return 0;
}
