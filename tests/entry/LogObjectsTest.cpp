/*
 * Checks that the server, client and entry logs each format a line into the shared error file and
 * cut it at the same length.
 */
#include "EntryTestSupport.h"

#include "host/LogObjects.h"

#include <gtest/gtest.h>

#include <string>

TEST(LogObjects, EachWritesOneLineCutAt4095)
{
    CLogW32* logs[] = {&g_ServerLog, &g_ClientLog, &g_EntryLog};
    for (CLogW32* log : logs) {
        FreshErrorFile();
        log->LogPrintf("%s %d", "value", 7);
        std::string text = ErrorFileText();
        EXPECT_NE(text.find("value 7\r\n"), std::string::npos) << text;

        FreshErrorFile();
        std::string big(5000, 'q');
        log->LogPrintf("%s", big.c_str());
        text = ErrorFileText();
        // The pair of searches fixes the cut exactly: a run of 4095 must be followed by the line
        // end, and a run of 4096 must not occur.
        EXPECT_NE(text.find(std::string(4095, 'q') + "\r\n"), std::string::npos);
        EXPECT_EQ(text.find(std::string(4096, 'q')), std::string::npos);
    }
}
