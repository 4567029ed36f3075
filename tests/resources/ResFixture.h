// Library folders written for one test: bitmaps whose width tells which library answered and
// whose one colour tells which number, and text tables.
#pragma once

#include "support/TempFolder.h"

#include <cstdint>
#include <string>

// A fresh folder "vekres-<tag>-XXXXXX" below the system's temporary folder, removed again by
// RemoveTree.
std::string MakeTempFolder(const char* tag);
using ztest::RemoveTree;
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// A 24-bit bitmap file of `width` x 1 pixels, every pixel `rgb`.
std::string BmpBytes(int width, uint32_t rgb);

// One library folder "<folder>/<name>.res".
class LibFolder {
public:
    LibFolder(const std::string& folder, const std::string& name);
    // bitmap/NUMBER.bmp, `tag` pixels wide, coloured with its own number.
    LibFolder& Bmp(int number, int tag = 1);
    LibFolder& NamedBmp(const std::string& name, int tag = 1, const char* sub = "bitmap");
    LibFolder& Str(int number, const std::string& utf8);
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_strings;
};
