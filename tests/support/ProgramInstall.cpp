/*
 * Builds a throwaway installation and starts the processes that use it. Make lays out the folders,
 * links the built files and fills env, and has to succeed before anything else here is used, since
 * the start methods pass env on and the file methods resolve names below the same folder. A server
 * comes first when there is one, because its port goes to StartLobby, and the program then finds
 * the lobby through the shared runtime folder.
 */
#include "ProgramInstall.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace ztest {

std::string ProgramInstall::RealClient() { return std::string(ZARN_BIN_DIR) + "/libZarnClient.so"; }

bool ProgramInstall::Make(const std::string& prefix, const std::string& clientLibrary, Data what)
{
    if (!tmp.Make(prefix)) return false;
    bin = tmp.Path() + "/bin";
    data = tmp.Path() + "/root/data";
    runtime = tmp.Path() + "/runtime";
    std::error_code error;
    for (const std::string& d : {bin, data, runtime, tmp.Path() + "/c"})
        if (!fs::create_directories(d, error)) return false;
    // Set explicitly because create_directories leaves the mode to the process's umask.
    chmod(runtime.c_str(), 0700);
    fs::copy_file(std::string(ZARN_BIN_DIR) + "/Tilmora", bin + "/Tilmora", error);
    if (error) return false;
    // These links and the ones below use the overload without an error code, so a failure throws
    // filesystem_error instead of making Make return false.
    for (const char* lib : {"libRovask.so", "libVekRes.so", "libQuelbe.so"})
        fs::create_symlink(std::string(ZARN_BIN_DIR) + "/" + lib, bin + "/" + lib);
    fs::create_symlink(clientLibrary, bin + "/libZarnClient.so");
    const fs::path generated = fs::path(ZARN_BUILD_DIR) / "data";
    for (const char* folder :
         {"Data/Regular", "Data/ChineseTrad", "Sound/Regular", "Sound/ChineseTrad"}) {
        if (what == Data::TilePacks && std::string(folder) != "Data/Regular") continue;
        fs::create_directories(data + "/" + folder);
        for (const auto& entry : fs::directory_iterator(generated / folder)) {
            const std::string name = entry.path().filename().string();
            // For tile packs, "a.zmx" and "a_zmx.txt" pass, while "a.txt" is skipped.
            if (what == Data::TilePacks && !name.ends_with(".zmx") && !name.ends_with("_zmx.txt"))
                continue;
            fs::create_symlink(entry.path(), data + "/" + folder + "/" + name);
        }
    }
    env = {
        {"TILMORA_RUNTIME_DIR", runtime},
        {"TILMORA_SHM_SCOPE", ZARN_SHM_TAG + fs::path(tmp.Path()).filename().string()},
        {"TILMORA_C_DRIVE", tmp.Path() + "/c"},
        {"TILMORA_LIBRARY_PATH", ""},
        {"TILMORA_FRAME_KEY_PLUS", ""},
        {"TILMORA_FRAME_KEY_MINUS", ""},
    };
    return true;
}

int ProgramInstall::StartServer(ChildProcess& server, const std::vector<std::string>& options)
{
    std::vector<std::string> argv = {std::string(ZARN_BIN_DIR) + "/tilmora-server", "--port", "0"};
    argv.insert(argv.end(), options.begin(), options.end());
    if (!server.Start(argv, tmp.Path(), env, true)) return 0;
    std::string line;
    // The server must announce itself within five seconds. "PORT 4711" is parsed from offset 5 and
    // yields 4711.
    if (!server.ReadLine(&line, 5000) || !line.starts_with("PORT ")) return 0;
    return std::atoi(line.c_str() + 5);
}

bool ProgramInstall::StartLobby(ChildProcess& lobby, int port)
{
    if (!lobby.Start({std::string(ZARN_BIN_DIR) + "/zarn-lobby", "--session", "join", "--account",
                      "player07", "--nickname", "Nick07", "--server",
                      "127.0.0.1:" + std::to_string(port), "--servcode", "SC7788", "--log",
                      Path("lobby.txt")},
                     tmp.Path(), env))
        return false;
    const auto start = SteadyClock::now();
    // Polls every 10 ms until the lobby's entry shows up in the runtime folder. An entry left by
    // an earlier lobby would match too, so use a fresh installation for each lobby.
    while (MsSince(start) < 5000) {
        for (const auto& entry : fs::directory_iterator(runtime))
            if (entry.path().filename().string().starts_with("DAZEVadi-")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::map<std::string, std::string> ProgramInstall::HeadlessEnv(const std::string& scriptPath) const
{
    // Works on a copy, so the server and lobby keep the plain environment.
    std::map<std::string, std::string> programEnv = env;
    programEnv["TILMORA_BACKEND"] = "headless";
    programEnv["TILMORA_HEADLESS_SCRIPT"] = scriptPath;
    programEnv["TILMORA_MESSAGEBOX_LOG"] = Path("boxes.txt");
    programEnv["SDL_AUDIODRIVER"] = "dummy";
    return programEnv;
}

bool ProgramInstall::StartProgram(ChildProcess& program,
                                  const std::map<std::string, std::string>& programEnv,
                                  const std::string& errorPath)
{
    return program.Start({bin + "/Tilmora"}, data, programEnv, false, errorPath);
}

void ProgramInstall::Write(const std::string& name, const std::string& text) const
{
    std::ofstream(Path(name), std::ios::binary) << text;
}

std::string ProgramInstall::Read(const std::string& name) const
{
    return ReadWholeFile(Path(name));
}

// The program runs in the data folder, which is why its error file is found there.
std::string ProgramInstall::ErrorFile() const { return ReadWholeFile(data + "/ErrMsg.TXT"); }

} // namespace ztest
