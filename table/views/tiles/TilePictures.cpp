// Data file names and registry pictures of the tiles.
#include "table/views/tiles/TilePictures.h"

#include "foundation/LogForward.h"
#include "gui/Resource.h"
#include "interfaces/MJService.h"

#include <cstring>

namespace tiles {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Gives the index just past the last slash, backslash or colon, so "C:a.tga" yields 2. A path
// ending in a separator yields its own length, which makes the file name empty.
size_t NameStart(const std::string& strPath)
{
    const size_t nAt = strPath.find_last_of("\\/:");
    return nAt == std::string::npos ? 0 : nAt + 1;
}

} // namespace

std::string RegularFolder(CMJService* pService)
{
    const char* pszFolder = pService ? pService->GetDataRegularPath() : nullptr;
    return pszFolder ? pszFolder : ".\\Data\\Regular";
}

// Adds a separator or a dot only where one is lacking: "Data", "a" and "tga" give "Data\a.tga". An
// empty folder adds no leading backslash, and a null or empty extension adds nothing.
std::string JoinPath(const std::string& strFolder, const std::string& strName, const char* pszExt)
{
    std::string strPath = strFolder;
    if (!strPath.empty() && !IsSeparator(strPath.back())) strPath += '\\';
    strPath += strName;
    if (pszExt && pszExt[0]) {
        if (pszExt[0] != '.') strPath += '.';
        strPath += pszExt;
    }
    return strPath;
}

std::string FileWithExtension(const std::string& strPath)
{
    return strPath.substr(NameStart(strPath));
}

std::string ExtensionOf(const std::string& strPath)
{
    const size_t nStart = NameStart(strPath);
    const size_t nDot = strPath.find_last_of('.');
    // A dot before the name belongs to a folder: "a.b\c" has no extension.
    return nDot == std::string::npos || nDot < nStart ? std::string() : strPath.substr(nDot);
}

std::string WithoutExtension(const std::string& strName)
{
    const std::string strExt = ExtensionOf(strName);
    return strName.substr(0, strName.size() - strExt.size());
}

// Two dots in a row are refused anywhere, so "a..b" fails although it holds no separator.
bool IsPlainFileName(const char* pszName)
{
    if (!pszName || !pszName[0]) return false;
    const size_t nLength = std::strlen(pszName);
    if (nLength > 255) return false;
    if (std::strpbrk(pszName, "\\/:")) return false;
    return std::strstr(pszName, "..") == nullptr;
}

// On success the caller holds one reference, to be returned through GivePicture; on failure
// *phGraphic is left unwritten.
bool HoldPicture(const char* pszOperation, const std::string& strFile, const std::string& strAlpha,
                 PICTURE_READ eRead, Handle__* phGraphic)
{
    Handle__ hGraphic{};
    // The lookup uses the picture's file name alone, so a picture already registered is handed out
    // whatever strAlpha or eRead says.
    if (QueryResource(strFile.c_str(), &hGraphic)) {
        *phGraphic = hGraphic;
        return true;
    }
    if (HANDLE_FAILED(CreateHandle(&hGraphic))) {
        ClientLogPrintf("%s: no handle for the picture %s", pszOperation, strFile.c_str());
        return false;
    }
    const int32_t bRead =
        eRead == READ_WITH_ALPHA
            ? ReadGraphicFileWithAlpha(hGraphic, strFile.c_str(), strAlpha.c_str(), 0)
            : ReadGraphicFile(hGraphic, strFile.c_str(), 1, 1);
    if (!bRead) {
        ClientLogPrintf("%s: the picture %s (alpha %s) cannot be read", pszOperation,
                        strFile.c_str(), strAlpha.empty() ? "none" : strAlpha.c_str());
        ReleaseHandle(hGraphic);
        return false;
    }
    // Registered only once read, so a failed read leaves no entry for later lookups to find.
    if (!RegResource(strFile.c_str(), strAlpha.c_str(), hGraphic)) {
        ClientLogPrintf("%s: RegResource(%s, %s, %s) fail!", pszOperation, strFile.c_str(),
                        strAlpha.c_str(), HandleToString(hGraphic));
        ReleaseHandle(hGraphic);
        return false;
    }
    *phGraphic = hGraphic;
    return true;
}

void GivePicture(Handle__ hGraphic)
{
    // A widget that showed nothing hands back an empty handle, so hiding it again is harmless
    // here.
    if (!IsValidHandle(hGraphic)) return;
    ReleaseHandle(hGraphic);
    UnregResource(hGraphic);
}

} // namespace tiles
