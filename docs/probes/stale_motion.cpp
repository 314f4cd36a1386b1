// Measures whether mouse moves given with SendInput from a helper thread can be followed by a
// move back to an earlier point: Wine moves the X pointer for every injected move, and the X
// server's motion events for those moves reach the thread that owns the window later, where they
// are taken as input of their own. The window's thread pumps while a helper moves the cursor
// between points, waiting each time until the window has seen the move; in a second run the
// helper only asks, and the window's own thread gives each move (a posted message).
#include "probe.h"

#include <atomic>
#include <thread>

std::atomic<LONG> lastX{-1};
std::vector<POINT> seen;

LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_APP) {
        absoluteMove(static_cast<int>(w), static_cast<int>(l));
        return 0;
    }
    if (m == WM_MOUSEMOVE) {
        const DWORD pos = GetMessagePos();
        seen.push_back(POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))});
        lastX = static_cast<short>(LOWORD(pos));
    }
    return DefWindowProcA(h, m, w, l);
}

void run(HWND h, bool ownThread)
{
    seen.clear();
    lastX = -1;
    const int rounds = 400;
    std::atomic<bool> done{false};
    std::thread helper([&] {
        for (int i = 0; i < rounds; ++i) {
            const int x = 150 + (i % 4) * 60;
            if (ownThread) PostMessageA(h, WM_APP, x, 250);
            else absoluteMove(x, 250);
            const DWORD start = GetTickCount();
            while (lastX != x && GetTickCount() - start < 2000) Sleep(1);
        }
        done = true;
    });
    while (!done) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(1);
    }
    helper.join();
    pump(500);
    // A move is "back" when it returns to the point before the previous one.
    int back = 0;
    for (size_t i = 2; i < seen.size(); ++i)
        if (seen[i].x == seen[i - 2].x && seen[i].x != seen[i - 1].x) ++back;
    out("moves given by the %s thread: %d, seen by the window %zu, %d of them back to the point before",
        ownThread ? "window's own" : "helper", rounds, seen.size(), back);
}

int main()
{
    HWND h = makeTop("StaleMotion", proc, "stale", 100, 100, 400, 400);
    pump(300);
    run(h, false);
    run(h, true);
    DestroyWindow(h);
    return 0;
}
