// What the dialog tests share: a service that serves dialog scripts built in the test with their
// pictures, numbered texts, score templates and sounds; a game object as the root widget whose
// received commands are recorded; and small ways to click, type and step like a player.
#pragma once

#include "gui/Builder.h"
#include "gui/Dialog.h"
#include "gui/EditBox.h"
#include "gui/Gui.h"
#include "gui_builder/BuilderTestSupport.h"
#include "table/DialogProcs.h"
#include "table/Zarn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dialogtest {

using guitest::Item;

// Tests fill the maps and values before the dialog asks for them, and read the recording vectors
// afterwards.
class DialogService : public guitest::BuilderService {
public:
    std::map<int, std::string> texts;
    std::map<int, std::vector<int>> templates; // score templates by index
    std::vector<int> savedIndex;
    std::vector<int> savedCount;
    int activeLeading = -1; // -1: no active game score
    std::vector<int> activeValues;
    std::vector<int> effects; // sound effects played
    std::vector<int> tonesSaved;
    // Stands still until a test changes it. Both elapsed-time calls return it, and
    // DialogTest::Advance moves the gui clock but not this one.
    uint32_t dwNow = 0;

    // Returns the length of what was stored, after any cut: "hello" with nSize 4 leaves "hel" and
    // gives 3. An unknown id gives 0 and leaves the buffer as it was.
    int LoadRCString(int nID, char* pszBuffer, int nSize) override
    {
        auto it = texts.find(nID);
        if (it == texts.end() || !pszBuffer || nSize <= 0) return 0;
        std::snprintf(pszBuffer, static_cast<size_t>(nSize), "%s", it->second.c_str());
        return static_cast<int>(std::strlen(pszBuffer));
    }
    uint16_t MakeColor(uint8_t r, uint8_t g, uint8_t b) override
    {
        // Packs 5 bits of red, 6 of green and 5 of blue, dropping the low bits: (255, 128, 0)
        // becomes 0xFC00.
        return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
    // *pnCount is the capacity on entry and the number copied on return. An index without a
    // template gets an empty one from operator[], so the count comes back as 0.
    void LoadScoretemplate(int nIndex, int* pnValues, int* pnCount) override
    {
        const std::vector<int>& v = templates[nIndex];
        const int n = std::min<int>(*pnCount, static_cast<int>(v.size()));
        for (int i = 0; i < n; ++i) pnValues[i] = v[static_cast<size_t>(i)];
        *pnCount = n;
    }
    // savedIndex and savedCount grow together, so equal positions describe the same save. The
    // values also replace the template, and a later load reads them back.
    void SaveScoretemplate(int nIndex, const int* pnValues, int nCount) override
    {
        savedIndex.push_back(nIndex);
        savedCount.push_back(nCount);
        templates[nIndex].assign(pnValues, pnValues + nCount);
    }
    int LoadActiveGameScore(int* pnLeading, int* pnValues, int* pnCount) override
    {
        // Without an active score the three outputs are left untouched.
        if (activeLeading < 0) return 0;
        *pnLeading = activeLeading;
        const int n = std::min<int>(*pnCount, static_cast<int>(activeValues.size()));
        for (int i = 0; i < n; ++i) pnValues[i] = activeValues[static_cast<size_t>(i)];
        *pnCount = n;
        return 1;
    }
    Handle__ PlaySoundEffect(int nEffect) override
    {
        effects.push_back(nEffect);
        return Handle__();
    }
    int SaveSpeechToneConfig(int nTone) override
    {
        tonesSaved.push_back(nTone);
        return 1;
    }
    // The result is the full length of the name, even when the buffer cuts it: guild 7 gives
    // "guild7" and 6.
    int GetGuildName(int nGuild, char* pszBuffer, int nSize) override
    {
        return std::snprintf(pszBuffer, static_cast<size_t>(nSize), "guild%d", nGuild);
    }
    uint32_t StartElapsedTime() override { return dwNow; }
    uint32_t ElapsedTime() override { return dwNow; }
};

// One control of a script: its type and id; pictures and sizes come with the type.
struct Control {
    int type;
    int id;
};

// Every control lies at (0, 0), so they overlap. That does no harm because the tests address
// controls by id and not by position. The sizes go with the pictures SetUp registers, so change
// them together.
inline Item MakeItem(const Control& c)
{
    Item item{.type = c.type, .id = c.id, .x = 0, .y = 0, .width = 20, .height = 20};
    switch (c.type) {
    case RC_TYPE_PUSHBUTTON:
        item.param = 4;
        item.file1 = "btn.bmp";
        break;
    case RC_TYPE_CHECKBOX:
        item.file1 = "box.bmp";
        break;
    case RC_TYPE_EDITBOX:
        item.width = 100;
        item.file1 = "edit.bmp";
        break;
    case RC_TYPE_SPIN:
        item.file1 = "up.bmp";
        item.file2 = "down.bmp";
        break;
    case RC_TYPE_ANIMATION:
        // 100 frames of height 20 fill the height of 2000 that SetUp gives anim.bmp.
        item.frames = 100;
        item.file1 = "anim.bmp";
        break;
    default:
        break;
    }
    return item;
}

// Controls of one type over a run of ids.
inline std::vector<Control> Ids(int type, int first, int count, int step = 1)
{
    // A step above 1 leaves gaps: first 100, count 3 and step 2 give 100, 102 and 104.
    std::vector<Control> out;
    for (int i = 0; i < count; ++i) out.push_back({type, first + i * step});
    return out;
}

class DialogTest : public ::testing::Test {
public:
    DialogService svc;
    guitest::CaptureLog log;
    std::unique_ptr<CZarn> game;
    struct Command {
        int32_t nID;
        int32_t nCode;
        intptr_t lParam;
    };
    std::vector<Command> rootCommands;
    // RootProc is a static callback that gets no test object, so it finds the running test through
    // this pointer. It is set just between SetUp and TearDown.
    inline static DialogTest* s_pCurrent = nullptr;

    void SetUp() override
    {
        // Clears gui state an earlier test may have left in the process, before the game object is
        // created.
        guiResetState();
        svc.files["R/btn.bmp"] = {20, 80};
        svc.files["R/box.bmp"] = {20, 40};
        svc.files["R/edit.bmp"] = {100, 20};
        svc.files["R/up.bmp"] = {20, 40};
        svc.files["R/down.bmp"] = {20, 40};
        svc.files["R/anim.bmp"] = {20, 2000};
        game = std::make_unique<CZarn>();
        game->AttachLog(&log);
        game->AttachServiceInterface(&svc);
        SetClientLogTarget(&log);
        s_pCurrent = this;
        // The root widget records every command, then answers as the game object does.
        game->SetCallback(&RootProc);
    }
    void TearDown() override
    {
        // The game object goes first, while the log, the gui state and s_pCurrent, which its
        // callback uses, are still in place.
        game.reset();
        SetClientLogTarget(nullptr);
        guiResetState();
        s_pCurrent = nullptr;
    }
    static intptr_t RootProc(CGObject* p, int32_t m, intptr_t w, intptr_t l)
    {
        // Recorded before the game object handles it, so the entry exists whatever the handling
        // does. lParam is kept as a bare number; anything it pointed to may be gone when the test
        // looks.
        if (m == GUIM_COMMAND && s_pCurrent)
            s_pCurrent->rootCommands.push_back({GUI_COMMAND_ID(w), GUI_COMMAND_CODE(w), l});
        return CZarn::MessageProc(p, m, w, l);
    }

    // Joins the groups in order into one dialog and registers it under its id. Id 12 becomes
    // "d12.txt" in the profile and "R/d12.txt" among the scripts, with the same "R/" prefix as the
    // pictures. A second call with the same id replaces the first, and the script must be added
    // before the dialog is built.
    void AddScript(int nDialogID, std::initializer_list<std::vector<Control>> groups)
    {
        Item dialog{.type = RC_TYPE_DIALOG, .id = nDialogID, .width = 400, .height = 300};
        for (const std::vector<Control>& group : groups)
            for (const Control& c : group) dialog.children.push_back(MakeItem(c));
        const std::string name = "d" + std::to_string(nDialogID) + ".txt";
        svc.profile[nDialogID] = name;
        svc.scripts["R/" + name] = {dialog};
    }

    CGObject* Item_(CGObject* pDialog, int nID) { return guiGetDlgItem(pDialog, nID); }
    void Click(CGObject* pDialog, int nID)
    {
        CGObject* p = guiGetDlgItem(pDialog, nID);
        ASSERT_NE(p, nullptr) << nID;
        guiSendMessage(p, GUIM_LBUTTONDOWN, 0, 0);
        // Looked up again because handling the press may have removed the control.
        if (CGObject* q = guiGetDlgItem(pDialog, nID)) guiSendMessage(q, GUIM_LBUTTONUP, 0, 0);
    }
    // The change command is sent by hand once the text is set, so a handler that reads the field
    // finds the new text.
    void Type(CGObject* pDialog, int nID, const char* pszText)
    {
        guiSendDlgItemMessage(pDialog, nID, GUIM_SETTEXT, 0, reinterpret_cast<intptr_t>(pszText));
        guiSendMessage(pDialog, GUIM_COMMAND, GUI_MAKECOMMAND(nID, GUIN_EDIT_CHANGE), 0);
    }
    void Step(CGObject* pDialog, int nSpinID, int nDelta)
    {
        // The dialog is notified directly, without a click on the spin control. n lives on the
        // stack, so the message must be handled before guiSendMessage returns.
        GUI_NOTIFY n{guiGetDlgItem(pDialog, nSpinID), nSpinID, GUIN_SPIN_STEP, 0, nDelta};
        guiSendMessage(pDialog, GUIM_NOTIFY, nSpinID, reinterpret_cast<intptr_t>(&n));
    }
    void Notify(CGObject* pDialog, int nCode, intptr_t nValue = 0)
    {
        // Poses as the root widget. nValue goes into the fourth field, whereas Step puts its delta
        // into the fifth.
        GUI_NOTIFY n{game.get(), ZARN_ROOT_ID, nCode, nValue, 0};
        guiSendMessage(pDialog, GUIM_NOTIFY, ZARN_ROOT_ID, reinterpret_cast<intptr_t>(&n));
    }
    std::string Text(CGObject* pDialog, int nID)
    {
        CGObject* p = guiGetDlgItem(pDialog, nID);
        return p ? p->GetText() : "<none>";
    }
    int Check(CGObject* pDialog, int nID)
    {
        return static_cast<int>(guiSendDlgItemMessage(pDialog, nID, 200, 0, 0));
    }
    int Frame(CGObject* pDialog, int nID)
    {
        return static_cast<int>(guiSendDlgItemMessage(pDialog, nID, 506, 0, 0));
    }
    bool Visible(CGObject* pDialog, int nID)
    {
        CGObject* p = guiGetDlgItem(pDialog, nID);
        // A missing control counts as not visible.
        return p && p->IsVisible() == 1;
    }
    // Time passes on the gui clock, one frame of the posted messages and timers per step.
    void Advance(uint32_t dwMilliseconds, uint32_t dwStep = 100)
    {
        // Time moves in whole steps, so 250 ms at a step of 100 advances the clock by 300. dwStep
        // must not be 0, or the loop would not end.
        for (uint32_t t = 0; t < dwMilliseconds; t += dwStep) {
            guiAdvanceTick(dwStep);
            // Messages go out before the timers run, so what a timer posts in one step is handled
            // in the next.
            guiDispatchMessages();
            guiRunTimers();
        }
        // A timer posts its message; what that message posts waits for one more pass.
        guiDispatchMessages();
        guiDispatchMessages();
    }
    // Drains the outgoing messages, so a second call returns just those sent since the first.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> out;
        char buffer[4096];
        for (;;) {
            // Reset to the full capacity on every round, because the call stores the message size
            // in it.
            int nSize = sizeof buffer;
            if (game->GetSendMessage(buffer, &nSize) <= 0) break;
            out.emplace_back(buffer, strnlen(buffer, static_cast<size_t>(nSize)));
        }
        return out;
    }
    // Matches any part of a line, so tests need not know the whole text.
    bool Logged(const std::string& part) const
    {
        for (const std::string& l : log.lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

} // namespace dialogtest
