// What the dialogs of the shuffle phase, the purchases, the ceremonies and the quit share: the game object behind a dialog, pressing a button
// as a click would, showing, enabling and animating items, timers that are never doubled, and
// the service's sounds.
#pragma once

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/GObject.h"
#include "gui/Gui.h"
#include "gui/GuiTypes.h"
#include "interfaces/GameKeys.h"
#include "dialogs/DialogSupport.h"

#include <cstdint>

class CZarn;

namespace rites {

inline constexpr int32_t ID_OK = 0;
inline constexpr int32_t ID_CANCEL = 1;

// A dialog procedure's guard: the failure is logged with the procedure's arguments and thrown on.
#define DIALOG_GUARD_BEGIN ZGUARD_BEGIN
#define DIALOG_GUARD_END(NAME, DIALOG, MESSAGE, WPARAM, LPARAM)                                    \
    ZGUARD_END(ClientLogPrintf, NAME "(%p, %d, %d, %d)", static_cast<void*>(DIALOG), MESSAGE,      \
               static_cast<int>(WPARAM), static_cast<int>(LPARAM))

// The game object that owns the dialog; null when there is none.
inline CZarn* GameOf(CGObject* pDialog) { return DialogGame(pDialog); }
// The control operations every game dialog shares.
using ::EnableItem;
using ::PressItem;
using ::RestartTimer;
using ::ShowItem;
inline void SetItemFrame(CGObject* pDialog, int32_t nID, int32_t nFrame)
{
    SetFrame(pDialog, nID, nFrame);
}
// A random frame of the rolling tiles: the frame count capped to 35 from 43 on; 0 becomes 1.
void SetRollingFrame(CGObject* pDialog, int32_t nID);
void PlayEffectSound(int32_t nEffect);
// The GUI_NOTIFY of a game object's notice (message 19 with the root's id), or null.
const GUI_NOTIFY* GameNotice(int32_t nMessage, intptr_t wParam, intptr_t lParam);
// The notification of a click command on the control id, or -1.
int32_t ClickedID(int32_t nMessage, intptr_t wParam);
// Escape presses Cancel, Space presses OK; other keys do nothing.
void PressForKey(CGObject* pDialog, intptr_t nKey);
// The dialog's answer to its opener: GUIM_COMMAND (answer << 16) | id posted to the parent, with
// the dialog as lParam.
inline void PostAnswer(CGObject* pDialog, int32_t nDialogID, int32_t nAnswer)
{
    PostDialogResult(pDialog, nDialogID, nAnswer);
}
// The OK/Cancel answer of a small box: a click on OK or Cancel posts its answer and ends the
// dialog, Escape and Space press them; every other message is left unhandled.
intptr_t AnswerOkCancel(CGObject* pDialog, int32_t nDialogID, int32_t nMessage, intptr_t wParam);
// The suits-first picture index of a tile code.
int32_t TilePictureOf(int32_t nCode);

} // namespace rites
