// A skinned window's non-client area in process: client rectangle, border
// and caption pixels from the test skin's known colours, the window region.
#include <gtest/gtest.h>

#include "tests/harness/Rects.h"
#include "tests/skin/FrameFixture.h"

namespace pellix::test {
namespace {

using ts::TElement;

// Short names for the test skin's frame thicknesses. Every expected coordinate below is built from
// them, so the tests follow the skin's own sizes.
constexpr int L = ts::LeftWidth, T = ts::CaptionHeight, R = ts::RightWidth, B = ts::BottomHeight;

// Gives the suite its own name over SkinnedFrames; each test here gets that fixture's setup,
// including the skin and the window helpers used below.
class FramePaint : public SkinnedFrames {};

TEST_F(FramePaint, CalcSizeTakesTheSkinFrameOffTheProposedWindow) {
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    // A proposed WINDOWPOS and the client rectangle expected from it. In the first case the window
    // {100, 50, 400, 250} loses L and R from its sides and T and B from its top and bottom.
    struct Case {
        WINDOWPOS pos;
        RECT client;
    } cases[] = {
        {{nullptr, nullptr, 100, 50, 300, 200, 0}, {100 + L, 50 + T, 400 - R, 250 - B}},
        // Smaller than its frame: an empty client rectangle, never an inverted one.
        {{nullptr, nullptr, 10, 20, 8, 12, 0}, {10 + L, 20 + T, 10 + L, 20 + T}},
    };
    // All three rectangles start as the proposed window rectangle. With wParam TRUE the handler
    // must answer WVR_VALIDRECTS and leave the client rectangle in both rgrc[0] and rgrc[1].
    for (Case& c : cases) {
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = RECT{c.pos.x, c.pos.y, c.pos.x + c.pos.cx, c.pos.y + c.pos.cy};
        params.rgrc[1] = params.rgrc[0];
        params.rgrc[2] = params.rgrc[0];
        // lppos points at the case's own WINDOWPOS, which lives for the whole send.
        params.lppos = &c.pos;
        EXPECT_EQ(SendMessageA(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params)), WVR_VALIDRECTS);
        EXPECT_EQ(params.rgrc[0], c.client);
        EXPECT_EQ(params.rgrc[1], c.client);
    }
}

TEST_F(FramePaint, TheClientAreaKeepsItsSizeInsideTheSkinFrame) {
    // FrameTestWindows is set up before a window of its class is created by name.
    FrameTestWindows::Instance();
    HWND plain = CreateWindowExA(0, FrameTestWindows::ClassName, "plain", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // The platform's client size for an unskinned window of the same 300 x 200 outer size, used as
    // the reference.
    const SIZE platformClient = ClientSize(plain);
    DestroyWindow(plain);

    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    // The skinned window must give the same client size and grow its outer rectangle by the skin
    // frame instead, so the window is exactly L + R wider and T + B taller than that client.
    EXPECT_EQ(ClientSize(h).cx, platformClient.cx);
    EXPECT_EQ(ClientSize(h).cy, platformClient.cy);
    EXPECT_EQ(ClientOrigin(h).x, L);
    EXPECT_EQ(ClientOrigin(h).y, T);
    const RECT r = WindowRect(h);
    EXPECT_EQ(r.right - r.left, platformClient.cx + L + R);
    EXPECT_EQ(r.bottom - r.top, platformClient.cy + T + B);
    // The style bits for the system menu and the minimise and maximise boxes must all be cleared.
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0)
        << "the platform's caption boxes are stripped";
}

// Every piece of the left, right and bottom borders, and the caption's own
// ends, in the frame of the window's activation.
void ExpectBorders(HWND h, int frame) {
    // The window rectangle in screen coordinates, only needed for the outer size.
    const RECT r = [h] {
        RECT w{};
        GetWindowRect(h, &w);
        return w;
    }();
    const int w = r.right - r.left, hgt = r.bottom - r.top;
    // The shot is indexed from the window's top-left corner, so a sample's position is its
    // drawing's left and top plus the point inside it.
    const PixelShot shot = PixelShot::OfWindow(h);
    // One sample: which skin element, the size it is stretched to, where it sits in the window,
    // and the point looked at inside that drawing.
    struct Sample {
        TElement element;
        int drawWidth, drawHeight;  // the size the element is drawn at
        int left, top;              // where it is drawn
        POINT at;                   // the sample, in the drawing
    };
    // The left and right borders run the full window height; the bottom border and the caption's
    // image span only the width between them, starting at L.
    const Sample samples[] = {
        {TElement::LeftBorder, L, hgt, 0, 0, {3, 5}},             // top end (below the keyed corner)
        {TElement::LeftBorder, L, hgt, 0, 0, {2, hgt / 2}},       // middle, stretched
        {TElement::LeftBorder, L, hgt, 0, 0, {4, hgt - 2}},       // bottom end
        {TElement::RightBorder, R, hgt, w - R, 0, {1, 2}},      // above the close button
        {TElement::RightBorder, R, hgt, w - R, 0, {3, hgt / 2}},
        {TElement::RightBorder, R, hgt, w - R, 0, {5, hgt - 1}},
        {TElement::BottomBorder, w - L - R, B, L, hgt - B, {2, 3}},         // left end
        {TElement::BottomBorder, w - L - R, B, L, hgt - B, {(w - L - R) / 2, 6}},
        {TElement::BottomBorder, w - L - R, B, L, hgt - B, {w - L - R - 3, 0}},  // right end
        {TElement::TopBorder, w - L - R, T, L, 0, {3, 1}},                  // caption, left end
        {TElement::TopBorder, w - L - R, T, L, 0, {w - L - R - 2, 22}},     // caption, right end
    };
    for (const Sample& s : samples) {
        // ExpectedPiece works out the colour the element's image gives at that point when drawn at
        // that size in that frame, so every sample is checked against the skin image itself.
        const uint32_t expected = ExpectedPiece(s.element, frame, s.drawWidth, s.drawHeight, s.at.x, s.at.y);
        EXPECT_EQ(shot.At(s.left + s.at.x, s.top + s.at.y), expected)
            << "element " << static_cast<int>(s.element) << " at " << s.at.x << ", " << s.at.y << " frame " << frame;
    }
}

TEST_F(FramePaint, BordersShowTheirActiveAndInactiveFrames) {
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    // Frame 1 is the active look and frame 2 the inactive one.
    ExpectBorders(h, 1);
    Deactivate();
    // The frame must already know it is inactive before the pixels are read.
    EXPECT_FALSE(FrameOf(h)->FrameActive);
    ExpectBorders(h, 2);
    SetForegroundWindow(h);
    // Messages are pumped so that the reactivated frame has repainted before it is sampled.
    PumpMessages();
    ExpectBorders(h, 1);
}

TEST_F(FramePaint, TiledBordersCoverTheSamePixels) {
    // Tile is set to 0 on all four borders. The window size 337 x 233 differs from the other
    // tests, and the same samples must still match.
    for (TDataSkinBorder* border : {&skin->LeftBorder, &skin->RightBorder, &skin->TopBorder, &skin->BottomBorder})
        border->Tile = 0;
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 437, 333});
    ExpectBorders(h, 1);
    Deactivate();
    ExpectBorders(h, 2);
}

TEST_F(FramePaint, RegionCutsTheKeyedCornersExactly) {
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    const RECT r = WindowRect(h);
    const int w = r.right - r.left, hgt = r.bottom - r.top;
    // GetWindowRgn copies into an existing region, so an empty one is made first. ERROR means the
    // window has no region at all.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(h, region), ERROR);
    // The top-left and top-right corners hold the keyed pixels: (0, 0) and (1, 1) are cut, but
    // their neighbours (2, 0) and (0, 2) stay. The bottom corners and the middle are inside.
    const struct {
        POINT p;
        bool inside;
    } points[] = {
        {{0, 0}, false},       {{1, 1}, false},       {{2, 0}, true},         {{0, 2}, true},
        {{w - 1, 0}, false},   {{w - 2, 1}, false},   {{w - 3, 0}, true},     {{w - 1, 2}, true},
        {{0, hgt - 1}, true},  {{w - 1, hgt - 1}, true}, {{w / 2, 0}, true},  {{w / 2, hgt / 2}, true},
    };
    for (const auto& p : points)
        EXPECT_EQ(PtInRegion(region, p.p.x, p.p.y) != FALSE, p.inside) << p.p.x << ", " << p.p.y;
    DeleteObject(region);
}

TEST_F(FramePaint, ASkinChangeAtTheSameSizeRebuildsTheRegion) {
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    const RECT before = WindowRect(h);
    // The same frame sizes, no transparent border: the whole rectangle.
    ts::TTestSkinOptions opaque;
    // The same skin with Trans turned off, so it has no keyed pixels to cut.
    opaque.Trans = false;
    ts::FillStream(skin->SkinStream, ts::TestSkin(opaque));
    ASSERT_TRUE(skin->LoadSkinStream());
    skin->ApplySkin();
    bool changed = false;
    // The handler is set only after ApplySkin has returned, and the test waits for it by pumping.
    // The change notice therefore has to arrive through the message queue.
    skin->OnSkinChanged = [&](TObject*) { changed = true; };
    ASSERT_TRUE(PumpUntil([&] { return changed; }));
    const RECT after = WindowRect(h);
    // The outer size must not change, so a new region here can only come from the skin change, not
    // from a resize.
    ASSERT_EQ(after.right - after.left, before.right - before.left);
    ASSERT_EQ(after.bottom - after.top, before.bottom - before.top);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(h, region), ERROR);
    // Both top corners that were cut before are now inside.
    EXPECT_TRUE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, after.right - after.left - 1, 0));
    DeleteObject(region);
}

TEST_F(FramePaint, MinimiseAndRestoreKeepTheClientOrigin) {
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    const RECT before = WindowRect(h);
    const SIZE client = ClientSize(h);
    // Minimise and restore first through ShowWindow, then as system commands; each path must give
    // the same result.
    for (const bool byCommand : {false, true}) {
        if (byCommand) SendMessageA(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        else ShowWindow(h, SW_MINIMIZE);
        PumpMessages();
        ASSERT_TRUE(IsIconic(h));
        if (byCommand) SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
        else ShowWindow(h, SW_RESTORE);
        PumpMessages();
        ASSERT_FALSE(IsIconic(h));
        EXPECT_EQ(ClientOrigin(h).x, L) << "by command " << byCommand;
        EXPECT_EQ(ClientOrigin(h).y, T) << "by command " << byCommand;
        EXPECT_EQ(ClientSize(h).cx, client.cx);
        EXPECT_EQ(ClientSize(h).cy, client.cy);
        // The whole window rectangle, position included, comes back as it was.
        EXPECT_EQ(WindowRect(h), before);
        // The caption-box style bits, which the platform may put back during minimise and restore,
        // must be stripped again.
        EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0)
            << "the boxes come off again, by command " << byCommand;
        EXPECT_EQ(FrameOf(h)->ShowState, 0);
    }
}

// The caption text block as the test works it out: the caption font, the
// text measured with two blanks before and one after, the title's keys.
RECT ExpectedTextBlock(const std::string& caption) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof(metrics);
    // cbSize must be set before the call, or SystemParametersInfoA does not fill the structure.
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    // Text is measured on a screen DC with the caption font selected into it. The old object is
    // put back and the font deleted once the measurement is done.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    const std::string text = "  " + caption + " ";
    RECT extent{0, 0, 0, 0};
    // DT_CALCRECT only measures: extent.right and extent.bottom become the text's width and
    // height. DT_NOPREFIX measures every '&' as a visible character.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    const int left = L + ts::Title.TextShift;
    // The band is the measured text plus the back image's left and right ends.
    const int width = extent.right + ts::Title.TXTBackleft + ts::Title.TXTBackRight;
    // The text is centred in the caption height, then moved down by half of TextShiftVert. For
    // example, with T = 22, text 16 high and TextShiftVert 4, this gives (22 - 16) / 2 + 2 = 5.
    const int top = (T - extent.bottom) / 2 + ts::Title.TextShiftVert / 2;
    return RECT{left, top, left + width, top + extent.bottom};
}

void ExpectCaption(HWND h, const std::string& caption, bool active) {
    const int frame = active ? 1 : 2;
    const uint32_t textColour = active ? ts::Colours().TitleTextActive : ts::Colours().TitleTextNoActive;
    const RECT block = ExpectedTextBlock(caption);
    const PixelShot shot = PixelShot::OfWindow(h);
    const int bandWidth = block.right - block.left;
    // The TextBack image is drawn at the band's width over the full caption height. The expected
    // colour is taken at row 1 of that image, at the column's offset inside the band.
    auto band = [&](int x) { return ExpectedPiece(TElement::TextBack, frame, bandWidth, T, x - block.left, 1); };
    // The band behind the text, over the caption's full height, above the text.
    EXPECT_EQ(shot.At(block.left + 1, 1), band(block.left + 1)) << caption;
    EXPECT_EQ(shot.At((block.left + block.right) / 2, 1), band((block.left + block.right) / 2)) << caption;
    EXPECT_EQ(shot.At(block.right - 2, T - 1), band(block.right - 2)) << caption;
    // Just beyond it, the caption's own image.
    const int w = shot.Width();
    auto captionImage = [&](int x) { return ExpectedPiece(TElement::TopBorder, frame, w - L - R, T, x - L, 1); };
    // One pixel past either end of the band, the caption's TopBorder image shows again, drawn from
    // L across the width between the side borders.
    EXPECT_EQ(shot.At(block.right + 1, 1), captionImage(block.right + 1)) << caption;
    EXPECT_EQ(shot.At(block.left - 1, 1), captionImage(block.left - 1)) << caption;
    // The text in its colour inside the block, and nowhere else in the caption.
    const RECT text{block.left + ts::Title.TXTBackleft, block.top, block.right - ts::Title.TXTBackRight, block.bottom};
    // More than 4 text-coloured pixels in the block means some glyphs were drawn there.
    EXPECT_GT(shot.Count(text, textColour), 4) << caption;
    // The count over the whole caption must equal the count inside the text rectangle, so no text
    // colour appears anywhere else in the caption.
    EXPECT_EQ(shot.Count(RECT{0, 0, w, T}, textColour), shot.Count(text, textColour)) << caption;
}

TEST_F(FramePaint, CaptionTextStandsOnItsBandInTheTitleColours) {
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 500, 300}, "Skinned window");
    ExpectCaption(h, "Skinned window", true);
    Deactivate();
    ExpectCaption(h, "Skinned window", false);
}

TEST_F(FramePaint, CaptionShowsItsAmpersandsAndFollowsANewText) {
    TForm& form = ShowForm(RECT{100, 100, 500, 300}, "Save && Close");
    // ExpectCaption measures with DT_NOPREFIX, so "&&" must be drawn as two ampersands, not as a
    // single escaped one.
    ExpectCaption(form.Handle(), "Save && Close", true);
    form.SetCaption("Sizes & colours");
    // The new caption is only drawn after the messages from SetCaption are pumped.
    PumpMessages();
    ExpectCaption(form.Handle(), "Sizes & colours", true);
}

TEST_F(FramePaint, APlainWindowAndItsStaticTextStandOnTheSkinsFace) {
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300});
    HWND label = CreateWindowExA(0, "STATIC", "Label", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 120, 20, h, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // The whole window and its child are invalidated, erased and painted at once, so the shot
    // reads finished pixels.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    const uint32_t face = ts::Colours().ButtonFace;
    const PixelShot shot = PixelShot::OfWindow(h);
    // A point far from the label shows the client area itself.
    EXPECT_EQ(shot.At(L + 200, T + 100), face) << "the client area";
    // The label covers 10..130 by 10..30 in client coordinates. This point is near its
    // bottom-right corner, past the text "Label", so it shows only the label's background.
    EXPECT_EQ(shot.At(L + 10 + 118, T + 10 + 18), face) << "behind the static text";
    DestroyWindow(label);
}

// A window whose client area is painted in a colour of its own, so that the
// frame's face-coloured strip over it can be told from it.
constexpr COLORREF kClientPaint = RGB(30, 160, 90);

LRESULT CALLBACK OwnColourProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The whole client rectangle is filled on each paint, not just ps.rcPaint. The brush is made
    // and deleted within the message.
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(kClientPaint);
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Every other message, WM_ERASEBKGND included, goes to DefWindowProcA. The class registers no
    // background brush.
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

const char* OwnColourClass() {
    // The class is registered once, the first time this is called; any later call reuses the name.
    // RegisterClassA's result is not checked.
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnColourProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.lpszClassName = "PellixOwnColourTest";
        RegisterClassA(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

// The caption image cut to `height` rows per frame (both frames kept).
void ShortenCaption(TBitmap& image, int height) {
    // The image holds two frames stacked, each half of its height.
    const int full = image.Height() / 2;
    TBitmap shorter;
    shorter.SetPixelFormat(TPixelFormat::pf32bit);
    shorter.SetSize(image.Width(), 2 * height);
    // The first `height` rows of each frame are copied into a 32-bit image twice that height. For
    // example, a 60-row image (full = 30) cut to 20 keeps rows 0-19 and 30-49 as rows 0-19 and
    // 20-39.
    image.DrawPart(shorter.Canvas()->Handle(), RECT{0, 0, image.Width(), height}, RECT{0, 0, image.Width(), height});
    image.DrawPart(shorter.Canvas()->Handle(), RECT{0, height, image.Width(), 2 * height},
                   RECT{0, full, image.Width(), full + height});
    // The shortened copy replaces the image, so the skin now uses it.
    image.Assign(&shorter);
}

// Nothing left to paint in the window, frame included.
bool Painted(HWND h) { return GetUpdateRect(h, nullptr, FALSE) == FALSE; }

TEST_F(FramePaint, AnInactiveWindowWithAShortCaptionShowsTheFaceStripBelowIt) {
    // Where the platform's own caption would end; the skin's caption stops 3 rows above.
    const int platformBottom = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME);
    // The skin's caption is made exactly 3 rows shorter than the platform's caption and frame
    // together.
    const int t = platformBottom - 3;
    // The cut must leave at least 3 rows of caption.
    ASSERT_GT(t, 2);
    ShortenCaption(skin->TopBorder.Image, t);
    HWND h = ShowWindowOfClass(OwnColourClass(), WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300}, "Short caption");
    // The frame has to report the shortened caption and no menu bar; otherwise the strip below
    // would be measured from the wrong row.
    ASSERT_EQ(FrameOf(h)->CaptionHeight, t);
    ASSERT_EQ(FrameOf(h)->MenuBarHeight, 0);
    const int w = WindowRect(h).right - WindowRect(h).left;
    const uint32_t face = ts::Colours().ButtonFace;
    // The strip covers the 3 rows between the skin's caption and where the platform's caption
    // would end, between the side borders. The area below is the next 3 rows.
    const RECT strip{L, t, w - R, platformBottom};
    const int stripPixels = (strip.right - strip.left) * (strip.bottom - strip.top);
    const RECT below{L, platformBottom, w - R, platformBottom + 3};
    // What the first show left in the client area is not this test's matter.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    struct Step {
        const char* what;
        bool active;
    } steps[] = {{"active", true}, {"inactive", false}, {"active again", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.active) SetForegroundWindow(h);
        else Deactivate();
        // The test waits until the frame's state matches the step and nothing is left to paint, so
        // the shot is not taken halfway through a repaint.
        ASSERT_TRUE(PumpUntil([&] { return FrameOf(h)->FrameActive == step.active && Painted(h); }));
        const PixelShot shot = PixelShot::OfWindow(h);
        const uint32_t client = kClientPaint;
        // When active, the strip shows the client's own green throughout. When inactive, the whole
        // strip is face-coloured and none of it is green.
        EXPECT_EQ(shot.Count(strip, face), step.active ? 0 : stripPixels) << "the strip";
        EXPECT_EQ(shot.Count(strip, client), step.active ? stripPixels : 0) << "the client's own rows";
        // The rows below the strip belong to the client in every step.
        EXPECT_EQ(shot.Count(below, client), (below.right - below.left) * 3) << "the client below the strip";
    }
}

TEST_F(FramePaint, SystemCommandsOfTheSkinnedMenuAndTheAltKeyAreTakenCareOf) {
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 100, "&File");
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{100, 100, 400, 300}, "Commands", menu);
    // Alt alone starts no platform menu loop over the frame.
    EXPECT_EQ(SendMessageA(h, WM_SYSCOMMAND, SC_KEYMENU, 0), 1);
    // A system command reported as a command becomes a system command.
    SendMessageA(h, WM_COMMAND, SC_MINIMIZE, 0);
    // The minimise is reached through the message loop, so the test pumps until the window is
    // iconic.
    EXPECT_TRUE(PumpUntil([h] { return IsIconic(h) != FALSE; }));
    SendMessageA(h, WM_COMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(PumpUntil([h] { return !IsIconic(h); }));
    MINMAXINFO info{};
    // A zeroed MINMAXINFO is sent straight to the window. The maximum tracking size must come back
    // as the maximized size the system reports.
    SendMessageA(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMaxTrackSize.x, GetSystemMetrics(SM_CXMAXIMIZED));
    EXPECT_EQ(info.ptMaxTrackSize.y, GetSystemMetrics(SM_CYMAXIMIZED));
}

}  // namespace
}  // namespace pellix::test
