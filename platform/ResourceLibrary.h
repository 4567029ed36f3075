// Resource-only libraries of the platform, kept as data folders and never loaded as code.
//
// A library "Name.dll" is the folder "Name.res" holding
//   bitmap/NUMBER.bmp or bitmap/NAME.bmp   bitmaps by resource number or by name,
//   icon/NAME.bmp, cursor/NAME.bmp         icons and cursors by name (or "#NUMBER" as NUMBER.bmp),
//   strings.txt                            lines "NUMBER<TAB>text" in UTF-8, held as Big5.
// Names of files and folders are matched without regard to ASCII letter case. Resource numbers
// are 16-bit: a file name of digits above 65535 is a plain name. Every picture handed out is a
// new object owned by the caller (free it with `delete`).
#pragma once

#include "interfaces/DeviceBitmap.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// An icon of a library: its picture.
struct ResIcon {
    DeviceBitmap image;
};

// A cursor of a library: its picture and hot spot (the top-left pixel; libraries give no other).
struct ResCursor {
    DeviceBitmap image;
    int32_t hotX = 0;
    int32_t hotY = 0;
};

namespace reslib {

// One opened library: the folder, its bitmap directory and its text table.
struct Library {
    std::string folder;
    std::map<uint16_t, std::string> numbered; // resource number -> file path
    std::map<std::string, std::string> named; // name in upper case -> file path
    std::map<uint16_t, std::string> strings;  // Big5 texts
};

// One bitmap resource name as an enumeration reports it.
struct ResName {
    bool numeric = false;
    uint16_t number = 0; // when numeric
    std::string name;    // when not numeric, as the file names it (without ".bmp")
};

// "Dir\Name.dll" -> "Dir/Name.res", "Name" -> "Name.res" (separators become '/', a ".dll"
// extension in any letter case is replaced).
std::string LibraryFolderName(std::string_view name);

// The entry of `folder` named `name`, matched exactly first, then without regard to ASCII
// letter case; "" when there is none. `folder` "" means the current folder.
std::string FindEntryNoCase(const std::string& folder, std::string_view name);

// Resolves a relative or absolute path component by component without regard to letter case;
// "" when some component does not exist.
std::string ResolveNoCase(std::string_view path);

// Opens the library folder at `path` (already resolved); null when it is not a folder.
Library* OpenLibrary(const std::string& path);
void CloseLibrary(Library* lib);

bool HasBitmap(const Library* lib, uint16_t number);
DeviceBitmap* LoadBitmap(const Library* lib, uint16_t number);
// A name "#123" stands for the number 123.
DeviceBitmap* LoadNamedBitmap(const Library* lib, std::string_view name);
ResIcon* LoadIcon(const Library* lib, std::string_view name);
ResCursor* LoadCursor(const Library* lib, std::string_view name);

// Copies text `number` into buf (at most size - 1 bytes, never splitting a Big5 character,
// always terminated when size > 0); returns the bytes copied, 0 when there is no such text.
int LoadString(const Library* lib, uint16_t number, char* buf, int size);

// The bitmap resources in number order, then the names in name order.
std::vector<ResName> ListBitmaps(const Library* lib);

// Reads the text table format; lines that do not parse or have no Big5 form are skipped.
std::map<uint16_t, std::string> ParseStrings(std::string_view utf8);

// Windows bitmap files: uncompressed 1, 4, 8, 24 or 32 bits per pixel, bottom-up or top-down.
// Null for anything else, for a short or inconsistent file, or a picture above 16384 pixels a side.
DeviceBitmap* DecodeBmp(const uint8_t* data, size_t size);
// Reads a regular file of at most 64 MiB (never blocks on a device or pipe) and decodes it.
DeviceBitmap* LoadBmpFile(const std::string& path);

// Reads a whole regular file of at most `limit` bytes; false when that is not possible.
bool ReadRegularFile(const std::string& path, size_t limit, std::string* out);

} // namespace reslib
