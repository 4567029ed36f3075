// Numbered texts that are used as printf formats. The texts are installation data, so a text is
// only ever formatted after its conversions have been checked against the arguments it is given:
// a signature names them in order ('d' a 32-bit number, 's' a text). A text with other or more or
// fewer conversions, a width or precision taken from the arguments, or "%n" is treated as
// missing: the caller gets an empty result and one log line names the text.
#pragma once

#include <cstdint>
#include <string>

class CMJService;

// 1 when every conversion of the format matches the signature, in order and number.
int32_t FormatMatches(const char* pszFormat, const char* pszSignature);

// Numbered text nID filled with the arguments into the sized buffer. 1 when it was written; 0
// (the buffer emptied) when the text is missing or does not match the signature, which is then
// logged as "numbered text %d does not match its arguments (%s)".
int32_t FormatNumberedText(CMJService* pService, int32_t nID, const char* pszSignature,
                           char* pszBuffer, int32_t nSize, ...);
