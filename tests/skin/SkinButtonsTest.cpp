// Push, bit and speed buttons drawn from the test skin's "Buttons" image:
// the frame and text colour each state shows, read back from the window;
// what the push-button skin keeps from the button and the click it makes;
// the glyph layout; the speed button's own states and group.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/skin/ControlSampler.h"

namespace pellix::test {
namespace {

constexpr int kWidth = 100, kHeight = 30;

enum class Kind { Framework, Raw };

// Gives each instantiation a readable suffix, so a test is reported as
// Buttons/PushButtonTest.Name/Framework or /Raw instead of by parameter index.
std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
    return info.param == Kind::Framework ? "Framework" : "Raw";
}

// Frame k's colour where the button shows its left edge piece.
COLORREF LeftEdge(TButtonFrame frame) { return Piece(TElement::Buttons, static_cast<int>(frame), TPiece::Left); }

// Maps a frame to the caption colour the skin is expected to draw. Normal, hot and pressed take
// the second colour of the skin's matching colour set. Any other frame, which in these tests is
// Disabled, falls back to the system button-shadow colour, so a greyed caption is checked that
// way.
COLORREF TextColourOf(TButtonFrame frame) {
    switch (frame) {
    case TButtonFrame::Normal: return Rgb(SkinColours().NormalColour2);
    case TButtonFrame::Hot: return Rgb(SkinColours().MouseOverColour2);
    case TButtonFrame::Pressed: return Rgb(SkinColours().PressedColour2);
    default: return GetSysColor(COLOR_BTNSHADOW);
    }
}

// Every test in this suite runs once per Kind. Framework buttons are TButton controls attached
// with AttachControl. Raw buttons are plain "BUTTON" windows attached by handle.
class PushButtonTest : public ControlSkinFixture, public ::testing::WithParamInterface<Kind> {
protected:
    // A push button of the kind at (20, 20) with its skin.
    HWND MakeButton(const std::string& caption = "Press") {
        // Both branches leave window set, since every check reads pixels and sends messages
        // through the handle. Only the raw branch adds the skin to host->ControlSkins itself, so
        // that DropControlSkins in DropButton reaches it. The raw button's identifier 7 is what
        // the click test later finds in the WM_COMMAND word.
        if (GetParam() == Kind::Framework) {
            button = Make<TButton>(20, 20, kWidth, kHeight, caption);
            buttonSkin = NewSkin<TSkinButton>();
            buttonSkin->AttachControl(button, skin.get(), false, &host->ControlCanvas);
            window = button->Handle();
        } else {
            window = MakeRaw("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 20, 20, kWidth, kHeight, caption.c_str(), 7);
            buttonSkin = NewSkin<TSkinButton>();
            buttonSkin->AttachHandle(window, skin.get(), &host->ControlCanvas);
            host->ControlSkins.push_back(buttonSkin);
        }
        // Lets the first paint finish before any caller samples pixels.
        PumpMessages();
        return window;
    }
    // Undoes MakeButton so a loop can build a fresh button for each case. The skins are dropped
    // before the button is freed or destroyed, so no skin stays attached to a window that is gone.
    // button is reset to nullptr because it decides the framework-or-raw path next time. The
    // cursor is parked so the next button does not start hot.
    void DropButton() {
        host->DropControlSkins();
        if (button != nullptr) TComponent::Free(button);
        else DestroyWindow(window);
        button = nullptr;
        raws.clear();
        ParkCursor();
        PumpMessages();
    }
    // Moves the real cursor to the button's centre, (50, 15) in client coordinates, and pumps
    // until the skin reports hot. A failing ASSERT here only returns from Hover, not from the
    // calling test.
    void Hover() {
        const POINT p = ScreenPoint(window, kWidth / 2, kHeight / 2);
        SetCursorPos(p.x, p.y);
        ASSERT_TRUE(PumpUntil([&] { return buttonSkin->MouseState.Hot; })) << "never hot";
    }

    // Stays nullptr for the raw kind. DropButton uses that to choose between TComponent::Free and
    // DestroyWindow.
    TButton* button = nullptr;
    TSkinButton* buttonSkin = nullptr;
    HWND window = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Buttons, PushButtonTest, ::testing::Values(Kind::Framework, Kind::Raw), KindName);

// The flags are applied in the order hot, focus, press, disable. expected names the frame whose
// edge pieces and text colour should show afterwards.
struct StateCase {
    const char* name;
    bool hot, focus, press, disable;
    TButtonFrame expected;
};

TEST_P(PushButtonTest, EachStateShowsItsFrameAndTextColour) {
    // A focused button shows the Hot frame. A press also focuses, and disabling beats both hot and
    // pressed.
    const StateCase cases[] = {
        {"normal", false, false, false, false, TButtonFrame::Normal},
        {"focused", false, true, false, false, TButtonFrame::Hot},
        {"hot", true, false, false, false, TButtonFrame::Hot},
        {"pressed, which focuses", false, false, true, false, TButtonFrame::Pressed},
        {"pressed while hot", true, false, true, false, TButtonFrame::Pressed},
        {"disabled", false, false, false, true, TButtonFrame::Disabled},
        {"disabled while hot and pressed", true, false, true, true, TButtonFrame::Disabled},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeButton();
        if (c.hot) Hover();
        if (c.focus) SetFocus(window);
        // The press is sent straight to the window at its centre, without moving the real cursor,
        // so only the hot case depends on the cursor's position.
        if (c.press) SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kWidth / 2, kHeight / 2));
        if (c.disable) EnableWindow(window, FALSE);
        PumpMessages();

        const TWindowPicture picture(window);
        // The edge pieces are sampled on the middle row, y = 15: the left at x = 1 and the right
        // at x = 98, one pixel inside each side.
        EXPECT_EQ(Hex(picture.At(1, kHeight / 2)), Hex(LeftEdge(c.expected)));
        EXPECT_EQ(Hex(picture.At(kWidth - 2, kHeight / 2)),
                  Hex(Piece(TElement::Buttons, static_cast<int>(c.expected), TPiece::Right)));
        EXPECT_EQ(Hex(picture.At(0, 0)), Hex(Rgb(SkinColours().ButtonFace))) << "the keyed corner shows the face";
        // More than 5 caption-coloured pixels must fall inside the centred extent of "Press". The
        // whole-window count must equal that count, so no pixel of the colour shows anywhere else,
        // for example on the frame.
        const RECT text = CentredTextRect(window, RECT{0, 0, kWidth, kHeight}, "Press");
        const COLORREF colour = TextColourOf(c.expected);
        EXPECT_GT(picture.Count(colour, text), 5) << "the caption in " << Hex(colour);
        EXPECT_EQ(picture.Count(colour), picture.Count(colour, text)) << "nothing of it outside the caption's extent";
        // Ends the press before DropButton, so no button is left held down.
        if (c.press) SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(kWidth / 2, kHeight / 2));
        DropButton();
    }
}

// The messages a recording procedure behind the skin receives.
class Recorder {
public:
    // A framework button is wrapped at its WindowProc, and the lambda chains to the method it
    // replaced. A raw window is subclassed instead: its previous procedure is stored under its
    // handle and this recorder becomes the one Proc reports to. Put must run before the skin
    // attaches, so the recorder sits behind the skin and sees only what the skin passes on.
    void Put(HWND window, TButton* framework) {
        if (framework != nullptr) {
            TWndMethod own = framework->WindowProc;
            framework->WindowProc = [this, own](TMessage& m) {
                seen.insert(m.Msg);
                own(m);
            };
            return;
        }
        procs()[window] = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Recorder::Proc)));
        current() = this;
    }
    // The window keeps Recorder::Proc after the recorder goes. With current() null, Proc then only
    // forwards.
    ~Recorder() {
        if (current() == this) current() = nullptr;
    }
    std::set<UINT> seen;

private:
    // Function-local static, so the static Proc can find the replaced procedure for any handle it
    // is called with.
    static std::map<HWND, WNDPROC>& procs() {
        static std::map<HWND, WNDPROC> map;
        return map;
    }
    static Recorder*& current() {
        static Recorder* recorder = nullptr;
        return recorder;
    }
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
        if (current() != nullptr) current()->seen.insert(msg);
        // std::map::at throws std::out_of_range for a handle Put never saw.
        return CallWindowProcA(procs().at(h), h, msg, w, l);
    }
};

// The first pass uses the normal test skin. The second reloads it without the Buttons image and
// expects the button's own painting to come back. In both passes the skin keeps the mouse press
// and double click, while the key goes through.
TEST_P(PushButtonTest, PaintEraseAndPressNeverReachTheButtonWhileTheSkinHasItsImage) {
    for (bool withImage : {true, false}) {
        SCOPED_TRACE(withImage ? "with a Buttons image" : "without one");
        if (!withImage) {
            testskin::TTestSkinOptions options;
            options.Omit = {TElement::Buttons};
            skin = LoadTestSkin(options);
        }
        Recorder recorder;
        if (GetParam() == Kind::Framework) {
            button = Make<TButton>(20, 20, kWidth, kHeight, "Press");
            window = button->Handle();
        } else {
            window = MakeRaw("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 20, 20, kWidth, kHeight, "Press", 7);
        }
        recorder.Put(window, button);
        buttonSkin = NewSkin<TSkinButton>();
        if (button != nullptr) buttonSkin->AttachControl(button, skin.get(), false, &host->ControlCanvas);
        else buttonSkin->AttachHandle(window, skin.get(), &host->ControlCanvas);
        PumpMessages();
        // Drops whatever attaching and the first paint sent, so only the messages from the steps
        // below are counted.
        recorder.seen.clear();

        // RDW_UPDATENOW makes the erase and paint happen synchronously inside this call, so the
        // counts can be checked without pumping.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(window, WM_KEYDOWN, 'A', 0);
        EXPECT_EQ(recorder.seen.count(WM_PAINT), withImage ? 0u : 1u);
        EXPECT_EQ(recorder.seen.count(WM_ERASEBKGND), withImage ? 0u : 1u);
        EXPECT_EQ(recorder.seen.count(WM_LBUTTONDOWN), 0u) << "the press is the skin's in both";
        EXPECT_EQ(recorder.seen.count(WM_LBUTTONDBLCLK), 0u);
        EXPECT_EQ(recorder.seen.count(WM_KEYDOWN), 1u);
        // Releases the press the skin took, before the button is dropped.
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        DropButton();
    }
}

// The form's WindowProc is wrapped to record each WM_COMMAND with its wParam and lParam, and is
// put back at the end. OnClick is counted only for the framework kind.
TEST_P(PushButtonTest, ReleaseAfterAPressPostsTheClickCommandToTheParent) {
    MakeButton();
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    TWndMethod formProc = form->WindowProc;
    form->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_COMMAND) commands.emplace_back(m.WParam, m.LParam);
        formProc(m);
    };
    int clicks = 0;
    if (button != nullptr) button->OnClick = [&](TObject*) { ++clicks; };

    // A release that follows no press makes nothing.
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PumpMessages();
    EXPECT_TRUE(commands.empty());

    // A double click starts a press just as a plain press does. Each pass must end with exactly
    // one command.
    for (UINT press : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}) {
        SCOPED_TRACE(press == WM_LBUTTONDOWN ? "press" : "double click");
        commands.clear();
        SendMessageA(window, press, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_TRUE(buttonSkin->MouseState.Pressed);
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        EXPECT_FALSE(buttonSkin->MouseState.Pressed);
        // The command is still absent straight after the synchronous release, which shows it is
        // posted. Only PumpMessages delivers it.
        EXPECT_TRUE(commands.empty()) << "posted, not sent";
        PumpMessages();
        ASSERT_EQ(commands.size(), 1u);
        // The framework finds its button by the handle; a raw one is known by its identifier.
        EXPECT_EQ(commands[0].first, GetParam() == Kind::Framework ? 0u : MAKEWPARAM(7, BN_CLICKED));
        EXPECT_EQ(commands[0].second, reinterpret_cast<LPARAM>(window));
    }
    if (button != nullptr) {
        // One click for each of the two passes.
        EXPECT_EQ(clicks, 2);
    }
    form->WindowProc = formProc;
}

TEST_P(PushButtonTest, SpaceShowsThePressAndTheButtonClicksItself) {
    MakeButton();
    SetFocus(window);
    int clicks = 0;
    if (button != nullptr) button->OnClick = [&](TObject*) { ++clicks; };
    SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
    // The pressed frame shows straight after the key-down, with no pump.
    EXPECT_EQ(Hex(TWindowPicture(window).At(1, kHeight / 2)), Hex(LeftEdge(TButtonFrame::Pressed)));
    // The lParam sets the bits a real key release carries: a repeat count of 1, the previous state
    // down, and the transition up.
    SendMessageA(window, WM_KEYUP, VK_SPACE, 0xC0000001);
    PumpMessages();
    // After the release the button is still focused, and focus shows the Hot frame.
    EXPECT_EQ(Hex(TWindowPicture(window).At(1, kHeight / 2)), Hex(LeftEdge(TButtonFrame::Hot))) << "focused";
    if (button != nullptr) {
        EXPECT_EQ(clicks, 1);
    }
}

// Both raw buttons are registered with the host so it can move HotControl between them. Pressing A
// also focuses it, which is why A falls back to the Hot frame, not Normal, once the mouse moves to
// B.
TEST_F(ControlSkinFixture, AButtonThatTurnsHotTakesTheHotControlOverAndTheLeaveClearsIt) {
    HWND a = MakeRaw("BUTTON", BS_PUSHBUTTON, 20, 20, kWidth, kHeight, "A", 1);
    HWND b = MakeRaw("BUTTON", BS_PUSHBUTTON, 20, 60, kWidth, kHeight, "B", 2);
    auto* skinA = NewSkin<TSkinButton>();
    auto* skinB = NewSkin<TSkinButton>();
    skinA->AttachHandle(a, skin.get(), &host->ControlCanvas);
    skinB->AttachHandle(b, skin.get(), &host->ControlCanvas);
    host->ControlSkins = {skinA, skinB};

    SendMessageA(a, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    SendMessageA(a, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(host->HotControl, skinA);
    EXPECT_EQ(Hex(TWindowPicture(a).At(1, kHeight / 2)), Hex(LeftEdge(TButtonFrame::Pressed)));

    SendMessageA(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(host->HotControl, skinB);
    EXPECT_FALSE(skinA->MouseState.Hot);
    EXPECT_FALSE(skinA->MouseState.Pressed) << "leaving ends the press: no command follows";
    EXPECT_EQ(Hex(TWindowPicture(a).At(1, kHeight / 2)), Hex(LeftEdge(TButtonFrame::Hot))) << "still focused";
    EXPECT_EQ(Hex(TWindowPicture(b).At(1, kHeight / 2)), Hex(LeftEdge(TButtonFrame::Hot)));

    skinB->SendMouseLeave();  // as the frame's timer does for raw windows
    EXPECT_EQ(host->HotControl, nullptr);
    EXPECT_EQ(Hex(TWindowPicture(b).At(1, kHeight / 2)), Hex(LeftEdge(TButtonFrame::Normal)));
}

TEST_F(ControlSkinFixture, AFrameworkButtonLeftByTheMouseIsNoLongerHot) {
    // Unlike the raw test above, this uses the real cursor and no explicit leave. The wait is
    // widened to three seconds because the leave is only found by polling.
    auto* button = Make<TButton>(20, 20, kWidth, kHeight, "Hover");
    auto* buttonSkin = NewSkin<TSkinButton>();
    buttonSkin->AttachControl(button, skin.get(), false, &host->ControlCanvas);
    const POINT p = ScreenPoint(button->Handle(), 10, 10);
    SetCursorPos(p.x, p.y);
    ASSERT_TRUE(PumpUntil([&] { return host->HotControl == buttonSkin; }));
    EXPECT_EQ(Hex(TWindowPicture(button->Handle()).At(1, kHeight / 2)), Hex(LeftEdge(TButtonFrame::Hot)));
    ParkCursor();
    // The system notices the leave by a poll.
    ASSERT_TRUE(PumpUntil([&] { return host->HotControl == nullptr; }, std::chrono::seconds(3)));
    EXPECT_EQ(Hex(TWindowPicture(button->Handle()).At(1, kHeight / 2)), Hex(LeftEdge(TButtonFrame::Normal)));
}

// A framework button whose text is its own, not its window's: the window's
// text stays empty.
class TTextOfItsOwn : public TButton {
public:
    using TButton::TButton;

protected:
    std::string GetText() const override { return "Kept"; }
};

// The window text is empty while Text() gives "Kept". The skin must fall back to the control's
// text, both in its Text field and in the drawn caption.
TEST_F(ControlSkinFixture, AnEmptyWindowTextShowsTheFrameworkControlsText) {
    auto* button = Make<TTextOfItsOwn>(20, 20, kWidth, kHeight);
    ASSERT_EQ(GetWindowTextLengthA(button->Handle()), 0);
    ASSERT_EQ(button->Text(), "Kept");
    auto* buttonSkin = NewSkin<TSkinButton>();
    buttonSkin->AttachControl(button, skin.get(), false, &host->ControlCanvas);
    Repaint(button->Handle());
    EXPECT_EQ(buttonSkin->Text, "Kept");
    const TWindowPicture picture(button->Handle());
    const RECT text = CentredTextRect(button->Handle(), RECT{0, 0, kWidth, kHeight}, "Kept");
    EXPECT_GT(picture.Count(TextColourOf(TButtonFrame::Normal), text), 5);
}

// ------------------------------------------------------------- layout

struct LayoutCase {
    const char* name;
    TButtonLayout layout;
    // -1 asks for the automatic value, as the cases below show.
    int margin, spacing;
    // Adds one pixel to an automatic margin, as in 25 against 26 below.
    bool speed;
    SIZE text;
    POINT glyphPos;
    RECT textRect;
    // DT_LEFT for a glyph on the left, DT_RIGHT on the right, and DT_CENTER for top and bottom.
    UINT format;
};

TEST(GlyphLayout, GlyphAndCaptionGoWhereMarginSpacingAndLayoutSay) {
    // A 100 x 40 client, a 16 x 12 glyph, a 30 x 13 caption unless said otherwise.
    const SIZE client{100, 40}, glyph{16, 12}, text{30, 13};
    // A right-hand glyph mirrors the left one. With even gaps it sits at 100 - 18 - 16 = 66, and
    // with margin 3 and spacing 5 at 100 - 3 - 16 = 81, leaving the caption at 81 - 5 - 30 = 46.
    // With margin 2 the caption centres in the 82 pixels after the glyph, at 18 + (82 - 30) / 2 =
    // 44. For top with even gaps, (40 - 25) / 3 = 5, so the glyph is at y 5 and the caption at 5 +
    // 12 + 5 = 22. Without a caption the empty text rectangle sits at the glyph's right, 42 + 16 =
    // 58, and mid-height, 20.
    const LayoutCase cases[] = {
        // Both automatic: three equal gaps of (100 - 46) / 3 = 18.
        {"left, even gaps", TButtonLayout::blGlyphLeft, -1, -1, false, text, {18, 14}, {52, 14, 82, 27}, DT_LEFT},
        {"right, even gaps", TButtonLayout::blGlyphRight, -1, -1, false, text, {66, 14}, {18, 14, 48, 27}, DT_RIGHT},
        // Margin automatic: (100 - (16 + 4 + 30)) / 2 = 25, one more for a speed button.
        {"left, spacing 4", TButtonLayout::blGlyphLeft, -1, 4, false, text, {25, 14}, {45, 14, 75, 27}, DT_LEFT},
        {"speed, spacing 4", TButtonLayout::blGlyphLeft, -1, 4, true, text, {26, 14}, {46, 14, 76, 27}, DT_LEFT},
        // Spacing automatic: the caption centred in what the glyph leaves.
        {"left, margin 2", TButtonLayout::blGlyphLeft, 2, -1, false, text, {2, 14}, {44, 14, 74, 27}, DT_LEFT},
        {"both given", TButtonLayout::blGlyphRight, 3, 5, false, text, {81, 14}, {46, 14, 76, 27}, DT_RIGHT},
        // Top and bottom work down the height and centre across it.
        {"top, even gaps", TButtonLayout::blGlyphTop, -1, -1, false, text, {42, 5}, {35, 22, 65, 35}, DT_CENTER},
        {"bottom, margin 1", TButtonLayout::blGlyphBottom, 1, 2, false, text, {42, 27}, {35, 12, 65, 25}, DT_CENTER},
        // Without a caption the spacing is 0, so the glyph sits in the middle.
        {"no caption", TButtonLayout::blGlyphLeft, -1, 4, false, {0, 0}, {42, 14}, {58, 20, 58, 20}, DT_LEFT},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TGlyphLayout got = LayoutGlyphAndText(client, glyph, c.text, c.layout, c.margin, c.spacing, c.speed);
        EXPECT_EQ(got.GlyphPos.x, c.glyphPos.x);
        EXPECT_EQ(got.GlyphPos.y, c.glyphPos.y);
        EXPECT_EQ(got.TextRect.left, c.textRect.left);
        EXPECT_EQ(got.TextRect.top, c.textRect.top);
        EXPECT_EQ(got.TextRect.right, c.textRect.right);
        EXPECT_EQ(got.TextRect.bottom, c.textRect.bottom);
        EXPECT_EQ(got.TextFormat, c.format);
    }
}

// 130 giving 2 and 129 giving 1 shows that only the value below 128 counts, and that a 0 left from
// there becomes 1.
TEST(GlyphLayout, GlyphCountsBelowOneCountAsOne) {
    const std::pair<int, int> cases[] = {{1, 1}, {4, 4}, {0, 1}, {128, 1}, {129, 1}, {130, 2}};
    for (auto [numGlyphs, count] : cases) EXPECT_EQ(GlyphCount(numGlyphs), count) << numGlyphs;
}

// The glyph's first colour, and its caption in the normal text colour, where
// the layout puts them.
void ExpectGlyphAndCaption(const TWindowPicture& picture, POINT origin, const TGlyphLayout& layout, int glyph,
                           const std::string& what) {
    SCOPED_TRACE(what);
    // Samples 5 pixels into the glyph for its first colour. The pixel at the glyph's left column
    // on row 11 must not show kGlyphKey, so the key colour is left out when drawing.
    EXPECT_EQ(Hex(picture.At(origin.x + layout.GlyphPos.x + 5, origin.y + layout.GlyphPos.y + 5)),
              Hex(GlyphColour(glyph)));
    EXPECT_NE(Hex(picture.At(origin.x + layout.GlyphPos.x, origin.y + layout.GlyphPos.y + 11)), Hex(kGlyphKey))
        << "the key colour is left out";
    RECT text = layout.TextRect;
    OffsetRect(&text, origin.x, origin.y);
    EXPECT_GT(picture.Count(TextColourOf(TButtonFrame::Normal), text), 5);
}

// PaintGlyphs fills a strip of four 12-pixel glyphs. With four glyphs the layout sees 12 x 12.
// When the count falls to one, the whole strip is a single 48 x 12 glyph, so the expected layout
// uses 48.
TEST_F(ControlSkinFixture, ABitButtonDrawsGlyphOneAndItsCaptionByTheLayout) {
    struct Case {
        const char* name;
        int numGlyphs;
        TButtonLayout layout;
        int glyphWidth;  // of the strip of four 12-pixel glyphs
    };
    const Case cases[] = {
        {"four glyphs, left", 4, TButtonLayout::blGlyphLeft, 12},
        {"four glyphs, right", 4, TButtonLayout::blGlyphRight, 12},
        {"no glyph count: the whole strip is one glyph", 0, TButtonLayout::blGlyphLeft, 48},
        {"128 is 0 in the low bits", 128, TButtonLayout::blGlyphTop, 48},
    };
    for (const Case& c : cases) {
        auto* bit = Make<TBitBtn>(20, 20, 140, 44, "Glyph");
        PaintGlyphs(*bit->Glyph(), 4);
        bit->NumGlyphs = c.numGlyphs;
        bit->Layout = c.layout;
        auto* bitSkin = NewSkin<TSkinBitButton>();
        bitSkin->AttachControl(bit, skin.get(), false, &host->ControlCanvas);
        Repaint(bit->Handle());
        const TWindowPicture picture(bit->Handle());
        // The caption is measured with the button's own font, so the expected layout uses the same
        // text size the skin draws.
        HDC dc = GetDC(bit->Handle());
        HGDIOBJ old = SelectObject(dc, bit->Font()->Handle());
        RECT measured{0, 0, 140, 44};
        DrawTextA(dc, "Glyph", -1, &measured, DT_CALCRECT);
        SelectObject(dc, old);
        ReleaseDC(bit->Handle(), dc);
        // The automatic margin with spacing 4 and no speed-button offset is the layout these cases
        // expect the bit-button skin to use.
        const TGlyphLayout layout = LayoutGlyphAndText({140, 44}, {c.glyphWidth, 12},
                                                       {measured.right, measured.bottom}, c.layout, -1, 4, false);
        ExpectGlyphAndCaption(picture, {0, 0}, layout, 1, c.name);
        // The middle row of the 44-pixel button, y = 22, shows the Normal left edge, so the frame
        // still draws under the glyph and caption.
        EXPECT_EQ(Hex(picture.At(1, 22)), Hex(LeftEdge(TButtonFrame::Normal)));
        // The skins are dropped before each button is freed, so the next case starts with none
        // attached.
        host->DropControlSkins();
        TComponent::Free(bit);
    }
}

TEST_F(ControlSkinFixture, ABitButtonWithoutAGlyphShowsItsCaptionAlone) {
    auto* bit = Make<TBitBtn>(20, 20, 140, 44, "Alone");
    auto* bitSkin = NewSkin<TSkinBitButton>();
    bitSkin->AttachControl(bit, skin.get(), false, &host->ControlCanvas);
    // The glyph count is set after attaching and is only seen on the repaint. The expected layout
    // then takes a 0 x 0 glyph.
    bit->NumGlyphs = 0;
    Repaint(bit->Handle());
    const TWindowPicture picture(bit->Handle());
    HDC dc = GetDC(bit->Handle());
    HGDIOBJ old = SelectObject(dc, bit->Font()->Handle());
    RECT measured{0, 0, 140, 44};
    DrawTextA(dc, "Alone", -1, &measured, DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(bit->Handle(), dc);
    const TGlyphLayout layout = LayoutGlyphAndText({140, 44}, {0, 0}, {measured.right, measured.bottom},
                                                   TButtonLayout::blGlyphLeft, -1, 4, false);
    const COLORREF colour = TextColourOf(TButtonFrame::Normal);
    EXPECT_GT(picture.Count(colour, layout.TextRect), 5);
    // Every caption-coloured pixel must lie inside the caption's rectangle.
    EXPECT_EQ(picture.Count(colour), picture.Count(colour, layout.TextRect));
}

// ------------------------------------------------------- speed buttons

TEST(SpeedButtonState, DownShowsPressedEvenDisabledAndPicksItsGlyph) {
    struct Case {
        bool hot, pressed, enabled, down;
        TButtonFrame frame;
        int glyphOfFour, glyphOfTwo;
    };
    // With four glyphs the pattern is Normal and Hot 1, Disabled 2 and Pressed 3. With two glyphs
    // only Disabled moves to 2. A down button shows Pressed even when disabled, and glyph 3 with
    // it.
    const Case cases[] = {
        {false, false, true, false, TButtonFrame::Normal, 1, 1},
        {true, false, true, false, TButtonFrame::Hot, 1, 1},
        {true, true, true, false, TButtonFrame::Pressed, 3, 1},
        {true, true, false, false, TButtonFrame::Disabled, 2, 2},
        {false, false, true, true, TButtonFrame::Pressed, 3, 1},
        {false, false, false, true, TButtonFrame::Pressed, 3, 1},
    };
    for (const Case& c : cases) {
        const TButtonFrame frame = SpeedButtonFrame(c.hot, c.pressed, c.enabled, c.down);
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(SpeedButtonGlyph(frame, 4), c.glyphOfFour);
        EXPECT_EQ(SpeedButtonGlyph(frame, 2), c.glyphOfTwo);
        EXPECT_EQ(SpeedButtonGlyph(frame, 1), 1) << "a single glyph serves every state";
    }
}

class SpeedButtonTest : public ControlSkinFixture {
protected:
    // GroupIndex 1 is what lets a click leave the button down, which the hover test checks. The
    // speed button is windowless, so the form is repainted to show it.
    void MakeSpeed(int numGlyphs = 4) {
        speed = Make<TSpeedButton>(40, 40, 90, 32, "Speed");
        PaintGlyphs(*speed->Glyph(), 4);
        speed->NumGlyphs = numGlyphs;
        speed->GroupIndex = 1;
        speedSkin = NewSkin<TSkinSpeedButton>();
        speedSkin->AttachBitButton(speed, skin.get(), &host->ControlCanvas);
        Repaint(form->Handle());
    }
    // The form's client area as the screen shows it, and where the speed button is on it.
    TWindowPicture Shot() const { return TWindowPicture(form->Handle()); }
    // Turns the button's position in the form's client area into an offset from the corner of the
    // form's window rectangle, so the border and caption bar are allowed for.
    POINT Origin() const {
        POINT p{speed->Left(), speed->Top()};
        ClientToScreen(form->Handle(), &p);
        RECT r;
        GetWindowRect(form->Handle(), &r);
        return POINT{p.x - r.left, p.y - r.top};
    }
    // The frame, the glyph, and the caption in its colour: the frame's own,
    // unless the caption is greyed.
    void Expect(TButtonFrame frame, int glyph, const std::string& what, bool greyed = false) {
        SCOPED_TRACE(what);
        const TWindowPicture picture = Shot();
        const POINT o = Origin();
        // (1, 16) is one pixel in from the left on the middle row of the 32-pixel button.
        EXPECT_EQ(Hex(picture.At(o.x + 1, o.y + 16)), Hex(LeftEdge(frame)));
        HDC dc = GetDC(form->Handle());
        HGDIOBJ old = SelectObject(dc, speed->Font()->Handle());
        RECT measured{0, 0, 90, 32};
        DrawTextA(dc, "Speed", -1, &measured, DT_CALCRECT);
        SelectObject(dc, old);
        ReleaseDC(form->Handle(), dc);
        // The glyph is 12 x 12, one of four, and the speed flag shifts the automatic margin by
        // one.
        const TGlyphLayout layout = LayoutGlyphAndText({90, 32}, {12, 12}, {measured.right, measured.bottom},
                                                       TButtonLayout::blGlyphLeft, -1, 4, true);
        EXPECT_EQ(Hex(picture.At(o.x + layout.GlyphPos.x + 5, o.y + layout.GlyphPos.y + 5)), Hex(GlyphColour(glyph)));
        RECT text = layout.TextRect;
        OffsetRect(&text, o.x, o.y);
        const COLORREF caption = TextColourOf(greyed ? TButtonFrame::Disabled : frame);
        EXPECT_GT(picture.Count(caption, text), 5) << "the caption in " << Hex(caption);
    }
    // The button's centre, (45, 16) into its 90 x 32, in the form's client coordinates. It is used
    // directly as the form's mouse lParam, since the form takes the mouse for the windowless
    // button.
    POINT Middle() const { return POINT{speed->Left() + 45, speed->Top() + 16}; }

    TSpeedButton* speed = nullptr;
    TSkinSpeedButton* speedSkin = nullptr;
};

TEST_F(SpeedButtonTest, TheMouseOverAndPressingShowInFrameAndGlyph) {
    MakeSpeed();
    int clicks = 0;
    speed->OnClick = [&](TObject*) { ++clicks; };
    Expect(TButtonFrame::Normal, 1, "up");

    POINT p = Middle();
    // Only the cursor needs screen coordinates, so a copy is converted.
    ClientToScreen(form->Handle(), &p);
    SetCursorPos(p.x, p.y);
    ASSERT_TRUE(PumpUntil([&] { return speedSkin->MouseState.Hot; }));
    Expect(TButtonFrame::Hot, 1, "hot");

    const POINT m = Middle();
    SendMessageA(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(m.x, m.y));
    Expect(TButtonFrame::Pressed, 3, "held");
    SendMessageA(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(m.x, m.y));
    PumpMessages();
    EXPECT_EQ(clicks, 1) << "the speed button's own click";
    // The click left the grouped button down. It keeps the Pressed frame and glyph 3 after the
    // release.
    EXPECT_TRUE(speed->Down());
    Expect(TButtonFrame::Pressed, 3, "down, and still hot");

    // The mouse leaves first, so the disabled checks below are not mixed with hover.
    ParkCursor();
    ASSERT_TRUE(PumpUntil([&] { return !speedSkin->MouseState.Hot; }, std::chrono::seconds(3)));
    speed->SetEnabled(false);
    Repaint(form->Handle());
    Expect(TButtonFrame::Pressed, 3, "down and disabled: pressed, with a greyed caption", true);
    speed->SetDown(false);
    Repaint(form->Handle());
    Expect(TButtonFrame::Disabled, 2, "up and disabled", true);
}

// A speed button too large for any picture makes its drawing fail inside the
// parent's paint, which paints its other windowless controls after it.
TEST_F(SpeedButtonTest, ADrawingErrorStaysInsideTheSpeedButtonsSkin) {
    // Made first, so the parent paints it first; shown once the other is up.
    auto* huge = Make<TSpeedButton>(0, 0, 100000, 100000, "Huge");
    // Hidden until the normal button is made, so the normal one is painted before the huge one
    // ever shows.
    huge->Hide();
    auto* hugeSkin = NewSkin<TSkinSpeedButton>();
    hugeSkin->AttachBitButton(huge, skin.get(), &host->ControlCanvas);
    MakeSpeed();
    std::vector<std::string> errors;
    auto showException = Application->OnShowException;
    // Collects the text of any exception the application would show. The handler is restored right
    // after the repaint.
    Application->OnShowException = [&](const std::string& text) { errors.push_back(text); };
    huge->Show();
    Repaint(form->Handle());
    Application->OnShowException = showException;
    // The message after << is only evaluated when the check fails, so front() is only reached with
    // an error in the vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const POINT o = Origin();
    EXPECT_EQ(Hex(Shot().At(o.x + 1, o.y + 16)), Hex(LeftEdge(TButtonFrame::Normal)))
        << "the parent's paint went on to the next speed button";
    // An empty update region shows that the failed drawing did not leave the form's paint pending.
    EXPECT_TRUE(PumpUntil([&] { return GetUpdateRect(form->Handle(), nullptr, FALSE) == FALSE; }))
        << "the paint ended";
}

TEST_F(SpeedButtonTest, ASingleGlyphServesEveryState) {
    MakeSpeed(1);
    // A single glyph with the button down: Pressed would pick glyph 3 of four, but with one glyph
    // the whole strip is used.
    speed->SetDown(true);
    Repaint(form->Handle());
    const TWindowPicture picture = Shot();
    const POINT o = Origin();
    EXPECT_EQ(Hex(picture.At(o.x + 1, o.y + 16)), Hex(LeftEdge(TButtonFrame::Pressed)));
    // The strip of four is one 48-pixel glyph now: its first colour shows at its left.
    HDC dc = GetDC(form->Handle());
    HGDIOBJ old = SelectObject(dc, speed->Font()->Handle());
    RECT measured{0, 0, 90, 32};
    DrawTextA(dc, "Speed", -1, &measured, DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(form->Handle(), dc);
    const TGlyphLayout layout = LayoutGlyphAndText({90, 32}, {48, 12}, {measured.right, measured.bottom},
                                                   TButtonLayout::blGlyphLeft, -1, 4, true);
    EXPECT_EQ(Hex(picture.At(o.x + layout.GlyphPos.x + 5, o.y + layout.GlyphPos.y + 5)), Hex(GlyphColour(1)));
}

TEST_F(SpeedButtonTest, DetachingGivesTheSpeedButtonItsOwnPaintingBack) {
    MakeSpeed();
    const POINT o = Origin();
    EXPECT_EQ(Hex(Shot().At(o.x + 1, o.y + 16)), Hex(LeftEdge(TButtonFrame::Normal)));
    // After the skins are dropped, the button repaints with its own look. Its click still goes
    // through the form's mouse messages to OnClick.
    host->DropControlSkins();
    PumpMessages();
    EXPECT_NE(Hex(Shot().At(o.x + 1, o.y + 16)), Hex(LeftEdge(TButtonFrame::Normal))) << "repainted unskinned";
    int clicks = 0;
    speed->OnClick = [&](TObject*) { ++clicks; };
    const POINT m = Middle();
    SendMessageA(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(m.x, m.y));
    SendMessageA(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(m.x, m.y));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpeedButtonTest, WithoutAnImageTheSpeedButtonPaintsItselfAndAFreedOneIsForgotten) {
    testskin::TTestSkinOptions options;
    options.Omit = {TElement::Buttons};
    skin = LoadTestSkin(options);
    // The twin stays unskinned, 60 pixels below the skinned button, and serves as the reference
    // picture.
    auto* twin = Make<TSpeedButton>(40, 100, 90, 32, "Speed");
    PaintGlyphs(*twin->Glyph(), 4);
    twin->NumGlyphs = 4;
    MakeSpeed();
    const TWindowPicture picture = Shot();
    const POINT o = Origin();
    const int dy = twin->Top() - speed->Top();
    int differ = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 90; ++x) differ += picture.At(o.x + x, o.y + y) != picture.At(o.x + x, o.y + dy + y);
    EXPECT_EQ(differ, 0) << "looks as its unskinned twin";
    TComponent::Free(speed);
    // Freeing the control clears the skin's GraphicControl, so the later DropControlSkins has no
    // freed control to reach.
    EXPECT_EQ(speedSkin->GraphicControl, nullptr);
    host->DropControlSkins();  // and detaching finds nothing to give back
}

}  // namespace
}  // namespace pellix::test
