// Mouse messages of this thread as they are taken from its queue, by any
// message loop (the test's own pump, a window's move loop, a menu loop, a
// drag loop), each with the point it carries: a test waits until the input
// it gave has been taken instead of waiting for a time, and computes what it
// expects from the points the loop really took.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <new>
#include <vector>

namespace pellix::test {

struct TTakenMouse {
    UINT Message;
    POINT Point;  // on the screen
};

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
    const std::vector<TTakenMouse>& Taken() const { return taken_; }
    size_t Count() const { return taken_.size(); }

    // The last message of those kinds taken at or after index from; null when none.
    const TTakenMouse* LastSince(size_t from, std::initializer_list<UINT> messages) const {
        for (size_t i = taken_.size(); i > from; --i)
            for (UINT m : messages)
                if (taken_[i - 1].Message == m) return &taken_[i - 1];
        return nullptr;
    }
    const TTakenMouse* LastMoveSince(size_t from) const { return LastSince(from, {WM_MOUSEMOVE, WM_NCMOUSEMOVE}); }
    // A move has been taken since from, and the last one taken is at p.
    bool MovedTo(POINT p, size_t from) const {
        const TTakenMouse* move = LastMoveSince(from);
        const TTakenMouse* last = LastMoveSince(0);
        return move != nullptr && last->Point.x == p.x && last->Point.y == p.y;
    }

private:
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && current_ != nullptr) {
            if (wParam == WM_LBUTTONUP || wParam == WM_NCLBUTTONUP) ++current_->leftUps_;
            const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
            try {
                current_->taken_.push_back({static_cast<UINT>(wParam), mouse->pt});
            } catch (const std::bad_alloc&) {
                // Nothing may leave a hook; a test waiting for this message fails at its limit.
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline MouseSeen* current_ = nullptr;
    HHOOK hook_ = nullptr;
    int leftUps_ = 0;
    std::vector<TTakenMouse> taken_;
};

}  // namespace pellix::test
