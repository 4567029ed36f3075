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
bool PopInRange(CMessageReader& reader, int32_t* pnValue, int32_t nLow, int32_t nHigh, int32_t nCode,
                const char* pszField);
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
void AddHistoryLine(CZarn& game, const std::string& strBody, uint8_t byRed, uint8_t byGreen, uint8_t byBlue);
enum HISTORY_COLOUR { HISTORY_WHITE, HISTORY_GREEN, HISTORY_LIGHT_GREEN, HISTORY_YELLOW, HISTORY_RED };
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
void SendRefresh(CZarn& game, CGObject* pTarget, int32_t nKind, intptr_t nValue = 0, intptr_t nValue2 = 0);
void RefreshSeat(CZarn& game, int32_t nSeat, int32_t nKind, intptr_t nValue = 0, intptr_t nValue2 = 0);
void RefreshAllSeats(CZarn& game, int32_t nKind);

// The steps of the table's screens, pictures and scene that the messages ask for. The screens,
// the tile pictures and the scene animation come with their own parts of the table; until then
// each step here only keeps the state the mirror needs and shows nothing.
enum SCREEN_STEP : int32_t {
    SCREEN_WAIT_ACCEPT_OPEN,        // waiting-for-acceptance screen
    SCREEN_WAIT_ACCEPT_CLOSE,
    SCREEN_ACCEPT_OPEN,             // private-game acceptance with the seated candidates
    SCREEN_ACCEPT_CLOSE,
    SCREEN_ACCEPT_CANDIDATES,       // the chief's candidates changed
    SCREEN_CYCLE_RESULTS_CLOSE,     // both cycle-result screens and the licence screen
    SCREEN_CYCLE_RESULT_OPEN,       // value: 1 with guild values
    SCREEN_MONEY_RESULT_OPEN,
    SCREEN_MONEY_RESULT_CLOSE,
    SCREEN_ACTION_CHOICE_OPEN,      // the action choice offers the option record
    SCREEN_ACTION_CHOICE_CLOSE,
    SCREEN_LUCKY_TILE_OPEN,
    SCREEN_LUCKY_TILE_CLOSE,
    SCREEN_BUY_FAIL_OPEN,
    SCREEN_BUY_SCREENS_CLOSE,
    SCREEN_ROUND_SHOWN,             // the game-setting information shows the round
    SCREEN_OPTION_BAR_RESET,        // option-bar controls 2415 and 2416
    SCREEN_AUTO_BUTTON,             // value: enabled
    SCREEN_PAUSE_BUTTON,            // value: enabled
    SCREEN_FUNCTION_BUTTONS,        // value: enabled
    SCREEN_ACTIVE_DRAW_BUTTON,      // value: enabled
    SCREEN_DISCARDING,              // value: enabled
    SCREEN_HAND_BUTTONS,            // value: enabled
    SCREEN_COUNTDOWN_START,
    SCREEN_COUNTDOWN_STOP,
    SCREEN_KEY_POLLING_STOP,
    SCREEN_HAND_DRAWN,              // seat: its hand drawn again (open in table mode 3)
    SCREEN_HAND_SHOWN_OPEN,         // seat: its hand shown face up
    SCREEN_EXPOSED_SETS_DRAWN,      // seat
    SCREEN_FLOWERS_DRAWN,           // seat
    SCREEN_DISCARDS_HIDDEN,
    SCREEN_DISCARD_DRAWN,           // value: the discard place
    SCREEN_WALL_HIDDEN,
    SCREEN_TILE_HIGHLIGHT,          // value: the hand place
    SCREEN_PANEL_UPDATE,            // seat: the information panel's items (wind, rank, money)
    SCREEN_DEFAULT_FACE,            // seat: the character picture becomes the default face
    SCREEN_USER_PICTURES,           // the user's character picture, portrait and avatar
    SCREEN_CLAIM_ANIMATION,         // seat, value: chow 0 ... ready hand 6 (funny animations only)
    SCREEN_CHAT_FOCUS,              // the chat line takes the keys
    SCREEN_SEATING_SCENE,           // the seating throw: the scene waits for the seat panels
    SCREEN_DEAL_SCENE,              // the deal: the dealt tiles leave the wall
    SCREEN_SCENE_SKIPPED,
    SCREEN_STEP_COUNT,
};
void ScreenStep(CZarn& game, SCREEN_STEP eStep, int32_t nSeat = -1, intptr_t nValue = 0);
// How often each step was asked for since the last reset (for the tests).
int32_t ScreenStepCount(SCREEN_STEP eStep);
void ResetScreenStepCounts();
