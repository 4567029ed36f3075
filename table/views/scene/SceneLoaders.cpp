// The widgets of the scene, made once while the table loads: the four throw animations (their
// pictures read only when a throw starts), the rolling dice, the die faces and the seat winds.
// All are children of the root widget in layer 2 and stay hidden until a state shows them.
#include "table/Zarn.h"

#include "foundation/LogForward.h"
#include "gui/Animation.h"
#include "gui/Builder.h"
#include "gui/Factory.h"
#include "gui/Layer.h"
#include "interfaces/MJService.h"
#include "table/ZarnGuard.h"
#include "table/loading/DataPath.h"

#include <string>

namespace {

constexpr int32_t kSceneLayer = 2;

// Opens a script of the common data folder; the caller closes it.
RC* OpenSceneScript(CMJService* pService, const char* pszName)
{
    if (!pService) return nullptr;
    RC* pScript = pService->OpenResourceScript(RegularDataPath(pService, pszName, "txt").c_str());
    if (!pScript) ClientLogPrintf("CZarn: OpenResourceScript(%s.txt) fail!", pszName);
    return pScript;
}

} // namespace

int32_t CZarn::LoadSceneAnimations(const char* pszScript, CGObject** apWidgets, int32_t nLimit,
                                   int32_t nDelay)
{
    RC* pScript = OpenSceneScript(m_pIService, pszScript);
    if (!pScript) return 0;
    const int32_t nItems = m_pIService->GetRootItemCount(pScript);
    for (int32_t i = 0; i < nItems && i < nLimit; ++i) {
        CGObject* pWidget = CreateAnimation(m_pIService->GetRootItem(pScript, i), this);
        // An item whose picture cannot be had leaves its widget out; the scene passes over the
        // states that need it, and the loading goes on.
        if (!pWidget) {
            ClientLogPrintf("CZarn: CreateAnimation(%s.txt item %d) fail!", pszScript, i);
            continue;
        }
        if (nDelay > 0)
            static_cast<CGAnimation*>(pWidget)->SetFrameDelay(static_cast<uint32_t>(nDelay));
        pWidget->Show(0);
        apWidgets[i] = pWidget;
        LayerPush(kSceneLayer, pWidget);
    }
    m_pIService->CloseResourceScript(pScript);
    return 1;
}

int32_t CZarn::LoadDice()
{
    ZARN_GUARD_BEGIN
    RC* pScript = OpenSceneScript(m_pIService, "throw_dice_unicode");
    if (!pScript) return 0;
    const int32_t nItems = m_pIService->GetRootItemCount(pScript);
    for (int32_t i = 0; i < nItems && i < PLAYER_SEAT_COUNT; ++i) {
        RC_ITEM_NODE* pItem = m_pIService->GetRootItem(pScript, i);
        // Only the path is kept: the picture is read when a throw starts.
        CGAnimation* pThrow =
            ItemAnimation(m_pIService, pItem,
                          RegularDataPath(m_pIService, m_pIService->GetItemGraphicFile(pItem)));
        pThrow->SetParent(this);
        const int32_t nFrames = m_pIService->GetItemFrameCount(pItem);
        pThrow->SetFrameCount(nFrames > 0 ? nFrames : 1);
        pThrow->SetFrameDelay(80);
        pThrow->Show(0);
        m_apThrowDice[i] = pThrow;
        LayerPush(kSceneLayer, pThrow);
    }
    m_pIService->CloseResourceScript(pScript);
    if (!LoadSceneAnimations("dice_rotate_unicode", m_apRollingDice, 3, 41)) return 0;
    return LoadSceneAnimations("dice_unicode", m_apDiceFace, 3, 0);
    ZARN_GUARD_END("CZarn::LoadDice")
}

int32_t CZarn::LoadWindTileForSequence()
{
    ZARN_GUARD_BEGIN
    CGObject* apWinds[PLAYER_SEAT_COUNT] = {};
    if (LoadSceneAnimations("wind_4_sequence_unicode", apWinds, PLAYER_SEAT_COUNT, 0)) {
        if (m_aryWindTile.Size_() < PLAYER_SEAT_COUNT) m_aryWindTile.Alloc_(PLAYER_SEAT_COUNT);
        for (int32_t i = 0; i < PLAYER_SEAT_COUNT; ++i) m_aryWindTile[i] = apWinds[i];
    }
    return 1;
    ZARN_GUARD_END("CZarn::LoadWindTileForSequence")
}
