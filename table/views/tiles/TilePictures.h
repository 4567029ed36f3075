// What the tile loaders and the tile drawing share: the names of the data files, and the
// pictures of the named-resource registry, held with one reference per holder.
#pragma once

#include "foundation/Handle.h"

#include <string>

class CMJService;

namespace tiles {

// The common data folder (".\Data\Regular").
std::string RegularFolder(CMJService* pService);
// folder\name, with ".ext" when an extension is given; the folder's separator is not doubled.
std::string JoinPath(const std::string& strFolder, const std::string& strName,
                     const char* pszExt = "");
// The file name with its extension (what follows the last separator).
std::string FileWithExtension(const std::string& strPath);
// The extension with its dot ("" when none), and the file name without it.
std::string ExtensionOf(const std::string& strPath);
std::string WithoutExtension(const std::string& strName);
// A picture file name from a data script is used only as a plain name inside the script's
// folder: not empty, at most 255 bytes, no folder part, no drive and no "..".
bool IsPlainFileName(const char* pszName);

// How a picture without a registry entry is read.
enum PICTURE_READ { READ_WITH_ALPHA, READ_KEYED_TRIMMED };

// The registered picture of the file, with one reference added for the caller; when it is not
// registered it is read and registered, and the new handle's own reference is the caller's.
// A failed read or registration logs a line naming the operation and the files, and gives 0.
bool HoldPicture(const char* pszOperation, const std::string& strFile, const std::string& strAlpha,
                 PICTURE_READ eRead, Handle__* phGraphic);
// Gives one reference back; the registry drops its entry once nobody holds the picture.
void GivePicture(Handle__ hGraphic);

} // namespace tiles
