/*
 * Shared steps for the handlers of server messages. The pop helpers read one field after another
 * from the reader, check it and report failure by their result, and the handler then returns, so a
 * bad message goes no further. The other helpers put numbered texts into history lines, play
 * sounds and speech according to the global switches, and send refresh notices to the widgets.
 * Nearly all state lives in the game object passed in, and the sound helpers do nothing when it
 * has no service.
 */
#include "table/messages/MessageSupport.h"

#include "foundation/LogForward.h"
#include "gui/Gui.h"
#include "gui/GuiTypes.h"
#include "interfaces/MJService.h"
#include "table/ZarnGlobals.h"
#include "table/model/Wall.h"
#include "table/protocol/MessageReader.h"
#include "table/protocol/ProtocolCodes.h"
#include "table/protocol/ProtocolText.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The numbered text of the zone whose room plays music 1.
constexpr int kTextMusicZone = 19;

} // namespace

// Only writes the log line; the caller has to return by itself. Text beyond 1023 characters is cut
// by vsnprintf.
void DropMessage(const char* pszFormat, ...)
{
    char szText[1024];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(szText, sizeof szText, pszFormat, args);
    va_end(args);
    ClientLogPrintf("CZarn::MessageEvent: %s", szText);
}

// Stops at the first missing field, so on failure the values before it are already overwritten.
bool PopInts(CMessageReader& reader, int32_t* pnValues, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        if (!reader.PopInt32(&pnValues[i])) return false;
    return true;
}

// The value is stored before the range check, so after a false result the caller's variable may
// hold the out-of-range number and must not be used.
bool PopInRange(CMessageReader& reader, int32_t* pnValue, int32_t nLow, int32_t nHigh,
                int32_t nCode, const char* pszField)
{
    if (!reader.PopInt32(pnValue)) {
        DropMessage("code %d without %s, dropped", nCode, pszField);
        return false;
    }
    if (*pnValue < nLow || *pnValue > nHigh) {
        DropMessage("code %d %s=%d out of range, dropped", nCode, pszField, *pnValue);
        return false;
    }
    return true;
}

bool PopTile(CMessageReader& reader, int32_t* pnCode, int32_t nCode)
{
    if (!reader.PopInt32(pnCode)) {
        DropMessage("code %d without its tile, dropped", nCode);
        return false;
    }
    if (CodeToKind(*pnCode) < 1) {
        DropMessage("code %d tile %d is no tile, dropped", nCode, *pnCode);
        return false;
    }
    return true;
}

// Both failures are logged here, so a caller only tests for a negative seat and returns without a
// second log line.
int32_t PopOrderSeat(CZarn& game, CMessageReader& reader, int32_t nCode)
{
    int32_t nOrder = 0;
    if (!PopInRange(reader, &nOrder, 0, 3, nCode, "order")) return -1;
    const int32_t nSeat = game.Sequence2Seat(nOrder);
    if (nSeat < 0) DropMessage("code %d order %d has no seat, dropped", nCode, nOrder);
    return nSeat;
}

// Call it after the last expected field and before the message changes any state, so that an
// overlong message leaves nothing half done.
bool AtEnd(CMessageReader& reader, int32_t nCode)
{
    if (!reader.HasMore()) return true;
    DropMessage("code %d with fields past its end, dropped", nCode);
    return false;
}

std::string FillText(const std::string& strFormat, std::initializer_list<std::string> words)
{
    std::string out;
    auto word = words.begin();
    for (size_t i = 0; i < strFormat.size(); ++i) {
        // Only %s and %d are placeholders, and both take the next word as it is. "%s: %d, 5%" with
        // the one word "Ann" gives "Ann: , 5%": a placeholder without a word vanishes, a lone %
        // stays, and surplus words are ignored.
        if (strFormat[i] == '%' && i + 1 < strFormat.size() &&
            (strFormat[i + 1] == 's' || strFormat[i + 1] == 'd')) {
            if (word != words.end()) out += *word++;
            ++i;
            continue;
        }
        out += strFormat[i];
    }
    return out;
}

std::string NumberedText(CZarn& game, int nID) { return LoadNumberedText(game.m_pIService, nID); }

void AddHistoryLine(CZarn& game, const std::string& strBody, uint8_t byRed, uint8_t byGreen,
                    uint8_t byBlue)
{
    const std::string line = "[" + NumberedText(game, TEXT_SYSTEM_PREFIX) + "]:" + strBody;
    // Without the service there is nothing to make a colour with, so the line is added with colour
    // 0.
    const uint16_t wColour =
        game.m_pIService ? game.m_pIService->MakeColor(byRed, byGreen, byBlue) : 0;
    game.AddMessageHistroy(line.c_str(), wColour);
}

void AddHistoryLine(CZarn& game, const std::string& strBody, HISTORY_COLOUR eColour)
{
    switch (eColour) {
    case HISTORY_WHITE:
        AddHistoryLine(game, strBody, 255, 255, 255);
        break;
    case HISTORY_GREEN:
        AddHistoryLine(game, strBody, 0, 220, 0);
        break;
    case HISTORY_LIGHT_GREEN:
        AddHistoryLine(game, strBody, 0, 240, 0);
        break;
    case HISTORY_YELLOW:
        AddHistoryLine(game, strBody, 245, 242, 15);
        break;
    default:
        AddHistoryLine(game, strBody, 255, 0, 0);
        break;
    }
}

void PlayEffect(CZarn& game, int nEffect)
{
    if (g_bSoundEffect == 1 && game.m_pIService) game.m_pIService->PlaySoundEffect(nEffect);
}

int32_t VoiceOfUser(const USER* pUser)
{
    if (!pUser || !pUser->HasRecord()) return 0;
    return CZarn::VoiceOfCharacter(pUser->vRecord[DB_CHARACTER]);
}

void SpeakPhrase(CZarn& game, const USER* pUser, int nPhrase)
{
    if (g_bSpeechEffect != 1 || !game.m_pIService) return;
    // A null user or a tone outside 0-3 speaks with tone 0; VoiceOfUser likewise gives voice 0 for
    // a null user.
    const int32_t nTone = pUser && pUser->nTone >= 0 && pUser->nTone <= 3 ? pUser->nTone : 0;
    game.m_pIService->PlaySpeech(VoiceOfUser(pUser), nTone, nPhrase);
}

void StopMusic(CZarn& game)
{
    if (IsValidHandle(game.m_hBGM)) {
        if (game.m_pIService) game.m_pIService->ReleaseSound(game.m_hBGM);
        // Cleared even without a service, so the same handle is not released a second time.
        game.m_hBGM = Handle__{};
    }
}

void RestartMusic(CZarn& game, int nMusic)
{
    // Runs before the switch is tested, so a call with music turned off still silences what was
    // playing.
    StopMusic(game);
    if (g_bBGM != 1 || !game.m_pIService) return;
    if (nMusic < 0) nMusic = g_strZoneName == NumberedText(game, kTextMusicZone).c_str() ? 1 : 0;
    game.m_hBGM = game.m_pIService->PlayBGM(nMusic);
}

void SendRefresh(CZarn& game, CGObject* pTarget, int32_t nKind, intptr_t nValue, intptr_t nValue2)
{
    if (!pTarget) return;
    // The notice lives on this stack frame and is passed by address, so the receiver may use it
    // only until this function returns.
    GUI_NOTIFY notify{&game, ZARN_ROOT_ID, nKind, nValue, nValue2};
    guiSendMessage(pTarget, GUIM_NOTIFY, ZARN_ROOT_ID, reinterpret_cast<intptr_t>(&notify));
}

void RefreshSeat(CZarn& game, int32_t nSeat, int32_t nKind, intptr_t nValue, intptr_t nValue2)
{
    // Lets callers pass a seat lookup's -1 unchecked, as OnTone does for a user without a seat.
    if (nSeat < 0 || nSeat >= PLAYER_SEAT_COUNT) return;
    SendRefresh(game, game.m_aryPlayer[nSeat].m_pSeatPanel, nKind, nValue, nValue2);
}

void RefreshAllSeats(CZarn& game, int32_t nKind)
{
    for (int32_t nSeat = 0; nSeat < PLAYER_SEAT_COUNT; ++nSeat) RefreshSeat(game, nSeat, nKind);
}
