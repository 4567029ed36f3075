// What the game object and the seat panels share about a panel: its dialog and control ids, the
// shown-item table and the notification codes.
#pragma once

#include "foundation/Handle.h"
#include "interfaces/MJService.h"

#include <cstdint>

inline constexpr int32_t PANEL_ITEM_COUNT = 18;

// Dialog ids of the panels by seat (0 own, 1 next, 2 opposite, 3 previous).
inline constexpr int32_t PANEL_DIALOG_ID[4] = {2300, 2200, 2100, 2000};
// The seat of a panel's dialog id, -1 for another id.
int32_t PanelSeatOfDialog(int32_t nDialogID);

// Entries of a seat's row of the shown-item table.
enum PANEL_ITEM : int32_t {
    PANEL_RANK = 0,
    PANEL_NICKNAME = 1,
    PANEL_MONEY = 2,
    PANEL_AVATAR = 3,
    PANEL_BANKER = 4,
    PANEL_CHIEF = 5,
    PANEL_ARROW_LEFT = 6,
    PANEL_ARROW_RIGHT = 7,
    PANEL_WIND = 8,
    PANEL_WIND_NUMBER = 9,
    PANEL_MEDAL_FIRST = 10, // 10-13: the four medal widgets
    PANEL_TOKEN_COUNT = 14,
    PANEL_AWAY = 15,
    PANEL_GUILD = 16,
    PANEL_TROPHY = 17,
};
// The control each entry governs (-1 for the medal widgets, which are not controls).
inline constexpr int32_t PANEL_ITEM_CONTROL[PANEL_ITEM_COUNT] = {
    2003, 2006, 2007, 2002, 2011, 2010, 2013, 2018, 2009,
    2012, -1,   -1,   -1,   -1,   2005, 2020, 2008, 2780};

enum PANEL_CONTROL : int32_t {
    IDC_PANEL_OPEN_ANIMATION = 2001,
    IDC_VIEWER_AVATAR = 2002,
    IDC_PANEL_RANK = 2003,
    IDC_PANEL_TOKEN = 2004,
    IDC_PANEL_TOKEN_COUNT = 2005,
    IDC_PANEL_NICKNAME = 2006,
    IDC_PANEL_MONEY = 2007,
    IDC_PANEL_GUILD = 2008,
    IDC_PANEL_WIND = 2009,
    IDC_PANEL_WIND_NUMBER = 2012,
    IDC_PANEL_ARROW_LEFT = 2013,
    IDC_STATIC_MEDAL1 = 2014,
    IDC_PANEL_ARROW_RIGHT = 2018,
    IDC_PANEL_EFFECT = 2021,
    IDC_PANEL_BUBBLE = 2022,
    IDC_PANEL_BUBBLE_TEXT = 2023,
    IDC_PANEL_TEMPER_BACK = 2742,
    IDC_PANEL_TEMPER = 2743,
    IDC_PANEL_TEMPER_TEXT = 2744,
    IDC_PANEL_TROPHY = 2780,
    IDC_PANEL_LEVEL_UP = 2874,
    IDC_PANEL_LEVEL_STAR = 2875,
    IDC_PANEL_LEVEL_TEXT = 2910,
};

// Codes of the notifications the game object sends a panel.
enum PANEL_NOTIFY : int32_t {
    PANEL_OPEN = 0,
    PANEL_REFRESH = 1,
    PANEL_CLOSE = 2,
    PANEL_CHAT_BUBBLE = 9,
    PANEL_EFFECT = 10,
    PANEL_TOKEN = 12,
    PANEL_ACTION = 14,
    PANEL_TEMPER = 17,
    PANEL_WIND_BLINK_ON = 23,
    PANEL_WIND_BLINK_OFF = 24,
    PANEL_LEVEL_UP = 27,
    PANEL_OPENED = 255, // to the game object: the panel has opened
};

// The picture in a new handle with the service's free routine, so that releasing the handle
// frees it. When no handle can be had the picture is freed, "<where>: CreateHandle fail!" (or
// "SetHandleData fail!") is logged and the handle is invalid.
Handle__ AdoptPicture(CMJService* pService, tGraphic pGraphic, const char* pszWhere);

// Entries of the four seats: 1 shown, 0 hidden.
extern int32_t g_anPersonalInfoItemShown[4][PANEL_ITEM_COUNT];
// The money text of a panel: numbered text 22 with the two amounts written with commas; empty
// (0) when the text is missing or does not match.
int32_t FormatPanelMoney(class CZarn& game, int32_t nFirst, int32_t nSecond, char* pszBuffer,
                         int32_t nSize);
