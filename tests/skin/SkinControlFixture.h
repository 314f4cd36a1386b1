// What the window tests of control skins share: a host for the skins, a
// test skin parsed into a skin data component, pixels read back from a
// window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Classes.h"
#include "skin/WinSkinData.h"
#include "skin/WinSubClass.h"
#include "tools/skinpaint/TestSkins.h"

namespace pellix::test {

// A component that is also a skin host, for tests that need a host but no control of their own.
// Its destructor drops the control skins, so skins attached during a test go with the host.
// TearingDown always answers false.
class TSkinTestHost : public TComponent, public TSkinControlHost {
public:
    TSkinTestHost() : TComponent(nullptr) {}
    ~TSkinTestHost() override { DropControlSkins(); }
    bool TearingDown() const override { return false; }
};

// Writes the test skin built from options into the skin data's stream, then loads it. If
// LoadSkinStream reports failure, a std::runtime_error stops the test at once.
inline void LoadTestSkin(TSkinData& data, const testskin::TTestSkinOptions& options = {}) {
    testskin::FillStream(data.SkinStream, testskin::TestSkin(options));
    if (!data.LoadSkinStream()) throw std::runtime_error("the test skin did not load");
}

// A colour as the skin records and COLORREF hold it: red in the low byte.
struct TColour {
    uint32_t Value;
    bool operator==(const TColour&) const = default;
};

// Prints the channels red first. For example, 0x2040A0 prints as rgb(160,64,32).
inline std::ostream& operator<<(std::ostream& os, TColour c) {
    return os << "rgb(" << (c.Value & 0xFF) << "," << ((c.Value >> 8) & 0xFF) << "," << ((c.Value >> 16) & 0xFF)
              << ")";
}

// A whole window's pixels, read through its window context.
class TWindowPixels {
public:
    // Reads the whole window, non-client area included, through its window context into a 32-bit
    // DIB. A window of zero width or height leaves no pixels, so every At gives the outside value.
    explicit TWindowPixels(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        width_ = r.right - r.left;
        height_ = r.bottom - r.top;
        if (width_ <= 0 || height_ <= 0) return;
        HDC dc = GetWindowDC(window);
        BITMAPINFO info{};
        // The negative height makes the DIB top-down, so row 0 is the window's top and pixel (x,
        // y) sits at y * width + x.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width_, height_, dc, 0, 0, SRCCOPY);
        // GDI may still be writing the DIB, so it is flushed before the bits are read.
        GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        pixels_.reserve(static_cast<size_t>(width_) * height_);
        for (int i = 0; i < width_ * height_; ++i) {
            const uint32_t bgr = p[i];
            // Swaps blue and red into COLORREF order and leaves the top byte zero. For example,
            // DIB 0x00112233 becomes 0x00332211.
            pixels_.push_back(((bgr >> 16) & 0xFF) | (bgr & 0xFF00) | ((bgr & 0xFF) << 16));
        }
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
        ReleaseDC(window, dc);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    TColour At(int x, int y) const {
        // No converted pixel has a nonzero top byte, so this outside value never equals a pixel
        // read from the window.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0xFFFFFFFFu};
        return {pixels_[static_cast<size_t>(y) * width_ + x]};
    }
    // Counts over the half-open area. Cells outside the window read as 0xFFFFFFFF, so they are
    // counted only when that colour is asked for.
    int Count(TColour colour, const RECT& area) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += At(x, y) == colour;
        return n;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

// Wraps the test skin's colour for a piece in TColour, so it compares with At and prints as
// rgb(...) when a check fails.
inline TColour Piece(testskin::TElement element, int frame, testskin::TPiece piece, int variant = 0) {
    return {testskin::PieceColour(element, frame, piece, variant)};
}

}  // namespace pellix::test
