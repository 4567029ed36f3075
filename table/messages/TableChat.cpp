// Chat, notices, phrases, events, tones, tempers, pauses and automatic play.
#include "table/messages/Handlers.h"
#include "table/messages/MessageSupport.h"

#include "gui/Gui.h"
#include "interfaces/MJService.h"
#include "table/ZarnGlobals.h"
#include "table/protocol/ProtocolCodes.h"

#include <string>

namespace {

// Indexed by voice, tone and use: the first text is the greeting of OnPhrase, the second the line
// of OnTone. Voice 1 with tone 2 gives 319 and 320. The voice index comes from VoiceOfUser and has
// to be 0 or 1.
constexpr int kTextGreetingAndTone[2][4][2] = {
    {{223, 224}, {225, 226}, {228, 227}, {229, 231}},
    {{230, 233}, {232, 234}, {319, 320}, {321, 322}},
};
constexpr int kTextLimitOut = 250;
constexpr int kTextFlood = 252;
// The phrase code is added to this number, so codes 0-127 use texts 78-205.
constexpr int kTextPhraseFirst = 78;
constexpr int kTextNotice = 241;
constexpr int kTextOn = 219;
constexpr int kTextOff = 220;
constexpr int kTextAuto = 221;
constexpr int kTextPause = 222;
constexpr uint32_t kPhraseBurstMs = 1000;
constexpr uint32_t kPhraseSilenceMs = 10000;

// The user of the player with the play order, or null with the log line.
USER* UserOfOrder(CZarn& game, int32_t nOrder, const char* pszLine)
{
    PLAYER* pPlayer = game.QueryPlayerByWind(nOrder);
    USER* pUser = game.QueryUser(pPlayer->m_strAccount.GetString());
    // The line passed in must hold exactly one %s, which takes the account.
    if (!pUser) DropMessage(pszLine, pPlayer->m_strAccount.GetString());
    return pUser;
}

// Keeps the tone usable as a table index; the user must not be null.
int32_t ToneOf(const USER* pUser)
{
    return pUser->nTone >= 0 && pUser->nTone <= 3 ? pUser->nTone : 0;
}

// 201 and 202: an on or off flag and the order of the seat.
bool PopSwitch(CZarn& game, CMessageReader& reader, int32_t nCode, int32_t* pbOn, int32_t* pnSeat)
{
    // Any integer passes here; OnAuto and OnPause take 1 as on and everything else as off.
    if (!reader.PopInt32(pbOn)) {
        DropMessage("code %d without its switch, dropped", nCode);
        return false;
    }
    *pnSeat = PopOrderSeat(game, reader, nCode);
    return *pnSeat >= 0 && AtEnd(reader, nCode);
}

} // namespace

void OnChat(CZarn& game, CMessageReader& reader)
{
    char szAccount[USER_ACCOUNT_SIZE];
    char szText[MESSAGE_TEXT_SIZE];
    if (reader.PopString(szAccount, sizeof szAccount) <= 0)
        return DropMessage("SC_CHAT format error(account)!");
    reader.PopRest(szText, sizeof szText);
    USER* pUser = game.QueryUser(szAccount);
    if (!pUser) return DropMessage("SC_CHAT User %s not exist!", szAccount);
    // Chat of an ignored user ends here without a log line, before both the bubble and the
    // history.
    if (pUser->bIgnored) return;
    const int32_t nSeat = game.QuerySeat(szAccount);
    // A chatting user without a seat gets no bubble, but the line still goes to the history. The
    // bubble receives a pointer to the local buffer, which is gone once this handler returns.
    if (nSeat >= 0 && g_bChatBubble == 1)
        RefreshSeat(game, nSeat, REFRESH_CHAT_BUBBLE, reinterpret_cast<intptr_t>(szText));
    const std::string line = std::string("[") + pUser->szNickname + "]:" + szText;
    const uint16_t wWhite = game.m_pIService ? game.m_pIService->MakeColor(255, 255, 255) : 0;
    game.AddMessageHistroy(line.c_str(), wWhite);
}

void OnSystemMessage(CZarn& game, CMessageReader& reader)
{
    int32_t nColour = 0;
    char szText[MESSAGE_TEXT_SIZE];
    if (!reader.PopInt32(&nColour)) return DropMessage("code 155 without its colour, dropped");
    reader.PopRest(szText, sizeof szText);
    // Numbers other than 1, 2 and 3 all show in red, so an unknown colour does not drop the
    // message.
    const HISTORY_COLOUR eColour = nColour == 1   ? HISTORY_WHITE
                                   : nColour == 2 ? HISTORY_GREEN
                                   : nColour == 3 ? HISTORY_YELLOW
                                                  : HISTORY_RED;
    AddHistoryLine(game, szText, eColour);
}

void OnLimitOut(CZarn& game, CMessageReader& reader)
{
    char szAccount[USER_ACCOUNT_SIZE];
    if (reader.PopString(szAccount, sizeof szAccount) <= 0)
        return DropMessage("SC_LIMITOUT format error(text)!");
    USER* pUser = game.QueryUser(szAccount);
    // An account that is no longer known still gives a line, with an empty name in it.
    AddHistoryLine(game,
                   FillText(NumberedText(game, kTextLimitOut), {pUser ? pUser->szNickname : ""}),
                   HISTORY_LIGHT_GREEN);
}

void OnKickOut(CZarn& game, CMessageReader& reader)
{
    char szText[MESSAGE_TEXT_SIZE];
    // The text is read only to check that it is there; it is not shown. The answer acknowledges
    // code 168, and a message without text is not acknowledged.
    if (reader.PopString(szText, sizeof szText) <= 0)
        return DropMessage("SC_KICKOUT format error(text)!");
    game.SendRequest("%d %d %d", CATEGORY_GAME, CS_ACKNOWLEDGE, 168);
}

// Kind 1 is a greeting, spoken in the user's present tone and outside the burst count. Kind 0
// carries a phrase code, which passes the burst count of the seat and sets the user's tone.
void OnPhrase(CZarn& game, CMessageReader& reader)
{
    int32_t nKind = 0, nOrder = 0;
    if (!PopInRange(reader, &nKind, 0, 1, 203, "kind")) return;
    if (!PopInRange(reader, &nOrder, 0, 3, 203, "order")) return;
    const int32_t nSeat = game.Sequence2Seat(nOrder);
    if (nSeat < 0) return DropMessage("code 203 order %d has no seat, dropped", nOrder);
    USER* pUser = UserOfOrder(game, nOrder, "SC_PHRASE QueryUser(%s) fail!");
    if (!pUser) return;
    const int32_t nVoice = VoiceOfUser(pUser);
    if (nKind == 1) {
        if (!AtEnd(reader, 203)) return;
        const std::string text = NumberedText(game, kTextGreetingAndTone[nVoice][ToneOf(pUser)][0]);
        if (g_bChatBubble == 1)
            RefreshSeat(game, nSeat, REFRESH_CHAT_BUBBLE, reinterpret_cast<intptr_t>(text.c_str()));
        // The greeting follows the sound effect switch, while the phrases below follow the speech
        // switch.
        if (g_bSoundEffect == 1 && game.m_pIService)
            game.m_pIService->PlaySpeech(nVoice, ToneOf(pUser), 39);
        return;
    }
    // A phrase code: voice c / 64, tone (c mod 64) / 16, group (c mod 16) / 4, index c mod 4.
    int32_t nPhrase = 0;
    if (!PopInRange(reader, &nPhrase, 0, 127, 203, "phrase")) return;
    if (!AtEnd(reader, 203)) return;
    PLAYER& player = game.m_aryPlayer[nSeat];
    const uint32_t dwNow = guiGetTickCount();
    // The count restarts when at least a second has passed since the stored tick. During a silence
    // that tick lies in the future: silenced at 5000, it is 15000, and a phrase at 6000 gives a
    // huge unsigned difference but a negative signed one. The second test therefore keeps the
    // count from restarting.
    if (dwNow - player.m_dwLastPhraseTick >= kPhraseBurstMs &&
        static_cast<int32_t>(dwNow - player.m_dwLastPhraseTick) >= 0)
        player.m_nPhraseBurstCount = 0;
    else
        ++player.m_nPhraseBurstCount;
    if (player.m_nPhraseBurstCount == 2) {
        // The third phrase of a burst silences the seat for ten seconds.
        player.m_dwLastPhraseTick = dwNow + kPhraseSilenceMs;
        AddHistoryLine(game, FillText(NumberedText(game, kTextFlood), {pUser->szNickname, "10"}),
                       HISTORY_WHITE);
    } else if (player.m_nPhraseBurstCount < 2) {
        // Code 93 gives voice 1, tone 1, group 3 and index 1, so text 171 is shown and speech 43 +
        // 12 + 1 = 56 is played.
        const int32_t nCodeVoice = nPhrase / 64, nTone = (nPhrase % 64) / 16,
                      nGroup = (nPhrase % 16) / 4;
        const int32_t nIndex = nPhrase % 4;
        // Stored even for an ignored user, since later greetings and speech of this user read it.
        pUser->nTone = nTone;
        if (!pUser->bIgnored) {
            const std::string text = NumberedText(game, kTextPhraseFirst + nPhrase);
            if (g_bChatBubble == 1)
                RefreshSeat(game, nSeat, REFRESH_CHAT_BUBBLE,
                            reinterpret_cast<intptr_t>(text.c_str()));
            if (g_bSpeechEffect == 1 && game.m_pIService)
                game.m_pIService->PlaySpeech(nCodeVoice, nTone, 43 + 4 * nGroup + nIndex);
        }
    }
    // Moves the tick forward only, so a phrase during the silence does not shorten it. Once the
    // silence is over, each phrase sets the tick again: after a tick of 15000, one at 15500 is
    // still swallowed and the next needs a full second's gap.
    if (static_cast<int32_t>(player.m_dwLastPhraseTick - dwNow) < 0)
        player.m_dwLastPhraseTick = dwNow;
}

void OnEvent(CZarn& game, CMessageReader& reader)
{
    int32_t nEvent = 0, nOrder = 0;
    if (!PopInRange(reader, &nEvent, 0, 11, 204, "event")) return;
    if (!PopInRange(reader, &nOrder, 0, 3, 204, "order")) return;
    if (!AtEnd(reader, 204)) return;
    // The user is looked up only as a check; without one there is neither animation nor sound.
    if (!UserOfOrder(game, nOrder, "SC_EVENT QueryUser(%s) fail!")) return;
    if (g_bFunnyAnimation == 1)
        RefreshSeat(game, game.Sequence2Seat(nOrder), REFRESH_EVENT, nEvent);
    // Events 0-10 play effects 9-19. Event 11 would land on 20, which OnTemper plays, so it has
    // its own number.
    PlayEffect(game, nEvent == 11 ? 26 : 9 + nEvent);
}

void OnTone(CZarn& game, CMessageReader& reader)
{
    char szAccount[USER_ACCOUNT_SIZE];
    int32_t nTone = 0;
    if (reader.PopString(szAccount, sizeof szAccount) <= 0)
        return DropMessage("SC_TONE format error(account)!");
    if (!PopInRange(reader, &nTone, 0, 3, 205, "tone")) return;
    if (!AtEnd(reader, 205)) return;
    USER* pUser = game.QueryUser(szAccount);
    if (!pUser) return DropMessage("SC_TONE QueryUser(%s) fail!", szAccount);
    // The tone is kept for any known user, but only the chief's change is shown and spoken.
    pUser->nTone = nTone;
    if (!(game.m_szChief == szAccount)) return;
    // Only logged, without a return: VoiceOfUser gives voice 0 when there is no record, so the
    // line is still shown and spoken.
    if (!pUser->HasRecord())
        DropMessage("SC_TONE pUser->vRecord.Size_()=%d", pUser->vRecord.Size_());
    const int32_t nVoice = VoiceOfUser(pUser);
    const std::string text = NumberedText(game, kTextGreetingAndTone[nVoice][nTone][1]);
    if (g_bChatBubble == 1)
        RefreshSeat(game, game.QuerySeat(szAccount), REFRESH_CHAT_BUBBLE,
                    reinterpret_cast<intptr_t>(text.c_str()));
    if (g_bSoundEffect == 1 && game.m_pIService) game.m_pIService->PlaySpeech(nVoice, nTone, 40);
}

// The text is the rest of the message, so there is no check for its end. It goes to the seat panel
// as the second value, a pointer valid only during this call.
void OnTemper(CZarn& game, CMessageReader& reader)
{
    int32_t nNumber = 0;
    if (!reader.PopInt32(&nNumber)) return DropMessage("code 217 without its number, dropped");
    const int32_t nSeat = PopOrderSeat(game, reader, 217);
    if (nSeat < 0) return;
    char szText[MESSAGE_TEXT_SIZE];
    reader.PopRest(szText, sizeof szText);
    RefreshSeat(game, nSeat, REFRESH_TEMPER, nNumber, reinterpret_cast<intptr_t>(szText));
    PlayEffect(game, 20);
}

// Reads no fields; the line is a fixed numbered text.
void OnNotice(CZarn& game, CMessageReader& reader)
{
    AddHistoryLine(game, NumberedText(game, kTextNotice), HISTORY_GREEN);
}

void OnAuto(CZarn& game, CMessageReader& reader)
{
    int32_t bOn = 0, nSeat = -1;
    if (!PopSwitch(game, reader, 201, &bOn, &nSeat)) return;
    PLAYER& player = game.m_aryPlayer[nSeat];
    USER* pUser = game.QueryUser(player.m_strAccount.GetString());
    if (!pUser) return DropMessage("SC_AUTO QueryUser(%s) fail!", player.m_strAccount.GetString());
    player.m_bAuto = bOn == 1 ? 1 : 0;
    // The button belongs to the local player, so it follows only seat 0, and only in table mode 0.
    // Other seats change their flag and the history line.
    if (nSeat == 0 && game.m_eTableMode == 0) {
        game.SetOptionButtonState(2415, player.m_bAuto);
        guiSetFocus(nullptr);
    }
    AddHistoryLine(game,
                   std::string(pUser->szNickname) + " " +
                       NumberedText(game, player.m_bAuto ? kTextOn : kTextOff) +
                       NumberedText(game, kTextAuto),
                   HISTORY_WHITE);
}

// Every seat gets its flag, panel refresh, history line and speech. Seat 0, the local player, also
// has its controls locked on a pause and given back on a resume.
void OnPause(CZarn& game, CMessageReader& reader)
{
    int32_t bOn = 0, nSeat = -1;
    if (!PopSwitch(game, reader, 202, &bOn, &nSeat)) return;
    PLAYER& player = game.m_aryPlayer[nSeat];
    USER* pUser = game.QueryUser(player.m_strAccount.GetString());
    if (!pUser) return DropMessage("SC_PAUSE QueryUser(%s) fail!", player.m_strAccount.GetString());
    player.m_bPause = bOn == 1 ? 1 : 0;
    RefreshSeat(game, nSeat, REFRESH_PANEL);
    if (nSeat == 0) {
        if (player.m_bPause) {
            game.EnableActiveDrawButton(0);
            game.EnableDiscard(0);
            // Counted here and tested on the resume below: with a count above 0 the pause button
            // stays disabled after play goes on.
            ++game.m_nPauseCount;
            game.EnableOptionButton_Pause(0);
        } else {
            game.EnableActiveDrawButton(1);
            // Bit 0 is the discard option, so the hand opens for a discard only if the server's
            // offer includes one; resuming alone gives no right to discard.
            if (game.m_dwOptionFunctions & 0x1) game.EnableDiscard(1);
            game.EnableOptionButton_Pause(game.m_nPauseCount > 0 ? 0 : 1);
            // The countdown starts anew from the table's setting, not from the time left at the
            // pause.
            game.StartGameSettingInfoCountDown(g_GameSetting.wCountDown);
        }
    }
    AddHistoryLine(game,
                   std::string(pUser->szNickname) + " " +
                       NumberedText(game, player.m_bPause ? kTextOn : kTextOff) +
                       NumberedText(game, kTextPause),
                   HISTORY_WHITE);
    SpeakPhrase(game, pUser, player.m_bPause ? 41 : 40);
}
