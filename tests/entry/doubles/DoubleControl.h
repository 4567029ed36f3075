// What the test doubles of the two game libraries do and what they saw. Each double library keeps
// one of these; a test reaches it through the library's exported DoubleControl.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct DOUBLE_CONTROL {
    // Every call the double receives, in order, as "server.Update", "client.OnReveiveMessage(10)".
    // Both doubles may share one journal.
    std::vector<std::string>* pJournal = nullptr;

    // Blocks the double holds (the server: received from the game server; the client: to be sent),
    // each with its length. A block that does not fit the caller's size is reported, not copied.
    std::deque<std::string> Held;
    // When >= 0, the next message call returns this length instead of the copied one.
    int nLieReturn = -1;
    // Blocks handed to the double (client OnReveiveMessage, server SendOutMessage).
    std::vector<std::string> Given;
    // The size each message call was offered.
    std::vector<int> Offered;

    // Answers.
    int nQuit = 0;
    int nOnInitial = 1;
    int nConnect = 1;
    bool bNullObject = false; // the loader returns null
    int nThrow = 0;           // OnSetFocus and Connect throw: 1 a text, 2 something else

    // What arrived.
    void* pLog = nullptr;
    void* pService = nullptr;
    int nExecuteMode = -1;
    int nReleased = 0;
    // GameOption (client only).
    int nGameOptionCalls = 0;
    std::string strZone;
    std::string strHall;
    std::string strTableName;
    int32_t nItem0 = 0;
    uint16_t wItem8 = 0;
    int32_t nOptionCount = 0;

    void Record(const std::string& line)
    {
        if (pJournal) pJournal->push_back(line);
    }
};

extern "C" {
typedef DOUBLE_CONTROL* (*PFN_DoubleControl)();
}
