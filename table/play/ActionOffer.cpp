/*
 * Turns the server's option record into the globals that describe which actions the player may
 * choose. SetActionOffer rewrites the whole offer each time, so nothing from an earlier record
 * survives in it. The choice globals are separate state and are not touched, so a previous choice
 * stays until other code resets it.
 */
#include "table/play/ActionOffer.h"

int32_t g_bOfferChow = 0;
int32_t g_nChowCandidateCount = 0;
int32_t g_anChowCandidate[CHOW_CANDIDATE_LIMIT][2] = {};
int32_t g_bOfferPung = 0;
int32_t g_bOfferKong = 0;
int32_t g_bOfferConcealedKong = 0;
int32_t g_anConcealedKongCandidate[OPTION_KIND_LIST_SIZE] = {};
int32_t g_nConcealedKongCandidateCount = 0;
int32_t g_bOfferUpgradeKong = 0;
int32_t g_anUpgradeKongCandidate[OPTION_KIND_LIST_SIZE] = {};
int32_t g_nUpgradeKongCandidateCount = 0;
int32_t g_bOfferWin = 0;
int32_t g_bOfferReady = 0;
int32_t g_bOfferReadyAndShow = 0;

int32_t g_nMahJongOptionChoice = CHOICE_PASS;
int32_t g_anSelectedChow[2] = {};
int32_t g_nSelectedConcealedKong = 0;
int32_t g_nSelectedUpgradeKong = 0;
// Each row starts out empty through the member defaults: code CHOICE_PASS, kind 0.
KONG_CHOICE g_anKongChoice[KONG_CHOICE_COUNT];

namespace {

int32_t CopyKinds(const int32_t* pnFrom, int32_t nCount, int32_t* pnTo)
{
    // The count comes from the record, so it is clamped before it limits any read; the places
    // after it are filled with 0.
    if (nCount < 0) nCount = 0;
    if (nCount > OPTION_KIND_LIST_SIZE) nCount = OPTION_KIND_LIST_SIZE;
    for (int32_t i = 0; i < OPTION_KIND_LIST_SIZE; ++i) pnTo[i] = i < nCount ? pnFrom[i] : 0;
    return nCount;
}

} // namespace

void SetActionOffer(const MAHJONG_OPTION& option)
{
    g_bOfferChow = option.bFlag[OPTION_CHOW] == 1;
    g_nChowCandidateCount = 0;
    for (auto& pair : g_anChowCandidate) pair[0] = pair[1] = 0;
    for (int v = 0; v < OPTION_CHOW_VARIANTS && g_nChowCandidateCount < CHOW_CANDIDATE_LIMIT; ++v) {
        // Incomplete pairs are skipped and the rest close up: if only variants 0 and 2 are set,
        // they become candidates 0 and 1.
        if (option.nChowKind[v][0] <= 0 || option.nChowKind[v][1] <= 0) continue;
        g_anChowCandidate[g_nChowCandidateCount][0] = option.nChowKind[v][0];
        g_anChowCandidate[g_nChowCandidateCount][1] = option.nChowKind[v][1];
        ++g_nChowCandidateCount;
    }
    // A chow without a candidate cannot be made.
    if (g_nChowCandidateCount == 0) g_bOfferChow = 0;
    g_bOfferPung = option.bFlag[OPTION_PUNG] == 1;
    g_bOfferKong = option.bFlag[OPTION_EXPOSED_KONG] == 1;
    // The list is copied before its flag is set because the flag also needs at least one
    // candidate; the same holds for the upgrade kongs.
    g_nConcealedKongCandidateCount = CopyKinds(
        option.nConcealedKongKind, option.nConcealedKongCount, g_anConcealedKongCandidate);
    g_bOfferConcealedKong =
        option.bFlag[OPTION_CONCEALED_KONG] == 1 && g_nConcealedKongCandidateCount > 0;
    g_nUpgradeKongCandidateCount =
        CopyKinds(option.nAddedKongKind, option.nAddedKongCount, g_anUpgradeKongCandidate);
    g_bOfferUpgradeKong = option.bFlag[OPTION_ADDED_KONG] == 1 && g_nUpgradeKongCandidateCount > 0;
    g_bOfferWin = option.bFlag[OPTION_WIN] == 1;
    g_bOfferReady = option.bFlag[OPTION_READY] == 1;
    g_bOfferReadyAndShow = option.bFlag[OPTION_READY_SHOWN] == 1;
}
