// The frame object: how it takes a window over and gives it back, message
// boxes widened to their caption, a skin that goes away, MDI windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "skin/SkinTabs.h"
#include "tests/harness/Rects.h"
#include "tests/skin/FrameFixture.h"

namespace pellix::test {
namespace {

// Tests the frame object that the skin manager attaches to windows, forms, dialogs and MDI
// windows. Each test builds a window and lets the fixture's message pumping drive the attach and
// start. It then reads back client geometry, style bits, the window region and the answer to
// SkinMsgQuery. Unskin switches skinning off and waits for the manager's frame list to empty, so
// checks after it see what the detach left behind. Message-box tests build a narrow dialog from an
// in-memory template, and MDI tests register their own frame and child classes. The border
// constants come from the test skin, and kBoxes holds the three caption-box style bits that the
// tests compare.
constexpr int L = ts::LeftWidth, T = ts::CaptionHeight, R = ts::RightWidth, B = ts::BottomHeight;
constexpr DWORD kBoxes = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Fixture that adds one owned form, for tests that must create a TForm themselves, on top of the
// skinned-frames fixture.
class WinSkinForm : public SkinnedFrames {
protected:
    // Frees the owned form first, so it is gone before the base fixture's own teardown runs.
    void TearDown() override {
        lightForm.reset();
        SkinnedFrames::TearDown();
    }
    // A form made with no owner, released through ComponentFree. Resetting it in TearDown ends its
    // life at a fixed point.
    std::unique_ptr<TForm, ComponentFree> lightForm;

    // Switches skinning off and waits for the manager to drop the frames.
    void Unskin() {
        skin->SetActive(false);
        ASSERT_TRUE(PumpUntil([] { return SkinManager->Frames().empty(); }));
        // One more pump lets any messages still queued after the last frame went be handled before
        // the checks.
        PumpMessages();
    }
};

TEST_F(WinSkinForm, AnswersItsQueryFromTheAttachOnBeforeItHasStarted) {
    // Makes sure the test window class exists before CreateWindowExA names it.
    FrameTestWindows::Instance();
    HWND h = CreateWindowExA(0, FrameTestWindows::ClassName, "query", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(h, SW_SHOW);
    SetForegroundWindow(h);
    // The activation attached the frame; its start is still in the queue.
    ASSERT_NE(FrameOf(h), nullptr);
    EXPECT_EQ(FrameOf(h)->FrameState, FrameStateNotStarted);
    // The query must already answer 1 in the not-started state, so the window counts as skinned
    // from the moment of the attach.
    EXPECT_EQ(SendMessageA(h, SkinMsgQuery, 0, 0), 1);
    // Lets the queued start run, so the window is destroyed with a started frame.
    WaitStarted(h);
    DestroyWindow(h);
}

TEST_F(WinSkinForm, UnskinningGivesThePlatformFrameBackAroundTheSameClientArea) {
    FrameTestWindows::Instance();
    // An unskinned window of the same style gives the client offset that the platform frame
    // yields. It is destroyed before any skinned window is made.
    HWND probe = CreateWindowExA(0, FrameTestWindows::ClassName, "plain", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    const POINT platformOrigin = ClientOrigin(probe);
    DestroyWindow(probe);

    HWND plain = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    // Two kinds of window are checked: a plain window framed through its window procedure, and a
    // TForm whose colour the frame also replaces.
    TForm& form = ShowForm(RECT{150, 150, 450, 350});
    const TColor formColour = form.Color();
    ASSERT_EQ(formColour, skin->ButtonFaceColour) << "the skin's face";
    // Client sizes are taken while skinned. Unskinning must keep them, growing each window back
    // out to the platform frame around the same client.
    const SIZE plainClient = ClientSize(plain), formClient = ClientSize(form.Handle());

    Unskin();
    // ClientOrigin is compared with L and T for an MDI child below, so it is the client's offset
    // inside its window. That is why windows at different places can share the probe's value.
    for (HWND h : {plain, form.Handle()}) {
        EXPECT_EQ(ClientSize(h).cx, h == plain ? plainClient.cx : formClient.cx);
        EXPECT_EQ(ClientSize(h).cy, h == plain ? plainClient.cy : formClient.cy);
        EXPECT_EQ(ClientOrigin(h).x, platformOrigin.x);
        EXPECT_EQ(ClientOrigin(h).y, platformOrigin.y);
        EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & kBoxes, kBoxes) << "the caption boxes are back";
        // The empty region only receives a copy. GetWindowRgn returning ERROR means no region is
        // left on the window.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(GetWindowRgn(h, region), ERROR) << "no region";
        DeleteObject(region);
        // An answer of 0 means the frame's procedure no longer handles the query and it falls
        // through to the window's own procedure.
        EXPECT_EQ(SendMessageA(h, SkinMsgQuery, 0, 0), 0);
    }
    // The form's saved colour, not the skin's face colour, must come back.
    EXPECT_EQ(form.Color(), clBtnFace) << "the form's own colour";
}

TEST_F(WinSkinForm, APlainChildWindowKeepsItsCaptionAndFrame) {
    HWND parent = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 500, 400});
    HWND child = CreateWindowExA(0, FrameTestWindows::ClassName, "child", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 20, 20, 200, 150, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    const RECT before = WindowRect(child);
    const POINT origin = ClientOrigin(child);
    // Only switching skinning on frames a child, by its form; a plain child
    // window is framed as the manager's walk would.
    SkinManager->BulkSkinning = true;
    // BulkSkinning is set only around this call and cleared at once, so it does not carry into
    // later steps.
    ASSERT_TRUE(SkinManager->SkinWindow(child));
    SkinManager->BulkSkinning = false;
    PumpMessages();
    // A plain child is skinned yet keeps its caption boxes, its window rectangle and its client
    // offset: the frame must not restyle or resize it.
    EXPECT_EQ(SendMessageA(child, SkinMsgQuery, 0, 0), 1);
    EXPECT_EQ(GetWindowLongA(child, GWL_STYLE) & kBoxes, kBoxes);
    EXPECT_EQ(WindowRect(child), before);
    EXPECT_EQ(ClientOrigin(child).x, origin.x);
    EXPECT_EQ(ClientOrigin(child).y, origin.y);
    DestroyWindow(child);
}

TEST_F(WinSkinForm, AFrameAttachedLightKeepsThePlatformFrame) {
    // In these tests, clearing the main-menu bit of SkinControls is what makes the next attach
    // light.
    skin->SkinControls &= ~SkinControlBit(xcMainMenu);
    FrameTestWindows::Instance();
    HWND h = CreateWindowExA(0, FrameTestWindows::ClassName, "light", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    // Offset and rectangle are read before the window is shown, so no frame is attached yet and
    // they are the platform's own.
    const POINT platformOrigin = ClientOrigin(h);
    const RECT before = WindowRect(h);
    ShowWindow(h, SW_SHOW);
    SetForegroundWindow(h);
    PumpMessages();
    ASSERT_NE(FrameOf(h), nullptr);
    EXPECT_EQ(ClientOrigin(h).x, platformOrigin.x);
    EXPECT_EQ(ClientOrigin(h).y, platformOrigin.y);
    // A light frame is attached yet leaves rectangle, style and region exactly as the platform
    // made them.
    EXPECT_EQ(WindowRect(h), before);
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & kBoxes, kBoxes);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(h, region), ERROR);
    DeleteObject(region);
    DestroyWindow(h);
}

TEST_F(WinSkinForm, DetachesAsItWasAttachedWhateverTheSwitchesSayNow) {
    TForm& form = ShowForm(RECT{150, 150, 450, 350});
    const SIZE client = ClientSize(form.Handle());
    // A second attach changes nothing, the saved colour included.
    FrameOf(form.Handle())->AttachForm(skin.get(), &form);
    // Changing the switch after the attach must not change the detach: the frame still detaches as
    // it was attached, restoring style, client size and colour.
    skin->SkinControls &= ~SkinControlBit(xcMainMenu);
    Unskin();
    EXPECT_EQ(SendMessageA(form.Handle(), SkinMsgQuery, 0, 0), 0) << "the window procedure is the form's again";
    EXPECT_EQ(GetWindowLongA(form.Handle(), GWL_STYLE) & kBoxes, kBoxes);
    EXPECT_EQ(ClientSize(form.Handle()).cx, client.cx);
    EXPECT_EQ(ClientSize(form.Handle()).cy, client.cy);
    EXPECT_EQ(form.Color(), clBtnFace);
}

TEST_F(WinSkinForm, AWindowProcPutInFrontOfTheFramesKeepsWorkingAfterTheFrameIsGone) {
    TForm& form = ShowForm(RECT{150, 150, 450, 350});
    int seen = 0;
    // The form's current WindowProc already runs through the frame. The spy chains to it, so the
    // frame sits behind the spy.
    TWndMethod previous = form.WindowProc;
    // seen counts only the private WM_USER + 7 message; every message is passed on to previous.
    form.WindowProc = [&seen, previous](TMessage& m) {
        seen += m.Msg == WM_USER + 7;
        previous(m);
    };
    Unskin();
    // The frame is freed; the chain still runs through the place it held.
    EXPECT_EQ(SendMessageA(form.Handle(), SkinMsgQuery, 0, 0), 0);
    // A message sent after the frame is freed must still reach the spy and pass on through
    // previous.
    SendMessageA(form.Handle(), WM_USER + 7, 0, 0);
    EXPECT_EQ(seen, 1);
    // The caption round-trip shows that the form's own handling behind the chain still works.
    form.SetCaption("Still a form");
    EXPECT_EQ(form.Caption(), "Still a form");
    form.WindowProc = previous;  // the spy's counter goes with this test
}

TEST_F(WinSkinForm, ASkinChangeGivesTheFramesControlSkinsTheNewFaceAndTabImages) {
    TForm& form = ShowForm(RECT{150, 150, 500, 400});
    TWinSkinForm* frame = FrameOf(form.Handle());
    auto* panel = new TPanel(&form);
    // The panel belongs to the form and its control skin to the frame. AttachControl gives the
    // panel the skin's face colour, which is checked before the skin changes.
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 100, 60);
    auto* panelSkin = new TSkinControl(frame);
    panelSkin->AttachControl(panel, skin.get(), true, &frame->ControlCanvas);
    ASSERT_EQ(panel->Color(), skin->ButtonFaceColour);
    HWND tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 10, 80, 200, 80, form.Handle(), nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>("Page");
    SendMessageA(tabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    auto* tabSkin = new TSkinTab(frame);
    tabSkin->AttachHandle(tabs, skin.get(), &frame->ControlCanvas);
    // Listing the tab skin in ControlSkins puts it among the control skins the frame updates on a
    // skin change.
    frame->ControlSkins.push_back(tabSkin);

    ts::TTestSkinOptions other;
    // Variant 1 of the test skin has other colours and tab images. It is written to the skin's
    // stream and parsed before ApplySkin.
    other.Variant = 1;
    ts::FillStream(skin->SkinStream, ts::TestSkin(other));
    ASSERT_TRUE(skin->LoadSkinStream());
    bool changed = false;
    // The handler is set after the load, so only the apply is waited for.
    skin->OnSkinChanged = [&](TObject*) { changed = true; };
    skin->ApplySkin();
    ASSERT_TRUE(PumpUntil([&] { return changed; }));
    EXPECT_EQ(ColorToRGB(panel->Color()), ts::Colours(1).ButtonFace);
    EXPECT_EQ(ColorToRGB(form.Color()), ts::Colours(1).ButtonFace);
    const ts::TLayout& layout = ts::Layout(ts::TElement::Tabs);
    // The middle pixel of one tab frame is compared with the generator's pixel for the same
    // element and point.
    const int x = layout.FrameWidth / 2, y = layout.FrameHeight / 2;
    EXPECT_EQ(static_cast<uint32_t>(tabSkin->TabImage.Canvas()->Pixel(x, y)),
              ts::FramePixel(ts::TElement::Tabs, 1, x, y, 1));
}

// A control skin that counts the leaves the frame sends it.
class LeaveCounter : public TSkinControl {
public:
    using TSkinControl::TSkinControl;
    // Adds one for each CM_MOUSELEAVE the frame passes in, and returns true for every message.
    bool BeforeMessage(TMessage& message) override {
        leaves += message.Msg == CM_MOUSELEAVE;
        return true;
    }
    int leaves = 0;
};

TEST_F(WinSkinForm, TheHotControlHearsItIsLeftWhenTheCursorIsGoneOrTheWindowInactive) {
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    TWinSkinForm* frame = FrameOf(h);
    HWND label = CreateWindowExA(0, "STATIC", "Label", WS_CHILD | WS_VISIBLE, 10, 10, 120, 30, h, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    auto* control = new LeaveCounter(frame);
    control->AttachHandle(label, skin.get(), &frame->ControlCanvas);
    frame->ControlSkins.push_back(control);
    // The control's WindowRect is filled by hand in screen coordinates, which is where the cursor
    // is tested against it.
    GetWindowRect(label, &control->WindowRect);

    // The cursor elsewhere: the frame timer finds it outside the control.
    frame->HotControl = control;
    MoveMouse(POINT{control->WindowRect.right + 50, control->WindowRect.bottom + 50});
    // The frame timer must clear HotControl and send exactly one leave.
    EXPECT_TRUE(PumpUntil([&] { return frame->HotControl == nullptr; }));
    EXPECT_EQ(control->leaves, 1);

    // Inside it, the timer leaves it hot; the window losing activation does not.
    MoveMouse(POINT{control->WindowRect.left + 5, control->WindowRect.top + 5});
    // HotControl is set after the move, so the first tick already sees the cursor inside.
    frame->HotControl = control;
    // Until the frame timer has looked at the cursor again.
    int ticks = 0;
    const TNotifyEvent tick = frame->FrameTimer->OnTimer;
    // The timer handler is wrapped to count ticks, so the test knows at least one check ran with
    // the cursor inside. The original handler is put back before the next checks.
    frame->FrameTimer->OnTimer = [&](TObject* sender) {
        tick(sender);
        ++ticks;
    };
    EXPECT_TRUE(PumpUntil([&] { return ticks > 0; }));
    frame->FrameTimer->OnTimer = tick;
    EXPECT_EQ(frame->HotControl, control);
    // Deactivation alone, with no timer tick, must clear HotControl and send the second leave.
    Deactivate();
    EXPECT_EQ(frame->HotControl, nullptr);
    EXPECT_EQ(control->leaves, 2);
}

TEST_F(WinSkinForm, AHiddenFormAttachedLightStaysHiddenWhenUnskinned) {
    skin->SkinControls &= ~SkinControlBit(xcMainMenu);
    // Kept in lightForm so TearDown frees it after the test.
    lightForm.reset(new TForm(nullptr));
    TForm& form = *lightForm;
    form.SetBounds(150, 150, 300, 200);
    form.Show();
    // Waits until the manager has attached a frame to the shown form.
    ASSERT_TRUE(PumpUntil([&] { return FrameOf(form.Handle()) != nullptr; }));
    // Hidden after a light attach, the form must be neither shown nor minimized by Unskin's
    // detach.
    form.Hide();
    PumpMessages();
    Unskin();
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    EXPECT_FALSE(IsIconic(form.Handle()));
}

TEST_F(WinSkinForm, ALoadThatFailsBeforeItsParseKeepsTheFramesButtons) {
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    const size_t buttons = FrameOf(h)->SysButtons.size();
    ASSERT_GT(buttons, 0u);
    // The reader's message about an older file goes nowhere here.
    MessageBoxHook = [](const std::string&, TMsgDlgType, TMsgDlgButtons) { return 1; };
    ts::FillStream(skin->SkinStream, ts::WrongMagicSkin());
    // The wrong magic makes the load fail before any parse, so the skin already loaded stays in
    // use.
    EXPECT_FALSE(skin->LoadSkinStream());
    bool changed = false;
    skin->OnSkinChanged = [&](TObject*) { changed = true; };
    skin->ApplySkin();
    // ApplySkin still raises OnSkinChanged after the failed load.
    EXPECT_TRUE(PumpUntil([&] { return changed; }));
    MessageBoxHook = nullptr;
    EXPECT_EQ(FrameOf(h)->SysButtons.size(), buttons) << "rebuilt from the skin that stayed";
    const RECT r = WindowRect(h);
    const ts::TLayout& close = ts::Layout(ts::TElement::CloseButton);
    // The close button's centre is sampled at the offsets the frame lays it out with, and it must
    // show the current skin's pixel.
    EXPECT_EQ(PixelShot::OfWindow(h).At(r.right - r.left - 22 + close.FrameWidth / 2, 4 + close.FrameHeight / 2),
              ts::FramePixel(ts::TElement::CloseButton, 1, close.FrameWidth / 2, close.FrameHeight / 2));
}

// A white icon whose outermost ring is three quarters transparent and whose
// next ring is a quarter transparent.
HICON SoftEdgedIcon(int size) {
    BITMAPINFO info{};
    // A negative height makes a top-down 32-bit DIB, so row y of pixels is row y on screen.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // ring is the distance to the nearest edge. For size 16, pixel (0,5) is ring 0, (1,1)
            // is ring 1 and (3,7) is ring 3.
            const int ring = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            const uint32_t alpha = ring == 0 ? 64 : ring == 1 ? 192 : 255;
            // Alpha goes in the top byte over white, with the colour bytes not premultiplied.
            pixels[y * size + x] = alpha << 24 | 0xFFFFFF;
        }
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO icon{TRUE, 0, 0, mask, colour};
    // CreateIconIndirect copies both bitmaps, so they are deleted here while the icon stays valid.
    HICON made = CreateIconIndirect(&icon);
    DeleteObject(mask);
    DeleteObject(colour);
    return made;
}

TEST_F(WinSkinForm, TheWindowsIconShowsWithoutAFringeOfTheKeyColour) {
    // The small-icon size is also the width the frame's icon bitmap is expected to have.
    const int size = GetSystemMetrics(SM_CXSMICON);
    HICON icon = SoftEdgedIcon(size);
    FrameTestWindows::Instance();
    HWND h = CreateWindowExA(0, FrameTestWindows::ClassName, "icon", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    ShowFramed(h);
    TBitmap& shown = FrameOf(h)->IconBitmap;
    ASSERT_EQ(shown.Width(), size);
    int wrong = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int ring = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            // Only the outermost ring may read 0xFF00FF; every other pixel must be pure white. So
            // the quarter-transparent ring must not mix in the colour used for the outermost one.
            const TColor expected = ring == 0 ? TColor{0xFF00FF} : TColor{0xFFFFFF};
            wrong += shown.Canvas()->Pixel(x, y) != expected;
        }
    EXPECT_EQ(wrong, 0);
    DestroyWindow(h);
    // The icon is destroyed after the window that was showing it.
    DestroyIcon(icon);
}

TEST_F(WinSkinForm, WithItsSkinGoneTheFramePassesEverythingOn) {
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    TWinSkinForm* frame = FrameOf(h);
    // Destroying the skin component while the frame lives must clear the frame's SkinData and its
    // system buttons.
    skin.reset();
    EXPECT_EQ(frame->SkinData, nullptr);
    EXPECT_TRUE(frame->SysButtons.empty()) << "the buttons showed the component's records";
    const RECT r = WindowRect(h);
    // The platform's own answers now: nothing drawn answers for the rows
    // below its caption.
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(r.left + 150, r.top + T - 1)), HTNOWHERE);
    // Repaint, frame redraw and deactivation must all pass through without a skin; the test only
    // requires the window to survive them.
    SendMessageA(h, SkinMsgRepaint, 0, 0);
    RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    SendMessageA(h, WM_NCACTIVATE, FALSE, 0);
    PumpMessages();
    EXPECT_TRUE(IsWindow(h));
}

TEST_F(WinSkinForm, AWindowClosedByItsOwnCloseButtonLeavesNoFrame) {
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    const RECT r = WindowRect(h);
    // The offsets from the top-right corner land on the skin's close button, so one click closes
    // the window.
    MoveMouse(POINT{r.right - 22 + 9, r.top + 4 + 7});
    MouseClicks(1);
    ASSERT_TRUE(PumpUntil([h] { return !IsWindow(h); }));
    // Closing must also remove the frame from the manager.
    EXPECT_EQ(FrameOf(h), nullptr);
    EXPECT_TRUE(SkinManager->Frames().empty());
}

// ------------------------------------------------------- message boxes

// A dialog of the system's class with two buttons side by side and a
// caption much wider than the box.
HWND MakeNarrowDialog(const char* caption) {
    // Mirrors the in-memory dialog template: menu, class and title words follow the header, and
    // each item template must start on a 4-byte boundary.
    struct Template {
        DLGTEMPLATE dialog;
        WORD menu, windowClass, title[1];
        DLGITEMTEMPLATE first;  // on a 4-byte boundary: 18 + 3 x 2 bytes
        // The class ordinal pair 0xFFFF, 0x0080 names the predefined button class. The title is
        // empty and the data word of zero means no creation data.
        WORD firstClass[2], firstTitle[1], firstData;
        WORD pad;  // the next item on a 4-byte boundary
        DLGITEMTEMPLATE second;
        WORD secondClass[2], secondTitle[1], secondData;
    };
    // Zero-initialising leaves every field not set below, titles and data words included, at zero.
    alignas(4) Template t{};
    t.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.dialog.cdit = 2;
    // In dialog units, 90 wide leaves room for two 35-unit buttons at x 5 and x 48.
    t.dialog.cx = 90;
    t.dialog.cy = 40;
    t.first.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    t.first.x = 5;
    t.first.y = 20;
    t.first.cx = 35;
    t.first.cy = 14;
    t.first.id = IDOK;
    t.firstClass[0] = 0xFFFF;
    t.firstClass[1] = 0x0080;
    // The second button copies the first, then moves right and takes the Cancel id.
    t.second = t.first;
    t.second.x = 48;
    t.second.id = IDCANCEL;
    t.secondClass[0] = 0xFFFF;
    t.secondClass[1] = 0x0080;
    // The dialog procedure returns FALSE for every message, leaving all of them to default
    // handling.
    HWND h = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &t.dialog, nullptr,
                                        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    // The caption is set after creation because the template's title is empty.
    SetWindowTextA(h, caption);
    return h;
}

// Lists children in z-order, the order the widening test expects to be kept.
std::vector<HWND> Children(HWND h) {
    std::vector<HWND> children;
    for (HWND c = GetWindow(h, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    return children;
}

// Measures one space in the system's caption font; the widening test uses it as a per-character
// width.
int SpaceWidthOfCaptionFont() {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32A(dc, " ", 1, &extent);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return extent.cx;
}

TEST_F(WinSkinForm, AMessageBoxIsWidenedToItsCaptionAndItsControlsMoveAlong) {
    const std::string caption = "A caption far wider than the two buttons of this box";
    HWND h = MakeNarrowDialog(caption.c_str());
    ASSERT_NE(h, nullptr);
    const std::vector<HWND> before = Children(h);
    ASSERT_EQ(before.size(), 2u);
    std::vector<RECT> places;
    for (HWND c : before) {
        RECT r{};
        GetWindowRect(c, &r);
        MapWindowPoints(HWND_DESKTOP, h, reinterpret_cast<POINT*>(&r), 2);
        places.push_back(r);
    }
    const int clientWidth = ClientSize(h).cx;
    // The expected width is characters plus 7, times the space width, plus borders and title
    // margins. The 52 characters here with a 4-pixel space give 59 × 4 = 236 before the additions.
    const int need = (static_cast<int>(caption.size()) + 7) * SpaceWidthOfCaptionFont() + L + R + ts::Title.TextShift +
                     ts::Title.TextRightClip + ts::Title.TXTBackleft + ts::Title.TXTBackRight;
    // w is the framed width without widening: the client plus the side borders.
    const int w = clientWidth + L + R;
    ASSERT_GT(need, w) << "the caption must be the wider";
    // The box grows by need − w and its controls move right by half of that, staying centred. An
    // odd difference rounds down.
    const int shift = (need - w) / 2;

    ShowFramed(h);
    const RECT framed = WindowRect(h);
    EXPECT_EQ(framed.right - framed.left, need);
    const std::vector<HWND> after = Children(h);
    EXPECT_EQ(after, before) << "the order of the controls is kept";
    for (size_t i = 0; i < after.size(); ++i) {
        RECT r{};
        GetWindowRect(after[i], &r);
        MapWindowPoints(HWND_DESKTOP, h, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, places[i].left + shift) << "control " << i;
        EXPECT_EQ(r.top, places[i].top) << "control " << i;
        EXPECT_EQ(r.right - r.left, places[i].right - places[i].left) << "control " << i;
    }
    DestroyWindow(h);
}

TEST_F(WinSkinForm, AMessageBoxAsWideAsItsCaptionKeepsItsWidth) {
    HWND h = MakeNarrowDialog("Box");
    const int clientWidth = ClientSize(h).cx;
    ShowFramed(h);
    const RECT framed = WindowRect(h);
    // With a caption this short no widening happens, so the framed width is the client plus the
    // borders.
    EXPECT_EQ(framed.right - framed.left, clientWidth + L + R);
    DestroyWindow(h);
}

// ------------------------------------------------------------------ MDI

struct MdiWindows {
    // The MDI client made in WM_CREATE. It is static so that both the frame procedure and the test
    // can reach it.
    static inline HWND client = nullptr;
    static LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_CREATE) {
            // No window menu, and child ids start at 1000.
            CLIENTCREATESTRUCT ccs{nullptr, 1000};
            client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0,
                                     0, 100, 100, h, reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), &ccs);
            return 0;
        }
        // Everything else goes to DefFrameProcA with the client, which is null until WM_CREATE has
        // run.
        return DefFrameProcA(h, client, m, w, l);
    }
    static LRESULT CALLBACK ChildProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefMDIChildProcA(h, m, w, l); }
    // Registers the frame class and the child class, which differ only in procedure and name.
    MdiWindows() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = FrameProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.lpszClassName = "PellixMdiFrameTest";
        RegisterClassA(&wc);
        wc.lpfnWndProc = ChildProc;
        wc.lpszClassName = "PellixMdiChildTest";
        RegisterClassA(&wc);
    }
};

TEST_F(WinSkinForm, AnMdiFrameAndItsChildrenAreFramedAsTheirRolesSay) {
    // A function-local static registers the classes on first use only.
    static MdiWindows classes;
    HWND frameWindow =
        ShowWindowOfClass("PellixMdiFrameTest", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, RECT{50, 50, 650, 500});
    TWinSkinForm* frame = FrameOf(frameWindow);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->MdiState, msMdiFrame);
    EXPECT_EQ(frame->MdiClient, MdiWindows::client);
    EXPECT_EQ(SkinManager->MdiClientWindow, MdiWindows::client);

    MDICREATESTRUCTA create{};
    create.szClass = "PellixMdiChildTest";
    create.szTitle = "Child";
    create.hOwner = GetModuleHandleA(nullptr);
    create.x = create.y = 10;
    create.cx = 240;
    create.cy = 160;
    create.style = WS_OVERLAPPEDWINDOW;
    // WM_MDICREATE returns the new child's handle, or null on failure.
    const auto child = reinterpret_cast<HWND>(
        SendMessageA(MdiWindows::client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    ASSERT_NE(child, nullptr);
    // The new child is framed once the client refreshes its menu.
    SendMessageA(MdiWindows::client, WM_MDIREFRESHMENU, 0, 0);
    WaitStarted(child);
    ASSERT_NE(FrameOf(child), nullptr);
    EXPECT_EQ(FrameOf(child)->MdiState, msMdiChild);
    // A framed MDI child has its client at the left and caption sizes and its caption boxes
    // cleared from its style.
    EXPECT_EQ(ClientOrigin(child).x, L);
    EXPECT_EQ(ClientOrigin(child).y, T);
    EXPECT_EQ(GetWindowLongA(child, GWL_STYLE) & kBoxes, 0);

    EXPECT_FALSE(frame->IsActiveMdiChildMaximized());
    // MdiChildCommand acts on the active child. Each step is pumped before its result is read.
    frame->MdiChildCommand(SC_MAXIMIZE);
    PumpMessages();
    EXPECT_TRUE(frame->IsActiveMdiChildMaximized());
    EXPECT_EQ(FrameOf(child)->ShowState, 1);
    frame->MdiChildCommand(SC_RESTORE);
    PumpMessages();
    EXPECT_FALSE(frame->IsActiveMdiChildMaximized());
    frame->MdiChildCommand(SC_MINIMIZE);
    PumpMessages();
    EXPECT_TRUE(IsIconic(child));
    frame->MdiChildCommand(SC_CLOSE);
    PumpMessages();
    EXPECT_FALSE(IsWindow(child));
    // Closing through the frame must also drop the child's frame.
    EXPECT_EQ(FrameOf(child), nullptr);
}

}  // namespace
}  // namespace pellix::test
