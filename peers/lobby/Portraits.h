// The stand-in lobby's side of the shared portrait list: on a portrait request (message 2022,
// the user id and the mode) it publishes the user's portrait through the resource library.
//   --portrait none          never answer (the game's request times out)
//   --portrait char:CODE     answer with a character code a * 100 + b (used for current portraits)
//   --portrait bmp:FILE      answer with a copy of FILE put in the portrait folder (the last
//                            reader deletes it)
//   --portrait-count N       readers beyond the first that the entry serves (default 0)
#pragma once

#include <cstdint>
#include <string>

class CLobbyPortraits {
public:
    // Takes one of the options above; false when the value is not understood.
    bool SetOption(const std::string& option, const char* value);
    // Publishes the answer to one posted message when it is a portrait request.
    void OnPost(uint32_t message, uintptr_t wParam, intptr_t lParam);

private:
    std::string m_mode = "char";
    uint32_t m_charCode = 100;
    std::string m_fixture;
    int m_count = 0;
    unsigned m_serial = 0;
};
