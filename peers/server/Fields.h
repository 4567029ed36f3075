// The fields of a client line: words between single blanks (two blanks make an empty field).
#pragma once

#include <string>
#include <vector>

std::vector<std::string> SplitFields(const std::string& line);
// A decimal number as the client writes one (an optional minus, then digits, 32 bits).
bool ParseInt(const std::string& text, int* pValue);
// The code of a "103 <code> ..." line, or -1 for any other line.
int CodeOf(const std::vector<std::string>& fields);
// " v1 v2 ...": each value behind a blank, as the server's lines carry them.
std::string Numbers(const std::vector<int>& values);
