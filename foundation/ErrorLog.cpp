#include "foundation/ErrorLog.h"

#include "foundation/TextException.h"

#include <atomic>
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

char g_szErrorFile[1024];
std::atomic<bool> g_bFirstLine{true};
const char g_szTitle[] = "";

std::time_t SystemClock() { return std::time(nullptr); }
std::time_t (*g_pfnClock)() = SystemClock;

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// mkdir -p with mode 0700 for the folders we create. Failures are not reported here: what the
// fallback needs is checked afterwards (PrivateFolder).
void MakeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            ::mkdir(part.c_str(), 0700);
        }
    }
}

// The home folder: HOME, else the password entry of the effective user; "" when neither names one.
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (found && found->pw_dir && *found->pw_dir) return found->pw_dir;
    return "";
}

// The "C:\" folder and the per-user folder of ours it lies in; no such parent ("") when the folder
// is the user's own choice, and then only the folder itself is checked.
struct CDrive {
    std::string folder;
    std::string ownParent;
};

CDrive ResolveCDrive()
{
    if (const char* set = std::getenv("TILMORA_C_DRIVE"); set && *set) return {set, ""};
    std::string parent;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        parent = std::string(state) + "/tilmora";
    else if (std::string home = HomeFolder(); !home.empty())
        parent = home + "/.local/state/tilmora";
    else
        parent = "/tmp/tilmora-" + std::to_string(::geteuid());
    return {parent + "/C", parent};
}

// True when path itself (not followed through a link) is a folder of the effective user that
// neither group nor others may write to.
bool PrivateFolder(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

int OpenForAppend(const char* name)
{
    if (!name || !*name) return -1;
    char path[sizeof g_szErrorFile];
    std::snprintf(path, sizeof path, "%s", name);
    for (char* c = path; *c; ++c)
        if (*c == '\\') *c = '/';
    return ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

// The fallback lives in the per-user "C:\" folder; it is never followed through a link, and it is
// not written at all when that folder (or the per-user folder above it) could be reached by
// another user: a folder of someone else, one open to writing by others, or a link.
int OpenFallback() noexcept
{
    try {
        CDrive drive = ResolveCDrive();
        MakeFolders(drive.folder);
        if (!drive.ownParent.empty() && !PrivateFolder(drive.ownParent)) return -1;
        if (!PrivateFolder(drive.folder)) return -1;
        std::string path = drive.folder + "/ErrMsg.TXT";
        return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } catch (...) {
        return -1;
    }
}

// Copies a formatted line into out (at most room bytes), writing each control byte (below 0x20,
// and 0x7F) as \xNN: the text of a line comes largely from outside (lobby records, server lines,
// data files), and a raw line break or terminal sequence must not reach the file. Bytes from 0x80
// up are Big5 text and are kept. An escape that does not fit whole is left out. Returns the count.
size_t CopyEscaped(const char* line, char* out, size_t room)
{
    static const char digits[] = "0123456789ABCDEF";
    size_t used = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(line); *p; ++p) {
        if (*p >= 0x20 && *p != 0x7F) {
            if (used + 1 > room) break;
            out[used++] = static_cast<char>(*p);
            continue;
        }
        if (used + 4 > room) break;
        out[used++] = '\\';
        out[used++] = 'x';
        out[used++] = digits[*p >> 4];
        out[used++] = digits[*p & 15];
    }
    return used;
}

} // namespace

std::string DriveCFolder() { return ResolveCDrive().folder; }

void SetErrorLogFile(const char* name)
{
    std::snprintf(g_szErrorFile, sizeof g_szErrorFile, "%s", name ? name : "");
}

void SetErrorLogClock(std::time_t (*clock)()) { g_pfnClock = clock ? clock : SystemClock; }

void ResetErrorLogRun() { g_bFirstLine = true; }

void WriteErrorLog(const char* format, ...)
{
    int fd = OpenForAppend(g_szErrorFile);
    if (fd < 0) fd = OpenFallback();
    if (fd < 0) return;

    // Banner, line (at most 4095 characters) and "\r\n", built without allocating.
    char out[128 + 4096 + 2];
    size_t used = 0;
    if (g_bFirstLine.exchange(false)) {
        std::time_t now = g_pfnClock();
        std::tm local{};
        localtime_r(&now, &local);
        char date[16], clock[16];
        std::strftime(date, sizeof date, "%m/%d/%y", &local);
        std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
        int n = std::snprintf(out, 128, "\r\n\r\n%s\r\nTime:%s %s\r\n", g_szTitle, date, clock);
        used = n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), 127);
    }
    char line[4096];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format ? format : "", args);
    va_end(args);
    if (n < 0) line[0] = 0;
    used += CopyEscaped(line, out + used, 4095);
    out[used++] = '\r';
    out[used++] = '\n';
    WriteAll(fd, out, used);
    ::close(fd);
}
