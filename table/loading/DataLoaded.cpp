// The end of loading: the table's tool tips, the seat panels' medal places, the phrase text
// tables and a full wall; the loading music stops and the lobby hears that the table is ready.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Factory.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/ToolTip.h"
#include "interfaces/GameOption.h"
#include "interfaces/MJService.h"
#include "table/ZarnGuard.h"
#include "table/loading/PhraseTables.h"

// OnDataLoaded drives the work: it makes one tool tip for the whole table, then goes through the
// seats, where CompleteSeatPanel adds the medals and a second tip belonging to that panel. Flower
// pictures hang on the table's tip, panel controls on the seat's. The lobby is told last, after
// the phrase tables are filled and the loading flag is down.
int32_t g_nPhraseTextID[PHRASE_TEXT_COUNT] = {};
int32_t g_nPhraseTextIDTable2[PHRASE_TABLE2_ROWS][PHRASE_TABLE2_COLUMNS] = {};

// Text numbers run on from 78, so code 0 gives 78 and code 127 gives 205. Filling again yields the
// same tables.
void FillPhraseTextTables()
{
    for (int32_t i = 0; i < PHRASE_TEXT_COUNT; ++i) g_nPhraseTextID[i] = 78 + i;
    static constexpr int32_t kPairs[PHRASE_TABLE2_ROWS][2] = {
        {223, 224}, {225, 226}, {228, 227}, {229, 231},
        {230, 233}, {232, 234}, {319, 320}, {321, 322},
    };
    for (int32_t nRow = 0; nRow < PHRASE_TABLE2_ROWS; ++nRow) {
        // The row is cleared first because just columns 39 and 40 get a text; row 2, for example,
        // ends with 228 and 227 there and -1 in the other 57 columns.
        for (int32_t& nID : g_nPhraseTextIDTable2[nRow]) nID = -1;
        g_nPhraseTextIDTable2[nRow][39] = kPairs[nRow][0];
        g_nPhraseTextIDTable2[nRow][40] = kPairs[nRow][1];
    }
}

namespace {

constexpr int32_t IDC_VIEWER_AVATAR = 2002;
struct MEDAL_PLACE {
    int32_t nID;
    const char* pszName;
};
constexpr MEDAL_PLACE kMedalPlaces[4] = {
    {2014, "IDC_STATIC_MEDAL1"},
    {2015, "IDC_STATIC_MEDAL2"},
    {2016, "IDC_STATIC_MEDAL3"},
    {2017, "IDC_STATIC_MEDAL4"},
};
// Drawn above the medal animations.
constexpr int32_t kAboveMedals[] = {2021, 2022, 2023, 2742, 2743, 2744};
// Controls of a panel whose tip text is asked for when it shows.
constexpr int32_t kTipControls[] = {2002, 2014, 2015, 2016, 2017, 2007, 2008, 2780};
// Stands in place of a fixed text when a control is added to a tip.
constexpr const char* kTextCallback = "__TEXT_CALLBACK__";

} // namespace

// Gives a usable tip or throws, so callers do not test for null. A service is a precondition:
// without one no font is requested and the font error is thrown.
CGToolTip* CZarn::MakeToolTip(CGObject* pOwner)
{
    auto* pTip = static_cast<CGToolTip*>(CreateObject(OBJECT_KIND_TOOLTIP));
    if (!pTip) ThrowText("Memory allocate fail!");
    tFont pFont = m_pIService ? CreatePointFont("System", 140) : nullptr;
    if (!pFont) ThrowText("Font create failed!");
    pTip->SetFont(pFont);
    pTip->Show(1);
    LayerPush(6, pTip);
    pTip->Create(pOwner);
    return pTip;
}

// Needs m_aMedalAnimation already allocated with four entries. The first missing control ends the
// work with a log line and 0: if 2016 is absent, medals 0 and 1 stay, entries 2 and 3 remain null,
// and the steps after the loop are not reached.
int32_t CZarn::CompleteSeatPanel(int32_t nSeat)
{
    PLAYER& player = m_aryPlayer[nSeat];
    CGObject* pPanel = player.m_pSeatPanel;
    if (!guiGetDlgItem(pPanel, IDC_VIEWER_AVATAR)) {
        ClientLogPrintf("CZarn::OnDataLoaded: can't get seat %d item IDC_VIEWER_AVATAR!", nSeat);
        return 0;
    }
    for (int32_t nPlace = 0; nPlace < 4; ++nPlace) {
        CGObject* pControl = guiGetDlgItem(pPanel, kMedalPlaces[nPlace].nID);
        if (!pControl) {
            ClientLogPrintf("CZarn::OnDataLoaded: can't get seat %d item %s!", nSeat,
                            kMedalPlaces[nPlace].pszName);
            return 0;
        }
        auto* pMedal = static_cast<CGObject*>(CreateObject(OBJECT_KIND_MEDALANIMATION));
        if (!pMedal) ThrowText("Memory allocate fail!");
        // The medal copies place and size from the panel's control, so moving the control in the
        // layout moves the medal too.
        pMedal->SetPosition(pControl->GetX(), pControl->GetY(), pControl->GetZ());
        pMedal->SetWidth(pControl->GetWidth());
        pMedal->SetHeight(pControl->GetHeight());
        pPanel->AddChild(pMedal);
        player.m_aMedalAnimation[nPlace] = pMedal;
    }
    pPanel->Show(1);
    // Removing a child and adding it again puts it after the medals just added. Ids the panel
    // lacks are skipped, unlike the medal places, which are required.
    for (int32_t nID : kAboveMedals) {
        CGObject* pChild = pPanel->FindChild(nID);
        if (!pChild) continue;
        pPanel->RemoveChild(pChild);
        pPanel->AddChild(pChild);
    }
    CGToolTip* pTip = MakeToolTip(pPanel);
    player.m_pSeatTip = pTip;
    for (int32_t nID : kTipControls) {
        CGObject* pControl = guiGetDlgItem(pPanel, nID);
        if (pControl) pTip->AddTool(pControl, kTextCallback);
    }
    return 1;
}

void CZarn::OnDataLoaded()
{
    ZARN_GUARD_BEGIN
    CGToolTip* pTableTip = MakeToolTip(this);
    m_pToolTip = pTableTip;
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT && nSeat < m_aryPlayer.Size_(); ++nSeat) {
        PLAYER& player = m_aryPlayer[nSeat];
        // Allocated and nulled before the panel is completed, since CompleteSeatPanel writes into
        // these entries and may stop before filling them all.
        player.m_aMedalAnimation.Alloc_(4);
        for (int32_t nPlace = 0; nPlace < 4; ++nPlace) player.m_aMedalAnimation[nPlace] = nullptr;
        // A panel that lacks one of its places keeps its line in the log; the other seats,
        // the phrase tables, the music and the lobby still get theirs, so that the table is
        // reported ready.
        if (player.m_pSeatPanel) CompleteSeatPanel(nSeat);
        // Done for a seat without a panel as well, because the wall does not depend on it.
        for (int32_t nLevel = 0; nLevel < STOCKPILE_LEVEL_COUNT; ++nLevel)
            for (int32_t nStack = 0; nStack < STOCKPILE_STACK_COUNT; ++nStack)
                m_aStockpile[nSeat][nLevel][nStack].bPresent = 1;
        for (CGObject* pFlower : player.m_pFlowerGraphic)
            if (pFlower) pTableTip->AddTool(pFlower, kTextCallback);
    }
    if (m_pGameSettingInfoDlg) m_pGameSettingInfoDlg->Show(1);
    SortLayer(1);
    SortLayer(3);
    FillPhraseTextTables();
    if (IsValidHandle(m_hBGM)) {
        if (m_pIService) m_pIService->ReleaseSound(m_hBGM);
        // The emptied handle fails the validity test afterwards, which keeps the sound from being
        // released twice.
        m_hBGM = Handle__{};
    }
    EnableDiscard(0);
    if (m_pSystemSettingIcon) m_nIconX = m_pSystemSettingIcon->GetY();
    if (m_pSystemSettingIcon2) m_nIconX2 = m_pSystemSettingIcon2->GetY();
    // Raised by ScheduleInitResourceLoading; lowered before the lobby calls, so it drops even when
    // there is no service to make them.
    m_bTableLoading = 0;
    if (!m_pIService) return;
    m_pIService->RegisterLobbyWindow();
    m_pIService->RequestEncodenickname();
    // Tables entered in another mode skip this notice and send just the status that follows.
    if (m_eExecuteMode == EXECUTE_CREATE || m_eExecuteMode == EXECUTE_MATCH)
        m_pIService->NotifyLobbyNewTable();
    m_pIService->NotifyLobbyStatus2();
    ZARN_GUARD_END("CZarn::OnDataLoaded")
}
