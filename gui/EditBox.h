// CGEditBox: a single-line text entry. It draws its background picture, the caption rendered as
// a picture on it and, while it holds the keyboard focus, a blinking two-pixel caret. It edits
// the caption byte by byte and keeps double-byte characters whole, honours a length limit, a
// digits-only mode and a read-only mode, and tells its parent about every change with
// GUIM_COMMAND (code GUIN_EDIT_CHANGE).
//
// Class messages besides the gui messages 10 (set caption), 15 (key) and 17 (character):
//   GUIM_EDIT_SETCARET (302) wParam position; result (caret << 16) | caret
//   GUIM_EDIT_GETCARET (303) wParam, lParam int32_t* receiving the caret; result as 302
//   GUIM_EDIT_SETLIMIT (304) wParam the limit in bytes; result 0 (the caption is not shortened)
//   GUIM_EDIT_GETLIMIT (305) result the limit (0xFFFFFFFF: none)
//
// The limit never splits a double-byte character: a caption set through message 10 is cut at a
// character boundary, and a lead byte typed with one byte of room left is refused together with
// its trail byte. Characters are tested in this order: read-only (0), no service (not handled),
// Backspace, limit reached (0), digits only (0), carriage return or line feed without want-return
// (not handled), Escape (not handled); so a full or digits-only box answers 0 for Escape.
#pragma once

#include "gui/GObject.h"
#include "interfaces/GameKeys.h"

#include <cstdint>
#include <string>

// Edit box ---------------------------------------------------------------------------------------
inline constexpr int32_t GUIM_EDIT_SETCARET = 302;
inline constexpr int32_t GUIM_EDIT_GETCARET = 303;
inline constexpr int32_t GUIM_EDIT_SETLIMIT = 304;
inline constexpr int32_t GUIM_EDIT_GETLIMIT = 305;
inline constexpr int32_t GUIN_EDIT_CHANGE = 300;

class CGEditBox : public CGObject {
public:
    // Game key codes the edit box reads (wParam of GUIM_KEYDOWN).
    static constexpr int32_t KEY_END = GAME_KEY_END;
    static constexpr int32_t KEY_HOME = GAME_KEY_HOME;
    static constexpr int32_t KEY_LEFT = GAME_KEY_LEFT;
    static constexpr int32_t KEY_UP = GAME_KEY_UP;
    static constexpr int32_t KEY_RIGHT = GAME_KEY_RIGHT;
    static constexpr int32_t KEY_DOWN = GAME_KEY_DOWN;
    static constexpr int32_t KEY_INSERT = GAME_KEY_INSERT;
    static constexpr int32_t KEY_DELETE = GAME_KEY_DELETE;
    // Game character codes with a meaning of their own (wParam of GUIM_CHAR).
    static constexpr int32_t CHAR_BACKSPACE = GAME_CHAR_BACK;
    static constexpr int32_t CHAR_ESCAPE = GAME_CHAR_ESCAPE;

    CGEditBox();
    ~CGEditBox() override; // 0

    int32_t Blt(SCREEN_BUFFER* pSurface, int32_t nX, int32_t nY, int32_t nSrcX, int32_t nSrcY,
                int32_t nWidth, int32_t nHeight, uint8_t byAlpha,
                uint8_t byFlip) override; // 1
    // Advances the caret blink: one toggle per call once 500 ms have gathered.
    void Update(int32_t nElapsed) override;       // 2
    void OnFocus(CGObject* pLost) override;       // 5
    void OnKillFocus(CGObject* pGained) override; // 6
    // Renders the caption (UpdateText).
    void OnInit() override; // 20

    // Releases the text picture and renders the caption anew; an empty caption has none.
    void UpdateText();

    // Setters return the previous value.
    int32_t SetReadOnly(int32_t bReadOnly);
    int32_t IsReadOnly() const { return m_bReadOnly; }
    int32_t SetAlignment(int32_t nAlignment); // 0 left, 1 centred, 2 right
    int32_t GetAlignment() const { return m_nAlignment; }
    int32_t SetDigitsOnly(int32_t bDigitsOnly);
    int32_t IsDigitsOnly() const { return m_bDigitsOnly; }
    int32_t SetWantReturn(int32_t bWantReturn);
    int32_t IsWantReturn() const { return m_bWantReturn; }
    uint32_t SetLimit(uint32_t dwLimit);
    uint32_t GetLimit() const { return m_dwLimit; }
    int32_t GetCaret() const { return m_nCaret; }
    int32_t IsFocused() const { return m_bFocused; }
    uint32_t GetBlinkTime() const { return m_dwBlinkTime; }
    uint8_t IsCaretShown() const { return m_byCaretShown; }
    Handle__ GetTextGraphic() const { return m_hText; }

    // The class procedure.
    static intptr_t EditBoxProc(CGObject* pObject, int32_t nMessage, intptr_t wParam,
                                intptr_t lParam);

private:
    intptr_t OnSetCaption(const char* pszText);
    intptr_t OnKey(intptr_t wParam, intptr_t lParam);
    intptr_t OnChar(intptr_t wParam, intptr_t lParam);
    intptr_t CaretResult() const;
    // Bytes of the character that ends just before (starts at) the caret: 1 or 2.
    int32_t StepBack() const;
    int32_t StepForward() const;
    // Stores a new caption when it differs: UpdateText and the change notification.
    void Replace(const std::string& text);
    void NotifyChange();

    int32_t m_nCaret = 0;
    Handle__ m_hText{};
    int32_t m_bReadOnly = 0;
    int32_t m_bFocused = 0;
    uint32_t m_dwBlinkTime = 0;
    uint8_t m_byCaretShown = 1;
    int32_t m_nAlignment = 0;
    uint32_t m_dwLimit = 0xFFFFFFFFu;
    int32_t m_bDigitsOnly = 0;
    int32_t m_bWantReturn = 0;
    // Typing keeps double-byte characters whole at the limit: the lead byte typed last, waiting
    // for its trail byte, and a lead byte that was refused, whose trail byte is refused too.
    int32_t m_nPendingLead = -1;
    int32_t m_nRefusedLead = -1;
};
