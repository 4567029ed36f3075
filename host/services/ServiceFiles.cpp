// Files, paths and data folders.
#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "host/services/FileTable.h"
#include "host/services/ServiceClientW32.h"
#include "platform/File.h"
#include "platform/TextCodec.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace files {
namespace {

enum LastOp { OP_NONE, OP_READ, OP_WRITE };

struct Entry {
    FILE* pStream = nullptr;
    int32_t bOpen = 0;
    LastOp eLast = OP_NONE;
};

Entry g_Table[kTableSize];
int g_nNext = 1;

Entry* Open(int hFile)
{
    if (hFile < 1 || hFile >= kTableSize) return nullptr;
    Entry& e = g_Table[hFile];
    return (e.bOpen && e.pStream) ? &e : nullptr;
}

// Between reading and writing a stdio stream must be repositioned.
void Switch(int hFile, LastOp op)
{
    Entry* e = Open(hFile);
    if (!e) return;
    if (e->eLast != OP_NONE && e->eLast != op) std::fseek(e->pStream, 0, SEEK_CUR);
    e->eLast = op;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Copies [text, text + length) into out, at most limit - 1 characters and a zero.
void CopyPart(char* out, int limit, const char* text, size_t length)
{
    if (!out) return;
    size_t n = length < static_cast<size_t>(limit - 1) ? length : static_cast<size_t>(limit - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

} // namespace

FILE* Stream(int hFile)
{
    Entry* e = Open(hFile);
    return e ? e->pStream : nullptr;
}

void PrepareRead(int hFile) { Switch(hFile, OP_READ); }
void PrepareWrite(int hFile) { Switch(hFile, OP_WRITE); }
void Repositioned(int hFile)
{
    if (Entry* e = Open(hFile)) e->eLast = OP_NONE;
}

void FreeFileOpenTable()
{
    ZGUARD_BEGIN
    bool bFailed = false;
    for (int i = 1; i < kTableSize; ++i) {
        Entry& e = g_Table[i];
        if (e.bOpen && e.pStream && CloseFile(e.pStream) != 0) bFailed = true;
        e = Entry{};
    }
    g_nNext = 1;
    if (bFailed) ThrowText("fclose fail!");
    ZGUARD_END_WITH(WriteErrorLog, (void)0, "FreeFileOpenTable catch exception!",
                    "FreeFileOpenTable catch unknow exception!")
}

int AccessFileOpen_(int nMode, const char* pszFileName)
{
    ZGUARD_BEGIN
    if (!pszFileName || !*pszFileName) return -1;
    int start = (g_nNext >= 1 && g_nNext < kTableSize) ? g_nNext : 1;
    int h = start;
    while (g_Table[h].bOpen) {
        h = h + 1 < kTableSize ? h + 1 : 1;
        if (h == start) return -1;
    }
    // Every file is opened for reading and appending (writes go to the end); Linux has no text mode.
    FILE* pStream = OpenFile(pszFileName, "a+");
    (void)nMode; // bit 4 binary, bits 1 and 2 accepted and not used
    if (!pStream) ThrowText("Fopen fail!");
    g_Table[h].pStream = pStream;
    g_Table[h].bOpen = 1;
    g_Table[h].eLast = OP_NONE;
    g_nNext = h;
    return h;
    ZGUARD_END_WITH(WriteErrorLog, FreeFileOpenTable(), "AccessFileOpen_ (%d, %s) catch exception!",
                    "AccessFileOpen_(%d, %s) catch unknow exception!", nMode, LogText(pszFileName))
}

void AccessFileClose_(int hFile)
{
    ZGUARD_BEGIN
    Entry* e = Open(hFile);
    if (!e) return;
    int result = CloseFile(e->pStream);
    *e = Entry{}; // the stream is gone either way
    if (result != 0) ThrowText("fclose fail!");
    ZGUARD_END_WITH(WriteErrorLog, FreeFileOpenTable(),
                    "AccessFileClose_ (%d, %d) catch exception!",
                    "AccessFileClose_(%d, %d) catch unknow exception!", hFile, hFile)
}

int AccessFileSize_(int hFile)
{
    ZGUARD_BEGIN
    Entry* e = Open(hFile);
    if (!e) return 0;
    long position = std::ftell(e->pStream);
    if (std::fseek(e->pStream, 0, SEEK_END) != 0) ThrowText("fseek fail!");
    long size = std::ftell(e->pStream);
    if (position < 0 || std::fseek(e->pStream, position, SEEK_SET) != 0) ThrowText("fseek fail!");
    e->eLast = OP_NONE;
    return size < 0 ? 0 : static_cast<int>(size);
}
catch (const CTextException&)
{
    FreeFileOpenTable();
    WriteErrorLog("AccessFileSize_ (%d) catch exception!", hFile);
    throw;
}
catch (...)
{
    FreeFileOpenTable();
    WriteErrorLog("AccessFileSize_(%d, %d) catch unknow exception!", hFile, hFile);
    throw;
}
}

void SplitPath(const char* pszPath, char* pszDrive, char* pszDir, char* pszName, char* pszExt)
{
    const char* p = pszPath ? pszPath : "";
    size_t n = std::strlen(p);
    size_t i = 0;
    if (n >= 2 && p[1] == ':' && !IsBig5Lead(static_cast<unsigned char>(p[0]))) {
        CopyPart(pszDrive, kMaxDrive, p, 2);
        i = 2;
    } else {
        CopyPart(pszDrive, kMaxDrive, p, 0);
    }
    // The last separator and the last point behind it; Big5 trail bytes are never separators.
    size_t lastSep = SIZE_MAX, lastDot = SIZE_MAX;
    for (size_t k = i; k < n; ++k) {
        unsigned char c = static_cast<unsigned char>(p[k]);
        if (IsBig5Lead(c) && k + 1 < n && IsBig5Trail(static_cast<unsigned char>(p[k + 1]))) {
            ++k;
            continue;
        }
        if (IsSeparator(p[k])) {
            lastSep = k;
            lastDot = SIZE_MAX;
        } else if (p[k] == '.') {
            lastDot = k;
        }
    }
    size_t nameStart = lastSep == SIZE_MAX ? i : lastSep + 1;
    CopyPart(pszDir, kMaxDir, p + i, nameStart - i);
    size_t nameEnd = lastDot == SIZE_MAX ? n : lastDot;
    CopyPart(pszName, kMaxFileName, p + nameStart, nameEnd - nameStart);
    CopyPart(pszExt, kMaxExt, p + nameEnd, n - nameEnd);
}

void MakePath(char* pszPath, const char* pszDrive, const char* pszDir, const char* pszName,
              const char* pszExt)
{
    if (!pszPath) return;
    std::string out;
    if (pszDrive && *pszDrive) {
        out.push_back(pszDrive[0]);
        out.push_back(':');
    }
    if (pszDir && *pszDir) {
        out += pszDir;
        // Does the folder end in a separator? (A Big5 trail byte 0x5C is none.)
        bool bSeparator = false;
        size_t n = std::strlen(pszDir);
        for (size_t k = 0; k < n; ++k) {
            unsigned char c = static_cast<unsigned char>(pszDir[k]);
            bool bPair = IsBig5Lead(c) && k + 1 < n &&
                         IsBig5Trail(static_cast<unsigned char>(pszDir[k + 1]));
            bSeparator = !bPair && IsSeparator(pszDir[k]);
            if (bPair) ++k;
        }
        if (!bSeparator) out.push_back('\\');
    }
    if (pszName) out += pszName;
    if (pszExt && *pszExt) {
        if (pszExt[0] != '.') out.push_back('.');
        out += pszExt;
    }
    CopyPart(pszPath, kMaxPath, out.data(), out.size());
}

} // namespace files

// ---- The service operations ----

namespace {
const char kDataLanguagePath[] = ".\\Data\\ChineseTrad";
const char kDataRegularPath[] = ".\\Data\\Regular";
const char kSoundLanguagePath[] = ".\\Sound\\ChineseTrad";
const char kSoundRegularPath[] = ".\\Sound\\Regular";

int PointerText(const void* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p)); }
} // namespace

int CServiceClientW32::Open(const char* pszFileName, int nMode)
{
    ZGUARD_BEGIN
    return files::AccessFileOpen_(nMode, pszFileName);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::Open (%s, %d)", LogText(pszFileName), nMode)
}

int CServiceClientW32::Read(int hFile, void* pBuffer, int nCount)
{
    ZGUARD_BEGIN
    FILE* pStream = files::Stream(hFile);
    if (!pStream || !pBuffer || nCount <= 0) return 0;
    files::PrepareRead(hFile);
    return std::fread(pBuffer, static_cast<size_t>(nCount), 1, pStream) == 1 ? 1 : 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::Read (%d, %d, %d)", hFile, PointerText(pBuffer),
               nCount)
}

int CServiceClientW32::Write(int hFile, const void* pBuffer, int nCount)
{
    ZGUARD_BEGIN
    FILE* pStream = files::Stream(hFile);
    if (!pStream || !pBuffer || nCount <= 0) return 0;
    files::PrepareWrite(hFile);
    return std::fwrite(pBuffer, static_cast<size_t>(nCount), 1, pStream) == 1 ? 1 : 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::Write (%d, %d, %d) ", hFile, PointerText(pBuffer),
               nCount)
}

void CServiceClientW32::Close(int hFile)
{
    ZGUARD_BEGIN
    files::AccessFileClose_(hFile);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::Close(%d)", hFile)
}

int CServiceClientW32::Seek(int hFile, int nOffset, int nOrigin)
{
    ZGUARD_BEGIN
    int whence;
    switch (nOrigin) {
    case 0:
        whence = SEEK_SET;
        break;
    case 1:
        whence = SEEK_CUR;
        break;
    case 2:
        whence = SEEK_END;
        break;
    default:
        return 0; // any other origin does nothing
    }
    FILE* pStream = files::Stream(hFile);
    if (!pStream) return -1;
    files::Repositioned(hFile);
    return std::fseek(pStream, nOffset, whence) == 0 ? 0 : -1;
    ZGUARD_END_WITH(WriteErrorLog, (void)0, "CServiceClientW32::Seek(%d, %d, %d)",
                    "CServiceClientW32::Seek(%d, %d, %d)", hFile, nOffset, nOrigin)
}

int CServiceClientW32::Size(int hFile)
{
    ZGUARD_BEGIN
    return files::AccessFileSize_(hFile);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::Size(%d)", hFile)
}

int CServiceClientW32::FilePosition(int hFile)
{
    ZGUARD_BEGIN
    FILE* pStream = files::Stream(hFile);
    if (!pStream) return 0;
    long position = std::ftell(pStream);
    return position < 0 ? 0 : static_cast<int>(position);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::FilePosition(%d)", hFile)
}

uint8_t CServiceClientW32::GetChar(int hFile)
{
    ZGUARD_BEGIN
    FILE* pStream = files::Stream(hFile);
    if (!pStream) return 0xFF;
    files::PrepareRead(hFile);
    int c = std::fgetc(pStream);
    return c == EOF ? 0xFF : static_cast<uint8_t>(c);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GetChar(%d)", hFile)
}

uint8_t CServiceClientW32::PutChar(int hFile, uint8_t byValue)
{
    ZGUARD_BEGIN
    FILE* pStream = files::Stream(hFile);
    if (!pStream) return 0xFF;
    files::PrepareWrite(hFile);
    return std::fputc(byValue, pStream) == EOF ? 0xFF : byValue;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::PutChar(%d, %d)", hFile, byValue)
}

int CServiceClientW32::EOF_(int hFile)
{
    ZGUARD_BEGIN
    FILE* pStream = files::Stream(hFile);
    return (!pStream || std::feof(pStream)) ? 1 : 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::EOF(%d)", hFile)
}

void CServiceClientW32::SplitPath(const char* pszPath, char* pszDrive, char* pszDir, char* pszName,
                                  char* pszExt)
{
    ZGUARD_BEGIN
    files::SplitPath(pszPath, pszDrive, pszDir, pszName, pszExt);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::SplitPath(%s, %p, %p, %p, %p)", LogText(pszPath),
               static_cast<void*>(pszDrive), static_cast<void*>(pszDir),
               static_cast<void*>(pszName), static_cast<void*>(pszExt))
}

void CServiceClientW32::MakePath(char* pszPath, const char* pszDrive, const char* pszDir,
                                 const char* pszName, const char* pszExt)
{
    ZGUARD_BEGIN
    files::MakePath(pszPath, pszDrive, pszDir, pszName, pszExt);
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::MakePath(%p, %s, %s, %s, %s)",
               static_cast<void*>(pszPath), LogText(pszDrive), LogText(pszDir), LogText(pszName),
               LogText(pszExt))
}

int CServiceClientW32::GetMaxPath() { return files::kMaxPath; }
int CServiceClientW32::GetMaxDrive() { return files::kMaxDrive; }
int CServiceClientW32::GetMaxDir() { return files::kMaxDir; }
int CServiceClientW32::GetMaxFileName() { return files::kMaxFileName; }
int CServiceClientW32::GetMaxExt() { return files::kMaxExt; }

const char* CServiceClientW32::GetDataLanguagePath() { return kDataLanguagePath; }
const char* CServiceClientW32::GetDataRegularPath() { return kDataRegularPath; }
const char* CServiceClientW32::GetSoundLanguagePath() { return kSoundLanguagePath; }
const char* CServiceClientW32::GetSoundRegularPath() { return kSoundRegularPath; }

int CServiceClientW32::IsFileExist(const char* pszPath)
{
    ZGUARD_BEGIN
    return (pszPath && *pszPath && PathExists(pszPath)) ? 1 : 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::IsFileExist(%s)", LogText(pszPath))
}
