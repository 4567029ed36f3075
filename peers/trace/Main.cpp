// zarn-trace: registers the trace window and prints each message it receives as
// "<kind><TAB><text>" on one line.
//   --out FILE     write there instead of standard output
//   --hang-ms N    keep each message N ms before taking it (a trace window that hangs)
#include "interfaces/TraceWindow.h"
#include "platform/Ipc.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

class CTraceViewer : public CIpcHandler {
public:
    FILE* out = stdout;
    int hangMs = 0;

    intptr_t OnIpcCopyData(const CIpcSender&, uint32_t kind, const void* data,
                           uint32_t size) override
    {
        if (hangMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(hangMs));
        std::string text;
        const char* bytes = static_cast<const char*>(data);
        for (uint32_t i = 0; i < size && bytes[i]; ++i)
            text += (bytes[i] == '\n' || bytes[i] == '\r') ? ' ' : bytes[i];
        std::fprintf(out, "%u\t%s\n", kind, text.c_str());
        std::fflush(out);
        return 1;
    }
};

} // namespace

int main(int argc, char** argv)
{
    CTraceViewer viewer;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            viewer.out = std::fopen(argv[++i], "a");
            if (!viewer.out) {
                std::perror("zarn-trace: --out");
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--hang-ms") && i + 1 < argc) {
            viewer.hangMs = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: zarn-trace [--out FILE] [--hang-ms N]\n");
            return 2;
        }
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    auto window = CIpcWindow::Register(kTraceWindowClass, kTraceWindowTitle, &viewer);
    if (!window) {
        std::fprintf(stderr, "zarn-trace: cannot register the trace window\n");
        return 1;
    }
    while (!g_stop) window->DispatchAll(100);
    return 0;
}
