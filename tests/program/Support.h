// Helpers of the program's tests: temporary folders and running the program as a child process.
#pragma once

#include <map>
#include <string>
#include <vector>

// A folder under the system's temporary folder, removed with everything in it at the end.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

struct RUN_RESULT {
    int status = -1; // exit status, or -1 when killed (time-out) or not started
    bool timedOut = false;
};

// Runs argv[0] with the arguments, in the folder given, with the environment of this process
// changed by env (an empty value removes the variable); killed after timeoutMs.
RUN_RESULT RunProcess(const std::vector<std::string>& argv, const std::string& folder,
                      const std::map<std::string, std::string>& env, int timeoutMs);
