// Measures what another process can observe of a window's painting: the
// update region through GetUpdateRect/GetUpdateRgn, a WM_NULL round trip, and
// when the painted pixels reach the screen that a desktop DC BitBlt reads.
// The program starts itself as a child whose window repaints itself in the
// colour it is told, with a slow paint or a busy spell after the paint.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Handled by Proc: it stores the colour and mode, then invalidates the client without erase, so
// the repaint comes as WM_PAINT once the child's queue has nothing else.
constexpr UINT kPaintIn = WM_APP;       // wParam colour, lParam mode
constexpr UINT kBusy = WM_APP + 1;      // posted after a paint in mode 2
constexpr UINT kFrameOnly = WM_APP + 2; // invalidates the frame alone
enum Mode { Plain = 0, SlowPaint = 1, BusyAfter = 2 };

// Shared between the kPaintIn handler and WM_PAINT; each paint fills the whole client with the
// most recently given colour.
COLORREF colour = RGB(255, 255, 255);
LPARAM mode = Plain;

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case kPaintIn:
        colour = static_cast<COLORREF>(w);
        mode = l;
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case kFrameOnly:
        RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE);
        return 0;
    // Spins on GetTickCount for 500 ms without taking messages, so sent messages, WM_NULL round
    // trips and paints for this thread all wait until it ends.
    case kBusy: {  // a spell of work without pumping
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 500) {
        }
        return 0;
    }
    case WM_PAINT: {
        // The sleep comes before BeginPaint, and BeginPaint is what validates, so the update
        // region stays non-empty for the whole 300 ms and an outside reader sees it pending.
        if (mode == SlowPaint) Sleep(300);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EndPaint(h, &ps);
        // Posted after EndPaint, so the region is already empty when the thread starts its busy
        // spell.
        if (mode == BusyAfter) PostMessageA(h, kBusy, 0, 0);
        return 0;
    }
    // DefWindowProc is not called, so the only frame drawn is this one-pixel blue outline in
    // window coordinates, made by moving the window rectangle to origin 0,0.
    case WM_NCPAINT: {  // a frame of our own, slow so that its pending state shows
        Sleep(100);
        HDC dc = GetWindowDC(h);
        RECT r;
        GetWindowRect(h, &r);
        OffsetRect(&r, -r.left, -r.top);
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
        FrameRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(h, dc);
        return 0;
    }
    default: return DefWindowProcA(h, m, w, l);
    }
}

int Child() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FlushProbe";
    RegisterClassA(&wc);
    // The popup covers screen x 100 to 400 and y 100 to 300, so the probe point (250,200) that the
    // parent reads lies inside it.
    CreateWindowA("FlushProbe", "flush", WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 100, 300, 200, nullptr, nullptr,
                  wc.hInstance, nullptr);
    MSG msg;
    // The loop also stops on -1 (error), not only on WM_QUIT. Proc never posts a quit message, so
    // after WM_CLOSE this loop keeps running.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

// Reads one screen pixel by blitting it from the desktop DC into a 1x1 top-down 32-bit DIB
// section. GdiFlush is needed before the bits are read, because GDI may batch the blit.
COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, 1, 1, screen, x, y, SRCCOPY);
    GdiFlush();
    const DWORD p = *static_cast<DWORD*>(bits);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // The DIB's DWORD holds 0x00RRGGBB, and it is turned back into a COLORREF so it can be
    // compared with the colour that was asked for.
    return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
}

// Reads through the window's own DC, in client coordinates. It is used only to tell a screen that
// lags from a window that never painted.
COLORREF WindowPixel(HWND h, int x, int y) {
    HDC dc = GetDC(h);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
}

// Nonzero when the window's update region is not empty. With FALSE the call asks for no erase, so
// reading the region does not change it.
bool Pending(HWND h) {
    RECT r;
    return GetUpdateRect(h, &r, FALSE) != FALSE;
}

// Returns after the child's thread has handled WM_NULL, which it can only do between messages it
// is processing. It gives false after 5000 ms or on failure.
bool RoundTrip(HWND h) {
    DWORD_PTR r = 0;
    return SendMessageTimeoutA(h, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r) != 0;
}

// One colour change, watched without pause: when the update region showed and
// emptied, when the screen showed the colour, and what the screen showed right
// after the region emptied and after round trips.
struct Trial {
    // Milliseconds since the colour was posted; 0 means that point was not seen within the 5000 ms
    // limit.
    DWORD pendingSeen = 0, emptyAt = 0, screenAt = 0;
    bool screenAtEmpty = false, screenAfterOneTrip = false, screenAfterTwoTrips = false;
};

// Busy-polls with no sleep. The first loop waits for the region to become pending and then empty,
// and samples the screen at that moment and after each of two round trips. The second loop times
// when the colour reaches the screen. If the region is never seen pending, the first loop uses up
// the whole 5000 ms.
Trial Watch(HWND h, COLORREF c, LPARAM m) {
    Trial t;
    const DWORD start = GetTickCount();
    PostMessageA(h, kPaintIn, c, m);
    bool seenPending = false;
    while (GetTickCount() - start < 5000) {
        const bool pending = Pending(h);
        if (pending && !seenPending) {
            seenPending = true;
            t.pendingSeen = GetTickCount() - start;
        }
        if (seenPending && !pending) {
            t.emptyAt = GetTickCount() - start;
            t.screenAtEmpty = ScreenPixel(250, 200) == c;
            RoundTrip(h);
            t.screenAfterOneTrip = ScreenPixel(250, 200) == c;
            RoundTrip(h);
            t.screenAfterTwoTrips = ScreenPixel(250, 200) == c;
            break;
        }
    }
    while (GetTickCount() - start < 5000 && ScreenPixel(250, 200) != c) {
    }
    // Set even when the colour never arrives, in which case it is about 5000.
    t.screenAt = GetTickCount() - start;
    if (ScreenPixel(250, 200) != c)
        printf("  never on screen: wanted %06lx, screen %06lx, window DC %06lx, region %s\n", c, ScreenPixel(250, 200),
               WindowPixel(h, 150, 100), Pending(h) ? "pending" : "empty");
    return t;
}

void Series(HWND h, const char* name, LPARAM m, int rounds) {
    int atEmpty = 0, oneTrip = 0, twoTrips = 0, noPending = 0;
    DWORD maxEmptyToScreen = 0;
    for (int i = 0; i < rounds; ++i) {
        // Every round gets its own colour: round 0 is (10,200,0) and round 1 is (11,199,37). A
        // match on the screen can therefore only come from this round's paint.
        const COLORREF c = RGB(10 + i, 200 - i, (i * 37) & 0xFF);
        const Trial t = Watch(h, c, m);
        // A round counts as never pending when both times are zero. This includes a round whose
        // pending and empty readings both fall in the starting millisecond.
        noPending += t.pendingSeen == 0 && t.emptyAt == 0;
        atEmpty += t.screenAtEmpty;
        oneTrip += t.screenAfterOneTrip;
        twoTrips += t.screenAfterTwoTrips;
        // Only rounds where the screen matched after the region emptied add to the longest gap.
        if (t.emptyAt != 0 && t.screenAt > t.emptyAt) maxEmptyToScreen = std::max(maxEmptyToScreen, t.screenAt - t.emptyAt);
        if (i < 3)
            printf("  %s #%d: pending seen at %lu ms, empty at %lu ms, screen at %lu ms\n", name, i, t.pendingSeen,
                   t.emptyAt, t.screenAt);
    }
    printf("%s, %d rounds: region never seen pending %d; colour on screen when the region emptied %d, after one "
           "WM_NULL round trip %d, after two %d; longest region-empty-to-screen %lu ms\n",
           name, rounds, noPending, atEmpty, oneTrip, twoTrips, maxEmptyToScreen);
}

}  // namespace

int main(int argc, char** argv) {
    // The same executable runs as the child when it is given the argument "child"; otherwise it
    // starts such a child and measures it.
    if (argc > 1 && strcmp(argv[1], "child") == 0) return Child();
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = std::string("\"") + self + "\" child";
    STARTUPINFOA si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    HWND h = nullptr;
    // Polls every 20 ms for up to 500 tries, about 10 s, until the child's window class is found.
    for (int i = 0; i < 500 && h == nullptr; ++i, Sleep(20)) h = FindWindowA("FlushProbe", nullptr);
    if (h == nullptr) {
        printf("no child window\n");
        return 1;
    }
    // One round trip plus 500 ms lets the child finish its first show and paint before anything is
    // measured.
    RoundTrip(h);
    Sleep(500);

    // The region of another process's window, read from here.
    PostMessageA(h, kPaintIn, RGB(1, 2, 3), Plain);
    PostMessageA(h, WM_NULL, 0, 0);
    Sleep(50);
    RECT r{};
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // Waits up to about 200 ms, in 1 ms sleeps, for the child's invalidation to show. GetUpdateRgn
    // returns the region kind: 0 for error, 1 for empty, 2 for one rectangle, 3 for complex.
    for (int i = 0; i < 200 && !Pending(h); ++i) Sleep(1);
    const BOOL got = GetUpdateRect(h, &r, FALSE);
    const int kind = GetUpdateRgn(h, rgn, FALSE);
    printf("foreign window after its own InvalidateRect: GetUpdateRect %d (%ld,%ld)-(%ld,%ld), GetUpdateRgn kind %d\n",
           got, r.left, r.top, r.right, r.bottom, kind);
    RoundTrip(h);
    Sleep(300);
    printf("after it painted: GetUpdateRect %d, GetUpdateRgn kind %d\n", GetUpdateRect(h, &r, FALSE),
           GetUpdateRgn(h, rgn, FALSE));

    // Invalidated from here, in the other process's window.
    InvalidateRect(h, nullptr, FALSE);
    printf("InvalidateRect from here: GetUpdateRect %d at once\n", GetUpdateRect(h, &r, FALSE));
    RoundTrip(h);
    Sleep(300);
    printf("  after a round trip and 300 ms: GetUpdateRect %d\n", GetUpdateRect(h, &r, FALSE));

    // The frame alone invalid: a slow WM_NCPAINT.
    PostMessageA(h, kFrameOnly, 0, 0);
    bool byRect = false, byRgn = false;
    const DWORD frameStart = GetTickCount();
    while (GetTickCount() - frameStart < 400) {
        RECT fr{};
        // Above NULLREGION means one rectangle or a complex region. Both calls are polled for 400
        // ms while the child's 100 ms WM_NCPAINT is pending or running.
        byRgn |= GetUpdateRgn(h, rgn, FALSE) > NULLREGION;
        byRect |= GetUpdateRect(h, &fr, FALSE) != FALSE;
    }
    printf("frame alone invalid (100 ms WM_NCPAINT): seen through GetUpdateRect %s, GetUpdateRgn %s\n",
           byRect ? "yes" : "no", byRgn ? "yes" : "no");
    DeleteObject(rgn);

    // A message sent with a time-out shorter than the receiver's busy spell.
    PostMessageA(h, kBusy, 0, 0);
    // The 50 ms gives the child time to start its 500 ms spell, so the 100 ms time-out ends before
    // the child can answer.
    Sleep(50);
    DWORD_PTR answer = 0;
    const BOOL sent = SendMessageTimeoutA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("sent"), SMTO_NORMAL, 100, &answer);
    // Read at once, before the sleep and later calls replace the last error.
    const DWORD lastError = GetLastError();
    // After 800 ms the busy spell is over. Reading the caption back then shows whether the
    // timed-out WM_SETTEXT was still carried out later.
    Sleep(800);
    char text[32] = {};
    SendMessageTimeoutA(h, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, &answer);
    printf("WM_SETTEXT sent with 100 ms time-out to a thread busy 500 ms: returned %d (error %lu); text afterwards "
           "'%s'\n", sent, lastError, text);

    // Takes the round count from the first argument in the parent, 40 by default. The slow and
    // busy series use a quarter of it (10 by default), since each of their rounds takes longer.
    const int rounds = argc > 1 ? atoi(argv[1]) : 40;
    Series(h, "plain paint", Plain, rounds);
    Series(h, "slow paint (300 ms)", SlowPaint, rounds / 4);
    Series(h, "busy 500 ms after the paint", BusyAfter, rounds / 4);

    // The child's Proc never posts a quit message, so its loop outlives WM_CLOSE, and
    // TerminateProcess is what ends it.
    PostMessageA(h, WM_CLOSE, 0, 0);
    TerminateProcess(pi.hProcess, 0);
    return 0;
}
