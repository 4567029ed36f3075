// Every reader of data files opens them without blocking and takes only regular files: a named
// pipe or a folder in place of a file fails at once, like a missing file.
#include "TestEnv.h"

#include "graphics/ZmxFile.h"
#include "platform/File.h"
#include "platform/ResourceLibrary.h"

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class RegularFiles : public TempFolderTest {};

TEST_F(RegularFiles, EveryOpenerRefusesANamedPipeAndAFolderLikeAMissingFile)
{
    Put("plain.txt", "plain");
    ASSERT_EQ(mkfifo((m_folder + "/pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((m_folder + "/folder.txt").c_str(), 0700), 0);

    const std::vector<std::pair<const char*, std::function<bool(const std::string&)>>> openers = {
        {"OpenFile r",
         [](const std::string& p) {
             FILE* f = OpenFile(p.c_str(), "rb");
             if (f) std::fclose(f);
             return f != nullptr;
         }},
        {"ReadWholeFile",
         [](const std::string& p) {
             std::string bytes;
             return ReadWholeFile(p.c_str(), bytes);
         }},
        {"ZmxFile", [](const std::string& p) { return CZmxFile().Open(p.c_str()); }},
        {"ReadRegularFile",
         [](const std::string& p) {
             std::string bytes;
             return reslib::ReadRegularFile(p, 1024, &bytes);
         }},
    };
    for (const auto& [name, open] : openers) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(open(m_folder + "/plain.txt"));
        EXPECT_FALSE(open(m_folder + "/missing.txt"));
        EXPECT_FALSE(open(m_folder + "/pipe.txt"));
        EXPECT_FALSE(open(m_folder + "/folder.txt"));
    }
    // A writer is not kept waiting by a pipe either, and nothing is created in its place.
    EXPECT_EQ(OpenFile((m_folder + "/pipe.txt").c_str(), "w"), nullptr);
    EXPECT_EQ(OpenFile((m_folder + "/pipe.txt").c_str(), "a+"), nullptr);
    EXPECT_EQ(OpenFile((m_folder + "/folder.txt").c_str(), "a+"), nullptr);
    EXPECT_FALSE(WriteWholeFile((m_folder + "/pipe.txt").c_str(), "x"));
    struct stat st;
    ASSERT_EQ(stat((m_folder + "/pipe.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(RegularFiles, AnOpenedFileBlocksAgainAndIsClosedOnExec)
{
    Put("plain.txt", "plain");
    int fd = OpenRegularFile((m_folder + "/plain.txt").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);
}

} // namespace
