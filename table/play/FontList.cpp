/*
 * Creates fonts through the service and remembers each one, so that all can be given back
 * together. The list holds the pointers only.
 */
#include "table/play/FontList.h"

#include "foundation/LogForward.h"
#include "foundation/TextException.h"
#include "gui/Gui.h"
#include "interfaces/MJService.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<tFont>& Fonts()
{
    // Built on first use, so the list exists whenever a font is asked for, even during start-up.
    static std::vector<tFont> fonts;
    return fonts;
}

CMJService* Service()
{
    CMJService* pService = nullptr;
    guiQueryService(&pService);
    return pService;
}

} // namespace

tFont ZarnCreatePointFont(const char* pszFace, int32_t nTenthsOfPoint)
{
    ZGUARD_BEGIN
    CMJService* pService = Service();
    if (!pService) return nullptr;
    tFont pFont = pService->CreatePointFont_(nTenthsOfPoint, pszFace);
    if (pFont) Fonts().push_back(pFont);
    return pFont;
    ZGUARD_END(ClientLogPrintf, "CreatePointFont_(%d, %s)", nTenthsOfPoint,
               pszFace ? pszFace : "NULL")
}

int32_t ZarnDeleteFont(tFont pFont)
{
    ZGUARD_BEGIN
    auto& fonts = Fonts();
    auto it = std::find(fonts.begin(), fonts.end(), pFont);
    if (!pFont || it == fonts.end()) return 0;
    // Unlisted before the service is asked. ReleaseFontList relies on this: its loop ends even if
    // the service is gone or refuses the font.
    fonts.erase(it);
    CMJService* pService = Service();
    return pService ? pService->ReleaseFont(pFont) : 0;
    ZGUARD_END(ClientLogPrintf, "DeleteFont(%p)", static_cast<void*>(pFont))
}

void ReleaseFontList()
{
    while (!Fonts().empty()) ZarnDeleteFont(Fonts().back());
}

int32_t GetFontListCount() { return static_cast<int32_t>(Fonts().size()); }
