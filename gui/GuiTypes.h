// The records and numbers of the gui message layer, shared by every widget and dialog procedure.
//
// Message parameters and results are pointer-sized: wParam and lParam carry widgets, texts,
// buffers and GUI_NOTIFY records as often as numbers. Numeric values keep their 32-bit meaning:
// the "not handled" answer is GUI_NOT_HANDLED (0x80000000 widened as a signed 32-bit value), and
// packed results such as (code << 16) | id are computed as 32-bit values before widening.
#pragma once

#include <cstdint>

class CGObject;

// A widget's message procedure: (widget, message, wParam, lParam) -> result.
typedef intptr_t (*GUICALLBACK)(CGObject* pObject, int32_t nMessage, intptr_t wParam,
                                intptr_t lParam);

// The answer to a message that nobody handles.
inline constexpr intptr_t GUI_NOT_HANDLED =
    static_cast<intptr_t>(static_cast<int32_t>(0x80000000u));

// The gui message numbers. x, y means x in the low and y in the high 16 bits of lParam, unsigned,
// in the receiver's coordinates.
enum GUI_MESSAGE_NUMBER : int32_t {
    GUIM_COMMAND = 1,     // wParam: low 16 the control ID, high 16 the notification; lParam: sender
    GUIM_LBUTTONDOWN = 2, // lParam x, y
    GUIM_LBUTTONUP = 3,   // lParam x, y
    GUIM_RBUTTONDOWN = 4, // lParam x, y
    GUIM_RBUTTONUP = 5,   // lParam x, y
    GUIM_MOUSEMOVE = 6,   // lParam x, y
    GUIM_MOUSELEAVE = 7,  // no parameters
    GUIM_ENDDIALOG = 8,   // broadcast by guiEndDialog to the dialog and its whole tree
    GUIM_ACTION = 9,      // a command without parameters; the game's procedures give it meaning
    GUIM_SETTEXT = 10,    // lParam: the text (null: nothing happens, result 0); result 1
    GUIM_GETTEXT = 11,    // wParam: buffer size, lParam: buffer; result: bytes copied
    GUIM_GETTEXTLENGTH = 12, // result: caption length in bytes
    GUIM_SETFOCUS = 13,      // wParam: the widget that lost the focus
    GUIM_KILLFOCUS = 14,     // wParam: the widget that gains the focus
    GUIM_KEYDOWN = 15,       // wParam: game key code
    GUIM_KEYUP = 16,         // wParam: game key code
    GUIM_CHAR = 17,          // wParam: character code
    GUIM_NOTIFY = 19,  // wParam: sender's control ID; lParam: GUI_NOTIFY* (send only, never post)
    GUIM_SETFONT = 20, // wParam: font cell; result 0
    GUIM_GETFONT = 21, // result: the font cell
    GUIM_INITDIALOG = 22,    // a dialog to itself when it is shown
    GUIM_SHOWWINDOW = 23,    // wParam: new visible state, sent before the change
    GUIM_ENABLE = 24,        // wParam: new enabled state, sent before the change
    GUIM_TIMER = 25,         // wParam: timer ID; lParam: gui clock at firing
    GUIM_LBUTTONDBLCLK = 27, // lParam x, y
    GUIM_RBUTTONDBLCLK = 28, // lParam x, y
    GUIM_GETSTATE = 101,     // a push button's state
    GUIM_DATA_LOADED = 0x40000000,
};

// Notification codes of the toolkit's own widgets.
enum GUI_NOTIFY_CODE : int32_t {
    GUIN_POPUP_OVER = 6,        // GUIM_COMMAND: pointer over a pop-up button
    GUIN_POPUP_LEAVE = 7,       // GUIM_COMMAND: pointer left a pop-up button
    GUIN_CLICKED = 100,         // GUIM_COMMAND: a button was clicked
    GUIN_FADE_DONE = 6,         // GUIM_NOTIFY: a fade job finished
    GUIN_MOVE_DONE = 8,         // GUIM_NOTIFY: a move job finished
    GUIN_SPIN_STEP = 400,       // GUIM_NOTIFY: the spin stepped (value, signed delta)
    GUIN_ANIMATION_EVENT = 504, // GUIM_NOTIFY: an animation frame event (frame, event)
    GUIN_TOOLTIP_TEXT = 700,    // GUIM_NOTIFY: a tool tip asks its parent for its text
};

// lParam of the pointer messages: x and y as unsigned 16-bit halves.
inline intptr_t GUI_MAKEPOINT(int32_t x, int32_t y)
{
    return static_cast<intptr_t>(static_cast<int32_t>((static_cast<uint32_t>(y) << 16) |
                                                      (static_cast<uint32_t>(x) & 0xFFFFu)));
}
inline int32_t GUI_POINT_X(intptr_t lParam) { return static_cast<int32_t>(lParam & 0xFFFF); }
inline int32_t GUI_POINT_Y(intptr_t lParam)
{
    return static_cast<int32_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFFu);
}

// wParam of GUIM_COMMAND: (code << 16) | control ID, packed as a 32-bit value.
inline intptr_t GUI_MAKECOMMAND(int32_t nID, int32_t nCode)
{
    return static_cast<intptr_t>(static_cast<int32_t>((static_cast<uint32_t>(nCode) << 16) |
                                                      (static_cast<uint32_t>(nID) & 0xFFFFu)));
}
inline int32_t GUI_COMMAND_ID(intptr_t wParam) { return static_cast<int32_t>(wParam & 0xFFFF); }
inline int32_t GUI_COMMAND_CODE(intptr_t wParam)
{
    return static_cast<int32_t>((static_cast<uint32_t>(wParam) >> 16) & 0xFFFFu);
}

// One posted message.
struct GUI_MESSAGE {
    CGObject* pObject; // receiver
    int32_t nMessage;
    intptr_t wParam;
    intptr_t lParam;
    uint32_t dwTick;   // gui clock at posting time
    int32_t nPointerX; // pointer position at posting time
    int32_t nPointerY;
};

// One timer.
struct GUI_TIMER {
    CGObject* pObject;       // owner and receiver
    int32_t nID;             // chosen by the owner
    uint32_t dwInterval;     // milliseconds between firings
    GUICALLBACK pfnCallback; // called directly when set; otherwise GUIM_TIMER is posted
    uint32_t dwLast;         // gui clock at creation or at the last firing
};

// The record behind GUIM_NOTIFY. It lives on the sender's stack and is valid only during the
// call, so a notification is always sent, never posted.
struct GUI_NOTIFY {
    CGObject* pObject; // the widget that notifies
    int32_t nID;       // its control ID
    int32_t nCode;     // notification code
    intptr_t nValue;   // code-specific values (a text pointer for GUIN_TOOLTIP_TEXT)
    intptr_t nValue2;
};
