// What making and freeing device contexts and the calls around them cost.
#include "probe.h"

#include <chrono>

using Clock = std::chrono::steady_clock;

// Runs `f` n times between a single pair of clock reads and prints the average microseconds per
// call. Reading the clock outside the loop keeps its own cost out of the figure.
template <class F>
static void timeIt(const char* label, int n, F f) {
    auto t = Clock::now();
    for (int i = 0; i < n; ++i) f();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t).count() / n;
    out("%-46s %8.2f us each", label, us);
}

int main() {
    // A visible window gives GetDC and GetWindowDC a real window to work on. UpdateWindow paints
    // it before any timing starts.
    HWND window = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr);
    UpdateWindow(window);
    // One screen DC serves the whole run as the source for compatible DCs and bitmaps. It is
    // released only at the end.
    HDC screen = GetDC(nullptr);
    // Every measurement is taken twice, so the first round's figures can be compared with the
    // second's.
    for (int round = 0; round < 2; ++round) {
        timeIt("CreateCompatibleDC + DeleteDC", 2000, [&] { DeleteDC(CreateCompatibleDC(screen)); });
        timeIt("CreateCompatibleDC(NULL) + DeleteDC", 2000, [&] { DeleteDC(CreateCompatibleDC(nullptr)); });
        timeIt("GetDC(window) + ReleaseDC", 2000, [&] { ReleaseDC(window, GetDC(window)); });
        timeIt("GetWindowDC(window) + ReleaseDC", 2000, [&] { ReleaseDC(window, GetWindowDC(window)); });
        timeIt("GetDeviceCaps(screen, LOGPIXELSY)", 2000, [&] { GetDeviceCaps(screen, LOGPIXELSY); });
        timeIt("GetDeviceCaps(screen, BITSPIXEL)", 2000, [&] { GetDeviceCaps(screen, BITSPIXEL); });
        timeIt("CreateSolidBrush + DeleteObject", 2000, [&] { DeleteObject(CreateSolidBrush(RGB(1, 2, 3))); });
        timeIt("CreateCompatibleBitmap 16x16 + DeleteObject", 2000,
               [&] { DeleteObject(CreateCompatibleBitmap(screen, 16, 16)); });
        BITMAPINFO info{};
        // A negative height asks for a top-down 16x16 DIB, at 32 bits per pixel and uncompressed.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB};
        timeIt("CreateDIBSection 16x16 + DeleteObject", 2000, [&] {
            void* bits;
            DeleteObject(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        });
        HDC mem = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
        // The inner call selects the bitmap and returns the object it replaced, which the outer
        // call selects back. `mem` therefore ends each call as it began.
        timeIt("SelectObject bitmap in and out", 2000, [&] { SelectObject(mem, SelectObject(mem, bitmap)); });
        // The bitmap was selected back out by every timed call, so it can be deleted after the DC.
        DeleteDC(mem);
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    return 0;
}
