#include "host/services/RC.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "platform/File.h"
#include "platform/TextCodec.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

// Every parser operation logs the failure it passes on, then throws it on.
#define RC_GUARD_BEGIN ZGUARD_BEGIN
#define RC_GUARD_END(FORMAT, ...)                                                                  \
    ZGUARD_END_WITH(WriteErrorLog, (void)0, FORMAT " catch exception",                             \
                    FORMAT " catch unknow exception", __VA_ARGS__)

namespace {

const char* const kClassNames[] = {
    "DIALOG", "MENU",      "ACCELERATORS", "ICON",        "GRAPHIC",   "PUSHBUTTON",
    "STATIC", "ANIMATION", "TEXT",         "CHECKBOX",    "LISTBOX",   "COMBOBOX",
    "SPIN",   "EDITBOX",   "STRINGTABLE",  "SCRIPTTABLE", "SCROLLBAR", "VIEWER"};
const char* const kVarNames[] = {"CAPTION", "STYLE", "BORDER"};
const char* const kSyntaxNames[] = {"BEGIN", "END"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where the bytes of an 8-bit script from `from` stop only joining the line: the first line end,
// CR, comment mark or 0xFF (or the end).
size_t PlainRunEnd(const std::string& bytes, size_t from)
{
    const char* p = bytes.data();
    size_t end = bytes.size();
    for (char stop : {'\n', '\r', '#', '\xFF'}) {
        if (const void* hit = std::memchr(p + from, stop, end - from))
            end = static_cast<size_t>(static_cast<const char*>(hit) - p);
    }
    return end;
}

// The position of the word in the list, or -1.
int IndexOf(const std::vector<std::string>& names, const std::string& word)
{
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == word) return static_cast<int>(k);
    return -1;
}

// RC::StringInQuotes of a field of a line (no zero after it), logging as that does.
std::string FieldInQuotes(std::string_view field);

RC_ITEM* NewItem()
{
    RC_ITEM* item = new (std::nothrow) RC_ITEM;
    if (!item) ThrowText("Memory allocate fail!");
    return item;
}

// Decimal with an optional sign after leading white space, up to the first other character; no
// digits give 0; out of range saturates.
int32_t ParseNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) bNegative = text[i++] == '-';
    int64_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > static_cast<int64_t>(INT32_MAX) + 1) n = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (bNegative) n = -n;
    if (n > INT32_MAX) n = INT32_MAX;
    return static_cast<int32_t>(n);
}

int32_t ParseId(std::string_view text)
{
    if (text.empty() || text[0] != 'I') return ParseNumber(text); // no id word
    if (text == "ID_STATIC") return ID_STATIC;
    if (text == "ID_OK") return ID_OK;
    if (text == "ID_CANCEL") return ID_CANCEL;
    return ParseNumber(text);
}

// Field kinds of the class-line splitter: a quoted text or file name keeps its blanks inside quotes,
// a number or id loses every blank.
enum FieldKind : char { FIELD_TEXT = 'T', FIELD_NUMBER = 'N' };

struct StyleWord {
    std::string_view word;
    int field; // 0 gs, 1 ges, 2 gbs, 3 glbs, 4 gsbs
    uint32_t bit;
    uint32_t notMask; // what NOT clears; 0 when NOT does not apply
};

const StyleWord kStyleWords[] = {
    {"GS_TABSTOP", 0, GS_TABSTOP, 0x01},
    {"GS_RESIZE", 0, GS_RESIZE, 0x03},
    {"GS_DISABLE", 0, GS_DISABLE, 0x07},
    {"GS_CAPTION", 0, GS_CAPTION, 0x0F},
    {"GS_VISIBLE", 0, GS_VISIBLE, 0x1F},
    {"GS_DRAGMOVE", 0, GS_DRAGMOVE, 0},
    {"GS_VSCROLL", 0, GS_VSCROLL, 0},
    {"GS_HSCROLL", 0, GS_HSCROLL, 0},
    {"GES_READONLY", 1, GES_READONLY, 0},
    {"GES_CENTER", 1, GES_CENTER, 0},
    {"GES_RIGHT", 1, GES_RIGHT, 0},
    {"GES_NUMBER", 1, GES_NUMBER, 0},
    {"GES_WANTRETURN", 1, GES_WANTRETURN, 0},
    {"GBS_AUTO3STATE", 2, GBS_AUTO3STATE, 0},
    {"GBS_PUSHLIKE", 2, GBS_PUSHLIKE, 0},
    {"GLBS_MULTIPLESEL", 3, GLBS_MULTIPLESEL, 0},
    {"GLBS_NOTIFY", 3, GLBS_NOTIFY, 0},
    {"GLBS_SORT", 3, GLBS_SORT, 0},
    {"GLBS_WANTKEYBOARDINPUT", 3, GLBS_WANTKEYBOARDINPUT, 0},
    {"GSBS_HORZ", 4, GSBS_HORZ, 0},
    {"GSBS_VERT", 4, GSBS_VERT, 0},
};

// Splits at separator (also inside quotes); a double quote toggles the quote state and stays in the
// field; outside quotes blanks end a field; empty fields are dropped. Every byte either ends a field
// or joins it, so each field is a piece of the text: onField gets it as a view.
template <class ON_FIELD>
void ForEachListField(const char* text, int length, char separator, ON_FIELD onField)
{
    bool bQuoted = false;
    int start = 0;
    for (int i = 0; i < length; ++i) {
        char c = text[i];
        if (c == separator || (!bQuoted && IsBlank(c))) {
            if (i > start) onField(std::string_view(text + start, static_cast<size_t>(i - start)));
            start = i + 1;
            continue;
        }
        if (c == '"') bQuoted = !bQuoted;
    }
    if (length > start)
        onField(std::string_view(text + start, static_cast<size_t>(length - start)));
}

int SplitList(std::vector<std::string>& vArgv, const char* text, int length, char separator)
{
    vArgv.clear();
    ForEachListField(text, length, separator,
                     [&](std::string_view field) { vArgv.emplace_back(field); });
    return static_cast<int>(vArgv.size());
}

// The class-line splitter: one field per letter of kinds, each up to the next comma; then the style
// field, taken whole when not empty. 0 when a required field is missing or empty. The fields are
// views of the text, or of scratch for a field that lost blanks inside it.
int SplitClassLine(std::vector<std::string_view>& vArgv, std::string& scratch, const char* text,
                   int length, const char* kinds)
{
    vArgv.clear();
    scratch.clear();
    scratch.reserve(static_cast<size_t>(length)); // never moves while its views are handed out
    int pos = 0;
    bool bEnded = false; // the text ran out before this field
    for (const char* k = kinds; *k; ++k) {
        if (bEnded) return 0;
        // Leading blanks go in either kind; a field with no other blank to drop is taken whole.
        const bool bNumber = *k == FIELD_NUMBER;
        while (pos < length && text[pos] == ' ') ++pos;
        int end = pos;
        bool bQuoted = false, bDrop = false;
        for (; end < length && text[end] != ','; ++end) {
            if (text[end] == '"')
                bQuoted = !bQuoted;
            else if (text[end] == ' ')
                bDrop |= bNumber || !bQuoted;
        }
        if (!bDrop) {
            vArgv.emplace_back(text + pos, static_cast<size_t>(end - pos));
        } else {
            size_t first = scratch.size();
            bQuoted = false;
            for (int i = pos; i < end; ++i) {
                char c = text[i];
                if (c == '"') bQuoted = !bQuoted;
                if (c == ' ' && (bNumber || !bQuoted)) continue;
                scratch.push_back(c);
            }
            vArgv.emplace_back(scratch.data() + first, scratch.size() - first);
        }
        pos = end;
        if (pos < length)
            ++pos; // the comma
        else
            bEnded = true;
        if (vArgv.back().empty()) return 0;
    }
    if (!bEnded) {
        int start = pos;
        while (pos < length && text[pos] != ',') ++pos;
        if (pos > start) vArgv.emplace_back(text + start, static_cast<size_t>(pos - start));
    }
    return 1;
}

std::string Escaped(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

void DumpItem(const RC_ITEM* item, int depth, std::string& out)
{
    char line[512];
    std::snprintf(line, sizeof line,
                  "%*skind=%d id=%d rect=(%d,%d,%d,%d) gs=0x%02X ges=0x%02X gbs=0x%02X "
                  "glbs=0x%02X gsbs=0x%02X frames=%d param=%d",
                  depth * 2, "", item->nKind, item->nID, item->x, item->y, item->width,
                  item->height, item->gs, item->ges, item->gbs, item->glbs, item->gsbs,
                  item->nFrameCount, item->nParam);
    out += line;
    out += " caption=" + Escaped(item->strCaption);
    out += " files=" + Escaped(item->strFile1) + "," + Escaped(item->strFile2) + "," +
           Escaped(item->strFile3) + "," + Escaped(item->strFile4);
    std::snprintf(line, sizeof line, " vborder=(%d,%d,", item->vborder.nParam1,
                  item->vborder.nParam2);
    out += line + Escaped(item->vborder.strFile) + ")";
    std::snprintf(line, sizeof line, " hborder=(%d,%d,", item->hborder.nParam1,
                  item->hborder.nParam2);
    out += line + Escaped(item->hborder.strFile) + ")\n";
    for (const RC_ITEM* child : item->children) DumpItem(child, depth + 1, out);
}

} // namespace

RC_ITEM::~RC_ITEM()
{
    for (RC_ITEM* child : children) delete child;
}

RC::RC()
{
    m_ClassNames.assign(std::begin(kClassNames), std::end(kClassNames));
    m_VarNames.assign(std::begin(kVarNames), std::end(kVarNames));
    m_SyntaxNames.assign(std::begin(kSyntaxNames), std::end(kSyntaxNames));
}

RC::~RC() { Clear(); }

void RC::Clear()
{
    for (RC_ITEM* item : m_Items) delete item;
    for (RC_ITEM* item : m_ItemStack) delete item; // blocks never closed
    m_Items.clear();
    m_ItemStack.clear();
    m_MarkStack.clear();
}

int RC::Open(const char* path)
{
    RC_GUARD_BEGIN
    if (!path) return 0;
    Clear();
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return 0;
    // A file that is there but refused says so once, with the line that was refused.
    if (OpenBytes(bytes)) return 1;
    WriteErrorLog("RC::Open(%s) fail at line %d!", LogText(path), m_nRefusedLine);
    return 0;
    RC_GUARD_END("RC::Open(%s)", LogText(path))
}

int RC::OpenBytes(const std::string& bytes)
{
    Clear();
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        return ReadUnicode(bytes);
    return ReadANSI(bytes);
}

int RC::Refuse(const std::string& bytes, size_t start, size_t index)
{
    // The line of character `index`: one more than the line ends before it (in 8-bit text a
    // byte 0x0A, in UTF-16 a unit 0x000A).
    const size_t width = start == 0 ? 1 : 2;
    int line = 1;
    for (size_t at = start; at + width <= bytes.size() && (at - start) / width < index; at += width)
        if (bytes[at] == '\n' && (width == 1 || bytes[at + 1] == '\0')) ++line;
    m_nRefusedLine = line;
    return 0;
}

int RC::ReadANSI(const std::string& bytes)
{
    RC_GUARD_BEGIN
    std::string line;
    bool bComment = false;
    size_t n = bytes.size();
    for (size_t i = 0; i <= n; ++i) {
        unsigned char c = i < n ? static_cast<unsigned char>(bytes[i]) : 0;
        bool bEnd = i == n || c == 0x0A || (c == 0xFF && !bComment);
        if (!bEnd) {
            if (bComment || c == 0x0D) continue;
            if (c == '#') {
                bComment = true;
                continue;
            }
            // This byte and the plain ones after it at once.
            size_t end = PlainRunEnd(bytes, i + 1);
            line.append(bytes, i, end - i);
            i = end - 1;
            continue;
        }
        bComment = false;
        if (line.empty()) continue;
        if (line.size() > kMaxLine || !ProcessLine(line)) return Refuse(bytes, 0, i);
        line.clear();
    }
    return 1;
    RC_GUARD_END("RC::ReadANSI(%p)", static_cast<const void*>(&bytes))
}

int RC::ReadUnicode(const std::string& bytes)
{
    RC_GUARD_BEGIN
    std::vector<uint16_t> units;
    std::string line;
    bool bComment = false;
    size_t n = (bytes.size() - 2) / 2; // an odd last byte is ignored
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 2;
    for (size_t i = 0; i <= n; ++i) {
        uint16_t c = i < n ? static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8)) : 0;
        bool bEnd = i == n || c == 0x000A || (c == 0xFFFF && !bComment);
        if (!bEnd) {
            if (bComment || c == 0x000D) continue;
            if (c == '#') {
                bComment = true;
                continue;
            }
            units.push_back(c);
            continue;
        }
        bComment = false;
        if (units.empty()) continue;
        size_t length = 0; // the line is a zero-terminated text
        while (length < units.size() && units[length] != 0) ++length;
        line.clear();
        Utf16ToBig5(units.data(), length, line);
        units.clear();
        if (line.empty() || line.size() > kMaxLine || !ProcessLine(line))
            return Refuse(bytes, 2, i);
    }
    return 1;
    RC_GUARD_END("RC::ReadUnicode(%p)", static_cast<const void*>(&bytes))
}

int RC::IsClassName(const char* word) const
{
    RC_GUARD_BEGIN
    if (!word) return 0;
    for (const std::string& name : m_ClassNames)
        if (name == word) return 1;
    return 0;
    RC_GUARD_END("RC::IsClassName(%s)", LogText(word))
}

int RC::IsVarName(const char* word) const
{
    RC_GUARD_BEGIN
    if (!word) return 0;
    for (const std::string& name : m_VarNames)
        if (name == word) return 1;
    return 0;
    RC_GUARD_END("RC::IsVarName(%s)", LogText(word))
}

int RC::IsSyntaxName(const char* word) const
{
    RC_GUARD_BEGIN
    if (!word) return 0;
    for (const std::string& name : m_SyntaxNames)
        if (name == word) return 1;
    return 0;
    RC_GUARD_END("RC::IsSyntaxName(%s)", LogText(word))
}

int RC::ProcessLine(const std::string& input)
{
    const std::string_view text(input.c_str()); // the line is a zero-terminated text
    RC_GUARD_BEGIN
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    std::string word(text.substr(start, i - start));
    while (i < text.size() && IsBlank(text[i])) ++i;
    thread_local std::string args; // kept between lines: no allocation per line
    args.assign(text.substr(i));
    if (word.empty()) return 1;

    int kind = IndexOf(m_ClassNames, word);
    if (kind >= 0) return ClassLine(kind, args);
    if (IndexOf(m_VarNames, word) >= 0) return AttributeLine(word, args);
    if (IndexOf(m_SyntaxNames, word) >= 0) return BlockLine(word);
    return TableEntry(word, args);
    RC_GUARD_END("RC::ProcessLine(%s)", input.c_str())
}

RC_ITEM* RC::Top() const
{
    if (m_ItemStack.empty()) return nullptr;
    if (!m_ItemStack.back()) ThrowText("Push NULL in item stack!");
    return m_ItemStack.back();
}

void RC::Place(RC_ITEM* item)
{
    if (RC_ITEM* top = Top())
        top->children.push_back(item);
    else
        m_Items.push_back(item);
}

namespace {

// The required fields of each control class and how they fill an item.
struct ClassLayout {
    int kind;
    const char* name;   // for the log line of its splitter
    const char* fields; // T text or file, N number or id
    bool bTabStop;
};

const ClassLayout kLayouts[] = {
    {RCK_GRAPHIC, "GRAPHIC", "TNNNNNT", false}, {RCK_PUSHBUTTON, "PUSHBUTTON", "TNNNNNNT", true},
    {RCK_STATIC, "STATIC", "TNNNNN", false},    {RCK_ANIMATION, "ANIMATION", "TNNNNNNT", false},
    {RCK_TEXT, "TEXT", "TNNNNN", false},        {RCK_CHECKBOX, "CHECKBOX", "TNNNNNT", true},
    {RCK_LISTBOX, "LISTBOX", "NNNNNT", true},   {RCK_SPIN, "SPIN", "NNNNNTT", true},
    {RCK_EDITBOX, "EDITBOX", "NNNNNT", true},   {RCK_SCROLLBAR, "SCROLLBAR", "NNNNNTTTT", false},
    {RCK_VIEWER, "VIEWER", "TNNNNN", false},
};

int ParseArgvClass(std::vector<std::string_view>& vArgv, std::string& scratch, const char* text,
                   int length, const ClassLayout& layout)
{
    RC_GUARD_BEGIN
    return SplitClassLine(vArgv, scratch, text, length, layout.fields);
    RC_GUARD_END("RC::ParseArgv%s(&vArgv, %s, %d)", layout.name, LogText(text), length)
}

int ParseArgvBorder(std::vector<std::string_view>& vArgv, std::string& scratch, const char* text,
                    int length)
{
    RC_GUARD_BEGIN
    return SplitClassLine(vArgv, scratch, text, length, "NNT");
    RC_GUARD_END("RC::ParseArgvBorder(&vArgv, %s, %d)", LogText(text), length)
}

} // namespace

int RC::ClassLine(int kind, const std::string& args)
{
    // Their room is kept between lines.
    thread_local std::vector<std::string> vArgv;
    thread_local std::vector<std::string_view> vFields;
    thread_local std::string scratch;
    switch (kind) {
    case RCK_MENU:
    case RCK_ACCELERATORS:
    case RCK_ICON:
    case RCK_COMBOBOX:
        return 1; // accepted, makes no item
    case RCK_DIALOG: {
        if (ParseArgv_separator_comma(vArgv, args.c_str(), static_cast<int>(args.size())) < 5)
            return 0;
        std::unique_ptr<RC_ITEM> item(NewItem());
        item->nKind = RCK_DIALOG;
        item->nID = ParseId(vArgv[0]);
        item->x = ParseNumber(vArgv[1]);
        item->y = ParseNumber(vArgv[2]);
        item->width = ParseNumber(vArgv[3]);
        item->height = ParseNumber(vArgv[4]);
        item->dwMask = RCM_ID | RCM_RECT;
        m_ItemStack.push_back(item.release());
        return 1;
    }
    case RCK_STRINGTABLE:
    case RCK_SCRIPTTABLE: {
        ParseArgv_separator_comma(vArgv, args.c_str(), static_cast<int>(args.size())); // ignored
        std::unique_ptr<RC_ITEM> item(NewItem());
        item->nKind = kind;
        m_ItemStack.push_back(item.release());
        return 1;
    }
    default:
        break;
    }

    const ClassLayout* layout = nullptr;
    for (const ClassLayout& l : kLayouts)
        if (l.kind == kind) layout = &l;
    if (!layout) return 0;
    if (!ParseArgvClass(vFields, scratch, args.c_str(), static_cast<int>(args.size()), *layout)) {
        if (kind == RCK_LISTBOX) WriteErrorLog("RC::ReadANSI: ParseArgvLISTBOX fail!");
        return 0;
    }

    std::unique_ptr<RC_ITEM> item(NewItem());
    item->nKind = kind;
    size_t f = 0;
    const char* fields = layout->fields;
    if (fields[0] == FIELD_TEXT) { // the caption comes first
        item->strCaption = FieldInQuotes(vFields[f++]);
        item->dwMask |= RCM_CAPTION;
    }
    item->nID = ParseId(vFields[f++]);
    item->x = ParseNumber(vFields[f++]);
    item->y = ParseNumber(vFields[f++]);
    item->width = ParseNumber(vFields[f++]);
    item->height = ParseNumber(vFields[f++]);
    item->dwMask |= RCM_ID | RCM_RECT;
    if (kind == RCK_PUSHBUTTON) {
        item->nParam = ParseNumber(vFields[f++]);
        item->dwMask |= RCM_PARAM;
    } else if (kind == RCK_ANIMATION) {
        item->nFrameCount = ParseNumber(vFields[f++]);
        item->dwMask |= RCM_FRAMECOUNT;
    }
    std::string* files[] = {&item->strFile1, &item->strFile2, &item->strFile3, &item->strFile4};
    const size_t required = std::strlen(fields);
    for (size_t k = 0; f < required; ++k, ++f) {
        *files[k] = FieldInQuotes(vFields[f]);
        item->dwMask |= RCM_FILE1 << k;
    }
    if (layout->bTabStop) item->gs |= GS_TABSTOP;
    if (vFields.size() > required) {
        std::string_view style = vFields[required];
        AnalyseStyle(item.get(), style.data(), static_cast<int>(style.size()));
        item->dwMask |= RCM_STYLE;
    }
    Place(item.release());
    return 1;
}

int RC::AttributeLine(const std::string& word, const std::string& args)
{
    RC_ITEM* top = Top();
    if (!top || top->nKind < RCK_DIALOG || top->nKind > RCK_ICON) return 0;
    std::vector<std::string> vArgv;
    if (word == "CAPTION") {
        if (ParseArgv_separator_comma(vArgv, args.c_str(), static_cast<int>(args.size())) != 1)
            return 0;
        top->strCaption = StringInQuotes(vArgv[0].c_str());
        top->dwMask |= RCM_CAPTION;
        return 1;
    }
    if (word == "STYLE") {
        AnalyseStyle(top, args.c_str(), static_cast<int>(args.size()));
        top->dwMask |= RCM_STYLE;
        return 1;
    }
    // BORDER VERTICAL|HORIZONTAL param1, param2, "file"
    size_t i = 0;
    while (i < args.size() && !IsBlank(args[i])) ++i;
    std::string side = args.substr(0, i);
    RC_BORDER* border = nullptr;
    if (side == "VERTICAL")
        border = &top->vborder;
    else if (side == "HORIZONTAL")
        border = &top->hborder;
    else
        return 0;
    std::string rest = args.substr(i);
    std::vector<std::string_view> vFields;
    std::string scratch;
    if (!ParseArgvBorder(vFields, scratch, rest.c_str(), static_cast<int>(rest.size())) ||
        vFields.size() != 3)
        return 0;
    border->nParam1 = ParseNumber(vFields[0]);
    border->nParam2 = ParseNumber(vFields[1]);
    border->strFile = FieldInQuotes(vFields[2]);
    top->dwMask |= border == &top->vborder ? RCM_VBORDER : RCM_HBORDER;
    return 1;
}

int RC::BlockLine(const std::string& word)
{
    RC_ITEM* top = Top();
    if (!top) return 0;
    if (!((top->nKind >= RCK_DIALOG && top->nKind <= RCK_ICON) || top->nKind == RCK_STRINGTABLE ||
          top->nKind == RCK_SCRIPTTABLE))
        return 0;
    if (word == "BEGIN") {
        m_MarkStack.push_back("BEGIN");
        return 1;
    }
    if (m_MarkStack.empty() || m_MarkStack.back() != "BEGIN") return 0;
    m_MarkStack.pop_back();
    m_Items.push_back(top);
    m_ItemStack.pop_back();
    return 1;
}

int RC::TableEntry(const std::string& word, const std::string& args)
{
    RC_ITEM* top = Top();
    if (!top || (top->nKind != RCK_STRINGTABLE && top->nKind != RCK_SCRIPTTABLE)) return 0;
    std::unique_ptr<RC_ITEM> item(NewItem());
    item->nKind = RCK_TEXT;
    item->nID = ParseId(word);
    item->strCaption = StringInQuotes(args.c_str());
    item->dwMask = RCM_ID | RCM_CAPTION;
    top->children.push_back(item.release());
    return 1;
}

namespace {

// RC::StringInQuotes over the n bytes at text (no zero needed after them).
std::string QuotedText(const char* text, size_t n)
{
    // A Big5 character is taken whole and a trail byte 0x5C in it is doubled, so that it is no
    // escape; of that text, what stands before the first quote and between it and the next one is
    // kept, a backslash taking the byte after it as it is. Done in one pass: the doubled trail
    // byte is the only byte the first step adds, and the text kept is never longer than the input.
    // Short texts are gathered on the stack, so that the result takes only the room it needs.
    char local[256];
    std::string heap;
    if (n > sizeof local) heap.resize(n);
    char* const first = n > sizeof local ? heap.data() : local;
    char* o = first;
    bool bOpen = false;
    bool bEscaped = false; // the byte before was an escaping backslash
    // One byte of the doubled text: false at the closing quote.
    auto take = [&](char c) {
        if (bEscaped) {
            *o++ = c;
            bEscaped = false;
        } else if (c == '\\') {
            bEscaped = true;
        } else if (c == '"') {
            if (bOpen) return false;
            bOpen = true;
        } else {
            *o++ = c;
        }
        return true;
    };
    // Neither backslash, quote nor a byte that may lead a Big5 character.
    auto plain = [](unsigned char c) { return c < 0x81 && c != '\\' && c != '"'; };
    bool bClosed = false;
    for (size_t i = 0; i < n && !bClosed; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!bEscaped && plain(c)) { // this byte and the plain ones after it, copied as they are
            *o++ = text[i];
            while (i + 1 < n && plain(static_cast<unsigned char>(text[i + 1]))) *o++ = text[++i];
            continue;
        }
        if (IsBig5Lead(c) && i + 1 < n && IsBig5Trail(static_cast<unsigned char>(text[i + 1]))) {
            take(text[i]); // a lead byte is neither backslash nor quote
            char trail = text[++i];
            bClosed = !take(trail) || (trail == '\\' && !take('\\'));
            continue;
        }
        bClosed = !take(text[i]);
    }
    if (!bClosed && bEscaped) ThrowText("String format error between quotes!");
    if (first == local) return std::string(local, static_cast<size_t>(o - local));
    heap.resize(static_cast<size_t>(o - first));
    return heap;
}

} // namespace

std::string RC::StringInQuotes(const char* text)
{
    RC_GUARD_BEGIN
    if (!text) return {};
    return QuotedText(text, std::strlen(text));
    RC_GUARD_END("RC::StringInQuotes(%s)", LogText(text))
}

namespace {

std::string FieldInQuotes(std::string_view field)
{
    RC_GUARD_BEGIN
    return QuotedText(field.data(), field.size());
    RC_GUARD_END("RC::StringInQuotes(%s)", LogText(std::string(field).c_str()))
}

} // namespace

int RC::ParseArgv_separator_comma(std::vector<std::string>& vArgv, const char* text, int length)
{
    RC_GUARD_BEGIN
    if (!text || length < 0) return 0;
    return SplitList(vArgv, text, length, ',');
    RC_GUARD_END("RC::ParseArgv_separator_comma(&vArgv, %s, %d)", LogText(text), length)
}

int RC::ParseStyle(std::vector<std::string>& vArgv, const char* text, int length)
{
    RC_GUARD_BEGIN
    if (!text || length < 0) return 0;
    return SplitList(vArgv, text, length, '|');
    RC_GUARD_END("RC::ParseStyle(&vArgv, %s, %d)", LogText(text), length)
}

void RC::AnalyseStyle(RC_ITEM* item, const char* text, int length)
{
    RC_GUARD_BEGIN
    if (!item || !text || length < 0) return;
    bool bNot = false;
    // The words as ParseStyle splits them, read in place.
    ForEachListField(text, length, '|', [&](std::string_view word) {
        if (word == "NOT") {
            bNot = true;
            return;
        }
        for (const StyleWord& s : kStyleWords) {
            // Length and last letter tell most words apart before their bytes are compared.
            if (word.size() != s.word.size() || word.back() != s.word.back() || word != s.word)
                continue;
            uint32_t* fields[] = {&item->gs, &item->ges, &item->gbs, &item->glbs, &item->gsbs};
            if (bNot && s.notMask)
                *fields[s.field] &= ~s.notMask;
            else
                *fields[s.field] |= s.bit;
            break;
        }
        bNot = false; // NOT reaches only the next word, known or not
    });
    RC_GUARD_END("RC::AnalyseStyle(%p, %s, %d)", static_cast<void*>(item), LogText(text), length)
}

std::string DumpItems(const std::vector<RC_ITEM*>& items)
{
    std::string out;
    for (const RC_ITEM* item : items) DumpItem(item, 0, out);
    return out;
}
