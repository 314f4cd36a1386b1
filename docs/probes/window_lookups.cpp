// Measures what finding a window's object costs on every message: GetPropA
// against GetWindowLongPtrA and a lookup in the process's own table.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <unordered_map>

using Clock = std::chrono::steady_clock;
// Mean cost of one call in microseconds: the time elapsed since from, split over the n calls of a
// loop, so 20000 calls taking 4000 us give 0.2.
static double us(Clock::time_point from, int n) {
    return std::chrono::duration<double, std::micro>(Clock::now() - from).count() / n;
}

int main() {
    HWND w = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                             nullptr);
    // Only the address of this static is stored and compared, never its value; the property, the
    // user data slot and the map all hold that same pointer.
    static int object;
    SetPropA(w, "ProbeObject", &object);
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&object));
    std::unordered_map<HWND, void*> table{{w, &object}};
    constexpr int n = 20000;
    void* seen = nullptr;
    // Three rounds of the same three timed loops, each printed on its own line, so the rounds can
    // be set against one another.
    for (int round = 0; round < 3; ++round) {
        auto t = Clock::now();
        for (int i = 0; i < n; ++i) seen = GetPropA(w, "ProbeObject");
        const double prop = us(t, n);
        t = Clock::now();
        for (int i = 0; i < n; ++i) seen = reinterpret_cast<void*>(GetWindowLongPtrA(w, GWLP_USERDATA));
        const double user = us(t, n);
        t = Clock::now();
        for (int i = 0; i < n; ++i) seen = table.find(w)->second;
        const double local = us(t, n);
        // Only the pointer left by the last loop, the map lookup, is checked; each earlier loop's
        // result is overwritten before the check.
        std::printf("GetPropA %.2f us, GetWindowLongPtrA %.3f us, own table %.4f us (%s)\n", prop, user, local,
                    seen == &object ? "found" : "LOST");
    }
    DestroyWindow(w);
    return 0;
}
