// The standard decimal conversions of the program, with the results a 32-bit long gives, and the
// message-field readers behind service slots 137 to 141.
#pragma once

#include <cstdint>

// Leading white space, an optional sign, the digits up to the first non-digit; 0 when no digit
// comes first. The value saturates at the 32-bit limits, as a 32-bit long does.
int32_t DecimalToInt32(const char* pszText);
// The standard conversion to double in the "C" locale (the user's locale never changes the
// decimal point); 0.0 when no number comes first.
double DecimalToDouble(const char* pszText);
// A double as a 32-bit float; values beyond the float range become infinities.
float DoubleToFloat(double dValue);

// 1 when the two bytes form a Big5 double-byte character (lead 0x81-0xFE, trail 0x40-0x7E or
// 0xA1-0xFE).
inline int IsBig5Pair(unsigned char byLead, unsigned char byTrail)
{
    return byLead >= 0x81 && byLead <= 0xFE &&
           ((byTrail >= 0x40 && byTrail <= 0x7E) || (byTrail >= 0xA1 && byTrail <= 0xFE));
}

// The readers themselves (the slots add only their guard). A field ends at one blank (0x20),
// consumed and not stored, or when the budget is used up; a zero byte is part of the field.
int32_t PopInt32_(char** ppCursor, int nBudget);
uint8_t PopUint8_(char** ppCursor, int nBudget);
int16_t PopInt16_(char** ppCursor, int nBudget);
float PopFloat_(char** ppCursor, int nBudget);
// Stores at most nOutSize - 1 (and at most 4095) characters, never half of a double-byte
// character; the rest of a longer field stays for the next call.
int PopString_(char** ppCursor, int nBudget, char* pszOut, int nOutSize);
