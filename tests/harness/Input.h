// Real keyboard and mouse input, as a user gives it, and waiting for what it
// sets off in another process.
#pragma once

#include <windows.h>

#include <vector>

namespace pellix::test {

// One key, with Alt held around it when alt is set. Keys reach the focused
// thread in the order given; a caller that needs a key's effect waits for it.
inline void PressKey(WORD key, bool alt = false) {
    std::vector<INPUT> inputs;
    auto add = [&](WORD vk, DWORD flags) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = flags;
        inputs.push_back(in);
    };
    if (alt) add(VK_MENU, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (alt) add(VK_MENU, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The cursor to a screen point, with a move the windows under it hear of.
inline void SendMouseMove(POINT screen) {
    SetCursorPos(screen.x, screen.y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &in, sizeof(INPUT));
}

// One button going down or up.
inline void SendMouseButton(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof(INPUT));
}

// A button going down or up at a screen point, the point given with it: a
// move given on its own can be followed by the server's late report of the
// point before (docs/wine.md), and a bare press would land there.
inline INPUT MouseButtonAt(POINT screen, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    return in;
}

inline void SendMouseButtonAt(POINT screen, DWORD flags) {
    INPUT in = MouseButtonAt(screen, flags);
    SendInput(1, &in, sizeof(INPUT));
}

// Whole clicks at a screen point, each press and release with the point.
inline void SendClicksAt(POINT screen, int count) {
    std::vector<INPUT> in;
    for (int i = 0; i < count; ++i) {
        in.push_back(MouseButtonAt(screen, MOUSEEVENTF_LEFTDOWN));
        in.push_back(MouseButtonAt(screen, MOUSEEVENTF_LEFTUP));
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Whole clicks, down and up, given at once: a press that starts a modal loop
// (moving a window by its caption) is released inside that loop.
inline void SendClicks(int count, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
    std::vector<INPUT> in(static_cast<size_t>(2 * count));
    for (size_t i = 0; i < in.size(); ++i) {
        in[i].type = INPUT_MOUSE;
        in[i].mi.dwFlags = i % 2 == 0 ? down : up;
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Whether the thread of window runs the system's loop that moves or sizes a
// window by the mouse.
inline bool InMoveLoop(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && (info.flags & GUI_INMOVESIZE) != 0;
}

// Whether keys given now reach window: it is enabled, in the foreground and
// the active window of its own thread (which activates it after the switch).
inline bool TakesKeys(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return IsWindowEnabled(window) && GetForegroundWindow() == window &&
           GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndActive == window;
}

// Polls until done holds or the time is up; returns done's last answer.
template <class Pred>
bool WaitUntil(Pred done, DWORD ms = 30000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) return false;
        Sleep(20);
    }
    return true;
}

}  // namespace pellix::test
