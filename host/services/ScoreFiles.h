// Score templates (four files of "KEY value" lines, one per scoring item, in item order) and the
// active game score (the first line of ".\resource\gamedetail.scr": the leading value, then the item
// values).
#pragma once

#include "platform/TextCodec.h"

namespace scores {

// The scoring items, in the order of every template and every values array.
constexpr int kItemCount = 78;
extern const char* const kItemKeys[kItemCount];

// Template file base names by index 0 to 3 (extension "txt", common data folder).
extern const char* const kTemplateNames[4];

// Reads count values (at most kItemCount) by position from a template's text, each line a word and a
// decimal number; the key is not compared. Positions after the end of the text, or after a line
// without a number, receive the last number read; before any number was read they stay untouched.
void ReadTemplate(const CTextUnits& text, int* pnValues, int nCount);

// Splits the first line (up to CR, LF or the end) at blanks and tabs: the first token's number to
// the leading value, up to *pnCount following ones to the array; *pnCount becomes the number stored.
// False when the line has no token.
bool ReadGameScore(const CTextUnits& text, int* pnLeading, int* pnValues, int* pnCount);

} // namespace scores
