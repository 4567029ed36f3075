// The game object's side of the seat panels: the panels are made while loading, and each item of
// a seat is written from the user list and the seat record, with its entry of the shown-item
// table, which the panel applies at its next refresh or opening.
#include "table/views/panels/PanelItems.h"

#include "foundation/LogForward.h"
#include "gui/Animation.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/Factory.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/ZarnGlobals.h"
#include "table/ZarnGuard.h"
#include "table/views/panels/CheckedFormat.h"

#include <cstdio>
#include <cstring>
#include <string>

// Makes the four seat panels and writes their items from the user list and the seat records.
// LoadPersonalInformation has to run first, because it stores the panel pointers the Update
// methods write through. Those methods find the user by the seat's account, fill captions,
// pictures and frames, and set entries of this table, which has one row per seat and is shared
// with the avatar code. Writing an item does not redraw the panel: that takes a NotifySeatPanel
// call afterwards, as PageMedals does.
int32_t g_anPersonalInfoItemShown[4][PANEL_ITEM_COUNT] = {};

namespace {

// This text must hold exactly two %s, since FormatPanelMoney checks it against "ss".
constexpr int32_t TEXT_MONEY = 22;
// This text and the next are loaded as plain words and never used as formats, so they need no
// signature.
constexpr int32_t TEXT_READY_OPEN = 39;
constexpr int32_t TEXT_READY_KEPT = 40;
// This text and the next must each hold exactly one %d.
constexpr int32_t TEXT_RANK_KIND3 = 74;
constexpr int32_t TEXT_RANK_KIND4 = 75;
constexpr int32_t TEXT_SIZE = 4096;

// Indexed by seat like PANEL_DIALOG_ID, so both tables must keep the same order: own, next,
// opposite, previous.
const GUICALLBACK kPanelProc[4] = {PersonalInfoMyOwnProc, PersonalInfoImmediateSuccessorProc,
                                   PersonalInfoOppositionProc, PersonalInfoPredecessorProc};

// The mask keeps the row within the table: a seat of 5 would land in row 1.
int32_t* Row(int32_t nSeat) { return g_anPersonalInfoItemShown[nSeat & 3]; }

// Several callers pass a buffer on their own stack, so the pointer holds only while the message is
// being sent.
void SetCaption(CGObject* pPanel, int32_t nID, const char* pszText)
{
    guiSendDlgItemMessage(pPanel, nID, GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>(pszText));
}

// The widget's picture taken off and released.
void DropPicture(CGObject* pObject)
{
    if (!pObject) return;
    // The widget gets the empty handle first, so it no longer refers to the picture when that is
    // released.
    Handle__ hOld = pObject->SetGraphic(Handle__{});
    if (IsValidHandle(hOld)) ReleaseHandle(hOld);
}

} // namespace

// Looks a dialog number up in PANEL_DIALOG_ID to find its seat. Any other dialog gives -1, which
// must not be used as an index.
int32_t PanelSeatOfDialog(int32_t nDialogID)
{
    for (int32_t nSeat = 0; nSeat < 4; ++nSeat)
        if (PANEL_DIALOG_ID[nSeat] == nDialogID) return nSeat;
    return -1;
}

// Both amounts are turned into texts with commas first, which is why the signature is "ss" and not
// "dd". When the numbered text is missing or does not match, the buffer comes back empty and the
// result is 0.
int32_t FormatPanelMoney(CZarn& game, int32_t nFirst, int32_t nSecond, char* pszBuffer,
                         int32_t nSize)
{
    char szFirst[64];
    char szSecond[64];
    CZarn::FormatNumberWithCommas(nFirst, szFirst, sizeof szFirst);
    CZarn::FormatNumberWithCommas(nSecond, szSecond, sizeof szSecond);
    return FormatNumberedText(game.m_pIService, TEXT_MONEY, "ss", pszBuffer, nSize, szFirst,
                              szSecond);
}

// Creates the panels and lays four medal widgets over each. It returns 0 at the first panel that
// cannot be made; the panels made before it stay stored in their seats.
int32_t CZarn::LoadPersonalInformation()
{
    ZARN_GUARD_BEGIN
    if (m_aryPlayer.Size_() < PLAYER_SEAT_COUNT) return 0;
    // Next, opposite, previous, then the own seat.
    for (int32_t nSeat : {1, 2, 3, 0}) {
        CGObject* pPanel = guiCreateDialog(PANEL_DIALOG_ID[nSeat], this, kPanelProc[nSeat]);
        if (!pPanel) return 0;
        PLAYER& player = m_aryPlayer[nSeat];
        player.m_pSeatPanel = pPanel;
        // Shown closed (its opening animation at frame 0) until the seat is opened.
        pPanel->Show(1);
        // The four medal widgets lie over the medal places of the panel.
        if (player.m_aMedalAnimation.Size_() == 0) {
            player.m_aMedalAnimation.Alloc_(4);
            // Null marks a widget that has not been made yet, which the loop below tests.
            for (int32_t i = 0; i < 4; ++i) player.m_aMedalAnimation[i] = nullptr;
        }
        for (int32_t i = 0; i < 4; ++i) {
            if (player.m_aMedalAnimation[i]) continue;
            auto* pMedal = static_cast<CMedalAnimation*>(CreateObject(OBJECT_KIND_MEDALANIMATION));
            if (!pMedal) ThrowText("Memory allocate fail!");
            // Searched before the new widget joins the panel under the same number, so the search
            // finds the placeholder whose place and size are copied.
            CGObject* pPlace = guiGetDlgItem(pPanel, IDC_STATIC_MEDAL1 + i);
            pMedal->SetParent(pPanel);
            pMedal->SetID(IDC_STATIC_MEDAL1 + i);
            if (pPlace) {
                pMedal->SetPosition(pPlace->GetX(), pPlace->GetY(), 0);
                pMedal->SetWidth(pPlace->GetWidth());
                pMedal->SetHeight(pPlace->GetHeight());
            }
            // Hidden for now. UpdatePersonalMedal does not show it either; it sets the medal's
            // entry in the table for the panel to apply.
            pMedal->Show(0);
            pPanel->AddChild(pMedal);
            player.m_aMedalAnimation[i] = pMedal;
        }
    }
    return m_aryPlayer[0].m_pSeatPanel ? 1 : 0;
    ZARN_GUARD_END("CZarn::LoadPersonalInformation")
}

// Sends a notification to the seat's panel. A seat out of range or without a panel is ignored, so
// it may be called before the panels are loaded.
void CZarn::NotifySeatPanel(int32_t nSeat, int32_t nCode, intptr_t nValue, intptr_t nValue2)
{
    if (nSeat < 0 || nSeat >= m_aryPlayer.Size_()) return;
    CGObject* pPanel = m_aryPlayer[nSeat].m_pSeatPanel;
    if (!pPanel) return;
    // Lives on the stack and is passed by address, so the panel's procedure may use it only during
    // the send.
    GUI_NOTIFY notify{this, ZARN_ROOT_ID, nCode, nValue, nValue2};
    guiSendMessage(pPanel, GUIM_NOTIFY, ZARN_ROOT_ID, reinterpret_cast<intptr_t>(&notify));
}

// Writes every item of one seat. An empty seat or an account missing from the user list returns
// before anything is written, so widgets and table entries keep their former content. The caller
// has to notify the panel.
void CZarn::UpdatePersonalInformation(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    PLAYER& player = m_aryPlayer[nSeat];
    if (player.m_bEmpty == 1) return;
    if (!QueryUser(player.m_strAccount.GetString())) {
        ClientLogPrintf("CZarn::UpdatePersonalInformation: player %s in seat %d not in user list",
                        player.m_strAccount.GetString(), nSeat);
        return;
    }
    UpdatePersonalAvatar(nSeat);
    UpdatePersonalRank(nSeat);
    UpdatePersonalNickName(nSeat);
    UpdatePersonalMoney(nSeat);
    UpdatePersonalMedal(nSeat);
    UpdatePersonalBankerMark(nSeat);
    UpdatePersonalChiefMark(nSeat);
    UpdatePersonalWindMark(nSeat);
    UpdatePersonalMedalArrow(nSeat);
    UpdatePersonalGuild(nSeat);
    UpdatePersonalGuildTrophy(nSeat);
    ZARN_GUARD_END("CZarn::UpdatePersonalInformation(%d)", nSeat)
}

// Builds the caption from the title, an optional run text and an optional state in parentheses.
// The entry stays 0 until the caption is written, so an unknown user leaves the item off.
void CZarn::UpdatePersonalRank(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    PLAYER& player = m_aryPlayer[nSeat];
    Row(nSeat)[PANEL_RANK] = 0;
    USER* pUser = QueryUser(player.m_strAccount.GetString());
    if (!pUser) return;
    char szRank[TEXT_SIZE] = {};
    if (pUser->HasRecord()) {
        // A run counts from 2 on, and kind 3 goes before kind 4: values 3 and 5 give text 74 with
        // 3, values 1 and 5 give text 75 with 5. With both below 2, szRank stays empty.
        if (pUser->vRecord[DB_RUN_KIND3] >= 2)
            FormatNumberedText(m_pIService, TEXT_RANK_KIND3, "d", szRank, sizeof szRank,
                               pUser->vRecord[DB_RUN_KIND3]);
        else if (pUser->vRecord[DB_RUN_KIND4] >= 2)
            FormatNumberedText(m_pIService, TEXT_RANK_KIND4, "d", szRank, sizeof szRank,
                               pUser->vRecord[DB_RUN_KIND4]);
    } else {
        ClientLogPrintf("CZarn::UpdatePersonalRank: pUser->vRecord.Size_()=%d",
                        pUser->vRecord.Size_());
    }
    std::string strState;
    if (player.m_nWinPatternState == 1 || player.m_nWinPatternState == 2) {
        char szState[TEXT_SIZE] = {};
        if (m_pIService)
            m_pIService->LoadRCString(player.m_nWinPatternState == 1 ? TEXT_READY_OPEN
                                                                     : TEXT_READY_KEPT,
                                      szState, sizeof szState);
        szState[sizeof szState - 1] = '\0';
        strState = std::string("(") + szState + ")";
    }
    char szCaption[TEXT_SIZE];
    // The parts may each come close to the full buffer size, so snprintf cuts the joined text to
    // fit.
    std::snprintf(szCaption, sizeof szCaption, "%s %s%s", pUser->strTitle.GetString(), szRank,
                  strState.c_str());
    SetCaption(player.m_pSeatPanel, IDC_PANEL_RANK, szCaption);
    Row(nSeat)[PANEL_RANK] = 1;
    ZARN_GUARD_END("CZarn::UpdatePersonalRank(%d)", nSeat)
}

// QuerySeatOnPersonalInfo reads this caption back and compares it with a nickname, so it must stay
// the bare nickname without additions.
void CZarn::UpdatePersonalNickName(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    PLAYER& player = m_aryPlayer[nSeat];
    Row(nSeat)[PANEL_NICKNAME] = 0;
    USER* pUser = QueryUser(player.m_strAccount.GetString());
    if (!pUser) return;
    SetCaption(player.m_pSeatPanel, IDC_PANEL_NICKNAME, pUser->szNickname);
    Row(nSeat)[PANEL_NICKNAME] = 1;
    ZARN_GUARD_END("CZarn::UpdatePersonalNickName(%d)", nSeat)
}

void CZarn::UpdatePersonalMoney(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    PLAYER& player = m_aryPlayer[nSeat];
    Row(nSeat)[PANEL_MONEY] = 0;
    USER* pUser = QueryUser(player.m_strAccount.GetString());
    if (!pUser) return;
    char szCaption[TEXT_SIZE] = {};
    // The second amount is the seat's total in both modes; the switch only decides whether the
    // first is the money of the user's record, 0 without a record, or the seat's last amount.
    if (g_bMoneyDisplayTotal == 1)
        FormatPanelMoney(*this, pUser->HasRecord() ? pUser->vRecord[DB_MONEY] : 0,
                         player.m_nMoneyTotal, szCaption, sizeof szCaption);
    else
        FormatPanelMoney(*this, player.m_nMoneyLast, player.m_nMoneyTotal, szCaption,
                         sizeof szCaption);
    SetCaption(player.m_pSeatPanel, IDC_PANEL_MONEY, szCaption);
    Row(nSeat)[PANEL_MONEY] = 1;
    ZARN_GUARD_END("CZarn::UpdatePersonalMoney(%d)", nSeat)
}

// Only the table entry changes here. The comparison uses m_strFirstBanker, whereas the wind mark
// counts from m_strBanker; these are separate fields.
void CZarn::UpdatePersonalBankerMark(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    Row(nSeat)[PANEL_BANKER] = m_aryPlayer[nSeat].m_strAccount == m_strFirstBanker ? 1 : 0;
    ZARN_GUARD_END("CZarn::UpdatePersonalBankerMark(%d)", nSeat)
}

void CZarn::UpdatePersonalChiefMark(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    Row(nSeat)[PANEL_CHIEF] = m_aryPlayer[nSeat].m_strAccount == m_szChief ? 1 : 0;
    ZARN_GUARD_END("CZarn::UpdatePersonalChiefMark(%d)", nSeat)
}

// The mark's frame is the seat's distance from the current banker, and the banker's own panel can
// also carry a number.
void CZarn::UpdatePersonalWindMark(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    PLAYER& player = m_aryPlayer[nSeat];
    const int32_t nBanker = QuerySeat(m_strBanker.GetString());
    if (nBanker < 0) {
        // Without a seated banker there is no distance to show, so the widget is hidden at once
        // and both entries are cleared.
        guiShowWindow(guiGetDlgItem(player.m_pSeatPanel, IDC_PANEL_WIND), 0);
        Row(nSeat)[PANEL_WIND] = 0;
        Row(nSeat)[PANEL_WIND_NUMBER] = 0;
        return;
    }
    // Adding 4 keeps the value from going negative: with the banker in seat 3, seat 0 gives (0 - 3
    // + 4) % 4 = 1, and seat 3 itself gives 0.
    const int32_t nPlace = (nSeat - nBanker + 4) % 4;
    guiSendDlgItemMessage(player.m_pSeatPanel, IDC_PANEL_WIND, GAM_SETFRAME, nPlace, 0);
    Row(nSeat)[PANEL_WIND] = 1;
    Row(nSeat)[PANEL_WIND_NUMBER] = 0;
    if (nPlace == 0 && m_nWind > 0) {
        char szNumber[16];
        std::snprintf(szNumber, sizeof szNumber, "%d", m_nWind);
        SetCaption(player.m_pSeatPanel, IDC_PANEL_WIND_NUMBER, szNumber);
        Row(nSeat)[PANEL_WIND_NUMBER] = 1;
    }
    ZARN_GUARD_END("CZarn::UpdatePersonalWindMark(%d)", nSeat)
}

// m_nMedalPage is the index of the first medal shown, not a page number, so the left arrow appears
// as soon as it is above 0.
void CZarn::UpdatePersonalMedalArrow(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    PLAYER& player = m_aryPlayer[nSeat];
    USER* pUser = QueryUser(player.m_strAccount.GetString());
    if (!pUser) {
        ClientLogPrintf("CZarn::UpdatePersonalMedalArrow: User not found!");
        return;
    }
    const int32_t nCount = static_cast<int32_t>(pUser->vMedal.size());
    Row(nSeat)[PANEL_ARROW_LEFT] = player.m_nMedalPage > 0 ? 1 : 0;
    // True when a medal lies beyond the four shown: at page 0, five medals give 4 <= 4 and four
    // give 4 <= 3. PageMedals moves right on the same test, so the two must change together.
    Row(nSeat)[PANEL_ARROW_RIGHT] = player.m_nMedalPage + 4 <= nCount - 1 ? 1 : 0;
    ZARN_GUARD_END("CZarn::UpdatePersonalMedalArrow(%d)", nSeat)
}

// Shows up to four medals starting at index m_nMedalPage. All four places are emptied first, so
// each later continue leaves its place blank instead of showing an earlier medal.
void CZarn::UpdatePersonalMedal(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    PLAYER& player = m_aryPlayer[nSeat];
    USER* pUser = QueryUser(player.m_strAccount.GetString());
    if (!pUser) {
        ClientLogPrintf("CZarn::UpdatePersonalMedal: player %s in seat %d not in user list",
                        player.m_strAccount.GetString(), nSeat);
        return;
    }
    auto clearPlace = [&](int32_t i) {
        // The entry is cleared before the widget is tested, so a place without a widget is off as
        // well.
        Row(nSeat)[PANEL_MEDAL_FIRST + i] = 0;
        if (i >= player.m_aMedalAnimation.Size_() || !player.m_aMedalAnimation[i]) return;
        CGObject* pMedal = player.m_aMedalAnimation[i];
        pMedal->Show(0);
        pMedal->SetText("");
        DropPicture(pMedal);
    };
    for (int32_t i = 0; i < 4; ++i) clearPlace(i);
    const int32_t nCount = static_cast<int32_t>(pUser->vMedal.size());
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t k = player.m_nMedalPage + i;
        if (k < 0 || k >= nCount) {
            clearPlace(i);
            continue;
        }
        if (i >= player.m_aMedalAnimation.Size_() || !player.m_aMedalAnimation[i] || !m_pIService)
            continue;
        // The cast relies on LoadPersonalInformation, which puts CMedalAnimation objects into
        // these slots.
        auto* pMedal = static_cast<CMedalAnimation*>(player.m_aMedalAnimation[i]);
        const int32_t nMedal = pUser->vMedal[static_cast<size_t>(k)];
        char szName[TEXT_SIZE] = {};
        if (m_pIService->GetMedalName(nMedal, szName, sizeof szName) <= 0) continue;
        szName[sizeof szName - 1] = '\0';
        tGraphic pGraphic = m_pIService->CreateMedalGraphic(nMedal);
        if (!pGraphic) {
            ClientLogPrintf("CZarn::UpdatePersonalMedal: CMJService::CreateMedalGraphic(%d) fail!",
                            nMedal);
            continue;
        }
        const int32_t nWidth = m_pIService->GraphicWidth(pGraphic);
        const int32_t nHeight = m_pIService->GraphicHeight(pGraphic);
        Handle__ hPicture = AdoptPicture(m_pIService, pGraphic, "CZarn::UpdatePersonalMedal");
        if (!IsValidHandle(hPicture)) continue;
        Handle__ hOld = pMedal->SetGraphic(hPicture);
        if (IsValidHandle(hOld)) ReleaseHandle(hOld);

        int anPairs[256][2];
        // Default steps of frame 0 with delay 1, so if the service fills in nothing the medal
        // still has one usable step.
        for (auto& pair : anPairs) pair[0] = 0, pair[1] = 1;
        int nFrameWidth = 0, nFrameHeight = 0, nPairs = 0;
        m_pIService->GetMedalInfo(nMedal, &nFrameWidth, &nFrameHeight, anPairs, &nPairs);
        // Without a frame size the whole picture counts as one frame.
        if (nFrameWidth <= 0) nFrameWidth = nWidth;
        if (nFrameHeight <= 0) nFrameHeight = nHeight;
        if (nPairs <= 0) nPairs = 1;
        // Both step arrays hold 256 entries, and the loop below runs up to nPairs.
        if (nPairs > 256) nPairs = 256;
        // A frame wider than the picture still leaves one frame, and no step points past
        // the last one.
        int32_t nFrames = nFrameWidth > 0 ? nWidth / nFrameWidth : 1;
        // Frames lie side by side: a picture 240 wide with frames of 60 gives 4, while one 50 wide
        // gives 0 and is raised to 1.
        if (nFrames < 1) nFrames = 1;
        MEDAL_STEP aSteps[256];
        for (int32_t j = 0; j < nPairs; ++j) {
            const int nFrame = anPairs[j][0];
            // A frame number out of range becomes 0 but keeps its delay and its place in the
            // sequence. With 4 frames, 3 is kept and 4 becomes 0.
            aSteps[j].nFrame = nFrame >= 0 && nFrame < nFrames ? nFrame : 0;
            aSteps[j].nDelay = anPairs[j][1];
        }
        pMedal->SetWidth(nFrameWidth);
        pMedal->SetHeight(nFrameHeight);
        pMedal->SetFrameCount(nFrames);
        pMedal->SetFrameDelay(aSteps, nPairs);
        pMedal->Play(0, nFrames - 1, -1);
        pMedal->SetText(szName);
        Row(nSeat)[PANEL_MEDAL_FIRST + i] = 1;
    }
    ZARN_GUARD_END("CZarn::UpdatePersonalMedal(%d)", nSeat)
}

namespace {

// Both paging directions: the seat checked, the page moved, the medals and arrows written and
// the panel refreshed.
void PageMedals(CZarn& game, int32_t nSeat, int32_t nStep, const char* pszName)
{
    if (nSeat < 0 || nSeat > 3) {
        ClientLogPrintf("CZarn::%s: nSeat %d unknow!", pszName, nSeat);
        return;
    }
    PLAYER& player = game.m_aryPlayer[nSeat];
    USER* pUser = game.QueryUser(player.m_strAccount.GetString());
    if (!pUser) {
        ClientLogPrintf("CZarn::%s: user %s unknow!", pszName, player.m_strAccount.GetString());
        return;
    }
    const int32_t nCount = static_cast<int32_t>(pUser->vMedal.size());
    // Only the sign of nStep matters; the move is always four medals. Going left stops at 0, so 2
    // becomes -2 and then 0. Going right needs a medal beyond the current four: with nine medals
    // the index goes 0, 4, 8 and stays there.
    if (nStep < 0) {
        player.m_nMedalPage -= 4;
        if (player.m_nMedalPage <= 0) player.m_nMedalPage = 0;
    } else if (player.m_nMedalPage + 4 <= nCount - 1) {
        player.m_nMedalPage += 4;
    }
    // Medals and arrows both read m_nMedalPage, so they follow the move, and the refresh comes
    // last because it applies the entries they set.
    game.UpdatePersonalMedal(nSeat);
    game.UpdatePersonalMedalArrow(nSeat);
    game.NotifySeatPanel(nSeat, PANEL_REFRESH);
}

} // namespace

void CZarn::MedalPageLeft(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    PageMedals(*this, nSeat, -1, "MedalPageLeft");
    ZARN_GUARD_END("CZarn::MedalPageLeft(%d)", nSeat)
}

void CZarn::MedalPageRight(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    PageMedals(*this, nSeat, 1, "MedalPageRight");
    ZARN_GUARD_END("CZarn::MedalPageRight(%d)", nSeat)
}

namespace {

// The guild mark and the guild trophy: the same steps with their own field, service calls and
// texts.
struct GUILD_ITEM {
    int32_t nControl;
    int32_t nField;
    int32_t nEntry;
    // When true, a field value of 0 means there is nothing to show; when false, 0 is passed on to
    // the service like any other value.
    bool bNeedsField;
    const char* pszName;
    tGraphic (CMJService::*pfnGraphic)(int);
    int (CMJService::*pfnName)(int, char*, int);
    // Used as a printf format with the field value as its only argument, so it must hold exactly
    // one %d.
    const char* pszGraphicFail; // null: no line
};

// Empties the widget's picture and caption first, then fills them from the user's record. Any
// early return after that leaves the item blank and not with the previous user's guild. The table
// entries are not touched here.
void UpdateGuildItem(CZarn& game, int32_t nSeat, const GUILD_ITEM& item)
{
    PLAYER& player = game.m_aryPlayer[nSeat];
    USER* pUser = game.QueryUser(player.m_strAccount.GetString());
    if (!pUser || !game.m_pIService) return;
    CGObject* pControl = guiGetDlgItem(player.m_pSeatPanel, item.nControl);
    DropPicture(pControl);
    SetCaption(player.m_pSeatPanel, item.nControl, "");
    if (!pUser->HasRecord()) return;
    const int32_t nValue = pUser->vRecord[item.nField];
    if (item.bNeedsField && nValue == 0) return;
    // The service method comes from the item, so the mark and the trophy share this code.
    tGraphic pGraphic = (game.m_pIService->*item.pfnGraphic)(nValue);
    if (!pGraphic) {
        if (item.pszGraphicFail) ClientLogPrintf(item.pszGraphicFail, nValue);
        return;
    }
    const std::string strWhere = std::string("CZarn::") + item.pszName;
    Handle__ hPicture = AdoptPicture(game.m_pIService, pGraphic, strWhere.c_str());
    if (!IsValidHandle(hPicture)) return;
    if (pControl) {
        Handle__ hOld = pControl->SetGraphic(hPicture);
        if (IsValidHandle(hOld)) ReleaseHandle(hOld);
    } else {
        // With no widget to take the handle, it is released here, or the picture would never be
        // freed.
        ReleaseHandle(hPicture);
    }
    char szName[TEXT_SIZE] = {};
    (game.m_pIService->*item.pfnName)(nValue, szName, sizeof szName);
    szName[sizeof szName - 1] = '\0';
    SetCaption(player.m_pSeatPanel, item.nControl, szName);
}

} // namespace

// A guild field of 0 leaves the mark blank without asking the service, and a picture that cannot
// be made is logged.
void CZarn::UpdatePersonalGuild(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    static const GUILD_ITEM kGuild{
        IDC_PANEL_GUILD,
        DB_GUILD,
        PANEL_GUILD,
        true,
        "UpdatePersonalGuild",
        &CMJService::CreateGuildMarkGraphic,
        &CMJService::GetGuildName,
        "CZarn::UpdatePersonalGuild: CMJService::CreateGuildMarkGraphic(%d) fail!"};
    UpdateGuildItem(*this, nSeat, kGuild);
    ZARN_GUARD_END("CZarn::UpdatePersonalGuild(%d)", nSeat)
}

// Unlike the guild mark, a trophy field of 0 still goes to the service, and getting no picture
// back is not logged.
void CZarn::UpdatePersonalGuildTrophy(int32_t nSeat)
{
    ZARN_GUARD_BEGIN
    static const GUILD_ITEM kTrophy{IDC_PANEL_TROPHY,
                                    DB_GUILD_TROPHY,
                                    PANEL_TROPHY,
                                    false,
                                    "UpdatePersonalGuildTrophy",
                                    &CMJService::CreateGuildTrophyGraphic,
                                    &CMJService::GetGuildTrophyName,
                                    nullptr};
    UpdateGuildItem(*this, nSeat, kTrophy);
    ZARN_GUARD_END("CZarn::UpdatePersonalGuildTrophy(%d)", nSeat)
}

// Searches the captions on the panels, not the user list, so a nickname is found only after
// UpdatePersonalNickName has written it. The match is exact, including case, and the lowest seat
// wins; null or no match gives -1.
int32_t CZarn::QuerySeatOnPersonalInfo(const char* pszNickname)
{
    ZARN_GUARD_BEGIN
    if (!pszNickname) return -1;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT && nSeat < m_aryPlayer.Size_(); ++nSeat) {
        char szCaption[TEXT_SIZE] = {};
        CGObject* pPanel = m_aryPlayer[nSeat].m_pSeatPanel;
        if (!pPanel) continue;
        guiSendDlgItemMessage(pPanel, IDC_PANEL_NICKNAME, GUIM_GETTEXT, sizeof szCaption,
                              reinterpret_cast<intptr_t>(szCaption));
        // Ends the text even if the caption filled the whole buffer, since strcmp needs the
        // closing zero.
        szCaption[sizeof szCaption - 1] = '\0';
        if (std::strcmp(szCaption, pszNickname) == 0) return nSeat;
    }
    return -1;
    ZARN_GUARD_END("CZarn::QuerySeatOnPersonalInfo(%s)", LogText(pszNickname))
}
