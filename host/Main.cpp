// The program's entry: the command line as one text (the words after the program name, joined by
// blanks), then the start-up, the main loop and the shut-down. A failure that nothing handled ends
// the process with status 1 after its line in the error file.
#include "foundation/ErrorLog.h"
#include "host/WinMain.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    try {
        return WinMain(nullptr, nullptr, commandLine.c_str(), 0);
    } catch (...) {
        // WinMain has written the failure to the error file.
        std::fprintf(stderr, "Tilmora: ended by an unhandled failure (see ErrMsg.TXT)\n");
        return 1;
    }
}
