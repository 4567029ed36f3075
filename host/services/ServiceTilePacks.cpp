// The five tile picture packs and their index tables: tile pictures asked for by file name.
#include "host/services/ServiceClientW32.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "graphics/ZmxPack.h"
#include "platform/File.h"
#include "platform/TextBig5.h"
#include "platform/TextCodec.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The packs in lookup order, in the common data folder.
constexpr const char* kPackNames[] = {"discard", "immediatesuccessor", "myown", "opposition",
                                      "predecessor"};
// Room for one path with its zero, as the path buffers of the system.
constexpr size_t kPathBytes = 260;
// Index tables are small text files; a larger file is not one.
constexpr long kMaxTableBytes = 16L << 20;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Equal without regard to ASCII letter case, a slash equal to a backslash; the bytes of a Big5
// character compare exactly (its trail byte may look like a letter or a backslash).
bool SameFileName(const std::string& a, const char* b)
{
    size_t n = a.size();
    if (std::strlen(b) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        uint8_t x = uint8_t(a[i]), y = uint8_t(b[i]);
        if (text::IsBig5LeadByte(x) && i + 1 < n && text::IsBig5TrailByte(uint8_t(a[i + 1]))) {
            if (x != y || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (x == '/') x = '\\';
        if (y == '/') y = '\\';
        if (x >= 'A' && x <= 'Z') x = uint8_t(x + 32);
        if (y >= 'A' && y <= 'Z') y = uint8_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The whole table file, or false when it cannot be opened or read.
bool ReadTableFile(const std::string& path, std::string* bytes)
{
    return ReadWholeNativeFile(path.c_str(), *bytes, kMaxTableBytes);
}

void FreeTable(ZMX_PACK_TABLE* table)
{
    if (!table) return;
    CloseZmxPack(table->pPack);
    delete table;
}

} // namespace

int StringInQuotes(const char* pszText, char* pszOut, size_t nOutSize)
{
    if (!pszText || !pszOut || nOutSize == 0) return 0;
    size_t length = std::strlen(pszText);
    if (length == 0) {
        pszOut[0] = '\0';
        return 1;
    }
    if (length < 2 || pszText[0] != '"' || pszText[length - 1] != '"') return 0;
    if (length - 2 >= nOutSize) return 0;
    std::memcpy(pszOut, pszText + 1, length - 2);
    pszOut[length - 2] = '\0';
    return 1;
}

ZMX_PACK_TABLE* CServiceClientW32::BuildZmxPackTable(const char* pszPackPath,
                                                     const char* pszTablePath)
{
    ZGUARD_BEGIN
    if (!pszPackPath || !pszTablePath) return nullptr;
    std::string bytes;
    if (!ReadTableFile(NativeFilePath(pszTablePath), &bytes)) return nullptr;
    ZMX_PACK_TABLE* table = new (std::nothrow) ZMX_PACK_TABLE();
    if (!table) ThrowText("Memory allocate fail!");
    try {
        table->strPackPath = pszPackPath;
        table->pPack = OpenZmxPack(NativeFilePath(pszPackPath).c_str());
        if (!table->pPack) {
            FreeTable(table);
            return nullptr;
        }
        const uint32_t count = table->pPack->EntryCount();

        // UTF-16 after the mark FF FE, read as Big5 text; otherwise 8-bit text.
        std::string content;
        // (The same conversion as the resource-script reader's: "?" for what Big5 lacks.)
        if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
            std::u16string units((bytes.size() - 2) / 2, u'\0');
            for (size_t i = 0; i < units.size(); ++i)
                units[i] = char16_t(uint8_t(bytes[2 + 2 * i]) | (uint8_t(bytes[3 + 2 * i]) << 8));
            content = Utf16ToBig5(units);
        } else {
            content = std::move(bytes);
        }

        // Entries "number word" until the line -1 "END" or the end of the file.
        const char* p = content.c_str();
        const char* end = p + content.size();
        char name[kPathBytes];
        for (;;) {
            while (p < end && IsSpace(*p)) ++p;
            if (p >= end) break;
            char* after = nullptr;
            errno = 0;
            long number = std::strtol(p, &after, 10);
            // Text that is not a number ends the table as a failure (it would never advance).
            if (after == p || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
                FreeTable(table);
                return nullptr;
            }
            p = after;
            while (p < end && IsSpace(*p)) ++p;
            if (p >= end) break;
            const char* wordStart = p;
            while (p < end && !IsSpace(*p) && *p != '\0') ++p;
            std::string word(wordStart, p);
            if (!StringInQuotes(word.c_str(), name, sizeof name)) {
                WriteErrorLog("CServiceClientW32::BuildZmxPackTable(%s, %s): StringInQuotes(%s, "
                              "szFileName) fail!",
                              pszPackPath, pszTablePath, word.c_str());
                FreeTable(table);
                return nullptr;
            }
            if (number == -1 && std::strcmp(name, "END") == 0) break;
            if (number != long(table->FileNames.size())) {
                WriteErrorLog("CServiceClientW32::BuildZmxPackTable(%s, %s): %s's index(%d) in "
                              "table file not "
                              "match the sequence!",
                              pszPackPath, pszTablePath, name, int(number));
                FreeTable(table);
                return nullptr;
            }
            table->FileNames.push_back(name);
        }
        if (count != table->FileNames.size()) {
            WriteErrorLog("CServiceClientW32::BuildZmxPackTable(%s, %s): package file count(%d) "
                          "not match the "
                          "table size(%d)",
                          pszPackPath, pszTablePath, int(count), int(table->FileNames.size()));
            FreeTable(table);
            return nullptr;
        }
        // A pack cut short still loads (its whole entries draw), but says where it ends.
        for (uint32_t i = 0; i < count; ++i) {
            if (table->pPack->EntryInFile(int(i))) continue;
            WriteErrorLog(
                "CServiceClientW32::BuildZmxPackTable(%s, %s): package file cut short at entry %u!",
                LogText(pszPackPath), LogText(pszTablePath), i);
            break;
        }
        return table;
    } catch (...) {
        FreeTable(table);
        throw;
    }
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::BuildZmxPackTable(%s, %s)", LogText(pszPackPath),
               LogText(pszTablePath))
}

int CServiceClientW32::InitZmxPack()
{
    ZGUARD_BEGIN
    // Built once per run; a second call starts again from an empty list.
    ReleaseZmxPack();
    for (const char* name : kPackNames) {
        // No drive, the common data folder, the base name, the extension.
        char pack[kPathBytes], index[kPathBytes];
        const std::string tableName = std::string(name) + "_zmx";
        MakePath(pack, "", GetDataRegularPath(), name, "zmx");
        MakePath(index, "", GetDataRegularPath(), tableName.c_str(), "txt");
        ZMX_PACK_TABLE* table = BuildZmxPackTable(pack, index);
        if (!table) return 0;
        m_ZmxPackTables.push_back(table);
    }
    return 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::InitZmxPack")
}

void CServiceClientW32::ReleaseZmxPack()
{
    ZGUARD_BEGIN
    for (ZMX_PACK_TABLE* table : m_ZmxPackTables) FreeTable(table);
    m_ZmxPackTables.clear();
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::ReleaseZmxPack")
}

ZMX_PICTURE* CServiceClientW32::LoadZmx8Sized(const char* pszFileName, uint32_t* pnSize)
{
    ZGUARD_BEGIN
    if (!pszFileName) return nullptr;
    for (ZMX_PACK_TABLE* table : m_ZmxPackTables) {
        for (size_t i = 0; i < table->FileNames.size(); ++i) {
            if (SameFileName(table->FileNames[i], pszFileName))
                return LoadZmxPackPictureSized(table->pPack, int(i), pnSize);
        }
    }
    return nullptr;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::LoadZmx8(%s)", LogText(pszFileName))
}

ZMX_PICTURE* CServiceClientW32::LoadZmx8(const char* pszFileName)
{
    return LoadZmx8Sized(pszFileName, nullptr);
}
