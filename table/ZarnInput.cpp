// The root widget's input: the program's input messages, the pointer and the keys go to the
// routines the table installs.
#include "table/Zarn.h"

#include "gui/Gui.h"

void CZarn::GUIMessageCallback(int nMessage, intptr_t wParam, intptr_t lParam) {}

void CZarn::OnInputMoving(int32_t nX, int32_t nY)
{
    if (m_pfnInputMoving) m_pfnInputMoving(this, nX, nY);
}

void CZarn::OnKeyDown(int32_t nKey)
{
    if (m_pfnKeyDown) m_pfnKeyDown(this, nKey);
}

void CZarn::OnKeyUp(int32_t nKey)
{
    if (m_pfnKeyUp) m_pfnKeyUp(this, nKey);
}

intptr_t CZarn::MessageProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    if (nMessage == GUIM_DATA_LOADED) {
        if (wParam == 0) static_cast<CZarn*>(pObject)->OnDataLoaded();
        return GUI_NOT_HANDLED;
    }
    if (nMessage == GUIM_COMMAND && static_cast<CZarn*>(pObject)->OnRitesCommand(wParam)) return 0;
    if (nMessage == GUIM_NOTIFY && static_cast<CZarn*>(pObject)->OnRitesNotice(wParam, lParam)) return 0;
    return guiDefaultProc(pObject, nMessage, wParam, lParam);
}
