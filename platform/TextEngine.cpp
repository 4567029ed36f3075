/*
 * Turns Big5 text into 1-bit glyph pixels on 16-bit surfaces. A face request is resolved to a font
 * file by fontconfig or by a scan of one Ming font collection, then opened, sized and shared
 * through a table of weak pointers. Measuring and cached drawing decode the text one character at
 * a time and add up the same cached advances, so an extent agrees with where the pen ends. Two
 * locks divide the work: the engine mutex covers finding, opening and closing faces, and each
 * face's own mutex covers its glyph slot and cache.
 */
#include "platform/TextEngine.h"

#include "platform/TextBig5.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace text {
namespace {

// A face, closed when it goes (FreeType's library calls are made under g_engineMutex).
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using UniqueFace = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// A face of a font file (index -1 only reads how many faces the file has); null on a failure.
UniqueFace OpenFace(FT_Library library, const char* file, long index)
{
    FT_Face face = nullptr;
    return UniqueFace(FT_New_Face(library, file, index, &face) == 0 ? face : nullptr);
}

// Debian's fonts-arphic-uming: the Ming faces, with bitmap strikes at the small sizes.
constexpr const char* kMingFontFile = "/usr/share/fonts/truetype/arphic/uming.ttc";
constexpr const char* kMingFamily = "AR PL UMing TW";
constexpr const char* kProportionalMingFamily = "AR PL UMing TW MBE";

// Big5 names of the desktop's Ming faces.
constexpr const char kFixedMingBig5[] = "\xB2\xD3\xA9\xFA\xC5\xE9";                // 細明體
constexpr const char kProportionalMingBig5[] = "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9"; // 新細明體

// One FreeType library for the process; FreeType objects are used under g_engineMutex or the
// face's own mutex, never from two threads at once.
std::recursive_mutex g_engineMutex;
FT_Library g_library = nullptr;

FT_Library Library()
{
    // A failed start leaves the pointer null, so the next call tries again. The caller holds
    // g_engineMutex, since the test and the initialisation are separate steps.
    if (!g_library && FT_Init_FreeType(&g_library) != 0) g_library = nullptr;
    return g_library;
}

// Takes fontconfig's best match only if one of its family names equals the request, letter case
// aside: FcFontMatch answers with the nearest font even when the family is not installed. path and
// index are written only on success.
bool FontconfigFind(const std::string& family, std::string* path, int* index)
{
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions have to be applied to the pattern before FcFontMatch, which expects a
    // completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool found = false;
    FcChar8* name = nullptr;
    // A font can carry several family names, for instance one per language, so the values are
    // tried in turn until none is left.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) {
            found = true;
            break;
        }
    }
    FcChar8* file = nullptr;
    int faceIndex = 0;
    // The file name belongs to match, so it is copied into path before the pattern is destroyed
    // below.
    if (found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
        *path = reinterpret_cast<const char*>(file);
        *index = faceIndex;
    } else {
        found = false;
    }
    FcPatternDestroy(match);
    return found;
}

// The face of the Ming font file whose family name is the given one (the caller holds
// g_engineMutex).
bool MingFileFind(const std::string& family, std::string* path, int* index)
{
    FT_Library lib = Library();
    if (!lib) return false;
    UniqueFace file = OpenFace(lib, kMingFontFile, -1);
    if (!file) return false;
    // The count lives in the face record and has to be read before the probe face is closed.
    const long count = file->num_faces;
    file.reset();
    for (long i = 0; i < count; ++i) {
        UniqueFace face = OpenFace(lib, kMingFontFile, i);
        if (!face) continue;
        // Compared before the reset, because family_name belongs to the face.
        bool same = face->family_name && strcasecmp(face->family_name, family.c_str()) == 0;
        face.reset();
        if (same) {
            *path = kMingFontFile;
            *index = int(i);
            return true;
        }
    }
    return false;
}

// The caller holds g_engineMutex. The scan of the Ming file opens its faces one after another, so
// it runs only when fontconfig does not have the family.
bool FindLocked(const std::string& family, std::string* path, int* index)
{
    return FontconfigFind(family, path, index) || MingFileFind(family, path, index);
}

} // namespace

std::string FamilyForFaceName(const char* faceName)
{
    if (!faceName || !*faceName) return kMingFamily;
    if (strcasecmp(faceName, "MingLIU") == 0 || std::strcmp(faceName, kFixedMingBig5) == 0)
        return kMingFamily;
    // The Big5 names are compared byte for byte. The trail byte 0x73 is also an ASCII "s", so a
    // comparison that ignores case would accept 0x53 there, which is a different character.
    if (strcasecmp(faceName, "PMingLiU") == 0 || std::strcmp(faceName, kProportionalMingBig5) == 0)
        return kProportionalMingFamily;
    return faceName;
}

bool FindFontFile(const std::string& family, std::string* path, int* index)
{
    std::lock_guard<std::recursive_mutex> lock(g_engineMutex);
    return FindLocked(family, path, index);
}

// ---- faces -------------------------------------------------------------------------------------

struct CTextFace::Impl {
    // A cached glyph: its 1-bit image unpacked to one byte per pixel in `bits` from `offset`.
    struct Glyph {
        int16_t left = 0; // from the pen to the image's first column
        int16_t top = 0;  // from the baseline up to the image's first row
        uint16_t width = 0;
        uint16_t rows = 0;
        int16_t advance = 0;
        bool ready = false;
        // An offset and not a pointer, because bits may move when it grows.
        uint32_t offset = 0;
    };
    // 0x1100 (4352) pages of 256 code points each; a page is allocated when one of its characters
    // is first asked for.
    static constexpr size_t kPages = 0x110000 >> 8;

    // Guards pages, bits and the face's single glyph slot. Mutable, since the const measuring and
    // drawing methods fill the cache.
    mutable std::mutex mutex;
    UniqueFace owned; // closed by ~CTextFace, under the engine's lock
    FT_Face face = nullptr;
    mutable std::vector<std::unique_ptr<Glyph[]>> pages =
        std::vector<std::unique_ptr<Glyph[]>>(kPages);
    mutable std::vector<uint8_t> bits;

    // Loads and renders the glyph of a code point 1-bit; false when FreeType fails.
    bool Render(uint32_t cp) const
    {
        // A character the font lacks gives index 0, which is loaded like any other glyph and shows
        // the font's missing-glyph image.
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) !=
            0)
            return false;
        if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
            return false;
        return true;
    }

    // The pixel (x, y) of the rendered glyph's bitmap is set.
    static bool BitmapPixel(const FT_Bitmap& bm, unsigned x, unsigned y)
    {
        const uint8_t* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        // Eight pixels a byte, the leftmost in the top bit: x = 10 reads byte 1 shifted right by
        // 5.
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] >> (7 - (x & 7))) & 1;
        // An 8-bit grey image is cut at half intensity, so the result is 1-bit here too.
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) return row[x] >= 128;
        return false;
    }

    static bool IsControl(uint32_t cp) { return cp < 0x20 || cp == 0x7F; }

    // The caller holds mutex. The low eight bits of cp pick the entry and the rest the page:
    // U+4E2D is entry 0x2D of page 0x4E. The reference stays valid as long as the face, but the
    // pixels must be reached through bits.data() and offset again after each call, because
    // rendering another glyph can reallocate bits.
    const Glyph& GlyphOf(uint32_t cp) const
    {
        static const Glyph empty = [] {
            Glyph g;
            g.ready = true;
            return g;
        }();
        if (cp >= 0x110000 || IsControl(cp)) return empty;
        auto& page = pages[cp >> 8];
        if (!page) page.reset(new Glyph[256]);
        Glyph& g = page[cp & 0xFF];
        if (g.ready) return g;
        // Marked before rendering, so a glyph that fails is not tried again and stays empty with
        // advance 0.
        g.ready = true;
        if (!Render(cp)) return g;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // The advance is in 1/64 pixel, and adding 32 rounds it to the nearest: 424 (6.625 pixels)
        // becomes 456 >> 6 = 7.
        g.advance = int16_t((slot->advance.x + 32) >> 6);
        g.left = int16_t(slot->bitmap_left);
        g.top = int16_t(slot->bitmap_top);
        g.width = uint16_t(bm.width);
        g.rows = uint16_t(bm.rows);
        g.offset = uint32_t(bits.size());
        // Images are appended, so the offsets of earlier glyphs stay right. The write pointer is
        // taken after the resize, which may move the storage.
        bits.resize(bits.size() + size_t(g.width) * g.rows);
        uint8_t* out = bits.data() + g.offset;
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) *out++ = BitmapPixel(bm, x, y) ? 1 : 0;
        return g;
    }
};

std::shared_ptr<CTextFace> CTextFace::Open(const std::string& family, int height, int width,
                                           FaceHeight kind)
{
    if (height < 1 || height > kMaxFacePixels || width < 0 || width > kMaxFacePixels)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_engineMutex);
    // Weak pointers let a face close when its last user drops it. The expired entry stays in the
    // table and is filled again by the next equal request.
    static std::map<std::string, std::weak_ptr<CTextFace>> faces;
    // Built from the requested family, not the one found, so two unknown names that both fall back
    // to Ming get separate faces.
    std::string key = family + '\n' + std::to_string(height) + '\n' + std::to_string(width) +
                      (kind == FaceHeight::kCell ? "\nc" : "\ne");
    if (auto known = faces[key].lock()) return known;

    std::string path;
    int index = 0;
    if (!FindLocked(family, &path, &index) && !FindLocked(kMingFamily, &path, &index))
        return nullptr;
    FT_Library lib = Library();
    if (!lib) return nullptr;
    std::shared_ptr<CTextFace> face(new CTextFace());
    face->m_impl = std::make_unique<Impl>();
    face->m_impl->owned = OpenFace(lib, path.c_str(), index);
    if (!face->m_impl->owned) return nullptr;
    face->m_impl->face = face->m_impl->owned.get();
    FT_Face ft = face->m_impl->face;
    FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
    int em = height;
    // Converts a cell height to the em size that yields it, rounded to the nearest. With 1000
    // units per em and a cell of 1200 units, height 24 gives (24000 + 600) / 1200 = 20. A face
    // that is not scalable takes the height as it is.
    if (kind == FaceHeight::kCell && FT_IS_SCALABLE(ft)) {
        int units = ft->ascender - ft->descender;
        if (units > 0) em = std::max(1, (height * ft->units_per_EM + units / 2) / units);
    }
    // width is that of a half-width character, so the em is requested twice as wide: 8 asks for 16
    // pixels. When this fails, the new face is destroyed while g_engineMutex is still held, and
    // its destructor locks it again; that works only because the mutex is recursive.
    if (FT_Set_Pixel_Sizes(ft, FT_UInt(width > 0 ? width * 2 : 0), FT_UInt(em)) != 0)
        return nullptr;
    face->m_family = ft->family_name ? ft->family_name : family;
    face->m_file = path;
    face->m_em = em;
    // Both metrics are in 1/64 pixel and rounded up, so that the cell does not cut into them: 848
    // (13.25 pixels) gives 911 >> 6 = 14. The descender is negative below the baseline, hence the
    // change of sign.
    face->m_ascent = int((ft->size->metrics.ascender + 63) >> 6);
    face->m_descent = int((-ft->size->metrics.descender + 63) >> 6);
    if (face->m_ascent < 0) face->m_ascent = 0;
    if (face->m_descent < 0) face->m_descent = 0;
    faces[key] = face;
    return face;
}

CTextFace::~CTextFace()
{
    // Closing a face changes the library's own records, so it needs the engine lock. The reset is
    // explicit because the members' destructors run after this body, when the lock has been
    // released.
    if (m_impl && m_impl->owned) {
        std::lock_guard<std::recursive_mutex> lock(g_engineMutex);
        m_impl->owned.reset();
    }
}

void CTextFace::Measure(const char* text, size_t len, int* cx, int* cy) const
{
    int width = 0;
    if (text && len) {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
        for (size_t i = 0; i < len;) {
            uint32_t cp;
            // The step is the number of bytes taken from the text; the loop relies on it being at
            // least 1. GlyphOf renders a glyph not yet cached, so measuring also prepares it for
            // Draw.
            i += DecodeBig5Char(p + i, len - i, &cp);
            width += m_impl->GlyphOf(cp).advance;
        }
    }
    if (cx) *cx = width;
    if (cy) *cy = (text && len) ? Height() : 0;
}

int CTextFace::Advance(uint32_t codePoint) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->GlyphOf(codePoint).advance;
}

void CTextFace::Draw(const char* text, size_t len, uint16_t* pixels, int pitch, int width,
                     int height, int x, int y, uint16_t colour) const
{
    if (!text || !pixels || width <= 0 || height <= 0) return;
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    // y is the top of the cell, while glyphs hang from the baseline: y = 10 and ascent 14 put it
    // at 24, and a glyph with top 12 then starts at row 12.
    const int baseline = y + m_ascent;
    int pen = x;
    for (size_t i = 0; i < len;) {
        uint32_t cp;
        i += DecodeBig5Char(p + i, len - i, &cp);
        const Impl::Glyph& g = m_impl->GlyphOf(cp);
        const int gx = pen + g.left;
        const int gy = baseline - g.top;
        // The pen moves before the visibility test, so a glyph that is cut away entirely still
        // shifts those after it.
        pen += g.advance;
        if (gx >= width || gy >= height || gx + g.width <= 0 || gy + g.rows <= 0) continue;
        // Limits the loops to the part on the surface: a glyph 10 pixels wide at gx = -3 draws its
        // columns 3 to 9 if the surface is wide enough.
        const int x0 = std::max(0, -gx), x1 = std::min<int>(g.width, width - gx);
        const int y0 = std::max(0, -gy), y1 = std::min<int>(g.rows, height - gy);
        // Taken after GlyphOf, which may have moved the buffer.
        const uint8_t* src = m_impl->bits.data() + g.offset;
        for (int row = y0; row < y1; ++row) {
            uint16_t* dst = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                        ptrdiff_t(gy + row) * pitch) +
                            gx;
            const uint8_t* s = src + size_t(row) * g.width;
            for (int col = x0; col < x1; ++col)
                if (s[col]) dst[col] = colour;
        }
    }
}

void CTextFace::DrawUncached(const char* text, size_t len, uint16_t* pixels, int pitch, int width,
                             int height, int x, int y, uint16_t colour) const
{
    if (!text || !pixels || width <= 0 || height <= 0) return;
    // Needed without the cache too, since each Render overwrites the glyph slot that the loop
    // below reads.
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    const int baseline = y + m_ascent;
    int pen = x;
    for (size_t i = 0; i < len;) {
        uint32_t cp;
        i += DecodeBig5Char(p + i, len - i, &cp);
        // A glyph that fails to render leaves the pen where it is, matching the advance of 0 in
        // the cached path.
        if (Impl::IsControl(cp) || !m_impl->Render(cp)) continue;
        const FT_GlyphSlot slot = m_impl->face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        const int gx = pen + slot->bitmap_left;
        const int gy = baseline - slot->bitmap_top;
        pen += int((slot->advance.x + 32) >> 6);
        for (int row = 0; row < int(bm.rows); ++row) {
            if (gy + row < 0 || gy + row >= height) continue;
            uint16_t* dst = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                        ptrdiff_t(gy + row) * pitch);
            for (int col = 0; col < int(bm.width); ++col)
                if (gx + col >= 0 && gx + col < width && Impl::BitmapPixel(bm, col, row))
                    dst[gx + col] = colour;
        }
    }
}

} // namespace text
