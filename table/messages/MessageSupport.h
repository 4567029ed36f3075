// What the decoding of the server's table and hand messages shares: reading checked fields,
// dropping a message with a log line, history lines and numbered texts, sounds and speech, the
// refresh notices of the seat panels and dialogs, and the screen and scene steps of the table.
#pragma once

#include "table/Zarn.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class CMessageReader;

// One log line "CZarn::MessageEvent: <text>"; the message it names is not decoded further.
void DropMessage(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// n integer fields: true when all are there.
bool PopInts(CMessageReader& reader, int32_t* pnValues, int nCount);
// An integer field within lo-hi; false (and a log line naming the field) when it is missing or
// out of range.
bool PopInRange(CMessageReader& reader, int32_t* pnValue, int32_t nLow, int32_t nHigh,
                int32_t nCode, const char* pszField);
// A tile code field: a real tile (kinds 1-42); false and a log line otherwise.
bool PopTile(CMessageReader& reader, int32_t* pnCode, int32_t nCode);
// A play order field 0-3 whose seat is taken: the seat, or -1 and a log line.
int32_t PopOrderSeat(CZarn& game, CMessageReader& reader, int32_t nCode);
// True when the message ends here; otherwise a log line, and the message is to be dropped.
bool AtEnd(CMessageReader& reader, int32_t nCode);

// A numbered text with its %s and %d filled in order from the words given; every other byte
// stays as it is, so no text from the server is ever read as a format.
std::string FillText(const std::string& strFormat, std::initializer_list<std::string> words);
std::string NumberedText(CZarn& game, int nID);
// A history line "[" + numbered text 77 + "]:" + body, in the colour.
void AddHistoryLine(CZarn& game, const std::string& strBody, uint8_t byRed, uint8_t byGreen,
                    uint8_t byBlue);
enum HISTORY_COLOUR {
    HISTORY_WHITE,
    HISTORY_GREEN,
    HISTORY_LIGHT_GREEN,
    HISTORY_YELLOW,
    HISTORY_RED
};
void AddHistoryLine(CZarn& game, const std::string& strBody, HISTORY_COLOUR eColour);

// Sound effect n when sound effects are on.
void PlayEffect(CZarn& game, int nEffect);
// The speech voice of a user: by its character (record field 21), 0 without a record.
int32_t VoiceOfUser(const USER* pUser);
// Speech phrase n in the user's voice and tone when speech is on.
void SpeakPhrase(CZarn& game, const USER* pUser, int nPhrase);
// The playing music released; music n (or the room's music for -1) started when music is on.
void RestartMusic(CZarn& game, int nMusic = -1);
void StopMusic(CZarn& game);

// Refresh notice: gui message 19 to the widget (nothing when it does not exist) with
// {root widget, root id, kind, value}.
enum REFRESH_KIND : int32_t {
    REFRESH_PANEL = 1,
    REFRESH_SEAT_EMPTIED = 2,
    REFRESH_GAME_SETTING = 3,
    REFRESH_CHAT_BUBBLE = 9,
    REFRESH_EVENT = 10,
    REFRESH_WAITING_TEXT = 11,
    REFRESH_TOKEN = 12,
    REFRESH_CLAIM = 14,
    REFRESH_QUIT_BUTTON = 16,
    REFRESH_TEMPER = 17,
    REFRESH_SHUFFLE_BACK = 19,
    REFRESH_SHUFFLE_EXCHANGE = 22,
    REFRESH_RESULT = 24,
    REFRESH_LUCKY_TILE = 25,
    REFRESH_LUCKY_RESET = 26,
    REFRESH_QUEST = 27,
    REFRESH_LEVEL_UP = 28,
};
void SendRefresh(CZarn& game, CGObject* pTarget, int32_t nKind, intptr_t nValue = 0,
                 intptr_t nValue2 = 0);
void RefreshSeat(CZarn& game, int32_t nSeat, int32_t nKind, intptr_t nValue = 0,
                 intptr_t nValue2 = 0);
void RefreshAllSeats(CZarn& game, int32_t nKind);
