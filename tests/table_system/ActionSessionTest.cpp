// A hand against the stand-in server played through the table's own input: the local player
// discards by a click on a hand tile and pungs through the action choice built from the
// installation's script, on the program's real service. The lines that reach the server are the
// ones the clicks meant.
#include "table_system/InstalledTable.h"

#include "foundation/Handle.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "interfaces/GameKeys.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"
#include "table/play/ActionOffer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A seed whose hand offers the local player a pung.
constexpr uint64_t kPungSeed = 4;

// What the clicks sent, and what the server heard.
struct Session {
    int serverStatus = -1;
    std::vector<std::string> clicked; // the lines each click was to send
    std::vector<std::string> heard;   // the server's "C: 103 12x ..." lines of tiles
    int pungsOffered = 0;
    int blindClicks = 0; // clicks on a tile the player could not see or use
    int keyedDiscards = 0;
    std::string log;
};

// A request's tile codes as their kinds: the request picks which copy of a kind it sends.
std::string Kinds(const std::string& strCodes)
{
    std::istringstream in(strCodes);
    std::string out;
    int code = 0;
    while (in >> code) out += (out.empty() ? "k" : " k") + std::to_string(CZarn::CodeToKind(code));
    return out;
}

class Player {
public:
    explicit Player(CZarn& game) : m_game(game) {}

    // Every message the client receives, before it is decoded in the next frame.
    void Received(const std::string& line)
    {
        if (line.starts_with("103 198 ")) ++m_moneyReceived;
    }
    void FrameStarts() { m_moneyDecoded = m_moneyReceived; }

    void Step(Session& session)
    {
        // The seating and the deal are the client's own scene. A money result decoded by now is
        // read and closed.
        while (m_money < m_moneyDecoded) ++m_money, tabletest::CloseMoneyResult(m_game);
        if (m_game.IsActionChoiceShown()) return Choose(session);
        // One click a turn: the hand may be offered again before the server took the discard.
        if (m_game.m_pfnKeyDown == &CZarn::DiscardKeyDown &&
            m_nClickedAt != m_game.m_nDiscardCount) {
            m_nClickedAt = m_game.m_nDiscardCount;
            ClickTile(session);
        }
    }

private:
    void Click(CGObject* pWidget) { tabletest::Click(m_game, pWidget); }

    // The line a discard of the hand index means; a flower in the hand is shown first whatever
    // is pressed.
    static std::string Meant(const PLAYER& own, int nIndex)
    {
        int nFlower = -1;
        for (int i = 0; i < own.m_nPrivateHandCount && nFlower < 0; ++i)
            if (CZarn::CodeToKind(own.m_aPrivateHand[i]) <= 8) nFlower = i;
        const int nSent = nFlower >= 0 ? nFlower : nIndex;
        return std::string(nFlower >= 0 ? "103 124 " : "103 122 ") +
               Kinds(std::to_string(own.m_aPrivateHand[nSent]));
    }

    // The turns alternate: a click on the tile that came last, then the keyboard.
    void ClickTile(Session& session)
    {
        const PLAYER& own = m_game.m_aryPlayer[0];
        const int nFirst = SUIT_COUNT * own.m_nExposedSetCount;
        if (m_nTurns++ % 2 == 1 && own.m_nPrivateHandCount >= 3) return KeyTile(session);
        const int nIndex = own.m_nPrivateHandCount - 1;
        CGObject* pTile = own.m_pPrivateHandButton[nFirst + nIndex];
        // The player sees the tile: shown, with its picture, and usable.
        if (!pTile || pTile->IsVisible() != 1 || pTile->IsEnabled() != 1 ||
            GetRefCount(pTile->GetGraphic()) < 1)
            ++session.blindClicks;
        session.clicked.push_back(Meant(own, nIndex));
        Click(pTile);
    }

    // The drawn tile is lit; two steps to the left and Space discard the third tile from the end.
    void KeyTile(Session& session)
    {
        const PLAYER& own = m_game.m_aryPlayer[0];
        session.clicked.push_back(Meant(own, own.m_nPrivateHandCount - 3));
        for (int nKey : {GAME_KEY_LEFT, GAME_KEY_LEFT, GAME_KEY_SPACE}) {
            m_game.GUIMessageCallback(GUIM_KEYDOWN, nKey, 0);
            m_game.GUIMessageCallback(GUIM_KEYUP, nKey, 0);
        }
        ++session.keyedDiscards;
    }

    // Pung when it is offered, else pass.
    void Choose(Session& session)
    {
        CGObject* pDialog = m_game.m_pActionChoiceDlg;
        if (g_bOfferPung == 1) {
            ++session.pungsOffered;
            const int nKind = CZarn::CodeToKind(m_game.GetLastDiscard());
            const std::string kind = "k" + std::to_string(nKind);
            session.clicked.push_back("103 126 " + kind + " " + kind);
            Click(guiGetDlgItem(pDialog, 2530));
        } else {
            Click(guiGetDlgItem(pDialog, 2535));
        }
    }

    CZarn& m_game;
    int m_money = 0, m_moneyReceived = 0, m_moneyDecoded = 0;
    int m_nClickedAt = -1;
    int m_nTurns = 0;
};

Session PlaySession(uint64_t seed)
{
    Session session;
    tabletest::InstalledTable table;
    if (!table.Start({"--seed", std::to_string(seed), "--hands", "1"})) return session;
    CZarn& game = *table.game;
    Player player(game);
    bool quitSent = false;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        player.FrameStarts();
        table.Frame([&](const std::string& line) { player.Received(line); });
        player.Step(session);
        table.SendAll();
        if (!quitSent && table.ServerLog().find("S: 103 200") != std::string::npos) {
            game.QuitGame();
            quitSent = true;
        }
        if (table.process.Poll() >= 0) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    session.serverStatus = table.Finish();
    session.log = table.ServerLog();
    std::istringstream in(session.log);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("C: 103 122 ") || line.starts_with("C: 103 124 ") ||
            line.starts_with("C: 103 126 "))
            session.heard.push_back(line.substr(3, 8) + Kinds(line.substr(11)));
    return session;
}

TEST(ActionSession, TheLocalPlayerDiscardsByClicksAndPungsThroughTheActionChoice)
{
    const Session session = PlaySession(kPungSeed);
    ASSERT_EQ(session.serverStatus, 0)
        << session.log.substr(session.log.size() > 8000 ? session.log.size() - 8000 : 0);
    EXPECT_GE(session.pungsOffered, 1);
    auto count = [&](const char* pszStart) {
        return std::count_if(session.heard.begin(), session.heard.end(),
                             [&](const std::string& line) { return line.starts_with(pszStart); });
    };
    EXPECT_GE(count("103 122 "), 3);
    EXPECT_GE(count("103 126 "), 1);
    EXPECT_GE(session.keyedDiscards, 1);
    EXPECT_EQ(session.blindClicks, 0);
    // Every tile line the server heard is the one a click meant, in order.
    EXPECT_EQ(session.heard, session.clicked);
}

} // namespace
