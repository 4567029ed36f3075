// Resource scripts, their item trees, numbered texts and script tables.
#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/FileTable.h"
#include "host/services/ResourceScript.h"
#include "host/services/ServiceClientW32.h"

#include <cstring>
#include <memory>

namespace {

// Second source for LoadRCString, asked when the text table lacks the number. Null means there is
// none.
PROGRAM_STRING_LOADER g_pfnProgramStrings = nullptr;

// Turns a null node into a null item, so each getter below needs one test to cover both.
RC_ITEM* ItemOf(RC_ITEM_NODE* pNode) { return pNode ? pNode->pItem : nullptr; }

// Closes a script when the reading of a table leaves early.
class CScriptCloser {
public:
    CScriptCloser(CServiceClientW32& service, RC* pScript) : m_service(service), m_pScript(pScript)
    {}
    // Runs on normal returns and during the unwinding of an exception alike.
    ~CScriptCloser()
    {
        // An exception leaving a destructor would end the program, so whatever closing throws is
        // swallowed here.
        try {
            m_service.CloseResourceScript(m_pScript);
        } catch (...) {}
    }

private:
    // Kept as a reference, so the closer must not outlive the service.
    CServiceClientW32& m_service;
    RC* m_pScript;
};

} // namespace

// Children go before their parent, because the list of them lives in the parent. Only the nodes
// are deleted; the items they point to are left alone.
void FreeItemNodes(RC_ITEM_NODE* pNode)
{
    if (!pNode) return;
    for (RC_ITEM_NODE* child : pNode->children) FreeItemNodes(child);
    delete pNode;
}

CResourceScript::~CResourceScript()
{
    // Frees trees that CloseResourceScript did not take out, for instance when OpenResourceScript
    // is left by an exception with some roots already built.
    for (RC_ITEM_NODE* node : roots) FreeItemNodes(node);
}

int ItemTypeOfKind(int nKind)
{
    // Kinds 0 to 9 map to the next higher number, but the rest follow no formula: 10 gives 13, 13
    // gives 11 and 17 gives 16. Kinds 15 and 16 give 0, the same answer as a kind outside the
    // table.
    static const int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 12, 11, 15, 0, 0, 16};
    return (nKind >= 0 && nKind < static_cast<int>(std::size(kTypes))) ? kTypes[nKind] : 0;
}

void CScriptTables::Clear()
{
    texts.clear();
    profile.clear();
    // The speech table has a fixed shape, so its names are emptied one by one and the slots
    // remain.
    for (auto& gender : speech)
        for (auto& tone : gender)
            for (std::string& name : tone) name.clear();
}

CScriptTables& ScriptTables()
{
    // A local static is built on the first call and lives on, so the loader and all lookups share
    // this one set of tables.
    static CScriptTables tables;
    return tables;
}

// Covers 2 genders, 4 tones and 59 speech numbers. A slot without an entry gives an empty string
// and only an index out of range gives null. The pointer refers to the table itself, so it must
// not be kept across LoadResourceTables.
const char* SpeechFileName(int nGender, int nTone, int nSpeech)
{
    if (nGender < 0 || nGender > 1 || nTone < 0 || nTone > 3 || nSpeech < 0 || nSpeech > 58)
        return nullptr;
    return ScriptTables().speech[nGender][nTone][nSpeech].c_str();
}

// Returns the loader it replaces, so that a caller can put it back later.
PROGRAM_STRING_LOADER SetProgramStringLoader(PROGRAM_STRING_LOADER pfnLoader)
{
    PROGRAM_STRING_LOADER previous = g_pfnProgramStrings;
    g_pfnProgramStrings = pfnLoader;
    return previous;
}

// ---- The service operations ----

RC* CServiceClientW32::OpenResourceScript(const char* pszPath)
{
    ZGUARD_BEGIN
    std::unique_ptr<CResourceScript> script(new CResourceScript);
    // On failure the unique_ptr deletes the half-made script on the way out.
    if (!script->Open(pszPath)) return nullptr;
    for (RC_ITEM* item : script->Items()) {
        // The node joins roots before its subtree is built, so the script already owns it if
        // building throws.
        script->roots.push_back(new RC_ITEM_NODE{item, {}});
        BuildItemTree(script->roots.back());
    }
    // Ownership passes to the caller, who must end it with CloseResourceScript.
    return script.release();
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::OpenResourceScript(%s)", LogText(pszPath))
}

// Mirrors the children of the item as nodes, level by level. It appends without clearing first, so
// a second call on the same node would list each child twice.
void CServiceClientW32::BuildItemTree(RC_ITEM_NODE* pNode)
{
    ZGUARD_BEGIN
    if (!pNode || !pNode->pItem) return;
    for (RC_ITEM* child : pNode->pItem->children) {
        pNode->children.push_back(new RC_ITEM_NODE{child, {}});
        BuildItemTree(pNode->children.back());
    }
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::BuildItemTree(%p)", static_cast<void*>(pNode))
}

// Deletes a node with its whole subtree but does not remove it from its parent or from the
// script's roots. Pass only a node that no list still holds, or closing the script would free it
// again.
void CServiceClientW32::FreeItem(RC_ITEM_NODE* pNode)
{
    ZGUARD_BEGIN
    if (!pNode) return;
    for (RC_ITEM_NODE* child : pNode->children) FreeItem(child);
    pNode->children.clear();
    delete pNode;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::FreeItem(%p)", static_cast<void*>(pNode))
}

void CServiceClientW32::CloseResourceScript(RC* pScript)
{
    ZGUARD_BEGIN
    if (!pScript) return;
    // The cast is unchecked: the pointer must come from OpenResourceScript.
    CResourceScript* script = static_cast<CResourceScript*>(pScript);
    std::vector<RC_ITEM_NODE*> roots;
    // Taking the roots out leaves the script an empty list, so its destructor does not free the
    // same nodes a second time.
    roots.swap(script->roots);
    for (RC_ITEM_NODE* node : roots) FreeItem(node);
    delete script;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::CloseResourceScript(%p)",
               static_cast<void*>(pScript))
}

int CServiceClientW32::GetRootItemCount(RC* pScript)
{
    return pScript ? static_cast<int>(static_cast<CResourceScript*>(pScript)->roots.size()) : 0;
}

// The node still belongs to the script, so it is valid only until the script is closed. An index
// outside the list gives null.
RC_ITEM_NODE* CServiceClientW32::GetRootItem(RC* pScript, int nIndex)
{
    if (!pScript) return nullptr;
    const std::vector<RC_ITEM_NODE*>& roots = static_cast<CResourceScript*>(pScript)->roots;
    return (nIndex >= 0 && static_cast<size_t>(nIndex) < roots.size()) ? roots[nIndex] : nullptr;
}

// 0 stands for a null node, a node without an item and a kind that has no type.
int CServiceClientW32::GetItemType(RC_ITEM_NODE* pNode)
{
    RC_ITEM* item = ItemOf(pNode);
    return item ? ItemTypeOfKind(item->nKind) : 0;
}

// This and the getters that follow share one rule: without an item, numbers come back as 0 and
// texts as null. A 0 therefore does not tell a missing item from a real 0.
int CServiceClientW32::GetItemStyle(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? static_cast<int>(i->gs) : 0;
}
int CServiceClientW32::GetItemEditStyle(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? static_cast<int>(i->ges) : 0;
}
int CServiceClientW32::GetItemButtonStyle(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? static_cast<int>(i->gbs) : 0;
}
int CServiceClientW32::GetItemListBoxStyle(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? static_cast<int>(i->glbs) : 0;
}
// The pointer leads into the item's own string, so copy the text if it has to outlast the item;
// the file name getters below work the same way.
const char* CServiceClientW32::GetItemCaption(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->strCaption.c_str() : nullptr;
}
int CServiceClientW32::GetItemID(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->nID : 0;
}
int CServiceClientW32::GetItemX(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->x : 0;
}
int CServiceClientW32::GetItemY(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->y : 0;
}
int CServiceClientW32::GetItemWidth(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->width : 0;
}
int CServiceClientW32::GetItemHeight(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->height : 0;
}
int CServiceClientW32::GetItemFrameCount(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->nFrameCount : 0;
}
int CServiceClientW32::GetItemParam(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->nParam : 0;
}
const char* CServiceClientW32::GetItemGraphicFile(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->strFile1.c_str() : nullptr;
}
const char* CServiceClientW32::GetItemGraphicFile2(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->strFile2.c_str() : nullptr;
}
const char* CServiceClientW32::GetItemGraphicFile3(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->strFile3.c_str() : nullptr;
}
const char* CServiceClientW32::GetItemGraphicFile4(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->strFile4.c_str() : nullptr;
}
int CServiceClientW32::GetItemVBorderParam1(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->vborder.nParam1 : 0;
}
int CServiceClientW32::GetItemVBorderParam2(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->vborder.nParam2 : 0;
}
const char* CServiceClientW32::GetItemVBorderFile(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->vborder.strFile.c_str() : nullptr;
}
int CServiceClientW32::GetItemHBorderParam1(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->hborder.nParam1 : 0;
}
int CServiceClientW32::GetItemHBorderParam2(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->hborder.nParam2 : 0;
}
const char* CServiceClientW32::GetItemHBorderFile(RC_ITEM_NODE* pNode)
{
    RC_ITEM* i = ItemOf(pNode);
    return i ? i->hborder.strFile.c_str() : nullptr;
}

int CServiceClientW32::GetChildItemCount(RC_ITEM_NODE* pNode)
{
    return pNode ? static_cast<int>(pNode->children.size()) : 0;
}

// A null node and an index out of range both give null, which the getters accept, so lookups can
// be chained without tests.
RC_ITEM_NODE* CServiceClientW32::GetChildItem(RC_ITEM_NODE* pNode, int nIndex)
{
    if (!pNode || nIndex < 0 || static_cast<size_t>(nIndex) >= pNode->children.size())
        return nullptr;
    return pNode->children[nIndex];
}

int CServiceClientW32::GetStaticID() { return ID_STATIC; }

int CServiceClientW32::LoadRCString(int nID, char* pszBuffer, int nSize)
{
    ZGUARD_BEGIN
    if (!pszBuffer || nSize < 1) return 0; // nothing may be written
    // A linear search where the first match wins, so with a duplicate number the earlier entry
    // counts.
    for (const auto& [id, text] : ScriptTables().texts) {
        if (id != nID) continue;
        // A long text is cut to leave room for the terminator: "abcdef" with nSize 5 copies
        // "abcd", and the result is 4.
        size_t n = text.size() + 1 < static_cast<size_t>(nSize) ? text.size()
                                                                : static_cast<size_t>(nSize - 1);
        std::memcpy(pszBuffer, text.data(), n);
        pszBuffer[n] = '\0';
        return static_cast<int>(n);
    }
    // The buffer holds an empty text before the loader is asked, so it is valid even when no
    // loader is set and the result is 0.
    pszBuffer[0] = '\0';
    return g_pfnProgramStrings ? g_pfnProgramStrings(nID, pszBuffer, nSize) : 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::LoadRCString(%d, %p, %d)", nID,
               static_cast<void*>(pszBuffer), nSize)
}

// Returns a pointer into the table, good until LoadResourceTables clears it; an unknown number
// gives null.
const char* CServiceClientW32::QueryRCProfile(int nID)
{
    for (const auto& [id, text] : ScriptTables().profile)
        if (id == nID) return text.c_str();
    return nullptr;
}

void CServiceClientW32::LoadResourceTables()
{
    ZGUARD_BEGIN
    CScriptTables& tables = ScriptTables();
    // Clearing first means that a file which cannot be opened leaves its table empty, not filled
    // from an earlier load.
    tables.Clear();
    char szPath[files::kMaxPath];
    auto readPairs = [&](const char* pszFolder, const char* pszName,
                         std::vector<std::pair<int, std::string>>& table) {
        MakePath(szPath, nullptr, pszFolder, pszName, "txt");
        RC* pScript = OpenResourceScript(szPath);
        if (!pScript) return; // skipped, no message
        // Closes the script however the function is left; it must come after the null test and
        // before any item is read.
        CScriptCloser closer(*this, pScript);
        // Only the children of the first root are read. A script without roots gives a null root
        // and a child count of 0.
        RC_ITEM_NODE* pRoot = GetRootItem(pScript, 0);
        for (int i = 0, n = GetChildItemCount(pRoot); i < n; ++i) {
            RC_ITEM_NODE* pNode = GetChildItem(pRoot, i);
            // The table stores its own copy of the caption, because the script is closed when this
            // function ends.
            table.emplace_back(GetItemID(pNode), GetItemCaption(pNode));
        }
    };
    auto readSpeech = [&](const char* pszName, int nGender) {
        MakePath(szPath, nullptr, GetDataLanguagePath(), pszName, "txt");
        RC* pScript = OpenResourceScript(szPath);
        if (!pScript) return;
        CScriptCloser closer(*this, pScript);
        // The position of a root is the tone, so at most four roots are used. Item 7 under the
        // second root of the first file lands in speech[0][1][7].
        for (int r = 0, roots = GetRootItemCount(pScript); r < roots && r < 4; ++r) {
            RC_ITEM_NODE* pRoot = GetRootItem(pScript, r);
            for (int i = 0, n = GetChildItemCount(pRoot); i < n; ++i) {
                RC_ITEM_NODE* pNode = GetChildItem(pRoot, i);
                int id = GetItemID(pNode);
                // Numbers outside 0 to 58 have no slot and are skipped. A repeated number
                // overwrites the earlier name, the reverse of the numbered texts.
                if (id >= 0 && id <= 58) tables.speech[nGender][r][id] = GetItemCaption(pNode);
            }
        }
    };
    readPairs(GetDataLanguagePath(), "string_unicode", tables.texts);
    readPairs(GetDataRegularPath(), "rc_profile_unicode", tables.profile);
    // The second argument is the first index of the speech table, the gender that SpeechFileName
    // takes.
    readSpeech("speech_file_table_male_unicode", 0);
    readSpeech("speech_file_table_female_unicode", 1);
    // Called after all four reads, so the time they take comes before it.
    StartElapsedTime();
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::LoadResourceTables")
}
