// Measures the order in which a thread's timers are delivered: a window timer set first and a
// thread timer (callback) of the same or of twice the interval set right after it. A test that
// checks a timed action did not happen waits for such a later timer instead of a fixed time.
#include "probe.h"

int order, firstAt, secondAt;

LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_TIMER && w == 1) {
        KillTimer(h, 1);
        firstAt = ++order;
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

void CALLBACK second(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    secondAt = ++order;
}

int main()
{
    HWND h = makeTop("TimerOrder", proc, "timers", 100, 100, 200, 100);
    pump(200);
    for (UINT later : {250u, 500u}) {
        int inOrder = 0, reversed = 0, missing = 0;
        const int trials = 40;
        for (int i = 0; i < trials; ++i) {
            order = firstAt = secondAt = 0;
            SetTimer(h, 1, 250, nullptr);
            SetTimer(nullptr, 0, later, second);
            MSG msg;
            const DWORD start = GetTickCount();
            while (secondAt == 0 && GetTickCount() - start < 5000) {
                if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
                DispatchMessageA(&msg);
            }
            if (firstAt == 0) ++missing;
            else if (firstAt < secondAt) ++inOrder;
            else ++reversed;
            pump(300);  // the other timer, if it is still to come
        }
        out("250 ms window timer, then a %u ms thread timer: first delivered first %d of %d, after %d, "
            "not before the second %d", later, inOrder, trials, reversed, missing);
    }
    DestroyWindow(h);
    return 0;
}
