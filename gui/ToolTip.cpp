/*
 * Shows a small text picture near the pointer while it is over a registered widget. AddTool
 * records the widgets; RelayEvent must be fed the mouse moves and starts or stops tracking for
 * each visible one, preparing the picture on entry. Update then counts the time and switches
 * bShown on and off, and Blt draws the tools that have it set. The records in m_Tools carry this
 * state from one step to the next. Create should come first, because texts fetched on demand are
 * asked from the parent.
 */
#include "gui/ToolTip.h"

#include "foundation/TextException.h"
#include "gui/GPicture.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"

#include <cstring>
#include <new>

CGToolTip::CGToolTip()
{
    m_pfnCallback = &ToolTipProc;
    m_pfnDefaultCallback = &ToolTipProc;
    // These colours serve the texts fetched from the parent; PrepareTip gives fixed texts colours
    // of their own.
    if (CMJService* service = gpicture::Service())
        SetColors(service->MakeColor(50, 50, 50), service->MakeColor(255, 255, 203));
}

CGToolTip::~CGToolTip()
{
    // The records and their picture handles belong to the tooltip; the widgets they point to do
    // not and are left alone.
    for (GUI_TOOLINFO* tool : m_Tools) {
        ReleaseHandle(tool->hGraphic);
        delete tool;
    }
    m_Tools.clear();
}

void CGToolTip::OnInputMoving(int32_t, int32_t) {}

int32_t CGToolTip::Create(CGObject* pParent)
{
    ZGUARD_BEGIN
    if (!pParent) return 0;
    SetParent(pParent);
    return 1;
    ZGUARD_END(LogPrintf, "CGToolTip::Create(%p)", static_cast<void*>(pParent))
}

// Returns 0 for a null widget or text. The widget pointer is kept as it is, so the widget must
// outlive its use here. Adding a widget twice makes two records, each tracked and drawn
// separately.
int32_t CGToolTip::AddTool(CGObject* pObject, const char* pszText)
{
    ZGUARD_BEGIN
    if (!pObject || !pszText) return 0;
    GUI_TOOLINFO* tool = new (std::nothrow) GUI_TOOLINFO{};
    if (!tool) ThrowText("Memory allocate fail!");
    tool->pObject = pObject;
    // This marker text means that the real text is requested from the parent each time the pointer
    // enters the widget.
    if (std::strcmp(pszText, GUI_TOOLTIP_TEXT_CALLBACK) == 0)
        tool->bRequested = 1;
    else
        tool->strText = pszText;
    m_Tools.push_back(tool);
    return 1;
    ZGUARD_END(LogPrintf, "CGToolTip::AddTool(%p, %s)", static_cast<void*>(pObject),
               LogText(pszText))
}

namespace {

// Binds a new picture to a new handle that replaces the tool's; a picture that cannot be bound
// is freed and the tool keeps what it had.
void ReplacePicture(GUI_TOOLINFO& tool, tGraphic picture)
{
    Handle__ handle = gpicture::BindPicture(picture);
    if (!IsValidHandle(handle)) return;
    ReleaseHandle(tool.hGraphic);
    tool.hGraphic = handle;
}

} // namespace

void CGToolTip::PrepareTip(GUI_TOOLINFO& tool)
{
    CMJService* service = gpicture::Service();
    if (!service) return;
    if (tool.bRequested == 1) {
        // The notification lives on the stack, so the parent has to fill in nValue, read below as
        // a text pointer, before it returns. Any answer but 1 leaves the previous text and picture
        // in place.
        GUI_NOTIFY notify{tool.pObject, tool.pObject->GetID(), GUIN_TOOLTIP_TEXT, 0, 0};
        if (guiSendMessage(m_pParent, GUIM_NOTIFY, 0, reinterpret_cast<intptr_t>(&notify)) != 1)
            return;
        const char* text = reinterpret_cast<const char*>(notify.nValue);
        tool.strText = text ? text : "";
        tGraphic picture =
            service->ToolTipGraphic(tool.strText.GetString(), m_pFont, m_wColor1, m_wColor2, 0, 0);
        if (!picture) {
            // Without a new picture the old one must not appear with the wrong text. The handle is
            // emptied so that the destructor does not release it a second time.
            ReleaseHandle(tool.hGraphic);
            tool.hGraphic = Handle__{};
            return;
        }
        ReplacePicture(tool, picture);
        return;
    }
    // A fixed text does not change, so its picture is made on the first entry and used again
    // later.
    if (gpicture::HandlePicture(tool.hGraphic)) return;
    tGraphic picture =
        service->TextToGraphic(tool.strText.GetString(), m_pFont, service->MakeColor(0, 0, 0),
                               service->MakeColor(255, 255, 231), 1, 0);
    if (picture) ReplacePicture(tool, picture);
}

void CGToolTip::RelayEvent(const GUI_MESSAGE* pMessage)
{
    ZGUARD_BEGIN
    if (!pMessage || pMessage->nMessage != GUIM_MOUSEMOVE) return;
    const int32_t px = GUI_POINT_X(pMessage->lParam);
    const int32_t py = GUI_POINT_Y(pMessage->lParam);
    for (GUI_TOOLINFO* tool : m_Tools) {
        CGObject* widget = tool->pObject;
        if (!widget || widget->IsVisible() != 1) continue;
        // The pointer and the widget position are compared directly, so both must be in the same
        // coordinates; Blt adds the parent's screen position later. Leaving the widget clears the
        // time, which lets the tip appear again on the next entry.
        if (!guiPtInRect(widget->GetX(), widget->GetY(), widget->GetWidth(), widget->GetHeight(),
                         px, py)) {
            tool->bTracking = 0;
            tool->dwElapsed = 0;
            tool->bShown = 0;
            continue;
        }
        // Stored on each move inside the widget, so a visible tip follows the pointer. The time
        // restarts only on entry, not on these moves.
        tool->nPointerX = px;
        tool->nPointerY = py;
        if (tool->bTracking != 1) {
            tool->bTracking = 1;
            tool->dwElapsed = 0;
            tool->bShown = 0;
            PrepareTip(*tool);
        }
    }
    ZGUARD_END(LogPrintf, "CGToolTip::RelayEvent(%p)", static_cast<const void*>(pMessage))
}

void CGToolTip::Update(int32_t nElapsed)
{
    for (GUI_TOOLINFO* tool : m_Tools) {
        if (tool->bTracking != 1) continue;
        tool->dwElapsed += static_cast<uint32_t>(nElapsed);
        // The later limit is tested first, as the earlier one is true then too. With a delay of
        // 500 and a show time of 3000, the tip is visible from 500 up to 3499 and then stays
        // hidden until the pointer leaves and returns.
        if (tool->dwElapsed >= m_dwDelay + m_dwShowTime)
            tool->bShown = 0;
        else if (tool->dwElapsed >= m_dwDelay)
            tool->bShown = 1;
    }
}

int32_t CGToolTip::Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX,
                       int32_t nSrcY, int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                       uint8_t byFlip)
{
    // The position comes from the stored pointer and the parent's screen offset, not from nX and
    // nY. An alpha of 0 counts as drawn and returns 1.
    ZGUARD_BEGIN
    if (m_byAlpha == 0) return 1;
    CMJService* service = gpicture::Service();
    if (!service) return 0;
    int32_t dx = 0;
    int32_t dy = 0;
    if (m_pParent) guiClientToScreen(m_pParent, &dx, &dy);
    int32_t offset = 32;
    const int32_t screenHeight = service->GetScreenBufferHeight(pSurface);
    for (GUI_TOOLINFO* tool : m_Tools) {
        if (tool->bShown != 1) continue;
        tGraphic picture = gpicture::HandlePicture(tool->hGraphic);
        if (!picture) continue;
        const int32_t w = service->GraphicWidth(picture);
        const int32_t h = service->GraphicHeight(picture);
        // The tip sits 32 below the pointer unless it would reach the bottom of the screen and
        // there is room above. On a screen 600 high with the pointer at 560 and a tip 20 high, 560
        // + 20 + 32 is 612, so it is drawn from 540 to 560.
        if (screenHeight <= tool->nPointerY + h + offset + dy && tool->nPointerY - h + dy >= 0)
            offset = -h;
        service->Blt(picture, pSurface, tool->nPointerX + dx, tool->nPointerY + offset + dy, 0, 0,
                     w, h, byAlpha, byFlip);
    }
    return 1;
    ZGUARD_END(LogPrintf, "CGToolTip::Blt(%p, %d, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(pSurface), nX, nY, nSrcX, nSrcY, nWidth, nHeight, byAlpha, byFlip)
}

intptr_t ToolTipProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    // Mouse moves stop here with 0 and go to OnInputMoving, which is empty for a tooltip; tracking
    // depends on RelayEvent instead.
    if (pObject && nMessage == GUIM_MOUSEMOVE) {
        pObject->OnInputMoving(GUI_POINT_X(lParam), GUI_POINT_Y(lParam));
        return 0;
    }
    return guiDefaultProc(pObject, nMessage, wParam, lParam);
}
