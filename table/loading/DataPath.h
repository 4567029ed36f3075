// Paths of the installation's data files as the service builds them, and the animations placed
// by a script's items.
#pragma once

#include <string>

class CGAnimation;
class CMJService;
struct RC_ITEM_NODE;

// The file in the common data folder (".\Data\Regular"), with the extension when one is given.
std::string RegularDataPath(CMJService* pService, const char* pszName, const char* pszExt = "");
// The file in the language data folder (".\Data\ChineseTrad").
std::string LanguageDataPath(CMJService* pService, const char* pszName, const char* pszExt = "");

// An animation widget placed as the script item says (caption, id, x, y at depth 0, width and
// height), remembering the picture's path; "Memory allocate fail!" is thrown when none is made.
CGAnimation* ItemAnimation(CMJService* pService, RC_ITEM_NODE* pItem, const std::string& picture);
