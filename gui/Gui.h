// The gui message layer: delivery of messages to widgets, the posted-message queue, the keyboard
// focus, the pointer position of the frame, the gui clock and its timers, the stack of modal
// dialogs, showing and enabling with notification, coordinates, rectangles, text wrapping and
// the way to the program's service object.
//
// All of it is library-wide state on the main thread; no locks. Delivery is re-entrant: a
// procedure may send or post messages, end dialogs or set and kill timers while it runs.
//
// Per frame the game object advances the clock (guiAdvanceTick), runs its tasks, decodes the
// server's messages, updates the widgets, then calls guiDispatchMessages and guiRunTimers, in
// that order; so a message posted by a timer is delivered in the next frame.
#pragma once

#include "gui/GuiTypes.h"
#include "interfaces/Types.h"

#include <cstdint>

class CGObject;
class CMJService;

// Delivery -----------------------------------------------------------------------------------

// Calls the widget's callback, or guiDefaultProc when it has none. A null widget yields
// GUI_NOT_HANDLED. A failure is logged through the receiver's sink and thrown on.
intptr_t guiSendMessage(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);
// What every class procedure ends in: 10 sets the caption (null text: 0), 11 copies it into the
// buffer lParam of size wParam, 12 its length, 13/14 call OnFocus/OnKillFocus (0), 20 sets the
// font (0), 21 returns it, 23 answers 0; anything else GUI_NOT_HANDLED.
intptr_t guiDefaultProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);
// Queues the message with the gui clock and the pointer position; delivered by the next
// guiDispatchMessages. Returns 1. Never post GUIM_NOTIFY: its record lives on the sender's stack.
intptr_t guiPostMessage(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);
// Delivers, oldest first, exactly the messages queued when it is called; messages posted while
// it runs wait for the next call.
void guiDispatchMessages();
int32_t guiGetPostedMessageCount();
// Sends to the widget, then to each of its children by index, depth first, parent first; the
// child count is read after the parent's own delivery.
void guiBroadcastMessage(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);

// Focus and pointer --------------------------------------------------------------------------

// Stores the holders (previous = old, current = new), then sends GUIM_KILLFOCUS (wParam the new
// holder) to the old one and GUIM_SETFOCUS (wParam the old holder) to the new one, each only when
// it is non-null and differs from the other. Returns the previous holder.
CGObject* guiSetFocus(CGObject* pObject);
CGObject* guiGetFocus();
CGObject* guiGetPreviousFocus();
// Each moves the current value into the previous one, then stores the new value.
void guiSetPointerX(int32_t nX);
void guiSetPointerY(int32_t nY);
int32_t guiGetPointerX();
int32_t guiGetPointerY();
int32_t guiGetPreviousPointerX();
int32_t guiGetPreviousPointerY();

// Clock and timers ---------------------------------------------------------------------------

// Adds the elapsed milliseconds to the gui clock, wrapping at 32 bits.
void guiAdvanceTick(uint32_t dwElapsed);
uint32_t guiGetTickCount();
// Appends a repeating timer whose interval counts from now. Returns the ID, or 0 for a null
// widget (so IDs start at 1). Two timers with the same widget and ID may coexist.
int32_t guiSetTimer(CGObject* pObject, int32_t nID, uint32_t dwInterval, GUICALLBACK pfnCallback);
// Removes the first timer with the widget and ID: 1, or 0 when there is none.
int32_t guiKillTimer(CGObject* pObject, int32_t nID);
// Fires, in creation order, every timer whose (clock - last), as an unsigned 32-bit difference,
// is at least its interval: its callback is called with (widget, GUIM_TIMER, ID, clock), or
// without one GUIM_TIMER is posted; then last becomes the clock. At most once per call. Timers
// set by a callback wait for the next call; a timer killed by one does not fire after it.
void guiRunTimers();
int32_t guiGetTimerCount();

// Show and enable ----------------------------------------------------------------------------

// Null: 0. Same state: 1 and nothing is sent. Otherwise sends GUIM_SHOWWINDOW (wParam the
// state), calls Show and returns the previous flag.
int32_t guiShowWindow(CGObject* pObject, int32_t bState);
// The same with IsEnabled, GUIM_ENABLE and Enable.
int32_t guiEnableWindow(CGObject* pObject, int32_t bState);

// Modal dialogs ------------------------------------------------------------------------------

// Pushes a dialog on the modal stack (what guiDialogBox does before it gives the focus); a null
// dialog is ignored.
void guiPushModalDialog(CGObject* pDialog);
// The dialog on top of the modal stack, null when it is empty.
CGObject* guiGetTopDialog();
int32_t guiGetModalDialogCount();
// Null or an invisible dialog: 0. Otherwise ends its owned dialogs first and clears that list;
// when the dialog is the top of the modal stack it is popped and the new top (if any) gets the
// focus, otherwise the focus goes to none and the dialog is taken out of the stack wherever it
// sits; broadcasts GUIM_ENDDIALOG to its tree, sets the focus and hides it. Result 1. The dialog
// is not destroyed.
int32_t guiEndDialog(CGObject* pDialog);

// Dialog items -------------------------------------------------------------------------------

// The first direct child with the ID; null for a null dialog or none.
CGObject* guiGetDlgItem(CGObject* pDialog, int32_t nID);
// Null dialog: 0; no such child: GUI_NOT_HANDLED; otherwise guiSendMessage to the child.
intptr_t guiSendDlgItemMessage(CGObject* pDialog, int32_t nID, int32_t nMessage, intptr_t wParam,
                               intptr_t lParam);

// Coordinates and rectangles -----------------------------------------------------------------

// Subtracts (adds) the x and y of the widget and all its ancestors; 0 when an argument is null.
int32_t guiScreenToClient(CGObject* pObject, int32_t* pnX, int32_t* pnY);
int32_t guiClientToScreen(CGObject* pObject, int32_t* pnX, int32_t* pnY);
// 1 when x <= px <= x + width and y <= py <= y + height, else 0.
int32_t guiPtInRect(int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight, int32_t nPX,
                    int32_t nPY);
// Trims (x, y, width, height) to the clip rectangle, shrinking width and height by no more than
// they are; results are written through the non-null pointers. Returns 1.
int32_t guiClipRect(int32_t nClipX, int32_t nClipY, int32_t nClipWidth, int32_t nClipHeight,
                    int32_t nX, int32_t nY, int32_t nWidth, int32_t nHeight, int32_t* pnX,
                    int32_t* pnY, int32_t* pnWidth, int32_t* pnHeight);

// Text ---------------------------------------------------------------------------------------

// Breaks the text into lines no wider than the width in the font (double-byte characters kept
// whole; the last byte of the text is measured without itself). With a null buffer returns the
// size needed including the terminator; otherwise copies at most size - 1 bytes, terminates and
// returns the bytes copied (a size below 1 writes nothing and returns 0). 0 without a service.
// Throws when the service cannot measure a line.
int32_t guiWrapText(const char* pszText, tFont pFont, int32_t nMaxWidth, char* pszOut,
                    int32_t nOutSize);

// Service ------------------------------------------------------------------------------------

// Sets the library's service pointer (what the client does when the program attaches its
// service); returns the previous one.
CMJService* guiSetService(CMJService* pService);
// Null argument: 0; otherwise stores the service pointer (even null) through it and returns 1.
int32_t guiQueryService(CMJService** ppService);
// 0: width, 1: height of the service's current screen buffer; any other index or no service: 0.
int32_t guiGetSystemMetrics(int32_t nIndex);

// Lifetimes ----------------------------------------------------------------------------------

// Drops every reference the toolkit keeps to a widget: the focus and the previous focus, its
// entries in the modal stack, its posted messages (also those being delivered), its timers and
// its entries in the attached drawing layers. The widget's destructor calls it.
void guiForgetObject(CGObject* pObject);
// Back to the state at load: empty queue, stack and timers, no focus, pointer and clock 0, no
// service, no layers attached.
void guiResetState();
