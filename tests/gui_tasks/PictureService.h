// A recording service with an in-memory file table and fake picture cells: it counts the decodes
// of each path and the live cells, and notices a cell freed twice or one it never made.
#pragma once

#include "foundation/Handle.h"
#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Resource.h"
#include "support/GuiTestSupport.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace guitest {

// One call to a picture maker. Numbers that the called overload does not take are -1, and a
// missing mask is empty.
struct MakerCall {
    std::string kind; // "keyed", "plain" or "alpha"
    std::string file;
    std::string mask;
    int red, green, blue, flag;
};

// A test fills the path tables before it calls a loader. Paths are compared byte for byte, so case
// and the kind of slash matter.
class PictureService : public RecordingService {
public:
    std::set<std::string> files;   // paths that exist
    // A path listed only here counts as missing; it has to be in files too.
    std::set<std::string> corrupt; // paths that exist but do not decode
    std::set<std::string> scripts; // paths that open as resource scripts
    std::vector<std::string> scriptTries;
    // Written before the decode is tried, so failed attempts are included.
    std::vector<MakerCall> makes;
    // Counts successful decodes only, under the colour picture's path and never the mask's.
    std::map<std::string, int> decodes; // per picture path
    bool throwInSplitPath = false;

    // Static because the free callback is a plain function without an object. The values outlive a
    // test, so the fixture clears them.
    inline static std::set<void*> liveCells;
    inline static int badFrees = 0;

    static void FreeCell(void* pCell)
    {
        // The address is looked up before the memory is touched, so a second free is counted and
        // not carried out.
        if (liveCells.erase(pCell) == 0) {
            ++badFrees;
            return;
        }
        tGraphic cell = static_cast<tGraphic>(pCell);
        // Two allocations make up a cell, the int and the pointer to it, just as Decode makes
        // them.
        delete reinterpret_cast<int*>(*cell);
        delete cell;
    }

    // Splits ".\Data\Regular\btn.bmp" into the folder with its last backslash, "btn" and ".bmp".
    // The drive is left empty, and ".bmp" alone gives an empty name.
    void SplitPath(const char* pszPath, char* pszDrive, char* pszDir, char* pszName,
                   char* pszExt) override
    {
        if (throwInSplitPath) ThrowText("split failed");
        std::string path = pszPath;
        size_t slash = path.find_last_of("\\/");
        std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        // Searched in the file part only, so the dot that begins ".\Data" is not taken for an
        // extension.
        size_t dot = file.find_last_of('.');
        std::string name = dot == std::string::npos ? file : file.substr(0, dot);
        std::string ext = dot == std::string::npos ? "" : file.substr(dot);
        if (pszDrive) pszDrive[0] = '\0';
        if (pszDir) snprintf(pszDir, 260, "%s", dir.c_str());
        if (pszName) snprintf(pszName, 260, "%s", name.c_str());
        if (pszExt) snprintf(pszExt, 260, "%s", ext.c_str());
    }
    void MakePath(char* pszPath, const char* pszDrive, const char* pszDir, const char* pszName,
                  const char* pszExt) override
    {
        std::string path = pszDrive ? pszDrive : "";
        if (pszDir && pszDir[0]) {
            path += pszDir;
            // The data folders below come without a last backslash. It is added here so that the
            // result matches the paths in the tables.
            if (path.back() != '\\') path += '\\';
        }
        path += pszName ? pszName : "";
        if (pszExt && pszExt[0]) path += std::string(pszExt[0] == '.' ? "" : ".") + pszExt;
        snprintf(pszPath, 260, "%s", path.c_str());
    }
    int GetMaxPath() override { return 260; }
    const char* GetDataRegularPath() override { return ".\\Data\\Regular"; }
    const char* GetDataLanguagePath() override { return ".\\Data\\ChineseTrad"; }
    int IsFileExist(const char* pszPath) override { return files.count(pszPath) ? 1 : 0; }

    tGraphic MakeZmx8(const char* pszFile, uint8_t r, uint8_t g, uint8_t b, int bFlag,
                      int* pnSize) override
    {
        makes.push_back({"keyed", pszFile, "", r, g, b, bFlag});
        return Decode(pszFile, nullptr, pnSize);
    }
    tGraphic MakeZmx8(const char* pszFile, int* pnSize) override
    {
        makes.push_back({"plain", pszFile, "", -1, -1, -1, -1});
        return Decode(pszFile, nullptr, pnSize);
    }
    tGraphic MakeZmx8(const char* pszColor, const char* pszMask, int bFlag, int* pnSize) override
    {
        makes.push_back({"alpha", pszColor, pszMask, -1, -1, -1, bFlag});
        return Decode(pszColor, pszMask, pnSize);
    }
    GRAPHIC_FREE_CALLBACK GetGraphicFreeCallback() override { return &FreeCell; }

    RC* OpenResourceScript(const char* pszPath) override
    {
        scriptTries.push_back(pszPath);
        // The pointer only says that the script was found. There is no RC behind it, so it must
        // not be read.
        return scripts.count(pszPath) ? reinterpret_cast<RC*>(this) : nullptr;
    }

private:
    tGraphic Decode(const char* pszFile, const char* pszMask, int* pnSize)
    {
        if (!files.count(pszFile) || corrupt.count(pszFile)) return nullptr;
        // The mask only has to exist; the corrupt table is not asked about it.
        if (pszMask && !files.count(pszMask)) return nullptr;
        ++decodes[pszFile];
        tGraphic cell = new ZMX_PICTURE*(reinterpret_cast<ZMX_PICTURE*>(new int(0)));
        liveCells.insert(cell);
        if (pnSize) *pnSize = 1;
        return cell;
    }
};

// The toolkit's state at load, a fresh handle table and registry, the library log captured.
// At the end the registry gives up its pictures, and every cell must have been freed once.
class PictureTest : public GuiTest {
protected:
    PictureService pictures;

    void SetUp() override
    {
        GuiTest::SetUp();
        guiSetService(&pictures);
        // Handles and registry entries from an earlier test must be gone before this one counts
        // references.
        ResetHandleTable();
        ResourceRegistryInit();
        PictureService::liveCells.clear();
        PictureService::badFrees = 0;
        SetClientLogTarget(&sinkLog);
    }
    void TearDown() override
    {
        // The registry has to let go first: tests may leave pictures registered and referenced,
        // and those would otherwise count as live.
        ResourceRegistryRelease();
        EXPECT_TRUE(PictureService::liveCells.empty());
        EXPECT_EQ(PictureService::badFrees, 0);
        SetClientLogTarget(nullptr);
        GuiTest::TearDown();
    }
    int LiveCells() const { return static_cast<int>(PictureService::liveCells.size()); }
};

} // namespace guitest
