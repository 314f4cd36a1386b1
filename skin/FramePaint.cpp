/*
 * Lays out, paints and hit-tests a skinned window frame. Free helpers compute the geometry from a
 * TFrameMetrics snapshot: border rectangles, the client rectangle, hit codes, caption text
 * placement and the inactive caption gap. TWinSkinForm uses them to paint the borders, caption and
 * menu band into an off-screen buffer, to build a window region from the keyed pixels of the
 * border pictures, and to handle the non-client messages. PaintFrame records FrameWidth and
 * FrameHeight, which PaintCaption and InactiveGap read. The caption is also kept in CaptionBitmap,
 * which BuildWindowRegion reuses to shape the top edge.
 */
#include "skin/FramePaint.h"

#include <algorithm>

#include "skin/ImgUtil.h"
#include "skin/WinSkinData.h"
#include "skin/WinSkinDlg.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinMenu.h"

namespace pellix {

// The size of one frame when a side of the image holds frameCount frames: a 90-pixel side with 3
// frames gives 30, and a count below 1 gives 0 instead of dividing by zero.
int BorderSize(int imageSide, int frameCount) { return frameCount < 1 ? 0 : imageSide / frameCount; }

// The window less the side borders, the caption and menu band, and the bottom border, clamped so
// it never inverts. Example: window 0,0,200,150 with Left 4, Caption 20, MenuBar 18, Right 4 and
// Bottom 4 gives 4,38,196,146.
RECT SkinnedClientRect(const RECT& window, const TFrameMetrics& m) {
    RECT r{window.left + m.Left, window.top + m.Caption + m.MenuBar, window.right - m.Right, window.bottom - m.Bottom};
    if (r.bottom < r.top) r.bottom = r.top;
    if (r.right < r.left) r.right = r.left;
    return r;
}

// All rectangles are relative to the window's top-left corner. The side borders run the full
// height, and the top border, menu bar and bottom border lie between them. With w 200, h 150 and
// the metrics above, LeftBorder is 0,0,4,150, TopBorder is 4,0,196,20 and MenuBar is 4,20,196,38.
TFrameRects FrameRects(const TFrameMetrics& m, int w, int h) {
    TFrameRects r;
    r.LeftBorder = RECT{0, 0, m.Left, h};
    r.RightBorder = RECT{w - m.Right, 0, w, h};
    r.BottomBorder = RECT{m.Left, h - m.Bottom, w - m.Right, h};
    r.TopBorder = RECT{m.Left, 0, w - m.Right, m.Caption};
    r.CaptionStrip = RECT{0, 0, w, m.Caption};
    r.MenuBar = RECT{m.Left, m.Caption, w - m.Right, m.Caption + m.MenuBar};
    r.Client = RECT{m.Left, m.Caption + m.MenuBar, w - m.Right, h - m.Bottom};
    return r;
}

namespace {

// Codes below the menu band by row (beside the client area, bottom border)
// and column (left border, inside, right border).
constexpr LRESULT kSizingCodes[2][3] = {
    {HTLEFT, HTCLIENT, HTRIGHT},
    {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT},
};

// The caption rows are tested first, so the top corners count as caption, not as sizing corners.
// Example: Width 200, Height 150, Right 4, Bottom 4 and the point 197,148 give row 1 and column 2,
// so HTBOTTOMRIGHT. A frame that is not sizable gives HTBORDER for every edge code, so no sizing
// cursor appears.
LRESULT DrawnFrameCode(const THitFrame& f, POINT p) {
    const TFrameMetrics& m = f.Metrics;
    if (p.y < m.Caption) return HTCAPTION;
    if (p.y < m.Caption + m.MenuBar) return HTMENU;
    const int row = p.y >= f.Height - m.Bottom ? 1 : 0;
    const int column = p.x < m.Left ? 0 : p.x >= f.Width - m.Right ? 2 : 1;
    const LRESULT code = kSizingCodes[row][column];
    if (code == HTCLIENT) return code;
    return f.Sizable ? code : HTBORDER;
}

}  // namespace

// p is in the frame's own coordinates, with 0,0 at its top-left. Only "nowhere", "error", caption
// and menu codes are remapped, and only for points inside the frame; every other code is returned
// as the platform gave it.
LRESULT FrameHitTest(const THitFrame& f, POINT p, LRESULT defaultCode) {
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < f.Width && p.y < f.Height;
    switch (defaultCode) {
    case HTNOWHERE:
    case HTERROR:
    case HTCAPTION:
    case HTMENU:
        // The platform's caption and menu bar lie elsewhere than the drawn ones.
        return inside ? DrawnFrameCode(f, p) : defaultCode;
    default: return defaultCode;
    }
}

// Frame 1 is used when active or when the image has one frame; otherwise frame 2 gives the
// inactive look.
int BorderFrame(bool active, int frameCount) { return active || frameCount == 1 ? 1 : 2; }

// The box is the text extent widened by the back margins, placed by TextAlignment and centred
// vertically. Example: c 0,0,300,24, extent 100x16 and margins 6 and 6 give a width of 112;
// alignment 1 gives dx 94, and TopHeight 4 gives dy 6, so the box is 94,6,206,22. A popup's box is
// widened to at least 5 pixels left of the right buttons; any other box is cut at RightWidth
// before the caption's end.
RECT PlaceCaptionText(const RECT& c, SIZE extent, const TDataSkinTitle& title, bool popup, int rightButtonsLeft) {
    RECT x{c.left, c.top, c.left + extent.cx + title.TXTBackleft + title.TXTBackRight, c.top + extent.cy};
    const int tw = x.right - x.left, th = x.bottom - x.top, cw = c.right - c.left, ch = c.bottom - c.top;
    int dx = 0;
    switch (title.TextAlignment) {
    case 0: dx = title.LeftWidth; break;                 // TextShift
    case 1: dx = (cw - tw) / 2; break;
    case 2: dx = cw - title.RightWidth - tw; break;      // ends TextRightClip before the edge
    default: break;
    }
    const int dy = (ch - th) / 2 + title.TopHeight / 2;  // TextShiftVert
    OffsetRect(&x, dx, dy);
    if (popup) x.right = std::max<LONG>(x.right, rightButtonsLeft - 5);
    else x.right = std::min<LONG>(x.right, c.right - title.RightWidth);
    return x;
}

RECT InactiveGapRect(const TFrameMetrics& m, int w, bool active, int platformCaptionBottom) {
    // Empty when active, or when the drawn caption and menu band already reach the platform's
    // caption bottom. Example: Caption 18, MenuBar 0 and a platform bottom of 23 give rows 18 to
    // 23 between the side borders.
    if (active || m.Caption + m.MenuBar >= platformCaptionBottom) return RECT{0, 0, 0, 0};
    return RECT{m.Left, m.Caption, w - m.Right, platformCaptionBottom - m.MenuBar};
}

// ------------------------------------------------------- the frame object

TFrameMetrics TWinSkinForm::Metrics() const {
    // A snapshot of the form's current border sizes, in the shape the free helpers above take.
    return TFrameMetrics{LeftBorderWidth, CaptionHeight, RightBorderWidth, BottomBorderHeight, MenuBarHeight};
}

namespace {

const TDataSkinBorder& BorderRecord(const TSkinData& data, int index) {
    // Index 1 is the left border, 2 the right, 3 the top, and any other index the bottom; this
    // file passes 4 for the bottom.
    switch (index) {
    case 1: return data.LeftBorder;
    case 2: return data.RightBorder;
    case 3: return data.TopBorder;
    default: return data.BottomBorder;
    }
}

// A surface of the frame's own, 32 bits so that keyed pixels stay exact.
void Resize(TBitmap& bitmap, int width, int height) {
    // The format is changed only when it differs, then the size is set.
    if (bitmap.PixelFormat() != TPixelFormat::pf32bit) bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    bitmap.SetSize(width, height);
}

}  // namespace

std::unique_ptr<TBitmap> TWinSkinForm::BorderPicture(int index, int width, int height) const {
    // Returns null without skin data or for a negative size. Otherwise the frame comes from
    // BorderFrame, tiling is used unless Tile is 1, and the last argument is true only for the top
    // and bottom borders.
    if (SkinData == nullptr || width < 0 || height < 0) return nullptr;
    const TDataSkinBorder& border = BorderRecord(*SkinData, index);
    const RECT margins{border.LeftWidth, border.TopHeight, border.RightWidth, border.BottomHeight};
    return DrawSkinImage(RECT{0, 0, width, height}, border.Image, margins, BorderFrame(FrameActive, border.FrameCount),
                         border.FrameCount, border.Tile != 1, index == 3 || index == 4);
}

void TWinSkinForm::DrawBorder(int index, const RECT& rect, HDC dc) {
    // A border with no picture leaves the destination as it was.
    auto picture = BorderPicture(index, rect.right - rect.left, rect.bottom - rect.top);
    if (picture == nullptr) return;
    BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, picture->Canvas()->Handle(), 0, 0,
           SRCCOPY);
}

void TWinSkinForm::PaintFrame(HDC dc) {
    // Painting happens only in the running or rereading state, never for BorderKind 2 or for an
    // MDI child that is not normal.
    if (SharedScratchBitmap() == nullptr || SkinData == nullptr) return;
    if (FrameState != FrameStateRunning && FrameState != FrameStateRereading) return;
    if (BorderKind == 2 || MdiChildNotNormal()) return;
    HDC own = nullptr;
    // Without a given DC the window DC is taken, and it is released at the end.
    if (dc == nullptr) dc = own = GetWindowDC(Window);
    if (dc != nullptr) {
        try {
            RECT r{};
            if (GetWindowRect(Window, &r)) {
                // FrameWidth and FrameHeight must be set here before PaintCaption and InactiveGap
                // read them.
                ScreenRect = r;
                FrameWidth = r.right - r.left;
                FrameHeight = r.bottom - r.top;
                const TFrameRects parts = FrameRects(Metrics(), FrameWidth, FrameHeight);
                // The frame never paints into the client area, but for the
                // inactive caption's gap strip, which lies over its top rows.
                RECT client = parts.Client;
                const RECT gap = InactiveGap(FrameActive);
                // Example: a client area from row 38 and a gap down to row 42 exclude only rows 42
                // and below, so the gap can be painted.
                if (!IsRectEmpty(&gap)) client.top = std::max(client.top, gap.bottom);
                ClipGuard clip(dc);
                ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
                OffscreenBuffer buffer(dc, RECT{0, 0, FrameWidth, FrameHeight});
                HDC b = buffer.Dc();
                // The side and bottom borders go first, because PaintCaption copies the caption
                // strip, with the ends of the side borders, from this buffer.
                DrawBorder(1, parts.LeftBorder, b);
                DrawBorder(2, parts.RightBorder, b);
                DrawBorder(4, parts.BottomBorder, b);
                PaintCaption(b);
                if (MenuBarHeight > 0) PaintMenuBand(b, parts.MenuBar);
                buffer.Flush();
            }
        } catch (...) {
            // A frame that cannot be painted stays as it was; nothing is shown.
        }
    }
    if (own != nullptr) ReleaseDC(Window, own);
    // After each paint no hot object is kept and no button counts as pressed.
    HotObject = nullptr;
    buttonPressed_ = false;
}

void TWinSkinForm::PaintCaption(HDC dc) {
    // These read the sizes that PaintFrame just recorded; with a zero width or caption height only
    // the gap is filled.
    const int w = FrameWidth, t = CaptionHeight;
    const TFrameRects parts = FrameRects(Metrics(), FrameWidth, FrameHeight);
    if (w > 0 && t > 0) {
        Resize(CaptionBitmap, w, t);
        HDC caption = CaptionBitmap.Canvas()->Handle();
        // The upper ends of the side borders, just painted, stay in the strip.
        BitBlt(caption, 0, 0, w, t, dc, 0, 0, SRCCOPY);
        DrawBorder(3, parts.TopBorder, caption);
        DrawCaptionText(*CaptionBitmap.Canvas(), parts.TopBorder);
        // The buttons are laid out before drawing, and DrawCaptionText has just set the text
        // rectangle that the layout may depend on.
        LayoutSysButtons();
        DrawSysButtons(caption);
        BitBlt(dc, 0, 0, w, t, CaptionBitmap.Canvas()->Handle(), 0, 0, SRCCOPY);
    }
    const RECT gap = InactiveGap(FrameActive);
    // The gap is filled with the face colour even when the caption strip was skipped.
    if (!IsRectEmpty(&gap)) FillRect(dc, &gap, SkinData->FaceBrush.get());
    SetBkMode(dc, OPAQUE);
}

RECT TWinSkinForm::InactiveGap(bool active) const {
    // The platform's caption bottom is taken as the caption height plus the frame width from the
    // system metrics.
    return InactiveGapRect(Metrics(), FrameWidth, active,
                           GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME));
}

void TWinSkinForm::DrawCaptionText(TCanvas& canvas, const RECT& c) {
    // The suffix is reset and the window text is read again on each paint, so the caption follows
    // SetWindowText.
    CaptionSuffix = " ";
    CaptionText = GetWindowTextStr(Window);
    const std::string text = CaptionPrefix + CaptionText + CaptionSuffix;
    canvas.Font()->Assign(&CaptionFont);
    canvas.Font()->SetColor(FrameActive ? SkinData->TitleTextActiveColour : SkinData->TitleTextNoActiveColour);
    // A clear brush draws text transparently; the canvas's style comes back
    // afterwards, also when drawing fails.
    struct BrushStyleBack {
        TCanvas& canvas;
        TBrushStyle style;
        ~BrushStyleBack() { canvas.Brush()->SetStyle(style); }
    } back{canvas, canvas.Brush()->Style()};
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    // The platform caption shows "&" as it is.
    constexpr UINT kFlags = DT_SINGLELINE | DT_NOPREFIX;
    RECT x = c;
    // DT_CALCRECT only measures the text into x and draws nothing.
    DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &x, DT_CALCRECT | DT_NOCLIP | kFlags);
    const TDataSkinTitle& title = SkinData->Title;
    x = PlaceCaptionText(c, SIZE{x.right - x.left, x.bottom - x.top}, title, (RecordedStyle & WS_POPUP) != 0,
                         RightButtonsLeft);
    CaptionTextRect = x;
    // The title image is drawn as a band behind the text box, across the full caption height,
    // frame 1 when active and frame 2 otherwise, of 2 frames.
    if (!title.Image.Empty()) {
        const RECT margins{title.TXTBackleft, 0, title.TXTBackRight, 0};
        const RECT band{x.left, c.top, x.right, c.bottom};
        DrawImageBand(canvas, band, title.Image, margins, FrameActive ? 1 : 2, 2, true, true);
    }
    // The text goes inside the back margins, so the band's ends stay clear and long text ends in
    // an ellipsis.
    x.left += title.TXTBackleft;
    x.right -= title.TXTBackRight;
    DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &x, DT_END_ELLIPSIS | kFlags);
}

void TWinSkinForm::PaintMenuBand(HDC dc, const RECT& band) {
    // A skin menu paints the band itself; otherwise a solid brush of MenubarColour is made, used
    // and deleted.
    if (SkinMenu != nullptr) {
        SkinMenu->PaintMenuBar(dc, band);
        return;
    }
    HBRUSH brush = CreateSolidBrush(ColorToRGB(SkinData->MenubarColour));
    FillRect(dc, &band, brush);
    DeleteObject(brush);
}

// ------------------------------------------------------------------ region

void TWinSkinForm::BuildWindowRegion() {
    // The region is rebuilt only for a non-empty, normal window whose size changed, or always for
    // an MDI child or while rereading.
    if (SkinData == nullptr || Window == nullptr) return;
    RECT r{};
    if (!GetWindowRect(Window, &r)) return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w == 0 || h == 0) return;
    if (MdiChildNotNormal()) return;
    if (w == RegionWidth && h == RegionHeight && MdiState != msMdiChild && FrameState != FrameStateRereading) return;
    const TSkinData& skin = *SkinData;
    TRegionHandle region;
    // Only borders with Trans set need a region shaped by pixels; when none has it, the whole
    // rectangle is used.
    if (skin.LeftBorder.Trans + skin.RightBorder.Trans + skin.TopBorder.Trans + skin.BottomBorder.Trans == 0) {
        region.reset(CreateRectRgn(0, 0, w, h));
    } else {
        RegionWidth = w;
        RegionHeight = h;
        const TFrameMetrics m = Metrics();
        const int l = m.Left, t = m.Caption, rr = m.Right, b = m.Bottom;
        // The inner rectangle starts right below the caption, so the menu band is always inside
        // the region.
        region.reset(CreateRectRgn(l, t, w - rr, h - b));
        if (BorderKind != 2) {
            auto part = [&](int index, bool keyed, int width, int height, int x, int y) -> TRegionHandle {
                if (keyed) {
                    std::unique_ptr<TBitmap> picture;
                    // The caption picture is cut from CaptionBitmap at offset l only when that
                    // bitmap matches the current caption size, since it may be stale or freed.
                    if (index == 3 && CaptionBitmap.Width() == w && CaptionBitmap.Height() == t) {
                        // The painted caption shapes the region, buttons and text included.
                        picture = std::make_unique<TBitmap>();
                        Resize(*picture, width, height);
                        BitBlt(picture->Canvas()->Handle(), 0, 0, width, height, CaptionBitmap.Canvas()->Handle(), l,
                               0, SRCCOPY);
                    } else {
                        picture = BorderPicture(index, width, height);
                    }
                    // Pixels of KeyColour are left out of the part's region at x,y; without a
                    // picture or without keying, the full rectangle is used.
                    if (picture != nullptr) return BitmapToRegion(*picture, x, y, KeyColour, 1, 1, 1);
                }
                return TRegionHandle(CreateRectRgn(x, y, x + width, y + height));
            };
            // Keying is used only when Trans is 1 and the border is longer or wider than one
            // pixel, and for the top border only when its width is positive.
            TRegionHandle left = part(1, skin.LeftBorder.Trans == 1 && h > 1, l, h, 0, 0);
            TRegionHandle right = part(2, skin.RightBorder.Trans == 1 && h > 1, rr, h, w - rr, 0);
            TRegionHandle bottom = part(4, skin.BottomBorder.Trans == 1 && b > 1, w - l - rr, b, l, h - b);
            TRegionHandle top = part(3, skin.TopBorder.Trans == 1 && t > 1 && w - l - rr > 0, w - l - rr, t, l, 0);
            // The four parts are joined pairwise and then added to the inner rectangle; each
            // handle is freed when it goes out of scope.
            CombineRgn(left.get(), left.get(), right.get(), RGN_OR);
            CombineRgn(top.get(), top.get(), bottom.get(), RGN_OR);
            CombineRgn(left.get(), left.get(), top.get(), RGN_OR);
            CombineRgn(region.get(), region.get(), left.get(), RGN_OR);
        }
    }
    if (region == nullptr) return;
    // The system owns a region it accepted; one it refused is still ours.
    if (SetWindowRgn(Window, region.get(), TRUE)) {
        region.release();
        RegionSet = true;
    }
}

// RegionWidth and RegionHeight are zeroed so the next BuildWindowRegion does not take the
// unchanged-size shortcut.
void TWinSkinForm::DropWindowRegion() {
    if (!RegionSet) return;
    CaptionBitmap.FreeImage();
    SetWindowRgn(Window, nullptr, FALSE);
    RegionSet = false;
    RegionWidth = RegionHeight = 0;
}

void TWinSkinForm::ReadShowState() {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    if (!GetWindowPlacement(Window, &wp)) return;
    // ShowState is 2 for minimised, 1 for maximised and 0 otherwise, the same coding WmSize and
    // WmSysCommand use.
    switch (wp.showCmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: ShowState = 2; break;
    case SW_SHOWMAXIMIZED: ShowState = 1; break;
    default: ShowState = 0; break;
    }
}

void TWinSkinForm::FindMdiClient() {
    // Reset first, so a form without an MDIClient child ends as msNone; only the first such child
    // is taken.
    MdiState = msNone;
    for (HWND c = GetWindow(Window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (GetWindowClassName(c) != "MDIClient") continue;
        MdiState = msMdiFrame;
        MdiClient = c;
        if (SkinManager != nullptr) SkinManager->MdiClientWindow = c;
        return;
    }
}

// ---------------------------------------------------------------- handlers

void TWinSkinForm::WmNcCalcSize(TMessage& m) {
    CallOldFrameProc(m);
    // When wParam is false only a rectangle is asked for, and the default's result is replaced
    // with 0.
    if (LOBYTE(m.WParam) == 0) {
        m.Result = 0;
        return;
    }
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam);
    // An MDI child that is not normal, and BorderKind 2, keep the default's client area; rgrc[1]
    // copies it as the valid source.
    if (MdiChildNotNormal() || BorderKind == 2) {
        params->rgrc[1] = params->rgrc[0];
    } else {
        RECT window = params->rgrc[0];
        // lppos gives the window's new position when present, which is used in place of rgrc[0].
        if (params->lppos != nullptr) {
            const WINDOWPOS& p = *params->lppos;
            window = RECT{p.x, p.y, p.x + p.cx, p.y + p.cy};
        }
        params->rgrc[0] = SkinnedClientRect(window, Metrics());
        params->rgrc[1] = params->rgrc[0];
    }
    m.Result = WVR_VALIDRECTS;
}

void TWinSkinForm::WmNcPaint(TMessage& m) {
    if (MdiChildNotNormal() || BorderKind == 2) {
        CallOldFrameProc(m);
        return;
    }
    HDC dc = nullptr;
    // A wParam of 1 means the whole frame; any other value is the update region.
    if (m.WParam == 1) {
        dc = GetWindowDC(Window);
    } else {
        // The DC takes the region it is given and deletes it: give it a copy,
        // the received region stays the system's.
        HRGN copy = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(copy, reinterpret_cast<HRGN>(m.WParam), nullptr, RGN_COPY);
        dc = GetDCEx(Window, copy, DCX_WINDOW | DCX_INTERSECTRGN);
        if (dc == nullptr) DeleteObject(copy);
    }
    PaintFrame(dc);
    if (dc != nullptr) ReleaseDC(Window, dc);
    m.Result = 0;
}

void TWinSkinForm::WmNcActivate(TMessage& m) {
    // FrameActive is set before the default runs, so the timer and PaintFrame see the new state.
    FrameActive = LOBYTE(m.WParam) != 0;
    UpdateFrameTimer();
    if (!FrameActive) LeaveHotControl();
    // lParam -1: the default changes the state without painting its caption.
    TMessage quiet{m.Msg, m.WParam, static_cast<LPARAM>(-1), 0};
    CallOldFrameProc(quiet);
    m.Result = quiet.Result;
    if (MdiChildNotNormal()) return;
    PaintFrame(nullptr);
    // The inactive strip lay over the client's top rows: they are the client's again.
    RECT strip = InactiveGap(false);
    if (FrameActive && !IsRectEmpty(&strip)) {
        // The strip is moved into client coordinates: gap 4,18,196,23 with Left 4, Caption 18 and
        // MenuBar 0 becomes 0,0,192,5.
        OffsetRect(&strip, -LeftBorderWidth, -(CaptionHeight + MenuBarHeight));
        InvalidateRect(Window, &strip, TRUE);
    }
}

void TWinSkinForm::WmSize(TMessage& m) {
    CallOldFrameProc(m);
    switch (m.WParam) {
    case SIZE_RESTORED: ShowState = 0; break;
    case SIZE_MINIMIZED: ShowState = 2; break;
    case SIZE_MAXIMIZED: ShowState = 1; break;
    default: break;
    }
    // True only on the first size message after a minimised one, which marks a restore.
    const bool leftMinimised = sizedMinimised_ && ShowState != 2;
    sizedMinimised_ = ShowState == 2;
    UpdateFrameTimer();
    if (ShowState == 2) return;
    // A maximised MDI child, or one that is not normal, keeps its frame as it is.
    if (MdiState == msMdiChild && (MdiMaximised() || ShowState != 0)) return;
    if (leftMinimised && FrameState != FrameStateNotStarted) {
        // Restored without WM_SYSCOMMAND: the boxes come off again and the
        // frame is computed anew for the shown window.
        SetCaptionStyles(false);
        RefreshFrame();
    }
    // The region follows every size change once the frame runs.
    if (FrameState == FrameStateRunning || FrameState == FrameStateRereading) BuildWindowRegion();
}

void TWinSkinForm::WmGetMinMaxInfo(TMessage& m) {
    CallOldFrameProc(m);
    ReadShowState();
    // Caption styles follow the state read just now: on for minimised and for a non-normal MDI
    // child, off otherwise. A restored MDI child also clears the manager's maximised flag.
    if (ShowState == 2) {
        SetCaptionStyles(true);
    } else if (MdiState != msMdiChild) {
        SetCaptionStyles(false);
    } else if (ShowState == 0) {
        if (MdiMaximised()) SkinManager->SetMdiMax(false);
        SetCaptionStyles(false);
    } else {
        SetCaptionStyles(true);
    }
    auto* info = reinterpret_cast<MINMAXINFO*>(m.LParam);
    // The tracked size is capped at the system's maximised size.
    info->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
}

void TWinSkinForm::WmWindowPosChanged(TMessage& m) {
    ReadShowState();
    CallOldFrameProc(m);
}

void TWinSkinForm::WmEraseBkgnd(TMessage& m) {
    CallOldFrameProc(m);
    // With a Form the default erase stands; otherwise the client area is filled with the face
    // colour, and 1 reports it erased.
    if (Form != nullptr) return;
    RECT r{};
    GetClientRect(Window, &r);
    FillRect(reinterpret_cast<HDC>(m.WParam), &r, SkinData->FaceBrush.get());
    m.Result = 1;
}

void TWinSkinForm::WmCtlColorStatic(TMessage& m) {
    CallOldFrameProc(m);
    // Static controls get the face brush, with a transparent text background only when there is no
    // Form.
    if (Form == nullptr) SetBkMode(reinterpret_cast<HDC>(m.WParam), TRANSPARENT);
    m.Result = reinterpret_cast<LRESULT>(SkinData->FaceBrush.get());
}

void TWinSkinForm::WmCommand(TMessage& m) {
    // The low four bits are masked off, as for system commands.
    const UINT command = LOWORD(m.WParam) & 0xFFF0;
    switch (command) {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_CLOSE:
    case SC_RESTORE:
        // A system-menu choice reported as a command.
        PostMessageA(Window, WM_SYSCOMMAND, command, 0);
        m.Result = 0;
        return;
    default: CallOldFrameProc(m);
    }
}

void TWinSkinForm::WmSysCommand(TMessage& m) {
    const UINT command = static_cast<UINT>(m.WParam) & 0xFFF0;
    const auto key = LOWORD(m.LParam);
    // A space and '-' still open the window menus, and a menu loop already running, or captured
    // input, is passed to the default.
    if (!TrackingMenu && command == SC_KEYMENU && key != ' ' && key != '-' && GetCapture() == nullptr) {
        // Alt or F10 alone opens no platform menu loop over the skinned frame,
        // nor does a letter the drawn bar answers to.
        if (key == 0 || (SkinMenu != nullptr && SkinMenu->FindMenuBtnByAccel(key) != nullptr)) {
            // A result of 1 swallows the key, so the default opens no menu loop.
            m.Result = 1;
            return;
        }
    }
    switch (command) {
    // ShowState is updated before the default runs, so size messages sent during it see the new
    // state.
    case SC_MINIMIZE:
        ShowState = 2;
        if (MdiState == msMdiChild) SetCaptionStyles(true);
        break;
    case SC_MAXIMIZE: ShowState = 1; break;
    case SC_RESTORE:
        ShowState = 0;
        if (MdiState == msMdiChild) SetCaptionStyles(false);
        break;
    default: break;
    }
    CallOldFrameProc(m);
}

}  // namespace pellix
