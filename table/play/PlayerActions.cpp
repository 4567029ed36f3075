// The local player's actions.
#include "table/Zarn.h"

#include "foundation/LogForward.h"

void CZarn::RequestDraw() {}
void CZarn::Discard(int) {}
void CZarn::ShowFlower(int) {}
void CZarn::AbandonPrivateHandToShuffle(int) {}
void CZarn::RetractPrivateHandFromShuffle(int) {}
void CZarn::PrivateHandShuffleDone() {}
void CZarn::MakeSequence(int, int) {}
void CZarn::MakeTriplet() {}
void CZarn::MakeQuadruplet() {}
void CZarn::MakeConcealedQuadruplet(int) {}
void CZarn::UpgradeToQuadruplet(int) {}
void CZarn::DeclareWinPattern() {}
void CZarn::DeclareWinPatternAndShow() {}
void CZarn::DeclareWin() {}
void CZarn::Pass() {}

void CZarn::DiscardModule(CZarn*, int32_t) {}
void CZarn::EmptyHandRoutine(CZarn*, int32_t) {}
