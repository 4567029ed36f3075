// The client's list of the fonts it asked the service for: every font the widgets use comes
// through it, and the game object's release gives back whatever is still listed.
#pragma once

#include "interfaces/Types.h"

#include <cstdint>

// A font of the service appended to the list; none (no service, or the service has none) is
// returned as none and not listed.
tFont ZarnCreatePointFont(const char* pszFace, int32_t nTenthsOfPoint);
// A listed font is unlisted and released through the service: the service's answer. A font not
// in the list: 0, nothing happens.
int32_t ZarnDeleteFont(tFont pFont);
// Every listed font released; the list is empty afterwards.
void ReleaseFontList();
int32_t GetFontListCount();
