/*
 * Checks how Windows-style library names become shared-object paths, in which order those paths
 * are tried, and what loading, symbol lookup and freeing return. The first two tests only compare
 * computed strings, while the last one loads a real library, so NoLoader must already be built
 * into ENTRY_DOUBLES_DIR.
 */
#include "EntryTestSupport.h"

#include "platform/Library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

TEST(Library, NamesMapToSharedObjects)
{
    // Backslashes become slashes, then the last part loses .dll in either case and gains lib and
    // .so: "Dir\Sub\Name" gives "Dir/Sub/libName.so". The last row is already in that form and
    // must come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"..\\VekRes.dll", "../libVekRes.so"},          {"Rovask.dll", "libRovask.so"},
        {"ZarnClient.DLL", "libZarnClient.so"},         {"Dir\\Sub\\Name", "Dir/Sub/libName.so"},
        {"/opt/x/libQuelbe.so", "/opt/x/libQuelbe.so"},
    };
    for (auto& [name, file] : cases) EXPECT_EQ(LibraryFileName(name), file) << name;
}

TEST(Library, SearchOrderOfABareName)
{
    std::vector<std::string> candidates = LibraryCandidates("Rovask.dll");
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], ENTRY_DOUBLES_DIR "/libRovask.so"); // the setting first
    // readlink writes no terminating zero, so the zeroed buffer and the size less one keep self a
    // valid string.
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::string folder(self);
    folder.resize(folder.rfind('/'));
    EXPECT_EQ(candidates[1], folder + "/libRovask.so"); // then the program's folder
    EXPECT_EQ(candidates[2], "libRovask.so");           // then the system's search

    // A name with a folder is looked for there only, by absolute path.
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The ".." stays in the expected path: the folder is made absolute but not normalised.
    EXPECT_EQ(LibraryCandidates("..\\VekRes.dll"),
              (std::vector<std::string>{std::string(cwd) + "/../libVekRes.so"}));
}

TEST(Library, LoadsByFolderAndReportsFailures)
{
    HLIBRARY hLibrary = LoadLibrary_(ENTRY_DOUBLES_DIR "\\NoLoader.dll");
    ASSERT_NE(hLibrary, nullptr) << LibraryError();
    EXPECT_NE(GetProcAddress_(hLibrary, "NotALoader"), nullptr);
    EXPECT_EQ(GetProcAddress_(hLibrary, "LoadServer"), nullptr);
    EXPECT_NE(std::string(LibraryError()).find("LoadServer"), std::string::npos) << LibraryError();
    EXPECT_EQ(FreeLibrary_(hLibrary), 1);

    EXPECT_EQ(LoadLibrary_("NoSuchLibrary.dll"), nullptr);
    EXPECT_NE(std::string(LibraryError()).find("NoSuchLibrary"), std::string::npos)
        << LibraryError();
    EXPECT_EQ(LoadLibrary_(nullptr), nullptr);
    EXPECT_EQ(FreeLibrary_(nullptr), 0);
}
