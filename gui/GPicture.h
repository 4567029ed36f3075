// Helpers the widgets share for pictures kept behind handles.
#pragma once

#include "foundation/Handle.h"
#include "interfaces/Types.h"

#include <cstdint>

class CMJService;

namespace gpicture {

// The service, or null.
CMJService* Service();
// The picture bound to the handle, or null when the handle has none.
tGraphic HandlePicture(const Handle__& hPicture);
// Binds a non-null picture to a new handle freed by the service's free routine. An empty handle
// when the picture is null or the binding fails (a picture that could not be bound is freed at
// once).
Handle__ BindPicture(tGraphic pPicture);
// Renders the text with TextToGraphic (text, font, colour 1, colour 2, 1, alignment) and binds
// the picture as BindPicture does. An empty handle when there is no service, no picture or the
// binding fails.
Handle__ RenderTextPicture(const char* pszText, tFont pFont, uint16_t wColor1, uint16_t wColor2,
                           int32_t nAlignment = 0);
// Releases a valid handle and empties it.
void DropPicture(Handle__& hPicture);

} // namespace gpicture
