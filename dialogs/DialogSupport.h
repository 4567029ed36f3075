// What the game's dialog procedures share: the way back to the game object, the small operations
// on a dialog's controls, timers that are never doubled, the result posted to the opener, and
// numbered texts used as formats only after their conversions were checked.
#pragma once

#include "interfaces/GameKeys.h"
#include "table/views/panels/CheckedFormat.h"

#include "gui/GuiTypes.h"

#include <cstdint>
#include <string>

class CGObject;
class CZarn;
class CMJService;

// The game object above the dialog: the first widget up the parent chain that is the game
// object; null when there is none.
CZarn* DialogGame(CGObject* pDialog);
CMJService* DialogService();

// Captions, visibility, enabling, check-box states and animation frames of a dialog's control.
// A missing control is ignored (getters give 0 or an empty text).
void SetItemText(CGObject* pDialog, int32_t nID, const char* pszText);
void SetItemText(CGObject* pDialog, int32_t nID, const std::string& strText);
std::string GetItemText(CGObject* pDialog, int32_t nID, int32_t nBufferSize = 4096);
void ShowItem(CGObject* pDialog, int32_t nID, int32_t bShow);
void EnableItem(CGObject* pDialog, int32_t nID, int32_t bEnable);
// State 0 is "on" (selected) in every game dialog, state 1 "off".
void SetCheck(CGObject* pDialog, int32_t nID, int32_t nState);
int32_t GetCheck(CGObject* pDialog, int32_t nID);
void SetFrame(CGObject* pDialog, int32_t nID, int32_t nFrame);
int32_t GetFrame(CGObject* pDialog, int32_t nID);
// A pointer press and release on the control, as a click of the player.
void PressItem(CGObject* pDialog, int32_t nID);

// A timer of the dialog: any running one with the id is stopped first, so a dialog shown again
// never runs it twice.
void RestartTimer(CGObject* pDialog, int32_t nID, uint32_t dwInterval);
void StopTimer(CGObject* pDialog, int32_t nID);

// The result a dialog hands its opener: GUIM_COMMAND with (code << 16) | the dialog's resource
// id and the dialog as lParam, posted to its parent.
enum DIALOG_RESULT_CODE : int32_t { DIALOG_RESULT_OK = 0, DIALOG_RESULT_CANCEL = 1 };
void PostDialogResult(CGObject* pDialog, int32_t nResourceID, int32_t nCode);

// The numbered text as it stands; empty when it is missing.
std::string LoadNumberedText(int32_t nID);
// Conversions of a numbered text are checked with FormatMatches (table/views/panels/CheckedFormat.h).
// The numbered text formatted with the arguments when its conversions match the signature;
// false (and the output left empty) when the text is missing or does not match.
bool FormatNumberedText(std::string& strOut, int32_t nID, const char* pszSignature, ...);

// The game keys the dialogs answer.

// The closing countdown of the result screens: numbered text 49 with the seconds left in the
// control, and the OK button that appears three seconds after the opening (timer 1027).
inline constexpr int32_t TIMER_SHOW_OK = 1027;
void ShowCountDownText(CGObject* pDialog, int32_t nID, int32_t nSeconds);
void HideOkForThreeSeconds(CGObject* pDialog);
void RevealOk(CGObject* pDialog);

// The player of the wind (play order) and its user by account; either may be null.
struct PLAYER;
class USER;
USER* UserOfWind(CZarn* pGame, int32_t nWind, PLAYER** ppPlayer = nullptr);

// The avatar viewer of a dialog: every widget attached to it deleted and the viewer emptied.
void ClearAvatarViewer(CGObject* pDialog, int32_t nViewerID);
// One animation widget per avatar layer 0-99 of the user whose picture is valid, except the
// layers the filter refuses, placed at the layer's position less the offset, 1 ms a frame, shown
// and attached to the viewer. A widget that cannot be made is logged and its layer skipped.
// Returns the count attached.
int32_t AttachAvatarLayers(CGObject* pDialog, int32_t nViewerID, USER& user,
                           bool (*pfnSkip)(int32_t nLayer), int32_t nOffsetX, int32_t nOffsetY);
