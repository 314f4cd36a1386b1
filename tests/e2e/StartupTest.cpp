// The program starts as a user starts it, shows its main window and ends
// cleanly when that window is closed.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness/Input.h"
#include "tests/harness/Program.h"
#include "tests/harness/Settings.h"

namespace pellix::test {
namespace {

const char kCaption[] = "Mirovo - Thumbnail Gallery Builder";

TEST(Startup, MainWindowOpensCentredAndClosesWithExitCodeZero) {
    // A first start: no settings, a folder of its own.
    DeleteSettings();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "pellix-startup";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Program program(folder);
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForWindow(kCaption);
    ASSERT_NE(main, nullptr) << "no window captioned " << kCaption;
    EXPECT_EQ(WindowClassName(main), "TThumbnailsForm");

    // Measured once the skin's frame is on (for a moment while it is put on,
    // the window gives up its menu band): the client area is the one that
    // 800 x 555 with the platform's frame and menu gives, centred as that was.
    ASSERT_TRUE(WaitUntil([&] { return IsSkinned(main); })) << "the main window got no frame";
    ASSERT_TRUE(WaitForPosted(main, 30000));
    RECT platform{0, 0, 0, 0};
    AdjustWindowRectEx(&platform, WS_OVERLAPPEDWINDOW, TRUE, 0);
    RECT r, client;
    GetWindowRect(main, &r);
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 800 - (platform.right - platform.left));
    EXPECT_EQ(client.bottom, 555 - (platform.bottom - platform.top));
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 800) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 555) / 2);

    PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = 12345;
    ASSERT_TRUE(program.WaitForExit(15000, code)) << "still running after WM_CLOSE";
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "\\images\\thumbs"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pellix::test
