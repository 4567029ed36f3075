// A service for the text widgets' tests: fake pictures that keep the text they show, recorded
// blits and lines, the real colour formula and Big5 position test over the harness's metrics.
#pragma once

#include "foundation/Handle.h"
#include "support/GuiTestSupport.h"

#include <string>
#include <vector>

namespace guitest {

struct FakePicture {
    std::string text;
    int width;
    int height;
};

struct PictureBlt {
    FakePicture* picture;
    int x, y, srcX, srcY, width, height;
};

struct Segment {
    int fromX, fromY, toX, toY;
    uint16_t color;
};

class TextWidgetService : public RecordingService {
public:
    inline static int live = 0; // pictures made and not yet freed
    std::vector<PictureBlt> blts;
    std::vector<Segment> lines;
    int penX = 0;
    int penY = 0;
    bool failPictures = false;

    static tGraphic MakePicture(std::string text, int width, int height)
    {
        ++live;
        auto* cell = new ZMX_PICTURE*;
        *cell = reinterpret_cast<ZMX_PICTURE*>(new FakePicture{std::move(text), width, height});
        return cell;
    }
    static FakePicture* Picture(tGraphic cell) { return reinterpret_cast<FakePicture*>(*cell); }
    static void FreePicture(void* data)
    {
        auto cell = static_cast<tGraphic>(data);
        delete Picture(cell);
        delete cell;
        --live;
    }
    // A picture bound to a new handle, as the dialog builder gives a widget its background.
    static Handle__ MakeHandle(int width, int height)
    {
        Handle__ handle{};
        CreateHandle(&handle);
        SetHandleData(handle, MakePicture("background", width, height), &FreePicture);
        return handle;
    }

    GRAPHIC_FREE_CALLBACK GetGraphicFreeCallback() override { return &FreePicture; }
    uint16_t MakeColor(uint8_t r, uint8_t g, uint8_t b) override
    {
        return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    }
    int GraphicWidth(tGraphic cell) override { return cell ? Picture(cell)->width : 0; }
    int GraphicHeight(tGraphic cell) override { return cell ? Picture(cell)->height : 0; }
    int Blt(tGraphic cell, SCREEN_BUFFER*, int x, int y, int srcX, int srcY, int w, int h, uint8_t,
            uint8_t) override
    {
        blts.push_back({Picture(cell), x, y, srcX, srcY, w, h});
        return 1;
    }
    int MoveTo(SCREEN_BUFFER*, int x, int y, int* oldX, int* oldY) override
    {
        if (oldX) *oldX = penX;
        if (oldY) *oldY = penY;
        penX = x;
        penY = y;
        return 1;
    }
    int LineTo(SCREEN_BUFFER*, int x, int y, uint16_t color) override
    {
        lines.push_back({penX, penY, x, y, color});
        penX = x;
        penY = y;
        return 1;
    }
    // Width: the widest line at 8 pixels a byte; height: 16 pixels a line; none for no text.
    tGraphic TextToGraphic(const char* text, tFont, uint16_t, uint16_t, int, int) override
    {
        if (failPictures || !text || !*text) return nullptr;
        int widest = 0, current = 0, count = 1;
        for (const char* p = text; *p; ++p) {
            if (*p == '\n') {
                ++count;
                current = 0;
            } else {
                widest = std::max(widest, ++current);
            }
        }
        return MakePicture(text, widest * 8, count * 16);
    }
    // 1 when the byte at the position belongs to a double-byte character.
    int IsLocalCharacterCode(const char* text, int length, int position) override
    {
        for (int i = 0; i < length && i <= position;) {
            if (i + 1 < length && IsLocalCharacterPair(static_cast<uint8_t>(text[i]),
                                                       static_cast<uint8_t>(text[i + 1]))) {
                if (position == i || position == i + 1) return 1;
                i += 2;
            } else {
                ++i;
            }
        }
        return 0;
    }
};

// The toolkit fixture with the text service, a parent that records commands and a check that
// every picture made during the test was freed.
class TextWidgetTest : public GuiTest {
protected:
    TextWidgetService textService;
    Probe parent;
    int liveBefore = 0;

    void SetUp() override
    {
        GuiTest::SetUp();
        guiSetService(&textService);
        Record(parent);
        liveBefore = TextWidgetService::live;
    }
    void TearDown() override { GuiTest::TearDown(); }

    // The notification codes the parent received from the widget.
    std::vector<int32_t> Commands(const CGObject& from) const
    {
        std::vector<int32_t> codes;
        for (const Received& r : Recorder::log)
            if (r.object == &parent && r.message == GUIM_COMMAND &&
                r.lParam == reinterpret_cast<intptr_t>(&from))
                codes.push_back(GUI_COMMAND_CODE(r.wParam));
        return codes;
    }
};

} // namespace guitest
