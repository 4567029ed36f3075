// The picture registry and the loaders, against an in-memory file table.
#include "PictureService.h"

#include "gui/GObject.h"
#include "gui/Resource.h"

#include <cstring>
#include <string>

namespace guitest {
namespace {

// Ends in a backslash, so that adding a file name gives the very path that MakePath builds.
const std::string kRegular = ".\\Data\\Regular\\";
const std::string kLanguage = ".\\Data\\ChineseTrad\\";

using ResourceTest = PictureTest;

TEST_F(ResourceTest, SameNameTwiceSharesOneDecodedHandle)
{
    pictures.files = {kRegular + "btn.bmp"};
    Handle__ out{};
    // The handle is returned and also stored through the pointer, which may be null as in the next
    // two calls.
    Handle__ first = SmartReadResource(&out, "btn.bmp");
    EXPECT_EQ(out, first);
    Handle__ second = SmartReadResource(nullptr, "btn.bmp");
    Handle__ third = SmartReadResource(nullptr, "btn.bmp");
    ASSERT_TRUE(IsValidHandle(first));
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first);
    // Each read adds a reference, three in all, while only the first decodes the file.
    EXPECT_EQ(GetRefCount(first), 3);
    EXPECT_EQ(pictures.decodes[kRegular + "btn.bmp"], 1);
    EXPECT_EQ(LiveCells(), 1);
}

// The files present for one run, and the maker call and registered names that should follow from
// them.
struct FolderCase {
    const char* label;
    std::set<std::string> files;
    std::string expectKind;
    std::string expectFile;
    std::string expectMask; // also the registered alpha file
};

class ResourceFolderTest : public PictureTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(ResourceFolderTest, FindsPictureAndMaskInTheRightFolder)
{
    const FolderCase& c = GetParam();
    pictures.files = c.files;
    Handle__ h = SmartReadResource(nullptr, "tile.bmp");
    ASSERT_TRUE(IsValidHandle(h)) << c.label;
    // One read must lead to one maker call; the call is then read from the front of the list.
    ASSERT_EQ(pictures.makes.size(), 1u);
    const MakerCall& call = pictures.makes[0];
    EXPECT_EQ(call.kind, c.expectKind);
    EXPECT_EQ(call.file, c.expectFile);
    if (c.expectKind == "alpha") {
        EXPECT_EQ(call.mask, c.expectMask);
        EXPECT_EQ(call.flag, 0);
    } else {
        // A picture without a mask is keyed on pure green, with the flag at 0.
        EXPECT_EQ((std::vector<int>{call.red, call.green, call.blue, call.flag}),
                  (std::vector<int>{0, 255, 0, 0}));
    }
    char picture[RESOURCE_MAX_PATH];
    char alpha[RESOURCE_MAX_PATH];
    // Asks the registry which names it stored for the handle, to check them apart from the paths
    // the maker was given.
    ASSERT_EQ(QueryResourceFile(h, picture, alpha), 1);
    EXPECT_EQ(picture, c.expectFile);
    EXPECT_EQ(alpha, c.expectMask);
}

// The mask's name is the picture's with an "a" before the extension, so tile.bmp goes with
// tilea.bmp. It is looked for only in the folder where the picture was found: the third case
// passes over the regular mask, and the fourth does not lend the language mask to the regular
// picture.
INSTANTIATE_TEST_SUITE_P(
    Folders, ResourceFolderTest,
    ::testing::Values(
        FolderCase{"keyed", {kRegular + "tile.bmp"}, "keyed", kRegular + "tile.bmp", ""},
        FolderCase{"mask",
                   {kRegular + "tile.bmp", kRegular + "tilea.bmp"},
                   "alpha",
                   kRegular + "tile.bmp",
                   kRegular + "tilea.bmp"},
        FolderCase{"language only, mask there",
                   {kLanguage + "tile.bmp", kLanguage + "tilea.bmp", kRegular + "tilea.bmp"},
                   "alpha",
                   kLanguage + "tile.bmp",
                   kLanguage + "tilea.bmp"},
        FolderCase{"both folders: regular wins",
                   {kRegular + "tile.bmp", kLanguage + "tile.bmp", kLanguage + "tilea.bmp"},
                   "keyed",
                   kRegular + "tile.bmp",
                   ""}));

TEST_F(ResourceTest, MissingOrUndecodablePictureGivesTheEmptyHandle)
{
    pictures.files = {kRegular + "bad.bmp"};
    pictures.corrupt = {kRegular + "bad.bmp"};
    // Starts with other values to show that a failed read overwrites the caller's handle with the
    // empty one.
    Handle__ out{1, 2, 3};
    EXPECT_FALSE(IsValidHandle(SmartReadResource(&out, "bad.bmp")));
    EXPECT_FALSE(IsValidHandle(out));
    EXPECT_FALSE(IsValidHandle(SmartReadResource(nullptr, "none.bmp")));
    EXPECT_FALSE(IsValidHandle(SmartReadResource(nullptr, "")));
    EXPECT_FALSE(IsValidHandle(SmartReadResource(nullptr, nullptr)));
    // The file that failed to decode must not have left an entry in the registry.
    EXPECT_EQ(QueryResource((kRegular + "bad.bmp").c_str(), &out), 0);
    EXPECT_EQ(LiveCells(), 0);
}

TEST_F(ResourceTest, FailedRegistrationLogsAndFreesThePicture)
{
    // A name without a file part decodes but cannot be registered.
    pictures.files = {kRegular + ".bmp"};
    EXPECT_FALSE(IsValidHandle(SmartReadResource(nullptr, ".bmp")));
    EXPECT_EQ(pictures.decodes[kRegular + ".bmp"], 1);
    EXPECT_EQ(LiveCells(), 0);
    ASSERT_EQ(sinkLog.lines.size(), 1u);
    // Searching backwards from position 0 tests for a prefix. The rest of the line holds the
    // handle's values, which the test does not fix.
    EXPECT_EQ(
        sinkLog.lines[0].rfind("SmartReadResource: RegResource(" + kRegular + ".bmp, <Handle__", 0),
        0u)
        << sinkLog.lines[0];
}

TEST_F(ResourceTest, BucketIsTheFirstByteOfTheNameWithoutCaseFolding)
{
    // The byte counts as unsigned: 0xA4 is 164, and 164 % 50 = 14. Read as a signed char it would
    // give a negative bucket.
    EXPECT_EQ(ResourceBucketOf("\xA4\xA4.bmp"), 14);
    // The folder is skipped and the name decides: 'A' is 65 and gives 15, while 'a' is 97 and
    // gives 47.
    EXPECT_EQ(ResourceBucketOf(".\\Data\\Regular\\Abc.bmp"), 'A' % 50);
    EXPECT_EQ(ResourceBucketOf("abc.bmp"), 'a' % 50);
    // Without a name there is no first byte, so there is no bucket and the answer is -1.
    EXPECT_EQ(ResourceBucketOf(".bmp"), -1);
    EXPECT_EQ(ResourceBucketOf(nullptr), -1);

    Handle__ h{};
    ASSERT_EQ(CreateHandle(&h), HANDLE_OK);
    ASSERT_EQ(RegResource("abc.bmp", "", h), 1);
    Handle__ found{};
    EXPECT_EQ(QueryResource("aBC.BMP", &found), 1); // same bucket: found ignoring case
    EXPECT_EQ(found, h);
    // The comparison ignores case, but the bucket does not, so a name whose first letter has the
    // other case is never compared with this entry.
    EXPECT_EQ(QueryResource("Abc.bmp", &found), 0); // other bucket
    // One reference from creating the handle and one from the query that succeeded; the failed
    // query adds none.
    EXPECT_EQ(GetRefCount(h), 2);
    ReleaseHandle(h);
}

TEST_F(ResourceTest, RegResourceRefusals)
{
    Handle__ h{};
    ASSERT_EQ(CreateHandle(&h), HANDLE_OK);
    EXPECT_EQ(RegResource(nullptr, "", h), 0);
    EXPECT_EQ(RegResource("a.bmp", nullptr, h), 0);
    EXPECT_EQ(RegResource("a.bmp", "", Handle__{}), 0);
    // A folder and an extension without a name between them leave no bucket to file the entry in.
    EXPECT_EQ(RegResource("dir\\.bmp", "", h), 0);
    EXPECT_EQ(RegResource("a.bmp", "", h), 1);
    // The duplicate test takes no reference.
    EXPECT_EQ(RegResource("a.BMP", "", h), 0);
    EXPECT_EQ(GetRefCount(h), 1);
    // A first byte of the other case falls in another bucket and is a new entry.
    EXPECT_EQ(RegResource("A.bmp", "", h), 1);
    ReleaseHandle(h);
}

TEST_F(ResourceTest, UnregResourceDropsOnlyEntriesNoLongerReferenced)
{
    pictures.files = {kRegular + "p.bmp"};
    Handle__ h = SmartReadResource(nullptr, "p.bmp");
    EXPECT_EQ(UnregResource(Handle__{}), 0);
    // Answers 1 although the entry stays, so the answer does not tell whether anything was
    // removed.
    EXPECT_EQ(UnregResource(h), 1);
    EXPECT_EQ(QueryResourceFile(h, nullptr, nullptr), 1); // still referenced: kept
    // Dropping the last reference frees the picture at once, but the registry entry remains until
    // the next call removes it. The dead handle still serves to find it there.
    EXPECT_EQ(ReleaseHandle(h), 0);
    EXPECT_EQ(LiveCells(), 0);
    EXPECT_EQ(UnregResource(h), 1);
    EXPECT_EQ(QueryResourceFile(h, nullptr, nullptr), 0);
}

TEST_F(ResourceTest, DeadEntryIsReadAgainInsteadOfHandedOut)
{
    pictures.files = {kRegular + "p.bmp"};
    Handle__ first = SmartReadResource(nullptr, "p.bmp");
    // Leaves an entry in the registry whose handle is dead. The next read must notice this and
    // decode the file again.
    ReleaseHandle(first); // the last holder goes without unregistering
    Handle__ second = SmartReadResource(nullptr, "p.bmp");
    ASSERT_TRUE(IsValidHandle(second));
    // The new handle must differ from the dead one, or an old copy of that one would become valid
    // again.
    EXPECT_NE(second, first);
    EXPECT_EQ(GetRefCount(second), 1);
    EXPECT_EQ(pictures.decodes[kRegular + "p.bmp"], 2);
    EXPECT_EQ(LiveCells(), 1);
}

TEST_F(ResourceTest, QueryResourceFileCutsLongPathsToTheBuffer)
{
    std::string longPath = "x" + std::string(400, 'y') + ".bmp";
    Handle__ h{};
    ASSERT_EQ(CreateHandle(&h), HANDLE_OK);
    ASSERT_EQ(RegResource(longPath.c_str(), "m.bmp", h), 1);
    // Eight extra bytes filled with '#' show a write past the size that the query may use.
    char picture[RESOURCE_MAX_PATH + 8];
    std::memset(picture, '#', sizeof picture);
    char alpha[RESOURCE_MAX_PATH];
    ASSERT_EQ(QueryResourceFile(h, picture, alpha), 1);
    // One byte of the buffer goes to the terminator, so RESOURCE_MAX_PATH - 1 characters of the
    // path are kept.
    EXPECT_EQ(std::string(picture), longPath.substr(0, RESOURCE_MAX_PATH - 1));
    EXPECT_EQ(picture[RESOURCE_MAX_PATH], '#');
    EXPECT_STREQ(alpha, "m.bmp");
    // Each output may be null on its own when only the other name is wanted.
    EXPECT_EQ(QueryResourceFile(h, nullptr, alpha), 1);
    ReleaseHandle(h);
    Handle__ other{};
    ASSERT_EQ(CreateHandle(&other), HANDLE_OK);
    // A live handle that was never registered has no names and answers 0, the same as the empty
    // handle.
    EXPECT_EQ(QueryResourceFile(other, picture, alpha), 0);
    EXPECT_EQ(QueryResourceFile(Handle__{}, picture, alpha), 0);
    ReleaseHandle(other);
}

TEST_F(ResourceTest, ReadGraphicFileMakersAndAttachFailure)
{
    pictures.files = {"a.bmp", "am.bmp"};
    Handle__ h{};
    ASSERT_EQ(CreateHandle(&h), HANDLE_OK);
    // A third argument of 0 picks the maker without a colour key, which takes no flag. With 1 the
    // last argument is passed on as the maker's flag.
    EXPECT_EQ(ReadGraphicFile(h, "a.bmp", 0, 1), 1);
    EXPECT_EQ(pictures.makes.back().kind, "plain");
    // The handle has its picture already: the new one cannot be attached and is freed.
    EXPECT_EQ(ReadGraphicFile(h, "a.bmp", 1, 1), 0);
    EXPECT_EQ(pictures.makes.back().flag, 1);
    EXPECT_EQ(ReadGraphicFileWithAlpha(h, "a.bmp", "am.bmp", 0), 0);
    // Both refused attempts decoded a picture and had to free it again, so only the first one is
    // left.
    EXPECT_EQ(LiveCells(), 1);
    EXPECT_EQ(ReadGraphicFile(h, "none.bmp", 1, 0), 0);
    ReleaseHandle(h);
    EXPECT_EQ(LiveCells(), 0);
}

TEST_F(ResourceTest, DirectReadUsesThePathsAsGiven)
{
    // The two files lie in different folders and neither is a data folder, so a search or a
    // derived mask name would miss them.
    pictures.files = {"x\\c.bmp", "y\\m.bmp"};
    Handle__ out{};
    Handle__ h = DirectReadResourceWithAlpha(&out, "x\\c.bmp", "y\\m.bmp", 1);
    ASSERT_TRUE(IsValidHandle(h));
    EXPECT_EQ(out, h);
    EXPECT_EQ(pictures.makes.back().kind, "alpha");
    EXPECT_EQ(pictures.makes.back().flag, 1);
    // The second read is answered from the registry: it adds a reference but makes no further
    // maker call.
    EXPECT_EQ(DirectReadResourceWithAlpha(nullptr, "x\\c.bmp", "y\\m.bmp", 1), h);
    EXPECT_EQ(pictures.makes.size(), 1u);
    EXPECT_FALSE(IsValidHandle(DirectReadResourceWithAlpha(nullptr, "x\\c2.bmp", "y\\m.bmp", 0)));
    EXPECT_EQ(GetRefCount(h), 2);
}

TEST_F(ResourceTest, ReloadResourceFromTheWidgetsFileNames)
{
    pictures.files = {"w.bmp", "wa.bmp", "k.bmp"};
    CGObject masked;
    masked.SetGraphicFile("w.bmp");
    masked.SetAlphaFile("wa.bmp");
    // The names come from the widget and are used as they stand, without a data folder in front.
    Handle__ h1 = ReloadResource(&masked);
    ASSERT_TRUE(IsValidHandle(h1));
    EXPECT_EQ(pictures.makes.back().kind, "alpha");

    CGObject keyed;
    keyed.SetGraphicFile("k.bmp");
    keyed.SetAlphaFile("ka.bmp"); // no such file: read keyed, registered with the name it has
    Handle__ h2 = ReloadResource(&keyed);
    ASSERT_TRUE(IsValidHandle(h2));
    EXPECT_EQ(pictures.makes.back().kind, "keyed");
    char alpha[RESOURCE_MAX_PATH];
    QueryResourceFile(h2, nullptr, alpha);
    EXPECT_STREQ(alpha, "ka.bmp");
    // Reloading the same widget finds the registered entry, so both calls share one handle with
    // two references.
    EXPECT_EQ(ReloadResource(&keyed), h2);
    EXPECT_EQ(GetRefCount(h2), 2);
    EXPECT_FALSE(IsValidHandle(ReloadResource(nullptr)));
}

TEST_F(ResourceTest, SmartReadScriptTriesRegularThenLanguage)
{
    // The script is only in the second folder, so both paths must be tried, in this order.
    pictures.scripts = {kLanguage + "dlg.txt"};
    EXPECT_NE(SmartReadScript("dlg.txt"), nullptr);
    EXPECT_EQ(pictures.scriptTries,
              (std::vector<std::string>{kRegular + "dlg.txt", kLanguage + "dlg.txt"}));
    pictures.scripts = {kRegular + "dlg.txt"};
    pictures.scriptTries.clear();
    EXPECT_NE(SmartReadScript("dlg.txt"), nullptr);
    // A hit in the regular folder ends the search before the language folder is tried.
    EXPECT_EQ(pictures.scriptTries.size(), 1u);
    EXPECT_EQ(SmartReadScript("none.txt"), nullptr);
    EXPECT_EQ(SmartReadScript(nullptr), nullptr);
}

TEST_F(ResourceTest, GuardsLogEveryLevelAndThrowOn)
{
    pictures.files = {kRegular + "p.bmp"};
    // Makes the splitting of a path throw, a step that both the read and the query below go
    // through.
    pictures.throwInSplitPath = true;
    EXPECT_THROW(SmartReadResource(nullptr, "p.bmp"), CTextException);
    ASSERT_FALSE(sinkLog.lines.empty());
    // The guards log from the inside out, so the outermost call, the one the test made, has the
    // last line.
    EXPECT_EQ(sinkLog.lines.back(), "SmartReadResource(p.bmp) catch exception!");
    sinkLog.lines.clear();
    // Called directly, the query is the only guard on the way and leaves one line; a null pointer
    // is written there as NULL.
    EXPECT_THROW(QueryResource("p.bmp", nullptr), CTextException);
    EXPECT_EQ(sinkLog.lines,
              (std::vector<std::string>{"QueryResource(p.bmp, NULL) catch exception!"}));
    // Turned off again so that nothing run in TearDown can meet the throwing call.
    pictures.throwInSplitPath = false;
}

} // namespace
} // namespace guitest
