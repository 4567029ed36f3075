/*
 * Builds wave files in memory and gives the sound tests a folder to keep them in. Samples become a
 * WaveFormat, WaveBytes lays that out behind a header, and WriteFile stores the result; relative
 * paths land in the folder that ScratchFolder has entered. The same folder receives the error log
 * that ErrorLog reads back.
 */
#include "sound/SoundTestSupport.h"

#include "support/ErrorFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v)
{
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

// Low byte first: 0x01020304 is stored as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}

} // namespace

std::vector<uint8_t> WaveBytes(const WaveFormat& format)
{
    std::vector<uint8_t> out(44, 0);
    std::memcpy(&out[0], "RIFF", 4);
    // This size follows the bytes really present, while the one at offset 40 is taken from
    // dataSize and may disagree on purpose.
    Put32(out, 4, uint32_t(36 + format.data.size()));
    std::memcpy(&out[8], "WAVEfmt ", 8);
    Put32(out, 16, 16);
    Put16(out, 20, 1);
    Put16(out, 22, format.channels);
    Put32(out, 24, format.rate);
    Put32(out, 28, format.rate * format.blockAlign);
    Put16(out, 32, format.blockAlign);
    Put16(out, 34, format.bits);
    std::memcpy(&out[36], "data", 4);
    Put32(out, 40, format.dataSize);
    out.resize(44 + format.data.size());
    if (!format.data.empty()) std::memcpy(out.data() + 44, format.data.data(), format.data.size());
    return out;
}

WaveFormat Mono16(const std::vector<int16_t>& samples, uint32_t rate)
{
    WaveFormat format;
    format.rate = rate;
    format.data.resize(samples.size() * 2);
    std::memcpy(format.data.data(), samples.data(), format.data.size());
    format.dataSize = uint32_t(format.data.size());
    return format;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

ScratchFolder::ScratchFolder()
{
    // The error file is set only after this succeeds, since Path() has to name the new folder.
    if (!MakeAndEnter("/tmp/zarn-sound-")) throw std::runtime_error("no scratch folder");
    ztest::UseErrorFileIn(Path());
}

std::string ScratchFolder::ErrorLog() const
{
    return ztest::ReadWholeFile(ztest::ErrorFileIn(Path()));
}
