/*
 * Turns a 32-bit device bitmap into a bitmap file in two steps: MakeBitmapInfo builds the header
 * description, and WriteBitmapFile writes headers and pixels from it. The pixels are flipped in
 * memory first, then the file is opened and written in one go.
 */
#include "graphics/BitmapWriter.h"

#include "foundation/ByteOrder.h"
#include "foundation/ErrorLog.h"
#include "platform/File.h"

#include <cstdio>
#include <cstring>
#include <string>

// The result is allocated with new and handed to the caller; an invalid bitmap is logged and gives
// null.
BITMAP_INFO* MakeBitmapInfo(const DeviceBitmap& bitmap)
{
    if (!bitmap.IsValid()) {
        WriteErrorLog("MakeBitmapInfo: The parameter is incorrect.");
        return nullptr;
    }
    auto* info = new BITMAP_INFO;
    const int bits = 32;
    info->biWidth = bitmap.width;
    info->biHeight = bitmap.height;
    info->biPlanes = 1;
    info->biBitCount = bits;
    info->colours.assign(1, 0); // for 32 bits a single entry, not written (no colours used)
    info->biClrUsed = 0;
    // Rows are rounded up to 32 bits, which 32-bit pixels already fill: width 3 and height 2 give
    // 12 * 2 = 24 bytes.
    info->biSizeImage =
        static_cast<uint32_t>(((bitmap.width * bits + 31) & ~31) / 8 * bitmap.height);
    return info;
}

int WriteBitmapFile(const char* pszPath, const BITMAP_INFO* pInfo, const DeviceBitmap& bitmap)
{
    // pInfo must describe a bitmap of this same size, because biSizeImage sizes the buffer while
    // the bitmap's own width and height drive the row copies.
    if (!pszPath || !pInfo || !bitmap.IsValid()) return 0;
    // Bottom-up rows of blue, green, red, unused.
    std::string pixels(pInfo->biSizeImage, '\0');
    const size_t stride = static_cast<size_t>(bitmap.width) * 4;
    for (int y = 0; y < bitmap.height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(bitmap.height - 1 - y) * stride],
                    &bitmap.pixels[static_cast<size_t>(y) * bitmap.width], stride);
    UniqueFile file(OpenFile(pszPath, "w+b"));
    if (!file) return 0;
    // With biClrUsed 0, the pixels follow directly after the information header.
    const uint32_t offset = 14 + pInfo->biSize + 4 * pInfo->biClrUsed;
    std::string head;
    head += "BM";
    AppendLe32(head, offset + pInfo->biSizeImage);
    AppendLe16(head, 0);
    AppendLe16(head, 0);
    AppendLe32(head, offset);
    AppendLe32(head, pInfo->biSize);
    AppendLe32(head, static_cast<uint32_t>(pInfo->biWidth));
    AppendLe32(head, static_cast<uint32_t>(pInfo->biHeight));
    AppendLe16(head, pInfo->biPlanes);
    AppendLe16(head, pInfo->biBitCount);
    AppendLe32(head, pInfo->biCompression);
    AppendLe32(head, pInfo->biSizeImage);
    AppendLe32(head, static_cast<uint32_t>(pInfo->biXPelsPerMeter));
    AppendLe32(head, static_cast<uint32_t>(pInfo->biYPelsPerMeter));
    AppendLe32(head, pInfo->biClrUsed);
    AppendLe32(head, pInfo->biClrImportant);
    for (uint32_t i = 0; i < pInfo->biClrUsed && i < pInfo->colours.size(); ++i)
        AppendLe32(head, pInfo->colours[i]);
    bool ok = std::fwrite(head.data(), 1, head.size(), file.get()) == head.size() &&
              std::fwrite(pixels.data(), 1, pixels.size(), file.get()) == pixels.size();
    // Closing comes first in the condition so that it happens even after a failed write, and a
    // failed close also makes the result 0.
    ok = CloseFile(file.release()) == 0 && ok;
    return ok ? 1 : 0;
}
