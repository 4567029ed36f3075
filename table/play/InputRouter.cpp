// Input routing: every input event of the program's window reaches the client here and goes to
// one widget (the modal dialog, the dialog layer, the own hand's layer, the keyboard focus) or to
// the root widget, with the table's keyboard shortcuts, the chat line's Enter key, the speech hot
// keys and the bookkeeping of key repeat on the way.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/ToolTip.h"
#include "interfaces/MJService.h"
#include "table/ZarnGuard.h"
#include "table/messages/MessageSupport.h"
#include "table/play/ActionOffer.h"

#include <cstring>

namespace {

constexpr int32_t kHandLayer = 3;
// Bytes including the terminator, so a chat line has at most 4095.
constexpr int32_t kChatBufferSize = 4096;

// The message with the screen point in the widget's client coordinates.
intptr_t SendInClient(CGObject* pWidget, int32_t nMessage, int32_t nX, int32_t nY)
{
    // Converts the local copies of the coordinates; the caller's point stays in screen coordinates
    // for the next widget. The message's first parameter is sent as 0.
    guiScreenToClient(pWidget, &nX, &nY);
    return guiSendMessage(pWidget, nMessage, 0, GUI_MAKEPOINT(nX, nY));
}

bool IsInside(CGObject* pWidget, int32_t nX, int32_t nY)
{
    // A null widget or a failed conversion counts as outside, so a press or move is then not sent
    // to it.
    if (!pWidget || !guiScreenToClient(pWidget, &nX, &nY)) return false;
    return guiPtInRect(0, 0, pWidget->GetWidth(), pWidget->GetHeight(), nX, nY) == 1;
}

CGObject* DialogFocusItem(CGObject* pDialog)
{
    // The cast gives null both for a null pointer and for a widget that is no dialog, so callers
    // may pass m_pOptionDlg without checking it.
    auto* p = dynamic_cast<CGDialog*>(pDialog);
    return p ? p->GetFocusItem() : nullptr;
}

} // namespace

int32_t CZarn::IsChatLineFocused() const
{
    // Focus has two levels: the GUI's focus is the dialog, and the dialog itself knows which of
    // its items has it. Both must match for the chat line to be receiving keys.
    if (!m_pOptionDlg || guiGetFocus() != m_pOptionDlg) return 0;
    CGObject* pItem = DialogFocusItem(m_pOptionDlg);
    return pItem && pItem->GetID() == IDC_OPTION_CHAT ? 1 : 0;
}

CGObject* CZarn::Hit(int32_t nLayer, int32_t nX, int32_t nY, int32_t nDepth)
{
    ZGUARD_BEGIN
    return LayerHitTest(nLayer, nX, nY, nDepth);
    ZGUARD_END(ClientLogPrintf, "Hit(%d, %d, %d, %d)", nLayer, nX, nY, nDepth)
}

CGObject* CZarn::TopClosableScreen()
{
    CGObject* const closable[] = {m_pActionChoiceDlg,     m_pMoneyResultDlg,   m_pCycleResultDlg,
                                  m_pGuildCycleResultDlg, m_pBuyTokenDlg,      m_pBuyFailDlg,
                                  m_pSystemSettingDlg,    m_pUserListDlg,      m_pEffectDlg,
                                  m_pSpeechDlg,           m_pPersonalRecordDlg};
    const CList_<CGObject*>* pList = GetLayerList(LAYER_DIALOG, LAYER_DEPTH0_LEFT);
    if (!pList) return nullptr;
    // Goes from the back of the list, so of two visible closable screens the later one wins.
    // Visible widgets that are not in the closable table are passed over and do not stop the
    // search.
    for (auto it = pList->rbegin(); it != pList->rend(); ++it) {
        CGObject* pWidget = *it;
        if (!pWidget || pWidget->IsVisible() != 1) continue;
        for (CGObject* pScreen : closable)
            if (pScreen == pWidget) return pWidget;
    }
    return nullptr;
}

intptr_t CZarn::ToRoot(int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    return guiSendMessage(this, nMessage, wParam, lParam);
}

// The modal dialog comes before the focus widget, and the root gets the event only when there is
// neither. Once a receiver exists the result is 0 whatever it answered, so the root does not see
// the event a second time.
intptr_t CZarn::PassOn(int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    CGObject* pReceiver = guiGetTopDialog();
    if (!pReceiver) pReceiver = guiGetFocus();
    if (!pReceiver) return ToRoot(nMessage, wParam, lParam);
    guiSendMessage(pReceiver, nMessage, wParam, lParam);
    return 0;
}

void CZarn::GUIMessageCallback(int nMessage, intptr_t wParam, intptr_t lParam)
{
    RouteInput(nMessage, wParam, lParam);
}

intptr_t CZarn::RouteInput(int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    ZARN_GUARD_BEGIN
    switch (nMessage) {
    case GUIM_LBUTTONDOWN:
    case GUIM_RBUTTONDOWN:
        // Presses, releases and moves have routes of their own because they share m_pCapture and
        // the stored pointer position; whatever has no case here goes straight to the root.
        return RoutePress(nMessage, wParam, lParam);
    case GUIM_LBUTTONDBLCLK:
    case GUIM_RBUTTONDBLCLK:
        // A second press soon after the first at the same place comes as a double click in place
        // of the press. The table's buttons and tiles take presses only: it is routed as the
        // press it also is, or a quick second click (the next discard from the same place, a
        // button pressed twice) would be lost together with its release.
        return RoutePress(nMessage == GUIM_LBUTTONDBLCLK ? GUIM_LBUTTONDOWN : GUIM_RBUTTONDOWN,
                          wParam, lParam);
    case GUIM_LBUTTONUP:
    case GUIM_RBUTTONUP:
        return RouteRelease(nMessage, wParam, lParam);
    case GUIM_MOUSEMOVE:
        return RouteMove(lParam);
    case GUIM_KEYDOWN:
        return RouteKeyDown(static_cast<int32_t>(wParam), lParam);
    case GUIM_KEYUP:
        return RouteKeyUp(static_cast<int32_t>(wParam), lParam);
    case GUIM_CHAR:
        return RouteChar(static_cast<int32_t>(wParam), lParam);
    default:
        return ToRoot(nMessage, wParam, lParam);
    }
    ZARN_GUARD_END("CZarn::GUIMessageCallback(%d, %d, %d)", nMessage, static_cast<int>(wParam),
                   static_cast<int>(lParam))
}

intptr_t CZarn::RoutePress(int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    const bool bPrimary = nMessage == GUIM_LBUTTONDOWN;
    // The point is the one RouteMove stored last, not one taken from the message, so hit tests
    // depend on moves being routed before presses.
    const int32_t nX = guiGetPointerX(), nY = guiGetPointerY();
    // A secondary press shows the first flower of the hand when the server allows it.
    if (!bPrimary && m_eTableMode == 0 && (m_dwOptionFunctions & OPTION_FUNCTION_FLOWER)) {
        const PLAYER& own = m_aryPlayer[0];
        for (int32_t i = 0; i < own.m_nPrivateHandCount && i < PRIVATE_HAND_SIZE; ++i) {
            const int nKind = CodeToKind(own.m_aPrivateHand[i]);
            // Kinds 1 to 8 are the flowers; every other tile is skipped.
            if (nKind < 1 || nKind > 8) continue;
            // Hand places count the exposed sets first, SUIT_COUNT places for each: with 2 sets
            // the private tile 1 is at place 2 x SUIT_COUNT + 1.
            const int32_t nPlace = SUIT_COUNT * own.m_nExposedSetCount + i;
            // An unusable flower does not end the search; a later one may still be taken.
            if (!IsHandPlaceUsable(nPlace)) continue;
            PrivateHandClicked(nPlace);
            return 0;
        }
    }
    // Focus and item are noted before guiSetFocus below can change them; the check for the chat
    // line near the end needs the old values.
    CGObject* pFocusBefore = nullptr;
    CGObject* pItemBefore = nullptr;
    if (bPrimary) {
        pFocusBefore = guiGetFocus();
        pItemBefore = DialogFocusItem(m_pOptionDlg);
    }
    CGObject* pReceiver = nullptr;
    if (CGObject* pTop = guiGetTopDialog()) {
        // An open modal dialog shuts out the layers: a press outside it finds no receiver and goes
        // to the root only.
        if (IsInside(pTop, nX, nY)) pReceiver = pTop;
    } else {
        pReceiver = Hit(LAYER_DIALOG, nX, nY, 0);
        // The dialog layer is tried before the hand for presses, the reverse of the order
        // RouteMove uses.
        if (!pReceiver) pReceiver = Hit(kHandLayer, nX, nY, 0);
    }
    // Starts as not handled, so a press without a receiver falls through to the root at the end.
    intptr_t nAnswer = GUI_NOT_HANDLED;
    if (pReceiver) {
        // A widget that cannot take focus still gets the press, but it is not captured, so
        // RouteRelease will not send it the matching release. A primary press on it also clears
        // the focus.
        CGObject* pCandidate = pReceiver->IsFocusable() == 1 ? pReceiver : nullptr;
        // Set before the press is sent, so a handler that moves the focus itself has the last
        // word.
        if (bPrimary) guiSetFocus(pCandidate);
        m_pCapture = pCandidate;
        nAnswer = SendInClient(pReceiver, nMessage, nX, nY);
    } else if (!bPrimary) {
        m_pCapture = nullptr;
    }
    // A press on empty table space while typing keeps the chat line's focus.
    if (bPrimary && pFocusBefore && pFocusBefore == m_pOptionDlg && pItemBefore &&
        pItemBefore->GetID() == IDC_OPTION_CHAT && !guiGetFocus())
        guiSetFocus(m_pOptionDlg);
    // An answer of 0 means the widget dealt with the press; any other answer lets the root have it
    // as well.
    if (pReceiver && nAnswer == 0) return 0;
    return ToRoot(nMessage, wParam, lParam);
}

intptr_t CZarn::RouteRelease(int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    const int32_t nX = guiGetPointerX(), nY = guiGetPointerY();
    // A secondary click passes on the action choice, or presses the Function button.
    if (nMessage == GUIM_RBUTTONUP) {
        // Runs before the release itself is routed, so the dialog or button has already reacted
        // when the captured widget hears of it. The action 0 is the pass.
        if (IsActionChoiceShown())
            guiSendMessage(m_pActionChoiceDlg, GUIM_ACTION, 0, 0);
        else
            OptionFunctionClicked();
    }
    bool bReceived = false;
    intptr_t nAnswer = GUI_NOT_HANDLED;
    if (CGObject* pTop = guiGetTopDialog()) {
        // The release goes to the widget that took the press, in that widget's coordinates, even
        // if the pointer is now over another one. With the pointer outside the dialog the captured
        // widget gets nothing.
        if (IsInside(pTop, nX, nY) && m_pCapture) {
            nAnswer = SendInClient(m_pCapture, nMessage, nX, nY);
            bReceived = true;
        }
    } else {
        CGObject* pTarget = Hit(LAYER_DIALOG, nX, nY, 0);
        if (!pTarget) pTarget = Hit(kHandLayer, nX, nY, 0);
        // Without a modal dialog some widget must lie under the pointer, but it only opens the
        // way: the message still goes to the capture, not to that widget.
        if (pTarget && m_pCapture) {
            nAnswer = SendInClient(m_pCapture, nMessage, nX, nY);
            bReceived = true;
        }
    }
    // Cleared whether or not the release was delivered, so one press can claim at most one
    // release.
    m_pCapture = nullptr;
    if (bReceived && nAnswer == 0) return 0;
    return ToRoot(nMessage, wParam, lParam);
}

intptr_t CZarn::RouteMove(intptr_t lParam)
{
    const int32_t nX = GUI_POINT_X(lParam), nY = GUI_POINT_Y(lParam);
    // A move to where the pointer already is changes nothing. (A move back to the point before
    // the current one is a real move: ignoring it would leave the next press at the wrong place.)
    if (nX == guiGetPointerX() && nY == guiGetPointerY()) return ToRoot(GUIM_MOUSEMOVE, 0, lParam);
    // Stored before any widget is told, because presses, releases and handlers read the pointer
    // from here and not from the event.
    guiSetPointerX(nX);
    guiSetPointerY(nY);
    if (CGObject* pTop = guiGetTopDialog()) {
        if (IsInside(pTop, nX, nY)) SendInClient(pTop, GUIM_MOUSEMOVE, nX, nY);
    } else {
        // The own hand first: a tile under a panel's edge still lights up.
        CGObject* pNow = Hit(kHandLayer, nX, nY, 0);
        if (!pNow) pNow = Hit(LAYER_DIALOG, nX, nY, 0);
        if (pNow) SendInClient(pNow, GUIM_MOUSEMOVE, nX, nY);
        const int32_t nPrevX = guiGetPreviousPointerX(), nPrevY = guiGetPreviousPointerY();
        // The previous point is tested again in the same order, so the two results can be
        // compared. Going from one tile to the next, the new tile gets the move first and then the
        // old one its leave; moving within one tile sends no leave.
        CGObject* pBefore = Hit(kHandLayer, nPrevX, nPrevY, 0);
        if (!pBefore) pBefore = Hit(LAYER_DIALOG, nPrevX, nPrevY, 0);
        if (pBefore && pBefore != pNow) guiSendMessage(pBefore, GUIM_MOUSELEAVE, 0, 0);
    }
    // The root hears of every move, whatever the widgets answered.
    return ToRoot(GUIM_MOUSEMOVE, 0, lParam);
}

intptr_t CZarn::CloseTopScreen(intptr_t wParam, intptr_t lParam)
{
    CGObject* pTop = TopClosableScreen();
    // With nothing to close the key is passed on like any other, so Escape and Down still reach
    // the dialog or the focus widget.
    if (!pTop) return PassOn(GUIM_KEYDOWN, wParam, lParam);
    // The action choice is not simply ended: it is sent the pass action, the same as on a
    // secondary click, so its procedure runs and records the choice.
    if (pTop == m_pActionChoiceDlg)
        guiSendMessage(pTop, GUIM_ACTION, 0, 0);
    else
        guiEndDialog(pTop);
    return 0;
}

intptr_t CZarn::RouteKeyDown(int32_t nKey, intptr_t lParam)
{
    // Done ahead of the switch because several cases return early; a key consumed there must still
    // count as held for the repeat.
    PushPollingKey(nKey);
    const intptr_t wParam = nKey;
    switch (nKey) {
    case GAME_KEY_ESCAPE:
        // While typing, Escape only leaves the chat line; closing a screen takes another press.
        if (IsChatLineFocused()) {
            guiSetFocus(nullptr);
            return 0;
        }
        return CloseTopScreen(wParam, lParam);
    case GAME_KEY_DOWN:
        return CloseTopScreen(wParam, lParam);
    case GAME_KEY_SPACE:
        // Focus moves to the choice first, and the key then reaches it through PassOn below,
        // unless a modal dialog comes before it.
        if (IsActionChoiceShown() && guiGetFocus() != m_pActionChoiceDlg)
            guiSetFocus(m_pActionChoiceDlg);
        break;
    case GAME_KEY_PAGE_UP:
    case GAME_KEY_PAGE_DOWN: {
        CGObject* pButton =
            guiGetDlgItem(m_pOptionDlg, nKey == GAME_KEY_PAGE_UP ? IDC_OPTION_HISTORY_UP
                                                                 : IDC_OPTION_HISTORY_DOWN);
        // A press and release are sent to the scroll button as if it had been clicked. If the
        // option dialog already has the focus, or the button does not exist, the key goes on as
        // usual.
        if (guiGetFocus() != m_pOptionDlg && pButton) {
            guiSendMessage(pButton, GUIM_LBUTTONDOWN, 0, 0);
            guiSendMessage(pButton, GUIM_LBUTTONUP, 0, 0);
            return 0;
        }
        break;
    }
    case GAME_KEY_LEFT:
    case GAME_KEY_RIGHT:
        // Restarts the repeat interval at this press, so that the first repeat is counted from
        // here and not from an older poll.
        ResetPollingKeyTime();
        break;
    case GAME_KEY_T:
    case GAME_KEY_S: {
        const uint32_t dwBit =
            nKey == GAME_KEY_T ? OPTION_FUNCTION_READY : OPTION_FUNCTION_READY_SHOWN;
        int kinds[PRIVATE_HAND_SIZE] = {}, nCount = 0;
        // All must hold: table mode 0, no win pattern state yet, the server's bit for this key,
        // and a hand that passes the check. Only the result of the check matters; the lists it
        // fills are dropped. T leaves 3 pending and S leaves 4, and the key is passed on in either
        // case.
        if (m_eTableMode == 0 && m_aryPlayer[0].m_nWinPatternState == 0 &&
            (m_dwOptionFunctions & dwBit) && CanMakeWinPattern(kinds, &nCount) == 1)
            m_nPendingWinPattern = nKey == GAME_KEY_T ? 3 : 4;
        break;
    }
    case GAME_KEY_LEFT_SHIFT:
    case GAME_KEY_RIGHT_SHIFT:
        // Remembered until the key comes up, because the function keys below pick their speech
        // group by it.
        m_bShift = 1;
        break;
    default:
        // Relies on the codes of F1 to F8 being consecutive. The row gives group 0 or 1, a held
        // Shift adds 2, and the place in the row is the index: Shift with F6 asks for group 3,
        // index 1.
        if (nKey >= GAME_KEY_F1 && nKey <= GAME_KEY_F8) {
            const bool bFirstRow = nKey <= GAME_KEY_F4;
            DeactivateSpeech();
            const int32_t nGroup = (bFirstRow ? 0 : 1) + (m_bShift == 1 ? 2 : 0);
            QuickRequestToPlaySpeech(nGroup, nKey - (bFirstRow ? GAME_KEY_F1 : GAME_KEY_F5));
        }
        break;
    }
    return PassOn(GUIM_KEYDOWN, wParam, lParam);
}

intptr_t CZarn::RouteKeyUp(int32_t nKey, intptr_t lParam)
{
    // Before the early return below; otherwise a Space that closes a screen would stay marked as
    // held in the polling list.
    ReleasePollingKey(nKey);
    if (nKey == GAME_KEY_SPACE) {
        // Space closes a result screen, but never the lists the player is choosing from.
        CGObject* pTop = TopClosableScreen();
        if (pTop && pTop != m_pActionChoiceDlg && pTop != m_pUserListDlg && pTop != m_pEffectDlg &&
            pTop != m_pSpeechDlg && pTop != m_pPersonalRecordDlg) {
            guiEndDialog(pTop);
            return 0;
        }
    }
    // One flag serves both Shift keys, so the release of either clears it.
    if (nKey == GAME_KEY_LEFT_SHIFT || nKey == GAME_KEY_RIGHT_SHIFT) m_bShift = 0;
    return PassOn(GUIM_KEYUP, nKey, lParam);
}

intptr_t CZarn::RouteChar(int32_t nChar, intptr_t lParam)
{
    // Enter has this meaning only inside the chat line; elsewhere it is an ordinary character.
    if (nChar == '\r' && IsChatLineFocused()) {
        CGObject* pEdit = guiGetDlgItem(m_pOptionDlg, IDC_OPTION_CHAT);
        char szLine[kChatBufferSize] = {};
        if (pEdit)
            guiSendMessage(pEdit, GUIM_GETTEXT, sizeof szLine, reinterpret_cast<intptr_t>(szLine));
        // The buffer is ended here whatever the edit wrote, since the tests below and the chat
        // call read it as a C string.
        szLine[sizeof szLine - 1] = '\0';
        // An empty line is not sent; the Enter goes on to the focus widget instead. A missing edit
        // leaves the buffer empty as well, so the clearing below always has a widget.
        if (szLine[0] != '\0') {
            // The text is already in the local buffer, so the edit can be emptied before the
            // command or chat runs.
            guiSendMessage(pEdit, GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>(""));
            // "/name" runs a test command; "/" alone and "//..." are chat.
            if (szLine[0] == '/' && szLine[1] != '/' && szLine[1] != '\0')
                ExecCommand(szLine + 1);
            else
                Chat(szLine);
            return 0;
        }
    }
    return PassOn(GUIM_CHAR, nChar, lParam);
}

void CZarn::OnInputMoving(int32_t nX, int32_t nY)
{
    ZARN_GUARD_BEGIN
    if (m_pfnInputMoving) m_pfnInputMoving(this, nX, nY);
    // The tool tips hear of the move in their parents' client coordinates.
    CGObject* tips[1 + PLAYER_SEAT_COUNT] = {m_pToolTip};
    // Slot 0 is the general tool tip, and slots 1 to PLAYER_SEAT_COUNT are those of the seats.
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat)
        tips[1 + nSeat] = m_aryPlayer[nSeat].m_pSeatTip;
    for (CGObject* pWidget : tips) {
        // Unset tips are null and fail the cast, so the list may have gaps.
        auto* pTip = dynamic_cast<CGToolTip*>(pWidget);
        if (!pTip) continue;
        // Fresh copies for each tip: the conversion overwrites them, and every tip may have
        // another parent.
        int32_t nTipX = nX, nTipY = nY;
        guiScreenToClient(pTip->GetParent(), &nTipX, &nTipY);
        // Lives on the stack for the duration of the relay only, so a tip has to copy what it
        // wants to keep.
        const GUI_MESSAGE move{
            pTip, GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(nTipX, nTipY), guiGetTickCount(), nTipX, nTipY};
        pTip->RelayEvent(&move);
    }
    ZARN_GUARD_END("CZarn::OnInputMoving(%d, %d)", nX, nY)
}

void CZarn::OnKeyDown(int32_t nKey)
{
    ZARN_GUARD_BEGIN
    if (m_pfnKeyDown) m_pfnKeyDown(this, nKey);
    ZARN_GUARD_END("CZarn::OnKeyDown(%d)", nKey)
}

void CZarn::OnKeyUp(int32_t nKey)
{
    ZARN_GUARD_BEGIN
    if (m_pfnKeyUp) m_pfnKeyUp(this, nKey);
    ZARN_GUARD_END("CZarn::OnKeyUp(%d)", nKey)
}

void CZarn::DefaultKeyUp(CZarn* pGame, int32_t nKey)
{
    // Enter is acted on when it comes up, and opens the chat line through StandByChat.
    if (pGame && nKey == GAME_KEY_ENTER) pGame->StandByChat();
}

void CZarn::StandByChat()
{
    if (!m_pOptionDlg) return;
    guiSetFocus(m_pOptionDlg);
    // The dialog is given the focus first and then notified in the root's name. The record is a
    // local, so the receiver may use it only while the message is being handled.
    GUI_NOTIFY notify{this, ZARN_ROOT_ID, 15, 0, 0};
    guiSendMessage(m_pOptionDlg, GUIM_NOTIFY, ZARN_ROOT_ID, reinterpret_cast<intptr_t>(&notify));
}

void CZarn::QuickRequestToPlaySpeech(int32_t nGroup, int32_t nIndex)
{
    // The tone comes from the player's own user record, so without that record no request is made
    // and only a log line is left.
    const USER* pOwn = QueryUser(m_strMyAccount.GetString());
    if (!pOwn) {
        ClientLogPrintf("CZarn::QuickRequestToPlaySpeech: QueryUser(%s) fail!",
                        m_strMyAccount.GetString());
        return;
    }
    RequestToPlaySpeech(pOwn->nTone, nGroup, nIndex);
}

// Key repeat --------------------------------------------------------------------------------------

void CZarn::PollingKeyPush(const POLLING_KEY* pKeys, int32_t nCount)
{
    // Replaces the whole list. A null array or a count of 0 leaves it empty, which turns off the
    // tracking of held keys.
    m_lstPollingKey.clear();
    for (int32_t i = 0; pKeys && i < nCount; ++i) m_lstPollingKey.push_back(pKeys[i]);
    ResetPollingKeyTime();
}

void CZarn::CancelPollingKeyPush()
{
    ZARN_GUARD_BEGIN
    ResetPollingKeyTime();
    // The keys stay registered and only their held marks are dropped, so a key counts again as
    // soon as it is next pressed.
    for (POLLING_KEY& key : m_lstPollingKey) key.bPushed = 0;
    ZARN_GUARD_END("CZarn::CancelPollingKeyPush")
}

// Marks a key as held; keys that were not registered through PollingKeyPush are ignored.
void CZarn::PushPollingKey(int32_t nKey)
{
    for (POLLING_KEY& key : m_lstPollingKey)
        if (key.nKey == nKey) key.bPushed = 1;
}

void CZarn::ReleasePollingKey(int32_t nKey)
{
    for (POLLING_KEY& key : m_lstPollingKey)
        if (key.nKey == nKey) key.bPushed = 0;
}

void CZarn::ResetPollingKeyTime()
{
    // Without a service the time is 0, so the reset may be called before the service is set.
    m_dwLastPollTime = m_pIService ? m_pIService->StartElapsedTime() : 0;
}
