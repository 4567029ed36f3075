// The score-template reader and the game-score line reader over arbitrary file contents.
#include "host/services/ScoreFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTextUnits text;
    text.Assign(std::string(reinterpret_cast<const char*>(data), size));
    int values[82];
    scores::ReadTemplate(text, values, 82);
    int leading = 0;
    int count = 82;
    scores::ReadGameScore(text, &leading, values, &count);
    if (count < 0 || count > 82) __builtin_trap();
    return 0;
}
