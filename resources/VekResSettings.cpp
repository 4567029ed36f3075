/*
 * Looks each setting up afresh on every call and keeps nothing between calls; an empty result
 * means unset, which PortraitFolder alone replaces with a default.
 */
#include "resources/VekResSettings.h"

#include "platform/ResourceLibrary.h"

#include <cstdlib>

namespace {

std::string HomeFolder(const char* xdg, const char* fallback)
{
    const char* v = std::getenv(xdg);
    // A relative or empty value is passed over; with HOME unset too, the result starts at the
    // root, as in "/.config".
    if (v && *v == '/') return v;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + fallback;
}

} // namespace

std::string VekResSetting(const char* env_name, const char* file_key)
{
    const char* v = std::getenv(env_name);
    if (v && *v) return v;
    std::string text;
    std::string file = HomeFolder("XDG_CONFIG_HOME", "/.config") + "/tilmora/platform.conf";
    if (!reslib::ReadRegularFile(file, 1u << 16, &text)) return "";
    std::string key = std::string(file_key) + "=";
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline still counts; pos then passes the size and ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Matching from the line's start keeps "Path=" from hitting "PortraitPath=/x"; the first
        // match wins, even when empty, and spaces stay in the value.
        if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    }
    return "";
}

std::string PlatformFolderSetting() { return VekResSetting("TILMORA_PLATFORM_DIR", "Path"); }

std::string PortraitFolder()
{
    std::string folder = VekResSetting("TILMORA_PORTRAIT_DIR", "PortraitPath");
    if (!folder.empty()) return folder;
    return HomeFolder("XDG_CACHE_HOME", "/.cache") + "/tilmora/portraits";
}
