// What the panel and option-bar tests share: a service that serves dialog scripts built in the
// test, numbered texts, medals, guild marks and trophies, portraits and the lobby's temper texts,
// counting every picture it makes and frees; and a table of four seated users whose panels and
// option bar are loaded from those scripts.
#pragma once

#include "foundation/LogForward.h"
#include "gui/Builder.h"
#include "gui/Gui.h"
#include "gui_builder/BuilderTestSupport.h"
#include "host/services/ServiceFields.h"
#include "table/Zarn.h"
#include "table/ZarnGlobals.h"
#include "table/views/panels/CheckedFormat.h"
#include "table/views/panels/PanelItems.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace paneltest {

using guitest::Item;
using guitest::Picture;

struct Medal {
    std::string name;
    int width, height; // the picture
    int frameWidth, frameHeight;
    std::vector<std::pair<int, int>> steps;
};

class PanelService : public guitest::BuilderService {
public:
    inline static int livePictures = 0;
    std::map<int, std::string> texts;
    std::map<int, Medal> medals;
    std::vector<std::pair<int, std::string>> lobbyTemper;
    std::vector<std::string> traces;
    int cursorShown = -1;

    static tGraphic MakePicture(int width, int height)
    {
        ++livePictures;
        return new ZMX_PICTURE*(reinterpret_cast<ZMX_PICTURE*>(new Picture{width, height}));
    }
    static void Free(void* cell)
    {
        --livePictures;
        FreeCell(cell);
    }
    GRAPHIC_FREE_CALLBACK GetGraphicFreeCallback() override { return &Free; }
    tGraphic MakeZmx8(const char* file, uint8_t, uint8_t, uint8_t, int, int*) override
    {
        auto it = files.find(file);
        return it == files.end() ? nullptr : MakePicture(it->second.width, it->second.height);
    }
    int LoadRCString(int nID, char* pszBuffer, int nSize) override
    {
        auto it = texts.find(nID);
        if (it == texts.end() || !pszBuffer || nSize <= 0) return 0;
        std::snprintf(pszBuffer, static_cast<size_t>(nSize), "%s", it->second.c_str());
        return static_cast<int>(std::strlen(pszBuffer));
    }
    tGraphic CreateMedalGraphic(int nMedal) override
    {
        auto it = medals.find(nMedal);
        return it == medals.end() ? nullptr : MakePicture(it->second.width, it->second.height);
    }
    int GetMedalName(int nMedal, char* pszBuffer, int nSize) override
    {
        auto it = medals.find(nMedal);
        if (it == medals.end()) return 0;
        std::snprintf(pszBuffer, static_cast<size_t>(nSize), "%s", it->second.name.c_str());
        return static_cast<int>(std::strlen(pszBuffer));
    }
    int GetMedalInfo(int nMedal, int* pnFirst, int* pnSecond, int (*panPairs)[2],
                     int* pnCount) override
    {
        auto it = medals.find(nMedal);
        if (it == medals.end()) return 0;
        *pnFirst = it->second.frameWidth;
        *pnSecond = it->second.frameHeight;
        *pnCount = static_cast<int>(it->second.steps.size());
        for (size_t i = 0; i < it->second.steps.size(); ++i)
            panPairs[i][0] = it->second.steps[i].first, panPairs[i][1] = it->second.steps[i].second;
        return 1;
    }
    tGraphic CreateGuildMarkGraphic(int nGuild) override
    {
        return nGuild > 0 ? MakePicture(16, 16) : nullptr;
    }
    int GetGuildName(int nGuild, char* pszBuffer, int nSize) override
    {
        return std::snprintf(pszBuffer, static_cast<size_t>(nSize), "G%d", nGuild);
    }
    tGraphic CreateGuildTrophyGraphic(int nTrophy) override
    {
        return nTrophy > 0 ? MakePicture(24, 24) : nullptr;
    }
    int GetGuildTrophyName(int nTrophy, char* pszBuffer, int nSize) override
    {
        return std::snprintf(pszBuffer, static_cast<size_t>(nSize), "T%d", nTrophy);
    }
    tGraphic CreateCharacterGraphic(int nCharacter, int) override
    {
        return nCharacter > 0 ? MakePicture(68, 80) : nullptr;
    }
    int GetAvatarRect(int* pnX, int* pnY, int* pnWidth, int* pnHeight) override
    {
        *pnX = 88, *pnY = 49, *pnWidth = 69, *pnHeight = 78;
        return 1;
    }
    void TraceMessage(const char* pszText) override { traces.emplace_back(pszText ? pszText : ""); }
    int GetTemperDataCount() override { return static_cast<int>(lobbyTemper.size()); }
    int GetTemperData(int nIndex, int* pnNumber, char* pszBuffer, int nSize) override
    {
        *pnNumber = lobbyTemper.at(static_cast<size_t>(nIndex)).first;
        return std::snprintf(pszBuffer, static_cast<size_t>(nSize), "%s",
                             lobbyTemper[static_cast<size_t>(nIndex)].second.c_str());
    }
    void ShowCursor_(int bShow) override { cursorShown = bShow; }
    uint16_t MakeColor(uint8_t r, uint8_t g, uint8_t b) override
    {
        return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
    int32_t PopInt32(char** ppCursor, int nBudget) override { return PopInt32_(ppCursor, nBudget); }
    int PopString(char** ppCursor, int nBudget, char* pszOut, int nOutSize) override
    {
        return PopString_(ppCursor, nBudget, pszOut, nOutSize);
    }
    int CharToTCharCopy(char* pszDest, const char* pszSource) override
    {
        return Copy(pszDest, pszSource);
    }
    int TCharToCharCopy(char* pszDest, const char* pszSource) override
    {
        return Copy(pszDest, pszSource);
    }

private:
    static int Copy(char* pszDest, const char* pszSource)
    {
        if (!pszDest || !pszSource) return 0;
        std::strcpy(pszDest, pszSource);
        return 1;
    }
};

inline Item Control(int type, int id, int x, int y, int w, int h, int frames = 0,
                    std::string file = "", int style = 0)
{
    return Item{.type = type,
                .id = id,
                .x = x,
                .y = y,
                .width = w,
                .height = h,
                .style = style,
                .frames = frames,
                .file1 = std::move(file)};
}

// A seat panel with every control the panel's owner writes or shows, all hidden.
inline Item PanelScript(int id)
{
    Item dialog{.type = RC_TYPE_DIALOG, .id = id, .x = 0, .y = 0, .width = 76, .height = 204};
    auto& c = dialog.children;
    c.push_back(Control(RC_TYPE_ANIMATION, 2001, 0, 0, 76, 204, 4, "", 0x10));
    c.push_back(Control(RC_TYPE_VIEWER, 2002, 4, 2, 68, 80));
    for (int t : {2003, 2005, 2006, 2007, 2012, 2023, 2744})
        c.push_back(Control(RC_TYPE_TEXT, t, 2, 90, 70, 14));
    for (int g : {2008, 2010, 2011, 2020, 2022, 2742, 2780})
        c.push_back(Control(RC_TYPE_GRAPHIC, g, 2, 160, 16, 16));
    c.push_back(Control(RC_TYPE_ANIMATION, 2009, 2, 140, 20, 20, 4));
    c.push_back(Control(RC_TYPE_ANIMATION, 2004, 46, 164, 16, 16, 3));
    c.push_back(Control(RC_TYPE_ANIMATION, 2021, 4, 18, 68, 48, 16));
    c.push_back(Control(RC_TYPE_ANIMATION, 2743, 22, 12, 32, 32, 9));
    for (int a : {2874, 2875, 2910}) c.push_back(Control(RC_TYPE_ANIMATION, a, 4, 2, 68, 80, 6));
    c.push_back(Control(RC_TYPE_PUSHBUTTON, 2013, 0, 188, 6, 16));
    c.push_back(Control(RC_TYPE_PUSHBUTTON, 2018, 70, 188, 6, 16));
    for (int k = 0; k < 4; ++k)
        c.push_back(Control(RC_TYPE_STATIC, 2014 + k, 6 + 16 * k, 188, 16, 16, 0, "", 0x10));
    return dialog;
}

inline Item OptionBarScript()
{
    Item dialog{.type = RC_TYPE_DIALOG, .id = 2400, .x = 0, .y = 0, .width = 256, .height = 92};
    auto& c = dialog.children;
    c.push_back(Control(RC_TYPE_GRAPHIC, 2410, 0, 0, 256, 92, 0, "", 0x10));
    c.push_back(Control(RC_TYPE_LISTBOX, 2417, 4, 4, 232, 40, 0, "history.bmp", 0x10));
    for (int b : {2407, 2408, 2411, 2412, 2413, 2414, 2732})
        c.push_back(Control(RC_TYPE_PUSHBUTTON, b, 4, 66, 30, 20, 0, "", 0x10));
    c.push_back(Control(RC_TYPE_EDITBOX, 2409, 4, 46, 248, 18, 0, "chat.bmp", 0x10 | 0x01));
    for (int b : {2415, 2416})
        c.push_back(Control(RC_TYPE_CHECKBOX, b, 150, 66, 30, 20, 0, "check.bmp", 0x10));
    return dialog;
}

inline Item TemperScript()
{
    Item dialog{.type = RC_TYPE_DIALOG, .id = 2733, .x = 4, .y = 94, .width = 172, .height = 104};
    for (int k = 0; k < 8; ++k)
        dialog.children.push_back(Control(RC_TYPE_PUSHBUTTON, 2734 + k, 6 + 40 * (k % 4),
                                          6 + 38 * (k / 4), 32, 32, 0, "", 0x10));
    for (int b : {1079, 1080, 0})
        dialog.children.push_back(Control(RC_TYPE_PUSHBUTTON, b, 6, 80, 40, 20, 0, "", 0x10));
    return dialog;
}

// Emote k: id 1 + k, caption "E<k>", picture "emote<k>.bmp".
inline std::vector<Item> TemperEntries(int count)
{
    std::vector<Item> items;
    for (int k = 0; k < count; ++k)
        items.push_back(Item{.type = RC_TYPE_GRAPHIC,
                             .id = 1 + k,
                             .caption = "E" + std::to_string(k),
                             .width = 32,
                             .height = 32,
                             .file1 = "emote" + std::to_string(k) + ".bmp"});
    return items;
}

class PanelTable : public ::testing::Test {
protected:
    PanelService service;
    guitest::CaptureLog log;
    std::unique_ptr<CZarn> game;
    std::array<int32_t, 3> saved{};

    void SetUp() override
    {
        PanelService::livePictures = 0;
        guiResetState();
        for (int id : {2000, 2100, 2200, 2300}) {
            std::string name = "panel" + std::to_string(id) + ".txt";
            service.profile[id] = name;
            service.scripts["R/" + name] = {PanelScript(id)};
        }
        service.profile[2400] = "option.txt";
        service.scripts["R/option.txt"] = {OptionBarScript()};
        service.profile[2733] = "temper.txt";
        service.scripts["R/temper.txt"] = {TemperScript()};
        service.files["R/history.bmp"] = {232, 40};
        service.files["R/chat.bmp"] = {248, 18};
        service.files["R/check.bmp"] = {30, 40};
        service.texts[22] = "%s / %s";
        service.texts[39] = "OPEN";
        service.texts[40] = "KEPT";
        service.texts[74] = "R%d";
        service.texts[75] = "S%d";
        saved = {g_bBGM, g_bSystemCursor, g_bMoneyDisplayTotal};
        g_bMoneyDisplayTotal = 1;
        game = std::make_unique<CZarn>();
        game->AttachLog(&log);
        game->AttachServiceInterface(&service);
        game->OnAccount_NicknameReceived("p0", "N0");
        SetClientLogTarget(&log);
    }
    void TearDown() override
    {
        game.reset();
        SetClientLogTarget(nullptr);
        guiResetState();
        g_bBGM = saved[0], g_bSystemCursor = saved[1], g_bMoneyDisplayTotal = saved[2];
        EXPECT_EQ(PanelService::livePictures, 0)
            << "a picture handed to the client was never freed";
    }

    // Four users on the seats 0-3 (accounts p0 b1 b2 b3, nicknames N0 B1 B2 B3) with records.
    void SeatFour()
    {
        const char* accounts[4] = {"p0", "b1", "b2", "b3"};
        const char* nicks[4] = {"N0", "B1", "B2", "B3"};
        for (int s = 0; s < 4; ++s) {
            USER* user = game->AddUser(accounts[s], nicks[s], USER_GAMER);
            ASSERT_NE(user, nullptr);
            user->ClearRecord();
            user->vRecord[DB_PLATFORM_NUMBER] = 100 + s;
            user->strTitle = "T";
            game->SeatPlayer(s, s, accounts[s]);
        }
    }
    void LoadPanels() { ASSERT_EQ(game->LoadPersonalInformation(), 1); }
    USER* User(int seat)
    {
        return game->QueryUser(game->m_aryPlayer[seat].m_strAccount.GetString());
    }
    CGObject* Panel(int seat) { return game->m_aryPlayer[seat].m_pSeatPanel; }
    CGObject* Ctl(int seat, int id) { return guiGetDlgItem(Panel(seat), id); }
    std::string Caption(int seat, int id)
    {
        CGObject* item = Ctl(seat, id);
        return item ? item->GetText() : "<none>";
    }
    int Entry(int seat, int entry) { return g_anPersonalInfoItemShown[seat][entry]; }
    bool Logged(const std::string& part) const
    {
        for (const auto& line : log.lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> Sent()
    {
        std::vector<std::string> out;
        char buffer[4096];
        for (;;) {
            int size = sizeof buffer;
            if (game->GetSendMessage(buffer, &size) <= 0) break;
            out.emplace_back(buffer, strnlen(buffer, static_cast<size_t>(size)));
        }
        return out;
    }
};

} // namespace paneltest
