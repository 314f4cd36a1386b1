// Measures whether input given with SendInput is in the receiving thread's queue when the call
// returns (so that pumping until the queue holds no input is a wait for "the input was handled"),
// whether the thread's key state follows once the messages are taken, and whether the X server's
// own events about a moved cursor bring further mouse messages afterwards.
#include "probe.h"

int moves, downs, ups, keys;

LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: ++moves; break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: ++downs; return 0;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: ++ups; return 0;
    case WM_KEYDOWN: ++keys; break;
    default: break;
    }
    return DefWindowProcA(h, m, w, l);
}

void drain()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void relativeMove(int x, int y)
{
    SetCursorPos(x, y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &in, sizeof in);
}

int main()
{
    HWND h = makeTop("InputQueued", proc, "input", 100, 100, 400, 300);
    pump(300);
    const int trials = 300;
    int moveQueued = 0, moveSeen = 0, downQueued = 0, upQueued = 0, keyQueued = 0, keyStateDown = 0,
        keyStateUp = 0, strayMoves = 0, cursorAt = 0;
    for (int i = 0; i < trials; ++i) {
        const POINT p{200 + (i % 2) * 100, i % 3 == 0 ? 110 : 250};  // caption rows and client rows
        moves = 0;
        relativeMove(p.x, p.y);
        if (HIWORD(GetQueueStatus(QS_INPUT)) & QS_MOUSEMOVE) ++moveQueued;
        POINT c{};
        GetCursorPos(&c);
        if (c.x == p.x && c.y == p.y) ++cursorAt;
        drain();
        if (moves > 0) ++moveSeen;
        const int before = moves;
        pump(30);  // anything the X server says about the warp comes in here
        strayMoves += moves - before;

        mouseButton(true);
        if (HIWORD(GetQueueStatus(QS_INPUT)) & QS_MOUSEBUTTON) ++downQueued;
        drain();
        if (GetKeyState(VK_LBUTTON) < 0) ++keyStateDown;
        mouseButton(false);
        if (HIWORD(GetQueueStatus(QS_INPUT)) & QS_MOUSEBUTTON) ++upQueued;
        drain();
        if (GetKeyState(VK_LBUTTON) >= 0) ++keyStateUp;

        key(VK_SHIFT, false);
        if (HIWORD(GetQueueStatus(QS_INPUT)) & QS_KEY) ++keyQueued;
        key(VK_SHIFT, true);
        drain();
    }
    out("trials %d", trials);
    out("move queued on return %d, handled by one drain %d, cursor at the point %d, later moves from X %d",
        moveQueued, moveSeen, cursorAt, strayMoves);
    out("button down queued %d (thread key state down after drain %d), up queued %d (state up after drain %d)",
        downQueued, keyStateDown, upQueued, keyStateUp);
    out("key queued on return %d; messages: downs %d ups %d keys %d", keyQueued, downs, ups, keys);
    DestroyWindow(h);
    return 0;
}
