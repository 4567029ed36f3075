// A re-entrant tokenizer in the manner of strtok_r.
#pragma once

// Returns the next token of text (or, with a null text, of the rest kept in *position), skipping
// leading characters of delimiters. The delimiter that ends the token is overwritten with a zero
// byte and *position points behind it (or at the terminating zero). When no token is left, *position
// becomes null and the result is null; so do later calls that continue from it.
char* TokenizeString(char* text, const char* delimiters, char** position);
