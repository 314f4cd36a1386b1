/*
 * Paints skinned push buttons, bit buttons and speed buttons from the skin's button image, and
 * keeps each button's hot and pressed state in step with the messages it gets. Free functions
 * choose a frame of the skin image from state flags, place glyph and caption, and draw face and
 * glyph. The classes call them from DrawControl or DrawSpeedButton into an off-screen bitmap, then
 * copy it to the target DC with one BitBlt. BeforeMessage decides whether the control's own
 * handling still runs, and AfterMessage updates MouseState and repaints. AttachBitButton swaps a
 * windowless control's WindowProc for the skin's, and the speed-button code must hand it back
 * through GiveWindowProcBack before either side goes away.
 */
#include "skin/SkinButtons.h"

#include <algorithm>

#include "skin/ImgUtil.h"
#include "skin/WinSkinData.h"

namespace pellix {

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The RECT fields carry the four border widths, not coordinates, in the form PaintSkinImage takes
// for its margins.
RECT MarginsOf(const TDataSkinObject& element) {
    return RECT{element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight};
}

// Reads at most 999 characters plus the terminator, so longer captions are cut; a failed read
// returns an empty string.
std::string WindowText(HWND window) {
    char buffer[1000];
    const int n = GetWindowTextA(window, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(std::max(n, 0)));
}

// How much room text takes in the DC's font; 0 x 0 for no text.
SIZE TextSize(HDC dc, const std::string& text, SIZE room) {
    // DT_CALCRECT only measures. With no DT_WORDBREAK the text stays on one line and the width
    // grows to fit it, so room mostly sets the starting size.
    if (text.empty()) return SIZE{0, 0};
    RECT r{0, 0, room.cx, room.cy};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The glyph bitmap is a strip of images side by side, so one image is the strip width divided by
// the count; a 64 x 16 strip with NumGlyphs 4 gives 16 x 16.
SIZE GlyphSize(const TGlyphProperties* properties) {
    if (properties == nullptr || properties->Glyph()->Empty()) return SIZE{0, 0};
    const TBitmap& glyph = *properties->Glyph();
    return SIZE{glyph.Width() / GlyphCount(properties->NumGlyphs), glyph.Height()};
}

// A windowless control's place on its parent's window, its origin at the
// control's top-left corner and clipped to it.
class GraphicControlDc {
public:
    // Leaves dc_ null when there is no parent window or the control is hidden; callers must check
    // Get().
    explicit GraphicControlDc(const TGraphicControl& control) {
        TWinControl* parent = control.Parent();
        if (parent == nullptr || !parent->HandleAllocated() || !control.Visible()) return;
        window_ = parent->Handle();
        dc_ = GetDC(window_);
        if (dc_ == nullptr) return;
        // Saving first lets the destructor's RestoreDC undo both the clip and the origin, so the
        // parent's DC goes back unchanged.
        saved_ = SaveDC(dc_);
        // The clip is set before the origin moves because it is given in the parent's coordinates;
        // after SetViewportOrgEx it would be shifted by Left and Top.
        IntersectClipRect(dc_, control.Left(), control.Top(), control.Left() + control.Width(),
                          control.Top() + control.Height());
        SetViewportOrgEx(dc_, control.Left(), control.Top(), nullptr);
    }
    ~GraphicControlDc() {
        if (dc_ == nullptr) return;
        RestoreDC(dc_, saved_);
        ReleaseDC(window_, dc_);
    }
    // A copy would restore and release the same DC twice.
    GraphicControlDc(const GraphicControlDc&) = delete;
    GraphicControlDc& operator=(const GraphicControlDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    int saved_ = 0;
};

// The painters' shared bitmap, made when a skin first needs it.
TBitmap& ScratchBitmap() {
    // One bitmap serves every speed button; each draw resizes and repaints it in full, so nothing
    // carries over between buttons.
    CreateSharedScratchBitmap();
    return *SharedScratchBitmap();
}

}  // namespace

// ------------------------------------------------------- state and layout

TButtonFrame PushButtonFrame(bool focused, bool hot, bool pressed, bool enabled) {
    // Priority runs disabled, then pressed, then hot, then focus; a focused but idle button shows
    // the Hot frame. For example, focused and pressed but disabled gives Disabled.
    TButtonFrame frame = focused ? TButtonFrame::Hot : TButtonFrame::Normal;
    if (pressed) frame = TButtonFrame::Pressed;
    else if (hot) frame = TButtonFrame::Hot;
    if (!enabled) frame = TButtonFrame::Disabled;
    return frame;
}

// Unlike the push button, focus plays no part, and a down button shows Pressed even when disabled.
TButtonFrame SpeedButtonFrame(bool hot, bool pressed, bool enabled, bool down) {
    TButtonFrame frame = TButtonFrame::Normal;
    if (pressed) frame = TButtonFrame::Pressed;
    else if (hot) frame = TButtonFrame::Hot;
    if (!enabled) frame = TButtonFrame::Disabled;
    if (down) frame = TButtonFrame::Pressed;
    return frame;
}

// Glyph images are numbered from 1: 1 normal, 2 disabled, 3 pressed, and hot uses 1. A missing
// image falls back to 1, so Pressed with NumGlyphs 2 gives 1.
int SpeedButtonGlyph(TButtonFrame frame, int numGlyphs) {
    int glyph = 1;
    if (frame == TButtonFrame::Pressed) glyph = 3;
    if (frame == TButtonFrame::Disabled) glyph = 2;
    return glyph <= numGlyphs ? glyph : 1;
}

// Keeps the low seven bits and never returns less than 1, so the divisions by it are never by
// zero.
int GlyphCount(int numGlyphs) { return std::max(numGlyphs & 0x7F, 1); }

// A margin or spacing of -1 means it is worked out from the free room. Example: client 100 x 24,
// glyph 16 x 16, text 40 x 13, blGlyphLeft, margin -1, spacing 4: margin = (100 - 60) / 2 = 20,
// glyph at (20, 4), text from x 40 with DT_LEFT.
TGlyphLayout LayoutGlyphAndText(SIZE client, SIZE glyph, SIZE text, TButtonLayout layout, int margin, int spacing,
                                bool speedButton) {
    // Work along the layout's axis (a) and across it (c).
    const bool across = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
    auto along = [across](SIZE s) { return across ? s.cx : s.cy; };
    auto other = [across](SIZE s) { return across ? s.cy : s.cx; };
    // Adding 1 before halving puts an odd leftover pixel on the near side: 24 - 15 = 9 leaves 5
    // above and 4 below.
    const int glyphCross = (other(client) - other(glyph) + 1) / 2;
    const int textCross = (other(client) - other(text) + 1) / 2;

    // With no glyph or no text there is nothing to separate; this also turns a -1 spacing into 0,
    // so only the margin is derived.
    if (text.cx == 0 || glyph.cx == 0) spacing = 0;
    // Free room is split into three equal gaps: margin, spacing, and what remains at the far end.
    if (margin == -1 && spacing == -1) {
        margin = (along(client) - (along(glyph) + along(text))) / 3;
        spacing = margin;
    } else if (margin == -1) {
        // Centres the glyph-and-text block; speed buttons shift it one more pixel, so the example
        // above would give a margin of 21.
        margin = (along(client) - (along(glyph) + spacing + along(text))) / 2 + (speedButton ? 1 : 0);
    } else if (spacing == -1) {
        // The spacing takes half of what is left after the margin, the glyph and the text.
        spacing = (along(client) - (margin + along(glyph)) - along(text)) / 2;
    }

    int glyphAlong = 0, textAlong = 0;
    // Top and bottom layouts keep DT_CENTER.
    UINT format = DT_CENTER;
    switch (layout) {
    case TButtonLayout::blGlyphLeft:
        glyphAlong = margin;
        textAlong = glyphAlong + along(glyph) + spacing;
        format = DT_LEFT;
        break;
    case TButtonLayout::blGlyphRight:
        // Right and bottom layouts measure the margin from the far edge and place the text before
        // the glyph.
        glyphAlong = along(client) - margin - along(glyph);
        textAlong = glyphAlong - spacing - along(text);
        format = DT_RIGHT;
        break;
    case TButtonLayout::blGlyphTop:
        glyphAlong = margin;
        textAlong = glyphAlong + along(glyph) + spacing;
        break;
    case TButtonLayout::blGlyphBottom:
        glyphAlong = along(client) - margin - along(glyph);
        textAlong = glyphAlong - spacing - along(text);
        break;
    }
    TGlyphLayout result{};
    // Maps the along and across offsets back to x and y.
    result.GlyphPos = across ? POINT{glyphAlong, glyphCross} : POINT{glyphCross, glyphAlong};
    const POINT textPos = across ? POINT{textAlong, textCross} : POINT{textCross, textAlong};
    result.TextRect = RECT{textPos.x, textPos.y, textPos.x + text.cx, textPos.y + text.cy};
    result.TextFormat = format;
    return result;
}

// ---------------------------------------------------------------- drawing

void DrawButtonFace(HDC dc, const RECT& rect, int frameCount, int frame, const TDataSkinObject& element) {
    // Transparency is on only when Trans is exactly 1; any nonzero Tile tiles the image. The frame
    // index picks one of frameCount frames.
    PaintSkinImage(dc, rect, element.Image, MarginsOf(element), frame, frameCount, element.Trans == 1,
                   element.Tile != 0, false);
}

// Copies image number glyph out of the strip into its own 24-bit bitmap and uses its bottom-left
// pixel's colour as transparent. For a 48-wide strip with 3 images, glyph 2 takes x 16 to 32.
void DrawGlyph(TCanvas& canvas, POINT position, int numGlyphs, int glyph, const TBitmap& strip) {
    if (strip.Empty()) return;
    const int w = strip.Width() / GlyphCount(numGlyphs), h = strip.Height();
    // Zero when the strip is narrower than its image count.
    if (w <= 0) return;
    TBitmap picture;
    picture.SetPixelFormat(TPixelFormat::pf24bit);
    picture.SetSize(w, h);
    strip.DrawPart(picture.Canvas()->BareHandle(), RECT{0, 0, w, h}, RECT{w * (glyph - 1), 0, w * glyph, h});
    picture.SetTransparentColor(picture.Canvas()->Pixel(0, h - 1));
    picture.SetTransparent(true);
    canvas.Draw(position.x, position.y, picture);
}

// ------------------------------------------------------------ TSkinButton

TSkinButton::TSkinButton(TComponent* owner) : TSkinControl(owner) { Buffer.SetPixelFormat(TPixelFormat::pf24bit); }

TSkinButton::~TSkinButton() = default;

// Every painter checks this first; without a skin image the control keeps its own painting.
bool TSkinButton::HasButtonImage() const { return SkinData != nullptr && !SkinData->Buttons.Image.Empty(); }

// Disabled text uses the system clBtnShadow, not a skin colour; ButtonTextColour is only reached
// by frame values outside the four listed.
TColor TSkinButton::TextColour(TButtonFrame frame) const {
    const TDataSkinButton& buttons = SkinData->Buttons;
    switch (frame) {
    case TButtonFrame::Normal: return buttons.NormalColour2;
    case TButtonFrame::Hot: return buttons.MouseOverColour2;
    case TButtonFrame::Pressed: return buttons.PressedColour2;
    case TButtonFrame::Disabled: return clBtnShadow;
    }
    return SkinData->ButtonTextColour;
}

// Returning true lets the control's own handling run as well; false means the skin took the
// message.
bool TSkinButton::BeforeMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        // Without the image the button paints itself, or nothing would show.
        if (!HasButtonImage()) return true;
        HandlePaintMessage(message);
        return false;
    case WM_ERASEBKGND:
        if (!HasButtonImage()) return true;
        // Reporting the background as erased stops an erase before the skin covers the whole face.
        message.Result = 1;
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The control never sees this press, so taking focus and showing the pressed frame are
        // done here.
        if (!Focused) SetFocus(Handle);
        MouseState.Pressed = true;
        PaintControl(nullptr);
        return false;
    default:
        return true;
    }
}

// Runs after the control has handled the message.
void TSkinButton::AfterMessage(TMessage& message) {
    TSkinControlHost* host = Host();
    switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        // The button's own Space handling, which ran first, makes the click.
        if (message.WParam == VK_SPACE) {
            MouseState.Pressed = message.Msg == WM_KEYDOWN;
            RepaintControl();
        }
        return;
    case WM_MOUSEMOVE:
        // Only the first move after the button went cold does anything. The previous hot control
        // is told to leave, so a host has one hot control at a time.
        if (MouseState.Hot) return;
        MouseState.Hot = true;
        if (host != nullptr && host->HotControl != nullptr && host->HotControl != this)
            host->HotControl->SendMouseLeave();
        if (host == nullptr || host->HotControl != this) {
            RepaintControl();
            if (host != nullptr) host->HotControl = this;
        }
        return;
    case WM_LBUTTONUP: {
        // A release with no press on this button, such as a drag in from elsewhere, sends no
        // command.
        if (!MouseState.Pressed) return;
        MouseState.Pressed = false;
        RepaintControl();
        HWND parent = GetParent(Handle);
        // A framework button is found by its handle; a raw one by its identifier.
        const WPARAM command = Control != nullptr ? 0 : MAKEWPARAM(GetDlgCtrlID(Handle), 0);
        // Posted, so the click is handled after the current message finishes.
        if (parent != nullptr) PostMessageA(parent, WM_COMMAND, command, reinterpret_cast<LPARAM>(Handle));
        return;
    }
    case CM_MOUSEENTER:
        // Disabled buttons ignore enter and leave, keeping their hot state as it was.
        if (!Enabled) return;
        MouseState.Hot = true;
        RepaintControl();
        if (host != nullptr) host->HotControl = this;
        return;
    case CM_MOUSELEAVE:
        if (!Enabled) return;
        MouseState.Hot = false;
        MouseState.Pressed = false;
        RepaintControl();
        // Clears the host's hot control only if it is still this button.
        if (host != nullptr && host->HotControl == this) host->HotControl = nullptr;
        return;
    default:
        // Text, enable and focus changes (the button paints itself during the
        // first two) are followed by the base's repaint.
        TSkinControl::AfterMessage(message);
    }
}

// Each paint reads focus, enabled state and text afresh, falling back to the control's Text when
// the window has none. It draws at 0,0 in Buffer and then copies to rect in one BitBlt.
void TSkinButton::DrawControl(HDC dc, const RECT& rect) {
    if (!HasButtonImage()) return;
    Focused = FocusedNow();
    Enabled = EnabledNow();
    Text = WindowText(Handle);
    if (Text.empty() && Control != nullptr) Text = Control->Text();
    const TButtonFrame frame = PushButtonFrame(Focused, MouseState.Hot, MouseState.Pressed, Enabled);

    const RECT r{0, 0, Width(rect), Height(rect)};
    Buffer.SetSize(r.right, r.bottom);
    TCanvas& canvas = *Buffer.Canvas();
    FillFace(canvas.Handle(), r);
    // Passes five frames here, where the bit and speed buttons take FrameCount from the skin; the
    // frame's enum value is its index.
    DrawButtonFace(canvas.Handle(), r, 5, static_cast<int>(frame), SkinData->Buttons);
    AssignWindowFont(*canvas.Font(), Handle);
    canvas.Font()->SetColor(TextColour(frame));
    DrawCaptionText(canvas, r, TCaptionTextAlign::Centre, Enabled, Text);
    BitBlt(dc, rect.left, rect.top, r.right, r.bottom, canvas.Handle(), 0, 0, SRCCOPY);
}

// --------------------------------------------------------- TSkinBitButton

void TSkinBitButton::AttachBitButton(TGraphicControl* control, TSkinData* skinData, TCanvas* canvas) {
    // The old WindowProc is saved before the lambda replaces it, and FreeNotification makes
    // Notification hear of the control's removal. The lambda holds this, so the old procedure must
    // be restored before the skin is freed.
    SkinData = skinData;
    Canvas = canvas;
    GraphicControl = control;
    OldWindowProc = control->WindowProc;
    control->WindowProc = [this](TMessage& message) { ControlWindowProc(message); };
    control->FreeNotification(this);
    if (TSkinControlHost* host = Host()) host->ControlSkins.push_back(this);
}

void TSkinBitButton::Notification(TComponent* component, TOperation operation) {
    TSkinButton::Notification(component, operation);
    // Once the control is freed, nothing must restore a WindowProc into it or paint it.
    if (operation == TOperation::opRemove && component == GraphicControl) {
        GraphicControl = nullptr;
        OldWindowProc = nullptr;
    }
}

// A control without glyph properties is laid out with no glyph, a margin of -1 and a spacing of 4;
// glyph image 1 is drawn in every state.
void TSkinBitButton::DrawControl(HDC dc, const RECT& rect) {
    if (!HasButtonImage()) return;
    Focused = Control != nullptr ? Control->Focused() : FocusedNow();
    Enabled = Control != nullptr ? Control->Enabled() : EnabledNow();
    Text = WindowText(Handle);
    const TButtonFrame frame = PushButtonFrame(Focused, MouseState.Hot, MouseState.Pressed, Enabled);

    const RECT r{0, 0, Width(rect), Height(rect)};
    Buffer.SetSize(r.right, r.bottom);
    TCanvas& canvas = *Buffer.Canvas();
    AssignWindowFont(*canvas.Font(), Handle);
    HDC buffer = canvas.Handle();
    FillFace(buffer, r);
    const TDataSkinButton& buttons = SkinData->Buttons;
    DrawButtonFace(buffer, r, buttons.FrameCount, static_cast<int>(frame), buttons);

    const auto* properties = dynamic_cast<const TGlyphProperties*>(Control);
    const SIZE client{r.right, r.bottom};
    const TGlyphLayout layout =
        LayoutGlyphAndText(client, GlyphSize(properties), TextSize(buffer, Text, client),
                           properties != nullptr ? properties->Layout : TButtonLayout::blGlyphLeft,
                           properties != nullptr ? properties->Margin : -1,
                           properties != nullptr ? properties->Spacing : 4, false);
    if (properties != nullptr) DrawGlyph(canvas, layout.GlyphPos, properties->NumGlyphs, 1, *properties->Glyph());
    buffer = canvas.Handle();
    SetBkMode(buffer, TRANSPARENT);
    SetTextColor(buffer, ColorToRGB(TextColour(frame)));
    RECT textRect = layout.TextRect;
    DrawTextA(buffer, Text.c_str(), static_cast<int>(Text.size()), &textRect, layout.TextFormat);
    BitBlt(dc, rect.left, rect.top, r.right, r.bottom, buffer, 0, 0, SRCCOPY);
}

// ------------------------------------------------------- TSkinSpeedButton

TSkinSpeedButton::~TSkinSpeedButton() { GiveWindowProcBack(); }

// Clearing OldWindowProc makes repeat calls do nothing; with the control already gone, the
// procedure is just forgotten.
void TSkinSpeedButton::GiveWindowProcBack() {
    if (!OldWindowProc) return;
    if (GraphicControl != nullptr) GraphicControl->WindowProc = OldWindowProc;
    OldWindowProc = nullptr;
}

void TSkinSpeedButton::DetachControl() {
    // Read before GiveWindowProcBack, which clears OldWindowProc.
    const bool attached = static_cast<bool>(OldWindowProc);
    GiveWindowProcBack();
    // The skin's picture would otherwise stay.
    if (attached && GraphicControl != nullptr) GraphicControl->Invalidate();
}

bool TSkinSpeedButton::BeforeMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT: {
        if (!HasButtonImage() || GraphicControl == nullptr) return true;
        // This paint carries its DC in WParam.
        TCanvas canvas(reinterpret_cast<HDC>(message.WParam));
        DrawSpeedButtonContained(canvas);
        message.Result = 1;
        return false;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The control's own press handling runs first, then the skin shows the pressed frame.
        CallOldWindowProc(message);
        MouseState.Pressed = true;
        PaintControl(nullptr);
        return false;
    default:
        // For WM_ERASEBKGND the base sets Result to 1 when there is an image, and the control
        // still gets the message.
        TSkinButton::BeforeMessage(message);  // its answer does not count here
        return true;
    }
}

void TSkinSpeedButton::AfterMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_NCDESTROY:
    case CM_RELEASE:
        // Hands the procedure back while the control still exists.
        GiveWindowProcBack();
        return;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (message.WParam == VK_SPACE) {
            MouseState.Pressed = message.Msg == WM_KEYDOWN;
            PaintControl(nullptr);
        }
        return;
    case WM_LBUTTONUP:
        // Unlike TSkinButton, nothing checks for an earlier press and no WM_COMMAND is posted.
        MouseState.Pressed = false;
        PaintControl(nullptr);
        return;
    case CM_MOUSEENTER:
        MouseState.Hot = true;
        PaintControl(nullptr);
        return;
    case CM_MOUSELEAVE:
        MouseState.Hot = false;
        MouseState.Pressed = false;
        // Hidden controls are not painted.
        if (GraphicControl != nullptr && GraphicControl->Visible()) PaintControl(nullptr);
        return;
    default:
        TSkinButton::AfterMessage(message);
    }
}

// The DC argument is ignored; drawing goes through the parent window's DC clipped to the control,
// so it works outside WM_PAINT.
void TSkinSpeedButton::PaintControl(HDC dc) {
    (void)dc;
    if (GraphicControl == nullptr) return;
    GraphicControlDc place(*GraphicControl);
    if (place.Get() == nullptr) return;
    TCanvas canvas(place.Get());
    DrawSpeedButtonContained(canvas);
}

void TSkinSpeedButton::DrawSpeedButtonContained(TCanvas& canvas) {
    try {
        DrawSpeedButton(canvas, RECT{0, 0, GraphicControl->Width(), GraphicControl->Height()});
    } catch (...) {
        // As every skin's own painting: a failed drawing leaves the button as
        // it was, and the parent's paint, which has no guard, goes on.
    }
}

void TSkinSpeedButton::DrawSpeedButton(TCanvas& canvas, const RECT& rect) {
    if (!HasButtonImage() || GraphicControl == nullptr) return;
    const auto* speed = dynamic_cast<const TSpeedButton*>(GraphicControl);
    const auto* properties = dynamic_cast<const TGlyphProperties*>(GraphicControl);
    Enabled = GraphicControl->Enabled();
    const TButtonFrame frame =
        SpeedButtonFrame(MouseState.Hot, MouseState.Pressed, Enabled, speed != nullptr && speed->Down());
    // A control without glyph properties counts as one image.
    const int glyphs = properties != nullptr ? GlyphCount(properties->NumGlyphs) : 1;

    const RECT r{0, 0, Width(rect), Height(rect)};
    TBitmap& work = ScratchBitmap();
    work.SetSize(r.right, r.bottom);
    TCanvas& workCanvas = *work.Canvas();
    workCanvas.Font()->Assign(GraphicControl->Font());
    FillFace(workCanvas.Handle(), r);
    const TDataSkinButton& buttons = SkinData->Buttons;
    DrawButtonFace(workCanvas.Handle(), r, buttons.FrameCount, static_cast<int>(frame), buttons);

    const std::string caption = GraphicControl->Caption();
    const SIZE client{r.right, r.bottom};
    const SIZE glyph = GlyphSize(properties);
    // Only with a glyph is the caption placed by the layout; otherwise DrawCaptionText centres it.
    if (glyph.cx > 0) {
        const SIZE text = TextSize(workCanvas.Handle(), caption, client);
        const TGlyphLayout layout = LayoutGlyphAndText(client, glyph, text, properties->Layout, properties->Margin,
                                                       properties->Spacing, true);
        DrawGlyph(workCanvas, layout.GlyphPos, properties->NumGlyphs, SpeedButtonGlyph(frame, glyphs),
                  *properties->Glyph());
        // A down button shows pressed when disabled, but its caption is greyed all the same.
        workCanvas.Font()->SetColor(TextColour(Enabled ? frame : TButtonFrame::Disabled));
        HDC workDc = workCanvas.Handle();
        SetBkMode(workDc, TRANSPARENT);
        RECT textRect = layout.TextRect;
        DrawTextA(workDc, caption.c_str(), static_cast<int>(caption.size()), &textRect, layout.TextFormat);
    } else {
        DrawCaptionText(workCanvas, r, TCaptionTextAlign::Centre, Enabled, caption);
    }
    // The whole face goes to the target in one copy, so the shared bitmap's partial states never
    // show.
    BitBlt(canvas.BareHandle(), rect.left, rect.top, r.right, r.bottom, workCanvas.Handle(), 0, 0, SRCCOPY);
}

}  // namespace pellix
