// Real input for a modal loop of this thread (a skin's thumb drag, the
// system's tracking of a scroll arrow), given by this thread from a thread
// timer, which such a loop dispatches like any other message. Input given by
// another thread can reach the loop late and at an earlier point; given by
// the window's own thread it is taken exactly and in order (docs/wine.md,
// "Mouse moves given from a helper thread" and "Input from the window's own
// thread inside a drag loop"). Each step is given only once the one before
// has reached its state, so no step depends on the machine's speed.
#pragma once

#include <windows.h>

#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/Await.h"

namespace pellix::test {

class InputSteps {
public:
    // rescue ends whatever loop a stuck step leaves running (the button
    // released, the mode cancelled), so that a fault fails the test and
    // never hangs it.
    explicit InputSteps(std::function<void()> rescue) : rescue_(std::move(rescue)) {}
    InputSteps(const InputSteps&) = delete;
    InputSteps& operator=(const InputSteps&) = delete;

    // give runs from the timer; reached tells when its state has come.
    void Add(std::string what, std::function<void()> give, std::function<bool()> reached) {
        steps_.push_back({std::move(what), std::move(give), std::move(reached)});
    }

    // Gives every step in turn while this thread handles its messages; true
    // when each reached its state within the limit. Otherwise Stuck() names
    // the step and the rescue has run.
    bool Run(std::chrono::milliseconds stepLimit = kAwaitLimit) {
        limit_ = stepLimit;
        current_ = this;
        const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Tick);
        const auto end = std::chrono::steady_clock::now() + stepLimit * static_cast<int>(steps_.size() + 2);
        while (!finished_) {
            // Reached only when the timer stopped being handed out.
            if (std::chrono::steady_clock::now() > end) Fail("the steps' timer ticked no more");
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    quits_.push_back(msg.wParam);
                    continue;
                }
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (!finished_) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        KillTimer(nullptr, timer);
        current_ = nullptr;
        return stuck_.empty();
    }

    const std::string& Stuck() const { return stuck_; }
    // WM_QUIT messages that reached this thread's pump while the steps ran.
    const std::vector<WPARAM>& Quits() const { return quits_; }

private:
    struct Step {
        std::string What;
        std::function<void()> Give;
        std::function<bool()> Reached;
    };

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (current_ != nullptr && !current_->busy_) current_->Advance();
    }

    void Advance() {
        busy_ = true;
        try {
            if (next_ > 0 && !steps_[next_ - 1].Reached()) {
                if (std::chrono::steady_clock::now() - givenAt_ > limit_) Fail(steps_[next_ - 1].What);
            } else if (next_ == steps_.size()) {
                finished_ = true;
            } else if (!finished_) {
                givenAt_ = std::chrono::steady_clock::now();
                steps_[next_++].Give();
            }
        } catch (const std::exception& e) {
            // Nothing may leave a timer: the step fails the test instead.
            Fail(steps_[next_ > 0 ? next_ - 1 : 0].What + ": " + e.what());
        }
        busy_ = false;
    }

    void Fail(const std::string& what) {
        if (finished_) return;
        stuck_ = what;
        finished_ = true;
        if (rescue_) rescue_();
    }

    static inline InputSteps* current_ = nullptr;
    std::function<void()> rescue_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    std::chrono::steady_clock::time_point givenAt_{};
    std::chrono::milliseconds limit_{kAwaitLimit};
    bool finished_ = false, busy_ = false;
    std::string stuck_;
    std::vector<WPARAM> quits_;
};

}  // namespace pellix::test
