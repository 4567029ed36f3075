// Stand-ins for procedures whose dialogs are still being built: each behaves as the widget's own
// class procedure until the real one replaces it.
#include "gui/PushButton.h"
#include "table/DialogProcs.h"

intptr_t MahJongOptionButtonProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    return PushButtonProc(pObject, nMessage, wParam, lParam);
}
