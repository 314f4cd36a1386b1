// Measures what appending a string costs a list box with a vertical bar as
// the list grows, shown, with and without the window's horizontal bar style,
// with redrawing turned off around each insert, and with the window hidden
// from drawing around each insert; and what the paint after each costs.
#include "probe.h"

#include <chrono>

using Clock = std::chrono::steady_clock;

static double ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

enum class Hide { no, fromDrawing };

static void measure(HWND parent, DWORD style, bool noRedraw, const char* label, Hide hide = Hide::no) {
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | LBS_NOTIFY | style, 10, 10,
                                200, 150, parent, nullptr, nullptr, nullptr);
    UpdateWindow(parent);
    std::string line = std::string(label) + ":";
    double total = 0, paints = 0;
    for (int i = 0; i < 200; ++i) {
        char text[32];
        snprintf(text, sizeof text, "photo%03d.jpg", i);
        auto t = Clock::now();
        if (noRedraw) SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        // The system's own redraw switch, which the list box does not pass
        // on: the window is not visible while the string goes in.
        if (hide == Hide::fromDrawing) DefWindowProcA(list, WM_SETREDRAW, FALSE, 0);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        if (hide == Hide::fromDrawing) {
            DefWindowProcA(list, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(list, nullptr, TRUE);
        }
        if (noRedraw) {
            SendMessageA(list, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(list, nullptr, TRUE);
        }
        const double took = ms(t);
        total += took;
        if (i == 5 || i == 9 || i == 19 || i == 49 || i == 99 || i == 199) {
            char part[48];
            snprintf(part, sizeof part, " item %d %.2f ms", i + 1, took);
            line += part;
        }
        const auto paint = Clock::now();
        UpdateWindow(list);
        paints += ms(paint);
    }
    char end[80];
    snprintf(end, sizeof end, "; 200 items %.0f ms, the paints after them %.0f ms", total, paints);
    out("%s%s", line.c_str(), end);
    DestroyWindow(list);
}

int main() {
    InitCommonControls();
    HWND parent = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
    for (int round = 0; round < 2; ++round) {
        measure(parent, WS_VSCROLL | WS_HSCROLL, false, "vertical and horizontal bar styles");
        measure(parent, WS_VSCROLL, false, "vertical bar style only        ");
        measure(parent, WS_VSCROLL | WS_HSCROLL, true, "both, redraw off around insert ");
        measure(parent, WS_VSCROLL | WS_HSCROLL, false, "both, hidden around insert     ", Hide::fromDrawing);
    }
    return 0;
}
