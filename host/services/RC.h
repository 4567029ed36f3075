// The resource-script parser. A script is a line-oriented text of keywords, quoted texts and
// comma-separated numbers: dialogs with their controls, string tables and value tables. One RC object
// reads one file into items; block items (dialogs and tables) hold the items written between their
// BEGIN and END lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Style bits.
enum : uint32_t {
    GS_TABSTOP = 0x01,
    GS_RESIZE = 0x02,
    GS_DISABLE = 0x04,
    GS_CAPTION = 0x08,
    GS_VISIBLE = 0x10,
    GS_DRAGMOVE = 0x20,
    GS_VSCROLL = 0x40,
    GS_HSCROLL = 0x80,
    GES_READONLY = 0x01,
    GES_CENTER = 0x02,
    GES_RIGHT = 0x04,
    GES_NUMBER = 0x08,
    GES_WANTRETURN = 0x10,
    GBS_AUTO3STATE = 0x01,
    GBS_PUSHLIKE = 0x02,
    GLBS_MULTIPLESEL = 0x01,
    GLBS_NOTIFY = 0x02,
    GLBS_SORT = 0x04,
    GLBS_WANTKEYBOARDINPUT = 0x08,
    GSBS_HORZ = 0x01,
    GSBS_VERT = 0x02,
};

// Id words.
enum : int32_t { ID_STATIC = -1, ID_OK = 0, ID_CANCEL = 1 };

// Item kinds: the position of the class word in the class list.
enum RC_KIND : int32_t {
    RCK_DIALOG = 0,
    RCK_MENU,
    RCK_ACCELERATORS,
    RCK_ICON,
    RCK_GRAPHIC,
    RCK_PUSHBUTTON,
    RCK_STATIC,
    RCK_ANIMATION,
    RCK_TEXT,
    RCK_CHECKBOX,
    RCK_LISTBOX,
    RCK_COMBOBOX,
    RCK_SPIN,
    RCK_EDITBOX,
    RCK_STRINGTABLE,
    RCK_SCRIPTTABLE,
    RCK_SCROLLBAR,
    RCK_VIEWER,
};

// Bits of the informational mask: which fields a line gave.
enum : uint32_t {
    RCM_CAPTION = 0x001,
    RCM_ID = 0x002,
    RCM_RECT = 0x004,
    RCM_FRAMECOUNT = 0x008,
    RCM_PARAM = 0x010,
    RCM_FILE1 = 0x020,
    RCM_FILE2 = 0x040,
    RCM_FILE3 = 0x080,
    RCM_FILE4 = 0x100,
    RCM_STYLE = 0x200,
    RCM_VBORDER = 0x400,
    RCM_HBORDER = 0x800,
};

struct RC_BORDER {
    int32_t nParam1 = 0;
    int32_t nParam2 = 0;
    std::string strFile;
};

struct RC_ITEM {
    RC_ITEM() = default;
    RC_ITEM(const RC_ITEM&) = delete;
    RC_ITEM& operator=(const RC_ITEM&) = delete;
    ~RC_ITEM(); // frees the children

    uint32_t dwMask = 0;
    int32_t nKind = RCK_STATIC;
    uint32_t gs = GS_VISIBLE;
    uint32_t ges = 0;
    uint32_t gbs = 0;
    uint32_t glbs = 0;
    uint32_t gsbs = GSBS_VERT;
    std::string strCaption;
    int32_t nID = ID_STATIC;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t nFrameCount = 0;
    int32_t nParam = 0;
    std::string strFile1, strFile2, strFile3, strFile4;
    std::vector<RC_ITEM*> children; // owned, in file order
    RC_BORDER vborder;
    RC_BORDER hborder;
};

class RC {
public:
    RC();
    ~RC();
    RC(const RC&) = delete;
    RC& operator=(const RC&) = delete;

    // Reads the file (UTF-16 little-endian after the mark FF FE, else 8-bit); 1 when every line was
    // accepted, 0 for a null path, a file that cannot be opened or a rejected line (the items read so
    // far stay). Throws "String format error between quotes!" from a malformed quoted text.
    int Open(const char* path);
    // The same over bytes in memory (the fuzz target and the benchmark use it).
    int OpenBytes(const std::string& bytes);

    // Top-level items, in the order they were completed.
    const std::vector<RC_ITEM*>& Items() const { return m_Items; }

    // One line (CR, comments and line ends already removed): 1 accepted, 0 rejected.
    int ProcessLine(const std::string& line);

    int IsClassName(const char* word) const;  // 1 when a class word
    int IsVarName(const char* word) const;    // 1 when an attribute word
    int IsSyntaxName(const char* word) const; // 1 when a block word

    static std::string StringInQuotes(const char* text);
    static int ParseArgv_separator_comma(std::vector<std::string>& vArgv, const char* text,
                                         int length);
    static int ParseStyle(std::vector<std::string>& vArgv, const char* text, int length);
    static void AnalyseStyle(RC_ITEM* item, const char* text, int length);

    // Longest line handed to ProcessLine; a longer line is rejected.
    static constexpr size_t kMaxLine = 4095;

private:
    void Clear();
    int ReadANSI(const std::string& bytes);
    int ReadUnicode(const std::string& bytes); // after the mark
    // Notes the line of the character at `index` (counted from byte `start`, in units of the
    // text) as the one refused; 0.
    int Refuse(const std::string& bytes, size_t start, size_t index);
    int ClassLine(int kind, const std::string& args);
    int AttributeLine(const std::string& word, const std::string& args);
    int BlockLine(const std::string& word);
    int TableEntry(const std::string& word, const std::string& args);
    void Place(RC_ITEM* item);
    RC_ITEM* Top() const;

    std::vector<std::string> m_ClassNames;
    std::vector<std::string> m_VarNames;
    std::vector<std::string> m_SyntaxNames;
    std::vector<RC_ITEM*> m_ItemStack; // open blocks, owned while here
    std::vector<std::string> m_MarkStack;
    std::vector<RC_ITEM*> m_Items; // owned
    int m_nRefusedLine = 0;        // the line of the last refusal
};

// Canonical text of the items and all their children (everything but the mask), one line per item;
// tests and tools compare scripts with it.
std::string DumpItems(const std::vector<RC_ITEM*>& items);
