// A private installation of the real program for the system tests, in a temporary folder: a copy
// of the program in bin/ beside the built libraries (so that its own folder is bin/), the data
// folder it runs in with the generated installation linked in, a runtime folder (mode 0700) for
// its local windows, and the environment that keeps every file of the run inside the folder.
// The stand-in lobby and server start from here too.
#pragma once

#include "ChildProcess.h"
#include "TempFolder.h"

#include <map>
#include <string>
#include <vector>

namespace ztest {

class ProgramInstall {
public:
    enum class Data { TilePacks, Everything };

    // Makes the folder "<temporary folder>/<prefix>XXXXXX" and the installation in it, with the
    // client library at clientLibrary; Data::TilePacks links only the tile packs, which the
    // start-up builds first, Data::Everything the whole generated installation (pictures,
    // scripts, texts and sounds).
    bool Make(const std::string& prefix, const std::string& clientLibrary, Data data);

    // The built client library.
    static std::string RealClient();

    // Starts the stand-in server on a port of its choice with the options given after
    // "--port 0"; the port, or 0 when it did not come up.
    int StartServer(ChildProcess& server, const std::vector<std::string>& options);
    // Starts the stand-in lobby with a join session towards the port; false when its window did
    // not come up. The lobby logs to lobby.txt.
    bool StartLobby(ChildProcess& lobby, int port);
    // The environment of the program on the headless backend playing the script file: every box
    // goes to boxes.txt.
    std::map<std::string, std::string> HeadlessEnv(const std::string& scriptPath) const;
    // Starts the program (without a command line, so it asks the lobby) with that environment;
    // its stderr goes to errorPath when one is given.
    bool StartProgram(ChildProcess& program, const std::map<std::string, std::string>& env,
                      const std::string& errorPath = "");

    // A file of the folder, written or read whole.
    void Write(const std::string& name, const std::string& text) const;
    std::string Read(const std::string& name) const;
    std::string Path(const std::string& name) const { return tmp.Path() + "/" + name; }
    // The program's error file.
    std::string ErrorFile() const;

    TempFolder tmp;
    std::string bin, data, runtime;
    // The environment every child gets.
    std::map<std::string, std::string> env;
};

} // namespace ztest
