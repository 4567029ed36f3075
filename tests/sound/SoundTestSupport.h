// Wave files and a scratch folder for the sound tests.
#pragma once

#include "support/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

// The header fields the loader reads, and the sample bytes after the header.
struct WaveFormat {
    uint16_t channels = 1;
    uint32_t rate = 1000;
    uint16_t bits = 16;
    uint16_t blockAlign = 2;
    uint32_t dataSize = 0;     // written into the header as it stands
    std::vector<uint8_t> data; // bytes written after the header
};

// A canonical 44-byte header (RIFF, "fmt " PCM, "data") with the given fields.
std::vector<uint8_t> WaveBytes(const WaveFormat& format);
// 16-bit mono samples as a wave file of rate 1000.
WaveFormat Mono16(const std::vector<int16_t>& samples, uint32_t rate = 1000);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// A fresh folder per test, made the current folder; the error file lives in it.
class ScratchFolder : public ztest::TempFolder {
public:
    ScratchFolder();
    std::string ErrorLog() const;
};
