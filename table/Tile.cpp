#include "table/Tile.h"

#include "foundation/LogForward.h"

#include <cstring>

namespace {

constexpr int kKindCount = 42;
constexpr int kFirstHonourKind = 9;
constexpr int kFirstWanKind = 16;
constexpr int kFirstTonKind = 25;
constexpr int kFirstSuoKind = 34;

constexpr const char* kUnknown = "Unknow";

// Name texts by kind; entry 0 is unused.
constexpr const char* kKindNames[kKindCount + 1] = {
    nullptr,         "FLOWER_SPRING", "FLOWER_SUMMER", "FLOWER_FALL",
    "FLOWER_WINTER", "FLOWER_PLUM",   "FLOWER_ORCHID", "FLOWER_CHRYSANTHEMUM",
    "FLOWER_BAMBOO", "WIND_EAST",     "WIND_SOUTH",    "WIND_WEST",
    "WIND_NORTH",    "DRAGON_HIT",    "DRAGON_LUCK",   "DRAGON_BLANK",
    "1WAN",          "2WAN",          "3WAN",          "4WAN",
    "5WAN",          "6WAN",          "7WAN",          "8WAN",
    "9WAN",          "1TON",          "2TON",          "3TON",
    "4TON",          "5TON",          "6TON",          "7TON",
    "8TON",          "9TON",          "1SUO",          "2SUO",
    "3SUO",          "4SUO",          "5SUO",          "6SUO",
    "7SUO",          "8SUO",          "9SUO",
};

// Big5 labels of the eight flowers, in kind order: 1春 2夏 3秋 4冬 1梅 2蘭 3菊 4竹.
constexpr const char* kFlowerLabels[8] = {
    "1\xAC\x4B", "2\xAE\x4C", "3\xAC\xEE", "4\xA5\x56",
    "1\xB1\xF6", "2\xC4\xF5", "3\xB5\xE2", "4\xA6\xCB",
};

bool IsKind(int kind) { return kind >= 1 && kind <= kKindCount; }

// The counted entries of a list, kept inside its storage whatever its count says.
int CountedEntries(const TILE_KIND_LIST& list)
{
    if (list.nCount < 0) return 0;
    return list.nCount > TILE_KIND_LIST_SIZE ? TILE_KIND_LIST_SIZE : list.nCount;
}

bool HoldsFlower(const TILE_KIND_LIST& list)
{
    const int count = CountedEntries(list);
    for (int i = 0; i < count; ++i) {
        if (KindToGroup(list.nKind[i]) == TILE_GROUP_FLOWER) return true;
    }
    return false;
}

// Counters of one suit, indexed by number 1-9; two spare places above 9 that always stay 0, so
// that a chow reaching past 9 finds no tile.
struct SuitCounts {
    int n[12];
};

// Takes pungs and chows from the lowest number up. A count of 1 or 2 at a number can only be
// chows starting there, a count of 4 is a pung and one chow; a 3 is a pung. 1 when everything
// is taken (the counters are then cleared), 0 at the first missing tile (counters part-taken).
int TakeMelds(SuitCounts& c)
{
    for (int n = 1; n <= 9; ++n) {
        int need;
        switch (c.n[n]) {
        case 0:
        case 3:
            continue;
        case 1:
            need = 1;
            break;
        case 2:
            need = 2;
            break;
        case 4:
            need = 1;
            break;
        default:
            return 0;
        }
        if (c.n[n + 1] < need || c.n[n + 2] < need) return 0;
        c.n[n + 1] -= need;
        c.n[n + 2] -= need;
    }
    for (int n = 1; n <= 9; ++n) c.n[n] = 0;
    return 1;
}

// Tries each number holding two or more as the pair, lowest first, and takes the rest as melds.
// 1 on the first that works; 0 with the counters as they were when none does.
int TakePairAndMelds(SuitCounts& c)
{
    const SuitCounts saved = c;
    for (int n = 1; n <= 9; ++n) {
        if (saved.n[n] < 2) continue;
        c.n[n] -= 2;
        if (TakeMelds(c)) return 1;
        c = saved;
    }
    return 0;
}

// Reads the run of kinds of one group from position *at on, tallying by group number.
// 0 when a number is held more than four times.
bool ReadRun(const TILE_KIND_LIST& list, int count, int* at, int group, int* counts)
{
    while (*at < count && KindToGroup(list.nKind[*at]) == group) {
        if (++counts[KindToGroupNumber(list.nKind[*at])] > 4) return false;
        ++*at;
    }
    return true;
}

} // namespace

int CodeToKind(int code)
{
    if (code < 0) return -1;
    const int family = code / 64;
    const int number = (code / 4) % 16;
    const int copy = code % 4;
    switch (family) {
    case 0:
    case 1:
    case 2:
        if (number < 1 || number > 9) return -1;
        return kFirstWanKind - 1 + family * 9 + number;
    case 4:
        return number <= 3 ? kFirstHonourKind + number : -1;
    case 5:
        return number <= 2 ? kFirstHonourKind + 4 + number : -1;
    case 8:
    case 9:
        if (number > 3 || copy != 0) return -1;
        return 1 + (family - 8) * 4 + number;
    default:
        return -1;
    }
}

const char* CodeToString(int code)
{
    const int kind = CodeToKind(code);
    if (!IsKind(kind)) {
        ClientLogPrintf("CodeToString(%d) unknow", code);
        return kUnknown;
    }
    return kKindNames[kind];
}

const char* KindToString(int kind)
{
    if (!IsKind(kind)) {
        ClientLogPrintf("KindToString(%d) unknow", kind);
        return kUnknown;
    }
    return kKindNames[kind];
}

int KindToSuitsFirstIndex(int kind)
{
    if (!IsKind(kind)) return 0;
    if (kind >= kFirstWanKind) return kind - (kFirstWanKind - 1); // suits 1-27
    if (kind >= kFirstHonourKind) return kind + 19;               // winds 28-31, dragons 32-34
    return kind + 34;                                             // flowers 35-42
}

int CodeToCountSlot(int code)
{
    const int kind = CodeToKind(code);
    if (kind >= kFirstWanKind) return kind - 12;        // WAN 4-12, TON 13-21, SUO 22-30
    if (kind >= kFirstHonourKind + 4) return kind + 18; // dragons 31-33
    if (kind >= kFirstHonourKind) return kind - 9;      // winds 0-3
    return -1;
}

int TileCodeToFlowerLabel(int code, char* buffer)
{
    const int kind = CodeToKind(code);
    if (!buffer || KindToGroup(kind) != TILE_GROUP_FLOWER) return 0;
    const char* label = kFlowerLabels[kind - 1];
    const int length = static_cast<int>(std::strlen(label));
    std::memcpy(buffer, label, length + 1);
    return length;
}

int KindToGroup(int kind)
{
    if (!IsKind(kind)) return TILE_GROUP_NONE;
    if (kind < kFirstHonourKind) return TILE_GROUP_FLOWER;
    if (kind < kFirstWanKind) return TILE_GROUP_HONOUR;
    if (kind < kFirstTonKind) return TILE_GROUP_WAN;
    if (kind < kFirstSuoKind) return TILE_GROUP_TON;
    return TILE_GROUP_SUO;
}

int KindToGroupNumber(int kind)
{
    switch (KindToGroup(kind)) {
    case TILE_GROUP_FLOWER:
        return kind;
    case TILE_GROUP_HONOUR:
        return kind - (kFirstHonourKind - 1);
    case TILE_GROUP_WAN:
        return kind - (kFirstWanKind - 1);
    case TILE_GROUP_TON:
        return kind - (kFirstTonKind - 1);
    case TILE_GROUP_SUO:
        return kind - (kFirstSuoKind - 1);
    default:
        return 0;
    }
}

int FormatNumberWithCommas(int32_t value, char* buffer, int size)
{
    // The magnitude in 64 bits, so that the smallest value has one too.
    long long magnitude = value;
    if (magnitude < 0) magnitude = -magnitude;

    char reversed[32];
    int length = 0;
    int digits = 0;
    do {
        reversed[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        if (++digits % 3 == 0 && magnitude != 0) reversed[length++] = ',';
    } while (magnitude != 0);

    const int sign = value < 0 ? 1 : 0;
    if (!buffer || size <= sign + length) return 0;

    char* out = buffer;
    if (sign) *out++ = '-';
    while (length > 0) *out++ = reversed[--length];
    *out = '\0';
    return 1;
}

int KindListAppend(TILE_KIND_LIST* list, int kind)
{
    if (!list || list->nCount < 0 || list->nCount >= TILE_KIND_LIST_SIZE) return 0;
    list->nKind[list->nCount++] = kind;
    return 1;
}

int KindListRemove(TILE_KIND_LIST* list, int kind)
{
    if (!list) return 0;
    const int count = CountedEntries(*list);
    int at = 0;
    while (at < count && list->nKind[at] != kind) ++at;
    if (at == count) return 0;
    if (at == count - 1) {
        list->nKind[at] = 0;
        list->nCount = count - 1;
        return 1;
    }
    for (int i = at; i < count - 1; ++i) list->nKind[i] = list->nKind[i + 1];
    list->nKind[count - 1] = 0;
    list->nCount = count - 1;
    KindListSort(list);
    return 1;
}

void KindListSort(TILE_KIND_LIST* list)
{
    if (!list) return;
    const int count = CountedEntries(*list);
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = count - 1; i >= 1; --i) {
            if (list->nKind[i] < list->nKind[i - 1]) {
                const int kind = list->nKind[i];
                list->nKind[i] = list->nKind[i - 1];
                list->nKind[i - 1] = kind;
                swapped = true;
            }
        }
    }
}

int EvaluateWinningHand(TILE_KIND_LIST list)
{
    // Only honours and suit tiles take part, and only a pair plus melds: 3n + 2 tiles.
    const int count = list.nCount;
    if (count < 0 || count > TILE_KIND_LIST_SIZE || count % 3 != 2) return 0;
    for (int i = 0; i < count; ++i) {
        if (list.nKind[i] < kFirstHonourKind || list.nKind[i] > kKindCount) return 0;
    }

    int at = 0;
    int honours[8] = {};
    if (!ReadRun(list, count, &at, TILE_GROUP_HONOUR, honours)) return 0;
    bool pairTaken = false;
    for (int n = 1; n <= 7; ++n) {
        switch (honours[n]) {
        case 0:
        case 3:
            break;
        case 2:
            if (pairTaken) return 0;
            pairTaken = true;
            break;
        default:
            return 0;
        }
    }

    SuitCounts suits[3] = {};
    for (int s = 0; s < 3; ++s) {
        if (!ReadRun(list, count, &at, TILE_GROUP_WAN + s, suits[s].n)) return 0;
    }
    // A list not sorted by group leaves kinds unread.
    if (at != count) return 0;

    for (SuitCounts& c : suits) {
        if (pairTaken) {
            if (!TakeMelds(c)) return 0;
            continue;
        }
        int sum = 0;
        for (int n = 1; n <= 9; ++n) sum += c.n[n];
        switch (sum % 3) {
        case 0:
            if (!TakeMelds(c)) return 0;
            break;
        case 1:
            return 0;
        default:
            if (!TakePairAndMelds(c)) return 0;
            break;
        }
    }
    return 1;
}

int IsWinningHand(TILE_KIND_LIST list)
{
    if (HoldsFlower(list)) return 0;
    return EvaluateWinningHand(list);
}

int IsWinningHandWith(TILE_KIND_LIST list, int kind)
{
    if (HoldsFlower(list)) return 0;
    return WinsWithExtraKind(list, kind);
}

int WinsWithExtraKind(TILE_KIND_LIST list, int kind)
{
    const int count = CountedEntries(list);
    int same = 0;
    for (int i = 0; i < count; ++i) {
        if (list.nKind[i] == kind) ++same;
    }
    if (same == 4) return 0; // no fifth copy exists
    // A full list cannot take the kind; evaluating it without would answer for another hand.
    if (!KindListAppend(&list, kind)) return 0;
    KindListSort(&list);
    return EvaluateWinningHand(list) == 1 ? 1 : 0;
}

int HandCanMakeWinPattern(const int* codes, int count, int* kindsOut, int* countOut)
{
    constexpr int kHandSize = 14;
    // A hand of 3n + 1 tiles waits for a tile; it has nothing to discard.
    if (count < 0 || count > kHandSize || (count > 0 && !codes) || count % 3 == 1) return 0;

    int result[kHandSize];
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const int kind = CodeToKind(codes[i]);
        if (kind < 0) continue; // an empty place is no discard
        bool listed = false;
        for (int r = 0; r < found; ++r) listed = listed || result[r] == kind;
        if (listed) continue;

        TILE_KIND_LIST rest = {};
        for (int j = 0; j < count; ++j) KindListAppend(&rest, CodeToKind(codes[j]));
        KindListSort(&rest);
        KindListRemove(&rest, kind);

        for (int candidate = kFirstHonourKind; candidate <= kKindCount; ++candidate) {
            if (IsWinningHandWith(rest, candidate) == 1) {
                result[found++] = kind;
                break;
            }
        }
    }

    if (kindsOut) {
        for (int r = 0; r < found; ++r) kindsOut[r] = result[r];
    }
    if (countOut) *countOut = found;
    return found > 0 ? 1 : 0;
}
