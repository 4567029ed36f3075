// The option bar: the chat line and its history, the Function, Query, Effect and Speech buttons,
// the Auto and Pause buttons and the button of the temper page.
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/EditBox.h"
#include "gui/Gui.h"
#include "gui/ListBox.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"

#include <cstring>

namespace {

enum OPTION_BAR_CONTROL : int32_t {
    IDC_HISTORY_UP = 2407,
    IDC_HISTORY_DOWN = 2408,
    IDC_CHAT_LINE = 2409,
    IDC_BAR_BACK = 2410,
    IDC_OPTION_FUNCTION = 2411,
    IDC_OPTION_QUERY = 2412,
    IDC_OPTION_EFFECT = 2413,
    IDC_OPTION_SPEECH = 2414,
    IDC_OPTION_AUTO = 2415,
    IDC_OPTION_PAUSE = 2416,
    IDC_HISTORY = 2417,
    IDC_OPEN_TEMPER = 2732,
};
constexpr int32_t IDC_TEMPER = 2733;
// Serves both as the edit box's limit and as the length that triggers sending. If the limit were
// set lower, typing could never reach the length that sends the line.
constexpr int32_t CHAT_LINE_LIMIT = 35;
constexpr int32_t NOTIFY_CHAT_FOCUS = 15;
constexpr int32_t BUTTON_SET_STATE = 201;
enum GAME_KEY : int32_t {
    KEY_PAGE_UP = 27,
    KEY_PAGE_DOWN = 28,
    KEY_ARROW_FIRST = 31,
    KEY_ARROW_LAST = 34
};

// Gives null when there is no dialog or its parent is not a CZarn, so callers test the result
// before using it.
CZarn* GameOf(CGObject* pDialog)
{
    return pDialog ? dynamic_cast<CZarn*>(pDialog->GetParent()) : nullptr;
}

// The chat line read; a full line is sent at once and the line emptied.
void OnChatChanged(CGObject* pDialog)
{
    char szLine[4096] = {};
    guiSendDlgItemMessage(pDialog, IDC_CHAT_LINE, GUIM_GETTEXT, sizeof szLine,
                          reinterpret_cast<intptr_t>(szLine));
    // The last byte is forced to zero so that strlen stops within the buffer whatever the control
    // wrote.
    szLine[sizeof szLine - 1] = '\0';
    // The length is counted in bytes: 34 leaves the line for more typing, 35 sends it.
    if (static_cast<int32_t>(std::strlen(szLine)) < CHAT_LINE_LIMIT) return;
    // The text to send is already in szLine, so the control can be emptied first. Should that
    // raise another change notice, it finds length 0 and returns without sending twice.
    guiSendDlgItemMessage(pDialog, IDC_CHAT_LINE, GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>(""));
    if (CZarn* pGame = GameOf(pDialog)) pGame->SendChatLine(szLine);
}

// Serves both real control messages and the page keys, which OptionProc turns into clicks. A
// return of 1 marks the command as handled, even when there is no game to pass it to.
intptr_t OnCommand(CGObject* pDialog, intptr_t wParam)
{
    const int32_t nID = GUI_COMMAND_ID(wParam);
    const int32_t nCode = GUI_COMMAND_CODE(wParam);
    CZarn* pGame = GameOf(pDialog);
    switch (nID) {
    case IDC_HISTORY_UP:
    case IDC_HISTORY_DOWN:
        // Only a click scrolls, by one line each time; other notices from the two arrows are
        // accepted without effect.
        if (nCode == GUIN_CLICKED)
            guiSendDlgItemMessage(
                pDialog, IDC_HISTORY, GUIM_LB_SCROLL,
                nID == IDC_HISTORY_UP ? GUI_LB_SCROLL_LINEUP : GUI_LB_SCROLL_LINEDOWN, 0);
        return 1;
    case IDC_CHAT_LINE:
        if (nCode == GUIN_EDIT_CHANGE) OnChatChanged(pDialog);
        return 1;
    case IDC_OPTION_FUNCTION:
        if (pGame) pGame->OptionFunctionClicked();
        return 1;
    case IDC_OPTION_QUERY:
        if (pGame) pGame->OptionQueryClicked();
        return 1;
    case IDC_OPTION_EFFECT:
        if (pGame) pGame->OptionEffectClicked();
        return 1;
    case IDC_OPTION_SPEECH:
        if (pGame) pGame->OptionSpeechClicked();
        return 1;
    case IDC_OPTION_AUTO:
        // The button's state is set before the request goes out, so the display does not wait for
        // the server's answer. Pause below works the same way.
        guiSendDlgItemMessage(pDialog, IDC_OPTION_AUTO, BUTTON_SET_STATE, 1, 0);
        if (pGame) pGame->RequestServerTakeOver();
        return 1;
    case IDC_OPTION_PAUSE:
        guiSendDlgItemMessage(pDialog, IDC_OPTION_PAUSE, BUTTON_SET_STATE, 1, 0);
        if (pGame) pGame->RequestPauseGame();
        return 1;
    case IDC_OPEN_TEMPER:
        // Creation can fail, so the page is shown only when a dialog came back. The focus call
        // after it runs in either case.
        if (CGObject* pTemper = guiCreateDialog(IDC_TEMPER, pDialog, TemperProc)) pTemper->Show(1);
        guiSetFocus(nullptr);
        return 1;
    case IDC_BAR_BACK:
        return 1;
    default:
        return GUI_NOT_HANDLED;
    }
}

} // namespace

// Sends each message to its handler and logs any exception with the message's arguments before
// passing it on.
intptr_t OptionProc(CGObject* pDialog, int32_t nMessage, intptr_t wParam, intptr_t lParam)
{
    try {
        switch (nMessage) {
        case GUIM_INITDIALOG:
            // Function, Auto and Pause start disabled; the other buttons keep the state they were
            // created with.
            for (int32_t nID : {IDC_OPTION_FUNCTION, IDC_OPTION_AUTO, IDC_OPTION_PAUSE})
                guiEnableWindow(guiGetDlgItem(pDialog, nID), 0);
            guiSendDlgItemMessage(pDialog, IDC_CHAT_LINE, GUIM_EDIT_SETLIMIT, CHAT_LINE_LIMIT, 0);
            return 1;
        case GUIM_COMMAND:
            return OnCommand(pDialog, wParam);
        case GUIM_KEYDOWN:
            if (wParam == KEY_PAGE_UP || wParam == KEY_PAGE_DOWN) {
                const int32_t nButton = wParam == KEY_PAGE_UP ? IDC_HISTORY_UP : IDC_HISTORY_DOWN;
                // The page keys are packed as a click on the matching arrow, so keyboard and mouse
                // share one scrolling path. Each press therefore moves the history by one line,
                // not a page.
                return OnCommand(pDialog, GUI_MAKECOMMAND(nButton, GUIN_CLICKED));
            }
            // Keys 31 to 34 are reported as handled here and again on release, so neither half of
            // the keystroke is passed on as unhandled.
            if (wParam >= KEY_ARROW_FIRST && wParam <= KEY_ARROW_LAST) return 1;
            return GUI_NOT_HANDLED;
        case GUIM_KEYUP:
            if (wParam >= KEY_ARROW_FIRST && wParam <= KEY_ARROW_LAST) return 1;
            return GUI_NOT_HANDLED;
        case GUIM_NOTIFY: {
            auto* pNotify = reinterpret_cast<GUI_NOTIFY*>(lParam);
            // The focus moves only for this notice from the game's root, and a null lParam is
            // tested before its code is read. The message is still returned as not handled after
            // the focus has moved.
            if (wParam == ZARN_ROOT_ID && pNotify && pNotify->nCode == NOTIFY_CHAT_FOCUS)
                if (auto* pBar = dynamic_cast<CGDialog*>(pDialog))
                    pBar->SetFocus(guiGetDlgItem(pDialog, IDC_CHAT_LINE));
            return GUI_NOT_HANDLED;
        }
        default:
            return GUI_NOT_HANDLED;
        }
    } catch (const CTextException&) {
        ClientLogPrintf("OptionProc(%p, %d, %d, %d) catch exception!", static_cast<void*>(pDialog),
                        nMessage, static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
        // Logging does not end the exception: it is thrown again, so the caller still has to deal
        // with it.
        throw;
    } catch (...) {
        ClientLogPrintf("OptionProc(%p, %d, %d, %d) catch unknow exception!",
                        static_cast<void*>(pDialog), nMessage, static_cast<int32_t>(wParam),
                        static_cast<int32_t>(lParam));
        throw;
    }
}
