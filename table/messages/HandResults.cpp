// The win, the end of a hand, its scoring, money and results, and the wind notice.
#include "table/messages/Handlers.h"
#include "table/messages/MessageSupport.h"
#include "table/messages/ResultRecords.h"

#include "interfaces/MJService.h"
#include "table/model/Hand.h"

#include <string>

namespace {

// Applies the server's messages that close a hand to the table, the user records and the result
// globals. The numeric handlers read their fields to the end and check them before changing state,
// so a dropped message leaves the table as it was. OnWin settles who won and how, OnHandEnd and
// OnScoringItems fill the globals for the result display, and OnMoney books the amounts and opens
// the money result. OnResult does the same for a whole cycle. Amounts arrive by play order, so
// SeatsOfAllOrders first turns orders into seats.
constexpr int kTextWinOnDiscard = 47;
constexpr int kTextWinSelfDrawn = 48;
constexpr int kTextWindNames = 50;
// Paired by index with kHandEndReason: reason 0 gives text 54, 77 gives 55, up to 80 giving 58. A
// new reason needs an entry in both arrays and a higher bound in the loop of OnHandEnd.
constexpr int kTextHandEnd[] = {54, 55, 56, 57, 58};
constexpr int kHandEndReason[] = {0, 77, 78, 79, 80};
constexpr int kTextRunKind3 = 74;
constexpr int kTextRunKind4 = 75;
constexpr int kTextWindNotice = 241;
constexpr int kTextYourWind = 311;
constexpr int kPhraseWin1 = 37;
constexpr int kPhraseWin2 = 38;
constexpr int kEffectHandEnd = 1;
// The win's sound.
constexpr int kEffectWin = 8;

// The seats of orders 0-3: all four must be seated.
bool SeatsOfAllOrders(CZarn& game, int32_t nCode, int32_t* pnSeats)
{
    // pnSeats must have room for PLAYER_SEAT_COUNT entries. On false it may be partly filled, so
    // callers leave without using it.
    for (int32_t nOrder = 0; nOrder < PLAYER_SEAT_COUNT; ++nOrder) {
        pnSeats[nOrder] = game.Sequence2Seat(nOrder);
        if (pnSeats[nOrder] < 0) {
            const char* pszAccount = game.QueryPlayerByWind(nOrder)->m_strAccount.GetString();
            DropMessage(nCode == 198 ? "SC_MONEY %s's seat not found!"
                                     : "SC_RESULT %s's user information not found!",
                        pszAccount);
            return false;
        }
    }
    return true;
}

} // namespace

// The kind of win is not in the message; it is derived from m_nLastDiscardSeat. If seat 2 has just
// discarded and seat 1 wins, the win is on the discard. If seat 2 then draws, OnDrawTile has set
// the field to -1, and a win of seat 2 in its own turn is self-drawn.
void OnWin(CZarn& game, CMessageReader& reader)
{
    const int32_t nSeat = PopOrderSeat(game, reader, 195);
    if (nSeat < 0) return;
    int32_t nTile = 0;
    if (!PopTile(reader, &nTile, 195) || !AtEnd(reader, 195)) return;
    // A win on a discard when the last tile event was another seat's discard: the discard leaves
    // its place and joins the winner's hand. Otherwise the win is self-drawn and the tile is in
    // the winner's hand already.
    const bool bOnDiscard = game.m_nLastDiscardSeat >= 0 && game.m_nLastDiscardSeat != nSeat;
    if (bOnDiscard && game.GetLastDiscard() != nTile)
        return DropMessage("code 195 wins on %d while the last discard is %d, dropped", nTile,
                           game.GetLastDiscard());
    if (!bOnDiscard && nSeat != game.m_nTurnSeat)
        return DropMessage("code 195 self-drawn win of seat %d out of its turn, dropped", nSeat);
    // Just the local hand in table mode 0 is known by code; hidden hands hold placeholders, so
    // looking for the tile there would reject valid wins.
    if (!bOnDiscard && nSeat == 0 && game.m_eTableMode == 0 &&
        FindInPlayerHand(game.m_aryPlayer[0], nTile) < 0)
        return DropMessage("code 195 self-drawn win on %d not in the hand, dropped", nTile);
    game.m_ePhase = 2;
    PLAYER& winner = game.m_aryPlayer[nSeat];
    if (bOnDiscard) {
        game.TakeBackLastDiscard();
        // After the take-back the count is the index of the place just vacated, so this redraws it
        // without the tile.
        game.DrawDiscardPlace(game.m_nDiscardCount);
        game.AddToPrivateHand(nSeat, nTile);
    }
    // Cleared after bOnDiscard was computed from it; the rest of the function relies on that flag.
    game.m_nLastDiscardSeat = -1;
    g_nWinnerSeat = nSeat;
    g_nWinKind = bOnDiscard ? WIN_KIND_DISCARD : WIN_KIND_SELF_DRAWN;
    g_nWinningTile = nTile;
    game.DrawPrivateHandOpen(nSeat);
    const std::string strWinner = winner.m_strNickname.GetString();
    if (bOnDiscard) {
        // The second name comes from the turn seat, as the discard seat is already reset. Without
        // a valid turn seat the winner's name fills both places.
        const int32_t nLoser = game.m_nTurnSeat >= 0 && game.m_nTurnSeat < PLAYER_SEAT_COUNT
                                   ? game.m_nTurnSeat
                                   : nSeat;
        AddHistoryLine(game,
                       FillText(NumberedText(game, kTextWinOnDiscard),
                                {strWinner, game.m_aryPlayer[nLoser].m_strNickname.GetString()}),
                       HISTORY_WHITE);
    } else {
        AddHistoryLine(game, FillText(NumberedText(game, kTextWinSelfDrawn), {strWinner}),
                       HISTORY_WHITE);
    }
    PlayEffect(game, kEffectWin);
    USER* pUser = game.QueryUser(winner.m_strAccount.GetString());
    // This is only logged: the win is already applied, and the rest of the display still has to
    // follow.
    if (!pUser || !pUser->HasRecord())
        DropMessage("SC_HUPAI pWinner->vRecord.Size_()=%d", pUser ? pUser->vRecord.Size_() : 0);
    SpeakPhrase(game, pUser, kPhraseWin1);
    SpeakPhrase(game, pUser, kPhraseWin2);
    // The 5 equals CLAIM_WIN in the animation enum of HandTiles.cpp, which is local to that file;
    // the two must stay in step.
    RefreshSeat(game, nSeat, REFRESH_CLAIM, 5);
    game.RequestRedraw();
}

void OnHandEnd(CZarn& game, CMessageReader& reader)
{
    int32_t values[2];
    if (!PopInts(reader, values, 2)) return DropMessage("code 196 cut short, dropped");
    if (!AtEnd(reader, 196)) return;
    // After a win the reason is 1, which leaves the result text as the win set it; an exhausted
    // wall gives reason 0, the drawn game's text.
    game.m_ePhase = 2;
    g_nResultMark = values[1] != 0 ? 1 : 0;
    game.DrawPrivateHandOpen(0);
    // A reason outside the table, such as 1, matches nothing and leaves the text alone.
    for (int i = 0; i < 5; ++i)
        if (values[0] == kHandEndReason[i])
            g_strMoneyResultText = NumberedText(game, kTextHandEnd[i]).c_str();
    g_nMoneyResultKind = 0;
    PlayEffect(game, kEffectHandEnd);
}

// The first value is the total, followed by RESULT_ITEM_COUNT item values. The last of those is a
// mark rather than a listed item, so the loop stops one short of it.
void OnScoringItems(CZarn& game, CMessageReader& reader)
{
    int32_t values[1 + RESULT_ITEM_COUNT];
    if (!PopInts(reader, values, 1 + RESULT_ITEM_COUNT))
        return DropMessage("code 197 cut short, dropped");
    if (!AtEnd(reader, 197)) return;
    g_nResultTotal = values[0];
    g_nResultBonusCount = 0;
    // Only positive items are kept, packed without gaps. With item values 0, 2, 0, 5 the list
    // starts with item 1 at 2 and item 3 at 5, each with the frame of its original index.
    for (int i = 0; i < RESULT_ITEM_COUNT - 1; ++i)
        if (values[1 + i] > 0)
            g_aResultBonus[g_nResultBonusCount++] = {MoneyResultItemFrame(i), values[1 + i]};
    g_nResultMark = values[RESULT_ITEM_COUNT] > 0 ? 1 : 0;
}

void OnMoney(CZarn& game, CMessageReader& reader)
{
    // Per play order 0-3 the hand's result, then per order the amount added to the total; texts
    // per order may follow (the server sends none).
    int32_t amounts[2 * RESULT_WIND_COUNT];
    if (!PopInts(reader, amounts, 2 * RESULT_WIND_COUNT))
        return DropMessage("code 198 cut short, dropped");
    char texts[RESULT_WIND_COUNT][MESSAGE_TEXT_SIZE];
    // The texts are all or none: once anything follows the numbers, every order needs a non-empty
    // text or the message is dropped.
    const bool bTexts = reader.HasMore() != 0;
    for (int w = 0; bTexts && w < RESULT_WIND_COUNT; ++w)
        if (reader.PopString(texts[w], MESSAGE_TEXT_SIZE) <= 0)
            return DropMessage("SC_MONEY PopString fail!");
    if (!AtEnd(reader, 198)) return;
    // Every seat is checked before any money moves, so a message naming a missing seat changes nothing.
    int32_t seats[RESULT_WIND_COUNT];
    if (!SeatsOfAllOrders(game, 198, seats)) return;

    // A missing user or record is logged and skips just the record's money; the seat's own amount
    // and the result global are still set.
    for (int w = 0; w < RESULT_WIND_COUNT; ++w) {
        PLAYER& player = game.m_aryPlayer[seats[w]];
        USER* pUser = game.QueryUser(player.m_strAccount.GetString());
        if (!pUser)
            DropMessage("SC_MONEY %s's user information not found!",
                        player.m_strAccount.GetString());
        else if (!pUser->HasRecord())
            DropMessage("SC_MONEY pUser->vRecord.Size_()=%d", pUser->vRecord.Size_());
        else
            pUser->vRecord[DB_MONEY] += amounts[w];
        player.m_nMoneyLast += amounts[w];
        g_anResultMoney[w] = amounts[w];
    }
    for (int w = 0; w < RESULT_WIND_COUNT; ++w) {
        // The second half of the message is used here: order 1 has its hand result in amounts[1]
        // and its addition to the total in amounts[5]. The panel is updated after both sums are in
        // place.
        game.m_aryPlayer[seats[w]].m_nMoneyTotal += amounts[RESULT_WIND_COUNT + w];
        game.UpdatePersonalInformation(seats[w]);
    }
    // A text that merely spells the amount, such as "30" for 30, is not stored.
    for (int w = 0; bTexts && w < RESULT_WIND_COUNT; ++w)
        if (std::to_string(g_anResultMoney[w]) != texts[w]) g_astrResultText[w] = texts[w];
    RestartMusic(game);
    game.StopGameSettingInfoCountDown();
    game.DeactivateMahJongOption();
    game.ActivateMoneyResult();
    game.CancelPollingKeyPush();
    game.EnableOptionButton_Function(0);
    game.EnableOptionButton_Pause(0);
    RefreshAllSeats(game, REFRESH_RESULT);
}

// Three groups of values by play order: the cycle result, its kind, and the amount added to
// DB_TOTAL. A fourth group is optional and selects the guild version of the result dialog.
void OnResult(CZarn& game, CMessageReader& reader)
{
    int32_t values[3 * RESULT_WIND_COUNT];
    int32_t guild[RESULT_WIND_COUNT] = {};
    if (!PopInts(reader, values, 3 * RESULT_WIND_COUNT))
        return DropMessage("code 199 cut short, dropped");
    const bool bGuild = reader.HasMore() != 0;
    if (bGuild && !PopInts(reader, guild, RESULT_WIND_COUNT))
        return DropMessage("code 199 cut short, dropped");
    if (!AtEnd(reader, 199)) return;
    int32_t seats[RESULT_WIND_COUNT];
    if (!SeatsOfAllOrders(game, 199, seats)) return;
    // All users are looked up before any record changes, which also lets the next loop use pUser
    // without a null check.
    for (int w = 0; w < RESULT_WIND_COUNT; ++w) {
        USER* pUser = game.QueryUser(game.m_aryPlayer[seats[w]].m_strAccount.GetString());
        if (!pUser)
            return DropMessage("SC_RESULT %s's user information not found!",
                               game.m_aryPlayer[seats[w]].m_strAccount.GetString());
    }
    for (int w = 0; w < RESULT_WIND_COUNT; ++w) {
        USER* pUser = game.QueryUser(game.m_aryPlayer[seats[w]].m_strAccount.GetString());
        g_anCycleResult[w] = values[w];
        g_anCycleResultKind[w] = values[RESULT_WIND_COUNT + w];
        if (!pUser->HasRecord()) {
            DropMessage("SC_RESULT pUser->vRecord.Size_()=%d", pUser->vRecord.Size_());
            continue;
        }
        // A reference, so the counting below changes the user's stored record directly.
        CAryE_<int32_t>& record = pUser->vRecord;
        ++record[DB_CYCLES];
        // Kinds 3 and 4 break each other's run, while other kinds leave both alone. After kinds 3,
        // 3, 4 the kind 3 run has gone to 1, 2 and 0 from a fresh start, and the kind 4 run stands
        // at 1.
        if (values[RESULT_WIND_COUNT + w] == 3) {
            ++record[DB_CYCLES_KIND3];
            ++record[DB_RUN_KIND3];
            record[DB_RUN_KIND4] = 0;
        } else if (values[RESULT_WIND_COUNT + w] == 4) {
            ++record[DB_CYCLES_KIND4];
            ++record[DB_RUN_KIND4];
            record[DB_RUN_KIND3] = 0;
        }
        // The panel's title line: the title, then a run of two or more.
        std::string strTitle = pUser->strTitle.GetString();
        if (record[DB_RUN_KIND3] >= 2)
            strTitle += " " + FillText(NumberedText(game, kTextRunKind3),
                                       {std::to_string(record[DB_RUN_KIND3])});
        else if (record[DB_RUN_KIND4] >= 2)
            strTitle += " " + FillText(NumberedText(game, kTextRunKind4),
                                       {std::to_string(record[DB_RUN_KIND4])});
        game.UpdatePersonalInformation(seats[w]);
        record[DB_TOTAL] += values[2 * RESULT_WIND_COUNT + w];
        if (bGuild) g_anCycleGuildValue[w] = guild[w];
    }
    if (bGuild)
        game.ActivateCycleResultGuild();
    else
        game.ActivateCycleResult();
    game.CancelPollingKeyPush();
}

// The message holds four pairs of play order and wind. The first pair with the local player's
// order is reported; without one, nothing is shown.
void OnWindNotice(CZarn& game, CMessageReader& reader)
{
    int32_t pairs[2 * RESULT_WIND_COUNT];
    if (!PopInts(reader, pairs, 2 * RESULT_WIND_COUNT))
        return DropMessage("code 232 cut short, dropped");
    if (!AtEnd(reader, 232)) return;
    const int32_t nOwnOrder = game.m_aryPlayer[0].m_nPlayOrder;
    for (int i = 0; i < RESULT_WIND_COUNT; ++i) {
        if (pairs[2 * i] != nOwnOrder) continue;
        const int32_t nWind = pairs[2 * i + 1];
        if (nWind < 0 || nWind > 3)
            return DropMessage("code 232 wind %d out of range, dropped", nWind);
        // Winds 0 to 3 select texts 50 to 53, which is why the range is checked first.
        const std::string body = "[" + NumberedText(game, kTextWindNotice) + "]:" +
                                 FillText(NumberedText(game, kTextYourWind),
                                          {NumberedText(game, kTextWindNames + nWind)});
        const uint16_t wGreen = game.m_pIService ? game.m_pIService->MakeColor(0, 220, 0) : 0;
        game.AddMessageHistroy(body.c_str(), wGreen);
        return;
    }
}
