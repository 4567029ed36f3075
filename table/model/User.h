// USER: one account the server told the table about (a gamer, a visitor or a bot), with its record
// of numbers, medals, title and pictures.
#pragma once

#include "foundation/Array.h"
#include "foundation/Containers.h"
#include "foundation/Handle.h"
#include "foundation/StringClass.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int USER_ACCOUNT_SIZE = 256;
constexpr int USER_NICKNAME_SIZE = 260;
// Record fields 1-33 live at their own index; index 0 is unused.
constexpr int USER_RECORD_SIZE = 34;
constexpr int USER_AVATAR_LAYER_COUNT = 100;

// Kinds of a user.
enum USER_KIND : uint16_t {
    USER_GAMER = 0,   // takes a seat
    USER_VISITOR = 1, // no seat
    USER_BOT = 2,     // takes the first vacant seat
};

// Known record fields.
enum USER_RECORD_FIELD : int32_t {
    DB_MONEY = 1,
    DB_CYCLES = 2,
    DB_CYCLES_KIND3 = 3,
    DB_CYCLES_KIND4 = 4,
    DB_RUN_KIND3 = 7,
    DB_RUN_KIND4 = 9,
    DB_TOTAL = 13,
    DB_CHARACTER = 21,
    DB_PLATFORM_NUMBER = 22,
    DB_GUILD = 23,
    DB_CLOTH = 29,
    DB_PLAYERTITLE = 32, // a text, kept as the title; index 32 of the record stays 0
    DB_GUILD_TROPHY = 33,
};

// One step of an avatar layer's idle animation: the frame and the milliseconds to the next step.
struct AVATAR_STEP {
    int32_t nFrame = 0;
    int32_t nDelay = 0;
};

// One layer of a user's avatar.
struct USER_AVATAR_LAYER {
    int32_t x = 0;
    int32_t y = 0;
    Handle__ hPicture; // all frames stacked in one column; invalid while none
    int32_t nWidth = 0;
    int32_t nFrameHeight = 0;
    int32_t nFrameCount = 0;
    uint32_t dwNextDue = 0; // gui time of the next idle-animation step
    int32_t nCurrentStep = 0;
    int32_t nWaitRange = 1; // 3 once a script arrived
    int32_t nLeastWait = 1; // 5 once a script arrived
    int32_t nStepCount = 0;
    std::vector<AVATAR_STEP> vSteps; // the layer's script; a delay of -1 ends the cycle
};

// The character picture or the portrait of a user.
struct USER_PICTURE {
    int32_t x = 0;
    int32_t y = 0;
    Handle__ hPicture;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nFrameCount = 1;
};

class USER {
public:
    // The account and nickname are copied bounded and always end with a zero byte. The record
    // stays empty (a bot gets 34 zeros at once); 100 avatar layers are allocated.
    USER(const char* pszAccount = "", const char* pszNickname = "", uint16_t wKindOf = USER_GAMER)
        : wKind(wKindOf)
    {
        SetAccount(pszAccount);
        SetNickname(pszNickname);
        aAvatarLayer.Alloc_(USER_AVATAR_LAYER_COUNT);
        if (wKind == USER_BOT) ClearRecord();
    }
    virtual ~USER() {}

    void SetAccount(const char* pszAccount)
    {
        CopyBounded(szAccount, sizeof szAccount, pszAccount);
    }
    void SetNickname(const char* pszNickname)
    {
        CopyBounded(szNickname, sizeof szNickname, pszNickname);
    }
    // Replaces the record by 34 zeros.
    void ClearRecord() { vRecord.Alloc_(USER_RECORD_SIZE); }
    // 1 when the record holds its 34 fields.
    int HasRecord() const { return vRecord.Size_() == USER_RECORD_SIZE; }

    char szAccount[USER_ACCOUNT_SIZE] = {};
    char szNickname[USER_NICKNAME_SIZE] = {};
    uint16_t wKind = USER_GAMER;
    CAryE_<int32_t> vRecord;  // empty, or 34 fields
    CVector_<int32_t> vMedal; // in the order the server sent
    CString_ strTitle;
    int32_t bIgnored = 0;                   // the local player mutes this user's chat
    int32_t nTone = 0;                      // speech tone 0-3
    int32_t bAccepted = 0;                  // private table: the chief accepted this user
    CAryE_<USER_AVATAR_LAYER> aAvatarLayer; // 100, indexed by layer order
    USER_PICTURE picCharacter;              // made from record fields 21 and 29
    USER_PICTURE picPortrait;
    int32_t nAvatarState = 0; // 0 character, 1 avatar layers, 2 portrait
    int32_t bLeft = 0;        // the server said the user left

private:
    static void CopyBounded(char* out, size_t size, const char* text)
    {
        // Big5: a lead byte 0x81-0xFE and its trail byte are copied together or not at all.
        size_t n = 0;
        if (text) {
            while (text[n]) {
                size_t step = (static_cast<unsigned char>(text[n]) >= 0x81 && text[n + 1]) ? 2 : 1;
                if (n + step + 1 > size) break;
                n += step;
            }
        }
        for (size_t i = 0; i < n; ++i) out[i] = text[i];
        out[n] = 0;
    }
};
