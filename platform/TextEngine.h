// The text engine: font faces found through fontconfig (with Debian's Ming font file as the
// fallback), glyphs rasterised by FreeType, 1-bit (no smoothing), and kept in a glyph cache per
// face. Texts are 8-bit Big5; sizes are pixels (the platform's logical resolution is 96 pixels
// per inch). Measuring follows the desktop toolkit's text extent: the width is the sum of the
// characters' advances and the height is the face's cell height (ascent + descent) for any
// non-empty text, (0, 0) for an empty one. Control bytes (below 0x20, and 0x7F) take no room
// and are not drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace text {

// The logical resolution that point sizes are converted with.
inline constexpr int kLogicalDpi = 96;
// Face sizes are refused outside 1 to this many pixels.
inline constexpr int kMaxFacePixels = 512;

// How the height of a face request is meant.
enum class FaceHeight {
    kCharacter, // the em size in pixels (a point size converted, or a negative font height)
    kCell,      // the cell height: ascent + descent in pixels
};

// The family that stands in for a face name the system uses: "MingLIU" and the Big5 name of
// the fixed-pitch Ming face map to "AR PL UMing TW", the Big5 name of the proportional Ming
// face (and "PMingLiU") to "AR PL UMing TW MBE"; any other name is looked up as it is.
std::string FamilyForFaceName(const char* faceName);

// Where a family's font lies. Fontconfig is asked first and its match is taken only when it is
// that family; then the faces of the Debian Ming font file are searched by family name. False
// when neither has it.
bool FindFontFile(const std::string& family, std::string* path, int* index);

class CTextFace {
public:
    // A face of the family (falling back to the Ming family when the family is not installed)
    // at the given size; width 0 keeps the glyphs' own proportions, another width is the
    // average (half-width) character width in pixels. Faces of the same request share one
    // object and its glyph cache. Null when no font is found or the size is out of range.
    static std::shared_ptr<CTextFace> Open(const std::string& family, int height, int width,
                                           FaceHeight kind);
    ~CTextFace();
    CTextFace(const CTextFace&) = delete;
    CTextFace& operator=(const CTextFace&) = delete;

    int Height() const { return m_ascent + m_descent; }
    int Ascent() const { return m_ascent; }
    int EmPixels() const { return m_em; }
    const std::string& Family() const { return m_family; }
    const std::string& FilePath() const { return m_file; }

    // Extent of len bytes of Big5 text (see above).
    void Measure(const char* text, size_t len, int* cx, int* cy) const;
    // The advance in pixels of one character.
    int Advance(uint32_t codePoint) const;
    // Draws the glyph pixels of len bytes of text (the background is left alone) in the 5:5:5
    // colour with the top-left corner of the text's cell at (x, y) of a surface of width x
    // height 16-bit pixels whose rows are pitch bytes apart; what falls outside is cut.
    void Draw(const char* text, size_t len, uint16_t* pixels, int pitch, int width, int height,
              int x, int y, uint16_t colour) const;
    // The same pixels, each glyph loaded and rasterised by FreeType anew (no glyph cache); the
    // benchmarks' baseline.
    void DrawUncached(const char* text, size_t len, uint16_t* pixels, int pitch, int width,
                      int height, int x, int y, uint16_t colour) const;

private:
    struct Impl;
    CTextFace() = default;

    std::unique_ptr<Impl> m_impl;
    std::string m_family;
    std::string m_file;
    int m_em = 0;
    int m_ascent = 0;
    int m_descent = 0;
};

} // namespace text
