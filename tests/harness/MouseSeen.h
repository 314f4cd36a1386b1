// Mouse messages of this thread as they are taken from its queue, by any
// message loop (the test's own pump, a window's move loop, a menu loop): a
// test waits until the input it gave has been taken instead of waiting for
// a time.
#pragma once

#include <windows.h>

#include <vector>

namespace pellix::test {

class MouseSeen {
public:
    MouseSeen() {
        current_ = this;
        hook_ = SetWindowsHookExA(WH_MOUSE, &Proc, nullptr, GetCurrentThreadId());
    }
    ~MouseSeen() {
        if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    MouseSeen(const MouseSeen&) = delete;
    MouseSeen& operator=(const MouseSeen&) = delete;

    bool Installed() const { return hook_ != nullptr; }
    // How many left-button releases have been taken, over the client area or not.
    int LeftUps() const { return leftUps_; }

private:
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && current_ != nullptr && (wParam == WM_LBUTTONUP || wParam == WM_NCLBUTTONUP))
            ++current_->leftUps_;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline MouseSeen* current_ = nullptr;
    HHOOK hook_ = nullptr;
    int leftUps_ = 0;
};

}  // namespace pellix::test
