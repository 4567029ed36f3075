// The temper page: eight emote icons a page, paged by eight; choosing one sends it to the table
// and ends the page. Its tool tip asks the page for each icon's text.
#include "dialogs/Temper.h"

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Factory.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/ToolTip.h"
#include "interfaces/MJService.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"

#include <cstdio>

// Shows emote icons eight to a page, starting at a stored first index, and turns a click on a
// place into that index plus the place. Paging moves the index by eight and redraws, but not below
// 0 or past the last icon. One tool tip serves the eight places and asks for its text by
// notification, so its answer follows the current page. The tip is made when the dialog starts and
// deleted when it ends.
int32_t g_nFirstTemperIndexInOnePage = 0;
// Owned by this page: null means that no tip exists, and DropToolTip is the place that deletes it.
CGObject* g_pTemperToolTip = nullptr;

namespace {

constexpr int32_t IDC_TEMPER_PLACE = 2734;
constexpr int32_t TEMPER_PLACES = 8;
constexpr int32_t IDC_TEMPER_PREVIOUS = 1079;
constexpr int32_t IDC_TEMPER_NEXT = 1080;
constexpr int32_t ID_OK = 0;
constexpr int32_t TOOLTIP_LAYER = 6;

// Static, since the notification carries only an address that must outlast the call, and one
// buffer per place so that answers do not overwrite each other.
char g_aszTemperTip[TEMPER_PLACES][4096];

// The game object: the page's parent, or the parent of the option bar that opened it.
CZarn* GameOf(CGObject* pDialog)
{
    CGObject* pParent = pDialog ? pDialog->GetParent() : nullptr;
    if (!pParent) return nullptr;
    if (auto* pGame = dynamic_cast<CZarn*>(pParent)) return pGame;
    // With no grandparent the cast receives null and returns null, so callers test just the final
    // result.
    return dynamic_cast<CZarn*>(pParent->GetParent());
}

void DropToolTip()
{
    if (!g_pTemperToolTip) return;
    // Taken out of the layer before it is deleted, so that the layer is not left with a pointer to
    // freed memory. Clearing the global afterwards makes a repeated call harmless.
    RemoveFromLayer(TOOLTIP_LAYER, g_pTemperToolTip);
    DeleteGraphicObject(g_pTemperToolTip);
    g_pTemperToolTip = nullptr;
}

void OnInit(CGObject* pDialog)
{
    g_nFirstTemperIndexInOnePage = 0;
    // A page shown again makes its tip again rather than a second one.
    DropToolTip();
    auto* pTip = static_cast<CGToolTip*>(CreateObject(OBJECT_KIND_TOOLTIP));
    if (!pTip) ThrowText("Memory allocate fail!");
    // Stored before the font is made: if that step throws, the next DropToolTip still finds the
    // tip and deletes it.
    g_pTemperToolTip = pTip;
    CMJService* pService = nullptr;
    guiQueryService(&pService);
    // Through the game's font list, so that the font is freed exactly once.
    tFont pFont = pService ? CreatePointFont("System", 140) : nullptr;
    // A missing service ends here as well, because it leaves the font null.
    if (!pFont) ThrowText("Font create failed!");
    if (tFont pOld = pTip->SetFont(pFont)) DeleteFont(pOld);
    pTip->Show(1);
    LayerPush(TOOLTIP_LAYER, pTip);
    pTip->Create(pDialog);
    // The places are registered with a marker in place of a real text. The text is looked up on
    // each request, so turning the page needs no new registration.
    for (int32_t k = 0; k < TEMPER_PLACES; ++k)
        if (CGObject* pPlace = guiGetDlgItem(pDialog, IDC_TEMPER_PLACE + k))
            pTip->AddTool(pPlace, "__TEXT_CALLBACK__");
    UpdateTemperIcon(pDialog);
}

} // namespace

void UpdateTemperIcon(CGObject* pDialog)
{
    try {
        // Hiding all the places first keeps a short page clean: with 19 icons and a first index of
        // 16, places 0 to 2 are shown again and 3 to 7 stay hidden.
        for (int32_t k = 0; k < TEMPER_PLACES; ++k)
            guiShowWindow(guiGetDlgItem(pDialog, IDC_TEMPER_PLACE + k), 0);
        CZarn* pGame = GameOf(pDialog);
        if (!pGame) return;
        for (int32_t k = 0;
             k < TEMPER_PLACES && g_nFirstTemperIndexInOnePage + k < pGame->GetTemperCount(); ++k) {
            CGObject* pPlace = guiGetDlgItem(pDialog, IDC_TEMPER_PLACE + k);
            if (!pPlace) continue;
            pPlace->SetGraphic(pGame->GetTemperData(g_nFirstTemperIndexInOnePage + k));
            guiShowWindow(pPlace, 1);
        }
    } catch (const CTextException&) {
        ClientLogPrintf("UpdateTemperIcon(%p) catch exception!", static_cast<void*>(pDialog));
        throw;
    } catch (...) {
        ClientLogPrintf("UpdateTemperIcon(%p) catch unknow exception!",
                        static_cast<void*>(pDialog));
        throw;
    }
}

intptr_t TemperProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    try {
        CZarn* pGame = GameOf(pDialog);
        switch (nMessage) {
        case GUIM_INITDIALOG:
            OnInit(pDialog);
            return 1;
        case GUIM_COMMAND: {
            const int32_t nID = GUI_COMMAND_ID(wParam);
            // Without a game object the count is 0, so the next-page test fails and the index
            // stays put.
            const int32_t nCount = pGame ? pGame->GetTemperCount() : 0;
            if (nID == ID_OK) {
                guiEndDialog(pDialog);
            } else if (nID == IDC_TEMPER_PREVIOUS) {
                // From 8 the page goes back to 0; from 0 it would reach -8, so nothing happens.
                if (g_nFirstTemperIndexInOnePage - TEMPER_PLACES >= 0) {
                    g_nFirstTemperIndexInOnePage -= TEMPER_PLACES;
                    UpdateTemperIcon(pDialog);
                }
            } else if (nID == IDC_TEMPER_NEXT) {
                // With 16 icons the page moves from 0 to 8, but not from 8 to 16, which would be
                // an empty page.
                if (g_nFirstTemperIndexInOnePage + TEMPER_PLACES < nCount) {
                    g_nFirstTemperIndexInOnePage += TEMPER_PLACES;
                    UpdateTemperIcon(pDialog);
                }
            } else if (nID >= IDC_TEMPER_PLACE && nID < IDC_TEMPER_PLACE + TEMPER_PLACES) {
                // A first index of 8 and place 3 give icon 11. The page closes even if there is no
                // game object to tell.
                if (pGame)
                    pGame->TemperClicked(g_nFirstTemperIndexInOnePage + nID - IDC_TEMPER_PLACE);
                guiEndDialog(pDialog);
            } else {
                return GUI_NOT_HANDLED;
            }
            return 0;
        }
        case GUIM_NOTIFY: {
            auto* pNotify = reinterpret_cast<GUI_NOTIFY*>(lParam);
            if (!pNotify || pNotify->nCode != GUIN_TOOLTIP_TEXT) return GUI_NOT_HANDLED;
            const int32_t k = pNotify->nID - IDC_TEMPER_PLACE;
            // The range is checked before k is used, since it selects both the icon and the
            // buffer.
            if (k < 0 || k >= TEMPER_PLACES || !pGame) return GUI_NOT_HANDLED;
            const char* pszText = pGame->TemperDesc(g_nFirstTemperIndexInOnePage + k);
            // Without a description the answer is 0 and the record's nValue stays as it came.
            if (!pszText) return 0;
            // Longer descriptions are cut to 4095 characters, and the "%s" format leaves percent
            // signs in them as plain text.
            std::snprintf(g_aszTemperTip[k], sizeof g_aszTemperTip[k], "%s", pszText);
            pNotify->nValue = reinterpret_cast<intptr_t>(g_aszTemperTip[k]);
            return 1;
        }
        case GUIM_ENDDIALOG:
            DropToolTip();
            return 0;
        default:
            return GUI_NOT_HANDLED;
        }
    } catch (const CTextException&) {
        // Logged with the message and its arguments, then thrown on, so the caller still sees the
        // failure.
        ClientLogPrintf("TemperProc(%p, %d, %d, %d) catch exception!", static_cast<void*>(pDialog),
                        nMessage, static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
        throw;
    } catch (...) {
        ClientLogPrintf("TemperProc(%p, %d, %d, %d) catch unknow exception!",
                        static_cast<void*>(pDialog), nMessage, static_cast<int32_t>(wParam),
                        static_cast<int32_t>(lParam));
        throw;
    }
}
