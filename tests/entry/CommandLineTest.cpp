/*
 * Drives the command-line parser and checks its results, a launch mode and two room names held in
 * globals. The first test seeds those globals before a parse and compares them afterwards, so a
 * value that the parser leaves alone is told apart from one it clears. The other tests cover a
 * null text and names longer than their buffers.
 */
#include "EntryTestSupport.h"

#include "foundation/TextException.h"
#include "host/CommandLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

#define ZONE "\xB0\xCF" // 區
#define HALL "\xC6\x55" // 廳

void ResetLaunchState()
{
    // A case that expects "old zone" proves that the parser did not write that buffer; an empty
    // start value could not show this.
    g_eExecuteMode = EXECUTE_NONE;
    std::strcpy(g_szZoneName, "old zone");
    std::strcpy(g_szHallName, "old hall");
}

} // namespace

TEST(CommandLine, WordsSetModeAndRoom)
{
    // With "A" and two zone markers, the second marker closes an empty run, and that empty text
    // replaces "A".
    struct Case {
        const char* pszLine;
        int32_t eMode;
        const char* pszZone;
        const char* pszHall;
    } cases[] = {
        {"-join -room East" ZONE "Red" HALL, EXECUTE_JOIN, "East", "Red"},
        {"-join -room Red" HALL "East" ZONE, EXECUTE_JOIN, "East", "Red"},
        {"-join\t-room  East" ZONE "Red" HALL " ", EXECUTE_JOIN, "East", "Red"},
        {"-room -join", EXECUTE_NONE, "old zone", "old hall"}, // "-join" is the room word
        {"-join -room", EXECUTE_JOIN, "old zone", "old hall"}, // "-room" last does nothing
        {"-create -match", EXECUTE_MATCH, "old zone", "old hall"},
        {"-detail", EXECUTE_DETAIL, "old zone", "old hall"},
        {"-create", EXECUTE_CREATE, "old zone", "old hall"},
        {"-JOIN -Join -join2 join", EXECUTE_NONE, "old zone", "old hall"},
        {"-room A" ZONE ZONE, EXECUTE_NONE, "", "old hall"}, // a marker twice
        {"-room East" ZONE "Red" HALL "tail", EXECUTE_NONE, "East",
         "Red"}, // bytes after the last marker
        {"-room NoMarker", EXECUTE_NONE, "old zone", "old hall"},
        // The markers match inside double-byte characters too: A4 B0 is a character, CF follows.
        {"-room \xA4\xB0\xCF"
         "x",
         EXECUTE_NONE, "\xA4", "old hall"},
        {"", EXECUTE_NONE, "old zone", "old hall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLine);
        ResetLaunchState();
        EXPECT_EQ(ParseCommandLine(c.pszLine), 0);
        EXPECT_EQ(g_eExecuteMode, c.eMode);
        EXPECT_STREQ(g_szZoneName, c.pszZone);
        EXPECT_STREQ(g_szHallName, c.pszHall);
    }
}

TEST(CommandLine, NullTextIsLoggedAndRefused)
{
    EXPECT_EQ(ParseCommandLine(nullptr), static_cast<int32_t>(0x80000000u));
    EXPECT_NE(ErrorFileText().find("ParseCommandLine: pszCmdLine is NULL\r\n"), std::string::npos);
}

TEST(CommandLine, LongRoomNamesAreBoundedToWholeCharacters)
{
    ResetLaunchState();
    // Each name keeps at most 127 bytes: 200 letters are cut to 127, while 126 letters plus a
    // two-byte character would need 128, so 126 remain.
    std::string zone(200, 'z');
    std::string hall = std::string(126, 'h') + "\xA4\xA4"; // 128 bytes: the character does not fit
    ParseCommandLine(("-room " + zone + ZONE + hall + HALL).c_str());
    EXPECT_EQ(std::string(g_szZoneName), std::string(127, 'z'));
    EXPECT_EQ(std::string(g_szHallName), std::string(126, 'h'));
}
