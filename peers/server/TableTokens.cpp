// Table mode: token items. With purchases on, the local player holds a few tokens and is offered
// three items at every deal; an item bought is sold (a token used) or refused.
#include "peers/server/Fields.h"
#include "peers/server/Table.h"

namespace {

const int kTokens = 3; // the local player's tokens at the start
// The items offered: a one-word name and its item number, the number a purchase names.
struct TOKEN_ITEM {
    const char* pszName;
    int nNumber;
};
const TOKEN_ITEM kItems[] = {{"Item1", 1}, {"Item2", 2}, {"Item3", 3}};

} // namespace

// "211 0 <tokens> <n> {<name> <number> 1 0}...": the item list and the token total.
void CTable::SendItemList()
{
    if (!SellsTokens()) return;
    m_nTokensLeft = kTokens;
    std::string list =
        "103 211 0 " + std::to_string(kTokens) + " " + std::to_string(std::size(kItems));
    for (const TOKEN_ITEM& item : kItems)
        list += std::string(" ") + item.pszName + " " + std::to_string(item.nNumber) + " 1 0";
    Send(list);
}

// "210 {<account> 0 0 0 <tokens left>}x4", the seats in play order: only the local player holds
// tokens.
void CTable::SendTokenCounts()
{
    if (!SellsTokens()) return;
    std::string counts = "103 210";
    for (int i = 0; i < 4; ++i)
        counts +=
            " " + m_aSeat[i].strAccount + " 0 0 0 " + std::to_string(i == 0 ? m_nTokensLeft : 0);
    Send(counts);
}

// "103 144 <item number>": one of the items offered. Sold while a token is left (213, then the
// tokens used, 214); refused with the request result otherwise, and always with `--buy 2`.
bool CTable::TakePurchase(const std::vector<std::string>& fields)
{
    int number = 0;
    if (!SellsTokens() || fields.size() != 3 || !ParseInt(fields[2], &number)) return false;
    bool offered = false;
    for (const TOKEN_ITEM& item : kItems) offered = offered || item.nNumber == number;
    if (!offered) return false;
    if (m_Options.nBuy != 1 || m_nTokensLeft <= 0) {
        Send("103 212 144 0 0");
        return true;
    }
    --m_nTokensLeft;
    m_bReadyAfterSale = true;
    Send("103 213");
    Send("103 214 " + std::to_string(kTokens - m_nTokensLeft));
    return true;
}

bool CTable::TakeReadyAfterSale()
{
    if (!m_bReadyAfterSale) return false;
    m_bReadyAfterSale = false;
    return true;
}
