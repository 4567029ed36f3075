// The service's script objects: an RC parser object with the tree of item nodes built over its
// items, and the tables the service reads from scripts at start-up.
#pragma once

#include "host/services/RC.h"

#include <string>
#include <utility>
#include <vector>

struct RC_ITEM_NODE {
    RC_ITEM* pItem = nullptr;            // owned by the script's parser
    std::vector<RC_ITEM_NODE*> children; // owned
};

// What OpenResourceScript hands out (as its RC): the parser and the root nodes.
class CResourceScript : public RC {
public:
    ~CResourceScript(); // frees nodes a failed build left behind
    std::vector<RC_ITEM_NODE*> roots;
};

// Frees a node's children, depth first, then the node.
void FreeItemNodes(RC_ITEM_NODE* pNode);

// Type number of an item kind, as GetItemType reports it.
int ItemTypeOfKind(int nKind);

// The tables read from scripts by LoadResourceTables; they live for the whole run.
struct CScriptTables {
    std::vector<std::pair<int, std::string>> texts;   // "string_unicode"
    std::vector<std::pair<int, std::string>> profile; // "rc_profile_unicode"
    std::string speech[2][4][59];                     // [gender][tone][speech id]
    void Clear();
};
CScriptTables& ScriptTables();

// Speech file name of gender 0-1, tone 0-3 and speech 0-58; null outside those ranges.
const char* SpeechFileName(int nGender, int nTone, int nSpeech);

// The program's own string resources, which LoadRCString falls back on: the program installs its
// loader (copying at most size - 1 characters and a zero, returning the count). Without one, a
// missing text gives 0 and an empty buffer.
typedef int (*PROGRAM_STRING_LOADER)(int nID, char* pszBuffer, int nSize);
PROGRAM_STRING_LOADER SetProgramStringLoader(PROGRAM_STRING_LOADER pfnLoader);
