/*
 * Turns the server's flat list of integers into an option record, and compares short lists of
 * values. The parser walks the list with one index: it takes a type, finds its data length from a
 * table or from a count in the list, checks that the data fits, and only then reads it. Two
 * options given as 8, a, b, 17 set the chow and pass flags and return 4.
 */
#include "table/messages/OptionRecord.h"

#include "table/Tile.h"

#include <cstring>

namespace {

// Data values after the type, by type; -1: a count and that many values.
constexpr int kDataLength[OPTION_TYPE_COUNT] = {-1, -1, 0, 0, 0, 1, 4, 3, 2,
                                                2,  2,  2, 0, 0, 0, 0, 0, 0};

// A full list drops the kind silently; the caller still sets its flag.
void AddKind(int32_t* list, int32_t* count, int32_t kind)
{
    if (*count < OPTION_KIND_LIST_SIZE) list[(*count)++] = kind;
}

} // namespace

int ParseMahJongOptions(const int32_t* pValues, int nValues, int nOptions, MAHJONG_OPTION* pRecord)
{
    if (!pRecord) return -1;
    // Cleared before the other checks, so a failed call leaves no flags from an earlier offer.
    std::memset(pRecord, 0, sizeof *pRecord);
    if (nOptions < 0 || (nOptions > 0 && !pValues)) return -1;
    int at = 0;
    for (int n = 0; n < nOptions; ++n) {
        if (at >= nValues) return -1;
        const int32_t type = pValues[at++];
        if (type < 0 || type >= OPTION_TYPE_COUNT) return -1;
        int length = kDataLength[type];
        if (length < 0) {
            if (at >= nValues) return -1;
            length = pValues[at++];
            if (length < 0) return -1;
        }
        // Compared with what is left rather than by adding to the index, so a huge count from the
        // server cannot overflow. Past this check the data reads below stay within the list.
        if (length > nValues - at) return -1;
        const int32_t* data = pValues + at;
        at += length;
        switch (type) {
        case OPTION_TYPE_DISCARD:
            pRecord->bFlag[OPTION_DISCARD] = 1;
            break;
        case OPTION_TYPE_FLOWER:
            pRecord->bFlag[OPTION_FLOWER] = 1;
            break;
        case 2:
        case 3:
        case 4:
            pRecord->bFlag[OPTION_WIN] = 1;
            break;
        case OPTION_TYPE_ADDED_KONG:
            AddKind(pRecord->nAddedKongKind, &pRecord->nAddedKongCount, CodeToKind(data[0]));
            pRecord->bFlag[OPTION_ADDED_KONG] = 1;
            break;
        case OPTION_TYPE_CONCEALED_KONG:
            // The kind comes from the last of the four values.
            AddKind(pRecord->nConcealedKongKind, &pRecord->nConcealedKongCount,
                    CodeToKind(data[3]));
            pRecord->bFlag[OPTION_CONCEALED_KONG] = 1;
            break;
        case OPTION_TYPE_EXPOSED_KONG:
            pRecord->nExposedKongKind = CodeToKind(data[2]);
            pRecord->bFlag[OPTION_EXPOSED_KONG] = 1;
            break;
        case 8:
        case 9:
        case 10:
            // The type picks the variant: type 9 fills row 1 with its two hand tiles.
            pRecord->nChowKind[type - OPTION_TYPE_CHOW_FIRST][0] = CodeToKind(data[0]);
            pRecord->nChowKind[type - OPTION_TYPE_CHOW_FIRST][1] = CodeToKind(data[1]);
            pRecord->bFlag[OPTION_CHOW] = 1;
            break;
        case OPTION_TYPE_PUNG:
            pRecord->nPungKind = CodeToKind(data[1]);
            pRecord->bFlag[OPTION_PUNG] = 1;
            break;
        case OPTION_TYPE_DRAW:
            pRecord->bDrawAsked = 1;
            break;
        case OPTION_TYPE_READY:
            pRecord->bFlag[OPTION_READY] = 1;
            break;
        case OPTION_TYPE_READY_SHOWN:
            pRecord->bFlag[OPTION_READY_SHOWN] = 1;
            break;
        case OPTION_TYPE_PASS:
            pRecord->bFlag[OPTION_PASS] = 1;
            break;
        default:
            break; // 12 and 14 carry nothing
        }
    }
    return at;
}

// Counts equal pairs, so order does not matter: {1,2} and {2,1} give 2 pairs and 1. A repeated
// value pairs several times: {5,5} with itself gives 4 pairs and 0. Two empty lists give 1.
int IsIdentical(const int32_t* a, int na, const int32_t* b, int nb)
{
    if (na < 0 || nb < 0 || (na > 0 && !a) || (nb > 0 && !b)) return 0;
    int pairs = 0;
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j) pairs += a[i] == b[j];
    return pairs == na && na == nb ? 1 : 0;
}

// {1,2,3} and {2,3} give 2 pairs and 1. An empty b has no pairs and gives 0.
int IsSubset(const int32_t* a, int na, const int32_t* b, int nb)
{
    if (nb > na || na < 0 || nb < 0 || (na > 0 && !a) || (nb > 0 && !b)) return 0;
    int pairs = 0;
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j) pairs += a[i] == b[j];
    return pairs > 0 && pairs <= na ? 1 : 0;
}
