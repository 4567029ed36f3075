// CGSpin: an integer value within a range, stepped by two push buttons made by the dialog
// builder: child 0 is the up button (ID 2), child 1 the down button (ID 3). A click steps the
// value once by the first acceleration entry's increment; a held button steps repeatedly, faster
// as it moves down the acceleration table. Every step is reported to the parent with GUIM_NOTIFY,
// code GUIN_SPIN_STEP, values (value after the step, signed delta). Receivers should read the
// value: a held button reports a delta of +1 or -1 whatever the increment, and a click at the end
// of the range reports the step though the value stays.
#pragma once

#include "gui/GObject.h"
#include "interfaces/GameKeys.h"

// One acceleration entry: after nSec seconds at this entry, step by nInc.
struct SPIN_ACCEL {
    int32_t nSec;
    int32_t nInc;
};
static_assert(sizeof(SPIN_ACCEL) == 8);

// Class messages of the spin.
enum GUI_SPIN_MESSAGE : int32_t {
    GSM_GETACCEL = 401, // wParam: count, lParam: SPIN_ACCEL buffer; result: entries copied
    GSM_SETACCEL = 402, // wParam: count, lParam: SPIN_ACCEL entries; result 1, 0 when refused
    GSM_GETPOS = 403,   // result: the value in the high 16 bits
    GSM_SETPOS = 404,   // lParam: the value; result: the previous value
    GSM_GETRANGE = 405, // result: lower in the high 16 bits, upper in the low 16 bits
    GSM_SETRANGE = 406, // lParam: lower in the low, upper in the high 16 bits (unsigned halves)
    GSM_RESERVED1 = 407,
    GSM_RESERVED2 = 408,
};

// The up and down buttons' IDs, and the game keys that press them.
inline constexpr int32_t GSPIN_ID_UP = 2;
inline constexpr int32_t GSPIN_ID_DOWN = 3;
inline constexpr intptr_t GSPIN_KEY_UP = GAME_KEY_UP;
inline constexpr intptr_t GSPIN_KEY_DOWN = GAME_KEY_DOWN;

intptr_t SpinProc(CGObject* pObject, int32_t nMessage, intptr_t wParam, intptr_t lParam);

class CGSpin : public CGObject {
public:
    // Value 0, range 0 to 0, the acceleration table (1, 1); the procedure is SpinProc.
    CGSpin();
    ~CGSpin() override;

    // Repeats the steps of a held button by the acceleration table; called every frame.
    void Update(int32_t nElapsed) override;

    // Clamps to the range; returns the previous value.
    int32_t SetPos(int32_t nValue);
    int32_t GetPos() const { return m_nValue; }
    // Throws "CGSpin::SetRange: nLower > nUpper"; the value is not re-clamped.
    void SetRange(int32_t nLower, int32_t nUpper);
    void GetRange(int32_t* pnLower, int32_t* pnUpper) const;
    // Copies the first min(count, table size) entries; returns how many (0 for a null buffer or
    // a count below 1).
    int32_t GetAccel(int32_t nCount, SPIN_ACCEL* pAccel) const;
    // Replaces the table: 1. Refused with 0, the table kept: null entries, a count below 1 or an
    // entry with increment 0 (the hold time divides by it).
    int32_t SetAccel(int32_t nCount, const SPIN_ACCEL* pAccel);
    int32_t GetAccelCount() const { return static_cast<int32_t>(m_Accel.size()); }
    // The spin's own focus among its buttons: 14 to the old one (wParam the new) and 13 to the
    // new one (wParam the old), each when they differ and it is non-null. Returns the previous.
    CGObject* SetFocus(CGObject* pChild);
    CGObject* GetFocusChild() const { return m_pFocus; }
    CGObject* GetPreviousFocusChild() const { return m_pPrevFocus; }

    // Sends GUIM_NOTIFY (GUIN_SPIN_STEP, value, delta) to the parent, when there is one.
    void NotifyStep(int32_t nDelta);
    // Drops focus pointers to buttons that are no longer children.
    void ForgetLostChildren();

protected:
    int32_t m_nValue = 0;
    int32_t m_nLower = 0;
    int32_t m_nUpper = 0;
    int32_t m_nUpHold = 0;
    int32_t m_nDownHold = 0;
    CVector_<SPIN_ACCEL> m_Accel;
    int32_t m_nUpIndex = 0;
    int32_t m_nDownIndex = 0;
    CGObject* m_pFocus = nullptr;     // not owned
    CGObject* m_pPrevFocus = nullptr; // not owned

private:
    void UpdateDirection(CGObject* pButton, int32_t& nHold, int32_t& nIndex, int32_t nSign,
                         int32_t nElapsed);
};
