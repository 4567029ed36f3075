// The four seat panels. What a panel shows is driven by the game object: it writes the controls
// and the shown-item table and sends the notifications handled here; the panel applies the table,
// plays its opening and closing, shows passing items for a few seconds, answers its tool tips and
// walks the idle animation of the avatar layers.
#include "dialogs/SeatPanel.h"

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Factory.h"
#include "gui/Animation.h"
#include "gui/GImage.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/ZarnGlobals.h"
#include "table/messages/MessageSupport.h"
#include "table/views/panels/PanelItems.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Drives the panel of one seat, 0 to 3, through a message procedure that thin wrappers call with a
// fixed seat number. Notifications arriving under ZARN_ROOT_ID fill controls, start animations or
// set timers; marked frames of those animations come back as events, and the timers hide what was
// shown for a while. Item visibility is kept in g_anPersonalInfoItemShown, one row per seat, and
// reaches the controls when UpdatePersonalInfoItem applies the row. An opening therefore shows its
// items at its last frame, while a closing clears and applies the row before its animation starts.
enum PANEL_TIMER : int32_t {
    TIMER_BUBBLE = 1000,
    TIMER_EFFECT = 1003,
    TIMER_TEMPER = 1005,
    TIMER_WIND_BLINK = 1013,
    TIMER_AVATAR_IDLE = 1026,
};
// Bubble, effect and temper share this length but have separate timers, so one running out leaves
// the others on screen.
constexpr uint32_t SHOW_FOR_MS = 5000;
// These values are given to SetFrameEvent and compared with nValue2 when the frame is reached.
// OnFrameEvent checks the control ID as well, because the opening animation and the level-up star
// both report through it.
constexpr int32_t EVENT_OPENED = 0;
constexpr int32_t EVENT_CLOSED = 1;
constexpr int32_t EVENT_LEVEL_UP_DONE = 2;
constexpr int32_t SOUND_LEVEL_UP = 22;
constexpr int32_t TOOLTIP_TEXT_SIZE = 4096;

// Tool-tip texts, one buffer per control that asks (medal places, guild, trophy, money).
char g_aszPanelTip[4][7][TOOLTIP_TEXT_SIZE];

// A null dialog, a missing parent and a parent of another type all end in the same null result, so
// callers need a single test.
CZarn* GameOf(CGObject* pDialog)
{
    return pDialog ? dynamic_cast<CZarn*>(pDialog->GetParent()) : nullptr;
}

// The cast gives null both for a missing control and for one that is not an animation; callers
// then skip the animation part.
CGAnimation* AnimationOf(CGObject* pDialog, int32_t nID)
{
    return dynamic_cast<CGAnimation*>(guiGetDlgItem(pDialog, nID));
}

void Show(CGObject* pDialog, int32_t nID, int32_t bShow)
{
    guiShowWindow(guiGetDlgItem(pDialog, nID), bShow);
}

// A timer stopped and set again, so a second notice extends the showing.
void RestartTimer(CGObject* pDialog, int32_t nID, uint32_t dwInterval)
{
    guiKillTimer(pDialog, nID);
    guiSetTimer(pDialog, nID, dwInterval, nullptr);
}

// Goes from the seat to the player entry and from its account name to the user. The bounds check
// comes before the indexing, so a null game or a seat outside the player array gives null.
USER* SeatUser(CZarn* pGame, int32_t nSeat)
{
    if (!pGame || nSeat < 0 || nSeat >= pGame->m_aryPlayer.Size_()) return nullptr;
    return pGame->QueryUser(pGame->m_aryPlayer[nSeat].m_strAccount.GetString());
}

// Both values in the record are zero: the code and the panel's ID are all the parent learns. A
// panel without a parent sends nothing.
void NotifyParent(CGObject* pDialog, int32_t nCode)
{
    CGObject* pParent = pDialog->GetParent();
    if (!pParent) return;
    GUI_NOTIFY notify{pDialog, pDialog->GetID(), nCode, 0, 0};
    guiSendMessage(pParent, GUIM_NOTIFY, pDialog->GetID(), reinterpret_cast<intptr_t>(&notify));
}

// The service is only a gate here: without it, or without the control, the old font stays.
void ReplaceFont(CGObject* pDialog, int32_t nID, CMJService* pService)
{
    CGObject* pControl = guiGetDlgItem(pDialog, nID);
    if (!pControl || !pService) return;
    // Through the game's font list, so that the font is freed exactly once: with the widget, or
    // by the list at the release.
    tFont pFont = CreatePointFont("System", 120);
    // The throw comes before SetFont, so on a failure the control still has its earlier font.
    if (!pFont) ThrowText("Font create failed!");
    if (tFont pOld = pControl->SetFont(pFont)) DeleteFont(pOld);
}

// Prepares frame delays, colours, the seat's row and fonts. The fonts come last because that step
// can throw, and by then the row is already cleared.
void OnInit(CGObject* pDialog, int32_t nSeat)
{
    if (CGAnimation* pOpen = AnimationOf(pDialog, IDC_PANEL_OPEN_ANIMATION))
        pOpen->SetFrameDelay(50);
    for (int32_t nID : {IDC_PANEL_LEVEL_UP, IDC_PANEL_LEVEL_STAR, IDC_PANEL_LEVEL_TEXT})
        if (CGAnimation* p = AnimationOf(pDialog, nID)) p->SetFrameDelay(90);
    CMJService* pService = nullptr;
    guiQueryService(&pService);
    if (pService) {
        const uint16_t wText = pService->MakeColor(50, 0, 50);
        const uint16_t wKey = pService->MakeColor(0, 255, 0);
        for (int32_t nID : {IDC_PANEL_WIND_NUMBER, IDC_PANEL_BUBBLE_TEXT, IDC_PANEL_TEMPER_TEXT})
            if (CGObject* p = guiGetDlgItem(pDialog, nID)) p->SetColors(wText, wKey);
    }
    // The table is global and outlives the dialog, so entries from an earlier use of the seat are
    // cleared before an update can show them.
    for (int32_t& nEntry : g_anPersonalInfoItemShown[nSeat]) nEntry = 0;
    for (int32_t nID : {IDC_PANEL_NICKNAME, IDC_PANEL_RANK, IDC_PANEL_MONEY})
        ReplaceFont(pDialog, nID, pService);
}

// Starts the opening only; the items and the notice to the parent follow in OnFrameEvent when
// EVENT_OPENED arrives. Without the animation neither happens.
void OpenPanel(CGObject* pDialog)
{
    CGAnimation* pOpen = AnimationOf(pDialog, IDC_PANEL_OPEN_ANIMATION);
    if (!pOpen) return;
    const int32_t nLast = pOpen->GetFrameCount() - 1;
    // The event is set before Play so that it is in place even for the shortest run, the single
    // frame used for the jump below.
    pOpen->SetFrameEvent(nLast, EVENT_OPENED, 1);
    // With 12 frames nLast is 11: a resting animation runs from 0 to 11, while one already moving
    // is sent straight to 11, which also cuts short a closing in progress.
    if (!pOpen->IsPlaying())
        pOpen->Play(0, nLast, 1);
    else
        pOpen->Play(nLast, nLast, 1);
}

void ClosePanel(CGObject* pDialog, int32_t nSeat)
{
    // Clearing and applying the row first makes the items disappear before the panel moves;
    // otherwise they would stand over a panel that is folding up.
    for (int32_t& nEntry : g_anPersonalInfoItemShown[nSeat]) nEntry = 0;
    UpdatePersonalInfoItem(pDialog, nSeat);
    CGAnimation* pOpen = AnimationOf(pDialog, IDC_PANEL_OPEN_ANIMATION);
    if (!pOpen) return;
    // The closing is the opening run backwards, with 12 frames from 11 down to 0. Frame 0 is the
    // closed state, which PANEL_REFRESH relies on to tell an open panel from a closed one.
    if (!pOpen->IsPlaying()) {
        pOpen->SetFrameEvent(0, EVENT_CLOSED, 1);
        pOpen->Play(pOpen->GetFrameCount() - 1, 0, 1);
    } else {
        // A jump to the closed state, reported as a closing that ended.
        pOpen->SetFrameEvent(0, EVENT_CLOSED, 1);
        pOpen->Play(0, 0, 1);
    }
}

void SetFrame(CGObject* pDialog, int32_t nID, int32_t nFrame)
{
    if (CGAnimation* p = AnimationOf(pDialog, nID)) p->SetFrame(nFrame);
}

// The game object's notifications; every one is left to the default handling afterwards.
void OnGameNotify(CGObject* pDialog, int32_t nSeat, const GUI_NOTIFY& notify)
{
    switch (notify.nCode) {
    case PANEL_OPEN:
        OpenPanel(pDialog);
        break;
    case PANEL_REFRESH: {
        // The row is applied only while the animation rests on a frame other than 0. During an
        // opening the request can be dropped, because the last frame applies the row anyway, and
        // on a closed panel the items must stay hidden.
        CGAnimation* pOpen = AnimationOf(pDialog, IDC_PANEL_OPEN_ANIMATION);
        if (pOpen && !pOpen->IsPlaying() && pOpen->GetFrame() != 0)
            UpdatePersonalInfoItem(pDialog, nSeat);
        break;
    }
    case PANEL_CLOSE:
        ClosePanel(pDialog, nSeat);
        break;
    case PANEL_CHAT_BUBBLE:
        // nValue carries the address of the text and is passed on unchanged, so the sender must
        // keep the text valid during this call.
        guiSendDlgItemMessage(pDialog, IDC_PANEL_BUBBLE_TEXT, GUIM_SETTEXT, 0, notify.nValue);
        Show(pDialog, IDC_PANEL_BUBBLE, 1);
        Show(pDialog, IDC_PANEL_BUBBLE_TEXT, 1);
        RestartTimer(pDialog, TIMER_BUBBLE, SHOW_FOR_MS);
        break;
    case PANEL_EFFECT:
        // Frames 0 to 10 of this control are picked directly by the sender, and PANEL_ACTION uses
        // 11 to 15 of the same control. An ID such as 11 is logged here and the control is shown
        // with the frame it already had.
        if (notify.nValue >= 0 && notify.nValue <= 10)
            SetFrame(pDialog, IDC_PANEL_EFFECT, static_cast<int32_t>(notify.nValue));
        else
            ClientLogPrintf("PersonalInfoSeatProc: effect ID unknow!");
        Show(pDialog, IDC_PANEL_EFFECT, 1);
        // PANEL_ACTION uses this control and timer too, so whichever notice comes later replaces
        // the picture and starts the five seconds again.
        RestartTimer(pDialog, TIMER_EFFECT, SHOW_FOR_MS);
        break;
    case PANEL_TOKEN:
        // Zero means no token: picture and count are hidden together and nValue2 is not read.
        if (notify.nValue == 0) {
            Show(pDialog, IDC_PANEL_TOKEN_COUNT, 0);
            Show(pDialog, IDC_PANEL_TOKEN, 0);
            break;
        }
        // Subtracting 2000 gives the frame, so 2001 shows frame 1. Another nonzero ID hides the
        // picture and is logged, but the count is still written and shown below.
        if (notify.nValue >= 2000 && notify.nValue <= 2002) {
            SetFrame(pDialog, IDC_PANEL_TOKEN, static_cast<int32_t>(notify.nValue - 2000));
            Show(pDialog, IDC_PANEL_TOKEN, 1);
        } else {
            Show(pDialog, IDC_PANEL_TOKEN, 0);
            ClientLogPrintf("PersonalInfoSeatProc: token ID unknow!!");
        }
        {
            // The longest result, -2147483648, needs 12 characters with its terminator, so the
            // number is never cut.
            char szCount[32];
            std::snprintf(szCount, sizeof szCount, "%d", static_cast<int32_t>(notify.nValue2));
            guiSendDlgItemMessage(pDialog, IDC_PANEL_TOKEN_COUNT, GUIM_SETTEXT, 0,
                                  reinterpret_cast<intptr_t>(szCount));
            Show(pDialog, IDC_PANEL_TOKEN_COUNT, 1);
        }
        break;
    case PANEL_ACTION: {
        // Indexed by the action ID, with several actions sharing a frame: 2, 3 and 4 all give 13,
        // and 6 and 7 both give 14. The range check below has to follow the table's length if an
        // action is added.
        static const int32_t kActionFrame[8] = {11, 12, 13, 13, 13, 15, 14, 14};
        if (notify.nValue >= 0 && notify.nValue < 8)
            SetFrame(pDialog, IDC_PANEL_EFFECT, kActionFrame[notify.nValue]);
        else
            ClientLogPrintf("PersonalInfoSeatProc: MahJong action ID unknow!");
        Show(pDialog, IDC_PANEL_EFFECT, 1);
        RestartTimer(pDialog, TIMER_EFFECT, SHOW_FOR_MS);
        break;
    }
    case PANEL_TEMPER:
        SetFrame(pDialog, IDC_PANEL_TEMPER, static_cast<int32_t>(notify.nValue));
        guiSendDlgItemMessage(pDialog, IDC_PANEL_TEMPER_TEXT, GUIM_SETTEXT, 0, notify.nValue2);
        // The same three controls are hidden by TIMER_TEMPER; one added here but not there would
        // stay on screen.
        for (int32_t nID : {IDC_PANEL_TEMPER_BACK, IDC_PANEL_TEMPER_TEXT, IDC_PANEL_TEMPER})
            Show(pDialog, nID, 1);
        RestartTimer(pDialog, TIMER_TEMPER, SHOW_FOR_MS);
        break;
    case PANEL_WIND_BLINK_ON:
        // This timer is not ended by its own handler. It flips the wind picture once a second
        // until PANEL_WIND_BLINK_OFF kills it.
        RestartTimer(pDialog, TIMER_WIND_BLINK, 1000);
        break;
    case PANEL_WIND_BLINK_OFF:
        guiKillTimer(pDialog, TIMER_WIND_BLINK);
        // The blinking may stop in its hidden half, so the visibility is taken from the table
        // again and not left as the last flip set it.
        Show(pDialog, IDC_PANEL_WIND, g_anPersonalInfoItemShown[nSeat][PANEL_WIND] == 1 ? 1 : 0);
        break;
    case PANEL_LEVEL_UP: {
        if (CGAnimation* p = AnimationOf(pDialog, IDC_PANEL_LEVEL_UP)) {
            p->Show(1);
            p->Play(0, p->GetFrameCount() - 1, 1);
        }
        if (CGAnimation* p = AnimationOf(pDialog, IDC_PANEL_LEVEL_STAR)) {
            p->Show(1);
            // The star's last frame stands for the end of the whole show: OnFrameEvent then hides
            // all three animations. The other two set no event of their own.
            p->SetFrameEvent(p->GetFrameCount() - 1, EVENT_LEVEL_UP_DONE, 1);
            p->Play(0, p->GetFrameCount() - 1, 1);
        }
        if (CGAnimation* p = AnimationOf(pDialog, IDC_PANEL_LEVEL_TEXT)) {
            p->Show(1);
            p->Play(0, p->GetFrameCount() - 1, 2);
        }
        if (CZarn* pGame = GameOf(pDialog)) PlayEffect(*pGame, SOUND_LEVEL_UP);
        break;
    }
    default:
        break;
    }
}

// Continues what the Play calls began. The control ID and the event value must both match; other
// events pass without effect.
void OnFrameEvent(CGObject* pDialog, int32_t nSeat, const GUI_NOTIFY& notify)
{
    if (notify.nID == IDC_PANEL_OPEN_ANIMATION && notify.nValue2 == EVENT_OPENED) {
        // Guild and trophy are switched on with each finished opening. Both entries must be set
        // before the update, or the two would stay hidden until a later one.
        g_anPersonalInfoItemShown[nSeat][PANEL_GUILD] = 1;
        g_anPersonalInfoItemShown[nSeat][PANEL_TROPHY] = 1;
        UpdatePersonalInfoItem(pDialog, nSeat);
        // An idle timer left from an earlier opening is stopped first, so it cannot go on for a
        // user whose avatar state is no longer 1.
        guiKillTimer(pDialog, TIMER_AVATAR_IDLE);
        NotifyParent(pDialog, PANEL_OPENED);
        USER* pUser = SeatUser(GameOf(pDialog), nSeat);
        // The 5 ms tick is only a polling rate: StepAvatarIdle changes a layer when that layer's
        // own due time has come.
        if (pUser && pUser->nAvatarState == 1) guiSetTimer(pDialog, TIMER_AVATAR_IDLE, 5, nullptr);
    } else if (notify.nID == IDC_PANEL_OPEN_ANIMATION && notify.nValue2 == EVENT_CLOSED) {
        guiKillTimer(pDialog, TIMER_AVATAR_IDLE);
        NotifyParent(pDialog, PANEL_REFRESH);
    } else if (notify.nID == IDC_PANEL_LEVEL_STAR && notify.nValue2 == EVENT_LEVEL_UP_DONE) {
        for (int32_t nID : {IDC_PANEL_LEVEL_UP, IDC_PANEL_LEVEL_STAR, IDC_PANEL_LEVEL_TEXT})
            Show(pDialog, nID, 0);
    }
}

// The tool tips' texts: 1 with the text's address in the record.
intptr_t OnToolTipText(CGObject* pDialog, int32_t nSeat, GUI_NOTIFY& notify)
{
    // Each control has a fixed slot in the seat's row: 0 to 3 for the medals, 4 guild, 5 trophy, 6
    // money. The buffers are static because the record takes only an address, which must stay
    // valid after this function returns.
    CZarn* pGame = GameOf(pDialog);
    int32_t nSlot = -1;
    const char* pszText = "";
    std::string strMoney;
    if (notify.nID >= IDC_STATIC_MEDAL1 && notify.nID < IDC_STATIC_MEDAL1 + 4) {
        nSlot = notify.nID - IDC_STATIC_MEDAL1;
        if (pGame) {
            const PLAYER& player = pGame->m_aryPlayer[nSeat];
            if (nSlot < player.m_aMedalAnimation.Size_() && player.m_aMedalAnimation[nSlot])
                pszText = player.m_aMedalAnimation[nSlot]->GetText();
        }
    } else if (notify.nID == IDC_PANEL_GUILD || notify.nID == IDC_PANEL_TROPHY) {
        nSlot = notify.nID == IDC_PANEL_GUILD ? 4 : 5;
        if (CGObject* p = guiGetDlgItem(pDialog, notify.nID)) pszText = p->GetText();
    } else if (notify.nID == IDC_PANEL_MONEY) {
        nSlot = 6;
        // Emptied first because the branches below may write nothing: without a game or a user the
        // tip is then blank and not the amount from an earlier request.
        g_aszPanelTip[nSeat][nSlot][0] = '\0';
        if (pGame) {
            const PLAYER& player = pGame->m_aryPlayer[nSeat];
            // The label's other pairing.
            if (g_bMoneyDisplayTotal == 1) {
                FormatPanelMoney(*pGame, player.m_nMoneyLast, player.m_nMoneyTotal,
                                 g_aszPanelTip[nSeat][nSlot], TOOLTIP_TEXT_SIZE);
            } else if (USER* pUser = SeatUser(pGame, nSeat)) {
                // The record is read only when HasRecord confirms it; otherwise the amount counts
                // as 0.
                FormatPanelMoney(*pGame, pUser->HasRecord() ? pUser->vRecord[DB_MONEY] : 0,
                                 player.m_nMoneyTotal, g_aszPanelTip[nSeat][nSlot],
                                 TOOLTIP_TEXT_SIZE);
            }
        }
        // The amount is already in its buffer, so this branch returns by itself. Going on to the
        // shared copy below would overwrite it with the empty pszText.
        notify.nValue = reinterpret_cast<intptr_t>(g_aszPanelTip[nSeat][nSlot]);
        return 1;
    } else {
        return GUI_NOT_HANDLED;
    }
    // Copied so that the tip does not depend on the widget's own text, and cut to 4095 characters.
    // The "%s" format keeps a percent sign in the text from being read as a format.
    std::snprintf(g_aszPanelTip[nSeat][nSlot], TOOLTIP_TEXT_SIZE, "%s", pszText ? pszText : "");
    notify.nValue = reinterpret_cast<intptr_t>(g_aszPanelTip[nSeat][nSlot]);
    return 1;
}

// One step of the avatar layers' idle animation.
void StepAvatarIdle(CGObject* pDialog, int32_t nSeat)
{
    // Progress is kept in the user's layer records, not in the panel: the ID of an attached layer
    // is the index of its record, which holds the steps, the current position and the next due
    // time.
    auto* pViewer = dynamic_cast<CGViewer*>(guiGetDlgItem(pDialog, IDC_VIEWER_AVATAR));
    USER* pUser = SeatUser(GameOf(pDialog), nSeat);
    if (!pViewer || !pUser) return;
    const uint32_t dwNow = guiGetTickCount();
    for (int32_t i = 0; i < pViewer->GetAttachedCount(); ++i) {
        auto* pLayer = dynamic_cast<CGAnimation*>(pViewer->GetAttached(i));
        // A layer that is still playing keeps its own frames; stepping it now would disturb that
        // run.
        if (!pLayer || pLayer->IsPlaying()) continue;
        const int32_t nOrder = pLayer->GetID();
        if (nOrder < 0 || nOrder >= pUser->aAvatarLayer.Size_()) continue;
        USER_AVATAR_LAYER& layer = pUser->aAvatarLayer[nOrder];
        if (layer.vSteps.empty()) return;
        if (layer.nStepCount <= 1) continue;
        // The difference is read as signed so that it survives the wrap of the tick counter: with
        // dwNow 5 and a due time of 0xFFFFFFFB it is 10, and the step is due.
        if (static_cast<int32_t>(dwNow - layer.dwNextDue) < 0) continue;
        // The position is kept between ticks while the list may have changed, so one outside the
        // list goes back to 0 before it is used as an index.
        if (layer.nCurrentStep < 0 ||
            layer.nCurrentStep >= static_cast<int32_t>(layer.vSteps.size()))
            layer.nCurrentStep = 0;
        const AVATAR_STEP& step = layer.vSteps[static_cast<size_t>(layer.nCurrentStep)];
        pLayer->SetFrame(step.nFrame);
        // With nStepCount 3, steps 0 and 1 wait for their own delay and step 2 ends the round. A
        // delay of -1 ends it early, and a due time of 0, not yet scheduled, goes straight to the
        // pause.
        if (layer.dwNextDue != 0 && layer.nCurrentStep < layer.nStepCount - 1 &&
            step.nDelay != -1) {
            layer.dwNextDue = dwNow + static_cast<uint32_t>(step.nDelay);
            ++layer.nCurrentStep;
        } else {
            // The pause is in whole seconds: with nLeastWait 3 and nWaitRange 4 it lasts 3 to 6
            // seconds. A range of 0 or less becomes 1, since a remainder by 0 is undefined.
            const int32_t nRange = layer.nWaitRange > 0 ? layer.nWaitRange : 1;
            layer.dwNextDue =
                dwNow + static_cast<uint32_t>(std::rand() % nRange + layer.nLeastWait) * 1000u;
            layer.nCurrentStep = 0;
        }
    }
}

// Timers keep firing until killed, so those that end a showing kill themselves here, while the
// blink and the avatar idle go on and are stopped by notifications or frame events.
void OnTimer(CGObject* pDialog, int32_t nSeat, int32_t nTimer)
{
    switch (nTimer) {
    case TIMER_BUBBLE:
        Show(pDialog, IDC_PANEL_BUBBLE, 0);
        Show(pDialog, IDC_PANEL_BUBBLE_TEXT, 0);
        guiKillTimer(pDialog, nTimer);
        break;
    case TIMER_EFFECT:
        Show(pDialog, IDC_PANEL_EFFECT, 0);
        guiKillTimer(pDialog, nTimer);
        break;
    case TIMER_TEMPER:
        for (int32_t nID : {IDC_PANEL_TEMPER_BACK, IDC_PANEL_TEMPER_TEXT, IDC_PANEL_TEMPER})
            Show(pDialog, nID, 0);
        guiKillTimer(pDialog, nTimer);
        break;
    case TIMER_WIND_BLINK:
        // The flip uses the control's own visibility and leaves the table alone, so the entry
        // still holds the state to return to after the blinking.
        if (CGObject* pWind = guiGetDlgItem(pDialog, IDC_PANEL_WIND))
            guiShowWindow(pWind, pWind->IsVisible() ? 0 : 1);
        break;
    case TIMER_AVATAR_IDLE:
        StepAvatarIdle(pDialog, nSeat);
        break;
    default:
        break;
    }
}

} // namespace

void UpdatePersonalInfoItem(CGObject* pDialog, int32_t nSeat)
{
    try {
        if (!pDialog || nSeat < 0 || nSeat > 3) return;
        const int32_t* pRow = g_anPersonalInfoItemShown[nSeat];
        // A negative control number marks an item with no control to switch. Only the exact value
        // 1 shows an item; other values hide it.
        for (int32_t i = 0; i < PANEL_ITEM_COUNT; ++i)
            if (PANEL_ITEM_CONTROL[i] >= 0)
                Show(pDialog, PANEL_ITEM_CONTROL[i], pRow[i] == 1 ? 1 : 0);
        CZarn* pGame = GameOf(pDialog);
        USER* pUser = SeatUser(pGame, nSeat);
        // SeatUser gives null for a null game and for a seat outside the player array, so this
        // test also covers the indexing on the next line.
        if (!pUser || pUser->vMedal.empty()) return;
        const PLAYER& player = pGame->m_aryPlayer[nSeat];
        // Medal i follows entry PANEL_MEDAL_FIRST + i. The player may have fewer than four medal
        // widgets, and null places among them are skipped.
        for (int32_t i = 0; i < 4 && i < player.m_aMedalAnimation.Size_(); ++i)
            if (player.m_aMedalAnimation[i])
                player.m_aMedalAnimation[i]->Show(pRow[PANEL_MEDAL_FIRST + i] == 1 ? 1 : 0);
    } catch (const CTextException&) {
        // The exception is logged with this call's arguments and passed on; on its way out of a
        // panel procedure each level adds its own line, which gives a trace of the calls.
        ClientLogPrintf("UpdatePersonalInfoItem(%p, %d) catch exception!",
                        static_cast<void*>(pDialog), nSeat);
        throw;
    } catch (...) {
        ClientLogPrintf("UpdatePersonalInfoItem(%p, %d) catch unknow exception!",
                        static_cast<void*>(pDialog), nSeat);
        throw;
    }
}

intptr_t PersonalInfoSeatProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam,
                              int32_t nSeat)
{
    try {
        // The seat indexes the shown table and the tool-tip buffers in the functions called below,
        // so one out of range is turned away before they run.
        if (nSeat < 0 || nSeat > 3) return GUI_NOT_HANDLED;
        switch (nMessage) {
        case GUIM_INITDIALOG:
            OnInit(pDialog, nSeat);
            return 1;
        case GUIM_COMMAND: {
            const int32_t nID = GUI_COMMAND_ID(wParam);
            // An arrow click goes to the parent as a command made of the panel's ID and the
            // arrow's ID as its code, so the parent can tell both apart. Other commands are
            // answered with 1 and do nothing.
            if ((nID == IDC_PANEL_ARROW_LEFT || nID == IDC_PANEL_ARROW_RIGHT) &&
                GUI_COMMAND_CODE(wParam) == GUIN_CLICKED && pDialog->GetParent())
                guiPostMessage(pDialog->GetParent(), GUIM_COMMAND,
                               GUI_MAKECOMMAND(pDialog->GetID(), nID),
                               reinterpret_cast<intptr_t>(pDialog));
            return 1;
        }
        case GUIM_NOTIFY: {
            auto* pNotify = reinterpret_cast<GUI_NOTIFY*>(lParam);
            if (!pNotify) return GUI_NOT_HANDLED;
            // Frame events and tool-tip requests are recognised by code, whoever sent them. The
            // remaining codes count only under ZARN_ROOT_ID, so a control's notification with the
            // same number as a panel code is not taken for one.
            if (pNotify->nCode == GUIN_ANIMATION_EVENT) {
                OnFrameEvent(pDialog, nSeat, *pNotify);
                return GUI_NOT_HANDLED;
            }
            if (pNotify->nCode == GUIN_TOOLTIP_TEXT) return OnToolTipText(pDialog, nSeat, *pNotify);
            if (wParam == ZARN_ROOT_ID) OnGameNotify(pDialog, nSeat, *pNotify);
            return GUI_NOT_HANDLED;
        }
        case GUIM_TIMER:
            OnTimer(pDialog, nSeat, static_cast<int32_t>(wParam));
            return GUI_NOT_HANDLED;
        default:
            return GUI_NOT_HANDLED;
        }
    } catch (const CTextException&) {
        ClientLogPrintf("PersonalInfoSeatProc(%p, %d, %d, %d, %d) catch exception!",
                        static_cast<void*>(pDialog), nMessage, static_cast<int32_t>(wParam),
                        static_cast<int32_t>(lParam), nSeat);
        throw;
    } catch (...) {
        ClientLogPrintf("PersonalInfoSeatProc(%p, %d, %d, %d, %d) catch unknow exception!",
                        static_cast<void*>(pDialog), nMessage, static_cast<int32_t>(wParam),
                        static_cast<int32_t>(lParam), nSeat);
        throw;
    }
}

// The wrapper supplies the seat, which the four-argument procedure has no place for. #NAME turns
// the procedure's name into text, so the log shows which panel an exception passed through.
#define SEAT_PANEL_PROC(NAME, SEAT)                                                                \
    intptr_t NAME(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)           \
    {                                                                                              \
        try {                                                                                      \
            return PersonalInfoSeatProc(pDialog, nMessage, wParam, lParam, SEAT);                  \
        } catch (const CTextException&) {                                                          \
            ClientLogPrintf(#NAME "(%p, %d, %d, %d) catch exception!",                             \
                            static_cast<void*>(pDialog), nMessage, static_cast<int32_t>(wParam),   \
                            static_cast<int32_t>(lParam));                                         \
            throw;                                                                                 \
        } catch (...) {                                                                            \
            ClientLogPrintf(#NAME "(%p, %d, %d, %d) catch unknow exception!",                      \
                            static_cast<void*>(pDialog), nMessage, static_cast<int32_t>(wParam),   \
                            static_cast<int32_t>(lParam));                                         \
            throw;                                                                                 \
        }                                                                                          \
    }

// The last argument selects the shown-table row, the tip buffers and the player entry, so no two
// wrappers may share a seat.
SEAT_PANEL_PROC(PersonalInfoPredecessorProc, 3)
SEAT_PANEL_PROC(PersonalInfoOppositionProc, 2)
SEAT_PANEL_PROC(PersonalInfoImmediateSuccessorProc, 1)
SEAT_PANEL_PROC(PersonalInfoMyOwnProc, 0)
