// Offering actions: the switches that turn the own hand into the input of the player's choice
// (discarding, showing a flower, picking tiles for the shuffle phase, the action choice), the key
// and pointer handlers each mode installs on the game object, and the two hand-click handlers.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "gui/PushButton.h"
#include "table/DialogProcs.h"
#include "table/ZarnGuard.h"
#include "table/play/ActionOffer.h"

namespace {

constexpr int32_t kLastPlace = PRIVATE_HAND_SIZE - 1;
constexpr int32_t kActionChoiceX = 189;
constexpr int32_t kActionChoiceY = 246;

const char* TrueFalse(int32_t b) { return b == 1 ? "True" : "False"; }

CGObject* Button(CZarn& game, int32_t nPlace)
{
    return game.m_aryPlayer[0].m_pPrivateHandButton[nPlace];
}

void ClearHighlight(CGObject* pButton)
{
    if (auto* pTile = dynamic_cast<CTileButton*>(pButton)) pTile->ResetState();
}

// Highlights the button the way the pointer does.
void Highlight(CGObject* pButton)
{
    if (pButton) guiSendMessage(pButton, GUIM_MOUSEMOVE, 0, 0);
}

int32_t FirstHandPlace(CZarn& game) { return SUIT_COUNT * game.m_aryPlayer[0].m_nExposedSetCount; }

// Every place disabled with its highlight cleared; with bOn the places of the private hand enabled
// again, one per tile.
void ResetHandButtons(CZarn& game, int32_t bOn)
{
    for (int32_t nPlace = 0; nPlace < PRIVATE_HAND_SIZE; ++nPlace) {
        CGObject* pButton = Button(game, nPlace);
        if (!pButton) continue;
        ClearHighlight(pButton);
        guiEnableWindow(pButton, 0);
    }
    if (bOn != 1) return;
    const int32_t nFirst = FirstHandPlace(game);
    for (int32_t i = 0; i < game.m_aryPlayer[0].m_nPrivateHandCount; ++i)
        if (nFirst + i < PRIVATE_HAND_SIZE) guiEnableWindow(Button(game, nFirst + i), 1);
}

// The key handlers and key polling of a hand mode: the drawn tile highlighted, the keys taken
// unless the player is typing in the chat line, Space and the arrows repeated while held (Space
// counts as held already, so that a space bar still down from before does not fire).
void OpenHandInput(CZarn& game, ZARN_KEY_ROUTINE pfnKeyDown)
{
    Highlight(Button(game, kLastPlace));
    if (!game.IsChatLineFocused()) guiSetFocus(&game);
    game.m_pfnKeyDown = pfnKeyDown;
    game.m_pfnKeyUp = &CZarn::HandKeyUp;
    game.m_pfnInputMoving = &CZarn::HandInputMoving;
    const POLLING_KEY keys[] = {
        {0, &game, GAME_KEY_SPACE}, {0, &game, GAME_KEY_LEFT}, {0, &game, GAME_KEY_RIGHT}};
    game.PollingKeyPush(keys, 3);
    game.PushPollingKey(GAME_KEY_SPACE);
}

void CloseHandInput(CZarn& game)
{
    game.m_pfnKeyDown = &CZarn::EmptyHook;
    game.m_pfnKeyUp = &CZarn::DefaultKeyUp;
    game.m_pfnInputMoving = nullptr;
    game.CancelPollingKeyPush();
}

// The hand index of a place; -1 and the log line when it holds no tile of the private hand.
int32_t HandIndexOfPlace(CZarn& game, int32_t nPlace, const char* pszWho)
{
    const PLAYER& own = game.m_aryPlayer[0];
    const int32_t nIndex = nPlace - SUIT_COUNT * own.m_nExposedSetCount;
    if (nIndex < 0 || nIndex >= own.m_nPrivateHandCount || nIndex >= PRIVATE_HAND_SIZE) {
        ClientLogPrintf("%s: tile of index %d = %d - %d * SUIT_COUNT not exist!", pszWho, nIndex,
                        nPlace, own.m_nExposedSetCount);
        return -1;
    }
    return nIndex;
}

} // namespace

int32_t CZarn::IsHandPlaceUsable(int32_t nPlace)
{
    if (nPlace < 0 || nPlace >= PRIVATE_HAND_SIZE) return 0;
    CGObject* pButton = Button(*this, nPlace);
    return pButton && pButton->IsVisible() == 1 && pButton->IsEnabled() == 1 ? 1 : 0;
}

int32_t CZarn::IsHandPlaceHighlighted(int32_t nPlace)
{
    if (nPlace < 0 || nPlace >= PRIVATE_HAND_SIZE) return 0;
    auto* pTile = dynamic_cast<CGPushButton*>(Button(*this, nPlace));
    return pTile && pTile->GetState() == CGPushButton::STATE_HOVER ? 1 : 0;
}

void CZarn::EnableDiscard(int32_t bOn)
{
    ZARN_GUARD_BEGIN
    ResetHandButtons(*this, bOn);
    if (bOn == 1)
        OpenHandInput(*this, &CZarn::DiscardKeyDown);
    else
        CloseHandInput(*this);
    ZARN_GUARD_END("CZarn::EnableDiscard(%s)", TrueFalse(bOn))
}

void CZarn::EnableShowFlower(int32_t bOn)
{
    ZARN_GUARD_BEGIN
    // Only ever switched on: the drawn place (where a flower comes in) is usable too.
    ResetHandButtons(*this, 1);
    guiEnableWindow(Button(*this, kLastPlace), 1);
    OpenHandInput(*this, &CZarn::DiscardKeyDown);
    ZARN_GUARD_END("CZarn::EnableShowFlower(%s)", TrueFalse(bOn))
}

void CZarn::EnableShuffleTile(int32_t bOn)
{
    ZARN_GUARD_BEGIN
    for (int32_t nPlace = 0; nPlace < PRIVATE_HAND_SIZE; ++nPlace) {
        CGObject* pButton = Button(*this, nPlace);
        if (!pButton) continue;
        // Shown and enabled for a moment so that the highlight can be cleared, then back.
        const int32_t bVisible = pButton->IsVisible();
        guiShowWindow(pButton, 1);
        guiEnableWindow(pButton, 1);
        ClearHighlight(pButton);
        guiShowWindow(pButton, bVisible);
        guiEnableWindow(pButton, 0);
    }
    ResetHandButtons(*this, bOn);
    if (bOn == 1) {
        m_pfnHandClicked = &CZarn::SelectShuffleTileModule;
        OpenHandInput(*this, &CZarn::ShuffleKeyDown);
    } else {
        m_pfnHandClicked = &CZarn::DiscardModule;
        CloseHandInput(*this);
    }
    ZARN_GUARD_END("CZarn::EnableShuffleTile(%s)", TrueFalse(bOn))
}

void CZarn::EnableSingleShuffleTile(int32_t nIndex, int32_t bOn)
{
    ZARN_GUARD_BEGIN
    if (nIndex < 0 || nIndex >= PRIVATE_HAND_SIZE) {
        ClientLogPrintf("CZarn::EnableSingleShuffleTile: nIndex(%d) illegal", nIndex);
        return;
    }
    guiEnableWindow(Button(*this, nIndex), bOn == 1 ? 1 : 0);
    ZARN_GUARD_END("CZarn::EnableSingleShuffleTile(%d, %s)", nIndex, TrueFalse(bOn))
}

int32_t CZarn::ActivateMahJongOption(const MAHJONG_OPTION* pRecord)
{
    ZARN_GUARD_BEGIN
    if (!pRecord) return 0;
    if (pRecord->bFlag[OPTION_DISCARD] == 1) EnableDiscard(1);
    // The table's own record says whether a flower may be shown.
    if (m_MahJongOption.bFlag[OPTION_FLOWER] == 1) EnableShowFlower(1);
    bool bOffered = false;
    for (int f = OPTION_CHOW; f <= OPTION_WIN; ++f) bOffered = bOffered || pRecord->bFlag[f] == 1;
    if (!bOffered) return 0;
    // An offered action blocks the hand.
    EnableDiscard(0);
    SetActionOffer(*pRecord);
    // While the player types in the chat line the choice opens beside it and leaves it the keys.
    CGDialog* pDialog = guiCreateDialog(IDC_MAHJONG_OPTION, this, &MahJongOptionProc);
    if (!pDialog) {
        ClientLogPrintf("CZarn::ActivateMahJongOption: dialog %d cannot be built",
                        IDC_MAHJONG_OPTION);
        return 0;
    }
    if (IsChatLineFocused())
        guiShowWindow(pDialog, 1);
    else
        pDialog = guiDialogBox(IDC_MAHJONG_OPTION, this, &MahJongOptionProc);
    m_pActionChoiceDlg = pDialog;
    pDialog->SetPosition(kActionChoiceX, kActionChoiceY, 0);
    const POLLING_KEY key{1, pDialog, GAME_KEY_SPACE};
    PollingKeyPush(&key, 1);
    return 1;
    ZARN_GUARD_END("CZarn::ActivateMahJongOption(%p)", static_cast<const void*>(pRecord))
}

void CZarn::DeactivateMahJongOption()
{
    ZARN_GUARD_BEGIN
    // Only a choice on screen is closed: the message takes pass, which a closed choice must
    // not send again.
    if (IsActionChoiceShown()) guiSendMessage(m_pActionChoiceDlg, GUIM_ACTION, 0, 0);
    ZARN_GUARD_END("CZarn::DeactivateMahJongOption")
}

int32_t CZarn::IsActionChoiceShown() const
{
    return m_pActionChoiceDlg && m_pActionChoiceDlg->IsVisible() == 1 ? 1 : 0;
}

void CZarn::DiscardModule(CZarn* pGame, int32_t nPlace)
{
    if (!pGame) return;
    CZarn& game = *pGame;
    const int32_t nIndex = HandIndexOfPlace(game, nPlace, "DiscardModule");
    if (nIndex < 0) return;
    // A ready hand chosen before the discard is declared first.
    if (game.m_nPendingWinPattern == 3) game.DeclareWinPattern();
    if (game.m_nPendingWinPattern == 4) game.DeclareWinPatternAndShow();
    const int32_t nKind = CodeToKind(game.m_aryPlayer[0].m_aPrivateHand[nIndex]);
    if (nKind >= 1 && nKind <= 8)
        game.ShowFlower(nKind);
    else
        game.Discard(nKind);
    game.m_nPendingWinPattern = 0;
    game.EnableDiscard(0);
    // The tile leaves the hand's picture at once; the server's answer draws the hand again.
    game.RefreshPrivateHandGraphic(0, nPlace, 0, 0);
    game.StopGameSettingInfoCountDown();
}

void CZarn::SelectShuffleTileModule(CZarn* pGame, int32_t nPlace)
{
    if (!pGame) return;
    CZarn& game = *pGame;
    const int32_t nIndex = HandIndexOfPlace(game, nPlace, "SelectShuffleTileModule");
    if (nIndex < 0) return;
    if (game.GetShuffleTileCount() >= 4) return;
    // The server's confirmation moves the tile into the list of tiles put aside.
    game.TileToShuffleClicked(game.m_aryPlayer[0].m_aPrivateHand[nIndex]);
    game.EnableSingleShuffleTile(nPlace, 0);
    game.RefreshPrivateHandGraphicAlpha(0, nPlace, 128);
    guiSetFocus(nullptr);
    // The hand waits for the shuffle phase to enable it again.
    for (int32_t p = 0; p < PRIVATE_HAND_SIZE; ++p) {
        CGObject* pButton = Button(game, p);
        if (pButton && pButton->IsVisible() == 1) guiEnableWindow(pButton, 0);
    }
}

int32_t CZarn::GetShuffleTileCount() const { return static_cast<int32_t>(m_vecShuffleTile.size()); }

void CZarn::EmptyHook(CZarn*, int32_t) {}

void CZarn::HandKeyUp(CZarn* pGame, int32_t nKey) { DefaultKeyUp(pGame, nKey); }

void CZarn::DiscardKeyDown(CZarn* pGame, int32_t nKey)
{
    if (!pGame) return;
    CZarn& game = *pGame;
    const int32_t nFirst = FirstHandPlace(game);
    switch (nKey) {
    case GAME_KEY_SPACE:
        for (int32_t p = 0; p < PRIVATE_HAND_SIZE; ++p)
            if (game.IsHandPlaceUsable(p) && game.IsHandPlaceHighlighted(p))
                return game.PrivateHandClicked(p);
        return;
    case GAME_KEY_UP:
        game.OptionFunctionClicked();
        return;
    case GAME_KEY_LEFT: {
        int32_t nFound = -1;
        for (int32_t p = kLastPlace; p >= nFirst && nFound < 0; --p)
            if (game.IsHandPlaceUsable(p) && game.IsHandPlaceHighlighted(p)) nFound = p;
        if (nFound >= 0) ClearHighlight(Button(game, nFound));
        if (nFound < 0 || nFound == nFirst) {
            Highlight(Button(game, kLastPlace));
        } else {
            const int32_t nNext = game.IsHandPlaceUsable(nFound - 1) ? nFound - 1 : nFound;
            Highlight(Button(game, nNext));
            for (int32_t p = nNext - 1; p >= 0; --p) ClearHighlight(Button(game, p));
        }
        game.ResetPollingKeyTime();
        return;
    }
    case GAME_KEY_RIGHT: {
        int32_t nFound = -1;
        for (int32_t p = 0; p < PRIVATE_HAND_SIZE && nFound < 0; ++p)
            if (game.IsHandPlaceUsable(p) && game.IsHandPlaceHighlighted(p)) nFound = p;
        if (nFound >= 0) ClearHighlight(Button(game, nFound));
        if (nFound < 0) {
            Highlight(Button(game, nFirst));
        } else if (nFound == kLastPlace) {
            Highlight(Button(game, game.IsHandPlaceUsable(nFirst) ? nFirst : kLastPlace));
        } else {
            const int32_t nNext = game.IsHandPlaceUsable(nFound + 1) ? nFound + 1 : nFound;
            Highlight(Button(game, nNext));
            for (int32_t p = nNext + 1; p < PRIVATE_HAND_SIZE; ++p) ClearHighlight(Button(game, p));
        }
        game.ResetPollingKeyTime();
        return;
    }
    default:
        return;
    }
}

void CZarn::ShuffleKeyDown(CZarn* pGame, int32_t nKey)
{
    if (!pGame) return;
    CZarn& game = *pGame;
    if (nKey == GAME_KEY_SPACE) return DiscardKeyDown(pGame, nKey);
    if (nKey != GAME_KEY_LEFT && nKey != GAME_KEY_RIGHT) return;
    game.ResetPollingKeyTime();
    int32_t usable[PRIVATE_HAND_SIZE], nUsable = 0;
    for (int32_t p = 0; p < PRIVATE_HAND_SIZE; ++p)
        if (game.IsHandPlaceUsable(p)) usable[nUsable++] = p;
    int32_t nFound = -1;
    for (int32_t p = kLastPlace; p >= FirstHandPlace(game) && nFound < 0; --p)
        if (game.IsHandPlaceUsable(p) && game.IsHandPlaceHighlighted(p)) nFound = p;
    if (nFound >= 0) ClearHighlight(Button(game, nFound));
    if (nUsable == 0) return;
    int32_t nAt = -1;
    for (int32_t i = 0; i < nUsable; ++i)
        if (usable[i] == nFound) nAt = i;
    int32_t nNext = 0;
    if (nAt < 0)
        nNext = nKey == GAME_KEY_LEFT ? nUsable - 1 : 0;
    else
        nNext = nKey == GAME_KEY_LEFT ? (nAt + nUsable - 1) % nUsable : (nAt + 1) % nUsable;
    Highlight(Button(game, usable[nNext]));
}

void CZarn::ActiveDrawKeyDown(CZarn* pGame, int32_t nKey)
{
    if (!pGame || nKey != GAME_KEY_SPACE) return;
    pGame->RequestDraw();
    pGame->EnableActiveDrawButton(0);
}

void CZarn::HandInputMoving(CZarn* pGame, int32_t nX, int32_t nY)
{
    if (!pGame) return;
    CZarn& game = *pGame;
    if (nX == game.m_nHandMoveX && nY == game.m_nHandMoveY) return;
    int32_t nOver = -1;
    for (int32_t p = 0; p < PRIVATE_HAND_SIZE; ++p) {
        CGObject* pButton = Button(game, p);
        if (!game.IsHandPlaceUsable(p)) continue;
        int32_t nLeft = 0, nTop = 0;
        guiClientToScreen(pButton->GetParent(), &nLeft, &nTop);
        if (guiPtInRect(nLeft + pButton->GetX(), nTop + pButton->GetY(), pButton->GetWidth(),
                        pButton->GetHeight(), nX, nY))
            nOver = p;
    }
    if (nOver >= 0)
        for (int32_t p = 0; p < PRIVATE_HAND_SIZE; ++p)
            if (p != nOver && game.IsHandPlaceUsable(p)) ClearHighlight(Button(game, p));
    game.m_nHandMoveX = nX;
    game.m_nHandMoveY = nY;
}
