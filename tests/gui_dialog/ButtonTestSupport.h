// A recording service that also hands out fake pictures and records the pictures it draws.
#pragma once

#include "foundation/Handle.h"
#include "support/GuiTestSupport.h"

#include <vector>

namespace guitest {

struct FakePicture {
    int width;
    int height;
};

struct PictureBlt {
    tGraphic graphic;
    int x, y, srcX, srcY, width, height;
};

class PictureService : public RecordingService {
public:
    std::vector<PictureBlt> blts;

    static FakePicture* PictureOf(tGraphic graphic)
    {
        return reinterpret_cast<FakePicture*>(*graphic);
    }
    static void FreeCell(void* pCell)
    {
        tGraphic graphic = static_cast<tGraphic>(pCell);
        delete PictureOf(graphic);
        delete graphic;
    }
    GRAPHIC_FREE_CALLBACK GetGraphicFreeCallback() override { return &FreeCell; }
    int GraphicWidth(tGraphic graphic) override { return graphic ? PictureOf(graphic)->width : 0; }
    int GraphicHeight(tGraphic graphic) override
    {
        return graphic ? PictureOf(graphic)->height : 0;
    }
    int Blt(tGraphic graphic, SCREEN_BUFFER*, int x, int y, int srcX, int srcY, int width,
            int height, uint8_t, uint8_t) override
    {
        blts.push_back({graphic, x, y, srcX, srcY, width, height});
        return 1;
    }

    // A handle (one reference) holding a new picture cell; the widget given it releases it.
    Handle__ MakePictureHandle(int width, int height)
    {
        tGraphic cell =
            new ZMX_PICTURE*(reinterpret_cast<ZMX_PICTURE*>(new FakePicture{width, height}));
        Handle__ handle{};
        CreateHandle(&handle);
        SetHandleData(handle, cell, GetGraphicFreeCallback());
        return handle;
    }
};

// The toolkit fixture with the picture service in place of the plain one.
class PictureTest : public GuiTest {
protected:
    PictureService pictures;
    void SetUp() override
    {
        GuiTest::SetUp();
        guiSetService(&pictures);
    }
};

} // namespace guitest
