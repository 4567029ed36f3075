// The dialog procedures the game object opens, with the resource ids of their dialogs. The
// procedures live with the game's dialogs; the game object only names them.
#pragma once

#include "gui/GuiTypes.h"

#include <cstdint>

// Shuffle phase, waiting and token screens.
inline constexpr int32_t IDC_WAIT_ACCEPT = 2712;
inline constexpr int32_t IDC_BUY_TOKEN = 2718;
inline constexpr int32_t IDC_BUY_TOKEN_CONFIRM = 2723;
inline constexpr int32_t IDC_BUY_FAIL = 2725;
inline constexpr int32_t IDC_SHUFFLE_PRIVATE_HAND = 2745;
inline constexpr int32_t IDC_LUCKY_TILE = 2781;
intptr_t WaitAcceptProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t BuyTokenProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t BuyTokenConfirmProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t BuyFailProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t ShufflePrivateHandProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t LuckyTileProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);

// Ceremonies, the quit panel and the message box.
inline constexpr int32_t IDC_QUIT = 2668;
inline constexpr int32_t IDC_MESSAGE_BOX = 2730;
inline constexpr int32_t IDC_LICENSE = 2876;
inline constexpr int32_t IDC_CURTAIN = 2904;
inline constexpr int32_t IDC_COLORED_RIBBON = 2907;
intptr_t MessageBoxProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t QuitProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t LicenseProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t CurtainProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
intptr_t ColoredRibbonProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam);
