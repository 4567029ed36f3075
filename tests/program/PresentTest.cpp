// Presenting frames: a frame equal to the one the window still shows is not handed to the
// backend again, and of a changed one only the rows that changed; a new size or a window that
// lost its picture gets the whole frame.
#include "platform/Window.h"
#include "platform/WindowHeadless.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CKeepingBackend : public CHeadlessBackend {
public:
    bool bShowsLastFrame = true;
    bool ShowsLastFrame() const override { return bShowsLastFrame; }
    std::vector<std::pair<int, int>> rows; // each PresentRows: first and end row
    void PresentRows(const uint16_t*, int, int, int, int firstRow, int endRow) override
    {
        rows.emplace_back(firstRow, endRow);
    }
};

intptr_t NoProc(CPlatformWindow*, uint32_t, uintptr_t, intptr_t) { return 0; }

struct Frame {
    int width, height, pitch; // pitch in pixels, wider than the frame
    std::vector<uint16_t> pixels;
    Frame(int w, int h) : width(w), height(h), pitch(w + 3), pixels(size_t(pitch) * h, 0x1234) {}
    uint16_t& At(int x, int y) { return pixels[size_t(y) * pitch + x]; }
};

TEST(PresentTest, OnlyFramesTheWindowDoesNotShowReachTheBackend)
{
    auto owned = std::make_unique<CKeepingBackend>();
    CKeepingBackend* backend = owned.get();
    auto window = CPlatformWindow::Create("t", true, 64, 48, &NoProc, std::move(owned));
    ASSERT_NE(window, nullptr);
    Frame frame(40, 30);
    auto present = [&](Frame& f) {
        window->Present(f.pixels.data(), f.width, f.height, f.pitch * 2);
        return backend->Presents();
    };
    using Rows = std::vector<std::pair<int, int>>;
    EXPECT_EQ(present(frame), 1) << "the first frame";
    EXPECT_EQ(present(frame), 1) << "the same frame again";
    frame.pixels[size_t(frame.pitch) * 29 + 39 + 1] = 0x7777; // beyond the row: not a pixel
    EXPECT_EQ(present(frame), 1);
    EXPECT_TRUE(backend->rows.empty());
    frame.At(39, 29) = 0x0001; // the very last pixel
    present(frame);
    frame.At(0, 0) = 0x0002; // the very first
    present(frame);
    frame.At(3, 5) = frame.At(3, 9) = 0x0003; // two rows apart
    present(frame);
    EXPECT_EQ(backend->rows, (Rows{{29, 30}, {0, 1}, {5, 10}}));
    EXPECT_EQ(backend->Presents(), 1);
    backend->bShowsLastFrame = false; // uncovered or re-shown since
    EXPECT_EQ(present(frame), 2) << "the same frame, whole";
    backend->bShowsLastFrame = true;
    Frame narrower(39, 30);
    EXPECT_EQ(present(narrower), 3) << "another size";
    EXPECT_EQ(backend->rows.size(), 3u);
    EXPECT_EQ(window->FramesPresented(), 8) << "every frame counts as drawn";

    // The kept copy is the last frame, whether handed over or not.
    EXPECT_EQ(present(narrower), 3);
    Frame last(40, 30);
    last.At(5, 7) = 0x7C00;
    present(last);
    const DeviceBitmap shot = window->CaptureClient(40, 30);
    ASSERT_TRUE(shot.IsValid());
    EXPECT_NE(shot.pixels[7 * 40 + 5], shot.pixels[7 * 40 + 6]);
    EXPECT_EQ(shot.pixels[0], shot.pixels[7 * 40 + 6]);
}

} // namespace
