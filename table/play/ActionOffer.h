// What the action choice offers the local player and what the player chose: the game object
// fills the offer from the server's option record before it opens the dialog, the dialog's
// procedure writes the choice, and the root procedure turns the choice into the request. Also the
// ids of the table's controls and the game keys the input code reads.
#pragma once

#include "interfaces/GameKeys.h"
#include "table/DialogProcs.h"
#include "table/messages/OptionRecord.h"

#include <cstdint>

// Resource ids of the table's screens and controls.
enum TABLE_CONTROL_ID : int32_t {
    IDC_OPTION = 2400,
    IDC_OPTION_HISTORY_UP = 2407,
    IDC_OPTION_HISTORY_DOWN = 2408,
    IDC_OPTION_CHAT = 2409,
    IDC_HAND_BUTTON_FIRST = 2510, // the own hand's tile buttons: place p has 2510 + p
    IDC_HAND_BUTTON_LAST = 2523,
    IDC_MAHJONG_OPTION = 2527,
    IDC_SYSTEM_ICON_SMALL = 2609,
    IDC_SYSTEM_ICON_LARGE = 2610,
    IDC_SYSTEM_SETTING = 2611,
    IDC_ACTIVE_DRAW = 2667,
    IDC_QUIT_YES = 2669,
    IDC_QUIT_NO = 2670,
    IDC_FLOWER_TIP_FIRST = 2827, // 2827 + 8 x seat + flower place
};

// The game keys the table reads beyond the shared ones (interfaces/GameKeys.h): digits and
// letters are their ASCII codes, F1-F12 follow GAME_KEY_F1.
enum TABLE_GAME_KEY : int32_t {
    GAME_KEY_PAGE_UP = GAME_KEY_PRIOR,
    GAME_KEY_PAGE_DOWN = GAME_KEY_NEXT,
    GAME_KEY_1 = '1',
    GAME_KEY_2 = '2',
    GAME_KEY_3 = '3',
    GAME_KEY_6 = '6',
    GAME_KEY_S = 'S',
    GAME_KEY_T = 'T',
    GAME_KEY_F4 = GAME_KEY_F1 + 3,
    GAME_KEY_F5 = GAME_KEY_F1 + 4,
    GAME_KEY_F8 = GAME_KEY_F1 + 7,
    GAME_KEY_LEFT_SHIFT = GAME_KEY_LSHIFT,
    GAME_KEY_RIGHT_SHIFT = GAME_KEY_RSHIFT,
};

// Bits of the option-function word: bit n allows option type n.
inline constexpr uint32_t OPTION_FUNCTION_DISCARD = 1u << OPTION_TYPE_DISCARD;
inline constexpr uint32_t OPTION_FUNCTION_FLOWER = 1u << OPTION_TYPE_FLOWER;
inline constexpr uint32_t OPTION_FUNCTION_READY = 1u << OPTION_TYPE_READY;
inline constexpr uint32_t OPTION_FUNCTION_READY_SHOWN = 1u << OPTION_TYPE_READY_SHOWN;

// The choices of the action choice.
enum MAHJONG_CHOICE : int32_t {
    CHOICE_CHOW = 0,
    CHOICE_PUNG = 1,
    CHOICE_KONG = 2,
    CHOICE_CONCEALED_KONG = 3,
    CHOICE_UPGRADE_KONG = 4,
    CHOICE_WIN = 5,
    CHOICE_READY = 6,
    CHOICE_READY_AND_SHOW = 7,
    CHOICE_PASS = 10,
};

inline constexpr int32_t CHOW_CANDIDATE_LIMIT = 3;
inline constexpr int32_t KONG_CHOICE_COUNT = 4;

// One row of the kong list: the choice code (3 or 4; 10 when empty) and the tile kind (0 empty).
struct KONG_CHOICE {
    int32_t nCode = CHOICE_PASS;
    int32_t nKind = 0;
};

// The offer, 1 meaning offered; candidate lists of tile kinds.
extern int32_t g_bOfferChow;
extern int32_t g_nChowCandidateCount; // 0-3
extern int32_t g_anChowCandidate[CHOW_CANDIDATE_LIMIT][2];
extern int32_t g_bOfferPung;
extern int32_t g_bOfferKong;
extern int32_t g_bOfferConcealedKong;
extern int32_t g_anConcealedKongCandidate[OPTION_KIND_LIST_SIZE];
extern int32_t g_nConcealedKongCandidateCount; // 0-4
extern int32_t g_bOfferUpgradeKong;
extern int32_t g_anUpgradeKongCandidate[OPTION_KIND_LIST_SIZE];
extern int32_t g_nUpgradeKongCandidateCount; // 0-4
extern int32_t g_bOfferWin;
extern int32_t g_bOfferReady;
extern int32_t g_bOfferReadyAndShow;

// The choice (CHOICE_PASS also while nothing is chosen) and its tiles.
extern int32_t g_nMahJongOptionChoice;
extern int32_t g_anSelectedChow[2];
extern int32_t g_nSelectedConcealedKong;
extern int32_t g_nSelectedUpgradeKong;
extern KONG_CHOICE g_anKongChoice[KONG_CHOICE_COUNT];

// The offer of an option record. The candidate counts are computed here and bounded by the
// lists' sizes: chow variants with both kinds set, at most three; kong kinds at most four each.
void SetActionOffer(const MAHJONG_OPTION& option);
