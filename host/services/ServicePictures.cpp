// Picture makers, screen buffers and drawing: the service's side of the graphics engine.
#include "host/services/ServiceClientW32.h"

#include "foundation/ErrorLog.h"
#include "foundation/TextException.h"
#include "graphics/Zmx.h"
#include "graphics/ZmxMakers.h"
#include "graphics/ZmxPack.h"
#include "graphics/ZmxText.h"
#include "interfaces/DeviceBitmap.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

const char* TrueFalse(int flag) { return flag ? "True" : "False"; }

// A new, empty picture cell; running out of memory is thrown.
ZMX_PICTURE** NewCell()
{
    // The cell starts out holding null, a state that FreeGraphicCell accepts.
    ZMX_PICTURE** cell = new (std::nothrow) ZMX_PICTURE*(nullptr);
    if (!cell) ThrowText("Memory allocate fail!");
    return cell;
}

// Steps 1-3 of every maker: the cell first, then the picture, converted to the display format.
template <class Maker>
tGraphic MakeConverted(Maker&& make)
{
    ZMX_PICTURE** cell = NewCell();
    ZMX_PICTURE* picture = make();
    if (!picture) {
        // A failed maker gives the caller a null graphic, never a cell without a picture.
        delete cell;
        return nullptr;
    }
    // The picture is converted in place, before the cell points to it, so the caller only receives
    // it in the display format.
    ConvertGraphicFormat(picture);
    *cell = picture;
    return cell;
}

// A cell for a picture that is already in the display format (device bitmaps, text).
tGraphic CellFor(ZMX_PICTURE* picture)
{
    // Passing null through lets callers hand a maker's result straight in.
    if (!picture) return nullptr;
    ZMX_PICTURE** cell = new (std::nothrow) ZMX_PICTURE*(picture);
    if (!cell) {
        // This function owns the picture from the call on, so it frees it when there is no cell to
        // hold it.
        FreeGraphic(picture);
        ThrowText("Memory allocate fail!");
    }
    return cell;
}

// Frees a graphic made by this service, both the picture and the cell. The argument must be a cell
// allocated with new, as the makers do; the picture goes first because its address is read from
// the cell. Null and an empty cell are accepted.
void FreeGraphicCell(void* pCell)
{
    if (!pCell) return;
    ZMX_PICTURE** cell = static_cast<ZMX_PICTURE**>(pCell);
    if (*cell) FreeGraphic(*cell);
    delete cell;
}

// Serves the pack branch of MakeZmx8, where the size arrives in a local; the other makers are
// given the caller's pointer directly.
void StoreSize(int* pnSize, uint32_t size)
{
    if (pnSize) *pnSize = int(size);
}

} // namespace

// A null path is turned into an empty one, since a std::string cannot be built from null.
std::string CServiceClientW32::NativeFilePath(const char* pszPath)
{
    return ResolvePath(pszPath ? pszPath : "");
}

// ---- picture makers (slots 18 to 22) ------------------------------------------------------------

tGraphic CServiceClientW32::MakeZmx8(const char* pszFile, uint8_t byRed, uint8_t byGreen,
                                     uint8_t byBlue, int bFlag, int* pnSize)
{
    ZGUARD_BEGIN
    return MakeConverted([&] {
        // The resolved path is a temporary that lives until the end of this full expression, so
        // the pointer is good for the length of the call only.
        return MakeZmx8Ex(NativeFilePath(pszFile).c_str(), byRed, byGreen, byBlue, bFlag, pnSize);
    });
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::MakeZmx8(%s, %d, %d, %d, %s, %p)",
               LogText(pszFile), byRed, byGreen, byBlue, TrueFalse(bFlag),
               static_cast<void*>(pnSize))
}

tGraphic CServiceClientW32::MakeZmx8(const char* pszFile, int* pnSize)
{
    ZGUARD_BEGIN
    return MakeConverted(
        [&] { return MakeZmx8FromBitmap(NativeFilePath(pszFile).c_str(), pnSize); });
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::MakeZmx8(%s, %p)", LogText(pszFile),
               static_cast<void*>(pnSize))
}

tGraphic CServiceClientW32::MakeZmx8(const char* pszColorFile, const char* pszMaskFile, int bFlag,
                                     int* pnSize)
{
    ZGUARD_BEGIN
    return MakeConverted([&]() -> ZMX_PICTURE* {
        // The tile packs hold the pictures of the tile sets under their colour file names.
        uint32_t size = 0;
        // The pack is searched with the name as the caller gave it, not with the resolved path. On
        // a hit the mask file and bFlag play no part.
        if (ZMX_PICTURE* packed = LoadZmx8Sized(pszColorFile, &size)) {
            StoreSize(pnSize, size);
            return packed;
        }
        // Reached only when the pack lookup returns null; now both names are resolved to real
        // paths.
        return MakeZmx8WithMask(NativeFilePath(pszColorFile).c_str(),
                                NativeFilePath(pszMaskFile).c_str(), bFlag, pnSize);
    });
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::MakeZmx8(%s, %s, %s, %p)", LogText(pszColorFile),
               LogText(pszMaskFile), TrueFalse(bFlag), static_cast<void*>(pnSize))
}

tGraphic CServiceClientW32::MakeZmx8(const char* pszFile, int16_t nX, int16_t nY, int bFlag,
                                     int* pnSize)
{
    ZGUARD_BEGIN
    return MakeConverted([&]() -> ZMX_PICTURE* {
        // A point left of or above the bitmap is outside it.
        if (nX < 0 || nY < 0) return nullptr;
        // The casts rely on the test above: -1 would otherwise turn into 65535.
        return MakeZmx8ColorKey(NativeFilePath(pszFile).c_str(), uint16_t(nX), uint16_t(nY), bFlag,
                                pnSize);
    });
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::MakeZmx8(%s, %d, %d, %s, %p)", LogText(pszFile),
               nX, nY, TrueFalse(bFlag), static_cast<void*>(pnSize))
}

// Here the pack is named by the caller and its path is resolved; the entry number is passed on as
// given. If no picture comes back, the result is null.
tGraphic CServiceClientW32::LoadZmx8(const char* pszPackFile, int nEntry)
{
    ZGUARD_BEGIN
    return MakeConverted(
        [&] { return LoadZmx8Entry(NativeFilePath(pszPackFile).c_str(), nEntry); });
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::LoadZmx8(%s, %d)", LogText(pszPackFile), nEntry)
}

tGraphic CServiceClientW32::BitmapToGraphic(const DeviceBitmap* pBitmap)
{
    // The result goes through CellFor, so ConvertGraphicFormat is not run on it. Pure green is
    // handed to BitmapToZmx along with the bitmap.
    ZGUARD_BEGIN
    return CellFor(BitmapToZmx(pBitmap, MakeColor555(0, 255, 0)));
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::BitmapToGraphic(%p)",
               static_cast<const void*>(pBitmap))
}

// Unlike BitmapToGraphic, this one passes through MakeConverted, so its picture is converted to
// the display format.
tGraphic CServiceClientW32::BitmapAlphaToPic16M2(const DeviceBitmap* pColor,
                                                 const DeviceBitmap* pAlpha)
{
    ZGUARD_BEGIN
    return MakeConverted([&] { return BitmapAlphaToZmx(pColor, pAlpha, nullptr); });
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::BitmapAlphaToPic16M2(%p, %p)",
               static_cast<const void*>(pColor), static_cast<const void*>(pAlpha))
}

// ---- screen buffers (slots 60 to 68) ------------------------------------------------------------

SCREEN_BUFFER* CServiceClientW32::CreateScreenBuffer(int nWidth, int nHeight, uint16_t wKeyColor)
{
    ZGUARD_BEGIN
    if (nWidth < 1 || nHeight < 1) return nullptr;
    // The pitch is a 32-bit field.
    if (nWidth > 0x3FFFFFFF) return nullptr;
    SCREEN_BUFFER* buffer = new (std::nothrow) SCREEN_BUFFER{};
    if (!buffer) return nullptr;
    // The factors are widened before they are multiplied, so the product is not formed in int. The
    // memory is not cleared: until ClearScreenBuffer or a full redraw the pixels are undefined.
    buffer->pBits = static_cast<uint16_t*>(std::malloc(size_t(nWidth) * size_t(nHeight) * 2));
    if (!buffer->pBits) {
        delete buffer;
        return nullptr;
    }
    buffer->nWidth = nWidth;
    buffer->nHeight = nHeight;
    // Bytes per row, two for each pixel and no padding: a width of 800 gives 1600. The limit on
    // the width above keeps this at or below 2147483646, which still fits the field.
    buffer->nPitch = nWidth * 2;
    buffer->nPenX = 0;
    buffer->nPenY = 0;
    // LineTo uses this as the background of its line pictures.
    buffer->wKeyColor = wKeyColor;
    return buffer;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::CreateScreenBuffer(%d, %d, %d)", nWidth, nHeight,
               wKeyColor)
}

// The four getters answer 0 or null for a null buffer. The pitch is in bytes, while width and
// height are in pixels.
int CServiceClientW32::GetScreenBufferPitch(SCREEN_BUFFER* pBuffer)
{
    return pBuffer ? pBuffer->nPitch : 0;
}
// The pixels still belong to the buffer, and the pointer ends with ReleaseScreenBuffer.
uint16_t* CServiceClientW32::GetScreenBufferBits(SCREEN_BUFFER* pBuffer)
{
    return pBuffer ? pBuffer->pBits : nullptr;
}
int CServiceClientW32::GetScreenBufferWidth(SCREEN_BUFFER* pBuffer)
{
    return pBuffer ? pBuffer->nWidth : 0;
}
int CServiceClientW32::GetScreenBufferHeight(SCREEN_BUFFER* pBuffer)
{
    return pBuffer ? pBuffer->nHeight : 0;
}

// Clears width times height pixels in one run, which covers the buffer because CreateScreenBuffer
// leaves no gap between rows. A pitch with padding would need a loop over the rows.
void CServiceClientW32::ClearScreenBuffer(SCREEN_BUFFER* pBuffer, uint16_t wColor)
{
    // The colour is accepted and not used: the buffer is always cleared to 0.
    if (pBuffer && pBuffer->pBits)
        std::fill_n(pBuffer->pBits, size_t(pBuffer->nWidth) * size_t(pBuffer->nHeight),
                    uint16_t(0));
}

void CServiceClientW32::ReleaseScreenBuffer(SCREEN_BUFFER* pBuffer)
{
    if (!pBuffer) return;
    // The presented buffer must not outlive its memory.
    if (m_pScreenBuffer == pBuffer) m_pScreenBuffer = nullptr;
    // The pixels came from malloc and the structure from new, so each is returned in its own way,
    // the pixels first while their pointer can still be read.
    std::free(pBuffer->pBits);
    delete pBuffer;
}

// Only swaps the pointer; neither buffer is copied or freed. The previous one is returned so that
// the caller can put it back or release it, and null leaves no buffer presented.
SCREEN_BUFFER* CServiceClientW32::SetScreenBuffer(SCREEN_BUFFER* pBuffer)
{
    SCREEN_BUFFER* previous = m_pScreenBuffer;
    m_pScreenBuffer = pBuffer;
    return previous;
}

SCREEN_BUFFER* CServiceClientW32::GetScreenBuffer() { return m_pScreenBuffer; }

// ---- drawing (slots 69 to 75) -------------------------------------------------------------------

int CServiceClientW32::Blt(tGraphic pGraphic, SCREEN_BUFFER* pBuffer, int nDestX, int nDestY,
                           int nSrcX, int nSrcY, int nWidth, int nHeight, uint8_t byAlpha,
                           uint8_t byFlags)
{
    ZGUARD_BEGIN
    if (!pGraphic || !*pGraphic || !pBuffer || !pBuffer->pBits) return 0;
    // A target right of or below the buffer gives 0. One wholly off the left or top edge is cut to
    // nothing further down and gives 1.
    if (nDestX >= pBuffer->nWidth || nDestY >= pBuffer->nHeight) return 0;
    // Left and top edges: the source moves by what is cut off.
    if (nDestX < 0) {
        // nDestX is still negative in these steps, so it is set to 0 last. With nDestX = -10,
        // nSrcX = 0 and nWidth = 50 the source starts at 10, the width is 40 and the target is 0.
        nSrcX -= nDestX;
        nWidth = std::max(0, nWidth + nDestX);
        nDestX = 0;
    }
    if (nDestY < 0) {
        nSrcY -= nDestY;
        nHeight = std::max(0, nHeight + nDestY);
        nDestY = 0;
    }
    // Right and bottom edges.
    if (nWidth > pBuffer->nWidth - nDestX) nWidth = pBuffer->nWidth - nDestX;
    // This relies on nDestY having been corrected already. In a buffer 480 high, a target row of
    // 470 leaves 10 rows of a height of 50.
    if (nHeight > pBuffer->nHeight - nDestY) nHeight = pBuffer->nHeight - nDestY;
    // The engine cuts the source rectangle to the picture.
    if (nWidth > 0 && nHeight > 0)
        BltGraphic(*pGraphic, pBuffer->pBits, pBuffer->nPitch, nDestX, nDestY, nSrcX, nSrcY, nWidth,
                   nHeight, byAlpha, byFlags);
    return 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::Blt(tSrc, %p, %d, %d, %d, %d, %d, %d, %d, %d)",
               static_cast<void*>(pBuffer), nDestX, nDestY, nSrcX, nSrcY, nWidth, nHeight, byAlpha,
               byFlags)
}

// Gives code outside this file the way to free a graphic, since the cell and its picture have to
// go together.
GRAPHIC_FREE_CALLBACK CServiceClientW32::GetGraphicFreeCallback() { return &FreeGraphicCell; }

uint16_t CServiceClientW32::MakeColor(uint8_t byRed, uint8_t byGreen, uint8_t byBlue)
{
    return MakeColor555(byRed, byGreen, byBlue);
}

// Both a null graphic and a cell without a picture count as width 0; GraphicHeight follows the
// same rule.
int CServiceClientW32::GraphicWidth(tGraphic pGraphic)
{
    ZGUARD_BEGIN
    return (pGraphic && *pGraphic) ? GetGraphicWidth(*pGraphic) : 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GraphicWidth(tGraphic)")
}

int CServiceClientW32::GraphicHeight(tGraphic pGraphic)
{
    ZGUARD_BEGIN
    return (pGraphic && *pGraphic) ? GetGraphicHeight(*pGraphic) : 0;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::GraphicHeight(tGraphic)")
}

// The pen is kept in the buffer, so each buffer has its own. In a buffer 640 wide, 639 is the last
// valid column. On a result of 0 the pen and the caller's old-position values stay unchanged.
int CServiceClientW32::MoveTo(SCREEN_BUFFER* pBuffer, int nX, int nY, int* pnOldX, int* pnOldY)
{
    if (!pBuffer || nX < 0 || nX >= pBuffer->nWidth || nY < 0 || nY >= pBuffer->nHeight) return 0;
    if (pnOldX) *pnOldX = pBuffer->nPenX;
    if (pnOldY) *pnOldY = pBuffer->nPenY;
    pBuffer->nPenX = nX;
    pBuffer->nPenY = nY;
    return 1;
}

// Draws from the pen to the given point and leaves the pen there, so repeated calls join up into
// one path.
int CServiceClientW32::LineTo(SCREEN_BUFFER* pBuffer, int nX, int nY, uint16_t wColor)
{
    ZGUARD_BEGIN
    if (!pBuffer || !pBuffer->pBits || nX < 0 || nX >= pBuffer->nWidth || nY < 0 ||
        nY >= pBuffer->nHeight)
        return 0;
    // The corner of the box around both ends, which turns buffer positions into picture positions.
    // A pen at (50, 20) and a target of (30, 40) give left 30 and top 20, so the line runs from
    // (20, 0) to (0, 20) in its picture.
    const int left = std::min(pBuffer->nPenX, nX), top = std::min(pBuffer->nPenY, nY);
    ZMX_PICTURE* line = MakeLinePicture(pBuffer->nPenX - left, pBuffer->nPenY - top, nX - left,
                                        nY - top, wColor, pBuffer->wKeyColor);
    // Returning here leaves the pen where it was, so the next line still starts from the old
    // point.
    if (!line) return 0;
    // The line picture's width is rounded up to 4: the blit is clipped to the buffer.
    BltGraphicClip(line, pBuffer->pBits, pBuffer->nPitch, pBuffer->nWidth, pBuffer->nHeight, left,
                   top, 0, 0, GetGraphicWidth(line), GetGraphicHeight(line), 255, 0);
    // The line picture is needed for this one blit only and never gets a cell, so it is freed
    // directly.
    FreeGraphic(line);
    pBuffer->nPenX = nX;
    pBuffer->nPenY = nY;
    return 1;
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::LineTo(%p, %d, %d, %d)",
               static_cast<void*>(pBuffer), nX, nY, wColor)
}

// ---- tool-tip picture (slot 152) ----------------------------------------------------------------

tGraphic CServiceClientW32::CreateToolTipGraphic(const char* pszText, tFont pFont,
                                                 uint16_t wTextColor, uint16_t wBackColor)
{
    ZGUARD_BEGIN
    if (!pszText || !*pszText) return nullptr;
    // The text picture gets its cell without a format conversion. A null font stands for the
    // system font here as well.
    return CellFor(ToolTipDC(pszText, TextFontOf(pFont), wTextColor, wBackColor, 1, 0));
    ZGUARD_END(WriteErrorLog, "CServiceClientW32::CreateToolTipGraphic(%s, %p, %d, %d)",
               LogText(pszText), static_cast<void*>(pFont), wTextColor, wBackColor)
}
