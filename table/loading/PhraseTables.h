// The phrase text tables: the numbered text of each phrase code, and the texts of the phrases
// of the speech rows (-1 where a row has none). Filled when the table has loaded.
#pragma once

#include <cstdint>

inline constexpr int32_t PHRASE_TEXT_COUNT = 128;
inline constexpr int32_t PHRASE_TABLE2_ROWS = 8;
inline constexpr int32_t PHRASE_TABLE2_COLUMNS = 59;

extern int32_t g_nPhraseTextID[PHRASE_TEXT_COUNT];
extern int32_t g_nPhraseTextIDTable2[PHRASE_TABLE2_ROWS][PHRASE_TABLE2_COLUMNS];

void FillPhraseTextTables();
