/*
 * Answers portrait requests for the lobby: the command line picks a mode once, and each matching
 * posted message then publishes one entry through the resource library. The mode decides whether
 * that entry carries a character code or the path of a freshly copied bitmap, or whether nothing
 * is published.
 */
#include "peers/lobby/Portraits.h"

#include "resources/VekRes.h"
#include "resources/VekResSettings.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

bool CLobbyPortraits::SetOption(const std::string& option, const char* value)
{
    std::string v = value ? value : "";
    if (option == "--portrait-count") {
        m_count = std::atoi(v.c_str());
        return m_count >= 0;
    }
    if (v == "none") {
        m_mode = "none";
        return true;
    }
    if (v.rfind("char:", 0) == 0) {
        m_mode = "char";
        // strtoul yields 0 when no digits follow, so "char:" and "char:x" are refused below, while
        // "char:205" stores 205.
        m_charCode = static_cast<uint32_t>(std::strtoul(v.c_str() + 5, nullptr, 10));
        return m_charCode != 0;
    }
    if (v.rfind("bmp:", 0) == 0) {
        m_mode = "bmp";
        m_fixture = v.substr(4);
        return !m_fixture.empty();
    }
    return false;
}

void CLobbyPortraits::OnPost(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message != LM_USERHEAD_REQUEST || m_mode == "none") return;
    uint32_t user = static_cast<uint32_t>(wParam);
    std::string path;
    if (m_mode == "bmp") {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path folder = PortraitFolder();
        fs::create_directories(folder, ec);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
        // User, process id and a growing serial give each answer its own file, since the last
        // reader deletes it: u7-4242-1.bmp, then u7-4242-2.bmp.
        fs::path file = folder / ("u" + std::to_string(user) + "-" + std::to_string(getpid()) +
                                  "-" + std::to_string(++m_serial) + ".bmp");
        // A failed copy publishes nothing, so the request stays unanswered.
        if (!fs::copy_file(m_fixture, file, fs::copy_options::overwrite_existing, ec)) return;
        path = file.string();
    }
    VekResGuard guard;
    TheVekRes().PostBitmap(user, m_mode == "char" ? m_charCode : 0,
                           path.empty() ? nullptr : path.c_str(), m_count);
}
