// System paths on Linux. The system writes Windows paths (".\Data\Regular\config.ini",
// "C:\ErrMsg.TXT"); ResolvePath turns one into the path to open here:
//  - every backslash becomes a slash (a Big5 trail byte 0x5C is part of its character and stays);
//  - "C:\" (either letter case) maps to the per-user folder DriveCFolder();
//  - relative paths stay relative to the current folder;
//  - a component that does not exist as written is matched against its folder's entries without
//    regard to ASCII letter case (Big5 characters compare exactly); when nothing matches it stays as
//    written, so that a file can be created under that name.
#pragma once

#include <string>
#include <string_view>

std::string ResolvePath(std::string_view path);

// Only the slash conversion and the "C:\" mapping, without looking at the file system.
std::string ToNativeSeparators(std::string_view path);

// Equal without regard to ASCII letter case; bytes of Big5 characters compare exactly.
bool EqualNoCaseBig5(std::string_view a, std::string_view b);
