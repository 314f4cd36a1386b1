/*
 * Implements the framework's drawing layer over Windows GDI: colour conversion, font, pen and
 * brush handles made on demand, a canvas over a device context, and picture classes for bitmaps,
 * icons and metafiles. A font, pen or brush builds its handle on the first Handle() call. On any
 * change it first calls its beforeRelease_ hook, so the owning canvas puts the context's original
 * objects back, and then frees the handle. TCanvas selects its three objects on every Handle()
 * call and wraps each pixel-changing call in OnChanging and OnChange. TBitmap keeps its pixels in
 * a DIB section that assigned copies share through shared_ptr; a writable scan line or handle
 * copies them first. TIcon and TMetafile share their loaded data unchanged, and TPicture picks a
 * graphic class by file extension and clones graphics on assignment.
 */
#include "framework/Graphics.h"

#include <algorithm>
#include <cstring>

#include "framework/GifImage.h"
#include "framework/Jpeg.h"
#include "framework/PngImage.h"

namespace pellix {

// A negative colour is looked up with GetSysColor using its low byte as the index. Any other
// colour keeps only its low three bytes, so 0x02FF0000 becomes 0xFF0000.
COLORREF ColorToRGB(TColor color) {
    if (color < 0) return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color) & 0xFFFFFF;
}

namespace {

struct ColorName {
    const char* name;
    TColor color;
};

const ColorName kColorNames[] = {
    {"clBlack", clBlack},         {"clMaroon", clMaroon},       {"clGreen", clGreen},
    {"clNavy", clNavy},           {"clGray", clGray},           {"clSilver", clSilver},
    {"clRed", clRed},             {"clLime", clLime},           {"clYellow", clYellow},
    {"clBlue", clBlue},           {"clFuchsia", clFuchsia},     {"clAqua", clAqua},
    {"clWhite", clWhite},         {"clNone", clNone},           {"clDefault", clDefault},
    {"clBtnFace", clBtnFace},     {"clBtnShadow", clBtnShadow}, {"clBtnHighlight", clBtnHighlight},
    {"clBtnText", clBtnText},     {"clWindow", clWindow},       {"clWindowText", clWindowText},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
    {"clGrayText", clGrayText},   {"clMenu", clMenu},           {"clMenuText", clMenuText},
    {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight},   {"clInfoBk", clInfoBk},
    {"clInfoText", clInfoText},   {"clActiveCaption", clActiveCaption},
    {"clCaptionText", clCaptionText},     {"clScrollBar", clScrollBar},
    {"clInactiveCaptionText", clInactiveCaptionText},
};

}  // namespace

// Scans kColorNames in order. color is written only on a match, and a false result leaves it
// untouched.
bool IdentToColor(const std::string& ident, TColor& color) {
    for (const ColorName& c : kColorNames) {
        if (SameText(ident, c.name)) {
            color = c.color;
            return true;
        }
    }
    return false;
}

int ScreenPixelsPerInch() {
    // Read once from the screen context on the first call and kept for the life of the process; a
    // zero or negative answer falls back to 96.
    static const int dpi = [] {
        HDC dc = GetDC(nullptr);
        int v = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        return v > 0 ? v : 96;
    }();
    return dpi;
}

// ------------------------------------------------------------ graphics objects

void TGraphicsObject::Changed() {
    // The owner is told before the handle goes, because GDI will not delete an object still
    // selected into a context. The handle is rebuilt by the next Handle() call.
    if (beforeRelease_) beforeRelease_();
    ReleaseHandle();
    if (OnChange) OnChange(this);
}

TFont::TFont() = default;

TFont::~TFont() { ReleaseHandle(); }

void TFont::Assign(const TPersistent* source) {
    // Copies every field and then fires one change. A source that is not a TFont goes to the base
    // Assign.
    if (const auto* f = dynamic_cast<const TFont*>(source)) {
        name_ = f->name_;
        height_ = f->height_;
        style_ = f->style_;
        color_ = f->color_;
        charset_ = f->charset_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TFont::SetName(const std::string& name) {
    // The face name is cut to leave room for the terminating null, and an empty name is ignored.
    // The cut name is what gets compared, so a long name that equals the current one after cutting
    // changes nothing.
    std::string cut = name.substr(0, LF_FACESIZE - 1);
    if (cut.empty() || cut == name_) return;
    name_ = cut;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

// The height is in pixels and negative for character height. At 96 dpi, a height of -16 gives
// -MulDiv(-16, 72, 96) = 12 points.
int TFont::Size() const { return -MulDiv(height_, 72, ScreenPixelsPerInch()); }

// The inverse of Size: 12 points at 96 dpi gives -MulDiv(12, 96, 72) = -16.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, ScreenPixelsPerInch(), 72)); }

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetCharset(int charset) {
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

// Weights from semibold up count as bold, and the colour is left as it was. A change is fired even
// when nothing differs.
void TFont::SetLogFont(const LOGFONTA& font) {
    name_ = std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    height_ = font.lfHeight;
    style_ = static_cast<TFontStyles>((font.lfWeight >= FW_SEMIBOLD ? fsBold : 0) | (font.lfItalic ? fsItalic : 0) |
                                      (font.lfUnderline ? fsUnderline : 0) | (font.lfStrikeOut ? fsStrikeOut : 0));
    charset_ = font.lfCharSet;
    Changed();
}

// Bold always maps to FW_BOLD, so a semibold font read in through SetLogFont comes back out at
// full bold weight.
HFONT TFont::Handle() {
    if (handle_ == nullptr) {
        LOGFONTA lf{};
        lf.lfHeight = height_;
        lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style_ & fsItalic) ? 1 : 0;
        lf.lfUnderline = (style_ & fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = (style_ & fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = static_cast<BYTE>(charset_);
        lf.lfQuality = DEFAULT_QUALITY;
        // Copying at most LF_FACESIZE - 1 characters leaves the last byte of the zeroed struct as
        // the terminator.
        std::strncpy(lf.lfFaceName, name_.c_str(), LF_FACESIZE - 1);
        handle_ = CreateFontIndirectA(&lf);
    }
    return handle_;
}

void TFont::ReleaseHandle() {
    if (handle_ != nullptr) {
        DeleteObject(handle_);
        handle_ = nullptr;
    }
}

TPen::~TPen() { ReleaseHandle(); }

void TPen::Assign(const TPersistent* source) {
    if (const auto* p = dynamic_cast<const TPen*>(source)) {
        color_ = p->color_;
        width_ = p->width_;
        style_ = p->style_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TPen::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TPen::SetWidth(int width) {
    if (width == width_) return;
    width_ = width;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

HPEN TPen::Handle() {
    if (handle_ == nullptr) {
        // Indexed by the value of style_, so the order of TPenStyle must match this list.
        static constexpr UINT styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        // LOGPEN takes the width from the x of a POINT; the y is unused.
        LOGPEN lp{styles[static_cast<int>(style_)], {width_, 0}, ColorToRGB(color_)};
        handle_ = CreatePenIndirect(&lp);
    }
    return handle_;
}

void TPen::ReleaseHandle() {
    if (handle_ != nullptr) {
        DeleteObject(handle_);
        handle_ = nullptr;
    }
}

TBrush::~TBrush() { ReleaseHandle(); }

void TBrush::Assign(const TPersistent* source) {
    if (const auto* b = dynamic_cast<const TBrush*>(source)) {
        color_ = b->color_;
        style_ = b->style_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TBrush::SetColor(TColor color) {
    // Setting a colour also forces the brush solid, so giving a clear brush its current colour
    // still counts as a change.
    if (color == color_ && style_ == TBrushStyle::bsSolid) return;
    color_ = color;
    style_ = TBrushStyle::bsSolid;  // a colour makes a clear brush solid again
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

HBRUSH TBrush::Handle() {
    if (handle_ == nullptr) {
        // A clear brush becomes a hollow GDI brush, but its colour is still stored and is used by
        // SelectObjects as the text background colour.
        LOGBRUSH lb{style_ == TBrushStyle::bsClear ? static_cast<UINT>(BS_HOLLOW) : static_cast<UINT>(BS_SOLID),
                    ColorToRGB(color_), 0};
        handle_ = CreateBrushIndirect(&lb);
    }
    return handle_;
}

void TBrush::ReleaseHandle() {
    if (handle_ != nullptr) {
        DeleteObject(handle_);
        handle_ = nullptr;
    }
}

// ------------------------------------------------------------------- canvas

TCanvas::TCanvas() {
    // A selected GDI object cannot be deleted: let go before it is remade.
    auto deselect = [this] { DeselectObjects(); };
    font_.beforeRelease_ = deselect;
    pen_.beforeRelease_ = deselect;
    brush_.beforeRelease_ = deselect;
}

// Borrows dc without owning it; the caller keeps the duty to free it.
TCanvas::TCanvas(HDC dc) : TCanvas() { SetHandle(dc); }

TCanvas::~TCanvas() { ReleaseDc(); }

// The original objects go back before the context is deleted or forgotten. Only a context the
// canvas owns is deleted; a borrowed one is just dropped.
void TCanvas::ReleaseDc() {
    DeselectObjects();
    if (dc_ != nullptr && ownsDc_) DeleteDC(dc_);
    dc_ = nullptr;
    ownsDc_ = false;
}

// Passing the current context does nothing. Any other value first releases the old context,
// deleting it if owned, and then borrows the new one.
void TCanvas::SetHandle(HDC dc) {
    if (dc == dc_) return;
    ReleaseDc();
    dc_ = dc;
}

// Takes ownership: the context is deleted on the next release or when the canvas is destroyed.
void TCanvas::AdoptHandle(HDC dc) {
    ReleaseDc();
    dc_ = dc;
    ownsDc_ = dc != nullptr;
}

// HandleNeeded gives subclasses the chance to make a context. The objects and colours are
// reselected on every call, so changes made since the last call reach the context.
HDC TCanvas::Handle() {
    HandleNeeded();
    if (dc_ == nullptr) throw EInvalidGraphicOperation("Canvas does not allow drawing");
    SelectObjects();
    return dc_;
}

// Like Handle() but without selecting font, pen and brush; graphics use it when they paint
// themselves.
HDC TCanvas::BareHandle() {
    HandleNeeded();
    if (dc_ == nullptr) throw EInvalidGraphicOperation("Canvas does not allow drawing");
    return dc_;
}

// Lends another context to the canvas for the binding's lifetime and restores the previous one
// when it ends. A canvas that owns its context is refused, because SetHandle would delete that
// context and leave previous_ dangling.
TCanvasBinding::TCanvasBinding(TCanvas& canvas, HDC dc) : canvas_(canvas), previous_(canvas.dc_) {
    canvas.HandleNeeded();  // a canvas that makes its own context shows it here
    if (canvas.ownsDc_) throw EInvalidGraphicOperation("Canvas owns its context");
    canvas.SetHandle(dc);
}

TCanvasBinding::~TCanvasBinding() { canvas_.SetHandle(previous_); }

// Only the first selection records what the context held, so DeselectObjects restores the
// context's own objects and not objects this canvas selected earlier. Text takes the font colour,
// the text background takes the brush colour, and a clear brush makes text backgrounds
// transparent.
void TCanvas::SelectObjects() {
    HGDIOBJ font = SelectObject(dc_, font_.Handle());
    HGDIOBJ pen = SelectObject(dc_, pen_.Handle());
    HGDIOBJ brush = SelectObject(dc_, brush_.Handle());
    if (oldFont_ == nullptr) {
        oldFont_ = font;
        oldPen_ = pen;
        oldBrush_ = brush;
    }
    SetTextColor(dc_, ColorToRGB(font_.Color()));
    SetBkColor(dc_, ColorToRGB(brush_.Color()));
    SetBkMode(dc_, brush_.Style() == TBrushStyle::bsClear ? TRANSPARENT : OPAQUE);
}

// With no context, or nothing selected since the last restore, there is nothing to put back.
void TCanvas::DeselectObjects() {
    if (dc_ == nullptr || oldFont_ == nullptr) return;
    SelectObject(dc_, oldFont_);
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    oldFont_ = oldPen_ = oldBrush_ = nullptr;
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging();
}

void TCanvas::Changed() {
    if (OnChange) OnChange();
}

// Every pixel-changing call is wrapped in OnChanging and OnChange; MoveTo and the read-only
// queries fire neither.
void TCanvas::FillRect(const RECT& rect) {
    Changing();
    ::FillRect(Handle(), &rect, brush_.Handle());
    Changed();
}

void TCanvas::FrameRect(const RECT& rect) {
    Changing();
    ::FrameRect(Handle(), &rect, brush_.Handle());
    Changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    Changing();
    ::Rectangle(Handle(), left, top, right, bottom);
    Changed();
}

void TCanvas::MoveTo(int x, int y) { MoveToEx(Handle(), x, y, nullptr); }

void TCanvas::LineTo(int x, int y) {
    Changing();
    ::LineTo(Handle(), x, y);
    Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    Changing();
    ::TextOutA(Handle(), x, y, text.data(), static_cast<int>(text.size()));
    Changed();
}

SIZE TCanvas::TextExtent(const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(Handle(), text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// Draws at the graphic's natural size. An empty graphic draws nothing and fires no events.
void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    if (graphic.Empty()) return;
    StretchDraw({x, y, x + graphic.Width(), y + graphic.Height()}, graphic);
}

void TCanvas::StretchDraw(const RECT& rect, const TGraphic& graphic) {
    if (graphic.Empty()) return;
    Changing();
    graphic.Draw(*this, rect);
    Changed();
}

// The source context is fetched first with its own objects selected, and sizes that differ are
// stretched.
void TCanvas::CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect) {
    Changing();
    HDC from = source.Handle();
    StretchBlt(Handle(), dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, from, sourceRect.left,
               sourceRect.top, sourceRect.right - sourceRect.left, sourceRect.bottom - sourceRect.top, SRCCOPY);
    Changed();
}

TColor TCanvas::Pixel(int x, int y) { return static_cast<TColor>(GetPixel(Handle(), x, y)); }

void TCanvas::SetPixel(int x, int y, TColor color) {
    Changing();
    ::SetPixel(Handle(), x, y, ColorToRGB(color));
    Changed();
}

// ------------------------------------------------------------------ graphic

void TGraphic::AssignTo(TPersistent* dest) const {
    // A graphic that can supply a pixel bitmap is assigned into a TBitmap through it. Every other
    // case goes to the base class.
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
        if (const TBitmap* pixels = Pixels()) {
            bitmap->Assign(pixels);
            return;
        }
    }
    TPersistent::AssignTo(dest);
}

// The whole file is read into memory and then parsed by the format's own LoadFromStream.
void TGraphic::LoadFromFile(const std::string& fileName) {
    TMemoryStream stream;
    stream.LoadFromFile(fileName);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& fileName) const {
    TMemoryStream stream;
    SaveToStream(stream);
    stream.SaveToFile(fileName);
}

namespace {

// memcpy avoids unaligned reads. The caller must make sure offset + sizeof(T) lies inside bytes,
// because there is no check here.
template <class T>
T Read(const std::vector<uint8_t>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

}  // namespace

// ------------------------------------------------------------------- bitmap

// Pixels above this size are refused before the system is asked: a picture
// that large cannot be worked on anyway.
constexpr uint64_t kMaxDibBytes = uint64_t{1} << 30;

// Owns one DIB section. bits points into memory that belongs to handle, and info keeps the header
// the section was made from. Copying is disabled, so pixels are shared only through shared_ptr.
struct DibImage {
    HBITMAP handle = nullptr;
    uint8_t* bits = nullptr;
    int width = 0, height = 0;
    // True when the header height is positive, which means rows are stored from the bottom up.
    bool bottomUp = true;
    // Bytes per row, padded to a multiple of 4.
    size_t stride = 0;
    std::vector<uint8_t> info;  // BITMAPINFOHEADER, masks, colour table

    DibImage() = default;
    DibImage(const DibImage&) = delete;
    DibImage& operator=(const DibImage&) = delete;
    ~DibImage() {
        if (handle != nullptr) DeleteObject(handle);
    }

    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    const BITMAPINFOHEADER& Header() const { return Info()->bmiHeader; }
    size_t ImageBytes() const { return stride * static_cast<size_t>(height); }
    // y always counts from the top. With a height of 10 stored bottom-up, row 0 starts at 9 *
    // stride.
    uint8_t* Row(int y) const { return bits + stride * static_cast<size_t>(bottomUp ? height - 1 - y : y); }
};

namespace {

// Rows are padded to 32 bits. A width of 3 at 24 bits gives (72 + 31) / 32 = 3 words, which is 12
// bytes.
size_t StrideOf(int width, int bitCount) { return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4; }

// There is no table above 8 bits. A biClrUsed of 0 means a full table, and larger counts are
// capped, so 4 bits with biClrUsed 20 gives 16.
size_t ColorTableEntries(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8) return 0;
    size_t full = size_t{1} << h.biBitCount;
    return h.biClrUsed == 0 ? full : std::min<size_t>(h.biClrUsed, full);
}

// A DIB section made from header, masks and colour table in info.
std::shared_ptr<DibImage> CreateDib(std::vector<uint8_t> info) {
    // The header is read in place; the sign of its height gives the row order.
    auto& h = *reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    auto image = std::make_shared<DibImage>();
    image->width = h.biWidth;
    image->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    image->bottomUp = h.biHeight > 0;
    image->stride = StrideOf(h.biWidth, h.biBitCount);
    // The size is computed in 64 bits, so a huge width times height cannot wrap before the check.
    if (static_cast<uint64_t>(image->stride) * static_cast<uint64_t>(image->height) > kMaxDibBytes)
        throw EOutOfResources("Picture of " + IntToStr(h.biWidth) + " x " + IntToStr(image->height) +
                              " pixels is too large");
    // Any size taken from a file is cleared; for uncompressed data the system works out the size
    // itself.
    h.biSizeImage = 0;
    void* bits = nullptr;
    image->handle = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits,
                                     nullptr, 0);
    // On failure the image is released with a null handle, so its destructor frees nothing.
    if (image->handle == nullptr) throw EOutOfResources("Out of system resources");
    image->bits = static_cast<uint8_t*>(bits);
    image->info = std::move(info);
    return image;
}

// Builds a bottom-up header with masks and colour table for a format. pf1bit gets black and white,
// pf4bit gets 16 colours, and pf8bit gets a 6x6x6 cube in steps of 51 plus 40 greys, which makes
// 256 entries. pf15bit is plain 16-bit data, pf16bit gets 5-6-5 masks, and every other format gets
// 32 bits.
std::vector<uint8_t> InfoFor(TPixelFormat format, int width, int height) {
    int bits = 32;
    DWORD compression = BI_RGB;
    std::vector<RGBQUAD> colors;
    std::vector<DWORD> masks;
    switch (format) {
        case TPixelFormat::pf1bit:
            bits = 1;
            colors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
            break;
        case TPixelFormat::pf4bit: {
            bits = 4;
            static constexpr COLORREF vga[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                                 0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                                 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
            // A COLORREF holds red in its low byte, while RGBQUAD stores blue first, so the
            // channels are reordered.
            for (COLORREF c : vga) colors.push_back({GetBValue(c), GetGValue(c), GetRValue(c), 0});
            break;
        }
        case TPixelFormat::pf8bit:
            bits = 8;
            for (int r = 0; r < 6; ++r)
                for (int g = 0; g < 6; ++g)
                    for (int b = 0; b < 6; ++b)
                        colors.push_back({static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51),
                                          static_cast<BYTE>(r * 51), 0});
            for (int i = 0; i < 40; ++i) {
                // The greys are spread evenly from 0 to 255: i = 20 gives 5100 / 39 = 130.
                auto v = static_cast<BYTE>(i * 255 / 39);
                colors.push_back({v, v, v, 0});
            }
            break;
        case TPixelFormat::pf15bit: bits = 16; break;
        case TPixelFormat::pf16bit:
            bits = 16;
            compression = BI_BITFIELDS;
            masks = {0xF800, 0x07E0, 0x001F};
            break;
        case TPixelFormat::pf24bit: bits = 24; break;
        default: bits = 32; break;
    }
    // Layout: the header, then 4 bytes per mask, then 4 bytes per colour.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + masks.size() * 4 + colors.size() * 4);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(h);
    h.biWidth = width;
    h.biHeight = height;  // bottom-up, as the system makes bitmaps
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = compression;
    h.biClrUsed = static_cast<DWORD>(colors.size());
    std::memcpy(info.data(), &h, sizeof(h));
    std::memcpy(info.data() + sizeof(h), masks.data(), masks.size() * 4);
    std::memcpy(info.data() + sizeof(h) + masks.size() * 4, colors.data(), colors.size() * 4);
    return info;
}

// masks is read only for BI_BITFIELDS data, so a caller may pass null when the compression is
// something else. Mask sets that match neither 5-5-5, 5-6-5 nor 8-8-8 give pfCustom.
TPixelFormat FormatOf(const BITMAPINFOHEADER& h, const uint8_t* masks) {
    switch (h.biBitCount) {
        case 1: return TPixelFormat::pf1bit;
        case 4: return TPixelFormat::pf4bit;
        case 8: return TPixelFormat::pf8bit;
        case 24: return TPixelFormat::pf24bit;
        case 16: {
            if (h.biCompression != BI_BITFIELDS) return TPixelFormat::pf15bit;
            DWORD m[3];
            std::memcpy(m, masks, sizeof(m));
            if (m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F) return TPixelFormat::pf15bit;
            if (m[0] == 0xF800 && m[1] == 0x07E0 && m[2] == 0x001F) return TPixelFormat::pf16bit;
            return TPixelFormat::pfCustom;
        }
        case 32: {
            if (h.biCompression != BI_BITFIELDS) return TPixelFormat::pf32bit;
            DWORD m[3];
            std::memcpy(m, masks, sizeof(m));
            return (m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF) ? TPixelFormat::pf32bit
                                                                        : TPixelFormat::pfCustom;
        }
        default: return TPixelFormat::pfCustom;
    }
}

// A memory context that remembers the object it first displaced and puts it back before deletion,
// so any bitmap selected into it is let go.
class MemoryDc {
public:
    MemoryDc() : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_ == nullptr) throw EOutOfResources("Out of system resources");
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc() {
        if (old_ != nullptr) SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    void Select(HBITMAP bitmap) {
        HGDIOBJ previous = SelectObject(dc_, bitmap);
        if (old_ == nullptr) old_ = previous;
    }
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// The same header, masks and colour table for another size; the row order is kept.
std::vector<uint8_t> ResizedInfo(std::vector<uint8_t> info, int width, int height) {
    auto& h = *reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h.biWidth = width;
    h.biHeight = h.biHeight < 0 ? -height : height;
    return info;
}

// Paints source 1:1 at the top-left of target, converting the format.
void CopyPixels(const DibImage& source, DibImage& target) {
    GdiFlush();
    MemoryDc dc;
    dc.Select(target.handle);
    StretchDIBits(dc.Get(), 0, 0, source.width, source.height, 0, 0, source.width, source.height, source.bits,
                  source.Info(), DIB_RGB_COLORS, SRCCOPY);
    GdiFlush();
}

}  // namespace

// The canvas of a bitmap: a memory context with the bitmap's own pixels
// selected. A DIB can be selected into one context only, so shared pixels are
// copied first.
class TBitmapCanvas : public TCanvas {
public:
    // Holds a reference to its owner, so the canvas must not outlive the bitmap.
    explicit TBitmapCanvas(TBitmap& owner) : owner_(owner) {}
    // Puts the stock bitmap back before the base destructor deletes the owned context.
    ~TBitmapCanvas() override { Select(nullptr); }

    // Lets go of the pixels (the stock bitmap goes back in) or selects others.
    void Select(HBITMAP bitmap) {
        // With no context yet there is nothing to select, and the bitmap already selected is not
        // selected again.
        HDC dc = RawHandle();
        if (dc == nullptr || bitmap == selected_) return;
        SelectObject(dc, bitmap != nullptr ? bitmap : stockBitmap_);
        selected_ = bitmap;
    }

protected:
    // Makes the memory context on first need and keeps its stock bitmap for later deselection.
    // Each call reselects OwnHandle, which unshares first, so canvas drawing never reaches pixels
    // another bitmap holds.
    void HandleNeeded() override {
        if (RawHandle() == nullptr) {
            HDC dc = CreateCompatibleDC(nullptr);
            if (dc == nullptr) throw EOutOfResources("Out of system resources");
            stockBitmap_ = GetCurrentObject(dc, OBJ_BITMAP);
            AdoptHandle(dc);
        }
        Select(owner_.OwnHandle());
    }

private:
    TBitmap& owner_;
    HGDIOBJ stockBitmap_ = nullptr;
    HBITMAP selected_ = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    canvas_.reset();  // the context lets go of the pixels before they are freed
}

// Without pixels the recorded size is returned; a zero-sized bitmap keeps its size this way.
int TBitmap::Width() const { return image_ ? image_->width : width_; }

int TBitmap::Height() const { return image_ ? image_->height : height_; }

TPixelFormat TBitmap::PixelFormat() const { return format_; }

void TBitmap::Replace(std::shared_ptr<DibImage> image) {
    // The context lets go first: selected pixels could not be freed. The new
    // ones are selected when the canvas is next used.
    if (canvas_) canvas_->Select(nullptr);
    // width_ and height_ are kept when the image becomes null, which is why FreeImage clears them
    // itself.
    image_ = std::move(image);
    if (image_) {
        width_ = image_->width;
        height_ = image_->height;
    }
}

// Starts at the top row. The step is negative for bottom-up pixels, so row y is at base + y *
// step. An empty bitmap throws from ScanLine.
PixelRows RowsOf(const TBitmap& bitmap) {
    return {const_cast<uint8_t*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(), bitmap.RowStep()};
}

PixelRows RowsOf(TBitmap& bitmap) { return {bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(), bitmap.RowStep()}; }

// An 8 x 8 checkerboard in which (0,0) takes the background colour and (1,0) takes the foreground
// colour.
std::unique_ptr<TBitmap> AllocPatternBitmap(TColor background, TColor foreground) {
    auto pattern = std::make_unique<TBitmap>();
    pattern->SetPixelFormat(TPixelFormat::pf32bit);
    pattern->SetSize(8, 8);
    TCanvas& canvas = *pattern->Canvas();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) canvas.SetPixel(x, y, (x + y) % 2 == 0 ? background : foreground);
    return pattern;
}

// True when there are no pixels or this bitmap is their only holder.
bool TBitmap::OwnsPixels() const { return !image_ || image_.use_count() == 1; }

// Copy-on-write: the copy gets the same header, masks and palette. The flush makes earlier GDI
// drawing into the shared bits complete before memcpy reads them.
void TBitmap::Unshare() {
    if (!image_ || image_.use_count() == 1) return;
    auto copy = CreateDib(image_->info);
    GdiFlush();
    std::memcpy(copy->bits, image_->bits, image_->ImageBytes());
    Replace(std::move(copy));
}

// A negative size throws. A zero width or height frees the pixels but keeps the new size and
// format. Otherwise the old pixels are painted 1:1 at the top-left of a fresh DIB, converted by
// the system.
void TBitmap::Rebuild(int width, int height, TPixelFormat format) {
    if (width < 0 || height < 0) throw EInvalidGraphicOperation("Invalid bitmap size");
    // A new size in the same format keeps the colour table and masks: a
    // loaded picture's own palette still fits its pixel values.
    const bool keepHeader = image_ && format == format_;
    // From here on the new format and size are recorded, even if CreateDib then throws.
    format_ = format;
    width_ = width;
    height_ = height;
    if (width == 0 || height == 0) {
        Replace(nullptr);
        return;
    }
    auto fresh = CreateDib(keepHeader ? ResizedInfo(image_->info, width, height) : InfoFor(format, width, height));
    if (image_) CopyPixels(*image_, *fresh);
    Replace(std::move(fresh));
}

// The size is compared with the current size, so an unchanged size fires no event.
void TBitmap::SetSize(int width, int height) {
    if (width == Width() && height == Height()) return;
    Rebuild(width, height, format_);
    Changed();
}

void TBitmap::SetWidth(int width) { SetSize(width, Height()); }

void TBitmap::SetHeight(int height) { SetSize(Width(), height); }

// pfCustom can only come from loaded masks and cannot be asked for. Any other new format rebuilds
// the pixels with conversion.
void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == format_) return;
    if (format == TPixelFormat::pfCustom) throw EInvalidGraphicOperation("Invalid pixel format");
    Rebuild(Width(), Height(), format);
    Changed();
}

void TBitmap::FreeImage() {
    Replace(nullptr);
    width_ = height_ = 0;
}

// Rows are counted from the top whatever the storage order. The flush makes GDI drawing visible in
// memory before the caller reads it.
const uint8_t* TBitmap::ScanLine(int y) const {
    if (!image_ || y < 0 || y >= image_->height) throw EInvalidGraphicOperation("Scan line index out of range");
    GdiFlush();
    return image_->Row(y);
}

// Unshares first, so a write through the returned row cannot reach another bitmap that shares the
// pixels.
uint8_t* TBitmap::ScanLine(int y) {
    Unshare();
    return const_cast<uint8_t*>(static_cast<const TBitmap*>(this)->ScanLine(y));
}

// 0 for an empty bitmap; negative when rows are stored bottom-up.
ptrdiff_t TBitmap::RowStep() const {
    if (!image_) return 0;
    auto stride = static_cast<ptrdiff_t>(image_->stride);
    return image_->bottomUp ? -stride : stride;
}

// Made on first use and kept for the bitmap's lifetime.
TCanvas* TBitmap::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(*this);
    return canvas_.get();
}

// Unshares because whoever holds the handle may draw into it.
HBITMAP TBitmap::OwnHandle() {
    Unshare();
    return image_ ? image_->handle : nullptr;
}

HBITMAP TBitmap::Handle() { return OwnHandle(); }

void TBitmap::DrawPart(HDC dc, const RECT& dest, const RECT& source) const {
    const int sw = source.right - source.left, sh = source.bottom - source.top;
    // An empty bitmap or an empty source or destination rectangle draws nothing.
    if (!image_ || sw <= 0 || sh <= 0 || dest.right <= dest.left || dest.bottom <= dest.top) return;
    GdiFlush();
    // The rows of a bottom-up picture are counted from its bottom edge here.
    const int sy = image_->bottomUp ? image_->height - source.bottom : source.top;
    // The source rectangle is in top-down rows. With a height of 100 and source rows 10 to 30 of
    // bottom-up pixels, sy is 100 - 30 = 70.
    StretchDIBits(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.left, sy, sw, sh,
                  image_->bits, image_->Info(), DIB_RGB_COLORS, SRCCOPY);
}

// Replaces the pixels with a 1-bit mask whose bit is set where a pixel equals the transparent
// colour. A 32-bit copy gives uniform blue, green, red bytes to compare, and the original pixels
// are not touched. An empty bitmap only records the format.
void TBitmap::Mask(TColor transparentColor) {
    if (!image_) {
        format_ = TPixelFormat::pf1bit;
        return;
    }
    const COLORREF key = ColorToRGB(transparentColor);
    TBitmap colours;
    colours.Assign(this);
    colours.SetPixelFormat(TPixelFormat::pf32bit);
    auto mask = CreateDib(InfoFor(TPixelFormat::pf1bit, image_->width, image_->height));
    GdiFlush();
    for (int y = 0; y < mask->height; ++y) {
        const uint8_t* from = colours.image_->Row(y);
        uint8_t* to = mask->Row(y);
        std::memset(to, 0, mask->stride);
        // Bits run from the high bit down, so x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
        for (int x = 0; x < mask->width; ++x, from += 4)
            if (RGB(from[2], from[1], from[0]) == key) to[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
    format_ = TPixelFormat::pf1bit;
    Replace(std::move(mask));
    Changed();
}

// Shares the other bitmap's pixels instead of copying them; both copy on their next write.
// Assigning a bitmap to itself does nothing.
void TBitmap::Assign(const TPersistent* source) {
    if (const auto* other = dynamic_cast<const TBitmap*>(source)) {
        if (other == this) return;
        format_ = other->format_;
        Replace(other->image_);
        // Set after Replace so a source without pixels still passes on its recorded size.
        width_ = other->width_;
        height_ = other->height_;
        SetTransparent(other->Transparent());
        transparentColor_ = other->transparentColor_;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

// The clone shares pixels until either bitmap writes.
std::unique_ptr<TGraphic> TBitmap::Clone() const {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(this);
    return copy;
}

namespace {

// The header of a Windows bitmap file rewritten as a BITMAPINFOHEADER with
// its masks and colour table; throws EInvalidGraphic.
struct ParsedBmp {
    // Header bytes in BITMAPINFOHEADER form, followed by masks and a colour table of 4-byte
    // entries.
    std::vector<uint8_t> info;
    // Where the pixel data starts in the file, and how many bytes of it have been checked.
    size_t pixelOffset = 0;
    size_t pixelBytes = 0;
};

[[noreturn]] void InvalidBitmap() { throw EInvalidGraphic("Bitmap image is not valid"); }

// Run-length data whose every run and escape has its bytes: the system stops
// quietly where data runs out, so a damaged file would pass for a picture.
bool RunsWhole(const uint8_t* data, size_t size, int bits) {
    // Walks two-byte pairs. A non-zero count is an encoded run. After a zero count, code 0 ends a
    // line, 1 ends the picture, 2 is a two-byte delta, and 3 or more is an absolute run of that
    // many pixels.
    for (size_t at = 0; at + 2 <= size;) {
        const uint8_t count = data[at], code = data[at + 1];
        at += 2;
        if (count != 0 || code == 0) continue;  // a run, or the end of a line
        if (code == 1) return true;             // the end of the picture
        // An absolute run takes one byte per pixel at 8 bits and two pixels per byte at 4 bits, so
        // code 5 at 4 bits needs 3 bytes.
        const size_t need = code == 2 ? 2 : (bits == 8 ? code : (code + 1u) / 2);
        if (need > size - at) return false;
        // Those 3 bytes are followed by one pad byte because 3 is odd.
        at += need + (code == 2 ? 0 : need % 2);  // absolute runs are padded to words
    }
    return true;
}

ParsedBmp ParseBmp(const std::vector<uint8_t>& file) {
    constexpr size_t fileHeader = 14;
    // At least the 14-byte file header plus a 12-byte core header, starting with B and M.
    if (file.size() < fileHeader + 12 || file[0] != 'B' || file[1] != 'M') InvalidBitmap();
    const auto offBits = Read<uint32_t>(file, 10);
    const auto headerSize = Read<uint32_t>(file, fileHeader);
    BITMAPINFOHEADER h{};
    size_t cursor = fileHeader + headerSize;
    size_t paletteEntrySize = 4;
    // The 12-byte core header has 16-bit width and height and 3-byte palette entries.
    if (headerSize == 12) {
        h.biWidth = Read<uint16_t>(file, fileHeader + 4);
        h.biHeight = Read<uint16_t>(file, fileHeader + 6);
        h.biPlanes = Read<uint16_t>(file, fileHeader + 8);
        h.biBitCount = Read<uint16_t>(file, fileHeader + 10);
        h.biCompression = BI_RGB;
        paletteEntrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 124 && file.size() >= fileHeader + headerSize) {
        std::memcpy(&h, file.data() + fileHeader, sizeof(h));
    } else {
        InvalidBitmap();
    }
    // The size is reset to 40 because the extended fields were dropped.
    h.biSize = sizeof(h);
    const int bits = h.biBitCount;
    const bool known = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool rle = (h.biCompression == BI_RLE8 && bits == 8) || (h.biCompression == BI_RLE4 && bits == 4);
    const bool plain = h.biCompression == BI_RGB || (h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32));
    // Rejects bit depths and compressions the code does not handle, zero or negative widths, and
    // INT32_MIN, whose negation would overflow. Run-length data must be bottom-up.
    if (!known || !(rle || plain) || h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == INT32_MIN || (rle && h.biHeight < 0))
        InvalidBitmap();
    // A colour count larger than the bit depth allows is rejected.
    if (h.biBitCount <= 8 && h.biClrUsed > (1u << h.biBitCount)) InvalidBitmap();

    ParsedBmp parsed;
    std::vector<uint8_t> masks;
    if (h.biCompression == BI_BITFIELDS) {
        // In the header from version 2 on, after a plain info header otherwise.
        size_t at = headerSize >= 52 ? fileHeader + 40 : cursor;
        // Headers of 52 bytes or more carry the masks at offset 40; a shorter header is followed
        // by the masks.
        if (at + 12 > file.size()) InvalidBitmap();
        masks.assign(file.begin() + static_cast<ptrdiff_t>(at), file.begin() + static_cast<ptrdiff_t>(at + 12));
        if (headerSize < 52) cursor += 12;
    }
    const size_t colors = ColorTableEntries(h);
    // The whole colour table must lie inside the file.
    if (cursor + colors * paletteEntrySize > file.size()) InvalidBitmap();
    parsed.info.resize(sizeof(h) + masks.size() + colors * 4);
    std::memcpy(parsed.info.data(), &h, sizeof(h));
    std::memcpy(parsed.info.data() + sizeof(h), masks.data(), masks.size());
    for (size_t i = 0; i < colors; ++i) {
        uint8_t* to = parsed.info.data() + sizeof(h) + masks.size() + i * 4;
        // Copies blue, green and red and zeroes the fourth byte, which works for both 3- and
        // 4-byte entries.
        std::memcpy(to, file.data() + cursor + i * paletteEntrySize, 3);
        to[3] = 0;
    }
    cursor += colors * paletteEntrySize;

    // The stated pixel offset is used only when it lies after the headers and inside the file;
    // otherwise the pixels are taken to follow the colour table.
    parsed.pixelOffset = offBits >= cursor && offBits < file.size() ? offBits : cursor;
    const size_t available = file.size() - std::min(parsed.pixelOffset, file.size());
    if (rle) {
        // The stated image size is trusted only up to the bytes actually present.
        parsed.pixelBytes = h.biSizeImage != 0 ? std::min<size_t>(h.biSizeImage, available) : available;
        if (parsed.pixelBytes == 0 || !RunsWhole(file.data() + parsed.pixelOffset, parsed.pixelBytes, bits))
            InvalidBitmap();
    } else {
        // Uncompressed data must hold full padded rows: width 3 at 24 bits with 2 rows needs 24
        // bytes. Extra bytes are ignored.
        uint64_t rows = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
        uint64_t need = static_cast<uint64_t>(StrideOf(h.biWidth, bits)) * rows;
        if (need > available) InvalidBitmap();
        parsed.pixelBytes = static_cast<size_t>(need);
    }
    return parsed;
}

}  // namespace

// The bitmap's state changes only after parsing and decoding succeed, so a throw leaves the old
// picture in place.
void TBitmap::LoadFromStream(TStream& stream) {
    std::vector<uint8_t> file = ReadRest(stream);
    ParsedBmp bmp = ParseBmp(file);
    const auto& h = *reinterpret_cast<const BITMAPINFOHEADER*>(bmp.info.data());
    const uint8_t* pixels = file.data() + bmp.pixelOffset;
    std::shared_ptr<DibImage> image;
    TPixelFormat format;
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
        // The system expands run-length data while painting it.
        std::vector<uint8_t> plainInfo = bmp.info;
        // The target is an uncompressed DIB of the same depth and palette.
        auto& ph = *reinterpret_cast<BITMAPINFOHEADER*>(plainInfo.data());
        ph.biCompression = BI_RGB;
        image = CreateDib(plainInfo);
        std::vector<uint8_t> rleInfo = bmp.info;
        // Giving the checked byte count as the size keeps the system from reading past it.
        reinterpret_cast<BITMAPINFOHEADER*>(rleInfo.data())->biSizeImage = static_cast<DWORD>(bmp.pixelBytes);
        MemoryDc dc;
        dc.Select(image->handle);
        // The height is positive here because ParseBmp refuses top-down run-length data. A result
        // of 0 counts as a failed decode.
        if (SetDIBitsToDevice(dc.Get(), 0, 0, h.biWidth, h.biHeight, 0, 0, 0, h.biHeight, pixels,
                              reinterpret_cast<const BITMAPINFO*>(rleInfo.data()), DIB_RGB_COLORS) == 0)
            InvalidBitmap();
        GdiFlush();
        // Run-length data is never BI_BITFIELDS, so no masks are needed.
        format = FormatOf(h, nullptr);
    } else {
        image = CreateDib(bmp.info);
        // pixelBytes equals stride times rows, which is exactly the size of the new DIB.
        std::memcpy(image->bits, pixels, bmp.pixelBytes);
        format = FormatOf(h, bmp.info.data() + sizeof(BITMAPINFOHEADER));
    }
    format_ = format;
    Replace(std::move(image));
    Changed();
}

void TBitmap::SaveToStream(TStream& stream) const {
    if (!image_) {
        // An empty bitmap is written as a 0 x 0 picture header with no pixels.
        std::vector<uint8_t> info = InfoFor(format_, 0, 0);
        // 0x4D42 is "BM" read as a little-endian word, and the pixels would begin right after the
        // header.
        BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + info.size()), 0, 0,
                            static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + info.size())};
        stream.WriteBuffer(&fh, sizeof(fh));
        stream.WriteBuffer(info.data(), static_cast<int64_t>(info.size()));
        return;
    }
    // Pending GDI drawing is flushed before the bits are written out.
    GdiFlush();
    std::vector<uint8_t> info = image_->info;
    auto& h = *reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h.biSizeImage = static_cast<DWORD>(image_->ImageBytes());
    const auto offBits = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + info.size());
    // A 2 x 2 24-bit picture has a 40-byte header and 16 bytes of pixels, so offBits is 54 and the
    // file size is 70.
    BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(offBits + image_->ImageBytes()), 0, 0, offBits};
    stream.WriteBuffer(&fh, sizeof(fh));
    stream.WriteBuffer(info.data(), static_cast<int64_t>(info.size()));
    stream.WriteBuffer(image_->bits, static_cast<int64_t>(image_->ImageBytes()));
}

TColor TBitmap::TransparentColor() const {
    // An explicit colour is returned as set; an empty bitmap returns clDefault.
    if (transparentColor_ != clDefault || !image_) return transparentColor_;
    // The bottom-left pixel, read back through a 1 x 1 picture of 32 bits.
    auto probe = CreateDib(InfoFor(TPixelFormat::pf32bit, 1, 1));
    // Copying through a 32-bit probe gives a plain blue, green, red triple whatever the format,
    // palette or masks.
    GdiFlush();
    MemoryDc dc;
    dc.Select(probe->handle);
    StretchDIBits(dc.Get(), 0, 0, 1, 1, 0, 0, 1, 1, image_->bits, image_->Info(), DIB_RGB_COLORS, SRCCOPY);
    GdiFlush();
    const uint8_t* p = probe->bits;
    return static_cast<TColor>(RGB(p[2], p[1], p[0]));
}

void TBitmap::Draw(TCanvas& canvas, const RECT& rect) const {
    if (!image_) return;
    GdiFlush();
    // BareHandle leaves the canvas's font, pen and brush unselected, since a picture needs none of
    // them.
    HDC dc = canvas.BareHandle();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // BLACKONWHITE merges the dropped rows when shrinking; COLORONCOLOR discards them, which suits
    // colour pictures.
    if (GetStretchBltMode(dc) == BLACKONWHITE) SetStretchBltMode(dc, COLORONCOLOR);
    if (!Transparent()) {
        StretchDIBits(dc, rect.left, rect.top, w, h, 0, 0, image_->width, image_->height, image_->bits,
                      image_->Info(), DIB_RGB_COLORS, SRCCOPY);
        return;
    }
    // The pixels may be selected into another bitmap's context: blend from a copy.
    auto copy = CreateDib(InfoFor(TPixelFormat::pf32bit, image_->width, image_->height));
    // The copy also gives TransparentBlt a 32-bit source whatever the original format.
    CopyPixels(*image_, *copy);
    MemoryDc source;
    source.Select(copy->handle);
    TransparentBlt(dc, rect.left, rect.top, w, h, source.Get(), 0, 0, image_->width, image_->height,
                   ColorToRGB(TransparentColor()));
}

// --------------------------------------------------------------------- icon

struct TIcon::Data {
    // bytes keeps the whole file so saving writes every image back. icon is made from one chosen
    // image. Copies share this data through shared_ptr and never change it after loading.
    std::vector<uint8_t> bytes;
    HICON icon = nullptr;
    int width = 0, height = 0;
    ~Data() {
        if (icon != nullptr) DestroyIcon(icon);
    }
};

TIcon::TIcon() = default;
TIcon::~TIcon() = default;

int TIcon::Width() const { return data_ ? data_->width : 0; }
int TIcon::Height() const { return data_ ? data_->height : 0; }
HICON TIcon::Handle() const { return data_ ? data_->icon : nullptr; }

// Shares the loaded data; nothing is copied.
void TIcon::Assign(const TPersistent* source) {
    if (const auto* other = dynamic_cast<const TIcon*>(source)) {
        data_ = other->data_;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
    auto copy = std::make_unique<TIcon>();
    copy->Assign(this);
    return copy;
}

void TIcon::LoadFromStream(TStream& stream) {
    auto data = std::make_shared<Data>();
    data->bytes = ReadRest(stream);
    const auto& b = data->bytes;
    auto invalid = [] { throw EInvalidGraphic("Icon image is not valid"); };
    // The file must start with a reserved 0 and type 1, followed by a count and 16-byte directory
    // entries.
    if (b.size() < 6 || Read<uint16_t>(b, 0) != 0 || Read<uint16_t>(b, 2) != 1) invalid();
    const size_t count = Read<uint16_t>(b, 4);
    if (count == 0 || 6 + count * 16 > b.size()) invalid();
    // The largest image, the deepest of equal size.
    size_t best = count;
    // The largest area wins, and equal areas go to the greater depth: a 32 x 32 at 32 bits beats a
    // 32 x 32 at 8 bits, and a 48 x 48 beats both. On a full tie the earlier entry stays.
    int bestArea = -1, bestDepth = -1;
    for (size_t i = 0; i < count; ++i) {
        const size_t e = 6 + i * 16;
        // A stored 0 means 256 pixels.
        const int w = b[e] == 0 ? 256 : b[e], h = b[e + 1] == 0 ? 256 : b[e + 1];
        const int depth = Read<uint16_t>(b, e + 6);
        const uint64_t size = Read<uint32_t>(b, e + 8), offset = Read<uint32_t>(b, e + 12);
        // Every entry's data must lie inside the file, not only the chosen one.
        if (size == 0 || offset + size > b.size()) invalid();
        if (w * h > bestArea || (w * h == bestArea && depth > bestDepth)) {
            best = i;
            bestArea = w * h;
            bestDepth = depth;
        }
    }
    const size_t e = 6 + best * 16;
    data->width = b[e] == 0 ? 256 : b[e];
    data->height = b[e + 1] == 0 ? 256 : b[e + 1];
    // 0x00030000 is the format version CreateIconFromResourceEx expects for icon data.
    data->icon = CreateIconFromResourceEx(const_cast<uint8_t*>(b.data()) + Read<uint32_t>(b, e + 12),
                                          Read<uint32_t>(b, e + 8), TRUE, 0x00030000, data->width, data->height,
                                          LR_DEFAULTCOLOR);
    if (data->icon == nullptr) invalid();
    // The old icon is replaced only once the new one has been made.
    data_ = std::move(data);
    Changed();
}

void TIcon::SaveToStream(TStream& stream) const {
    // Writes the original file bytes, so every image in it is kept.
    if (data_) stream.WriteBuffer(data_->bytes.data(), static_cast<int64_t>(data_->bytes.size()));
}

// The icon is stretched to the rectangle.
void TIcon::Draw(TCanvas& canvas, const RECT& rect) const {
    if (!data_) return;
    DrawIconEx(canvas.BareHandle(), rect.left, rect.top, data_->icon, rect.right - rect.left, rect.bottom - rect.top, 0,
               nullptr, DI_NORMAL);
}

// ----------------------------------------------------------------- metafile

struct TMetafile::Data {
    // handle is owned and freed with the data. width and height are in screen pixels.
    HENHMETAFILE handle = nullptr;
    int width = 0, height = 0;
    ~Data() {
        if (handle != nullptr) DeleteEnhMetaFile(handle);
    }
};

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

int TMetafile::Width() const { return data_ ? data_->width : 0; }
int TMetafile::Height() const { return data_ ? data_->height : 0; }
HENHMETAFILE TMetafile::Handle() const { return data_ ? data_->handle : nullptr; }

void TMetafile::Assign(const TPersistent* source) {
    if (const auto* other = dynamic_cast<const TMetafile*>(source)) {
        data_ = other->data_;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

std::unique_ptr<TGraphic> TMetafile::Clone() const {
    auto copy = std::make_unique<TMetafile>();
    copy->Assign(this);
    return copy;
}

namespace {

[[noreturn]] void InvalidMetafile() { throw EInvalidGraphic("Metafile is not valid"); }

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeader = 22;

// Needs an EMR_HEADER record first and the enhanced signature at offset 40.
bool IsEnhanced(const std::vector<uint8_t>& b) {
    return b.size() >= sizeof(ENHMETAHEADER) && Read<uint32_t>(b, 0) == EMR_HEADER &&
           Read<uint32_t>(b, 40) == ENHMETA_SIGNATURE;
}

// Type 1 or 2, a header of 9 words (18 bytes), and version 0x100 or 0x300.
bool IsPlainWindowsMetafile(const uint8_t* p, size_t size) {
    if (size < 18) return false;
    uint16_t type, headerWords, version;
    std::memcpy(&type, p, 2);
    std::memcpy(&headerWords, p + 2, 2);
    std::memcpy(&version, p + 4, 2);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x100 || version == 0x300);
}

// Every record lies inside the file and the last one read is the end record:
// the system takes records cut short or run together as they come and draws
// what it can, so a damaged file would pass for a picture.
bool EnhancedRecordsWhole(const std::vector<uint8_t>& b) {
    // Records are at least 8 bytes, 4-byte aligned, and must fit in what is left of the file.
    for (size_t at = 0; at + 8 <= b.size();) {
        const uint32_t type = Read<uint32_t>(b, at), size = Read<uint32_t>(b, at + 4);
        if (size < 8 || size % 4 != 0 || size > b.size() - at) return false;
        if (type == EMR_EOF) return true;
        at += size;
    }
    // Running out of records before an end record fails.
    return false;
}

bool WindowsRecordsWhole(const uint8_t* p, size_t size) {
    constexpr size_t kHeader = 18;
    // Records start after the 18-byte header. Each gives its size in 16-bit words and then a
    // function number, so the smallest record, 3 words, is 6 bytes.
    for (size_t at = kHeader; at + 6 <= size;) {
        uint32_t words;
        uint16_t function;
        std::memcpy(&words, p + at, 4);
        std::memcpy(&function, p + at + 4, 2);
        if (words < 3 || words > (size - at) / 2) return false;
        if (function == 0) return true;  // the end record
        at += static_cast<size_t>(words) * 2;
    }
    return false;
}

}  // namespace

// Accepts enhanced metafiles, Windows metafiles with the 22-byte placeable header, and plain
// Windows metafiles. Each one is checked record by record before the system converts it to an
// enhanced handle.
void TMetafile::LoadFromStream(TStream& stream) {
    std::vector<uint8_t> b = ReadRest(stream);
    auto data = std::make_shared<Data>();
    const int dpi = ScreenPixelsPerInch();
    if (IsEnhanced(b)) {
        if (!EnhancedRecordsWhole(b)) InvalidMetafile();
        data->handle = SetEnhMetaFileBits(static_cast<UINT>(b.size()), b.data());
    } else if (b.size() > kPlaceableHeader && Read<uint32_t>(b, 0) == kPlaceableKey) {
        uint16_t checksum = 0;
        // The checksum is the XOR of the first ten words and must equal the word at offset 20.
        for (size_t i = 0; i < 10; ++i) checksum ^= Read<uint16_t>(b, i * 2);
        const auto left = Read<int16_t>(b, 6), top = Read<int16_t>(b, 8);
        const auto right = Read<int16_t>(b, 10), bottom = Read<int16_t>(b, 12);
        const int inch = Read<uint16_t>(b, 14);
        if (checksum != Read<uint16_t>(b, 20) || inch == 0 || right <= left || bottom <= top ||
            !IsPlainWindowsMetafile(b.data() + kPlaceableHeader, b.size() - kPlaceableHeader) ||
            !WindowsRecordsWhole(b.data() + kPlaceableHeader, b.size() - kPlaceableHeader))
            InvalidMetafile();
        // The size is given in hundredths of a millimetre: 2880 units at 1440 per inch is 2
        // inches, which is 5080.
        METAFILEPICT pict{MM_ANISOTROPIC, MulDiv(right - left, 2540, inch), MulDiv(bottom - top, 2540, inch), nullptr};
        data->handle = SetWinMetaFileBits(static_cast<UINT>(b.size() - kPlaceableHeader), b.data() + kPlaceableHeader,
                                          nullptr, &pict);
        // The same 2880 units at 1440 per inch come to 192 pixels at 96 dpi.
        data->width = MulDiv(right - left, dpi, inch);
        data->height = MulDiv(bottom - top, dpi, inch);
    } else if (IsPlainWindowsMetafile(b.data(), b.size())) {
        if (!WindowsRecordsWhole(b.data(), b.size())) InvalidMetafile();
        // No size is given here, so the system picks the picture's extent itself.
        data->handle = SetWinMetaFileBits(static_cast<UINT>(b.size()), b.data(), nullptr, nullptr);
    } else {
        InvalidMetafile();
    }
    if (data->handle == nullptr) InvalidMetafile();
    if (data->width == 0) {
        // The frame is kept in hundredths of a millimetre.
        ENHMETAHEADER header{};
        // Used when no placeable header gave a size: a frame 2540 wide is one inch, which is 96
        // pixels at 96 dpi.
        if (GetEnhMetaFileHeader(data->handle, sizeof(header), &header) == 0) InvalidMetafile();
        data->width = MulDiv(header.rclFrame.right - header.rclFrame.left, dpi, 2540);
        data->height = MulDiv(header.rclFrame.bottom - header.rclFrame.top, dpi, 2540);
    }
    // On any throw the new data is freed by its destructor and the old picture stays.
    data_ = std::move(data);
    Changed();
}

void TMetafile::SaveToStream(TStream& stream) const {
    if (!data_) return;
    // The size is asked for first. The output is always an enhanced metafile, even when a Windows
    // metafile was loaded.
    UINT size = GetEnhMetaFileBits(data_->handle, 0, nullptr);
    std::vector<uint8_t> bytes(size);
    GetEnhMetaFileBits(data_->handle, size, bytes.data());
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TMetafile::Draw(TCanvas& canvas, const RECT& rect) const {
    // Uses Handle(), so the canvas's objects are selected; the picture is stretched to the
    // rectangle.
    if (data_) PlayEnhMetaFile(canvas.Handle(), data_->handle, &rect);
}

// ------------------------------------------------------------------ picture

std::unique_ptr<TGraphic> GraphicForExtension(const std::string& extension) {
    // The match ignores case, and the leading dot is optional. An unknown extension gives null.
    std::string ext = LowerCase(extension);
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    if (ext == "jpg" || ext == "jpeg") return std::make_unique<TJPEGImage>();
    if (ext == "gif") return std::make_unique<TGIFImage>();
    if (ext == "png") return std::make_unique<TPNGObject>();
    if (ext == "bmp") return std::make_unique<TBitmap>();
    if (ext == "ico") return std::make_unique<TIcon>();
    if (ext == "emf" || ext == "wmf") return std::make_unique<TMetafile>();
    return nullptr;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

void TPicture::Assign(const TPersistent* source) {
    // Null clears the picture, a picture or graphic is cloned, and assigning a picture to itself
    // does nothing.
    if (source == nullptr) {
        SetGraphic(nullptr);
    } else if (const auto* picture = dynamic_cast<const TPicture*>(source)) {
        if (picture != this) SetGraphic(picture->Graphic());
    } else if (const auto* graphic = dynamic_cast<const TGraphic*>(source)) {
        SetGraphic(graphic);
    } else {
        TPersistent::Assign(source);
    }
}

void TPicture::SetGraphic(const TGraphic* graphic) {
    // A cloned bitmap shares its pixels until either one writes.
    graphic_ = graphic != nullptr ? graphic->Clone() : nullptr;
    Changed();
}

TBitmap* TPicture::Bitmap() {
    // Any graphic that is not a bitmap is discarded and replaced by an empty bitmap.
    if (dynamic_cast<TBitmap*>(graphic_.get()) == nullptr) {
        graphic_ = std::make_unique<TBitmap>();
        Changed();
    }
    return static_cast<TBitmap*>(graphic_.get());
}

void TPicture::LoadFromFile(const std::string& fileName) {
    // The extension counts only when its dot comes after the last slash, backslash or drive colon.
    // In "a.b\\photo" there is none and loading throws; "x.PNG" picks the PNG class.
    size_t slash = fileName.find_last_of("\\/:");
    size_t dot = fileName.find_last_of('.');
    std::string ext = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? fileName.substr(dot)
                                                                                              : std::string();
    std::unique_ptr<TGraphic> graphic = GraphicForExtension(ext);
    if (!graphic) throw EInvalidGraphic(FormatMessage1("Unknown picture file extension (%s)", ext));
    // The current graphic is replaced only after the file has loaded.
    graphic->LoadFromFile(fileName);
    graphic_ = std::move(graphic);
    Changed();
}

void TPicture::SaveToFile(const std::string& fileName) const {
    // Writes in the graphic's own format whatever the file extension; with no graphic, nothing is
    // written.
    if (graphic_) graphic_->SaveToFile(fileName);
}

}  // namespace pellix
