// Temporary folders of the tests, below the system's temporary folder, and whole-file reads.
#pragma once

#include <string>

namespace ztest {

// A fresh folder "<temporary folder>/<prefix>XXXXXX" (private to the user), or "" when none can
// be made. A prefix that is an absolute path stands as it is ("/tmp/name-" stays in /tmp whatever
// TMPDIR says).
std::string MakeTempFolder(const std::string& prefix);
// Removes a folder and everything below it; "" and failures are ignored.
void RemoveTree(const std::string& path);
// The whole content of a file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// A folder of one test, removed again by Remove() or at the latest when the object goes. While
// entered it is the current folder; leaving goes back to the one current before.
class TempFolder {
public:
    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { Remove(); }

    // Makes the folder (see MakeTempFolder); false when it cannot be made.
    bool Make(const std::string& prefix);
    // Makes the folder and makes it the current folder.
    bool MakeAndEnter(const std::string& prefix);
    // Goes back to the former current folder when entered, then removes the folder.
    void Remove();

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previous; // the current folder before entering; "" when not entered
};

} // namespace ztest
