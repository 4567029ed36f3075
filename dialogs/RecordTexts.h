// The lines of a user's record as the acceptance dialog and the personal record show them.
#pragma once

#include <string>

class USER;

enum RANK_RULE {
    RANK_RULE_ACCEPTANCE,      // by field 7 alone
    RANK_RULE_PERSONAL_RECORD, // by field 7, then field 9
};

struct RECORD_TEXTS {
    std::string strVoice;
    std::string strPlayTime;
    std::string strMoney;
    std::string strGames;
    std::string strField13;
    std::string strField19;
    std::string strWinRate;
    std::string strRank;
    std::string strGuild;
};

// The lines of the user's record; a user without a record gets the zero lines and the log line
// that the caller names ("<pszLogName>: pUser->vRecord.Size_()=%d").
RECORD_TEXTS BuildRecordTexts(const USER& user, RANK_RULE eRule, const char* pszLogName);
