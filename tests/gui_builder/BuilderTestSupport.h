// A service that serves item trees built in the test (no script parser), named scripts, a
// script table, picture files with their sizes and counted fonts.
#pragma once

#include "foundation/Handle.h"
#include "foundation/LogForward.h"
#include "gui/Factory.h"
#include "gui/Layer.h"
#include "gui/Resource.h"
#include "support/GuiTestSupport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace guitest {

// One node of a script tree, read field by field through the getters of BuilderService. Tests fill
// it with designated initialisers, which must follow the declaration order, so moving a field can
// stop them compiling.
struct Item {
    int type = 0;
    int id = -1;
    std::string caption;
    int x = 0, y = 0, width = 0, height = 0;
    int style = 0x10, editStyle = 0, buttonStyle = 0, listStyle = 0;
    int frames = 0, param = 0;
    std::string file1, file2;
    // Children are held by value: a node pointer to a child dangles once this vector grows or the
    // parent item is destroyed.
    std::vector<Item> children;
    // the "BORDER" lines: width, height and file of the vertical and horizontal border
    int vBorderWidth = 0, vBorderHeight = 0;
    std::string vBorderFile;
    int hBorderWidth = 0, hBorderHeight = 0;
    std::string hBorderFile;
};

// The size record that MakeZmx8 puts behind a tGraphic in place of real picture data.
struct Picture {
    int width;
    int height;
};

class BuilderService : public RecordingService {
public:
    std::map<std::string, Picture> files;             // path "R/<name>" -> picture size
    std::map<std::string, std::vector<Item>> scripts; // path -> top-level items
    std::map<int, std::string> profile;
    // opened counts successful opens only, while closed and fontsReleased count every call.
    int opened = 0, closed = 0, fontsMade = 0, fontsReleased = 0;
    bool failFonts = false;

    // The node is simply the item's address, so the item must outlive every use of the node. The
    // const_cast only fits the interface type; the getters here just read.
    static RC_ITEM_NODE* Node(const Item& item)
    {
        return reinterpret_cast<RC_ITEM_NODE*>(const_cast<Item*>(&item));
    }
    // The way back from Node. It is valid only for pointers that Node made, and a null node must
    // not reach it.
    static const Item& I(RC_ITEM_NODE* node) { return *reinterpret_cast<Item*>(node); }

    // Writes just the bare name and leaves the other output buffers untouched. "R/a.b.bmp" gives
    // "a.b", because only the text from the last dot on is cut. The name buffer must hold
    // RESOURCE_MAX_PATH characters.
    void SplitPath(const char* path, char*, char*, char* name, char*) override
    {
        std::string p = path;
        size_t slash = p.rfind('/');
        std::string n = slash == std::string::npos ? p : p.substr(slash + 1);
        size_t dot = n.rfind('.');
        if (dot != std::string::npos) n = n.substr(0, dot);
        snprintf(name, RESOURCE_MAX_PATH, "%s", n.c_str());
    }
    // Adds the slash itself but no dot, so ext has to bring its own: "R", "pic" and ".bmp" give
    // "R/pic.bmp", the form of the keys in files.
    void MakePath(char* out, const char*, const char* dir, const char* name,
                  const char* ext) override
    {
        snprintf(out, RESOURCE_MAX_PATH, "%s/%s%s", dir, name, ext);
    }
    const char* GetDataRegularPath() override { return "R"; }
    const char* GetDataLanguagePath() override { return "L"; }
    int IsFileExist(const char* path) override { return files.count(path) ? 1 : 0; }
    // Makes two allocations, a copy of the Picture and a cell that points to it. Because of the
    // copy, a test may erase the entry in files while the graphic is still in use.
    tGraphic MakeZmx8(const char* file, uint8_t, uint8_t, uint8_t, int, int*) override
    {
        auto it = files.find(file);
        if (it == files.end()) return nullptr;
        return new ZMX_PICTURE*(reinterpret_cast<ZMX_PICTURE*>(new Picture(it->second)));
    }
    // Undoes MakeZmx8: the picture goes first, since its address is read from the cell.
    static void FreeCell(void* cell)
    {
        tGraphic g = static_cast<tGraphic>(cell);
        delete reinterpret_cast<Picture*>(*g);
        delete g;
    }
    GRAPHIC_FREE_CALLBACK GetGraphicFreeCallback() override { return &FreeCell; }
    int GraphicWidth(tGraphic g) override { return g ? reinterpret_cast<Picture*>(*g)->width : 0; }
    int GraphicHeight(tGraphic g) override
    {
        return g ? reinterpret_cast<Picture*>(*g)->height : 0;
    }

    // The handle is the address of the vector inside the map. Adding other scripts leaves it
    // valid; assigning to the same path changes the items behind it.
    RC* OpenResourceScript(const char* path) override
    {
        auto it = scripts.find(path);
        if (it == scripts.end()) return nullptr;
        ++opened;
        return reinterpret_cast<RC*>(&it->second);
    }
    // Nothing is freed, because the map owns the items.
    void CloseResourceScript(RC*) override { ++closed; }
    int GetRootItemCount(RC* rc) override
    {
        return static_cast<int>(reinterpret_cast<std::vector<Item>*>(rc)->size());
    }
    // An index outside the list gives null here, whereas GetChildItem throws through at().
    RC_ITEM_NODE* GetRootItem(RC* rc, int n) override
    {
        auto& items = *reinterpret_cast<std::vector<Item>*>(rc);
        return n >= 0 && n < static_cast<int>(items.size()) ? Node(items[n]) : nullptr;
    }
    const char* QueryRCProfile(int id) override
    {
        auto it = profile.find(id);
        return it == profile.end() ? nullptr : it->second.c_str();
    }

    int GetItemType(RC_ITEM_NODE* n) override { return I(n).type; }
    int GetItemStyle(RC_ITEM_NODE* n) override { return I(n).style; }
    int GetItemEditStyle(RC_ITEM_NODE* n) override { return I(n).editStyle; }
    int GetItemButtonStyle(RC_ITEM_NODE* n) override { return I(n).buttonStyle; }
    int GetItemListBoxStyle(RC_ITEM_NODE* n) override { return I(n).listStyle; }
    const char* GetItemCaption(RC_ITEM_NODE* n) override { return I(n).caption.c_str(); }
    int GetItemID(RC_ITEM_NODE* n) override { return I(n).id; }
    int GetItemX(RC_ITEM_NODE* n) override { return I(n).x; }
    int GetItemY(RC_ITEM_NODE* n) override { return I(n).y; }
    int GetItemWidth(RC_ITEM_NODE* n) override { return I(n).width; }
    int GetItemHeight(RC_ITEM_NODE* n) override { return I(n).height; }
    int GetItemFrameCount(RC_ITEM_NODE* n) override { return I(n).frames; }
    int GetItemParam(RC_ITEM_NODE* n) override { return I(n).param; }
    const char* GetItemGraphicFile(RC_ITEM_NODE* n) override { return I(n).file1.c_str(); }
    const char* GetItemGraphicFile2(RC_ITEM_NODE* n) override { return I(n).file2.c_str(); }
    int GetItemVBorderParam1(RC_ITEM_NODE* n) override { return I(n).vBorderWidth; }
    int GetItemVBorderParam2(RC_ITEM_NODE* n) override { return I(n).vBorderHeight; }
    const char* GetItemVBorderFile(RC_ITEM_NODE* n) override { return I(n).vBorderFile.c_str(); }
    int GetItemHBorderParam1(RC_ITEM_NODE* n) override { return I(n).hBorderWidth; }
    int GetItemHBorderParam2(RC_ITEM_NODE* n) override { return I(n).hBorderHeight; }
    const char* GetItemHBorderFile(RC_ITEM_NODE* n) override { return I(n).hBorderFile.c_str(); }
    int GetChildItemCount(RC_ITEM_NODE* n) override
    {
        return static_cast<int>(I(n).children.size());
    }
    RC_ITEM_NODE* GetChildItem(RC_ITEM_NODE* n, int i) override
    {
        return Node(I(n).children.at(i));
    }
    // Equals the default id of Item, so an item without an id of its own carries the static ID.
    int GetStaticID() override { return -1; }

    // A font is one heap int, whatever size and face are asked for, and has to go back through
    // ReleaseFont. A refused font is not counted in fontsMade.
    tFont CreatePointFont_(int, const char*) override
    {
        if (failFonts) return nullptr;
        ++fontsMade;
        return reinterpret_cast<tFont>(new int(0));
    }
    int ReleaseFont(tFont font) override
    {
        ++fontsReleased;
        delete reinterpret_cast<int*>(font);
        return 1;
    }
};

// Every test starts and ends with empty object lists, registry, layers and handle table.
class BuilderTest : public GuiTest {
protected:
    BuilderService rc;
    CAryE_<LAYER> layers;
    void SetUp() override
    {
        GuiTest::SetUp();
        guiSetService(&rc);
        SetClientLogTarget(&sinkLog);
        layers.Alloc_(LAYER_COUNT);
        guiSetLayerTable(&layers);
        ResourceRegistryInit();
    }
    // Objects go first: deleting widgets releases their fonts through rc and lets go of pictures
    // in the registry, so both must still be there. The layer table and log target are then unset
    // before the fixture's members are destroyed.
    void TearDown() override
    {
        ReleaseAllObjects();
        ResourceRegistryRelease();
        guiSetLayerTable(nullptr);
        SetClientLogTarget(nullptr);
        GuiTest::TearDown();
    }
    // Compares whole lines, so a test must give the exact text; the position in the log does not
    // matter.
    bool Logged(const std::string& line) const
    {
        for (const auto& l : sinkLog.lines)
            if (l == line) return true;
        return false;
    }
};

} // namespace guitest
