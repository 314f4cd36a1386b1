// Whether a thread's WH_MOUSE hook sees a left-button release that a window's
// move loop takes from the queue; and what MaskBlt and
// the three-blit keyed copy leave on the target when the process has only a
// few GDI objects left.
#include "probe.h"

// Count of left-button releases the hook has seen on this thread; main polls it to end its wait,
// so any value above zero means at least one release reached the hook.
static int g_ups = 0;

static LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam)
{
    // Releases in both client and non-client form are counted, because the press lands on the
    // caption and its release may arrive either way. Calls with HC_NOREMOVE, made for a message
    // that is only peeked at, are left out.
    if (code == HC_ACTION && (wParam == WM_LBUTTONUP || wParam == WM_NCLBUTTONUP)) ++g_ups;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// No coordinates and no move flag are given, so the press or release happens wherever the cursor
// already is.
static void button(DWORD flags)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof(INPUT));
}

// SetCursorPos places the cursor, and the zero-distance relative move after it is real input, so
// the window gets a mouse move at the new point.
static void moveMouse(int x, int y)
{
    SetCursorPos(x, y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &in, sizeof(INPUT));
}

static LRESULT CALLBACK WndProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// Creates brushes until creation fails or 200000 exist, then frees the last `spare` of them, so
// roughly that many GDI objects can still be made. The caller owns the returned brushes and must
// delete them. If fewer than `spare` were made, all are freed and the vector comes back empty.
static std::vector<HBRUSH> takeAllBut(size_t spare)
{
    std::vector<HBRUSH> made;
    while (made.size() < 200000) {
        HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
        if (b == nullptr) break;
        made.push_back(b);
    }
    for (size_t i = 0; i < spare && !made.empty(); ++i) {
        DeleteObject(made.back());
        made.pop_back();
    }
    return made;
}

// A 4 x 1 source: key, red, key, green; over a blue target.
static void keyedCopies()
{
    HDC screen = GetDC(nullptr);
    // Path 0 is one MaskBlt and path 1 the three-blit copy. Each runs with 0 to 15 objects spare,
    // so the output shows from which count on each leaves the right pixels.
    for (int path = 0; path < 2; ++path) {
        for (size_t spare = 0; spare < 16; ++spare) {
            HDC target = CreateCompatibleDC(screen);
            HBITMAP tb = CreateCompatibleBitmap(screen, 4, 1);
            SelectObject(target, tb);
            // The target is filled blue before the quota is taken, so later failures can only come
            // from the copy, not from this setup.
            HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
            RECT r{0, 0, 4, 1};
            FillRect(target, &r, blue);
            DeleteObject(blue);
            std::vector<HBRUSH> taken = takeAllBut(spare);
            bool ok = true;
            HDC src = CreateCompatibleDC(screen);
            // Each object is made only if the one before it exists. A failure at any step marks
            // the run not ok and skips drawing, which leaves the target blue.
            HBITMAP sb = src ? CreateCompatibleBitmap(screen, 4, 1) : nullptr;
            HBITMAP mask = sb ? CreateBitmap(4, 1, 1, 1, nullptr) : nullptr;
            HDC maskDc = nullptr;
            if (!src || !sb || !mask) ok = false;
            if (ok) {
                SelectObject(src, sb);
                SetPixel(src, 0, 0, RGB(255, 0, 255));
                SetPixel(src, 1, 0, RGB(255, 0, 0));
                SetPixel(src, 2, 0, RGB(255, 0, 255));
                SetPixel(src, 3, 0, RGB(0, 255, 0));
                // Monochrome rows given to SetBitmapBits are padded to whole 16-bit words, so the
                // 4-pixel row needs 2 bytes, with the leftmost pixel in the most significant bit.
                const BYTE bits[2] = {0xA0, 0};  // key pixels white
                SetBitmapBits(mask, 2, bits);
                if (path == 0) {
                    // MaskBlt applies the first ROP of MAKEROP4 where the mask bit is 1 and
                    // SRCCOPY where it is 0. Pixels 1 and 3 therefore take the source's red and
                    // green, while the key pixels get the other ROP.
                    ok = MaskBlt(target, 0, 0, 4, 1, src, 0, 0, mask, 0, 0, MAKEROP4(0x00AA0029, SRCCOPY)) != FALSE;
                } else {
                    // XOR, AND with the mask, then XOR again. For pixel 1: blue ^ red = 0xFF00FF,
                    // AND black gives 0, ^ red gives red. For pixel 0: blue ^ magenta = 0xFF0000,
                    // AND white keeps it, ^ magenta gives blue again.
                    BitBlt(target, 0, 0, 4, 1, src, 0, 0, SRCINVERT);
                    maskDc = CreateCompatibleDC(screen);  // made after the first blit, as before the mend
                    if (maskDc != nullptr) {
                        SelectObject(maskDc, mask);
                        // When a monochrome source is blitted onto colour, 1 bits become the
                        // target's background colour and 0 bits its text colour. White and black
                        // here make mask 1 keep the target and mask 0 clear it.
                        SetBkColor(target, RGB(255, 255, 255));
                        SetTextColor(target, RGB(0, 0, 0));
                        BitBlt(target, 0, 0, 4, 1, maskDc, 0, 0, SRCAND);
                        BitBlt(target, 0, 0, 4, 1, src, 0, 0, SRCINVERT);
                    } else {
                        ok = false;
                    }
                }
            }
            // The brushes are freed before the read-back, so GetPixel and the output run with
            // handles available again.
            for (HBRUSH b : taken) DeleteObject(b);
            char line[160];
            // A line reads like "MaskBlt  spare  3 ok 1: 0000FF FF0000 0000FF 00FF00", with pixels
            // as 0xRRGGBB from rgbOf.
            int n = snprintf(line, sizeof line, "%s spare %2zu ok %d:", path == 0 ? "MaskBlt " : "3 blits ", spare, ok);
            for (int x = 0; x < 4; ++x) n += snprintf(line + n, sizeof line - n, " %06lX", rgbOf(GetPixel(target, x, 0)));
            out("%s", line);
            // Each DC is deleted before the bitmap selected into it, because a bitmap that is
            // still selected into a DC can't be deleted.
            if (maskDc) DeleteDC(maskDc);
            if (mask) DeleteObject(mask);
            if (src) DeleteDC(src);
            if (sb) DeleteObject(sb);
            DeleteDC(target);
            DeleteObject(tb);
        }
    }
    ReleaseDC(nullptr, screen);
}

int main()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "probe";
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(0, "probe", "Probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                             nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(h);
    pump(300);
    HHOOK hook = SetWindowsHookExA(WH_MOUSE, MouseProc, nullptr, GetCurrentThreadId());

    RECT before;
    GetWindowRect(h, &before);
    // The press point is 60 right of and 10 below the window's top-left corner. The drag then
    // moves 40 right and 30 down, so a drag the window followed is reported as moved by 40,30.
    moveMouse(before.left + 60, before.top + 10);
    pump(100);
    button(MOUSEEVENTF_LEFTDOWN);
    moveMouse(before.left + 100, before.top + 40);
    button(MOUSEEVENTF_LEFTUP);
    int ups = -1;
    // Pumps in 10 ms slices for up to 5000 ms, because DefWindowProc's move loop may take the
    // release while a message is being dispatched. The wait ends early once the hook counts one.
    const DWORD start = GetTickCount();
    while (g_ups == 0 && GetTickCount() - start < 5000) pump(10);
    ups = g_ups;
    RECT after;
    GetWindowRect(h, &after);
    out("caption drag: releases seen %d, window moved by %ld,%ld", ups, after.left - before.left,
        after.top - before.top);

    // The hook is removed before the window is destroyed and before the GDI test, so the keyed
    // copies run without it.
    UnhookWindowsHookEx(hook);
    DestroyWindow(h);

    keyedCopies();
    return 0;
}
