/*
 * Starts the program under test as a child process and finds and drives its windows from outside
 * it. Top-level windows are matched by the child's process id and by caption or class, and child
 * windows are listed with class, text and screen rectangle. A click is over once a marker posted
 * after it has been handled, and a menu command is chosen by keys, each waiting for the popups it
 * should open. The destructor ends a program that is still running, so no test leaves one behind.
 */
#include "tests/harness/Program.h"

#include "skin/SkinMessages.h"

#include <cstdio>
#include <vector>

#include "skin/SkinMessages.h"
#include "tests/harness/Input.h"
#include "tests/harness/WindowShot.h"

namespace pellix::test {

// GetClassNameA returns 0 on failure, so the length is clamped and a failed call gives an empty
// string; the buffer is read only up to that length, never to a terminator.
std::string WindowClassName(HWND hwnd) {
    char name[256];
    int n = GetClassNameA(hwnd, name, sizeof(name));
    return std::string(name, n > 0 ? n : 0);
}

std::string WindowText(HWND hwnd) {
    char text[1024];
    int n = GetWindowTextA(hwnd, text, sizeof(text));
    return std::string(text, n > 0 ? n : 0);
}

// EnumChildWindows visits children at every depth, not just direct ones, so the list holds the
// whole tree in enumeration order.
std::vector<Child> Children(HWND parent) {
    std::vector<Child> out;
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM lp) -> BOOL {
            RECT r;
            GetWindowRect(hwnd, &r);
            reinterpret_cast<std::vector<Child>*>(lp)->push_back({hwnd, WindowClassName(hwnd), WindowText(hwnd), r});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

// Both class and caption must match exactly; when several children match, the first one enumerated
// wins.
HWND ChildOf(HWND parent, const std::string& cls, const std::string& text) {
    for (const Child& c : Children(parent))
        if (c.cls == cls && c.text == text) return c.hwnd;
    return nullptr;
}

// SendMessageTimeoutA returns 0 on failure or after 30 s without an answer, so a window that hangs
// or ignores the query counts as not skinned.
bool IsSkinned(HWND window) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, SkinMsgQuery, 0, 0, SMTO_NORMAL, 30000, &answer) != 0 && answer == 1;
}

// Asked in UTF-16: the list box answers another process in its own encoding.
std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> out;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // One more character than the reported length, for the terminator LB_GETTEXT writes.
        std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        char utf8[1024] = {};
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof(utf8), nullptr, nullptr);
        out.push_back(utf8);
    }
    return out;
}

bool WaitForPosted(HWND window, DWORD timeoutMs) {
    HWND marker = nullptr;
    // The marker is looked for under the root window, so a button nested in panels still finds the
    // form's edit or memo.
    for (const Child& c : Children(GetAncestor(window, GA_ROOT)))
        if (c.cls == "TMemo" || c.cls == "TEdit") {
            marker = c.hwnd;
            break;
        }
    if (marker == nullptr) return true;
    const DWORD start = GetTickCount();
    DWORD_PTR flag = 0;
    // Reads the current flag first, retrying in 100 ms tries until the time is up, so the marker
    // can be set to the opposite value.
    while (!SendMessageTimeoutA(marker, EM_GETMODIFY, 0, 0, SMTO_NORMAL, 100, &flag))
        if (GetTickCount() - start > timeoutMs) return false;
    // Only the posted message can change the flag: with flag 0, wanted is TRUE. The sent
    // EM_GETMODIFY is handled ahead of posted messages, so reading TRUE proves the post, and
    // everything queued before it, has been handled.
    const WPARAM wanted = flag != 0 ? FALSE : TRUE;
    PostMessageA(marker, EM_SETMODIFY, wanted, 0);
    // Measured from the same start, so the first read and the wait share one limit.
    while (GetTickCount() - start <= timeoutMs) {
        if (SendMessageTimeoutA(marker, EM_GETMODIFY, 0, 0, SMTO_NORMAL, 100, &flag) && (flag != 0) == (wanted != 0))
            return true;
        Sleep(10);
    }
    return false;
}

bool ClickAndWait(HWND button, DWORD timeoutMs) {
    // Not waited for: a click that opens a modal window is answered only
    // once that window has closed. The marker posted after it is taken when
    // the click has been handled, or by the modal window's loop.
    if (!SendNotifyMessageA(button, BM_CLICK, 0, 0)) return false;
    // SendNotifyMessageA returns at once for a window of another thread, so the marker is posted
    // right behind the click.
    return WaitForPosted(button, timeoutMs);
}

Program::Program(const std::string& workDir) {
    std::string exe = ExeFolder() + PELLIX_EXE_NAME;
    // The path is quoted because it may contain spaces, and copied into a writable buffer because
    // CreateProcessA may change its command line.
    std::string cmd = "\"" + exe + "\"";
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    // An empty workDir passes null, so the child starts in the test's current directory; on
    // failure process_ is zeroed, making Started() false and the destructor a no-op.
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workDir.empty() ? nullptr : workDir.c_str(), &si, &process_))
        process_ = PROCESS_INFORMATION{};
}

Program::~Program() {
    if (process_.hProcess == nullptr) return;
    // Still running: forced to end with code 99, then given up to 5 s to go before its handles are
    // closed.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

namespace {

struct Search {
    DWORD pid;
    const std::string* caption;
    HWND found;
};

// Returning FALSE stops EnumWindows at the first visible window of the process with that exact
// caption.
BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != s->pid || !IsWindowVisible(hwnd) || WindowText(hwnd) != *s->caption) return TRUE;
    s->found = hwnd;
    return FALSE;
}

}  // namespace

HWND Program::WaitForWindow(const std::string& caption, DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        Search s{process_.dwProcessId, &caption, nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
        if (s.found != nullptr) return s.found;
        // The 20 ms wait doubles as the poll interval and notices the process ending; the unsigned
        // tick difference stays right across the counter's wrap.
        if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) {
            // Said here, as no test can tell a crash from a clean exit otherwise.
            DWORD code = 0;
            GetExitCodeProcess(process_.hProcess, &code);
            std::fprintf(stderr, "the program ended before its window showed, exit code 0x%lx\n",
                         static_cast<unsigned long>(code));
            return nullptr;
        }
    }
    return nullptr;
}

namespace {

struct ClassSearch {
    DWORD pid;
    const std::string* className;
    std::vector<HWND> found;
};

// Gathers every visible top-level window of the process with that class, in EnumWindows order.
std::vector<HWND> WindowsOfClass(DWORD pid, const std::string& className) {
    ClassSearch s{pid, &className, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<ClassSearch*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == s->pid && IsWindowVisible(hwnd) && WindowClassName(hwnd) == *s->className)
                s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

}  // namespace

HWND Program::FindWindowOfClass(const std::string& className) const {
    const std::vector<HWND> found = WindowsOfClass(process_.dwProcessId, className);
    return found.empty() ? nullptr : found.front();
}

int Program::CountWindowsOfClass(const std::string& className) const {
    return static_cast<int>(WindowsOfClass(process_.dwProcessId, className).size());
}

bool Program::ChooseFromMenu(HWND window, WORD barLetter, std::initializer_list<WORD> keys, DWORD timeoutMs) const {
    SetForegroundWindow(window);
    if (!WaitUntil([&] { return TakesKeys(window); }, timeoutMs)) {
        std::fprintf(stderr, "the window does not take keys\n");
        return false;
    }
    // The menu loop takes keys once it paints its popups.
    auto popups = [&](int count) {
        // Ready only when exactly count popups of class "#32768" are shown and each has been
        // painted.
        auto open = [&] {
            const std::vector<HWND> shown = WindowsOfClass(process_.dwProcessId, "#32768");
            for (HWND popup : shown)
                if (!NothingToPaint(popup)) return false;
            return static_cast<int>(shown.size()) == count;
        };
        if (WaitUntil(open, timeoutMs)) return true;
        std::fprintf(stderr, "%d menus open, not %d\n", CountWindowsOfClass("#32768"), count);
        return false;
    };
    // Waits before Alt, so a key never reaches a menu still closing from an earlier choice.
    if (!popups(0)) return false;
    PressKey(barLetter, true);
    // With keys {A, B}: wait for 0 popups, Alt and the bar letter, wait for 1, A, wait for 2, B,
    // then wait for 0.
    int open = 1;
    for (WORD key : keys) {
        if (!popups(open)) return false;
        PressKey(key);
        ++open;
    }
    // With no keys the menu is left open after Alt and the letter, and no closing is waited for.
    return keys.size() == 0 || popups(0);
}

bool Program::Close(HWND main, DWORD timeoutMs) const {
    // The exit code is read but dropped; only whether the program ended in time is returned.
    PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = 0;
    return WaitForExit(timeoutMs, code);
}

bool Program::WaitForExit(DWORD timeoutMs, DWORD& exitCode) const {
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    // True only when the process ended within timeoutMs and its exit code could be read.
    return GetExitCodeProcess(process_.hProcess, &exitCode) != 0;
}

}  // namespace pellix::test
