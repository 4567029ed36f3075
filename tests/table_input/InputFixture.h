// The game object of an input test with a hand of tile buttons of its own: fourteen tile buttons
// 40 x 60 in a row on the own hand's layer (place p at x 100 + 40 p, y 500), clicked on the press
// like the table's, and a hand dealt to the own seat.
#pragma once

#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/PushButton.h"
#include "table/DialogProcs.h"
#include "table/messages/MessageSupport.h"
#include "table/play/ActionOffer.h"
#include "table_messages/TableHarness.h"

#include <memory>
#include <vector>

namespace inputtest {

constexpr int kHandLayer = 3;

inline int PlaceX(int nPlace) { return 100 + 40 * nPlace + 20; }
inline int PlaceY() { return 530; }

class InputTest : public ::testing::Test {
protected:
    tabletest::TableClient client;
    CZarn& game = *client.game;
    std::vector<std::unique_ptr<CGObject>> widgets; // destroyed before the game object

    void SetUp() override
    {
        game.SetTableMode(0);
        for (int p = 0; p < PRIVATE_HAND_SIZE; ++p) {
            auto button = std::make_unique<CTileButton>();
            button->SetID(IDC_HAND_BUTTON_FIRST + p);
            button->SetPosition(100 + 40 * p, 500, 0);
            button->SetWidth(40);
            button->SetHeight(60);
            button->SetFrameCount(1);
            button->Show(1);
            button->SetParent(&game);
            button->SetCallback(&MahJongOptionButtonProc);
            LayerPush(kHandLayer, button.get());
            game.m_aryPlayer[0].m_pPrivateHandButton[p] = button.get();
            widgets.push_back(std::move(button));
        }
    }
    void TearDown() override
    {
        for (int p = 0; p < PRIVATE_HAND_SIZE; ++p)
            game.m_aryPlayer[0].m_pPrivateHandButton[p] = nullptr;
        widgets.clear();
        guiResetState();
        guiSetLayerTable(&game.m_aryLayer);
    }

    void DealOwn(std::vector<int32_t> codes, int nExposedSets = 0)
    {
        game.Deal(0, codes.data(), static_cast<int32_t>(codes.size()));
        game.m_aryPlayer[0].m_nExposedSetCount = nExposedSets;
    }
    CTileButton& Tile(int p)
    {
        return *static_cast<CTileButton*>(game.m_aryPlayer[0].m_pPrivateHandButton[p]);
    }

    // A widget of the test on the dialog layer.
    template <class T = CGObject>
    T* AddWidget(int nID, int x, int y, int w, int h, int bFocusable = 0)
    {
        auto widget = std::make_unique<T>();
        widget->SetID(nID);
        widget->SetPosition(x, y, 0);
        widget->SetWidth(w);
        widget->SetHeight(h);
        widget->SetFocusable(bFocusable);
        widget->Show(1);
        LayerPush(LAYER_DIALOG, widget.get());
        T* p = widget.get();
        widgets.push_back(std::move(widget));
        return p;
    }

    // Input as the program hands it over.
    void Move(int x, int y) { game.GUIMessageCallback(GUIM_MOUSEMOVE, 0, GUI_MAKEPOINT(x, y)); }
    void Press(int x, int y, bool bPrimary = true)
    {
        Move(x, y);
        game.GUIMessageCallback(bPrimary ? GUIM_LBUTTONDOWN : GUIM_RBUTTONDOWN, 0,
                                GUI_MAKEPOINT(x, y));
    }
    void Release(int x, int y, bool bPrimary = true)
    {
        Move(x, y);
        game.GUIMessageCallback(bPrimary ? GUIM_LBUTTONUP : GUIM_RBUTTONUP, 0, GUI_MAKEPOINT(x, y));
    }
    void KeyDown(int nKey) { game.GUIMessageCallback(GUIM_KEYDOWN, nKey, 0); }
    void KeyUp(int nKey) { game.GUIMessageCallback(GUIM_KEYUP, nKey, 0); }
    void Key(int nKey)
    {
        KeyDown(nKey);
        KeyUp(nKey);
    }
    std::vector<int> Highlighted()
    {
        std::vector<int> out;
        for (int p = 0; p < PRIVATE_HAND_SIZE; ++p)
            if (game.IsHandPlaceHighlighted(p)) out.push_back(p);
        return out;
    }
};

} // namespace inputtest
