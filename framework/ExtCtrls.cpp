/*
 * Supplies a set of ready-made controls and a timer, plus the form-loader registrations that let
 * their properties be read from form descriptions. The timer hides a message-only window: the
 * window procedure finds the owning TTimer through the window's user data and turns each WM_TIMER
 * into a call to OnTimer. Panels and bevels paint their etched frames with solid-brush strips
 * through Frame3D. A radio group rebuilds its buttons whenever its Items list changes and lays
 * them out one per line. An image picks where its picture lands, and for drawing at another size
 * it caches a shrunk 24-bit copy built by RowShrinker, which averages up to 4 x 4 source samples
 * per target pixel.
 */
#include "framework/ExtCtrls.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/FormLoader.h"
#include "framework/Forms.h"
#include "framework/Graphics.h"
#include "framework/Jpeg.h"
#include "framework/Streams.h"

namespace pellix {

// ------------------------------------------------------------------ TTimer

namespace {

constexpr char kTimerWindowClass[] = "PellixTimerWindow";
constexpr UINT_PTR kTimerId = 1;

void RegisterTimerWindowClass(WNDPROC procedure) {
    // The static local runs the registration once per process, with the first caller's procedure;
    // a failed first attempt stays cached, so every later timer throws too.
    // ERROR_CLASS_ALREADY_EXISTS counts as success.
    static const bool registered = [procedure] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = procedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kTimerWindowClass;
        return RegisterClassExA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) throw EComponentError("Cannot register window class " + std::string(kTimerWindowClass));
}

}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    RegisterTimerWindowClass(&TTimer::TimerWindowProc);
    // A message-only window: it receives the ticks wherever the thread's
    // messages are dispatched, and is never shown or activated.
    window_.reset(CreateWindowExA(0, kTimerWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr));
    if (!window_) throw EComponentError("Cannot create the timer's window");
    // The static window procedure finds the timer through this pointer, so it must be stored
    // before UpdateTimer can start any tick.
    SetWindowLongPtrA(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Starts ticking with the defaults of enabled and 1000 ms.
    UpdateTimer();
}

TTimer::~TTimer() {
    // The timer is stopped and the back pointer cleared before window_ destroys the window, after
    // this body. A WM_TIMER already queued then reads null and is ignored.
    KillTimer(window_.get(), kTimerId);
    SetWindowLongPtrA(window_.get(), GWLP_USERDATA, 0);
}

void TTimer::SetEnabled(bool enabled) {
    // Re-enabling an enabled timer keeps its wait running. SetInterval restarts the wait even when
    // the value is unchanged.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t interval) {
    interval_ = interval;
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    // Killing first makes every call restart the wait. An interval of 0 leaves the timer stopped
    // while enabled_ stays true.
    KillTimer(window_.get(), kTimerId);
    if (enabled_ && interval_ > 0 && SetTimer(window_.get(), kTimerId, interval_, nullptr) == 0)
        throw EComponentError("Not enough timers available");
}

void TTimer::Tick() {
    // A handler may free the timer: it runs from a copy.
    TNotifyEvent handler = OnTimer;
    if (!handler) return;
    try {
        handler(this);
    } catch (const std::exception& e) {
        Application->HandleException(this, e);
    }
}

LRESULT CALLBACK TTimer::TimerWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Any other message, or a timer id other than this one, goes to the default procedure.
    if (msg == WM_TIMER && wParam == kTimerId) {
        // Null once the destructor has cleared the user data.
        if (auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA))) timer->Tick();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// ------------------------------------------------------------------ TPanel

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    SetColor(clBtnFace);
    SetParentColor(true);
    // The default panel size is 185 x 41 at the origin.
    SetBoundsFields(0, 0, 185, 41);
}

void TCustomPanel::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    // WS_CLIPCHILDREN keeps the panel's painting off its child controls, and WS_EX_CONTROLPARENT
    // lets dialog tab navigation step into them.
    params.Style |= WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_CONTROLPARENT;
}

void TCustomPanel::SetText(const std::string& text) {
    text_ = text;
    // The caption is drawn by PaintWindow, so a change only needs a repaint.
    Invalidate();
}

namespace {

// Deleter for the unique_ptr, so both brushes in Frame3D are freed on every way out.
struct BrushFree {
    void operator()(HBRUSH brush) const { DeleteObject(brush); }
};
using BrushHandle = std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushFree>;

// Lowered puts the shadow at top-left and the highlight at bottom-right, raised does the reverse,
// and bvSpace paints both in the face colour, taking room without a visible edge. r comes back
// shrunk by width on each side.
void Bevel(HDC dc, RECT& r, TPanelBevel bevel, int width) {
    if (bevel == TPanelBevel::bvNone) return;
    TColor topLeft = bevel == TPanelBevel::bvLowered ? clBtnShadow : clBtnHighlight;
    TColor bottomRight = bevel == TPanelBevel::bvLowered ? clBtnHighlight : clBtnShadow;
    if (bevel == TPanelBevel::bvSpace) topLeft = bottomRight = clBtnFace;
    TCanvas canvas(dc);
    Frame3D(canvas, r, topLeft, bottomRight, width);
}

}  // namespace

// Example: rect {0,0,10,10} with width 2 fills rings at 0/9, then at 1/8, and returns {2,2,8,8}.
// The bottom and right strips are filled last, so the top-right and bottom-left corner pixels take
// bottomColor.
void Frame3D(TCanvas& canvas, RECT& rect, TColor topColor, TColor bottomColor, int width) {
    HDC dc = canvas.BareHandle();
    BrushHandle top(CreateSolidBrush(ColorToRGB(topColor)));
    BrushHandle bottom(CreateSolidBrush(ColorToRGB(bottomColor)));
    for (int i = 0; i < width; ++i) {
        const RECT& r = rect;
        RECT edges[] = {{r.left, r.top, r.right, r.top + 1}, {r.left, r.top, r.left + 1, r.bottom},
                        {r.left, r.bottom - 1, r.right, r.bottom}, {r.right - 1, r.top, r.right, r.bottom}};
        FillRect(dc, &edges[0], top.get());
        FillRect(dc, &edges[1], top.get());
        FillRect(dc, &edges[2], bottom.get());
        FillRect(dc, &edges[3], bottom.get());
        InflateRect(&rect, -1, -1);
    }
}

void TCustomPanel::PaintWindow(HDC dc) {
    // Outer bevel, then the border gap, then inner bevel, each shrinking r, so the caption is laid
    // out in whatever remains.
    RECT r = ClientRect();
    Bevel(dc, r, BevelOuter, BevelWidth);
    InflateRect(&r, -BorderWidth, -BorderWidth);
    Bevel(dc, r, BevelInner, BevelWidth);
    // With no caption, the font is never selected into the DC.
    if (text_.empty()) return;
    // The previous object is kept and selected back at the end, so the DC is returned unchanged.
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Font()->Color()));
    // DT_VCENTER only takes effect together with DT_SINGLELINE.
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
    flags |= Alignment == TAlignment::taCenter ? DT_CENTER : Alignment == TAlignment::taRightJustify ? DT_RIGHT : DT_LEFT;
    DrawTextA(dc, text_.c_str(), -1, &r, flags);
    SelectObject(dc, old);
}

RECT TCustomPanel::AlignArea() {
    RECT r = ClientRect();
    // This mirrors the inset PaintWindow uses, so aligned children stay off the frame. Example:
    // BorderWidth 2 with a raised outer bevel, no inner bevel and BevelWidth 1 gives an inset of
    // 3.
    int inset = BorderWidth + (BevelOuter != TPanelBevel::bvNone ? BevelWidth : 0) +
                (BevelInner != TPanelBevel::bvNone ? BevelWidth : 0);
    InflateRect(&r, -inset, -inset);
    return r;
}

// ------------------------------------------------------- TCustomRadioGroup

class TCustomRadioGroup::Items_ : public TStringList {
public:
    explicit Items_(TCustomRadioGroup& group) : group_(group) {}
    // Each single change rebuilds every button, so loading n lines one at a time rebuilds n times.
    void Insert(int index, const std::string& s) override {
        TStringList::Insert(index, s);
        group_.UpdateButtons();
    }
    void Delete(int index) override {
        TStringList::Delete(index);
        group_.UpdateButtons();
    }
    void Clear() override {
        TStringList::Clear();
        group_.UpdateButtons();
    }

private:
    TCustomRadioGroup& group_;
};

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner)
    : TCustomGroupBox(owner), items_(std::make_unique<Items_>(*this)) {}

TCustomRadioGroup::~TCustomRadioGroup() = default;

TStrings& TCustomRadioGroup::Items() const { return *items_; }

void TCustomRadioGroup::SetItemIndex(int index) {
    // The index is kept even when no button matches, for example -1 or past the end, and then
    // every button is unchecked. UpdateButtons reapplies it to buttons made later.
    itemIndex_ = index;
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->SetChecked(static_cast<int>(i) == index);
}

void TCustomRadioGroup::UpdateButtons() {
    // Every old button is freed before the new ones are made, so pointers to earlier buttons do
    // not survive a change to Items.
    for (TRadioButton* button : buttons_) TComponent::Free(button);
    buttons_.clear();
    for (int i = 0; i < items_->Count(); ++i) {
        auto* button = new TRadioButton(this);  // owned by the group
        button->SetCaption(items_->Get(i));
        button->SetParentColor(true);
        // Each button reports back to this group, which owns it, so the captured this lives as
        // long as the button.
        button->OnClick = [this](TObject* sender) { ButtonClicked(sender); };
        button->SetParent(this);
        buttons_.push_back(button);
    }
    // An out-of-range itemIndex_ checks no button but is left unchanged.
    if (itemIndex_ >= 0 && itemIndex_ < static_cast<int>(buttons_.size())) buttons_[itemIndex_]->SetChecked(true);
    AlignControls();
}

void TCustomRadioGroup::ButtonClicked(TObject* sender) {
    // Only a clicked button that is now checked moves the index. A click from an unknown sender
    // leaves it as it was.
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] == sender && buttons_[i]->Checked()) itemIndex_ = static_cast<int>(i);
    // While the form is loading, clicks are not reported.
    if (!Loading()) Click();
}

void TCustomRadioGroup::CreateWnd() {
    TCustomGroupBox::CreateWnd();
    // AlignControls does nothing until a handle exists, so it runs again once the window is made.
    AlignControls();
}

void TCustomRadioGroup::AlignControls() {
    TCustomGroupBox::AlignControls();
    if (buttons_.empty() || !HandleAllocated()) return;
    // One line each, spread over the area below the caption.
    RECT area = AlignArea();
    // Leaves 7 pixels on each side and 2 above and below.
    InflateRect(&area, -7, -2);
    const int count = static_cast<int>(buttons_.size());
    // Example: an area 100 high with 4 buttons gives a line of 25, and each 17-pixel button sits
    // (25-17)/2 = 4 below its line's top. The max keeps the step positive in areas shorter than
    // the button count. Lines under 17 make buttons overlap.
    const int line = std::max(1, static_cast<int>(area.bottom - area.top) / count);
    for (int i = 0; i < count; ++i)
        buttons_[i]->SetBounds(area.left, area.top + i * line + (line - 17) / 2, area.right - area.left, 17);
}

// ------------------------------------------------------------------ TImage

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
    SetBoundsFields(0, 0, 105, 105);
    // A new picture invalidates the cached preview, which belongs to the old graphic, and takes
    // the image's Transparent setting.
    picture_->OnChange = [this](TObject*) {
        preview_.reset();
        ApplyTransparent();
        Invalidate();
    };
}

void TImage::SetTransparent(bool transparent) {
    transparent_ = transparent;
    ApplyTransparent();
    Invalidate();
}

void TImage::ApplyTransparent() {
    // Icons and metafiles carry their own transparency.
    TGraphic* graphic = picture_->Graphic();
    // Without a graphic there is nothing to set, and metafiles and icons keep their own setting.
    if (graphic == nullptr || dynamic_cast<TMetafile*>(graphic) != nullptr || dynamic_cast<TIcon*>(graphic) != nullptr)
        return;
    graphic->SetTransparent(transparent_);
}

TImage::~TImage() = default;

RECT TImage::DestRect() const {
    return DestRectFor(picture_->Width(), picture_->Height(), Width(), Height(), Stretch, Proportional, Center);
}

// Example: a 200 x 100 picture stretched proportionally into 50 x 50 gives ratio 2, so w=50 and
// h=25, offset by (0,12) to {0,12,50,37}. A 100 x 200 picture gives h=100 > 50, so h=50 and w=25,
// offset by (12,0).
RECT TImage::DestRectFor(int pw, int ph, int cw, int ch, bool stretch, bool proportional, bool center) {
    if (stretch) {
        // A plain stretch, or a picture with a zero side (where the ratio would divide by zero),
        // fills the whole control.
        if (!proportional || pw == 0 || ph == 0) return RECT{0, 0, cw, ch};
        // Fit inside, keeping the picture's shape.
        double ratio = static_cast<double>(pw) / ph;
        int w = cw, h = static_cast<int>(cw / ratio);
        if (h > ch) {
            h = ch;
            w = static_cast<int>(ch * ratio);
        }
        pw = w;
        ph = h;
    }
    RECT r{0, 0, pw, ph};
    // A proportional stretch is always centred. An unstretched picture is centred only with
    // Center, and otherwise sits at the top-left.
    if (center || (stretch && proportional)) OffsetRect(&r, (cw - pw) / 2, (ch - ph) / 2);
    return r;
}

namespace {

// Up to 4 samples spread evenly over the part of a source side behind
// target index.
std::vector<int32_t> Samples(int64_t index, int64_t sourceLength, int64_t targetLength) {
    // The 64-bit products avoid overflow. Example: source 10 onto target 3 gives index 0 -> 0,1,2;
    // index 1 -> 3,4,5; index 2 -> 6,7,8,9. When enlarging, source 2 onto target 4 gives index 1
    // from 0 to max(1,1), so one sample, row 0, repeated.
    const auto from = static_cast<int32_t>(index * sourceLength / targetLength);
    const int32_t to = std::max(from + 1, static_cast<int32_t>((index + 1) * sourceLength / targetLength));
    const int32_t n = std::min(4, to - from);
    std::vector<int32_t> at;
    for (int32_t k = 0; k < n; ++k) at.push_back(from + (to - from) * k / n);
    return at;
}

}  // namespace

// Negative targets clamp to 0. columns_ starts at -1, so unused slots mark where each column's
// samples end. targetsOf_ maps back from source rows so that each incoming row is summed only into
// the target rows that sample it.
RowShrinker::RowShrinker(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight)
    : sourceWidth_(sourceWidth),
      targetWidth_(std::max(targetWidth, 0)),
      targetHeight_(std::max(targetHeight, 0)),
      columns_(static_cast<size_t>(targetWidth_) * 4, -1),
      targetsOf_(static_cast<size_t>(std::max(sourceHeight, 0))),
      rowSamples_(static_cast<size_t>(targetHeight_)),
      sums_(static_cast<size_t>(targetWidth_) * targetHeight_ * 3) {
    // An empty source leaves no samples, so Finish writes zeros.
    if (sourceWidth <= 0 || sourceHeight <= 0) return;
    for (int32_t x = 0; x < targetWidth_; ++x) {
        const std::vector<int32_t> at = Samples(x, sourceWidth, targetWidth_);
        std::copy(at.begin(), at.end(), columns_.begin() + static_cast<ptrdiff_t>(x) * 4);
    }
    for (int32_t y = 0; y < targetHeight_; ++y) {
        const std::vector<int32_t> at = Samples(y, sourceHeight, targetHeight_);
        rowSamples_[static_cast<size_t>(y)] = static_cast<int32_t>(at.size());
        // When enlarging, one source row can feed several target rows.
        for (int32_t row : at) targetsOf_[static_cast<size_t>(row)].push_back(y);
    }
}

void RowShrinker::AddRows(int32_t firstRow, const PixelRows& band) {
    // A band of another width is ignored.
    if (band.Width != sourceWidth_) return;
    for (int32_t r = 0; r < band.Height; ++r) {
        const auto row = static_cast<size_t>(firstRow + r);
        // A row past the source's height, or one before 0 that wraps to a huge index, ends the
        // band. Each row must be added exactly once, since a repeated row is summed twice.
        if (row >= targetsOf_.size()) return;
        const uint8_t* line = band.Row(r);
        for (int32_t y : targetsOf_[row]) AddLine(line, &sums_[static_cast<size_t>(y) * targetWidth_ * 3]);
    }
}

void RowShrinker::AddLine(const uint8_t* line, uint32_t* sum) const {
    const int32_t* sx = columns_.data();
    for (int32_t x = 0; x < targetWidth_; ++x, sum += 3, sx += 4) {
        // Samples fill slots in order, so a set fourth slot means all four are set.
        if (sx[3] >= 0) {
            // Four samples, as every column has where the picture is at
            // least four times the preview's width.
            const uint8_t *a = line + 3 * sx[0], *b = line + 3 * sx[1], *c = line + 3 * sx[2], *d = line + 3 * sx[3];
            sum[0] += static_cast<uint32_t>(a[0] + b[0] + c[0] + d[0]);
            sum[1] += static_cast<uint32_t>(a[1] + b[1] + c[1] + d[1]);
            sum[2] += static_cast<uint32_t>(a[2] + b[2] + c[2] + d[2]);
            continue;
        }
        // Columns with fewer than four samples stop at the first -1.
        for (int k = 0; k < 4 && sx[k] >= 0; ++k) {
            const uint8_t* p = line + 3 * sx[k];
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
        }
    }
}

void RowShrinker::Finish(const PixelRows& target) const {
    // A target of the wrong size gets nothing written.
    if (target.Width != targetWidth_ || target.Height != targetHeight_) return;
    for (int32_t y = 0; y < targetHeight_; ++y) {
        const uint32_t* sum = &sums_[static_cast<size_t>(y) * targetWidth_ * 3];
        uint8_t* out = target.Row(y);
        for (int32_t x = 0; x < targetWidth_; ++x, sum += 3, out += 3) {
            const int32_t* sx = &columns_[static_cast<size_t>(x) * 4];
            uint32_t count = 0;
            for (int k = 0; k < 4 && sx[k] >= 0; ++k) ++count;
            // The divisor is column samples times row samples. Example: 4 x 3 gives 12, and the
            // truncating division averages the sum over 12.
            count *= static_cast<uint32_t>(rowSamples_[static_cast<size_t>(y)]);
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(count == 0 ? 0 : sum[c] / count);
        }
    }
}

ShrunkPicture ShrinkPicture(const TBitmap& source, int width, int height) {
    // An empty ShrunkPicture signals an unsupported format or size.
    if (source.PixelFormat() != TPixelFormat::pf24bit || width <= 0 || height <= 0) return {};
    auto made = std::make_shared<TBitmap>();
    made->SetPixelFormat(TPixelFormat::pf24bit);
    made->SetSize(width, height);
    RowShrinker shrink(source.Width(), source.Height(), width, height);
    // The whole source is fed as one band starting at row 0.
    shrink.AddRows(0, RowsOf(source));
    shrink.Finish(RowsOf(*made));
    return {std::move(made)};
}

const TBitmap* TImage::Preview(const RECT& dest) {
    TGraphic* graphic = picture_->Graphic();
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;
    // Pictures drawn at their own size, transparent ones and those without
    // pixels of their own draw themselves.
    if (graphic->Transparent() || w <= 0 || h <= 0 || (w == graphic->Width() && h == graphic->Height())) return nullptr;
    auto fits = [w, h](const std::shared_ptr<const TBitmap>& p) { return p && p->Width() == w && p->Height() == h; };
    // The cached preview is reused while the size holds. A picture change clears it.
    if (fits(preview_)) return preview_.get();
    // Made ahead: the picture's own pixels may not even be decoded.
    if (const ShrunkPicture* ahead = MadeAheadFor<ShrunkPicture>(*graphic); ahead != nullptr && fits(ahead->Pixels)) {
        preview_ = ahead->Pixels;
        return preview_.get();
    }
    const TBitmap* pixels = graphic->Pixels();
    // Without 24-bit pixels, the graphic draws itself.
    if (pixels == nullptr || pixels->PixelFormat() != TPixelFormat::pf24bit) return nullptr;
    // Sizes larger than the picture also pass through here, and then enlarge by repeating samples.
    preview_ = ShrinkPicture(*pixels, w, h).Pixels;
    return preview_.get();
}

void TImage::Paint(HDC dc) {
    TGraphic* graphic = picture_->Graphic();
    if (graphic == nullptr) return;
    try {
        if (graphic->Empty()) return;
        TCanvas canvas(dc);
        const RECT dest = DestRect();
        if (const TBitmap* preview = Preview(dest)) preview->Draw(canvas, dest);
        else graphic->Draw(canvas, dest);
    } catch (const EOutOfResources&) {
        // A picture too large to decode paints nothing: an error box on every
        // paint would never end, and its thumbnail shows the error image.
    }
}

// ------------------------------------------------------------------ TBevel

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBoundsFields(0, 0, 50, 50); }

void TBevel::Paint(HDC dc) {
    TColor dark = clBtnShadow, light = clBtnHighlight;
    // Lowered draws dark at the top and left with light at the bottom and right, and raised swaps
    // the two.
    if (Style == TBevelStyle::bsRaised) std::swap(dark, light);
    const int w = Width(), h = Height();
    auto line = [dc](TColor color, RECT r) {
        HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    };
    switch (Shape) {
    case TBevelShape::bsBox:
        line(dark, {0, 0, w, 1});
        line(dark, {0, 0, 1, h});
        line(light, {0, h - 1, w, h});
        line(light, {w - 1, 0, w, h});
        break;
    case TBevelShape::bsTopLine:
        line(dark, {0, 0, w, 1});
        line(light, {0, 1, w, 2});
        break;
    case TBevelShape::bsBottomLine:
        // The bottom line uses the last two pixel rows, dark above light.
        line(dark, {0, h - 2, w, h - 1});
        line(light, {0, h - 1, w, h});
        break;
    }
}

// ------------------------------------------------------------ registration

void RegisterExtCtrlsClasses() {
    // The cast takes the name's position, so the list must follow TPanelBevel's declaration order.
    auto bevel = [](LoadContext& x, const FormValue& v) {
        return static_cast<TPanelBevel>(x.Enum(v, {"bvNone", "bvLowered", "bvRaised", "bvSpace"}));
    };
    RegisterClassInfo("TCustomPanel", "TCustomControl")
        .Property("BevelOuter", Prop<TCustomPanel>([bevel](TCustomPanel& p, const FormValue& v, LoadContext& x) { p.BevelOuter = bevel(x, v); }))
        .Property("BevelInner", Prop<TCustomPanel>([bevel](TCustomPanel& p, const FormValue& v, LoadContext& x) { p.BevelInner = bevel(x, v); }))
        .Property("BevelWidth", Prop<TCustomPanel>([](TCustomPanel& p, const FormValue& v, LoadContext& x) { p.BevelWidth = x.Int(v); }))
        .Property("BorderWidth", Prop<TCustomPanel>([](TCustomPanel& p, const FormValue& v, LoadContext& x) { p.BorderWidth = x.Int(v); }))
        .Property("Alignment", Prop<TCustomPanel>([](TCustomPanel& p, const FormValue& v, LoadContext& x) {
            // The cast relies on TAlignment listing its values in this order.
            p.Alignment = static_cast<TAlignment>(x.Enum(v, {"taLeftJustify", "taRightJustify", "taCenter"}));
        }));
    RegisterClassInfo("TPanel", "TCustomPanel", Factory<TPanel>());
    RegisterClassInfo("TCustomRadioGroup", "TCustomGroupBox")
        .Property("Items.Strings", Prop<TCustomRadioGroup>([](TCustomRadioGroup& g, const FormValue& v, LoadContext& x) {
            // Lines are appended to any the group already has.
            for (const std::string& item : x.Strings(v)) g.Items().Add(item);
        }))
        .Property("ItemIndex", Prop<TCustomRadioGroup>([](TCustomRadioGroup& g, const FormValue& v, LoadContext& x) { g.SetItemIndex(x.Int(v)); }));
    RegisterClassInfo("TRadioGroup", "TCustomRadioGroup", Factory<TRadioGroup>());
    RegisterClassInfo("TImage", "TGraphicControl", Factory<TImage>())
        .Property("Stretch", Prop<TImage>([](TImage& i, const FormValue& v, LoadContext& x) { i.Stretch = x.Bool(v); }))
        .Property("Center", Prop<TImage>([](TImage& i, const FormValue& v, LoadContext& x) { i.Center = x.Bool(v); }))
        .Property("Proportional", Prop<TImage>([](TImage& i, const FormValue& v, LoadContext& x) { i.Proportional = x.Bool(v); }))
        .Property("Transparent", Prop<TImage>([](TImage& i, const FormValue& v, LoadContext& x) { i.SetTransparent(x.Bool(v)); }))
        // A picture file embedded beside the description; its extension names its kind.
        .Property("Picture", Prop<TImage>([](TImage& i, const FormValue& v, LoadContext& x) {
            if (v.kind != FormValue::Kind::FileRef) x.Fail(v.line, "expected a picture file, as @'name.ext'");
            std::vector<uint8_t> bytes = x.Binary(v);
            // The extension keeps its dot, for example "logo.jpg" gives ".jpg". A name without a
            // dot gives an empty extension.
            std::string ext = v.text.substr(v.text.find_last_of('.') == std::string::npos ? v.text.size() : v.text.find_last_of('.'));
            std::unique_ptr<TGraphic> graphic = GraphicForExtension(ext);
            if (!graphic) x.Fail(v.line, "no picture kind for '" + v.text + "'");
            TMemoryStream stream;
            stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
            // Rewinding is needed, since writing left the position at the end of the data.
            stream.SetPosition(0);
            graphic->LoadFromStream(stream);
            i.Picture()->SetGraphic(graphic.get());
        }));
    RegisterClassInfo("TBevel", "TGraphicControl", Factory<TBevel>())
        .Property("Shape", Prop<TBevel>([](TBevel& b, const FormValue& v, LoadContext& x) {
            // Names are matched by position, so this list must follow TBevelShape's order, just as
            // the one for Style follows TBevelStyle's.
            b.Shape = static_cast<TBevelShape>(x.Enum(v, {"bsBox", "bsTopLine", "bsBottomLine"}));
        }))
        .Property("Style", Prop<TBevel>([](TBevel& b, const FormValue& v, LoadContext& x) {
            b.Style = static_cast<TBevelStyle>(x.Enum(v, {"bsLowered", "bsRaised"}));
        }));
}

}  // namespace pellix
