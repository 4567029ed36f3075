/*
 * Writes the throwaway files that the resource tests load. WriteFile creates the missing folders
 * above a file, and the LibFolder methods build on it, with BmpBytes supplying the pictures. Each
 * of them returns the folder object, so calls can be chained.
 */
#include "ResFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

std::string MakeTempFolder(const char* tag)
{
    return ztest::MakeTempFolder(std::string("vekres-") + tag + "-");
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Uses lstat, so a link counts as existing even if its target is gone.
bool FileExists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

static void Put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
static void Put16(std::string& s, uint16_t v)
{
    s += char(v & 0xFF);
    s += char(v >> 8);
}

std::string BmpBytes(int width, uint32_t rgb)
{
    // Rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and are stored as 12.
    uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
    std::string s = "BM";
    Put32(s, 54 + stride);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, uint32_t(width));
    Put32(s, 1);
    Put16(s, 1);
    Put16(s, 24);
    // Six zero words complete the 40-byte information header.
    for (int i = 0; i < 6; ++i) Put32(s, 0);
    std::string row;
    for (int x = 0; x < width; ++x) {
        row += char(rgb & 0xFF);
        row += char((rgb >> 8) & 0xFF);
        row += char((rgb >> 16) & 0xFF);
    }
    row.resize(stride, '\0');
    return s + row;
}

LibFolder::LibFolder(const std::string& folder, const std::string& name)
    : m_path(folder + "/" + name + ".res")
{
    std::filesystem::create_directories(m_path);
}

LibFolder& LibFolder::Bmp(int number, int tag)
{
    WriteFile(m_path + "/bitmap/" + std::to_string(number) + ".bmp",
              BmpBytes(tag, uint32_t(number)));
    return *this;
}

LibFolder& LibFolder::NamedBmp(const std::string& name, int tag, const char* sub)
{
    WriteFile(m_path + "/" + sub + "/" + name + ".bmp", BmpBytes(tag, 0x123456));
    return *this;
}

// Rewrites the whole table on each call from the lines gathered so far.
LibFolder& LibFolder::Str(int number, const std::string& utf8)
{
    m_strings += std::to_string(number) + "\t" + utf8 + "\n";
    WriteFile(m_path + "/strings.txt", m_strings);
    return *this;
}
