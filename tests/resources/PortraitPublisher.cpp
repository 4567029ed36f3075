// Plays the lobby's side of the shared portrait list in a process of its own. Reads commands
// from its input, one a line, and answers each with "ok":
//   post ID CODE PATH COUNT   publishes an entry (PATH "-" for none)
// Ends at the end of its input.
#include "resources/VekRes.h"

#include <cstdio>
#include <cstring>

int main()
{
    char line[1024];
    while (std::fgets(line, sizeof line, stdin)) {
        unsigned id = 0, code = 0;
        int count = 0;
        char path[512] = {};
        if (std::sscanf(line, "post %u %u %511s %d", &id, &code, path, &count) == 4) {
            VekResGuard guard;
            TheVekRes().PostBitmap(id, code, std::strcmp(path, "-") == 0 ? nullptr : path, count);
        }
        std::printf("ok\n");
        std::fflush(stdout);
    }
    return 0;
}
