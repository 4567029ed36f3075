// The shuffle screen: the tiles put aside in four slots, a twenty-second countdown for the
// choice, the buttons that take tiles back, and the rolling animation of the exchange.
#include "dialogs/RitesSupport.h"

#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/play/Shuffle.h"

#include <algorithm>
#include <cstdio>

using namespace rites;

// Lets up to four tiles be chosen for an exchange and then plays its result. The slot array, where
// -1 is a free slot, and the tile count are changed by notices; clicks leave them alone and call
// the game object. When the countdown runs out, OK is pressed. An exchange notice overwrites the
// slots, and timers then roll the pictures, reveal the tiles and report to the game object, in
// that order.
int32_t g_anShuffleTile[4] = {-1, -1, -1, -1};
int32_t g_nShuffleTileCount = 0;
int32_t g_nShuffleCountDown = 0;

namespace {

constexpr int32_t kSlots = 4;
// Slot s uses picture 2746 + s and button 2772 + s, so slot 2 has 2748 and 2774. The IDs of each
// group must stay consecutive.
constexpr int32_t kSlotPicture = 2746;
constexpr int32_t kSlotButton = 2772;
constexpr int32_t kRetractAll = 2750;
constexpr int32_t kCountDownText = 2608;
constexpr int32_t kTimerSecond = 1001, kTimerRoll = 1006, kTimerReveal = 1007, kTimerNotice = 1008;
constexpr int32_t kTileOut = 18, kTileBack = 19, kHideSlots = 20, kExchange = 22;

void ShowCountDown(CGObject* pDialog, int32_t nValue)
{
    char szText[16];
    std::snprintf(szText, sizeof szText, "%02d", nValue);
    // The text message lays the text out and draws it; keeping the text alone draws nothing.
    SetItemText(pDialog, kCountDownText, szText);
}

// Slot pictures hidden; the slot buttons, the finish and the take-all-back button disabled.
void DisableAll(CGObject* pDialog, bool bHidePictures)
{
    for (int s = 0; s < kSlots; ++s) {
        if (bHidePictures) ShowItem(pDialog, kSlotPicture + s, 0);
        EnableItem(pDialog, kSlotButton + s, 0);
    }
    EnableItem(pDialog, ID_OK, 0);
    EnableItem(pDialog, kRetractAll, 0);
}

// The tile takes the first free slot: with {5, -1, 8, -1} it goes to slot 1 and the count rises
// from 2 to 3, which enables OK. With no slot free, neither the array nor the count changes.
void TileOut(CGObject* pDialog, int32_t nTile)
{
    EnableItem(pDialog, kRetractAll, 1);
    for (int s = 0; s < kSlots; ++s) {
        if (g_anShuffleTile[s] != -1) continue;
        g_anShuffleTile[s] = nTile;
        ++g_nShuffleTileCount;
        SetItemFrame(pDialog, kSlotPicture + s, TilePictureOf(nTile));
        ShowItem(pDialog, kSlotPicture + s, 1);
        EnableItem(pDialog, kSlotButton + s, 1);
        break;
    }
    if (g_nShuffleTileCount >= 3) EnableItem(pDialog, ID_OK, 1);
}

// Only the first slot holding the tile is freed, so one of two equal tiles stays. The others do
// not move up; the gap is filled by the next tile put out.
void TileBack(CGObject* pDialog, int32_t nTile)
{
    for (int s = 0; s < kSlots; ++s) {
        if (g_anShuffleTile[s] != nTile) continue;
        g_anShuffleTile[s] = -1;
        --g_nShuffleTileCount;
        ShowItem(pDialog, kSlotPicture + s, 0);
        EnableItem(pDialog, kSlotButton + s, 0);
        break;
    }
    if (g_nShuffleTileCount <= 0) EnableItem(pDialog, kRetractAll, 0);
    if (g_nShuffleTileCount < 4) EnableItem(pDialog, ID_OK, 0);
}

void Exchange(CGObject* pDialog, const SHUFFLE_EXCHANGE* pExchange)
{
    // A missing record is treated as an exchange of no tiles, and a negative count becomes 0. The
    // limit of four below keeps the copy within the slots.
    const int32_t nCount = pExchange ? std::clamp(pExchange->nCount, 0, PRIVATE_HAND_SIZE) : 0;
    g_nShuffleTileCount = std::min(nCount, kSlots);
    for (int s = 0; s < kSlots; ++s)
        g_anShuffleTile[s] = s < g_nShuffleTileCount ? pExchange->anTile[s] : -1;
    ShowCountDown(pDialog, 0);
    // The countdown has to stop here, or its end would press OK in the middle of the roll.
    guiKillTimer(pDialog, kTimerSecond);
    // Rolling every 50 ms against a reveal after 3000 ms gives about 60 picture changes.
    RestartTimer(pDialog, kTimerRoll, 50);
    RestartTimer(pDialog, kTimerReveal, 3000);
    // All pictures are hidden, and the roll shows only filled slots again, so a slot the exchange
    // left empty does not keep its old tile on screen.
    DisableAll(pDialog, true);
}

intptr_t OnTimer(CGObject* pDialog, intptr_t nTimer)
{
    switch (nTimer) {
    case kTimerSecond:
        // From 20 the ticks show 19 down to 00; the next one brings the value to -1 and ends the
        // choice.
        if (--g_nShuffleCountDown < 0) {
            guiKillTimer(pDialog, kTimerSecond);
            // The time is up: the choice finishes by itself.
            EnableItem(pDialog, ID_OK, 1);
            // With too few tiles OK may still be disabled, which is why it is enabled just before
            // the press.
            PressItem(pDialog, ID_OK);
        } else {
            ShowCountDown(pDialog, g_nShuffleCountDown);
        }
        break;
    case kTimerRoll:
        for (int s = 0; s < kSlots; ++s) {
            if (g_anShuffleTile[s] == -1) continue;
            ShowItem(pDialog, kSlotPicture + s, 1);
            SetRollingFrame(pDialog, kSlotPicture + s);
        }
        break;
    case kTimerReveal:
        // The roll stops before the real tiles are set, otherwise its next step would replace
        // them.
        guiKillTimer(pDialog, kTimerRoll);
        guiKillTimer(pDialog, kTimerReveal);
        for (int s = 0; s < kSlots; ++s)
            if (g_anShuffleTile[s] != -1)
                SetItemFrame(pDialog, kSlotPicture + s, TilePictureOf(g_anShuffleTile[s]));
        // The revealed tiles stay in view for two seconds before the game object is told that the
        // shuffle is done.
        RestartTimer(pDialog, kTimerNotice, 2000);
        break;
    case kTimerNotice:
        guiKillTimer(pDialog, kTimerNotice);
        if (CZarn* pGame = GameOf(pDialog)) pGame->NotifyServerShufflePrivateHandDone();
        break;
    default:
        return GUI_NOT_HANDLED;
    }
    return 0;
}

intptr_t OnClicked(CGObject* pDialog, int32_t nID)
{
    CZarn* pGame = GameOf(pDialog);
    if (nID == ID_OK) {
        if (pGame) pGame->ShufflePrivateHandDoneClicked();
        // The pictures stay visible while the buttons are disabled, so the choice can still be
        // seen but not changed or confirmed again.
        DisableAll(pDialog, false);
        return 0;
    }
    if (nID == kRetractAll) {
        DisableAll(pDialog, true);
        // The slots are not emptied here; that is left to TileBack. Each slot is read afresh on
        // its turn, so one emptied in the meantime is skipped.
        for (int s = 0; s < kSlots; ++s)
            if (g_anShuffleTile[s] != -1 && pGame)
                pGame->RetractPrivateHandFromShuffleByCode(g_anShuffleTile[s]);
        guiSetFocus(nullptr);
        return 0;
    }
    if (nID >= kSlotButton && nID < kSlotButton + kSlots) {
        const int32_t nTile = g_anShuffleTile[nID - kSlotButton];
        if (nTile != -1 && pGame) pGame->RetractPrivateHandFromShuffleByCode(nTile);
        return 0;
    }
    return GUI_NOT_HANDLED;
}

} // namespace

intptr_t ShufflePrivateHandProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam,
                                intptr_t lParam)
{
    DIALOG_GUARD_BEGIN
    if (const GUI_NOTIFY* pNotice = GameNotice(nMessage, wParam, lParam)) {
        // Tiles put out or taken back arrive in nValue2, while the exchange passes the address of
        // its record in nValue.
        switch (pNotice->nCode) {
        case kTileOut:
            TileOut(pDialog, static_cast<int32_t>(pNotice->nValue2));
            return 0;
        case kTileBack:
            TileBack(pDialog, static_cast<int32_t>(pNotice->nValue2));
            return 0;
        case kHideSlots:
            // Only the display changes: the tiles and their count are kept.
            for (int s = 0; s < kSlots; ++s) {
                if (g_anShuffleTile[s] == -1) continue;
                ShowItem(pDialog, kSlotPicture + s, 0);
                EnableItem(pDialog, kSlotButton + s, 0);
            }
            return 0;
        case kExchange:
            Exchange(pDialog, reinterpret_cast<const SHUFFLE_EXCHANGE*>(pNotice->nValue));
            return 0;
        default:
            return GUI_NOT_HANDLED;
        }
    }
    switch (nMessage) {
    case GUIM_INITDIALOG:
        // The slots, count and countdown are globals that outlive the dialog, so each opening
        // resets them before the timer starts.
        DisableAll(pDialog, true);
        g_nShuffleTileCount = 0;
        std::fill(g_anShuffleTile, g_anShuffleTile + kSlots, -1);
        g_nShuffleCountDown = 20;
        ShowCountDown(pDialog, g_nShuffleCountDown);
        RestartTimer(pDialog, kTimerSecond, 1000);
        return 1;
    case GUIM_TIMER:
        return OnTimer(pDialog, wParam);
    case GUIM_COMMAND: {
        const int32_t nID = ClickedID(nMessage, wParam);
        return nID < 0 ? GUI_NOT_HANDLED : OnClicked(pDialog, nID);
    }
    case GUIM_KEYDOWN:
    case GUIM_KEYUP:
        return 0;
    case GUIM_ENDDIALOG:
        guiKillTimer(pDialog, kTimerRoll);
        guiKillTimer(pDialog, kTimerReveal);
        guiKillTimer(pDialog, kTimerSecond);
        return 0;
    default:
        return GUI_NOT_HANDLED;
    }
    DIALOG_GUARD_END("ShufflePrivateHandProc", pDialog, nMessage, wParam, lParam)
}
