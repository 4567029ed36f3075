// Tokens, items, request results, the lucky tile and quest data.
#include "table/messages/Handlers.h"

#include "foundation/LogForward.h"
#include "table/messages/MessageSupport.h"
#include "table/messages/ResultRecords.h"
#include "table/views/rites/RitesState.h"

#include <cstring>

namespace {

// Sizes the local quest table of OnQuestInfo and bounds the count it accepts, so the count is
// checked before a row is written.
constexpr int kQuestLimit = QUEST_ITEM_LIMIT;
constexpr int32_t kLevelFirst = 1, kLevelLast = 16;
constexpr int32_t kQuestMoney = 1, kQuestMedal = 2, kQuestOther = 3;

// The own player's rewards of this message, as the licence screen shows them (type 0 money,
// 1 medal, 2 other); an entry of another type has no row there and is left out.
void KeepQuestItems(const int32_t (*quests)[3], int nCount)
{
    // Each message replaces the kept list; one without rewards leaves it empty.
    g_nQuestItemCount = 0;
    for (int i = 0; i < nCount && g_nQuestItemCount < QUEST_ITEM_LIMIT; ++i) {
        const int32_t nType = quests[i][1];
        if (nType < kQuestMoney || nType > kQuestOther) continue;
        // The stored type counts from 0: an entry {7, 2, 50} is kept as {7, 1, 50}. The count
        // moves only for kept entries, so a skipped type leaves no gap.
        g_aQuestItem[g_nQuestItemCount++] = {quests[i][0], nType - kQuestMoney, quests[i][2]};
    }
}

} // namespace

// The message has no count of its own: an account and four numbers are expected for every seat,
// and the first entry that cannot be read or placed ends the decoding.
void OnShowToken(CZarn& game, CMessageReader& reader)
{
    for (int i = 0; i < PLAYER_SEAT_COUNT; ++i) {
        char szAccount[USER_ACCOUNT_SIZE];
        int32_t values[4];
        if (reader.PopString(szAccount, sizeof szAccount) <= 0)
            return DropMessage("SC_SHOWTOKEN PopString fail!");
        if (!PopInts(reader, values, 4)) return DropMessage("code 210 cut short, dropped");
        if (!game.QueryUser(szAccount))
            return DropMessage("SC_SHOWTOKEN QueryUser(%s) fail!", szAccount);
        const int32_t nSeat = game.QuerySeat(szAccount);
        if (nSeat < 0) return DropMessage("SC_SHOWTOKEN %s not GAMER", szAccount);
        if (game.m_strMyAccount == szAccount) g_wTokenCount = static_cast<uint16_t>(values[3]);
        // The values travel as a pointer to this iteration's local array, which is valid only
        // until the call returns.
        RefreshSeat(game, nSeat, REFRESH_TOKEN, reinterpret_cast<intptr_t>(values));
    }
}

// Any kind but 0 is ignored without a log line. The items are collected in a local array first, so
// a bad entry leaves the token counts and the known list as they were.
void OnItemList(CZarn& game, CMessageReader& reader)
{
    int32_t nKind = 0, nTokens = 0, nCount = 0;
    if (!reader.PopInt32(&nKind)) return DropMessage("code 211 without its kind, dropped");
    if (nKind != 0) return;
    if (!reader.PopInt32(&nTokens)) return DropMessage("code 211 cut short, dropped");
    if (!PopInRange(reader, &nCount, 0, ITEM_LIST_LIMIT, 211, "count")) return;
    ITEM_ENTRY items[ITEM_LIST_LIMIT] = {};
    for (int i = 0; i < nCount; ++i) {
        char szName[MESSAGE_TEXT_SIZE];
        int32_t values[3];
        if (reader.PopString(szName, sizeof szName) <= 0)
            return DropMessage("SC_ITEMLIST format error(token name)!");
        if (!PopInts(reader, values, 3)) return DropMessage("code 211 cut short, dropped");
        // The array starts zeroed and one byte less than the field is copied, so a name that is
        // too long is cut and still ends with a zero.
        std::strncpy(items[i].szName, szName, ITEM_NAME_SIZE - 1);
        items[i].nValue = values[0];
        items[i].wValue2 = static_cast<uint16_t>(values[1]);
        items[i].wValue3 = static_cast<uint16_t>(values[2]);
    }
    if (!AtEnd(reader, 211)) return;
    // The total stays as the base from which OnTokenUsed works out what is left; the current count
    // starts equal to it.
    g_wTokenTotal = static_cast<uint16_t>(nTokens);
    g_wTokenCount = static_cast<uint16_t>(nTokens);
    // A count of 0 updates the tokens but keeps the items already known.
    if (nCount > 0) {
        for (int i = 0; i < nCount; ++i) g_aItem[i] = items[i];
        g_nItemCount = nCount;
    }
}

void OnRequestResult(CZarn& game, CMessageReader& reader)
{
    int32_t values[3];
    if (!PopInts(reader, values, 3)) return DropMessage("code 212 cut short, dropped");
    // Only this exact triple in table mode 0 has an effect; other results are read and passed
    // over.
    if (values[0] == 144 && values[1] == 0 && values[2] == 0 && game.m_eTableMode == 0)
        game.ActivateBuyFail();
}

void OnTokenBought(CZarn& game, CMessageReader& reader)
{
    game.DeactivateBuyToken();
    game.DeactivateBuyFail();
    game.NotifyServerReadyToPlay();
}

void OnTokenUsed(CZarn& game, CMessageReader& reader)
{
    int32_t nUsed = 0;
    if (!reader.PopInt32(&nUsed)) return DropMessage("code 214 without its count, dropped");
    // The number used is taken from the total, not from the current count: with a total of 10 and
    // 3 used, 7 are left, and the same message sent twice still gives 7.
    g_wTokenCount = static_cast<uint16_t>(g_wTokenTotal - nUsed);
}

void OnLuckyTile(CZarn& game, CMessageReader& reader)
{
    int32_t nValue = 0;
    if (!reader.PopInt32(&nValue)) return DropMessage("code 231 without its value, dropped");
    SendRefresh(game, game.m_pLuckyTileDlg, REFRESH_LUCKY_TILE, nValue);
}

// Reads the whole message into locals before it touches a user, a player or the licence level, so
// a message cut short changes none of them. Rewards count for the named seat; the kept items and
// the level are for the own account only.
void OnQuestInfo(CZarn& game, CMessageReader& reader)
{
    char szAccount[USER_ACCOUNT_SIZE];
    char szLevel[MESSAGE_TEXT_SIZE];
    char szText[MESSAGE_TEXT_SIZE];
    int32_t nLevelValue = 0, nCount = 0;
    if (reader.PopString(szAccount, sizeof szAccount) <= 0)
        return DropMessage("code 236 without its account, dropped");
    const int32_t nSeat = game.QuerySeat(szAccount);
    if (nSeat < 0) return DropMessage("SESSION_DATA SC_QUEST_INFO QuerySeat fail!");
    if (!reader.PopInt32(&nLevelValue) || reader.PopString(szLevel, sizeof szLevel) <= 0)
        return DropMessage("SESSION_DATA SC_QUEST_INFO PopString fail!");
    if (!PopInRange(reader, &nCount, 0, kQuestLimit, 236, "count")) return;
    int32_t quests[kQuestLimit][3];
    for (int i = 0; i < nCount; ++i)
        if (!PopInts(reader, quests[i], 3)) return DropMessage("code 236 cut short, dropped");
    // Both texts are read into the same buffer and not used; reading them checks that the message
    // is complete.
    if (reader.PopString(szText, sizeof szText) <= 0 ||
        reader.PopString(szText, sizeof szText) <= 0)
        return DropMessage("SESSION_DATA SC_QUEST_INFO PopString fail!");
    USER* pUser = game.QueryUser(szAccount);
    PLAYER& player = game.m_aryPlayer[nSeat];
    for (int i = 0; i < nCount; ++i) {
        const int32_t nType = quests[i][1], nValue = quests[i][2];
        if (nType == kQuestMedal && pUser) pUser->vMedal.push_back(nValue);
        if (nType == kQuestMoney) {
            // The record is indexed directly, so the money is added there only when the user has
            // one. The player's running total moves either way.
            if (pUser && pUser->HasRecord()) pUser->vRecord[DB_MONEY] += nValue;
            player.m_nMoneyTotal += nValue;
        }
    }
    bool bLevelUp = false;
    if (game.m_strMyAccount == szAccount) {
        KeepQuestItems(quests, nCount);
        // A level the table shows a picture for, above the one known, is a level step; the
        // ceremony waits for the end of the series.
        if (nLevelValue >= kLevelFirst && nLevelValue <= kLevelLast) {
            // The comparison has to come before the new level is stored. With level 4 known, a 5
            // is a step up; a 3 is stored too, but without a ceremony.
            bLevelUp = nLevelValue > g_nLicenseLevel;
            g_nLicenseLevel = nLevelValue;
        } else {
            ClientLogPrintf("code 236 level %d has no rank, level %d kept", nLevelValue,
                            g_nLicenseLevel);
        }
        if (bLevelUp) game.m_bLevelUpPending = 1;
    }
    RefreshSeat(game, nSeat, REFRESH_QUEST);
    if (bLevelUp) RefreshSeat(game, nSeat, REFRESH_LEVEL_UP);
    game.UpdatePersonalInformation(nSeat);
}
