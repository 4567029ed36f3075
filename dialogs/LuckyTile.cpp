// The lucky tiles: up to five, each rolling for a second before it shows its tile.
#include "dialogs/RitesSupport.h"

#include "table/DialogProcs.h"
#include "table/Zarn.h"

using namespace rites;

// Holds each tile's kind from the notice until its reveal timer reads it a second later.
int32_t g_anLuckyTile[5] = {};
int32_t g_nLuckyTileCount = 0;

namespace {

constexpr int32_t kTiles = 5;
constexpr int32_t kFirstPicture = 2782;
// Tile i owns roll timer 1014 + i and reveal timer 1019 + i. The two ranges touch, so a sixth
// tile's roll timer would take the ID of the first reveal.
constexpr int32_t kFirstRoll = 1014, kFirstReveal = 1019;
constexpr int32_t kLuckyTile = 25, kReset = 26;

// Stops both timers of each place, used or not, so no late tick can draw on a picture that has
// been set back to frame 0.
void Reset(CGObject* pDialog)
{
    for (int i = 0; i < kTiles; ++i) {
        guiKillTimer(pDialog, kFirstRoll + i);
        guiKillTimer(pDialog, kFirstReveal + i);
        SetItemFrame(pDialog, kFirstPicture + i, 0);
    }
    g_nLuckyTileCount = 0;
}

// The count is checked before it is used as an index, and a surplus tile is logged and dropped.
// The roll timer ticks every 20 ms until the reveal at 1000 ms.
void AddTile(CGObject* pDialog, int32_t nKind)
{
    if (g_nLuckyTileCount >= kTiles || g_nLuckyTileCount < 0) {
        ClientLogPrintf("LuckyTileProc: too many lucky tile!!");
        return;
    }
    const int i = g_nLuckyTileCount++;
    g_anLuckyTile[i] = nKind;
    RestartTimer(pDialog, kFirstRoll + i, 20);
    RestartTimer(pDialog, kFirstReveal + i, 1000);
    PlayEffectSound(21);
}

} // namespace

intptr_t LuckyTileProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    DIALOG_GUARD_BEGIN
    if (nMessage == GUIM_NOTIFY && wParam == GUIM_ENDDIALOG) {
        // Closing clears the count too, so the next opening fills from the first place.
        Reset(pDialog);
        return 0;
    }
    if (const GUI_NOTIFY* pNotice = GameNotice(nMessage, wParam, lParam)) {
        if (pNotice->nCode == kLuckyTile)
            AddTile(pDialog, static_cast<int32_t>(pNotice->nValue));
        else if (pNotice->nCode == kReset)
            Reset(pDialog);
        else
            return GUI_NOT_HANDLED;
        return 0;
    }
    switch (nMessage) {
    case GUIM_INITDIALOG:
        for (int i = 0; i < kTiles; ++i) SetItemFrame(pDialog, kFirstPicture + i, 0);
        return 0;
    case GUIM_TIMER:
        if (wParam >= kFirstRoll && wParam < kFirstRoll + kTiles) {
            SetRollingFrame(pDialog, kFirstPicture + static_cast<int32_t>(wParam - kFirstRoll));
            return 0;
        }
        if (wParam >= kFirstReveal && wParam < kFirstReveal + kTiles) {
            // Timer 1021 gives i = 2: it stops timers 1016 and 1021, then puts the stored kind on
            // picture 2784. Stopping its own timer makes the reveal happen once.
            const int i = static_cast<int>(wParam - kFirstReveal);
            guiKillTimer(pDialog, kFirstRoll + i);
            guiKillTimer(pDialog, kFirstReveal + i);
            SetItemFrame(pDialog, kFirstPicture + i,
                         CZarn::KindToSuitsFirstIndex(g_anLuckyTile[i]));
            return 0;
        }
        return GUI_NOT_HANDLED;
    default:
        return GUI_NOT_HANDLED;
    }
    DIALOG_GUARD_END("LuckyTileProc", pDialog, nMessage, wParam, lParam)
}
