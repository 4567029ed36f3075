// The settings file: what each text reads as, and writing keeps the rest of the file.
#include "TestEnv.h"

#include "host/services/ServiceClientW32.h"
#include "platform/Ini.h"

#include <filesystem>

namespace {

// Makes the folder of the settings file but not the file itself, so a test can begin without one.
// Saving does not create that folder, as SaveIntoAMissingFolderFails shows.
class SettingsTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        std::filesystem::create_directories(m_folder + "/Data/Regular");
    }
    void Config(const std::string& text) { Put("Data/Regular/config.ini", text); }
    CServiceClientW32 m_service;
};

TEST_F(SettingsTest, WithoutAFileEverythingIsOnAndTheFirstSaveCreatesIt)
{
    // For the switches 0 means ON and 1 means OFF, in the getters as in the saves, so a missing
    // file reads as 0 throughout.
    EXPECT_EQ(m_service.BGMConfig(), 0);
    EXPECT_EQ(m_service.SoundEffectConfig(), 0);
    EXPECT_EQ(m_service.SpeechEffectConfig(), 0);
    EXPECT_EQ(m_service.FunnyAnimationConfig(), 0);
    EXPECT_EQ(m_service.ChatBubbleConfig(), 0);
    EXPECT_EQ(m_service.SystemCursorConfig(), 0);
    EXPECT_EQ(m_service.MoneyDisplayConfig(), 0);
    EXPECT_EQ(m_service.SpeechToneConfig(), 0);
    // A save reports success with a non-zero result. It writes just its own key; the other
    // settings stay absent and keep their defaults.
    EXPECT_NE(m_service.SaveBGMConfig(1), 0);
    EXPECT_EQ(Get("Data/Regular/config.ini"), "[System Setting]\r\nBGM=OFF\r\n");
}

struct ReadCase {
    const char* ini;
    int bgm, money, tone;
};

TEST_F(SettingsTest, ReadingsTable)
{
    const std::string big(70, 'O');
    // The two kinds of key treat unknown words in opposite ways. For BGM a non-empty value other
    // than exactly ON reads as 1, so "on" turns the music off. For MoneyDisplay the exact word
    // TOTAL gives 1, so "total" falls back to 0.
    const ReadCase cases[] = {
        {"[System Setting]\nBGM=OFF\n", 1, 0, 0},
        {"[System Setting]\nBGM=on\n", 1, 0, 0}, // letter case counts
        {"[System Setting]\nBGM=\n", 0, 0, 0},   // nothing read
        {"[System Setting]\nBGM = OFF \n", 1, 0, 0},
        {"[System Setting]\nBGM=\"ON\"\n", 0, 0, 0},            // one pair of quotes goes
        {"[system setting]\nbgm=OFF\n", 1, 0, 0},               // names are found in any case
        {"[System Setting]\r\nBGM=OFF\r\nBGM=ON\r\n", 1, 0, 0}, // the first key wins
        {"[System Setting]\nBGM=ON\n[System Setting]\nBGM=OFF\n", 0, 0, 0},
        {"[Other]\nBGM=OFF\n[System Setting]\n", 0, 0, 0},
        {"[System Setting]\n;BGM=OFF\nMoneyDisplay=TOTAL\n", 0, 1, 0},
        {"[System Setting]\nMoneyDisplay=total\n", 0, 0, 0},
        {"[System Setting]\nMoneyDisplay=ADD_ON\n", 0, 0, 0},
        {"[Local Setting]\nTone=3x\n", 0, 0, 3},
        {"[Local Setting]\nTone=-1\n", 0, 0, -1},
        {"[Local Setting]\nTone=\n", 0, 0, 0},
        {"[Local Setting]\nTone=  2\n", 0, 0, 2},
    };
    // One service object sees each new file text, so the getters must go back to the file and not
    // keep an earlier reading.
    for (const ReadCase& c : cases) {
        Config(c.ini);
        EXPECT_EQ(m_service.BGMConfig(), c.bgm) << c.ini;
        EXPECT_EQ(m_service.MoneyDisplayConfig(), c.money) << c.ini;
        EXPECT_EQ(m_service.SpeechToneConfig(), c.tone) << c.ini;
    }
    // A value longer than 63 characters is cut and never equals "ON".
    Config("[System Setting]\nBGM=ON" + big + "\n");
    EXPECT_EQ(m_service.BGMConfig(), 1);
    char buffer[64];
    // The stored value has 2 + 70 = 72 characters. The 64-byte buffer keeps 63 of them and the
    // terminator, and the result counts the characters kept.
    EXPECT_EQ(GetIniString("System Setting", "BGM", "ON", buffer, sizeof buffer,
                           ".\\Data\\Regular\\config.ini"),
              63);
}

TEST_F(SettingsTest, SavesKeepOtherLinesAndRoundTrip)
{
    Config("; my settings\r\n[System Setting]\r\nBGM=ON\r\nForeign=1\r\n\r\n[Other]\r\nx=y\r\n");
    EXPECT_NE(m_service.SaveBGMConfig(1), 0);
    EXPECT_NE(m_service.SaveChatBubbleConfig(2), 0); // anything but 1 writes ON
    EXPECT_NE(m_service.SaveSpeechToneConfig(-3), 0);
    // ChatBubble joins the end of its section, before the blank line that parts it from the next
    // one. Local Setting did not exist, so it is added at the end of the file.
    EXPECT_EQ(Get("Data/Regular/config.ini"),
              "; my settings\r\n[System "
              "Setting]\r\nBGM=OFF\r\nForeign=1\r\nChatBubble=ON\r\n\r\n[Other]\r\nx=y\r\n"
              "[Local Setting]\r\nTone=-3\r\n");

    struct Key {
        int (CServiceClientW32::*save)(int);
        int (CServiceClientW32::*read)();
    };
    const Key keys[] = {
        {&CServiceClientW32::SaveBGMConfig, &CServiceClientW32::BGMConfig},
        {&CServiceClientW32::SaveSoundEffectConfig, &CServiceClientW32::SoundEffectConfig},
        {&CServiceClientW32::SaveSpeechEffectConfig, &CServiceClientW32::SpeechEffectConfig},
        {&CServiceClientW32::SaveFunnyAnimationConfig, &CServiceClientW32::FunnyAnimationConfig},
        {&CServiceClientW32::SaveChatBubbleConfig, &CServiceClientW32::ChatBubbleConfig},
        {&CServiceClientW32::SaveSystemCursorConfig, &CServiceClientW32::SystemCursorConfig},
        {&CServiceClientW32::SaveMoneyDisplayConfig, &CServiceClientW32::MoneyDisplayConfig},
    };
    // 1 comes first because 0 is also what a missing key reads as. Going from 1 to 0 proves that
    // the second save really replaced the stored word.
    for (int value : {1, 0}) {
        for (const Key& k : keys) {
            EXPECT_NE((m_service.*k.save)(value), 0);
            EXPECT_EQ((m_service.*k.read)(), value);
        }
    }
    EXPECT_NE(m_service.SaveSpeechToneConfig(3), 0);
    EXPECT_EQ(m_service.SpeechToneConfig(), 3);
    // The last round saved 0. Since an unknown word would read as 0 too, the text in the file is
    // checked directly.
    EXPECT_NE(Get("Data/Regular/config.ini").find("MoneyDisplay=ADD_ON"), std::string::npos);
}

TEST_F(SettingsTest, SaveIntoAMissingFolderFails)
{
    std::filesystem::remove_all(m_folder + "/Data");
    // 0 reports the failed write, and the reading after it falls back to the default.
    EXPECT_EQ(m_service.SaveBGMConfig(1), 0);
    EXPECT_EQ(m_service.BGMConfig(), 0);
}

TEST(IniText, SetAppendsToTheSectionAndReplacesInPlace)
{
    // Section and key are found in any letter case, and the spelling already in the text stays: k
    // is not turned into K.
    EXPECT_EQ(IniSet("[a]\nk=1\n", "A", "K", "2"), "[a]\nk=2\n");
    // The last line has no line end, so one is added first; otherwise the new key would run on
    // from k=1.
    EXPECT_EQ(IniSet("[a]\nk=1", "a", "j", "2"), "[a]\nk=1\nj=2\n");
    EXPECT_EQ(IniSet("[a]\n\n[b]\n", "b", "j", "2"), "[a]\n\n[b]\nj=2\n");
    EXPECT_EQ(IniSet("x", "s", "k", "v"), "x\n[s]\nk=v\n");
    EXPECT_EQ(IniSet("[a]\nk=1\r", "a", "j", "2"), "[a]\nk=1\r\nj=2\n"); // a lone CR ends no line
    std::string value;
    // A line without an equals sign does not count as a key.
    EXPECT_FALSE(IniFind("[a]\nk\n", "a", "k", value));
    // Blanks inside the brackets and around the key and value are dropped, and so is a pair of
    // single quotes.
    EXPECT_TRUE(IniFind("[ a ]\n k = 'v' \n", "a", "k", value));
    EXPECT_EQ(value, "v");
}

} // namespace
