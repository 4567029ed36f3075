// The lobby's game-option string: blank- or tab-separated tokens read strictly in order into the
// GAME_OPTION block. Every missing token in a checked place throws that place's text.
#include "host/CommandLine.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "foundation/Tokenize.h"
#include "host/services/ServiceFields.h"

#include <cstring>
#include <vector>

namespace {

// Where the string is not checked: the single value of step 2, the four dropped numbers and the
// bonus units. A missing token there ends the parse with the general format text.
const char kUnchecked[] = "Format error!";

class COptionReader {
public:
    explicit COptionReader(char* pszText)
    {
        char* pPosition = nullptr;
        for (char* token = TokenizeString(pszText, " \t", &pPosition); token;
             token = TokenizeString(nullptr, " \t", &pPosition))
            m_Tokens.push_back(token);
    }

    const char* Word(const char* pszMissing)
    {
        if (m_nNext >= m_Tokens.size()) ThrowText(pszMissing);
        return m_Tokens[m_nNext++];
    }
    int32_t Int32(const char* pszMissing) { return DecimalToInt32(Word(pszMissing)); }
    uint16_t Uint16(const char* pszMissing) { return static_cast<uint16_t>(Int32(pszMissing)); }

    size_t Left() const { return m_Tokens.size() - m_nNext; }

    // Sizes a list for nCount items of nTokens tokens each. A count below 1 fails in Alloc_; a
    // count the rest of the string cannot fill throws at once the text its first missing token
    // would give (pszMissing[k] for token k of an item), so no count makes a huge allocation.
    template <class T>
    void Size(CAryE_<T>& list, int32_t nCount, size_t nTokens, const char* const* pszMissing)
    {
        if (nCount >= 1 && static_cast<uint64_t>(nCount) * nTokens > Left())
            ThrowText(pszMissing[Left() % nTokens]);
        list.Alloc_(nCount);
    }

private:
    std::vector<const char*> m_Tokens;
    size_t m_nNext = 0;
};

// A value group: selector (G1); selector 1: count (G2) and that many values (G3), the default is
// the value at nDefaultIndex (or the first when the list is shorter); otherwise one value (G4).
template <class T, class D>
void ValueGroup(COptionReader& in, D& wDefault, CAryE_<T>& list, const char* pszG1,
                const char* pszG2, const char* pszG3, const char* pszG4, int32_t nDefaultIndex = 0)
{
    int32_t nSelector = in.Int32(pszG1);
    if (nSelector == 1) {
        int32_t nCount = in.Int32(pszG2);
        in.Size(list, nCount, 1, &pszG3);
        for (int32_t i = 0; i < nCount; ++i) list[i] = static_cast<T>(in.Int32(pszG3));
        wDefault = static_cast<D>(list[nDefaultIndex < nCount ? nDefaultIndex : 0]);
    } else {
        list.Alloc_(1);
        T value = static_cast<T>(in.Int32(pszG4));
        list[0] = value;
        wDefault = static_cast<D>(value);
    }
}

int32_t Times(int32_t nValue, int16_t nFactor)
{
    // 32-bit product, wrapping as the machine does.
    return static_cast<int32_t>(static_cast<uint32_t>(nValue) *
                                static_cast<uint32_t>(int32_t{nFactor}));
}

void Parse(GAME_OPTION& o, char* pszText)
{
    COptionReader in(pszText);

    // 1
    o.nItem0 = in.Int32("Format error!");
    // 2
    ValueGroup(in, o.wPrivateTable, o.aPrivateTable, "Format 1 error!", "Format 2 error!",
               "Format 3error!", kUnchecked);
    // 3
    if (in.Int32("Format 4 error!") == 1) {
        o.nRangeLowMin = in.Int32("Format 5 error!");
        o.nRangeLowMax = in.Int32("Format 6 error!");
        o.nRangeHighMin = in.Int32("Format 7 error!");
        o.nRangeHighMax = in.Int32("Format 8 error!");
        o.nRangeLow = in.Int32("Format 9 error!");
        o.nRangeHigh = in.Int32("Format 10 error!");
    } else {
        in.Int32("Format 11 error!");
        int32_t nX = in.Int32("Format 12 error!");
        o.nRangeLow = o.nRangeLowMin = o.nRangeLowMax = nX;
        int32_t nY = in.Int32("Format 13 error!");
        o.nRangeHigh = o.nRangeHighMin = o.nRangeHighMax = nY;
    }
    // 4
    ValueGroup(in, o.wItem3, o.aItem3, "Format 14 error!", "Format 15 error!", "Format 16 error!",
               "Format 17 error!");
    // 5
    if (in.Int32("Format 18 error!") == 1)
        in.Int32("Format 18 error!");
    else
        in.Int32("Format 20 error!");
    // 6
    if (in.Int32("Format 21 error!") == 1) {
        o.wCountDownMin = in.Uint16("Format 22 error!");
        o.wCountDownMax = in.Uint16("Format 23 error!");
        o.wCountDown = 10;
    } else {
        o.wCountDown = o.wCountDownMin = o.wCountDownMax = in.Uint16("Format 24 error!");
    }
    // 7
    ValueGroup(in, o.wItem6, o.aItem6, "Format 25 error!", "Format 26 error!", "Format 27 error!",
               "Format 28 error!");
    // 8
    ValueGroup(in, o.wItem8, o.aItem8, "Format 29 error!", "Format 30 error!", "Format 31 error!",
               "Format 32 error!");
    // 9
    ValueGroup(in, o.nItem7, o.aItem7, "Format 33 error!", "Format 34 error!", "Format 35 error!",
               "Format 36 error!");
    // 10
    if (in.Int32("Format 37 error!") == 1) {
        const char* pszName = in.Word("Format 38 error!");
        size_t n = Big5CutLength(pszName, std::strlen(pszName), sizeof o.szTableName - 1);
        std::memcpy(o.szTableName, pszName, n);
        o.szTableName[n] = '\0';
    }
    // 11
    ValueGroup(in, o.nItem12, o.aItem12, "Format 39 error!", "Format 40 error!", "Format 41 error!",
               "Format 42 error!");
    // 12
    ValueGroup(in, o.wItem9, o.aItem9, "Format 43 error!", "Format 44 error!", "Format 45 error!",
               "Format 46 error!");
    // 13
    ValueGroup(in, o.wItem10, o.aItem10, "Format 47 error!", "Format 48 error!", "Format 49 error!",
               "Format 64 error!");
    // 14: in the list form the default is the second value (the first when there is only one)
    ValueGroup(in, o.wFlowerTiles, o.aFlowerTiles, "Format 74 error!", "Format 75 error!",
               "Format 76 error!", "Format 77 error!", 1);
    // 15
    if (in.Int32("Format 65 error!") == 1) {
        int32_t nRules = in.Int32("Format 66 error!");
        static const char* const kRule[] = {"Format 67 error!"};
        in.Size(o.aScoreTemplate, nRules, 1, kRule);
        for (int32_t i = 0; i < nRules; ++i) o.aScoreTemplate[i] = in.Uint16(kRule[0]);
        o.wScoreTemplate = o.aScoreTemplate[0];
        int32_t nOptions = in.Int32("Format 68 error!");
        static const char* const kPair[] = {"Format 69 error!", "Format 70 error!"};
        in.Size(o.aOptionRange, nOptions, 2, kPair);
        for (int32_t i = 0; i < nOptions; ++i) {
            o.aOptionRange[i].wLow = in.Uint16(kPair[0]);
            o.aOptionRange[i].wHigh = in.Uint16(kPair[1]);
        }
        o.aOptionList.Alloc_(nOptions);
        for (int32_t i = 0; i < nOptions; ++i) o.aOptionList[i] = o.aOptionRange[i].wLow;
    } else {
        o.wScoreTemplate = in.Uint16("Format 71 error!");
        o.aScoreTemplate.Alloc_(1);
        o.aScoreTemplate[0] = o.wScoreTemplate;
        int32_t nOptions = in.Int32("Format 72 error!");
        static const char* const kValue[] = {"Format 73 error!"};
        in.Size(o.aOptionList, nOptions, 1, kValue);
        o.aOptionRange.Alloc_(nOptions);
        for (int32_t i = 0; i < nOptions; ++i) {
            uint16_t wValue = in.Uint16(kValue[0]);
            o.aOptionList[i] = wValue;
            o.aOptionRange[i].wLow = o.aOptionRange[i].wHigh = wValue;
        }
    }
    // 16
    for (int i = 0; i < 4; ++i) in.Int32(kUnchecked);
    // 17
    int32_t nUnits = in.Int32(kUnchecked);
    static const char* const kUnit[] = {kUnchecked, kUnchecked, kUnchecked};
    in.Size(o.aBonusUnit, nUnits, 3, kUnit);
    int16_t nFactor = static_cast<int16_t>(o.wItem8);
    for (int32_t i = 0; i < nUnits; ++i) {
        o.aBonusUnit[i].a = in.Int32(kUnchecked);
        o.aBonusUnit[i].b = Times(in.Int32(kUnchecked), nFactor);
        o.aBonusUnit[i].c = Times(in.Int32(kUnchecked), nFactor);
    }
}

} // namespace

void FreeGameOptionArrays(GAME_OPTION& o)
{
    o.aPrivateTable.Free_();
    o.aItem3.Free_();
    o.aScoreTemplate.Free_();
    o.aOptionList.Free_();
    o.aOptionRange.Free_();
    o.aItem6.Free_();
    o.aItem7.Free_();
    o.aItem8.Free_();
    o.aItem9.Free_();
    o.aItem10.Free_();
    o.aFlowerTiles.Free_();
    o.aItem12.Free_();
    o.aBonusUnit.Free_();
}

int ParseGameOption(EntryCreate* pEntryCreate, const char* pszOption)
{
    ZGUARD_BEGIN
    if (!pEntryCreate || !pszOption) return 0;
    size_t nLength = std::strlen(pszOption);
    if (nLength >= 4096) ThrowText("szOption length over 4096!");
    if (nLength == 0) return 0;
    char szCopy[4096];
    std::memcpy(szCopy, pszOption, nLength + 1);
    Parse(pEntryCreate->GameOption, szCopy);
    return 1;
    ZGUARD_END(WriteErrorLog, "ParseGameOption(%p, %s)", static_cast<void*>(pEntryCreate),
               LogText(pszOption))
}
