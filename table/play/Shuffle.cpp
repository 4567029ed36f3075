// The local player's side of the shuffle phase: tiles put aside and taken back, the choice
// finished, the exchange seen. Every operation only sends a request; the hand and the list of
// tiles put aside change when the server confirms.
#include "table/Zarn.h"

#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "table/DialogProcs.h"
#include "table/ZarnGuard.h"
#include "table/messages/MessageSupport.h"
#include "table/model/Hand.h"
#include "table/protocol/ProtocolCodes.h"

#include <algorithm>

// Turns a tile kind into one concrete tile code, because the request names a single tile. The
// search uses a copy of seat 0's hand, and a kind that is not found there sends nothing.
void CZarn::AbandonPrivateHandToShuffle(int nKind)
{
    ZARN_GUARD_BEGIN
    HAND_COPY copy = CopyPrivateHand(m_aryPlayer[0]);
    const int32_t nCode = PickKind(copy.nCode, nKind);
    if (nCode == TILE_EMPTY) return;
    SendRequest("%d %d %d", CATEGORY_GAME, CS_ABANDONTOSHUFFLE, nCode);
    ZARN_GUARD_END("CZarn::AbandonPrivateHandToShuffle(%d)", nKind)
}

// Sends the code exactly as given, without looking it up in the hand.
void CZarn::AbandonPrivateHandToShuffleByCode(int32_t nCode)
{
    ZARN_GUARD_BEGIN
    SendRequest("%d %d %d", CATEGORY_GAME, CS_ABANDONTOSHUFFLE, nCode);
    ZARN_GUARD_END("CZarn::AbandonPrivateHandToShuffleByCode(%d)", nCode)
}

// Asks for one tile back: the first in the list whose kind matches. If two tiles of that kind were
// put aside, a single call requests just the earlier one. No match means no request.
void CZarn::RetractPrivateHandFromShuffle(int nKind)
{
    ZARN_GUARD_BEGIN
    for (const int32_t nCode : m_vecShuffleTile) {
        if (CodeToKind(nCode) != nKind) continue;
        SendRequest("%d %d %d", CATEGORY_GAME, CS_RETRACTFROMSHUFFLE, nCode);
        return;
    }
    ZARN_GUARD_END("CZarn::RetractPrivateHandFromShuffle(%d)", nKind)
}

// The code must be in the list of tiles put aside; otherwise the call ends without a request.
void CZarn::RetractPrivateHandFromShuffleByCode(int32_t nCode)
{
    ZARN_GUARD_BEGIN
    if (std::find(m_vecShuffleTile.begin(), m_vecShuffleTile.end(), nCode) ==
        m_vecShuffleTile.end())
        return;
    SendRequest("%d %d %d", CATEGORY_GAME, CS_RETRACTFROMSHUFFLE, nCode);
    ZARN_GUARD_END("CZarn::RetractPrivateHandFromShuffleByCode(%d)", nCode)
}

void CZarn::PrivateHandShuffleDone()
{
    ZARN_GUARD_BEGIN
    SendRequest("%d %d", CATEGORY_GAME, CS_SHUFFLEDONE);
    ZARN_GUARD_END("CZarn::PrivateHandShuffleDone")
}

// A newly created dialog replaces the pointer. If creation returns null, the dialog already held
// is shown again, and with neither there is nothing to show.
void CZarn::ActivateShufflePrivateHand()
{
    ZARN_GUARD_BEGIN
    if (CGObject* pDialog = guiCreateDialog(IDC_SHUFFLE_PRIVATE_HAND, this, ShufflePrivateHandProc))
        m_pShuffleDlg = pDialog;
    if (!m_pShuffleDlg) return;
    guiShowWindow(m_pShuffleDlg, 1);
    guiSetFocus(m_pShuffleDlg);
    ZARN_GUARD_END("CZarn::ActivateShufflePrivateHand")
}

// The pointer is not reset here, which is why TileToShuffleClicked tests visibility as well as the
// pointer.
void CZarn::DeactivateShufflePrivateHand()
{
    ZARN_GUARD_BEGIN
    if (m_pShuffleDlg) guiEndDialog(m_pShuffleDlg);
    ZARN_GUARD_END("CZarn::DeactivateShufflePrivateHand")
}

// A click on a tile counts as putting it aside only while the shuffle dialog is on screen.
void CZarn::TileToShuffleClicked(int32_t nCode)
{
    ZARN_GUARD_BEGIN
    if (!m_pShuffleDlg || m_pShuffleDlg->IsVisible() != 1) return;
    AbandonPrivateHandToShuffleByCode(nCode);
    ZARN_GUARD_END("CZarn::TileToShuffleClicked(%d)", nCode)
}

// The request goes out first, and selection is then switched off at once, without waiting for the
// server's confirmation.
void CZarn::ShufflePrivateHandDoneClicked()
{
    ZARN_GUARD_BEGIN
    PrivateHandShuffleDone();
    // Tile selection on the hand ends with the choice.
    EnableShuffleTile(0);
    ZARN_GUARD_END("CZarn::ShufflePrivateHandDoneClicked")
}
