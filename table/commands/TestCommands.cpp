// The table's test commands: a chat line "/Word" or "/Word(argument)" runs one of a few local
// actions (the ceremonies, a level-up celebration, an avatar redraw). Nothing is sent to the
// server and nothing is answered; a word that is no command does nothing.
#include "table/Zarn.h"

#include "table/ZarnGuard.h"
#include "table/messages/MessageSupport.h"
#include "table/views/rites/RitesState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kCommandBuffer = 4096;

void LevelUp(CZarn& game) { RefreshSeat(game, 0, REFRESH_QUEST); }

void LicenseWithTestData(CZarn& game)
{
    game.m_bLevelUpPending = 1;
    g_nLicenseLevel = 1;
    g_aQuestItem[0] = {1, 1, 2000};
    g_aQuestItem[1] = {1, 2, 2000};
    g_aQuestItem[2] = {13, 0, 2000};
    g_nQuestItemCount = 3;
    game.ActivateLicense();
}

struct TEST_COMMAND {
    const char* pszWord;
    void (*pfnRun)(CZarn&);
};
// The commands without an argument; one given is ignored.
const TEST_COMMAND kCommands[] = {
    {"DropCurtain", [](CZarn& game) { game.DropCurtain(); }},
    {"RiseCurtain", [](CZarn& game) { game.RiseCurtain(); }},
    {"LevelUp", LevelUp},
    {"ActivateLicense", LicenseWithTestData},
    {"ReleaseColoredRibbon", [](CZarn& game) { game.ReleaseColoredRibbon(); }},
};

// "UpdatePersonalAvatar(n)": n read as a decimal number, a seat 0-3. Without an argument closed
// by ")" nothing happens.
void UpdateAvatarCommand(CZarn& game, const char* pszRest)
{
    if (*pszRest != '(') return;
    const char* pszClose = std::strchr(pszRest + 1, ')');
    if (!pszClose || pszClose == pszRest + 1) return;
    const std::string strArgument(pszRest + 1, pszClose);
    const long nSeat = std::strtol(strArgument.c_str(), nullptr, 10);
    if (nSeat < 0 || nSeat > 3) return;
    // The avatar of the seat is drawn again.
    game.UpdatePersonalAvatar(static_cast<int32_t>(nSeat));
}

} // namespace

void CZarn::ExecCommand(const char* pszText)
{
    ZARN_GUARD_BEGIN
    if (!pszText || !*pszText) return;
    char szLine[kCommandBuffer];
    std::snprintf(szLine, sizeof szLine, "%s", pszText);
    const char* pszWord = szLine;
    while (*pszWord == '(') ++pszWord;
    const char* pszRest = std::strchr(pszWord, '(');
    const std::string strWord = pszRest
                                    ? std::string(pszWord, static_cast<size_t>(pszRest - pszWord))
                                    : std::string(pszWord);
    if (strWord.empty()) return;
    if (strWord == "UpdatePersonalAvatar") {
        if (pszRest) UpdateAvatarCommand(*this, pszRest);
        return;
    }
    for (const TEST_COMMAND& command : kCommands) {
        if (strWord != command.pszWord) continue;
        command.pfnRun(*this);
        return;
    }
    ZARN_GUARD_END("CZarn::ExecCommand(%s)", pszText ? pszText : "NULL")
}
