// Fonts, text measuring and drawing, and the Big5 character tests of the service.
#include "host/services/ServiceClientW32.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "graphics/Zmx.h"
#include "graphics/ZmxText.h"
#include "platform/TextBig5.h"
#include "platform/TextEngine.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// A font cell: the text engine's face, as the graphics engine's text renderers reach it.
struct FONT_CELL final : CZmxTextFont {
    // NewFontCell sets the face before it hands a cell out. The methods below still accept a cell
    // without one.
    std::shared_ptr<text::CTextFace> pFace;

    // A cell without a face measures every text as 0 by 0, so a caller gets defined numbers
    // instead of leftovers. In that branch either result pointer may be null.
    void Measure(const char* pszText, size_t nLength, int* pcx, int* pcy) const override
    {
        if (pFace) {
            pFace->Measure(pszText, nLength, pcx, pcy);
            return;
        }
        if (pcx) *pcx = 0;
        if (pcy) *pcy = 0;
    }
    void Draw(const char* pszText, size_t nLength, uint16_t* pPixels, int nPitch, int nWidth,
              int nHeight, int nX, int nY, uint16_t wColor) const override
    {
        if (pFace) pFace->Draw(pszText, nLength, pPixels, nPitch, nWidth, nHeight, nX, nY, wColor);
    }
};

namespace {

// Big5 names of the faces the system asks for.
constexpr const char kFixedMing[] = "\xB2\xD3\xA9\xFA\xC5\xE9";                // 細明體
constexpr const char kProportionalMing[] = "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9"; // 新細明體
// The system font (for a null font cell): the fixed-pitch Ming face at 12 points.
constexpr int kSystemFontTenths = 120;

const char* TrueFalse(int flag) { return flag ? "True" : "False"; }

// Pixels of a point size in tenths at the logical resolution, rounded to the nearest.
int PointPixels(int nTenthsOfPoint) { return (nTenthsOfPoint * text::kLogicalDpi + 360) / 720; }

// Takes over the caller's share of the face. A null face gives a null font, so the font makers can
// pass the result of Open straight in and a failed open reaches their caller as null.
FONT_CELL* NewFontCell(std::shared_ptr<text::CTextFace> face)
{
    if (!face) return nullptr;
    FONT_CELL* cell = new (std::nothrow) FONT_CELL();
    if (!cell) ThrowText("Memory allocate fail!");
    cell->pFace = std::move(face);
    return cell;
}

// The font is opened on the first call and kept for the rest of the run. A null result is kept
// too, so a face that could not be opened is not tried again. The cell is shared by all callers
// and must not be released by them.
const FONT_CELL* SystemFont()
{
    static const FONT_CELL* font = [] {
        auto face =
            text::CTextFace::Open(text::FamilyForFaceName("MingLIU"),
                                  PointPixels(kSystemFontTenths), 0, text::FaceHeight::kCharacter);
        return face ? NewFontCell(std::move(face)) : nullptr;
    }();
    return font;
}

// The bytes of a text the caller says are there, up to its terminating zero.
size_t TextBytes(const char* pszText, int nLength) { return strnlen(pszText, size_t(nLength)); }

} // namespace

// Chooses the renderer for the picture makers: the system font for a null font, the cell itself if
// it has a face, otherwise null. The system font can be null as well, so a caller has to expect
// null in both cases. The result is borrowed.
const CZmxTextFont* CServiceClientW32::TextFontOf(tFont pFont)
{
    if (!pFont) return SystemFont();
    return pFont->pFace ? pFont : nullptr;
}

// ---- fonts (slots 90, 91, 94) -------------------------------------------------------------------

tFont CServiceClientW32::CreateFont_(const char* pszFace, int nWidth, int nHeight)
{
    ZGUARD_BEGIN
    // Always the fixed-pitch Ming face, whatever face is asked for. A positive height is the
    // cell height, a negative one the character height; 0 is the system font's size.
    int height = nHeight;
    text::FaceHeight kind = text::FaceHeight::kCell;
    if (height <= 0) {
        // The sign picks the meaning and is then dropped: 20 asks for a cell of 20 pixels, -16 for
        // characters of 16 pixels.
        kind = text::FaceHeight::kCharacter;
        height = height < 0 ? -height : PointPixels(kSystemFontTenths);
    }
    // Only the size of the width counts, so -8 and 8 ask for the same face.
    return NewFontCell(text::CTextFace::Open(text::FamilyForFaceName(kFixedMing), height,
                                             nWidth < 0 ? -nWidth : nWidth, kind));
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::CreateFont_(%s, %d, %d)", LogText(pszFace),
               nWidth, nHeight)
}

// Unlike CreateFont_, a size of 0 is refused here and does not fall back to the system font's
// size.
tFont CServiceClientW32::CreatePointFont_(int nTenthsOfPoint, const char* pszFace)
{
    ZGUARD_BEGIN
    if (nTenthsOfPoint <= 0) return nullptr;
    // The comparison is exact, including case. The null test has to come first because strcmp
    // needs a real string; a null name gets the fixed-pitch face like every name other than
    // "Standard".
    const char* face =
        (pszFace && std::strcmp(pszFace, "Standard") == 0) ? kProportionalMing : "MingLIU";
    return NewFontCell(text::CTextFace::Open(text::FamilyForFaceName(face),
                                             PointPixels(nTenthsOfPoint), 0,
                                             text::FaceHeight::kCharacter));
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::CreatePointFont_(%d, %s)", nTenthsOfPoint,
               LogText(pszFace))
}

int CServiceClientW32::ReleaseFont(tFont pFont)
{
    if (!pFont) return 0;
    // This also drops the cell's share of the face, which is destroyed only when no other owner
    // holds it. The font must not be used or released again afterwards.
    delete pFont;
    return 1;
}

// ---- measuring and text pictures (slots 92, 93, 97) ----------------------------------------------

int CServiceClientW32::GetTextExtent(tFont pFont, const char* pszText, int nLength, int* pnWidth,
                                     int* pnHeight)
{
    // A null font is refused here and not replaced by the system font. When the result is 0 the
    // caller's width and height are left as they were.
    if (!pFont || !pFont->pFace || !pszText || nLength < 0) return 0;
    if (!pnWidth && !pnHeight) return 0;
    int cx = 0, cy = 0;
    // The length is an upper limit: "abc" with a length of 10 is measured as 3 bytes. Both sizes
    // go into locals first, so the caller may leave out one of the two pointers.
    pFont->Measure(pszText, TextBytes(pszText, nLength), &cx, &cy);
    if (pnWidth) *pnWidth = cx;
    if (pnHeight) *pnHeight = cy;
    return 1;
}

tGraphic CServiceClientW32::TextToGraphic(const char* pszText, tFont pFont, uint16_t wTextColor,
                                          uint16_t wBackColor, int bKey, int nNumber)
{
    ZGUARD_BEGIN
    if (!pszText || !*pszText) return nullptr;
    // The last argument is accepted and not used.
    ZMX_PICTURE* picture = TextToDib(pszText, TextFontOf(pFont), wTextColor, wBackColor, bKey);
    if (!picture) return nullptr;
    // A tGraphic is a heap cell that points to the picture, so the caller ends up owning two
    // allocations.
    ZMX_PICTURE** cell = new (std::nothrow) ZMX_PICTURE*(picture);
    if (!cell) {
        // No cell owns the picture yet, so it has to be freed before the throw leaves the method.
        FreeGraphic(picture);
        ThrowText("Memory allocate fail!");
    }
    return cell;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::TextToGraphic(%s, %p, %d, %d, %s, %d)",
               LogText(pszText), static_cast<void*>(pFont), wTextColor, wBackColor, TrueFalse(bKey),
               nNumber)
}

tGraphic CServiceClientW32::ToolTipGraphic(const char* pszText, tFont pFont, uint16_t wTextColor,
                                           uint16_t wBackColor, int bTransparent, int nAlign)
{
    ZGUARD_BEGIN
    if (!pszText || !*pszText) return nullptr;
    const CZmxTextFont* font = TextFontOf(pFont);
    if (!font) return nullptr;
    // Only the value 1 swaps the background for a key chosen from the text colour. Any other
    // non-zero value still makes a colour-key picture further down, with the caller's background
    // as its key.
    if (bTransparent == 1) wBackColor = ZmxTextKeyFor(wTextColor);

    // Lines end after their line feed, which stays part of the line (it takes no room).
    struct Line {
        size_t offset, length;
        int cx, cy;
    };
    std::vector<Line> lines;
    const size_t length = std::strlen(pszText);
    for (size_t start = 0; start < length;) {
        const char* feed =
            static_cast<const char*>(std::memchr(pszText + start, '\n', length - start));
        // "ab\ncd" gives the lines (0, 3) and (3, 2) as offset and length. A feed at the very end
        // adds no empty line after it.
        size_t end = feed ? size_t(feed - pszText) + 1 : length;
        lines.push_back({start, end - start, 0, 0});
        start = end;
    }
    int blankWidth = 0, blankHeight = 0;
    font->Measure(" ", 1, &blankWidth, &blankHeight);
    long widest = 0, total = 0;
    for (Line& line : lines) {
        font->Measure(pszText + line.offset, line.length, &line.cx, &line.cy);
        // A line that measures no height, such as a lone line feed, takes the height of a blank so
        // that it still moves the next line down.
        if (line.cy <= 0) line.cy = blankHeight;
        widest = std::max<long>(widest, line.cx);
        total += line.cy;
    }
    // The width is rounded up to a multiple of 4, then 3 pixels are added on each side: a widest
    // line of 50 gives 52 + 6 = 58.
    const long W = (widest + 3) / 4 * 4 + 6, H = total + 6;
    // Tested before the surface is allocated and before the sides are narrowed to 16 bits for the
    // picture.
    if (W > kZmxTextMaxSide || H > kZmxTextMaxSide) return nullptr;

    std::vector<uint16_t> surface(size_t(W) * size_t(H), wBackColor);
    int y = 3;
    for (const Line& line : lines) {
        // 1 centres, 2 aligns right, anything else aligns left. With W = 58 and a line of 30 the
        // start is 14, 25 or 3.
        int x = nAlign == 1 ? int(W / 2 - line.cx / 2) : nAlign == 2 ? int(W - line.cx - 3) : 3;
        font->Draw(pszText + line.offset, line.length, surface.data(), int(W) * 2, int(W), int(H),
                   x, y, wTextColor);
        y += line.cy;
    }
    // A one-pixel black frame along the four edges.
    for (long x = 0; x < W; ++x) surface[size_t(x)] = surface[size_t((H - 1) * W + x)] = 0;
    for (long row = 0; row < H; ++row)
        surface[size_t(row * W)] = surface[size_t(row * W + W - 1)] = 0;

    ZMX_PICTURE* picture = bTransparent ? AllocZmxColorKey(uint16_t(W), uint16_t(H))
                                        : AllocZmxPlain(uint16_t(W), uint16_t(H));
    if (!picture) return nullptr;
    uint8_t* out = zmx::Bytes(picture) + (bTransparent ? zmx::kKeyPixels : zmx::kPlainPixels);
    // The key has to equal the colour the surface was filled with, or the background would not
    // match it.
    if (bTransparent) zmx::SetField16(picture, zmx::kKeyColour, wBackColor);
    for (uint16_t pixel : surface) {
        StoreLe16(out, pixel);
        out += 2;
    }
    ZMX_PICTURE** cell = new (std::nothrow) ZMX_PICTURE*(picture);
    if (!cell) {
        FreeGraphic(picture);
        ThrowText("Memory allocate fail!");
    }
    return cell;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::ToolTipGraphic(%s, %p, %d, %d, %s, %d)",
               LogText(pszText), static_cast<void*>(pFont), wTextColor, wBackColor,
               TrueFalse(bTransparent), nAlign)
}

// ---- drawing into a screen buffer (slot 87) -----------------------------------------------------

int CServiceClientW32::TextOutGraphic(SCREEN_BUFFER* pBuffer, int nX, int nY, int nWidthLimit,
                                      int nHeightLimit, const char* pszText, uint16_t wTextColor,
                                      uint16_t wBackColor, tFont pFont)
{
    // There is no system font fallback here. A result of 0 means that nothing was written to the
    // buffer.
    if (!pFont || !pBuffer || !pBuffer->pBits || !pszText || !*pszText || nWidthLimit <= 0 ||
        nHeightLimit <= 0)
        return 0;
    if (!pFont->pFace) return 0;
    const size_t length = std::strlen(pszText);
    int cx = 0, cy = 0;
    pFont->Measure(pszText, length, &cx, &cy);
    const int surfaceWidth = (cx + 3) / 4 * 4;
    if (surfaceWidth <= 0 || cy <= 0 || surfaceWidth > kZmxTextMaxSide || cy > kZmxTextMaxSide)
        return 0;
    // The text drawn opaque: the background first, then the glyphs.
    std::vector<uint16_t> surface(size_t(surfaceWidth) * size_t(cy), wBackColor);
    pFont->Draw(pszText, length, surface.data(), surfaceWidth * 2, surfaceWidth, cy, 0, 0,
                wTextColor);

    // The caller's box, cut to the buffer: nothing outside the buffer is written.
    const int width = std::min(surfaceWidth, nWidthLimit), height = std::min(cy, nHeightLimit);
    // The first visible column and row of the text: at nX = -5 the first 5 columns are skipped.
    const int x0 = std::max(0, -nX), y0 = std::max(0, -nY);
    // The end is exclusive. A text 16 wide at nX = 90 in a buffer 100 wide stops at min(16, 10) =
    // 10. If the text lies wholly outside, the loops do not run and the result is still 1.
    const long x1 = std::min<long>(width, long(pBuffer->nWidth) - nX);
    const long y1 = std::min<long>(height, long(pBuffer->nHeight) - nY);
    for (long row = y0; row < y1; ++row) {
        // The pitch counts bytes, so the row is reached through a byte pointer, and nX is added
        // afterwards in pixels.
        uint16_t* dst = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pBuffer->pBits) +
                                                    (nY + row) * long(pBuffer->nPitch)) +
                        nX;
        const uint16_t* src = surface.data() + size_t(row) * size_t(surfaceWidth);
        for (long col = x0; col < x1; ++col) dst[col] = src[col];
    }
    return 1;
}

// ---- Big5 characters (slots 88, 89) -------------------------------------------------------------

int CServiceClientW32::IsLocalCharacterPair(uint8_t byLead, uint8_t byTrail)
{
    return (text::IsBig5LeadByte(byLead) && text::IsBig5TrailByte(byTrail)) ? 1 : 0;
}

int CServiceClientW32::IsLocalCharacterCode(const char* pszText, int nLength, int nPosition)
{
    ZGUARD_BEGIN
    if (!pszText || nLength < 1 || nPosition < 0 || nPosition >= nLength) return 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(pszText);
    // The walk must start at the first byte, because a trail byte can also have a lead byte's
    // value. In B2 D3 A9 FA the pairs are B2 D3 and A9 FA; starting at position 1 would wrongly
    // pair D3 with A9. Stopping one byte early keeps p[i + 1] inside the text, so a lone last byte
    // is never reported as part of a pair.
    for (int i = 0; i < nLength - 1;) {
        if (IsLocalCharacterPair(p[i], p[i + 1])) {
            if (nPosition == i || nPosition == i + 1) return 1;
            i += 2;
        } else {
            ++i;
        }
    }
    return 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::IsLocalCharacterCode(%s, %d, %d)",
               LogText(pszText), nLength, nPosition)
}
