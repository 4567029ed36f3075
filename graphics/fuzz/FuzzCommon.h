// Shared by the fuzz targets: the input as a file (an in-memory file reached by its /proc path)
// and a drawing workout for every picture a reader hands back.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/Zmx.h"

class FuzzFile {
public:
    FuzzFile(const uint8_t* data, size_t size)
    {
        m_fd = memfd_create("fuzz", MFD_CLOEXEC);
        if (m_fd < 0) std::abort();
        size_t done = 0;
        while (done < size) {
            ssize_t n = write(m_fd, data + done, size - done);
            if (n <= 0) std::abort();
            done += size_t(n);
        }
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~FuzzFile() { close(m_fd); }
    const char* Path() const { return m_path.c_str(); }

private:
    int m_fd;
    std::string m_path;
};

// A picture that a reader returned must be well formed; then it is converted and drawn whole,
// cut, clipped, mirrored and at several levels into a small destination.
inline void Workout(ZMX_PICTURE* p, size_t size)
{
    if (!p) return;
    if (!ValidateGraphic(p, size)) std::abort();
    ConvertGraphicFormat(p);
    static std::vector<uint16_t> dst(64 * 48);
    const int w = GetGraphicWidth(p), h = GetGraphicHeight(p);
    struct Call {
        int x, y, sx, sy, w, h, alpha, flags;
    } calls[] = {
        {0, 0, 0, 0, w, h, 255, 0},           {-3, -2, 0, 0, w, h, 128, 3},
        {5, 7, 1, 1, w - 2, h - 2, 255, 1},   {60, 40, w / 2, h / 3, w, h, 77, 2},
        {1, 1, -4, -4, w + 8, h + 8, 250, 0},
    };
    for (auto& c : calls)
        BltGraphicClip(p, dst.data(), 64 * 2, 64, 48, c.x, c.y, c.sx, c.sy, c.w, c.h, c.alpha,
                       c.flags);
}
