// tilmora-server: a game server peer for tests and for running the table on one machine. It
// listens on 127.0.0.1, accepts one client, speaks the client's framing and plays either a
// scenario file or, with --table, whole hands against three simulated players (see README.md).
// Every wait is bounded by the time-out; the program always ends by itself.
#include "peers/server/Link.h"
#include "peers/server/Scenario.h"
#include "peers/server/Table.h"
#include "platform/Socket.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <vector>

namespace {

void Usage()
{
    std::fprintf(
        stderr, "usage: tilmora-server [--port N] [--timeout MS] [--log FILE] SCENARIO\n"
                "       tilmora-server --table [--seed N] [--hands N] [--port N] [--timeout MS]\n"
                "                      [--log FILE] [--account NAME] [--flowers 0|1]\n"
                "                      [--exit REASON[:TEXT]] [--exit-hand N]\n"
                "                      [--shuffle 0|1] [--buy 0|1|2] [--level-up 0|1]\n"
                "                      [--create 0|1] [--private 0|1] [--watch 0|1] [--cycle 0|1]\n"
                "                      [--pace MS]\n");
}

// Accepts the text only if all of it is a number within low to high, both included. An empty text,
// "12x" or a value out of range returns false and leaves *pValue untouched.
bool ParseNumber(const char* text, long long low, long long high, long long* pValue)
{
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    *pValue = v;
    return true;
}

// Lets unique_ptr close the log on every return from main. It does not call the deleter for a null
// pointer, so running without --log needs no special case.
struct LogCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

} // namespace

int main(int argc, char** argv)
{
    int port = 0;
    int timeoutMs = 10000;
    bool table = false;
    const char* scenario = nullptr;
    const char* logPath = nullptr;
    TABLE_OPTIONS options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        long long v = 0;
        bool hasValue = i + 1 < argc;
        // The empty string stands in for a missing value because the --exit branch builds a
        // std::string from it before hasValue is tested, and a null pointer is not allowed there.
        const char* value = hasValue ? argv[i + 1] : "";
        bool ok = true;
        if (a == "--table") {
            table = true;
            // A flag without a value must skip the extra step at the loop's end, or the next
            // argument would be lost.
            continue;
        }
        // Each branch assigns inside a comma expression, so the setting changes only after its
        // checks pass, and the expression is true even for a zero value: "--port 0" stores 0 and
        // leaves ok true.
        if (a == "--port")
            ok = hasValue && ParseNumber(value, 0, 65535, &v) && (port = static_cast<int>(v), true);
        else if (a == "--timeout")
            ok = hasValue && ParseNumber(value, 0, 3600000, &v) &&
                 (timeoutMs = static_cast<int>(v), true);
        else if (a == "--seed")
            ok = hasValue && ParseNumber(value, 0, INT64_MAX, &v) &&
                 (options.qwSeed = static_cast<uint64_t>(v), true);
        else if (a == "--hands")
            ok = hasValue && ParseNumber(value, 1, 1000000, &v) &&
                 (options.nHands = static_cast<int>(v), true);
        else if (a == "--exit-hand")
            ok = hasValue && ParseNumber(value, 0, 1000000, &v) &&
                 (options.nExitHand = static_cast<int>(v), true);
        else if (a == "--flowers")
            ok = hasValue && ParseNumber(value, 0, 1, &v) && (options.bFlowers = v == 1, true);
        else if (a == "--shuffle")
            ok = hasValue && ParseNumber(value, 0, 1, &v) && (options.bShuffle = v == 1, true);
        else if (a == "--buy")
            ok = hasValue && ParseNumber(value, 0, 2, &v) &&
                 (options.nBuy = static_cast<int>(v), true);
        else if (a == "--level-up")
            ok = hasValue && ParseNumber(value, 0, 1, &v) && (options.bLevelUp = v == 1, true);
        else if (a == "--create")
            ok = hasValue && ParseNumber(value, 0, 1, &v) && (options.bCreate = v == 1, true);
        else if (a == "--private")
            ok = hasValue && ParseNumber(value, 0, 1, &v) && (options.bPrivate = v == 1, true);
        else if (a == "--watch")
            ok = hasValue && ParseNumber(value, 0, 1, &v) && (options.bWatch = v == 1, true);
        else if (a == "--cycle")
            ok = hasValue && ParseNumber(value, 0, 1, &v) && (options.bCycle = v == 1, true);
        else if (a == "--pace")
            ok = hasValue && ParseNumber(value, 0, 10000, &v) &&
                 (options.nPaceMs = static_cast<int>(v), true);
        else if (a == "--account")
            ok = hasValue && *value && std::strchr(value, ' ') == nullptr &&
                 (options.strAccount = value, true);
        else if (a == "--log")
            ok = hasValue && (logPath = value, true);
        else if (a == "--exit") {
            // REASON or REASON:TEXT; the text is one word, as the client reads it.
            std::string notice = value;
            size_t colon = notice.find(':');
            // For "3:bye" the colon is at 1, so the reason is 3 and the text "bye". "3:" fails
            // because nothing follows the colon, and a plain "3" passes without text.
            ok = hasValue && ParseNumber(notice.substr(0, colon).c_str(), 0, 1000, &v) &&
                 (colon == std::string::npos ||
                  (colon + 1 < notice.size() && notice.find(' ') == std::string::npos));
            if (ok) {
                options.nExitReason = static_cast<int>(v);
                options.bExitText = colon != std::string::npos;
                if (options.bExitText) options.strExitText = notice.substr(colon + 1);
            }
        } else if (!scenario && !a.empty() && a[0] != '-') {
            // Only the first argument without a dash becomes the scenario; a second one falls
            // through to the usage message.
            scenario = argv[i];
            continue;
        } else {
            ok = false;
        }
        if (!ok) {
            Usage();
            return PEER_EXIT_USAGE;
        }
        // Steps over the value just used. The branches that take no value have already continued.
        ++i;
    }
    // A watcher creates nothing and is asked nothing.
    if (table == (scenario != nullptr) ||
        (options.bWatch && (options.bCreate || options.bPrivate || options.bShuffle))) {
        // Reached when --table and a scenario are both given or both missing, or when --watch is
        // combined with --create, --private or --shuffle.
        Usage();
        return PEER_EXIT_USAGE;
    }
    // Copied after the loop, since --timeout may stand anywhere on the command line.
    options.nTimeoutMs = timeoutMs;

    std::vector<std::string> lines;
    // The scenario is read in full before the port is opened, so an unreadable file ends the run
    // before any client can connect.
    if (scenario) {
        std::ifstream in(scenario, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tilmora-server: cannot read %s\n", scenario);
            return PEER_EXIT_USAGE;
        }
        for (std::string line; std::getline(in, line);) {
            // The file is opened in binary mode, so a CRLF ending leaves a carriage return to
            // strip. Blank lines are kept, which makes each index in the list match its line in
            // the file.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
    }
    // Declared outside the try block so that the file outlives the link, which only borrows the
    // pointer.
    std::unique_ptr<FILE, LogCloser> log;
    if (logPath) {
        // Mode "w" empties an existing log, so it holds one run only.
        log.reset(std::fopen(logPath, "w"));
        if (!log) {
            std::fprintf(stderr, "tilmora-server: cannot write %s\n", logPath);
            return PEER_EXIT_USAGE;
        }
    }

    int bad = 0;
    FRAME_KEYS keys = ReadFrameKeySettings(&bad);
    if (bad) {
        std::fprintf(stderr, "tilmora-server: a frame key setting is not a 32-bit number\n");
        return PEER_EXIT_USAGE;
    }

    // With port 0 the system picks a free port, and bound receives the number that is printed
    // below.
    uint16_t bound = 0;
    int listener = SockListenLoopback(static_cast<uint16_t>(port), &bound);
    if (listener == INVALID_SOCKET_FD) {
        std::fprintf(stderr, "tilmora-server: cannot listen on 127.0.0.1:%d\n", port);
        return PEER_EXIT_USAGE;
    }
    std::printf("PORT %u\n", static_cast<unsigned>(bound));
    // Stdout is normally buffered in full when it goes to a pipe, so without the flush a program
    // waiting for the PORT line might not see it. The socket is already listening, so that program
    // can connect as soon as it reads the line.
    std::fflush(stdout);

    // The clock starts before the accept, so waiting for the client uses up part of the scenario's
    // time: with 10000 ms, a client arriving after 4000 ms leaves 6000. A table run gets the
    // length in its options instead of this deadline.
    auto deadline = PeerClock::now() + std::chrono::milliseconds(timeoutMs);
    int client = SockAccept(listener, timeoutMs);
    // One client is served, so the listener is closed straight away, ahead of the check, which
    // covers the failure path too.
    SockClose(listener);
    if (client == INVALID_SOCKET_FD) {
        std::fprintf(stderr, "tilmora-server: no client within %d ms\n", timeoutMs);
        return PEER_EXIT_TIMEOUT;
    }
    // A client that stops reading cannot hold a send past the time-out either.
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    try {
        // The link owns the client socket from here. Its destructor closes it when the block is
        // left, and during a PeerFailure that happens before the handler runs.
        CServerLink link(client, keys);
        // This is null without --log, and LogLine then returns at once.
        link.SetLog(log.get());
        if (table) {
            // Many small messages each way, each waiting for the other side's answer.
            int on = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            CTable(link, options).Run();
        } else {
            PlayScenario(link, lines, deadline);
        }
    } catch (const PeerFailure& f) {
        std::fprintf(stderr, "tilmora-server: %s\n", f.text.c_str());
        // The failure's code becomes the exit status, so a caller can tell a protocol error (2)
        // from a time-out (3).
        return f.nCode;
    }
    return PEER_EXIT_OK;
}
