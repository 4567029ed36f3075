// One decoder per server code of the table and the hand; TableMessages.cpp routes to them.
#pragma once

class CZarn;
class CMessageReader;

typedef void (*TABLE_MESSAGE_DECODER)(CZarn& game, CMessageReader& reader);

// Table settings and the game (TableSettings.cpp).
void OnServerInfo(CZarn&, CMessageReader&); // 148
void OnOptionList(CZarn&, CMessageReader&); // 172
void OnStartGame(CZarn&, CMessageReader&);  // 152
void OnNewHand(CZarn&, CMessageReader&);    // 153
void OnTableReset(CZarn&, CMessageReader&); // 154
void OnGameOver(CZarn&, CMessageReader&);   // 200
void OnStake(CZarn&, CMessageReader&);      // 208
// Users, seats and the chief (TableUsers.cpp).
void OnPlayerList(CZarn&, CMessageReader&);  // 156
void OnPlayerJoin(CZarn&, CMessageReader&);  // 157
void OnPlayerLeave(CZarn&, CMessageReader&); // 158
void OnPlayerType(CZarn&, CMessageReader&);  // 161
void OnChief(CZarn&, CMessageReader&);       // 162
void OnAccepted(CZarn&, CMessageReader&);    // 150
void OnRejected(CZarn&, CMessageReader&);    // 151
void OnAssignSeat(CZarn&, CMessageReader&);  // 175
void OnListSeat(CZarn&, CMessageReader&);    // 176
void OnUserRecord(CZarn&, CMessageReader&);  // 163
void OnUserMedal(CZarn&, CMessageReader&);   // 165
// The state messages that bring a late viewer up to date (TableLateViewer.cpp).
void OnTableState(CZarn&, CMessageReader&);      // 173
void OnOpenHand(CZarn&, CMessageReader&);        // 191
void OnExposedSets(CZarn&, CMessageReader&);     // 192
void OnFlowers(CZarn&, CMessageReader&);         // 193
void OnWallAndDiscards(CZarn&, CMessageReader&); // 194
void OnHand(CZarn&, CMessageReader&);            // 229
// Chat, notices, phrases, events, pauses and automatic play (TableChat.cpp).
void OnChat(CZarn&, CMessageReader&);          // 171
void OnSystemMessage(CZarn&, CMessageReader&); // 155
void OnLimitOut(CZarn&, CMessageReader&);      // 167
void OnKickOut(CZarn&, CMessageReader&);       // 168
void OnPhrase(CZarn&, CMessageReader&);        // 203
void OnEvent(CZarn&, CMessageReader&);         // 204
void OnTone(CZarn&, CMessageReader&);          // 205
void OnTemper(CZarn&, CMessageReader&);        // 217
void OnNotice(CZarn&, CMessageReader&);        // 230
void OnAuto(CZarn&, CMessageReader&);          // 201
void OnPause(CZarn&, CMessageReader&);         // 202
// Tokens, items, the lucky tile and quests (TableItems.cpp).
void OnShowToken(CZarn&, CMessageReader&);     // 210
void OnItemList(CZarn&, CMessageReader&);      // 211
void OnRequestResult(CZarn&, CMessageReader&); // 212
void OnTokenBought(CZarn&, CMessageReader&);   // 213
void OnTokenUsed(CZarn&, CMessageReader&);     // 214
void OnLuckyTile(CZarn&, CMessageReader&);     // 231
void OnQuestInfo(CZarn&, CMessageReader&);     // 236
// Dice, the wall, the deal and the turn (HandDeal.cpp).
void OnDice(CZarn&, CMessageReader&);        // 174
void OnWallOpening(CZarn&, CMessageReader&); // 177
void OnDealTile(CZarn&, CMessageReader&);    // 179
void OnDealDone(CZarn&, CMessageReader&);    // 178
void OnTurn(CZarn&, CMessageReader&);        // 180
// Draws, discards, flowers, claims and the ready hand (HandTiles.cpp).
void OnDrawTile(CZarn&, CMessageReader&);            // 181
void OnDropTile(CZarn&, CMessageReader&);            // 182
void OnSupplyTile(CZarn&, CMessageReader&);          // 183
void OnShowFlower(CZarn&, CMessageReader&);          // 184
void OnSequence(CZarn&, CMessageReader&);            // 185
void OnTriplet(CZarn&, CMessageReader&);             // 186
void OnQuadruplet(CZarn&, CMessageReader&);          // 187
void OnConcealedQuadruplet(CZarn&, CMessageReader&); // 188
void OnAddedQuadruplet(CZarn&, CMessageReader&);     // 189
void OnReadyHand(CZarn&, CMessageReader&);           // 190
// The actions offered to the local player (HandOffers.cpp).
void OnOptions(CZarn&, CMessageReader&);  // 228
void OnGiveTile(CZarn&, CMessageReader&); // 223
// The win, the end of a hand, money and results (HandResults.cpp).
void OnWin(CZarn&, CMessageReader&);          // 195
void OnHandEnd(CZarn&, CMessageReader&);      // 196
void OnScoringItems(CZarn&, CMessageReader&); // 197
void OnMoney(CZarn&, CMessageReader&);        // 198
void OnResult(CZarn&, CMessageReader&);       // 199
void OnWindNotice(CZarn&, CMessageReader&);   // 232
// The shuffle phase (HandShuffle.cpp).
void OnShuffleOpen(CZarn&, CMessageReader&); // 227
void OnShuffleOut(CZarn&, CMessageReader&);  // 225
void OnShuffleIn(CZarn&, CMessageReader&);   // 226
void OnShuffleBack(CZarn&, CMessageReader&); // 224
void OnShuffleEnd(CZarn&, CMessageReader&);  // 222
