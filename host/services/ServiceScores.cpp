// Score templates and the active game score.
#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/FileTable.h"
#include "host/services/ScoreFiles.h"
#include "host/services/ServiceClientW32.h"
#include "platform/File.h"

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace scores {

// The position in this list is the item number. SaveScoretemplate writes key i beside value i, but
// ReadTemplate skips the words without comparing them and goes by position alone. Reordering or
// inserting keys would therefore shift the values of files already saved.
const char* const kItemKeys[kItemCount] = {
    "ZHUANGJIA",       "LIANZHUANG",
    "LAZHUANG",        "ZIMO",
    "MENQING",         "MENQINGZIMO",
    "TIANHU",          "DIHU",
    "RENHU",           "DASIXI",
    "XIAOSIXI",        "DASANYUAN",
    "XIAOSANYUAN",     "WUANKE",
    "SIANKE",          "SANANKE",
    "ZIYISE",          "QINGYISE",
    "HUNYISE",         "DUIDUIHU",
    "PINGHU",          "QUANQIUREN",
    "GANGSHANGKAIHUA", "HAIDIMOYUE",
    "HAIDILAOYU",      "BAXIANGUOHAI",
    "QIQIANGYI",       "HUAGANG",
    "QIANGGANG",       "SANYUAN",
    "HUAPAI",          "QUANFENG",
    "MENFENG",         "JIANHUAJIANTAI",
    "JIANFENGJIANTAI", "WUZIWUHUA",
    "GANGPAI",         "ANGANG",
    "BIANDATINGPAI",   "ZHONGDONGTINGPAI",
    "DANQITINGPAI",    "HANTING",
    "HANTINGXIANPAI",  "QINGLAOTOU",
    "HUNLAOTOU",       "CHUNQUANDAIYAO",
    "HUNQUANDAIYAO",   "DUANYAOJIU",
    "YIQITONGGUAN",    "SANSETONGSHUN",
    "SANSETONGKE",     "SHISANYAO",
    "QUANYAOJIU",      "HUAYAOJIU",
    "WUHUA",           "HUAHU",
    "HUNDUIHU",        "GANGSHANGGANGZIMO",
    "YITAIHUA",        "SHUANGPANDONG",
    "SHUANGPANNAN",    "SHUANGPANXI",
    "SHUANGPANBEI",    "DONGJUANPENGDONG",
    "NANJUANPENGNAN",  "XIJUANPENGXI",
    "BEIJUANPENGBEI",  "DONGWEIPENGDONG",
    "NANWEIPENGNAN",   "XIWEIPENGXI",
    "BEIWEIPENGBEI",   "SHIBALUOHAN",
    "LUCKYTILE",       "YILUGUIXI",
    "SIFENGLIANDA",    "JIUYAOJIUHE",
    "SIGANGHEPAI",     "HEPAIGUOZHUANG",
};

// Indexed by the nIndex of LoadScoretemplate and SaveScoretemplate, which both accept 0 to 3; the
// order ties each index to its file.
const char* const kTemplateNames[4] = {"st_taiwan", "st_char_flower", "st_customize",
                                       "st_lowerlimit"};

namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed, so
// words may be split across lines.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Decimal with an optional sign; the value saturates at the 32-bit range. Advances pos past what it
// read; false when no digit follows.
bool ParseDecimal(const std::string& s, size_t& pos, int& value)
{
    bool bNegative = false;
    // The sign is consumed even when no digit follows, so pos can have moved although the result
    // is false.
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) bNegative = s[pos++] == '-';
    if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') return false;
    // n stops growing once it is past INT_MAX + 1, which keeps the 64-bit value from overflowing,
    // while the loop still consumes the remaining digits. "99999999999" gives 2147483647 with pos
    // behind the last 9.
    long long n = 0;
    for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos)
        if (n <= static_cast<long long>(INT_MAX) + 1) n = n * 10 + (s[pos] - '0');
    if (bNegative) n = -n;
    value = n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : static_cast<int>(n));
    return true;
}

// Skips leading white space and ignores what follows the number: "12abc" gives 12, and a text
// without a leading number gives 0.
int Atoi(const std::string& s)
{
    size_t pos = 0;
    while (pos < s.size() && IsSpace(s[pos])) ++pos;
    int value = 0;
    return ParseDecimal(s, pos, value) ? value : 0;
}

} // namespace

void ReadTemplate(const CTextUnits& text, int* pnValues, int nCount)
{
    if (!pnValues) return;
    // Never fills more than kItemCount values, whatever size the caller gives.
    if (nCount > kItemCount) nCount = kItemCount;
    const std::string s = text.Big5(0, text.Count());
    size_t pos = 0;
    // An item that cannot be read repeats the last number found; before any number is found the
    // caller's values stay as they are. "A 5 B x C 7" with four items gives 5, 5, 5, 7: x fails as
    // a number and stays unread, so the third round takes it as the word and fails on C, and the
    // fourth reads C and 7.
    bool bHave = false;
    int nLast = 0;
    for (int i = 0; i < nCount; ++i) {
        // One "%s %d": a word, then a number.
        while (pos < s.size() && IsSpace(s[pos])) ++pos;
        if (pos < s.size()) {
            while (pos < s.size() && !IsSpace(s[pos])) ++pos;
            while (pos < s.size() && IsSpace(s[pos])) ++pos;
            int value;
            if (pos < s.size() && ParseDecimal(s, pos, value)) {
                nLast = value;
                bHave = true;
            }
        }
        if (bHave) pnValues[i] = nLast;
    }
}

bool ReadGameScore(const CTextUnits& text, int* pnLeading, int* pnValues, int* pnCount)
{
    // Only the first line counts; an empty first line yields no tokens and false, with the outputs
    // untouched.
    size_t n = 0;
    while (n < text.Count() && text.Unit(n) != '\r' && text.Unit(n) != '\n') ++n;
    const std::string line = text.Big5(0, n);
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
        if (pos > start) tokens.push_back(line.substr(start, pos - start));
    }
    if (tokens.empty()) return false;
    *pnLeading = Atoi(tokens[0]);
    // pnCount carries the room of pnValues in and the number stored out. The line "8 1 2 3" with a
    // count of 2 gives leading 8, values 1 and 2, and count 2; the 3 is dropped. A negative count
    // is taken as no room.
    int nRoom = *pnCount > 0 ? *pnCount : 0;
    int nStored = 0;
    for (size_t t = 1; t < tokens.size() && nStored < nRoom; ++t)
        pnValues[nStored++] = Atoi(tokens[t]);
    *pnCount = nStored;
    return true;
}

} // namespace scores

namespace {

// The first part of a file (a game-score line is far shorter); false when it cannot be opened.
bool ReadFileStart(const char* pszPath, CTextUnits& text)
{
    UniqueFile pFile(OpenFile(pszPath, "rb"));
    if (!pFile) return false;
    // At most 131072 bytes are read. The resize to the count fread returns then cuts off the zero
    // bytes that were not filled.
    std::string bytes(1 << 17, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), pFile.get()));
    text.Assign(std::move(bytes));
    return true;
}

} // namespace

void CServiceClientW32::LoadScoretemplate(int nIndex, int* pnValues, int* pnCount)
{
    ZGUARD_BEGIN
    if (!pnValues || !pnCount || nIndex < 0 || nIndex > 3) return;
    char szPath[files::kMaxPath];
    MakePath(szPath, nullptr, GetDataRegularPath(), scores::kTemplateNames[nIndex], "txt");
    CTextUnits text;
    if (!ReadTextUnits(szPath, text)) return; // a missing file leaves the array untouched
    // The count is read here as the size of the array and is not changed, unlike in
    // LoadActiveGameScore.
    scores::ReadTemplate(text, pnValues, *pnCount);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::LoadScoretemplate(%d, %p, %p)", nIndex,
               static_cast<void*>(pnValues), static_cast<void*>(pnCount))
}

void CServiceClientW32::SaveScoretemplate(int nIndex, const int* pnValues, int nCount)
{
    ZGUARD_BEGIN
    if (!pnValues || nIndex < 0 || nIndex > 3) return;
    // The limit keeps the index inside kItemKeys; values past the last key are not written.
    const int nWrite =
        nCount < scores::kItemCount ? nCount : scores::kItemCount; // only items with a key
    char szPath[files::kMaxPath];
    MakePath(szPath, nullptr, GetDataRegularPath(), scores::kTemplateNames[nIndex], "txt");
    // Opening with "w" empties the old file at once, so a count of 0 or less leaves an empty
    // template.
    UniqueFile pFile(OpenFile(szPath, "w"));
    if (!pFile) return;
    for (int i = 0; i < nWrite; ++i)
        std::fprintf(pFile.get(), "%s %d\n", scores::kItemKeys[i], pnValues[i]);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::SaveScoretemplate(%d, %p, %d)", nIndex,
               static_cast<const void*>(pnValues), nCount)
}

int CServiceClientW32::LoadActiveGameScore(int* pnLeading, int* pnValues, int* pnCount)
{
    ZGUARD_BEGIN
    if (!pnLeading || !pnValues || !pnCount) return 0;
    CTextUnits text;
    // This path is relative to the current directory and does not go through MakePath as the
    // templates do. A file that cannot be opened returns 0 without a log line.
    if (!ReadFileStart(".\\resource\\gamedetail.scr", text)) return 0;
    // Reached only with an opened file, so the message below is logged when its first line holds
    // no token.
    if (!scores::ReadGameScore(text, pnLeading, pnValues, pnCount)) {
        WriteErrorLog("CServiceClientW32::LoadActiveGameScore: Score template not exist!");
        return 0;
    }
    return 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::LoadActiveGameScore(%p, %p, %p)",
               static_cast<void*>(pnLeading), static_cast<void*>(pnValues),
               static_cast<void*>(pnCount))
}
