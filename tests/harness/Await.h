// Waits for the state a check needs, never for a guessed time: the window
// painted, the input handled, the skin engine's pending action run. Each
// limit is generous, so that only a fault reaches it, never a busy machine.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "skin/WinSkinDlg.h"
#include "tests/harness/Pump.h"

namespace pellix::test {

inline constexpr std::chrono::seconds kAwaitLimit{10};

// True when the window or one of its children has something left to paint.
inline bool NeedsPaint(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return true;
    bool pending = false;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lp) -> BOOL {
            if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
            *reinterpret_cast<bool*>(lp) = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&pending));
    return pending;
}

// The window and its children painted and the drawing flushed, so that
// pixels read from them are what the user sees. This thread's own windows are
// painted by pumping: no paint message may be left in its queue either (a
// frame still to draw shows in no client update region).
inline bool AwaitPainted(HWND window, std::chrono::milliseconds limit = kAwaitLimit) {
    const bool ownThread = GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
    PumpMessages();
    const bool painted = PumpUntil(
        [&] { return !NeedsPaint(window) && !(ownThread && (HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT) != 0); },
        limit);
    GdiFlush();
    return painted;
}

// Input given to this thread's windows with SendInput (or test::PressKey
// and the like) handled: SendInput has queued it by the time it returns
// (docs/wine.md, "Input given with SendInput"), so the wait ends once the
// queue holds no input and what the messages posted has been handled too.
inline bool AwaitInputHandled(std::chrono::milliseconds limit = kAwaitLimit) {
    PumpMessages();
    return PumpUntil([] { return HIWORD(GetQueueStatus(QS_INPUT)) == 0; }, limit);
}

// The skin manager's pending action (its one-shot 250 ms timer) has run, with
// the OnSkinChanged it raises; at once when none is pending. An action stays
// pending while a drawn menu bar's drop-down is open.
inline bool AwaitSkinActions(std::chrono::milliseconds limit = kAwaitLimit) {
    return PumpUntil([] { return SkinManager == nullptr || !SkinManager->ActionTimer()->Enabled(); }, limit);
}

namespace detail {
inline std::vector<UINT_PTR> tickedTimers;
}

// A timer of that interval, set now on this thread, has ticked. Wine hands
// out a thread's timers in the order they fall due (docs/wine.md, "... the order of timers"),
// so every timer of the thread due before it has been handled by then: for
// checks that something timed did not happen, where waiting for a time would
// end early on a busy machine.
inline bool AwaitTimerTick(UINT intervalMs, std::chrono::milliseconds limit = kAwaitLimit) {
    const UINT_PTR id =
        SetTimer(nullptr, 0, intervalMs, [](HWND, UINT, UINT_PTR ticked, DWORD) { detail::tickedTimers.push_back(ticked); });
    const bool ticked = PumpUntil(
        [id] { return std::find(detail::tickedTimers.begin(), detail::tickedTimers.end(), id) != detail::tickedTimers.end(); },
        limit);
    KillTimer(nullptr, id);
    std::erase(detail::tickedTimers, id);
    return ticked;
}

}  // namespace pellix::test
