// What the table's tests share: a service with the program's own field readers and a settable
// clock, a log that keeps its lines, and a game object fed with server lines whose requests are
// taken out as text.
#pragma once

#include "foundation/LogForward.h"
#include "host/services/ServiceFields.h"
#include "support/NullService.h"
#include "table/Zarn.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tabletest {

class TableService : public CNullService {
public:
    uint32_t dwNow = 0;
    std::map<int, std::string> texts;       // numbered texts
    std::vector<std::string> rogues;        // the lobby's rogue list
    std::vector<std::array<int, 3>> speech; // (voice, tone, phrase) played
    int LoadRCString(int nID, char* pszBuffer, int nSize) override
    {
        auto it = texts.find(nID);
        if (it == texts.end() || !pszBuffer || nSize <= 0) return 0;
        std::snprintf(pszBuffer, static_cast<size_t>(nSize), "%s", it->second.c_str());
        return static_cast<int>(std::strlen(pszBuffer));
    }
    int GetRogueCount() override { return static_cast<int>(rogues.size()); }
    int GetRogue(int nIndex, char* pszBuffer, int nSize) override
    {
        std::snprintf(pszBuffer, static_cast<size_t>(nSize), "%s",
                      rogues.at(static_cast<size_t>(nIndex)).c_str());
        return static_cast<int>(std::strlen(pszBuffer));
    }
    Handle__ PlaySpeech(int nVoice, int nTone, int nPhrase) override
    {
        speech.push_back({nVoice, nTone, nPhrase});
        return Handle__();
    }
    int32_t PopInt32(char** ppCursor, int nBudget) override { return PopInt32_(ppCursor, nBudget); }
    int PopString(char** ppCursor, int nBudget, char* pszOut, int nOutSize) override
    {
        return PopString_(ppCursor, nBudget, pszOut, nOutSize);
    }
    uint8_t PopUint8(char** ppCursor, int nBudget) override { return PopUint8_(ppCursor, nBudget); }
    float PopFloat(char** ppCursor, int nBudget) override { return PopFloat_(ppCursor, nBudget); }
    int16_t PopInt16(char** ppCursor, int nBudget) override { return PopInt16_(ppCursor, nBudget); }
    int CharToTCharCopy(char* pszDest, const char* pszSource) override
    {
        return Copy(pszDest, pszSource);
    }
    int TCharToCharCopy(char* pszDest, const char* pszSource) override
    {
        return Copy(pszDest, pszSource);
    }
    uint16_t MakeColor(uint8_t r, uint8_t g, uint8_t b) override
    {
        return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
    uint32_t StartElapsedTime() override { return dwNow; }
    uint32_t ElapsedTime() override { return dwNow; }

private:
    static int Copy(char* pszDest, const char* pszSource)
    {
        if (!pszDest || !pszSource) return 0;
        std::strcpy(pszDest, pszSource);
        return 1;
    }
};

class CaptureLog : public CLogW32 {
public:
    std::vector<std::string> lines;
    void LogPrintf(const char* format, ...) override
    {
        char line[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        lines.push_back(line);
    }
    bool Has(const std::string& part) const
    {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

// One server line of category 103 ("148 0 0 ..." without the category), with its zero byte.
inline void FeedLine(CZarn& game, const std::string& line)
{
    const std::string text = "103 " + line;
    game.MessageEvent(text.c_str(), static_cast<int>(text.size()) + 1);
}

// Every request queued since the last call, as text without the zero byte.
inline std::vector<std::string> TakeSent(CZarn& game)
{
    std::vector<std::string> out;
    char buffer[4096];
    for (;;) {
        int nSize = sizeof buffer;
        if (game.GetSendMessage(buffer, &nSize) <= 0) break;
        out.emplace_back(buffer, strnlen(buffer, static_cast<size_t>(nSize)));
    }
    return out;
}

// The game object of one test, with the own account and the service attached.
class TableClient {
public:
    explicit TableClient(const char* pszAccount = "p0", const char* pszNickname = "N0")
        : game(std::make_unique<CZarn>())
    {
        game->AttachLog(&log);
        game->AttachServiceInterface(&service);
        game->OnAccount_NicknameReceived(pszAccount, pszNickname);
    }
    ~TableClient()
    {
        game.reset();
        SetClientLogTarget(nullptr);
    }

    void Feed(const std::string& line) { FeedLine(*game, line); }
    void FeedAll(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) Feed(line);
    }
    std::vector<std::string> Sent() { return TakeSent(*game); }
    const PLAYER& Seat(int nSeat) { return *game->QueryPlayer(nSeat); }
    std::vector<int> Hand(int nSeat)
    {
        const PLAYER& p = Seat(nSeat);
        return std::vector<int>(p.m_aPrivateHand.data,
                                p.m_aPrivateHand.data + p.m_nPrivateHandCount);
    }
    std::vector<int> Discards()
    {
        return std::vector<int>(game->m_aDiscardedTile,
                                game->m_aDiscardedTile + game->m_nDiscardCount);
    }

    TableService service;
    CaptureLog log;
    std::unique_ptr<CZarn> game;
};

// The lines that seat the local player p0 (chief, play order 0, the banker) with the bots
// b1-b3 and reach the deal.
inline std::vector<std::string> TableSetUp()
{
    return {
        "161 0",
        "148 0 0 0 1 0 8 3 1 0 Table1 ZONEHALL 0 1 0 0 1",
        "156 1 0 3 p0 N0 b1 B1 b2 B2 b3 B3",
        "162 p0",
        "163 p0 0 2 1 100000 21 1",
        "152",
        "175 p0 b1 b2 b3",
    };
}

} // namespace tabletest
