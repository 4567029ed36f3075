// The game-option string the stand-in lobby answers with: every list in its list form, four score
// rules, 82 option entries and one bonus unit.
#pragma once

#include <string>

inline std::string SampleGameOptions()
{
    std::string options =
        "0  1 2 0 1  1 100 1000 200 2000 100 200  1 2 1 2  0 0  1 5 30  1 3 3 4 5  2 1  1 2 1 0 "
        "1 MyTable  1 2 0 1  1 2 0 1  1 2 0 1  1 2 0 1 "
        "1 4 0 1 2 3 82";
    for (int i = 0; i < 82; ++i)
        options += " 0 1";
    options += "  0 0 0 0  1 0 1 1";
    return options;
}
