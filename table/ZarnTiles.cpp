// The game object's wrappers of the tile code.
#include "table/Zarn.h"

// Forwards to free functions without touching the object's state. The leading :: matters: where
// member and function share a name, an unqualified call would find the member again and recurse
// without end.
int CZarn::CodeToKind(int nCode) { return ::CodeToKind(nCode); }
const char* CZarn::CodeToString(int nCode) { return ::CodeToString(nCode); }
const char* CZarn::KindToString(int nKind) { return ::KindToString(nKind); }
int CZarn::KindToSuitsFirstIndex(int nKind) { return ::KindToSuitsFirstIndex(nKind); }
int CZarn::CodeToCountSlot(int nCode) { return ::CodeToCountSlot(nCode); }
int CZarn::TileCodeToFlowerLabel(int nCode, char* pszBuffer)
{
    return ::TileCodeToFlowerLabel(nCode, pszBuffer);
}
int CZarn::FormatNumberWithCommas(int32_t nValue, char* pszBuffer, int nSize)
{
    return ::FormatNumberWithCommas(nValue, pszBuffer, nSize);
}
int CZarn::IsWinningHand(TILE_KIND_LIST list) { return ::IsWinningHand(list); }
int CZarn::IsWinningHandWith(TILE_KIND_LIST list, int nKind)
{
    return ::IsWinningHandWith(list, nKind);
}
// The one wrapper whose target has a different name; both result pointers are passed on unchecked.
int CZarn::CanMakeWinPattern(const int* pnCodes, int nCount, int* pnKinds, int* pnCount)
{
    return ::HandCanMakeWinPattern(pnCodes, nCount, pnKinds, pnCount);
}
