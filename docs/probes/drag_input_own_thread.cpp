// Measures input given to a drag loop of our own from the window's own thread: the loop takes the
// capture, takes mouse messages from PeekMessage and dispatches everything else, as the skin's
// thumb drag does. A thread timer, which that loop hands out, gives each move only once the loop
// has taken the one before: points inside the window, now and then a point off every window, and
// the release off every window. For comparison a helper thread gives the same steps. Then: whether
// TrackMouseEvent's TME_QUERY shows the leave tracking a hover over a list box's bar starts, and
// until when.
#include "probe.h"

#include <atomic>
#include <thread>

struct Taken {
    UINT msg;
    POINT pt;
};

std::vector<Taken> taken;  // mouse messages the drag loop took, in order
std::atomic<bool> inLoop{false};
std::atomic<int> dragsEnded{0};
std::atomic<size_t> takenCount{0};
std::atomic<LONG> lastX{-1}, lastY{-1};

void relativeMove(POINT p)
{
    SetCursorPos(p.x, p.y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &in, sizeof in);
}

void note(const MSG& msg)
{
    taken.push_back({msg.message, msg.pt});
    lastX = msg.pt.x;
    lastY = msg.pt.y;
    takenCount = taken.size();
}

void dragLoop(HWND h)
{
    SetCapture(h);
    inLoop = true;
    for (;;) {
        if (GetCapture() != h) break;
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            note(msg);
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            note(msg);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    ReleaseCapture();
    inLoop = false;
    ++dragsEnded;
}

LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_LBUTTONDOWN) {
        dragLoop(h);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

// The steps of one drag: moves inside the window (100,100)-(500,400), every fifth off every
// window, the last one off every window too; then the release there.
const POINT kOff{900, 850};
std::vector<POINT> steps;

struct Tally {
    int given = 0, seenExactly = 0, stuck = 0, back = 0, offSeen = 0, offGiven = 0, releases = 0,
        cursorRight = 0, extra = 0;
};

bool same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// One drag's check: every given point was taken in order; moves back to an earlier point and
// moves beyond the given ones counted.
void tallyDrag(Tally& t)
{
    size_t s = 0;
    POINT previous{-1, -1};
    for (const Taken& k : taken) {
        if (k.msg == WM_LBUTTONUP || k.msg == WM_NCLBUTTONUP) {
            ++t.releases;
            continue;
        }
        if (s < steps.size() && same(k.pt, steps[s])) {
            ++t.seenExactly;
            if (same(steps[s], kOff)) ++t.offSeen;
            previous = steps[s++];
        } else if (same(k.pt, previous)) {
            ++t.extra;  // a second move to the same point
        } else {
            ++t.back;
        }
    }
}

// Own thread: a timer ticking inside the loop.
size_t nextStep;
size_t givenAt;
bool waiting, released;
DWORD waitStart;
Tally* ownTally;

void CALLBACK ownTick(HWND, UINT, UINT_PTR, DWORD)
{
    if (!inLoop || released) return;
    if (waiting) {
        const bool seen = taken.size() > givenAt && same(taken.back().pt, steps[nextStep - 1]);
        if (!seen && GetTickCount() - waitStart < 5000) return;
        if (!seen) ++ownTally->stuck;
        waiting = false;
    }
    if (nextStep < steps.size()) {
        const POINT p = steps[nextStep++];
        givenAt = taken.size();
        relativeMove(p);
        POINT c{};
        GetCursorPos(&c);
        if (same(c, p)) ++ownTally->cursorRight;
        ++ownTally->given;
        if (same(p, kOff)) ++ownTally->offGiven;
        waiting = true;
        waitStart = GetTickCount();
    } else {
        mouseButton(false);
        released = true;
    }
}

void press(HWND h)
{
    relativeMove({150, 150});
    pump(50);
    taken.clear();
    takenCount = 0;
    mouseButton(true);
}

// The drag runs inside the dispatch of the press.
void pumpUntilDragEnds(DWORD limit)
{
    const int before = dragsEnded;
    const DWORD start = GetTickCount();
    while (dragsEnded == before && GetTickCount() - start < limit) pump(5);
}

void runOwn(HWND h, int drags)
{
    Tally t;
    ownTally = &t;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, ownTick);
    for (int d = 0; d < drags; ++d) {
        nextStep = 0;
        waiting = released = false;
        press(h);
        pumpUntilDragEnds(60000);
        tallyDrag(t);
    }
    KillTimer(nullptr, timer);
    out("window's own thread, from a timer inside the loop: %d drags, %d moves given (%d off every window); "
        "taken in order %d (off every window %d), not taken within 5 s %d, to another point %d, again to the "
        "same point %d; releases taken %d; GetCursorPos right after the move at the point %d",
        drags, t.given, t.offGiven, t.seenExactly, t.offSeen, t.stuck, t.back, t.extra, t.releases, t.cursorRight);
}

void runHelper(HWND h, int drags)
{
    Tally t;
    for (int d = 0; d < drags; ++d) {
        press(h);
        std::thread helper([&] {
            while (!inLoop) Sleep(1);
            for (const POINT p : steps) {
                const size_t before = takenCount;
                relativeMove(p);
                ++t.given;
                if (same(p, kOff)) ++t.offGiven;
                const DWORD start = GetTickCount();
                while (!(takenCount > before && lastX == p.x && lastY == p.y) && GetTickCount() - start < 5000) Sleep(1);
                if (GetTickCount() - start >= 5000) ++t.stuck;
            }
            mouseButton(false);
        });
        pumpUntilDragEnds(60000);
        helper.join();
        tallyDrag(t);
    }
    out("helper thread: %d drags, %d moves given (%d off every window); taken in order %d (off every window "
        "%d), not taken within 5 s %d, to another point %d, again to the same point %d; releases taken %d",
        drags, t.given, t.offGiven, t.seenExactly, t.offSeen, t.stuck, t.back, t.extra, t.releases);
}

// ------------------------------------------------------------------ hover tracking

int ncLeaves;
WNDPROC listProc;

LRESULT CALLBACK listSub(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_NCMOUSELEAVE) ++ncLeaves;
    return CallWindowProcA(listProc, h, m, w, l);
}

TRACKMOUSEEVENT query()
{
    TRACKMOUSEEVENT t{sizeof t};
    t.dwFlags = TME_QUERY;
    TrackMouseEvent(&t);
    return t;
}

void runHover()
{
    HWND parent = makeTop("HoverParent", DefWindowProcA, "hover", 100, 100, 400, 300);
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 20, 20, 200, 200,
                                parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    for (int i = 0; i < 60; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
    listProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listSub)));
    pump(200);
    RECT w;
    GetWindowRect(list, &w);
    const POINT overBar{w.right - 10, w.top + 60}, away{kOff};
    const int rounds = 20;
    int trackedOver = 0, clearedWithLeave = 0, clearedBeforeLeave = 0, neverCleared = 0;
    DWORD longest = 0;
    for (int i = 0; i < rounds; ++i) {
        relativeMove(overBar);
        pump(0);
        while (HIWORD(GetQueueStatus(QS_INPUT)) != 0) pump(5);
        const TRACKMOUSEEVENT over = query();
        if (over.hwndTrack == list && (over.dwFlags & TME_LEAVE) && (over.dwFlags & TME_NONCLIENT)) ++trackedOver;
        const int leavesBefore = ncLeaves;
        relativeMove(away);
        const DWORD start = GetTickCount();
        bool cleared = false;
        while (GetTickCount() - start < 5000) {
            pump(5);
            const TRACKMOUSEEVENT now = query();
            if (!(now.hwndTrack == list && (now.dwFlags & TME_LEAVE))) {
                cleared = true;
                break;
            }
        }
        const DWORD took = GetTickCount() - start;
        longest = std::max(longest, took);
        if (!cleared) ++neverCleared;
        else if (ncLeaves > leavesBefore) ++clearedWithLeave;
        else ++clearedBeforeLeave;
    }
    out("hover over a list box's bar: %d of %d rounds TME_QUERY answered the list box with TME_LEAVE|TME_NONCLIENT; "
        "after moving off every window the tracking ended with WM_NCMOUSELEAVE already received %d, before it %d, "
        "not within 5 s %d; longest %lu ms",
        trackedOver, rounds, clearedWithLeave, clearedBeforeLeave, neverCleared, longest);
    DestroyWindow(parent);
}

int main(int argc, char** argv)
{
    const int drags = argc > 1 ? atoi(argv[1]) : 20;
    for (int i = 0; i < 19; ++i) steps.push_back(i % 5 == 4 ? kOff : POINT{150 + (i % 4) * 60, 200 + (i % 3) * 50});
    steps.push_back(kOff);
    HWND h = makeTop("DragInput", proc, "drag", 100, 100, 400, 300);
    pump(300);
    runOwn(h, drags);
    runHelper(h, argc > 2 ? atoi(argv[2]) : drags);
    DestroyWindow(h);
    runHover();
    return 0;
}
