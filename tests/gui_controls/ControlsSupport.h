// What the control tests add to the shared widget harness: a service that makes fake pictures
// (a size and, for rendered text, the text), records every Blt and TextToGraphic call, counts the
// pictures alive, and meets rectangles as the real service does.
#pragma once

#include "support/GuiTestSupport.h"

#include "foundation/Handle.h"
#include "foundation/TextException.h"

#include <algorithm>
#include <string>
#include <vector>

namespace controls {

struct FakePicture {
    int width;
    int height;
    std::string text;
};

struct PictureBlt {
    const FakePicture* picture;
    int x, y, srcX, srcY, width, height;
    uint8_t alpha, flip;
};

struct TextCall {
    std::string text;
    tFont font;
    uint16_t color1, color2;
    int key, number;
};

class PictureService : public guitest::RecordingService {
public:
    inline static int live = 0;
    std::vector<PictureBlt> blts;
    std::vector<TextCall> texts;
    bool failBlt = false; // Blt throws a text

    static FakePicture* Of(tGraphic cell) { return reinterpret_cast<FakePicture*>(*cell); }
    static void FreeCell(void* p)
    {
        tGraphic cell = static_cast<tGraphic>(p);
        delete Of(cell);
        delete cell;
        --live;
    }
    tGraphic MakePicture(int width, int height, std::string text = {})
    {
        ++live;
        return new ZMX_PICTURE*(
            reinterpret_cast<ZMX_PICTURE*>(new FakePicture{width, height, std::move(text)}));
    }
    // A handle holding a new picture, freed by the free routine at its last release.
    Handle__ Bind(int width, int height)
    {
        Handle__ handle{};
        CreateHandle(&handle);
        SetHandleData(handle, MakePicture(width, height), &FreeCell);
        return handle;
    }

    int Blt(tGraphic g, SCREEN_BUFFER*, int x, int y, int sx, int sy, int w, int h, uint8_t alpha,
            uint8_t flip) override
    {
        if (failBlt) ThrowText("blit failed");
        blts.push_back({Of(g), x, y, sx, sy, w, h, alpha, flip});
        return 1;
    }
    GRAPHIC_FREE_CALLBACK GetGraphicFreeCallback() override { return &FreeCell; }
    uint16_t MakeColor(uint8_t r, uint8_t g, uint8_t b) override
    {
        return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
    int GraphicWidth(tGraphic g) override { return g ? Of(g)->width : 0; }
    int GraphicHeight(tGraphic g) override { return g ? Of(g)->height : 0; }
    // Rendered text is 8 pixels a byte and 16 high; no picture for an empty text.
    tGraphic TextToGraphic(const char* text, tFont font, uint16_t c1, uint16_t c2, int key,
                           int number) override
    {
        texts.push_back({text ? text : "", font, c1, c2, key, number});
        if (!text || !*text) return nullptr;
        return MakePicture(static_cast<int>(std::string(text).size()) * 8, 16, text);
    }
    // 1 and the common part when the rectangles overlap; otherwise 0, outputs untouched.
    int IntersectRect_(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2, int* px,
                       int* py, int* pw, int* ph) override
    {
        const int left = std::max(x1, x2), top = std::max(y1, y2);
        const int right = std::min(x1 + w1, x2 + w2), bottom = std::min(y1 + h1, y2 + h2);
        if (right <= left || bottom <= top) return 0;
        *px = left;
        *py = top;
        *pw = right - left;
        *ph = bottom - top;
        return 1;
    }
};

// The shared fixture with the picture service installed already while the derived fixtures'
// widgets are made; every picture made must be freed once they are gone.
class ControlsTest : public guitest::GuiTest {
protected:
    PictureService pictures;

    ControlsTest()
    {
        guiResetState();
        guiSetService(&pictures);
        PictureService::live = 0;
    }
    ~ControlsTest() override
    {
        EXPECT_EQ(PictureService::live, 0) << "pictures leaked or freed twice";
    }
    void SetUp() override
    {
        GuiTest::SetUp();
        guiSetService(&pictures);
    }
};

} // namespace controls
