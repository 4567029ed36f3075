// The settings file ".\Data\Regular\config.ini": read and written key by key, never cached.
#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/FileTable.h"
#include "host/services/ServiceClientW32.h"
#include "platform/Ini.h"

#include <cstdio>
#include <cstring>

namespace {

// The switches and the money display live in this section; the speech tone alone is kept in the
// local one.
const char kSystemSection[] = "System Setting";
const char kLocalSection[] = "Local Setting";

// Builds the path anew for each read or write, in a buffer of its own, so a change of the
// service's data folder takes effect with the next call.
struct SettingsPath {
    char sz[files::kMaxPath];
    explicit SettingsPath(CServiceClientW32& service)
    {
        service.MakePath(sz, nullptr, service.GetDataRegularPath(), "config", "ini");
    }
};

// 1 = off: any text but "ON" (letter case counts); nothing read is 0.
int ReadOnOff(CServiceClientW32& service, const char* pszKey)
{
    SettingsPath path(service);
    char szValue[64];
    // "ON" is passed as the default text, so a key that is not in the file counts as switched on
    // and gives 0.
    if (GetIniString(kSystemSection, pszKey, "ON", szValue, sizeof szValue, path.sz) == 0) return 0;
    // Texts such as "off", "0" and "on" all differ from "ON" and give 1.
    return std::strcmp(szValue, "ON") != 0 ? 1 : 0;
}

// Only 1 writes "OFF"; 0, 2 or -1 write "ON". A value from ReadOnOff thus survives being saved and
// read again. The result is that of WriteIniString.
int SaveOnOff(CServiceClientW32& service, const char* pszKey, int nValue)
{
    SettingsPath path(service);
    return WriteIniString(kSystemSection, pszKey, nValue == 1 ? "OFF" : "ON", path.sz);
}

} // namespace

// Defines one complete getter. #NAME turns the method name into a string that joins the literal
// before it, so each log entry names its own method.
#define ZSETTING_READ(NAME, KEY)                                                                   \
    int CServiceClientW32::NAME()                                                                  \
    {                                                                                              \
        ZGUARD_BEGIN                                                                               \
        return ReadOnOff(*this, KEY);                                                              \
        ZGUARD_END(WriteErrorLog, "CServiceClientW32::" #NAME)                                     \
    }
// The saving counterpart; KEY must be the same text as in the matching ZSETTING_READ, or the saved
// value would never be read back.
#define ZSETTING_SAVE(NAME, KEY)                                                                   \
    int CServiceClientW32::NAME(int nValue)                                                        \
    {                                                                                              \
        ZGUARD_BEGIN                                                                               \
        return SaveOnOff(*this, KEY, nValue);                                                      \
        ZGUARD_END(WriteErrorLog, "CServiceClientW32::" #NAME "(%d)", nValue)                      \
    }

// Each switch appears twice, once to read and once to save. A new switch needs both lines with the
// same key.
ZSETTING_READ(BGMConfig, "BGM")
ZSETTING_READ(SoundEffectConfig, "SoundEffect")
ZSETTING_READ(SpeechEffectConfig, "SpeechEffect")
ZSETTING_READ(FunnyAnimationConfig, "FunnyAnimation")
ZSETTING_READ(ChatBubbleConfig, "ChatBubble")
ZSETTING_READ(SystemCursorConfig, "SystemCursor")
ZSETTING_SAVE(SaveBGMConfig, "BGM")
ZSETTING_SAVE(SaveSoundEffectConfig, "SoundEffect")
ZSETTING_SAVE(SaveSpeechEffectConfig, "SpeechEffect")
ZSETTING_SAVE(SaveFunnyAnimationConfig, "FunnyAnimation")
ZSETTING_SAVE(SaveChatBubbleConfig, "ChatBubble")
ZSETTING_SAVE(SaveSystemCursorConfig, "SystemCursor")

int CServiceClientW32::MoneyDisplayConfig()
{
    ZGUARD_BEGIN
    SettingsPath path(*this);
    char szValue[64];
    // "ADD_ON" is the default text, and reading nothing at all also gives 0.
    if (GetIniString(kSystemSection, "MoneyDisplay", "ADD_ON", szValue, sizeof szValue, path.sz) ==
        0)
        return 0;
    // Unknown text falls to 0 here, while for the switches it gives 1; only the exact "TOTAL"
    // gives 1.
    return std::strcmp(szValue, "TOTAL") == 0 ? 1 : 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::MoneyDisplayConfig")
}

int CServiceClientW32::SpeechToneConfig()
{
    ZGUARD_BEGIN
    SettingsPath path(*this);
    // A missing key gives tone 0. The number is returned without a range check, and SpeechFileName
    // answers null for a tone outside 0 to 3.
    return GetIniInt(kLocalSection, "Tone", 0, path.sz);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::SpeechToneConfig")
}

int CServiceClientW32::SaveMoneyDisplayConfig(int nValue)
{
    ZGUARD_BEGIN
    SettingsPath path(*this);
    // Writes the two words the reader knows: 1 becomes "TOTAL" and every other value "ADD_ON".
    return WriteIniString(kSystemSection, "MoneyDisplay", nValue == 1 ? "TOTAL" : "ADD_ON",
                          path.sz);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::SaveMoneyDisplayConfig(%d)", nValue)
}

int CServiceClientW32::SaveSpeechToneConfig(int nTone)
{
    ZGUARD_BEGIN
    SettingsPath path(*this);
    // Large enough for any 32-bit number: "-2147483648" takes 11 characters and the terminator.
    char szValue[16];
    std::snprintf(szValue, sizeof szValue, "%d", nTone);
    // The tone is stored as decimal text, which GetIniInt turns back into a number in
    // SpeechToneConfig.
    return WriteIniString(kLocalSection, "Tone", szValue, path.sz);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::SaveSpeechToneConfig(%d)", nTone)
}
