/*
 * Turns the numeric fields of a user's record into display lines, mostly through numbered text
 * templates. BuildRecordTexts first checks that there is a record and returns zero lines if not;
 * otherwise it reads fields by index and leaves play time and rank to the helpers. The guild name
 * is fetched from the service only when the record carries a guild id.
 */
#include "dialogs/RecordTexts.h"

#include "dialogs/DialogSupport.h"
#include "foundation/LogForward.h"
#include "interfaces/MJService.h"
#include "table/messages/MessageSupport.h"
#include "table/model/User.h"

#include <algorithm>

namespace {

std::string Decimal(int32_t n) { return std::to_string(n); }

std::string Formatted(int32_t nID, const char* pszSignature, int32_t a)
{
    std::string str;
    FormatNumberedText(str, nID, pszSignature, a);
    return str;
}

// Splits minutes into days, hours and minutes and leaves out zero parts: 1500 gives one day and
// one hour. For 0 the minutes part is still written, so the line is never empty.
std::string PlayTime(int32_t nMinutes)
{
    const int32_t nDays = nMinutes / 1440;
    const int32_t nHours = nMinutes % 1440 / 60;
    const int32_t nRest = nMinutes % 60;
    std::string str;
    if (nDays != 0) str += Formatted(64, "d", nDays);
    if (nHours != 0) str += Formatted(65, "d", nHours);
    if (nRest != 0 || (nDays == 0 && nHours == 0)) str += Formatted(66, "d", nRest);
    return str;
}

// Under the acceptance rule field 7 alone decides, and a negative value falls through to text 70.
// Otherwise field 9 counts only when field 7 is below 1, and the line stays empty if neither
// reaches 1.
std::string Rank(const CAryE_<int32_t>& r, RANK_RULE eRule)
{
    const int32_t n7 = r[7];
    if (eRule == RANK_RULE_ACCEPTANCE) {
        if (n7 == 0) return "0";
        if (n7 == 1) return Formatted(69, "d", n7);
        if (n7 >= 2) return Formatted(62, "d", n7);
        return Formatted(70, "d", n7);
    }
    const int32_t n9 = r[9];
    if (n7 >= 2) return Formatted(62, "d", n7);
    if (n7 == 1) return Formatted(69, "d", n7);
    if (n9 >= 2) return Formatted(68, "d", n9);
    if (n9 == 1) return Formatted(70, "d", n9);
    return std::string();
}

} // namespace

RECORD_TEXTS BuildRecordTexts(const USER& user, RANK_RULE eRule, const char* pszLogName)
{
    RECORD_TEXTS t;
    t.strVoice = LoadNumberedText(VoiceOfUser(&user) == 1 ? 60 : 59);
    if (!user.HasRecord()) {
        ClientLogPrintf("%s: pUser->vRecord.Size_()=%d", pszLogName,
                        static_cast<int>(user.vRecord.Size_()));
        t.strVoice = LoadNumberedText(59);
        t.strPlayTime = Formatted(66, "d", 0);
        t.strMoney = Formatted(67, "d", 0);
        FormatNumberedText(t.strGames, 61, "dddd", 0, 0, 0, 0);
        t.strField13 = "0";
        t.strField19 = "0";
        t.strWinRate = Formatted(63, "d", 0);
        t.strRank = Formatted(68, "d", 0);
        return t;
    }
    const CAryE_<int32_t>& r = user.vRecord;
    t.strPlayTime = PlayTime(r[11]);
    t.strMoney = Formatted(67, "d", r[1]);
    // The third number is what remains of the total: with r[2] = 10, r[3] = 3 and r[4] = 2 it is
    // 5.
    FormatNumberedText(t.strGames, 61, "dddd", r[3], r[4], r[2] - r[3] - r[4], r[6]);
    t.strField13 = Decimal(r[13]);
    t.strField19 = Decimal(r[19]);
    // A whole percentage, rounded down and capped at 100: 7 of 30 gives 23. The product is taken
    // in 64 bits so that it cannot overflow, and a zero total skips the division.
    const int32_t nRate = r[2] == 0 ? 0 : std::min<int64_t>(int64_t(r[6]) * 100 / r[2], 100);
    t.strWinRate = Formatted(63, "d", nRate);
    t.strRank = Rank(r, eRule);
    if (r[23] != 0) {
        char szGuild[256] = {};
        if (CMJService* pService = DialogService())
            pService->GetGuildName(r[23], szGuild, sizeof szGuild);
        szGuild[sizeof szGuild - 1] = '\0';
        t.strGuild = szGuild;
    }
    return t;
}
