// Folders by native path: their entries, and making one.
#pragma once

#include <string>
#include <vector>

// The names of a folder's entries ("." and ".." left out), in the order the system gives them;
// false when the folder cannot be read.
bool ListFolder(const std::string& nativePath, std::vector<std::string>& names);
// Makes a folder with the mode given (less the umask); false when it could not be made (errno
// says why).
bool MakeFolder(const std::string& nativePath, unsigned mode);
