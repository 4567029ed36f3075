// Initialisation files ("[section]" lines and "key=value" lines), with the profile-string rules the
// settings rely on: section and key names compare without regard to ASCII letter case; the first
// matching section and key win; blanks around names and values are dropped and one pair of
// enclosing quotes is removed from a value; a missing file, section or key reads as the default;
// a write creates the file (not its folder), the section and the key, replaces the first such key
// in place and keeps every other line as it was. Nothing is cached: every call reads the file.
#pragma once

#include <string>
#include <string_view>

// The value of key in section of an ini text; false when the section or the key is missing.
bool IniFind(std::string_view text, std::string_view section, std::string_view key,
             std::string& value);
// The ini text with key of section set to value.
std::string IniSet(std::string_view text, std::string_view section, std::string_view key,
                   std::string_view value);

// Copies the value (or the default, its trailing blanks removed) into buffer, at most size - 1
// characters and a zero; returns the number of characters copied (0 for a size below 1).
int GetIniString(const char* section, const char* key, const char* def, char* buffer, int size,
                 const char* path);
// The value read as a decimal integer (leading blanks, a sign, digits up to the first other
// character); the default when the key is missing or its value empty.
int GetIniInt(const char* section, const char* key, int def, const char* path);
// Writes key=value into section; 1 when written, 0 when the file cannot be written (or an argument
// is null).
int WriteIniString(const char* section, const char* key, const char* value, const char* path);
