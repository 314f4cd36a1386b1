// The input list ("ListBox1") of pellix.exe over 200 pictures, skinned with
// the test skin as "default.skn", driven with the real mouse: the skin's own
// thumb drag, the down arrow held at the end of the list, and "&Unskin"
// chosen with the down arrow pressed at once after it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/Files.h"
#include "tests/harness/Input.h"
#include "tests/harness/Program.h"
#include "tests/harness/Settings.h"
#include "tests/harness/WindowShot.h"
#include "tools/skinpaint/TestSkins.h"

namespace pellix::test {
namespace {

namespace fs = std::filesystem;
namespace ts = testskin;

const char kCaption[] = "Mirovo - Thumbnail Gallery Builder";
constexpr int kPictures = 200;

uint32_t ArrowColour(int frame) { return ts::PieceColour(ts::TElement::Scrollbar, frame, ts::TPiece::Centre); }

// The window that holds the mouse capture of a thread of another process.
HWND CaptureOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(thread, &info) ? info.hwndCapture : nullptr;
}

class ImagesList : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TempFolder() + "pellix-e2e-images-" + CurrentTestName();
        fs::remove_all(folder);
        fs::create_directories(folder + "\\images");
        DeleteSettings();
        WriteBytes(folder + "\\default.skn", ts::TestSkin());
        // The folder a first start lists in the input list.
        for (int i = 0; i < kPictures; ++i)
            WriteBytes(folder + "\\images\\picture" + std::to_string(1000 + i) + ".jpg", {0xFF, 0xD8});
        program = std::make_unique<Program>(folder);
        ASSERT_TRUE(program->Started());
        main = program->WaitForWindow(kCaption);
        ASSERT_NE(main, nullptr) << "no main window";
        thread = GetWindowThreadProcessId(main, nullptr);
        SetForegroundWindow(main);
        ASSERT_TRUE(WaitUntil([&] { return IsSkinned(main); })) << "the main window was not skinned";
        for (const Child& c : Children(main))
            if (c.cls == "TListBox" && SendMessageA(c.hwnd, LB_GETCOUNT, 0, 0) == kPictures) list = c.hwnd;
        ASSERT_NE(list, nullptr) << "no list of the " << kPictures << " pictures";
        ASSERT_TRUE(WaitForPosted(main, 10000));
        Measure();
    }
    void TearDown() override {
        SendMouseButton(MOUSEEVENTF_LEFTUP);
        if (program != nullptr) {
            EXPECT_TRUE(program->Close(main));
            program.reset();
        }
        DeleteSettings();
        fs::remove_all(folder);
    }

    bool Answers() const {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 10000, &answer) != 0;
    }
    bool Running() const { return !program->WaitForExit(0, exitCode); }
    int Top() const { return static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); }

    // Where the list's vertical bar lies on the screen, and the list's page:
    // the top index at the end of the list leaves one page below it.
    void Measure() {
        s = GetSystemMetrics(SM_CXVSCROLL);
        RECT w{}, client{};
        GetWindowRect(list, &w);
        GetClientRect(list, &client);
        const int border = ((w.right - w.left) - client.right - s) / 2;
        bar = RECT{w.right - border - s, w.top + border, w.right - border, w.bottom - border};
        barX = (bar.left + bar.right) / 2;
        track = (bar.bottom - bar.top) - 2 * s;
        SendMessageA(list, LB_SETTOPINDEX, kPictures - 1, 0);
        last = Top();
        SendMessageA(list, LB_SETTOPINDEX, 0, 0);
        page = kPictures - last;
    }

    // The rows of the bar that show the thumb, from the screen: first and last.
    std::pair<int, int> ThumbRows(int frame) const {
        std::set<uint32_t> colours;
        for (int piece = 0; piece <= static_cast<int>(ts::TPiece::BottomRight); ++piece)
            colours.insert(ts::PieceColour(ts::TElement::VertScrollThumb, frame, static_cast<ts::TPiece>(piece)));
        const PixelShot shot = PixelShot::OfScreen(bar);
        int first = -1, lastRow = -1;
        for (int y = s; y < shot.Height() - s; ++y)
            if (colours.count(shot.At(shot.Width() / 2, y)) != 0) {
                if (first < 0) first = y;
                lastRow = y;
            }
        return {first < 0 ? -1 : bar.top + first, lastRow < 0 ? -1 : bar.top + lastRow};
    }
    uint32_t DownArrowPixel() const {
        return PixelShot::OfScreen(RECT{barX, bar.bottom - s / 2, barX + 1, bar.bottom - s / 2 + 1}).At(0, 0);
    }
    POINT DownArrow() const { return POINT{barX, bar.bottom - s / 2}; }

    // The top index the skin's drag gives for the thumb t pixels past the
    // first arrow (a list box's bar runs from 0 to count - 1 with its page).
    int DraggedTop(int t) const {
        const int position = MulDiv(std::clamp(t, 0, track), kPictures - 1, track);
        return position >= kPictures - 1 - page ? kPictures - page : position;
    }

    std::string folder;
    std::unique_ptr<Program> program;
    HWND main = nullptr, list = nullptr;
    DWORD thread = 0;
    mutable DWORD exitCode = 0;
    int s = 0, track = 0, page = 0, last = 0, barX = 0;
    RECT bar{};
};

// All 200 pictures are listed; a press on the thumb runs the skin's drag:
// the list follows the thumb as the skin computes it, a drag past the end
// shows the last page, and the thumb is drawn again where the list is.
TEST_F(ImagesList, TwoHundredPicturesAreListedAndARealThumbDragScrollsThem) {
    const std::vector<std::string> items = ListItems(list);
    ASSERT_EQ(items.size(), static_cast<size_t>(kPictures));
    const std::set<std::string> listed(items.begin(), items.end());
    for (int i = 0; i < kPictures; ++i)
        EXPECT_EQ(listed.count("picture" + std::to_string(1000 + i) + ".jpg"), 1u) << i;
    ASSERT_GT(page, 0);
    ASSERT_LT(page, kPictures);
    ASSERT_TRUE(WaitUntil([&] { return ThumbRows(1).first == bar.top + s; })) << "the skinned thumb at the top";
    const auto [thumbTop, thumbBottom] = ThumbRows(1);

    // Pressed in its middle and dragged down a third of the track.
    const POINT start{barX, (thumbTop + thumbBottom) / 2};
    SendMouseMove(start);
    SendMouseButtonAt(start, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(WaitUntil([&] { return CaptureOf(thread) == list; })) << "the skin's drag took the mouse";
    const int moved = track / 3;
    SendMouseMove(POINT{start.x, start.y + moved});
    const int wanted = DraggedTop(moved);
    ASSERT_GT(wanted, 0);
    ASSERT_LT(wanted, last);
    EXPECT_TRUE(WaitUntil([&] { return Top() == wanted; })) << "top " << Top() << ", the skin gives " << wanted;
    EXPECT_TRUE(WaitUntil([&] { return ThumbRows(2).first > thumbTop; })) << "the thumb pressed, moved down";
    SendMouseButtonAt(POINT{start.x, start.y + moved}, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitUntil([&] { return CaptureOf(thread) == nullptr; })) << "the release ended the drag";
    EXPECT_EQ(Top(), wanted);
    // Its whole height: the middle pressed next must be on it.
    EXPECT_TRUE(WaitUntil([&] {
        const auto [top, bottom] = ThumbRows(1);
        return top > thumbTop && bottom - top == thumbBottom - thumbTop;
    })) << "the thumb drawn normal where it is";

    // Dragged past the end of the list.
    const auto [midTop, midBottom] = ThumbRows(1);
    ASSERT_GT(midTop, 0);
    const POINT middle{barX, (midTop + midBottom) / 2};
    SendMouseMove(middle);
    SendMouseButtonAt(middle, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(WaitUntil([&] { return CaptureOf(thread) == list; }));
    const POINT below{barX, bar.bottom + 200};
    SendMouseMove(below);
    EXPECT_TRUE(WaitUntil([&] { return Top() == last; })) << "top " << Top();
    SendMouseButtonAt(below, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitUntil([&] { return CaptureOf(thread) == nullptr; }));
    EXPECT_EQ(Top(), last);
    EXPECT_TRUE(WaitUntil([&] { return ThumbRows(1).second == bar.bottom - s - 1; })) << "the thumb at the end";
}

// At the end of the list the held down arrow scrolls nothing more: the list
// stays on its last page, the arrow shows pressed while held and normal
// again after the release, and the bar stays the skin's.
TEST_F(ImagesList, DownArrowHeldAtTheEndOfTheListKeepsItThere) {
    SendMessageA(list, LB_SETTOPINDEX, kPictures - 1, 0);
    ASSERT_EQ(Top(), last);
    ASSERT_TRUE(WaitUntil([&] { return ThumbRows(1).second == bar.bottom - s - 1; })) << "the thumb at the end";
    ASSERT_EQ(DownArrowPixel(), ArrowColour(13));

    SendMouseMove(DownArrow());
    SendMouseButtonAt(DownArrow(), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(WaitUntil([&] { return CaptureOf(thread) == list; })) << "the system tracks the arrow";
    EXPECT_TRUE(WaitUntil([&] { return DownArrowPixel() == ArrowColour(14); })) << "the arrow pressed while held";
    EXPECT_EQ(Top(), last);
    EXPECT_EQ(CaptureOf(thread), list) << "still held";
    SendMouseButtonAt(DownArrow(), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitUntil([&] { return CaptureOf(thread) == nullptr; }));
    EXPECT_TRUE(WaitUntil([&] { return DownArrowPixel() == ArrowColour(13); })) << "the arrow normal again";
    EXPECT_EQ(Top(), last);
    // The release repaints the whole bar: the thumb shows once that is over.
    EXPECT_TRUE(WaitUntil([&] { return ThumbRows(1).second == bar.bottom - s - 1; })) << "the thumb still at the end";
    EXPECT_TRUE(IsSkinned(main));
}

// "&Unskin" chosen from the keyboard and the down arrow pressed at once after
// it, as a quick user does: skinning goes off while the system still tracks
// the press, and the program lives on, unskinned, with the list scrolled.
TEST_F(ImagesList, UnskinWithTheDownArrowHeldLeavesTheProgramRunning) {
    SendMouseMove(DownArrow());
    ASSERT_TRUE(WaitForPosted(main, 10000));
    std::vector<INPUT> inputs;
    auto key = [&](WORD vk, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(in);
    };
    key(VK_MENU, false);
    key('O', false);
    key('O', true);
    key(VK_MENU, true);
    for (WORD letter : {'S', 'U'}) {
        key(letter, false);
        key(letter, true);
    }
    inputs.push_back(MouseButtonAt(DownArrow(), MOUSEEVENTF_LEFTDOWN));
    // All of it waits in the program's queue before it handles any: the
    // press comes right after the command, well before the switch's timer,
    // however busy the machine is.
    HANDLE ui = OpenThread(THREAD_SUSPEND_RESUME, FALSE, thread);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(SuspendThread(ui), static_cast<DWORD>(-1));
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    ResumeThread(ui);
    CloseHandle(ui);
    ASSERT_EQ(sent, inputs.size());

    // Held until skinning is off.
    const bool off = WaitUntil([&] { return !Running() || !IsSkinned(main); });
    const bool tracked = CaptureOf(thread) == list;
    const int heldTop = Top();
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(off) << "skinning did not go off";
    EXPECT_TRUE(tracked) << "the system's tracking of the press ran on";
    EXPECT_GT(heldTop, 0) << "the held arrow scrolled the list";

    ASSERT_TRUE(Running()) << "the program ended with code " << exitCode;
    EXPECT_TRUE(Answers()) << "the program does not answer";
    EXPECT_TRUE(WaitUntil([&] { return CaptureOf(thread) == nullptr; }));
    EXPECT_FALSE(IsSkinned(main));
    EXPECT_NE(GetMenu(main), nullptr) << "the menu back on the window";
    EXPECT_GE(Top(), heldTop);
}

}  // namespace
}  // namespace pellix::test
