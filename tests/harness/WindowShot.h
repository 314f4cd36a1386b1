// Pixels read back from the screen: a window's whole area as its window DC
// shows it, or a part of the screen as the user sees it; and waiting, from
// another process, until a window's painting shows there.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pellix::test {

class PixelShot {
public:
    // The window's whole rectangle, non-client area included.
    static PixelShot OfWindow(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        HDC dc = GetWindowDC(window);
        PixelShot shot(dc, 0, 0, r.right - r.left, r.bottom - r.top);
        ReleaseDC(window, dc);
        return shot;
    }
    // A rectangle of the screen.
    static PixelShot OfScreen(const RECT& area) {
        HDC dc = GetDC(nullptr);
        PixelShot shot(dc, area.left, area.top, area.right - area.left, area.bottom - area.top);
        ReleaseDC(nullptr, dc);
        return shot;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // 0x00BBGGRR, as COLORREF and the skin records hold colours.
    uint32_t At(int x, int y) const {
        const uint32_t p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
        return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    // How many pixels of the rectangle have that colour.
    int Count(const RECT& r, uint32_t colour) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
        return n;
    }

private:
    PixelShot(HDC source, int x, int y, int width, int height) : width_(width), height_(height) {
        pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = CreateCompatibleDC(source);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
        GdiFlush();
        std::copy_n(static_cast<const uint32_t*>(bits), pixels_.size(), pixels_.begin());
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }

    int width_, height_;
    std::vector<uint32_t> pixels_;  // 0x00RRGGBB, top row first
};

// Whether the window and every visible window inside it have nothing left to
// paint. The update region, frame included, can be read from another process
// (GetUpdateRect leaves a frame-only region out; GetUpdateRgn does not).
inline bool NothingToPaint(HWND window) {
    struct Walk {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        bool pending = false;
        void Check(HWND h) { pending |= IsWindowVisible(h) && GetUpdateRgn(h, region, FALSE) > NULLREGION; }
    } walk;
    walk.Check(window);
    EnumChildWindows(
        window,
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<Walk*>(lp)->Check(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    DeleteObject(walk.region);
    return !walk.pending;
}

// Polls until `shows` holds while the window has nothing left to paint, or
// the limit, which only a fault reaches, has passed. A program's drawing
// reaches the screen when its thread next waits for messages, which another
// process cannot observe (a message round trip can be answered before it):
// what the screen shows is read until it shows the state the test needs.
inline bool WaitForScreen(HWND window, const std::function<bool()>& shows, DWORD limitMs = 30000) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (NothingToPaint(window) && shows()) return true;
        if (GetTickCount() - start > limitMs) return false;
        Sleep(20);
    }
}

// The screen's rectangle once it shows what `shows` asks of it (see
// WaitForScreen); after the limit, the last shot, for the test to report.
inline PixelShot ScreenShowing(HWND window, const RECT& area, const std::function<bool(const PixelShot&)>& shows,
                               DWORD limitMs = 30000) {
    PixelShot shot = PixelShot::OfScreen(area);
    WaitForScreen(
        window,
        [&] {
            shot = PixelShot::OfScreen(area);
            return shows(shot);
        },
        limitMs);
    return shot;
}

// One thing the screen must show, named for the failure message.
struct ScreenCheck {
    std::string what;
    std::function<bool()> holds;
};

// Waits until every check holds at once on the screen (see WaitForScreen),
// then expects each; a check that never holds is named in the failure.
inline void ExpectScreen(HWND window, const std::vector<ScreenCheck>& checks, DWORD limitMs = 30000) {
    auto failing = [&] {
        std::vector<std::string> names;
        for (const ScreenCheck& check : checks)
            if (!check.holds()) names.push_back(check.what);
        return names;
    };
    WaitForScreen(window, [&] { return failing().empty(); }, limitMs);
    EXPECT_EQ(failing(), std::vector<std::string>{});
}

}  // namespace pellix::test
