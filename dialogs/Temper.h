// The temper page's state and its icon routine.
#pragma once

#include <cstdint>

class CGObject;

// The index of the temper entry shown in the first place.
extern int32_t g_nFirstTemperIndexInOnePage;
// The page's one tool tip while it is open.
extern CGObject* g_pTemperToolTip;
// Fills the eight places with the entries of the page.
void UpdateTemperIcon(CGObject* pDialog);
