// Text pictures: texts drawn by a font into 16-bit surfaces and turned into ZMX_PLAIN pictures,
// or ZMX_COLORKEY pictures whose key is the background when the background is to be
// transparent. The font is reached through CZmxTextFont, which the program implements on its
// text engine (and tests on a font of fixed metrics).
//
// Lines: a text is split at each newline byte (10). A newline ends a line; an empty line (at the
// start, or between two newlines) is drawn as one blank so that it keeps the font's height; the
// text after the last newline is a line only when it is not empty.
//
// Colours are 5:5:5 colour words. Pictures made here are 5:5:5 from the start (never converted).
// Nothing here throws or logs; every failure is a null picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/Zmx.h"

// A font as the text renderers need it.
class CZmxTextFont {
public:
    virtual ~CZmxTextFont() = default;
    // The extent of len bytes of text: width and height in pixels ((0, 0) for len 0).
    virtual void Measure(const char* text, size_t len, int* cx, int* cy) const = 0;
    // Draws only the glyph pixels of len bytes of text in colour, the text's top-left at (x, y)
    // of a width x height surface of 16-bit pixels whose rows are pitch bytes apart; what falls
    // outside the surface is cut.
    virtual void Draw(const char* text, size_t len, uint16_t* pixels, int pitch, int width,
                      int height, int x, int y, uint16_t colour) const = 0;
};

// Pictures wider or higher than this are refused: outside texts (chat, notices) must not make
// the 16-bit sizes of a picture wrap.
inline constexpr int kZmxTextMaxSide = 8192;

// One line of a text: `length` bytes from `offset`, without the newline.
struct ZmxTextLine {
    size_t offset;
    size_t length;
};
// The lines of a text by the rule above (an empty line has length 0). Null gives none.
std::vector<ZmxTextLine> SplitZmxTextLines(const char* text);

// The complement of a text colour within 15 bits: the key that can never equal the text.
inline constexpr uint16_t ZmxTextKeyFor(uint16_t textColour)
{
    return uint16_t(~textColour & 0x7FFF);
}

// The lines stacked left-aligned, each measured and drawn on its own surface (width rounded up
// to even, the first cx columns kept); the picture is as wide as the widest line and as high as
// all lines together, filled with the background. key 0 gives ZMX_PLAIN, else ZMX_COLORKEY with
// the background as key. Null for a null font, a null or empty text, a line that measures 0
// wide or high, a picture beyond kZmxTextMaxSide, or no memory.
ZMX_PICTURE* TextToDib(const char* text, const CZmxTextFont* font, uint16_t textColour,
                       uint16_t backColour, int key);

// The lines stacked with an alignment (0 left, 1 centred, 2 right) in one surface W pixels wide
// (the widest line rounded up to a multiple of 4) and as high as all lines (a line that
// measures 0 high takes the height of a blank); each line is cut to its own rectangle. With key
// 1 the background becomes ZmxTextKeyFor(textColour) and the picture is ZMX_COLORKEY with that
// key; key 0 gives ZMX_PLAIN. Null for a null font, a null or empty text, a total size of 0, a
// picture beyond kZmxTextMaxSide, or no memory.
ZMX_PICTURE* ToolTipDC(const char* text, const CZmxTextFont* font, uint16_t textColour,
                       uint16_t backColour, int key, int align);

// The left edge of a line cx wide in a surface W wide for an alignment (0 left, 1 centred with
// each half rounded toward zero, 2 right).
inline int ZmxAlignedX(int W, int cx, int align)
{
    return align == 1 ? W / 2 - cx / 2 : align == 2 ? W - cx : 0;
}
