// Paths of the installation's data files as the service builds them.
#pragma once

#include <string>

class CMJService;

// The file in the common data folder (".\Data\Regular"), with the extension when one is given.
std::string RegularDataPath(CMJService* pService, const char* pszName, const char* pszExt = "");
// The file in the language data folder (".\Data\ChineseTrad").
std::string LanguageDataPath(CMJService* pService, const char* pszName, const char* pszExt = "");
