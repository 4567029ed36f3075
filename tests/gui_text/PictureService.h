// The recording service of the widget tests, extended with fake pictures: every maker returns a
// heap cell whose size and text are kept in a table, the free routine counts live cells, and
// every Blt is recorded.
#pragma once

#include "support/GuiTestSupport.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace guitext {

struct FakePicture {
    int width = 0;
    int height = 0;
    std::string text;
    std::string maker; // "image", "text" or "tooltip"
    uint16_t color1 = 0;
    uint16_t color2 = 0;
};

struct PictureBlt {
    tGraphic picture;
    int x, y, srcX, srcY, width, height;
    uint8_t alpha, flip;
};

class PictureService : public guitest::RecordingService {
public:
    inline static std::map<tGraphic, FakePicture> pictures;
    std::vector<PictureBlt> blts;
    std::vector<std::string> textRequests;    // texts given to TextToGraphic
    std::vector<std::string> tooltipRequests; // texts given to ToolTipGraphic

    PictureService() { pictures.clear(); }
    ~PictureService() override { pictures.clear(); }

    static void FreeCell(void* cell)
    {
        tGraphic graphic = static_cast<tGraphic>(cell);
        pictures.erase(graphic);
        delete graphic;
    }
    static int Live() { return static_cast<int>(pictures.size()); }

    tGraphic MakePicture(int width, int height, std::string text = {}, std::string maker = "image",
                         uint16_t c1 = 0, uint16_t c2 = 0)
    {
        tGraphic cell = new ZMX_PICTURE*(nullptr);
        pictures[cell] = FakePicture{width, height, std::move(text), std::move(maker), c1, c2};
        return cell;
    }
    // A handle holding a fresh picture with the free routine, as the picture loaders make it.
    Handle__ MakeHandle(int width, int height)
    {
        Handle__ handle;
        CreateHandle(&handle);
        SetHandleData(handle, MakePicture(width, height), &FreeCell);
        return handle;
    }

    static void Measure(const std::string& text, int* widest, int* lines)
    {
        *widest = 0;
        *lines = 0;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            *widest = std::max(*widest, static_cast<int>(end - start) * 8);
            ++*lines;
            start = end + 1;
        }
    }

    GRAPHIC_FREE_CALLBACK GetGraphicFreeCallback() override { return &FreeCell; }
    uint16_t MakeColor(uint8_t r, uint8_t g, uint8_t b) override
    {
        return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    }
    int GraphicWidth(tGraphic p) override
    {
        auto it = pictures.find(p);
        return it == pictures.end() ? 0 : it->second.width;
    }
    int GraphicHeight(tGraphic p) override
    {
        auto it = pictures.find(p);
        return it == pictures.end() ? 0 : it->second.height;
    }
    int Blt(tGraphic p, SCREEN_BUFFER*, int x, int y, int sx, int sy, int w, int h, uint8_t alpha,
            uint8_t flip) override
    {
        blts.push_back({p, x, y, sx, sy, w, h, alpha, flip});
        return 1;
    }
    tGraphic TextToGraphic(const char* text, tFont, uint16_t c1, uint16_t c2, int, int) override
    {
        std::string s = text ? text : "";
        textRequests.push_back(s);
        int widest, lines;
        Measure(s, &widest, &lines);
        if (lines == 0) return nullptr;
        return MakePicture(widest, lines * 16, s, "text", c1, c2);
    }
    tGraphic ToolTipGraphic(const char* text, tFont, uint16_t c1, uint16_t c2, int, int) override
    {
        std::string s = text ? text : "";
        tooltipRequests.push_back(s);
        int widest, lines;
        Measure(s, &widest, &lines);
        if (lines == 0) return nullptr;
        return MakePicture((widest + 3) / 4 * 4 + 6, lines * 16 + 6, s, "tooltip", c1, c2);
    }
};

// The toolkit fixture with the picture service in place and a fresh handle table; afterwards
// every picture must have been freed.
class PictureTest : public ::testing::Test {
protected:
    PictureService service;
    guitest::CaptureLog sinkLog;

    void SetUp() override
    {
        ResetHandleTable();
        guiResetState();
        guiSetService(&service);
        guitest::Recorder::Clear();
    }
    void TearDown() override
    {
        guiResetState();
        guitest::Recorder::Clear();
    }
    // The widgets of derived fixtures are gone by now.
    ~PictureTest() override { EXPECT_EQ(PictureService::Live(), 0) << "pictures left alive"; }
    static void Record(CGObject& object) { object.SetCallback(&guitest::Recorder::Proc); }
    // The text of the picture a widget holds, or "<none>".
    static std::string PictureText(const Handle__& handle)
    {
        void* data = nullptr;
        if (HANDLE_FAILED(GetHandleData(handle, &data)) || !data) return "<none>";
        auto it = PictureService::pictures.find(static_cast<tGraphic>(data));
        return it == PictureService::pictures.end() ? "<freed>" : it->second.text;
    }
};

} // namespace guitext
