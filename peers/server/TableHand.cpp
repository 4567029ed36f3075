// Table mode: one hand from the deal to the money result.
#include "peers/server/Fields.h"
#include "peers/server/Table.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace tilmora;

namespace {

const int kOptionDraw = 13;
// Sent once for each covered tile, so that a watcher learns the size of a hand but not its tiles.
const int kHiddenTile = 1024;
// Compared with the discards still lying on the table; one that was claimed has left the pile and
// no longer counts.
const size_t kWatcherArrivesAfter = 6;

std::string Join(const std::vector<std::string>& fields)
{
    std::string text;
    for (const std::string& field : fields) text += (text.empty() ? "" : " ") + field;
    return text;
}

bool Holds(const std::vector<int>& hand, int nCode)
{
    return std::find(hand.begin(), hand.end(), nCode) != hand.end();
}

// Takes out one entry and leaves the hand alone when the code is not in it.
void Remove(std::vector<int>& hand, int nCode)
{
    auto at = std::find(hand.begin(), hand.end(), nCode);
    if (at != hand.end()) hand.erase(at);
}

int FirstFlower(const std::vector<int>& hand)
{
    for (int code : hand)
        if (IsFlower(code)) return code;
    return -1;
}

// The codes of fields [from, from + count): distinct tiles the hand holds, all of the face when
// nFace is not 0. Empty when any is not.
std::vector<int> HeldCodes(const std::vector<std::string>& fields, size_t from, size_t count,
                           const std::vector<int>& hand, int nFace)
{
    std::vector<int> codes;
    // The count must match exactly: with from = 2 behind the line's two leading fields, a
    // concealed kong needs six fields, no more and no fewer.
    if (fields.size() != from + count) return {};
    for (size_t i = from; i < from + count; ++i) {
        int code = 0;
        // The second Holds rejects a tile named twice, which the hand's own check would let
        // through.
        if (!ParseInt(fields[i], &code) || !Holds(hand, code) || Holds(codes, code)) return {};
        if (nFace != 0 && FaceOf(code) != nFace) return {};
        codes.push_back(code);
    }
    return codes;
}

// Whether giving up one tile of the face leaves the hand waiting for a winning tile. As on the
// client, only the concealed tiles count against a fifth copy of a face.
bool WaitsWithout(const TABLE_SEAT& seat, int nFace)
{
    FaceCounts hand = CountFaces(seat.vHand);
    // Without this test the count of a face that is not held would drop below zero.
    if (hand[nFace] == 0) return false;
    --hand[nFace];
    return !WaitingFaces(hand, hand).empty();
}

// Tries each held tile as the discard. It proves only that some discard leaves a waiting hand, so
// LocalAction checks the chosen tile again.
bool CanDeclareReady(const TABLE_SEAT& seat)
{
    if (seat.nReadyMark != 0) return false;
    for (int code : seat.vHand)
        if (WaitsWithout(seat, FaceOf(code))) return true;
    return false;
}

// One entry of an offer: the type serves both as a bit number in the summary mask and as the
// entry's own number, followed by its data.
struct OFFER_OPTION {
    int nType;
    std::vector<int> vData;
};

// Builds the offer message. A win (3), a discard (0 with data 0) and a pass (17) give the mask 8 +
// 1 + 131072 = 131081 and the line "103 228 131081 0 3 3 0 0 17". Two options of one type share a
// bit but are both listed and counted.
std::string OptionLine(const std::vector<OFFER_OPTION>& options)
{
    unsigned functions = 0;
    std::string data;
    for (const OFFER_OPTION& option : options) {
        functions |= 1u << option.nType;
        data += " " + std::to_string(option.nType) + Numbers(option.vData);
    }
    return "103 228 " + std::to_string(functions) + " 0 " + std::to_string(options.size()) + data;
}

} // namespace

void CTable::TurnTo(int nOrder, bool bForce)
{
    // A seat that already has the turn is not announced again unless forced, so callers may call
    // this freely before they act. The pace pause is spent only when a message is due.
    if (!bForce && m_nTurn == nOrder) return;
    if (m_Options.nPaceMs > 0 && !m_bMuted)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_Options.nPaceMs));
    Send("103 180 " + std::to_string(nOrder) + " 0");
    m_nTurn = nOrder;
}

bool CTable::TakeRear(int nOrder)
{
    if (Remaining() <= 0) return false;
    // The wall vector never shrinks; m_nFront and m_nRear count what was taken from each end. With
    // 144 tiles the first rear tile is index 143, the next 142, until Remaining() reaches 0.
    int code = m_vWall[m_vWall.size() - 1 - static_cast<size_t>(m_nRear)];
    ++m_nRear;
    m_aSeat[nOrder].vHand.push_back(code);
    m_aSeat[nOrder].nLastTile = code;
    // The code goes out for the client's own seat only; another seat's rear tile is not announced
    // here.
    if (IsClientSeat(nOrder)) Send("103 183 " + std::to_string(code));
    return true;
}

// Shows every flower of the seat, each with its replacement from the rear. The local player shows
// a flower on each turn message while it holds one. False when the wall runs out first.
bool CTable::ReplaceFlowers(int nOrder)
{
    TABLE_SEAT& seat = m_aSeat[nOrder];
    // Returns before any turn message when there is nothing to show.
    if (FirstFlower(seat.vHand) < 0) return true;
    if (!IsClientSeat(nOrder)) TurnTo(nOrder);
    // Loops because a replacement can be a flower itself.
    while (FirstFlower(seat.vHand) >= 0) {
        int flower = FirstFlower(seat.vHand);
        if (IsClientSeat(nOrder)) {
            TurnTo(0, true);
            // The client names the flower even while the server plays its seat, as m_bTakeOver is
            // not consulted here. It may choose any flower it holds, not just the first.
            std::vector<std::string> fields = Await({124});
            if (fields.size() != 3 || !ParseInt(fields[2], &flower) || !IsFlower(flower) ||
                !Holds(seat.vHand, flower))
                Refuse("103 124 " + (fields.size() > 2 ? fields[2] : std::string()),
                       "not a flower the player holds");
        }
        // The client takes the replacement from the rear on the flower message itself.
        if (Remaining() <= 0) return false;
        Remove(seat.vHand, flower);
        seat.vFlowers.push_back(flower);
        Send("103 184 " + std::to_string(flower));
        TakeRear(nOrder);
    }
    return true;
}

bool CTable::DrawFront(int nOrder)
{
    if (Remaining() <= 0) return false;
    // Forced for the client's seat, so that its draw offer always follows a turn message.
    TurnTo(nOrder, IsClientSeat(nOrder));
    int code = m_vWall[static_cast<size_t>(m_nFront)];
    if (IsClientSeat(nOrder)) {
        if (!m_bTakeOver) {
            // The offer holds one option: the mask is 1 << 13 = 8192, so the line reads "103 228
            // 8192 0 1 13".
            Send("103 228 " + std::to_string(1u << kOptionDraw) + " 0 1 " +
                 std::to_string(kOptionDraw));
            // The draw request, or the Auto button (the server then draws for the player).
            std::vector<std::string> fields = Await({121, 136});
            if (fields.size() != 2)
                Refuse("103 " + fields[1] + " ...", "the request carries no fields");
            // Pressing Auto also stands for the draw request, so no second line is awaited and the
            // tile goes out at once.
            if (CodeOf(fields) == 136) ToggleTakeOver();
        }
        Send("103 181 " + std::to_string(code));
    } else {
        // Another player's draw is announced without its code.
        Send("103 181");
    }
    ++m_nFront;
    m_aSeat[nOrder].vHand.push_back(code);
    m_aSeat[nOrder].nLastTile = code;
    // A drawn flower is replaced before the turn goes on, and the rear tile then takes over as
    // nLastTile. False here means that the wall ended during the replacement.
    return ReplaceFlowers(nOrder);
}

bool CTable::Deal(int nHand)
{
    for (TABLE_SEAT& seat : m_aSeat) {
        seat.vHand.clear();
        seat.vSets.clear();
        seat.vFlowers.clear();
        seat.nReadyMark = 0;
        seat.nLastTile = -1;
    }
    m_vDiscards.clear();
    m_nTurn = -1;
    // Each hand gets a generator of its own, so its wall and dice depend on the seed and hand
    // number alone and not on how earlier hands went. Seed 1 and hand 2 give 1000005. The wall
    // must be shuffled before the dice are thrown, or the same seed yields another deal.
    CSeededRandom random(m_Options.qwSeed * 1000003u + static_cast<uint64_t>(nHand));
    m_vWall = ShuffledWall(m_Options.bFlowers, random);
    m_nFront = 0;
    m_nRear = 0;
    int dice[3];
    for (int& die : dice) die = 1 + random.Below(6);
    std::copy(std::begin(dice), std::end(dice), m_anDice.begin());
    // The count of banker moves is split into two base-4 digits: after five moves they are 1 and
    // 1, and after sixteen they are 0 and 0 again.
    Send("103 153 " + std::to_string(m_nBanker) + " " + std::to_string(m_nBankerMoves / 4 % 4) +
         " " + std::to_string(m_nBankerMoves % 4) + " " + std::to_string(m_nBankerStreak));
    Send("103 174 3 " + std::to_string(dice[0]) + " " + std::to_string(dice[1]) + " " +
         std::to_string(dice[2]) + " 0");
    Send("103 177 " + std::to_string(m_nBanker));
    for (int i = 0; i < 4; ++i) {
        int order = (m_nBanker + i) % 4;
        TABLE_SEAT& seat = m_aSeat[order];
        // The banker starts with fourteen tiles and so discards without drawing; 14 + 3 * 13 = 53
        // tiles leave the front of the wall.
        int count = order == m_nBanker ? 14 : 13;
        for (int k = 0; k < count; ++k)
            seat.vHand.push_back(m_vWall[static_cast<size_t>(m_nFront++)]);
        // Needed for the banker, who can win on the dealt hand: the win message names this tile.
        seat.nLastTile = seat.vHand.back();
    }
    if (m_Options.bWatch) {
        // The watcher sees the viewpoint's hand (the chief's) covered.
        Send("103 179" + Numbers(std::vector<int>(m_aSeat[0].vHand.size(), kHiddenTile)));
    } else {
        SendTokenCounts();
        Send("103 179" + Numbers(m_aSeat[0].vHand));
        // A ready line here also pays what a sale at this deal owes.
        if (Await({120, 145})[1] == "120") m_bReadyAfterSale = false;
    }
    Send("103 178");
    if (m_Options.bShuffle) ShufflePhase();
    // Flowers dealt are shown before the first discard, the banker first.
    for (int i = 0; i < 4; ++i)
        if (!ReplaceFlowers((m_nBanker + i) % 4)) return false;
    return true;
}

void CTable::ShufflePhase()
{
    // Tiles move between hand and aside by reference to the seat, so the two together hold the
    // dealt tiles at each step. The loop ends only with 221; a request that breaks the rules ends
    // the run through Refuse.
    std::vector<int>& hand = m_aSeat[0].vHand;
    std::vector<int> aside;
    Send("103 227");
    for (;;) {
        std::vector<std::string> fields = Await({218, 219, 221});
        const int code = CodeOf(fields);
        if (code == 221) {
            if (fields.size() != 2) Refuse(Join(fields), "a shuffle done with fields");
            break;
        }
        int tile = -1;
        if (fields.size() != 3 || !ParseInt(fields[2], &tile))
            Refuse(Join(fields), "a shuffle request without its tile");
        if (code == 218) {
            auto it = std::find(hand.begin(), hand.end(), tile);
            // At most four tiles can lie aside at once; one taken back makes room for another.
            if (it == hand.end() || aside.size() >= 4)
                Refuse(Join(fields), "a tile put aside that the hand cannot give");
            hand.erase(it);
            aside.push_back(tile);
            Send("103 225 1 " + std::to_string(tile));
        } else {
            auto it = std::find(aside.begin(), aside.end(), tile);
            if (it == aside.end()) Refuse(Join(fields), "a tile taken back that was not put aside");
            aside.erase(it);
            hand.push_back(tile);
            Send("103 224 " + std::to_string(tile));
        }
    }
    // The stand-in deals the same tiles back, so the wall stays as it was dealt.
    Send("103 226 " + std::to_string(aside.size()) + Numbers(aside));
    hand.insert(hand.end(), aside.begin(), aside.end());
    // The last tile handed back counts as the one that joined the hand last. With nothing put
    // aside the tile from the deal keeps that place.
    if (!aside.empty()) m_aSeat[0].nLastTile = aside.back();
    Await({220});
    Send("103 222");
}

TABLE_ACTION CTable::SimulatedAction(int nOrder, bool bDrew)
{
    const TABLE_SEAT& seat = m_aSeat[nOrder];
    FaceCounts counts = CountFaces(seat.vHand);
    // A win needs a drawn tile: after a chow or pung bDrew is false and the seat has to discard.
    // The counts cover the concealed tiles only, as the exposed sets are complete already.
    if (bDrew && IsWinningHand(counts)) return {TABLE_ACTION::WIN, {}, 0};
    // A kong takes a replacement from the rear, so it is considered only while the wall has tiles.
    if (Remaining() > 0) {
        for (int face = 9; face < FACE_COUNT; ++face)
            if (counts[face] == 4)
                return {TABLE_ACTION::CONCEALED_KONG, TilesOfFace(seat.vHand, face, 4), 0};
        for (const TABLE_MELD& meld : seat.vSets) {
            int face = FaceOf(meld.anCode[0]);
            if (meld.nType == 2 && counts[face] > 0)
                return {TABLE_ACTION::ADDED_KONG, TilesOfFace(seat.vHand, face, 1), 0};
        }
    }
    return {TABLE_ACTION::DISCARD, {SimulatedDiscard(seat.vHand)}, 0};
}

// Offers the local player what its turn allows and takes its choice. After a claim only a discard
// (and a ready declaration) is offered.
TABLE_ACTION CTable::LocalAction(bool bDrew)
{
    // Nothing is offered or awaited while the server plays this seat; the decision is made as for
    // a simulated player.
    if (m_bTakeOver) return SimulatedAction(0, bDrew);
    const TABLE_SEAT& me = m_aSeat[0];
    FaceCounts counts = CountFaces(me.vHand);
    bool win = bDrew && IsWinningHand(counts);
    std::vector<int> concealed, added;
    // Option types on a turn: 3 win, 6 concealed kong, 5 added kong, 0 discard, 15 and 16 ready,
    // 17 pass. The lists concealed and added remember the offered faces, so that the answer can be
    // checked against them.
    std::vector<OFFER_OPTION> options;
    if (win) options.push_back({3, {}});
    // After a ready declaration no kong is offered any more, only the win and the discard.
    if (me.nReadyMark == 0 && Remaining() > 0) {
        for (int face = 9; face < FACE_COUNT; ++face)
            if (counts[face] == 4) {
                concealed.push_back(face);
                options.push_back({6, TilesOfFace(me.vHand, face, 4)});
            }
        for (const TABLE_MELD& meld : me.vSets) {
            int face = FaceOf(meld.anCode[0]);
            if (meld.nType == 2 && counts[face] > 0) {
                added.push_back(face);
                options.push_back({5, TilesOfFace(me.vHand, face, 1)});
            }
        }
    }
    bool ready = CanDeclareReady(me);
    std::vector<OFFER_OPTION> discard{{0, {0}}};
    if (ready) discard.insert(discard.end(), {{15, {}}, {16, {}}});
    options.insert(options.end(), discard.begin(), discard.end());
    // A pass is offered only when there is a win or a kong to decline; a ready option alone does
    // not bring one.
    bool pass = options.size() > discard.size();
    if (pass) options.push_back({17, {}});
    Send(OptionLine(options));

    int mark = 0;
    // A ready declaration and a pass go round again, because the discard is still owed; the other
    // accepted answers end the choice.
    for (;;) {
        std::vector<std::string> fields = Await({122, 128, 129, 130, 131, 132, 136});
        std::string line = "103 " + fields[1] + " ...";
        int code = CodeOf(fields);
        int value = 0;
        // Stands before the test of mark, so Auto is also accepted between a ready declaration and
        // its discard; the simulated action then carries mark 0.
        if (code == 136) {
            if (!TakeAnyTimeLine(fields)) Refuse(line, "the Auto request carries no fields");
            return SimulatedAction(0, bDrew);
        }
        if (mark != 0 && code != 122)
            Refuse(line, "a ready declaration must be followed by the discard");
        if (code == 131) {
            if (!win || fields.size() != 2) Refuse(line, "no win was offered");
            return {TABLE_ACTION::WIN, {}, 0};
        }
        if (code == 128) {
            std::vector<int> codes = HeldCodes(fields, 2, 4, me.vHand, 0);
            // The empty test must come first, because the others read codes[0]. The last one makes
            // sure that the four tiles share one face, which HeldCodes does not check when its
            // face is 0.
            if (codes.empty() ||
                std::count(concealed.begin(), concealed.end(), FaceOf(codes[0])) == 0 ||
                CountFaces(codes)[FaceOf(codes[0])] != 4)
                Refuse(line, "not an offered concealed kong of held tiles");
            return {TABLE_ACTION::CONCEALED_KONG, codes, 0};
        }
        if (code == 129) {
            std::vector<int> codes = HeldCodes(fields, 2, 1, me.vHand, 0);
            if (codes.empty() || std::count(added.begin(), added.end(), FaceOf(codes[0])) == 0)
                Refuse(line, "not an offered added kong of a held tile");
            return {TABLE_ACTION::ADDED_KONG, codes, 0};
        }
        if (code == 130) {
            if (!ready || fields.size() != 3 || !ParseInt(fields[2], &value) ||
                (value != 3 && value != 4))
                Refuse(line, "no ready hand was offered");
            // The wire values run the other way from the marks: 4 becomes mark 1 (shown) and 3
            // becomes mark 2 (kept).
            mark = value == 4 ? 1 : 2;
            continue;
        }
        if (code == 132) {
            if (!pass || fields.size() != 3 || !ParseInt(fields[2], &value))
                Refuse(line, "no pass was offered");
            // Declined: the turn goes on with the discard alone.
            win = pass = false;
            concealed.clear();
            added.clear();
            Send(OptionLine(discard));
            continue;
        }
        std::vector<int> codes = HeldCodes(fields, 2, 1, me.vHand, 0);
        if (codes.empty()) Refuse(line, "the discard is not a tile the player holds");
        // Only some of the tiles may leave a waiting hand, so the declaration is checked against
        // the tile really given up.
        if (mark != 0 && !WaitsWithout(me, FaceOf(codes[0])))
            Refuse(line, "the discard leaves no ready hand");
        return {TABLE_ACTION::DISCARD, codes, mark};
    }
}

void CTable::Discard(int nOrder, const TABLE_ACTION& action)
{
    TABLE_SEAT& seat = m_aSeat[nOrder];
    int code = action.vCodes[0];
    // The turn stays with the discarder after this; EndHand relies on that to find who pays for a
    // win on the discard.
    Remove(seat.vHand, code);
    m_vDiscards.push_back(code);
    Send("103 182 " + std::to_string(code));
    // A watcher arrives at a table already playing, once a few tiles lie discarded.
    if (m_bMuted && m_vDiscards.size() >= kWatcherArrivesAfter) SendTableState();
    if (action.nReadyMark != 0) {
        seat.nReadyMark = action.nReadyMark;
        Send("103 190 " + std::to_string(nOrder));
    }
}

TABLE_CLAIM CTable::SimulatedClaim(int nOrder, int nDiscarder, int nCode)
{
    const std::vector<int>& hand = m_aSeat[nOrder].vHand;
    int face = FaceOf(nCode);
    FaceCounts counts = CountFaces(hand);
    // The discard is counted as if it were in the hand. A kong therefore shows as 4 with three own
    // tiles, and with an empty wall the same hand falls through to a pung.
    ++counts[face];
    if (IsWinningHand(counts)) return {TABLE_CLAIM::WIN, nOrder, {}};
    if (counts[face] == 4 && Remaining() > 0)
        return {TABLE_CLAIM::KONG, nOrder, TilesOfFace(hand, face, 3)};
    if (counts[face] >= 3) return {TABLE_CLAIM::PUNG, nOrder, TilesOfFace(hand, face, 2)};
    auto sequences = SequencesWith(hand, nCode);
    // Only the seat right after the discarder may chow; of several sequences the first, with the
    // lowest codes, is taken.
    if (nOrder == (nDiscarder + 1) % 4 && !sequences.empty())
        return {TABLE_CLAIM::CHOW, nOrder, {sequences[0].second[0], sequences[0].second[1]}};
    return {};
}

TABLE_CLAIM CTable::LocalClaim(int nDiscarder, int nCode)
{
    const TABLE_SEAT& me = m_aSeat[0];
    // The choice made for the player under Auto: after a ready declaration a win is the only claim
    // kept.
    auto automatic = [&] {
        TABLE_CLAIM claim = SimulatedClaim(0, nDiscarder, nCode);
        return me.nReadyMark == 0 || claim.eKind == TABLE_CLAIM::WIN ? claim : TABLE_CLAIM{};
    };
    if (m_bTakeOver) return automatic();
    int face = FaceOf(nCode);
    FaceCounts counts = CountFaces(me.vHand);
    ++counts[face];
    bool win = IsWinningHand(counts);
    bool kong = false, pung = false;
    std::vector<OFFER_OPTION> options;
    if (win) options.push_back({2, {}});
    auto sequences = SequencesWith(me.vHand, nCode);
    if (me.nReadyMark == 0) {
        // Three own tiles bring both the kong and the pung as offers. The flags record what was
        // offered, so that the answer can be held against it.
        if (counts[face] == 4 && Remaining() > 0) {
            kong = true;
            options.push_back({7, TilesOfFace(me.vHand, face, 3)});
        }
        if (counts[face] >= 3) {
            pung = true;
            options.push_back({11, TilesOfFace(me.vHand, face, 2)});
        }
        // Seat 3 plays just before the local seat 0, so only its discards can complete a sequence
        // here. The variants 0 to 2 become option types 8 to 10. In the other cases the list is
        // cleared, so that a chow is refused below.
        if (nDiscarder == 3)
            for (const auto& [variant, own] : sequences)
                options.push_back({8 + variant, {own[0], own[1]}});
        else
            sequences.clear();
    } else {
        sequences.clear();
    }
    // With nothing to claim the client is sent no offer, and no answer may be awaited.
    if (options.empty()) return {};
    options.push_back({17, {}});
    Send(OptionLine(options));

    std::vector<std::string> fields = Await({125, 126, 127, 131, 132, 136});
    std::string line = "103 " + fields[1] + " ...";
    int value = 0;
    switch (CodeOf(fields)) {
    case 136:
        if (!TakeAnyTimeLine(fields)) Refuse(line, "the Auto request carries no fields");
        return automatic();
    case 131:
        if (!win || fields.size() != 2) Refuse(line, "no win was offered");
        return {TABLE_CLAIM::WIN, 0, {}};
    case 132:
        if (fields.size() != 3 || !ParseInt(fields[2], &value) || value != nCode)
            Refuse(line, "a pass names the last discard");
        return {};
    case 127: {
        std::vector<int> own = HeldCodes(fields, 2, 3, me.vHand, face);
        if (!kong || own.empty()) Refuse(line, "not an offered kong of held tiles");
        return {TABLE_CLAIM::KONG, 0, own};
    }
    case 126: {
        std::vector<int> own = HeldCodes(fields, 2, 2, me.vHand, face);
        if (!pung || own.empty()) Refuse(line, "not an offered pung of held tiles");
        return {TABLE_CLAIM::PUNG, 0, own};
    }
    // What remains is 125, the chow.
    default: {
        std::vector<int> own = HeldCodes(fields, 2, 2, me.vHand, 0);
        bool offered = false;
        for (const auto& [variant, codes] : sequences) {
            int a = FaceOf(codes[0]), b = FaceOf(codes[1]);
            // Faces are compared as unordered pairs, so the client may name other copies of the
            // offered tiles, in either order. Its own order is kept for the set.
            if (!own.empty() && std::minmax(FaceOf(own[0]), FaceOf(own[1])) == std::minmax(a, b))
                offered = true;
        }
        if (!offered) Refuse(line, "not an offered sequence of held tiles");
        return {TABLE_CLAIM::CHOW, 0, own};
    }
    }
}

// Every other seat in turn order from the discarder may claim; the highest claim wins, and of
// equal claims the one nearest the discarder.
TABLE_CLAIM CTable::BestClaim(int nDiscarder, int nCode)
{
    TABLE_CLAIM best;
    for (int i = 1; i < 4; ++i) {
        int order = (nDiscarder + i) % 4;
        TABLE_CLAIM claim =
            order == 0 ? LocalClaim(nDiscarder, nCode) : SimulatedClaim(order, nDiscarder, nCode);
        // Strictly greater keeps the earlier seat on equal claims: after a discard by seat 2 the
        // order is 3, 0, 1, and a win by seat 3 stands against one by seat 0. The local player is
        // asked in its place in that order, and its claim can still lose to a higher one.
        if (claim.eKind > best.eKind) best = claim;
    }
    return best;
}

void CTable::TakeClaim(const TABLE_CLAIM& claim, int nCode)
{
    TABLE_SEAT& seat = m_aSeat[claim.nOrder];
    // The claim messages below name no seat, so the turn has to move to the claimer first.
    TurnTo(claim.nOrder);
    // The claimed tile is the newest discard, hence the last entry.
    m_vDiscards.pop_back();
    for (int code : claim.vOwn) Remove(seat.vHand, code);
    TABLE_MELD meld;
    const std::vector<int>& own = claim.vOwn;
    if (claim.eKind == TABLE_CLAIM::KONG) {
        meld = {3, {own[0], own[1], own[2], nCode}};
        Send("103 187" + Numbers(own));
    } else {
        // The claimed tile takes the second place between the two own tiles, whatever its rank in
        // a sequence, and -1 marks the missing fourth tile.
        meld = {claim.eKind == TABLE_CLAIM::PUNG ? 2 : 1, {own[0], nCode, own[1], -1}};
        Send(std::string(claim.eKind == TABLE_CLAIM::PUNG ? "103 186" : "103 185") + Numbers(own));
    }
    seat.vSets.push_back(meld);
}

bool CTable::Kong(int nOrder, const TABLE_ACTION& action)
{
    TABLE_SEAT& seat = m_aSeat[nOrder];
    for (int code : action.vCodes) Remove(seat.vHand, code);
    if (action.eKind == TABLE_ACTION::CONCEALED_KONG) {
        const std::vector<int>& c = action.vCodes;
        seat.vSets.push_back({4, {c[0], c[1], c[2], c[3]}});
        Send("103 188" + Numbers(c));
    } else {
        int face = FaceOf(action.vCodes[0]);
        for (TABLE_MELD& meld : seat.vSets)
            if (meld.nType == 2 && FaceOf(meld.anCode[0]) == face) {
                // The pung is changed in place, so the set keeps its position, and the added tile
                // fills the fourth place that held -1.
                meld.nType = 3;
                meld.anCode[3] = action.vCodes[0];
                break;
            }
        Send("103 189 " + std::to_string(action.vCodes[0]));
    }
    // False when the wall has no replacement left or runs out over flowers; the kong itself is
    // already recorded and sent.
    return TakeRear(nOrder) && ReplaceFlowers(nOrder);
}

void CTable::PlayHand(int nHand)
{
    if (!Deal(nHand)) return EndHand(nHand, -1, -1, false);
    int order = m_nBanker;
    bool drew = true; // the banker's fourteenth tile counts as drawn
    for (;;) {
        // Sends nothing when a draw or a claim has already moved the turn. After the deal it
        // brings the turn back to the banker if another seat has shown flowers.
        TurnTo(order);
        TABLE_ACTION action = order == 0 ? LocalAction(drew) : SimulatedAction(order, drew);
        if (action.eKind == TABLE_ACTION::WIN)
            return EndHand(nHand, order, m_aSeat[order].nLastTile, true);
        if (action.eKind != TABLE_ACTION::DISCARD) {
            if (!Kong(order, action)) return EndHand(nHand, -1, -1, false);
            drew = true;
            // The same seat goes on after its kong, now with a drawn tile, so it may win or
            // declare another kong.
            continue;
        }
        Discard(order, action);
        int code = action.vCodes[0];
        TABLE_CLAIM claim = BestClaim(order, code);
        switch (claim.eKind) {
        case TABLE_CLAIM::NONE:
            order = (order + 1) % 4;
            if (!DrawFront(order)) return EndHand(nHand, -1, -1, false);
            drew = true;
            break;
        case TABLE_CLAIM::WIN:
            // The tile moves from the pile to the winner's hand, so that the mirror lines list it
            // once. TurnTo is left out on purpose: m_nTurn must still name the discarder for the
            // payment.
            m_vDiscards.pop_back();
            m_aSeat[claim.nOrder].vHand.push_back(code);
            return EndHand(nHand, claim.nOrder, code, false);
        case TABLE_CLAIM::KONG:
            TakeClaim(claim, code);
            order = claim.nOrder;
            // Three tiles left the hand for the kong, so a rear tile is needed before the discard:
            // 13 - 3 + 1 = 11, which is 3n + 2.
            if (!TakeRear(order) || !ReplaceFlowers(order)) return EndHand(nHand, -1, -1, false);
            drew = true;
            break;
        default:
            TakeClaim(claim, code);
            order = claim.nOrder;
            // A chow or pung uses two own tiles and leaves 13 - 2 = 11, again 3n + 2, so no tile
            // is drawn and no win or kong may follow before the discard.
            drew = false;
            break;
        }
    }
}

// The win (or the exhausted wall), the scores, the money, the mirror lines, and the client's
// "ready for the next hand".
void CTable::EndHand(int nHand, int nWinner, int nTile, bool bSelfDrawn)
{
    // The hand ended before enough discards lay on the table, so the watcher gets the table state
    // now, ahead of the result.
    if (m_bMuted) SendTableState();
    std::vector<int> money(4, 0);
    if (nWinner >= 0) {
        const TABLE_SEAT& winner = m_aSeat[nWinner];
        Send("103 195 " + std::to_string(nWinner) + " " + std::to_string(nTile));
        Send("103 196 1 0");
        // Points: one for the win, one when self-drawn, one with no exposed set.
        std::vector<int> items(82, 0);
        items[0] = 1;
        items[1] = bSelfDrawn ? 1 : 0;
        // A concealed kong also lies in vSets and so costs this point.
        items[2] = winner.vSets.empty() ? 1 : 0;
        int points = items[0] + items[1] + items[2];
        Send("103 197 " + std::to_string(points) + Numbers(items));
        int amount = 100 * points;
        for (int order = 0; order < 4; ++order) {
            // On a self-drawn win all three others pay, else the discarder alone. Three points
            // self-drawn take 300 from each and give the winner 900; the four amounts add up to 0.
            if (order == nWinner || (!bSelfDrawn && order != m_nTurn)) continue;
            money[order] -= amount;
            money[nWinner] += amount;
        }
    } else {
        Send("103 196 0 0");
    }
    for (int order = 0; order < 4; ++order) m_aSeat[order].nMoney += money[order];
    // These are the changes of this hand, not the balances kept in nMoney.
    Send("103 198" + Numbers(money) + Numbers(money));
    // Logged before the wait, so the result is on record even when the client leaves instead of
    // answering.
    WriteMirror(nHand, nWinner, nTile, bSelfDrawn);
    // A watcher closes the money result too: the next hand waits for it.
    Await({134});
    // The banker stays after an own win or a draw, and the streak grows; otherwise the next seat
    // takes over, 3 being followed by 0. The next Deal sends these values.
    if (nWinner >= 0 && nWinner != m_nBanker) {
        m_nBanker = (m_nBanker + 1) % 4;
        ++m_nBankerMoves;
        m_nBankerStreak = 0;
    } else {
        ++m_nBankerStreak;
    }
}

void CTable::WriteMirror(int nHand, int nWinner, int nTile, bool bSelfDrawn)
{
    // A win by seat 2 on tile 57 from a discard in hand 1 is logged as "END 1 RESULT win 2 57 0",
    // an exhausted wall as "END 1 RESULT draw -1 -1 0".
    std::string head = "END " + std::to_string(nHand) + " ";
    m_Link.LogLine(head + "RESULT " + (nWinner >= 0 ? "win " : "draw ") + std::to_string(nWinner) +
                   " " + std::to_string(nTile) + " " + (bSelfDrawn ? "1" : "0"));
    for (int order = 0; order < 4; ++order) {
        const TABLE_SEAT& seat = m_aSeat[order];
        // A sorted copy makes the line independent of the order in which tiles arrived; the seat's
        // hand is left as it is.
        std::vector<int> hand = seat.vHand;
        std::sort(hand.begin(), hand.end());
        std::string line = head + "SEAT " + std::to_string(order) + " " + seat.strAccount +
                           " HAND " + std::to_string(hand.size()) + Numbers(hand) + " SETS " +
                           std::to_string(seat.vSets.size());
        // Each set takes five fields, its type and four codes with -1 for a missing one, so a
        // reader can split the list by count.
        for (const TABLE_MELD& meld : seat.vSets)
            line += " " + std::to_string(meld.nType) +
                    Numbers({meld.anCode[0], meld.anCode[1], meld.anCode[2], meld.anCode[3]});
        line += " FLOWERS " + std::to_string(seat.vFlowers.size()) + Numbers(seat.vFlowers);
        m_Link.LogLine(line);
    }
    m_Link.LogLine(head + "DISCARDS " + std::to_string(m_vDiscards.size()) + Numbers(m_vDiscards));
}
