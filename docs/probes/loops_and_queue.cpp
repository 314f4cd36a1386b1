// Measures what the skin's lifetime rules and their tests rely on: what the system's tracking
// loop of a held scroll-bar arrow dispatches, how Alt ends a TrackPopupMenuEx(TPM_NONOTIFY)
// loop and what the owner hears then, and in which order a thread that was suspended while
// keys and a click were sent handles them, a message posted by the first key and a due timer.
#include "probe.h"

// This state is shared by the window procedures, the hook, the timer callback and the three
// probes. The helper threads only send input, post messages or suspend and resume the main thread.
HWND owner, list;
HMENU dropDown;
HHOOK filter;
bool altSeen;
std::vector<std::string> ownerLog;
std::vector<std::string> queueLog;
// listNcDepth is above zero only while the list box's original procedure handles WM_NCLBUTTONDOWN.
// postedInLoop and timerInLoop count what arrives during that time.
int listNcDepth;
int postedInLoop, timerInLoop;

// A message-filter hook, called with MSGF_MENU for messages inside a menu's modal loop. It records
// whether Alt's WM_SYSKEYDOWN passes through and always hands the message on.
LRESULT CALLBACK FilterProc(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == MSGF_MENU && msg->message == WM_SYSKEYDOWN && msg->wParam == VK_MENU) altSeen = true;
    return CallNextHookEx(filter, code, wParam, lParam);
}

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_MENUSELECT:
        // A HIWORD of 0xFFFF together with a null menu handle is the closing form of
        // WM_MENUSELECT, so it is logged apart from the others.
        ownerLog.push_back(HIWORD(w) == 0xFFFF && l == 0 ? "WM_MENUSELECT(close)" : "WM_MENUSELECT");
        break;
    case WM_EXITMENULOOP: ownerLog.push_back("WM_EXITMENULOOP"); break;
    case WM_APP:
        if (listNcDepth > 0) ++postedInLoop;
        queueLog.push_back("posted WM_APP");
        return 0;
    case WM_KEYDOWN:
        // For letter keys the virtual-key code equals the uppercase character, so the cast prints
        // the key.
        queueLog.push_back(std::string("WM_KEYDOWN ") + static_cast<char>(w));
        // While the first A is handled, a message is posted and a 1 ms timer is set. The 60 ms
        // sleep leaves the timer due before the next queued input is taken, so the log shows where
        // both fall among the later keys and the click.
        if (w == 'A') {
            // A message posted and a timer that falls due while the key is handled.
            PostMessageA(h, WM_APP, 0, 0);
            SetTimer(h, 7, 1, nullptr);
            Sleep(60);
        }
        return 0;
    case WM_LBUTTONDOWN: queueLog.push_back("WM_LBUTTONDOWN"); return 0;
    case WM_TIMER:
        // Only timer 7 is logged. It is killed on its first tick, so each A adds at most one
        // WM_TIMER.
        if (w == 7) {
            KillTimer(h, 7);
            queueLog.push_back("WM_TIMER");
        }
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

WNDPROC listOld;
LRESULT CALLBACK ListProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // Only the non-client press is wrapped. Its handling holds the system's scroll-bar tracking
    // loop, and the counter marks when that loop is running.
    if (m != WM_NCLBUTTONDOWN) return CallWindowProcA(listOld, h, m, w, l);
    ++listNcDepth;
    const LRESULT r = CallWindowProcA(listOld, h, m, w, l);
    --listNcDepth;
    return r;
}

void CALLBACK ThreadTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (listNcDepth > 0) ++timerInLoop;
}

void heldArrow()
{
    out("== arrow of a list box's bar held 600 ms; a message posted to another window and a "
        "thread timer meanwhile");
    list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                           10, 10, 200, 200, owner, nullptr, nullptr, nullptr);
    // With 100 items, the list has far more rows than fit in 200 pixels, so the arrow has room to
    // scroll.
    for (int i = 0; i < 100; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
    listOld = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
    RECT r;
    GetWindowRect(list, &r);
    const int s = GetSystemMetrics(SM_CXVSCROLL);
    UINT_PTR timer = SetTimer(nullptr, 0, 40, ThreadTimer);
    // The helper aims at the bottom arrow: the window's bottom-right corner, less 2 pixels, less
    // half a bar width. It holds the button 600 ms and posts WM_APP to the owner halfway through.
    // `r` lives on this stack, which lasts because the thread is waited on below.
    HANDLE helper = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* rr = static_cast<RECT*>(p);
            const int s = GetSystemMetrics(SM_CXVSCROLL);
            moveTo(rr->right - 2 - s / 2, rr->bottom - 2 - s / 2);
            Sleep(100);
            mouseButton(true);
            Sleep(300);
            PostMessageA(owner, WM_APP, 0, 0);
            Sleep(300);
            mouseButton(false);
            return 0;
        },
        &r, 0, nullptr);
    (void)s;
    // The 1200 ms of pumping covers the helper's 700 ms of sleeps. Dispatching the press blocks
    // inside the tracking loop until the release.
    pump(1200);
    WaitForSingleObject(helper, INFINITE);
    KillTimer(nullptr, timer);
    // The top index shows how far the held arrow scrolled the list.
    out("top index %d; posted message handled inside the press: %d; thread timer ticks inside: %d",
        static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)), postedInLoop, timerInLoop);
    DestroyWindow(list);
}

void altInMenu()
{
    out("== Alt pressed while TrackPopupMenuEx(TPM_NONOTIFY) runs");
    dropDown = CreatePopupMenu();
    AppendMenuA(dropDown, MF_STRING, 1, "&Open");
    // The hook is installed for this thread only, since the menu loop runs on it.
    filter = SetWindowsHookExA(WH_MSGFILTER, FilterProc, nullptr, GetCurrentThreadId());
    HANDLE helper = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            Sleep(300);
            tap(VK_MENU);
            Sleep(500);
            // If the menu window is still visible 500 ms after Alt, Esc closes it.
            // TrackPopupMenuEx then returns, and the probe moves on either way.
            if (FindWindowA("#32768", nullptr) != nullptr && IsWindowVisible(FindWindowA("#32768", nullptr))) {
                out("menu still open after Alt: Esc");
                tap(VK_ESCAPE);
            }
            return 0;
        },
        nullptr, 0, nullptr);
    const DWORD start = GetTickCount();
    TrackPopupMenuEx(dropDown, TPM_NONOTIFY | TPM_RIGHTBUTTON, 100, 100, owner, nullptr);
    out("TrackPopupMenuEx returned after %lu ms; the filter saw WM_SYSKEYDOWN(VK_MENU): %d",
        GetTickCount() - start, altSeen);
    // The owner's log is printed only after the menu loop has returned, so it holds every
    // notification sent during the loop.
    for (const std::string& line : ownerLog) out("  owner: %s", line.c_str());
    WaitForSingleObject(helper, INFINITE);
    UnhookWindowsHookEx(filter);
    DestroyMenu(dropDown);
}

void suspendedQueue()
{
    out("== keys and a click sent while the thread is suspended");
    // GetCurrentThread gives a pseudo-handle that means "this thread" to whichever thread uses it.
    // The helper therefore needs a real duplicate to suspend this thread. It is static so the
    // lambda, which captures nothing, can reach it.
    static HANDLE ui;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &ui, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    RECT r;
    GetWindowRect(owner, &r);
    // The cursor is placed over the owner, so the click sent later goes to it.
    moveTo(r.left + 250, r.top + 100);
    pump(200);
    queueLog.clear();
    HANDLE helper = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            SuspendThread(ui);
            // A down, A up, B down, B up and a left-button press go out in one SendInput call
            // while this thread is suspended.
            INPUT in[5]{};
            const WORD keys[] = {'A', 'A', 'B', 'B'};
            for (int i = 0; i < 4; ++i) {
                in[i].type = INPUT_KEYBOARD;
                in[i].ki.wVk = keys[i];
                in[i].ki.dwFlags = i % 2 ? KEYEVENTF_KEYUP : 0;
            }
            in[4].type = INPUT_MOUSE;
            in[4].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            SendInput(5, in, sizeof(INPUT));
            Sleep(200);
            ResumeThread(ui);
            return 0;
        },
        nullptr, 0, nullptr);
    pump(600);
    WaitForSingleObject(helper, INFINITE);
    // Releases the button the helper left pressed.
    mouseButton(false);
    pump(100);
    for (const std::string& line : queueLog) out("  %s", line.c_str());
}

int main()
{
    owner = makeTop("ProbeLoopsOwner", OwnerProc, "loops", 100, 100, 400, 300);
    pump(300);
    heldArrow();
    altInMenu();
    suspendedQueue();
    DestroyWindow(owner);
    return 0;
}
