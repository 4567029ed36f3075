// Settings of the resource library, each an environment variable first, then a line
// "Name=value" of the per-user file "$XDG_CONFIG_HOME/tilmora/platform.conf" (else
// "~/.config/tilmora/platform.conf"):
//   TILMORA_PLATFORM_DIR / Path          the platform folder, the last place libraries are looked for
//   TILMORA_PORTRAIT_DIR / PortraitPath  the lobby's portrait folder: the only folder whose files a
//                                        portrait answer may have deleted (default
//                                        "$XDG_CACHE_HOME/tilmora/portraits", else
//                                        "~/.cache/tilmora/portraits")
#pragma once

#include <string>

// The value of a setting, or "" when neither the variable nor the file sets it.
std::string VekResSetting(const char* env_name, const char* file_key);
std::string PlatformFolderSetting();
std::string PortraitFolder();
