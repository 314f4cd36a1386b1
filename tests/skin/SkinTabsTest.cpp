// Tab controls, headers and tab sets drawn from the test skin. The strip's
// geometry is checked against the rectangles measured under Wine; the
// windows are read back pixel by pixel at points the test works out from
// the rectangles the controls report: tab frames (focused frame 2, others
// frame 1), their rows turned the right way for each side, text colours,
// the page border, the scroll arrows; header items with their text where
// the test measures it; tab-set widths and the fit test.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <optional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "framework/Forms.h"
#include "framework/TabControls.h"
#include "framework/Tabs.h"
#include "skin/ImgUtil.h"
#include "skin/SkinTabs.h"
#include "skin/SkinUpDown.h"
#include "tests/harness/Await.h"
#include "tests/harness/Input.h"
#include "tests/harness/Pump.h"
#include "tests/skin/SkinControlFixture.h"

namespace pellix {
namespace {

using testskin::TElement;
using testskin::TPiece;
using test::TColour;
using test::TWindowPixels;

constexpr TColour kIconColour{0x0000FF};  // red

// Pixel (x, y) of frame `frame` of an element painted as nine parts over a
// width x height rectangle.
TColour NinePart(TElement element, int frame, int width, int height, int x, int y, int variant = 0) {
    // Asks testskin::PieceAt which of the nine parts (x, y) falls in, given the element's margins
    // and the painted size, then takes the colour test::Piece gives for that part in that frame;
    // variant picks the test skin's variant and is 0 unless given.
    return test::Piece(element, frame, testskin::PieceAt(testskin::Layout(element).Margins, width, height, x, y),
                       variant);
}

// The box that holds every pixel of area differing from what background
// gives for it; empty (left > right) when none does.
struct Ink {
    // The bounds start inverted so that the first differing pixel sets all four at once; they are
    // inclusive, so a single pixel at (3, 5) gives left = right = 3 and top = bottom = 5, while no
    // pixel at all leaves left at INT_MAX above right at INT_MIN.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool Empty() const { return left > right; }
};

// Differs is any callable taking (x, y) in box coordinates and returning whether that pixel counts
// as ink; every pixel is asked once, row by row, so a 90 x 22 item costs 1980 calls.
template <class Differs>
Ink InkIn(int width, int height, Differs differs) {
    // Stays Empty when differs never returns true, which callers treat as no ink.
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (differs(x, y)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// Where text drawn centred into extent lands inside a width x height box,
// rendered here with font.
Ink ReferenceInk(HFONT font, const std::string& text, const RECT& extent, int width, int height) {
    // Black text on an opaque white 32-bit bitmap with a transparent background, so every pixel
    // that is not white afterwards belongs to the text.
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    bitmap.SetSize(width, height);
    HDC dc = bitmap.Canvas()->BareHandle();
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT r = extent;
    // Same flags as TextSize measures with, minus DT_CALCRECT, so the reference glyphs match the
    // size the test computed the extent from.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_SINGLELINE | DT_EXPANDTABS);
    SelectObject(dc, old);
    // Pending GDI drawing must reach the bitmap before its pixels are read.
    GdiFlush();
    // The alpha byte is masked off, so only the colour decides whether a pixel is white.
    return InkIn(width, height, [&](int x, int y) { return (bitmap.Canvas()->Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; });
}

// DT_CALCRECT grows the empty rectangle to the single line's size instead of drawing, so the
// screen DC is only measured; the font is put back before the DC is released.
SIZE TextSize(HFONT font, const std::string& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// ============================================================== header

TEST(HeaderAlign, FormatValuesMapToTheRoutinesNumbering) {
    // The three justify flags map one to one; the checks below show that a value with both the
    // right and centre bits maps to Left, and that only the low byte of the format is read.
    EXPECT_EQ(HeaderItemAlign(HDF_LEFT | HDF_STRING), TIconTextAlign::Left);
    EXPECT_EQ(HeaderItemAlign(HDF_RIGHT | HDF_STRING), TIconTextAlign::Right);
    EXPECT_EQ(HeaderItemAlign(HDF_CENTER | HDF_STRING | HDF_IMAGE), TIconTextAlign::Centre);
    EXPECT_EQ(HeaderItemAlign(3), TIconTextAlign::Left);
    EXPECT_EQ(HeaderItemAlign(0x101), TIconTextAlign::Right) << "the low byte counts";
}

// Each test gets a shown form holding a native header 400 x 22 at (10, 10) in 12-pixel Tahoma,
// with an image list of one icon, and the test skin loaded into skinData.
class HeaderSkinTest : public testing::Test {
protected:
    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->SetBounds(40, 40, 460, 200);
        form->Show();
        test::LoadTestSkin(*skinData);
        host = std::make_unique<test::TSkinTestHost>();
        font.SetName("Tahoma");
        font.SetHeight(-12);
        EnsureCommonControls();
        // A bare common-control header, so the skin is attached to its window handle rather than
        // to a framework control.
        header = CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | WS_VISIBLE | HDS_HORZ, 10, 10, 400, 22, form->Handle(),
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(header, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), TRUE);
        // One 16 x 16 image, index 0, filled solid with kIconColour so the test can find the icon
        // by colour.
        images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
        TBitmap icon;
        icon.SetPixelFormat(TPixelFormat::pf32bit);
        icon.SetSize(16, 16);
        icon.Canvas()->Brush()->SetColor(static_cast<TColor>(kIconColour.Value));
        icon.Canvas()->FillRect({0, 0, 16, 16});
        ImageList_Add(images, icon.Handle(), nullptr);
        SendMessageA(header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    }
    // The host goes first since it keeps the skins attached to the header; pumping at the end lets
    // the destroy messages run before the next test.
    void TearDown() override {
        host.reset();
        if (IsWindow(header)) DestroyWindow(header);
        ImageList_Destroy(images);
        form.reset();
        test::PumpMessages();
    }

    // Appends at the current item count, so items take indexes in the order they are added; empty
    // text sets neither HDI_TEXT nor HDF_STRING, and a negative image leaves out HDI_IMAGE.
    void AddItem(const std::string& text, int width, int format, int image = -1) {
        HDITEMA item{};
        // The mask is built from the arguments, so only the fields actually given are read by the
        // header.
        item.mask = HDI_WIDTH | HDI_FORMAT | (text.empty() ? 0 : HDI_TEXT) | (image >= 0 ? HDI_IMAGE : 0);
        item.cxy = width;
        item.fmt = format | (text.empty() ? 0 : HDF_STRING);
        // Points into text, which outlives the synchronous SendMessageA below.
        item.pszText = const_cast<char*>(text.c_str());
        item.iImage = image;
        const auto index = SendMessageA(header, HDM_GETITEMCOUNT, 0, 0);
        SendMessageA(header, HDM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }

    // Attaches a new TSkinHeader to the window, then erases and paints synchronously and pumps, so
    // pixels read afterwards show the skin's drawing.
    TSkinHeader* Skin() {
        auto* skin = new TSkinHeader(host.get());
        skin->AttachHandle(header, skinData.get(), &host->ControlCanvas);
        RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        test::PumpMessages();
        return skin;
    }

    // HDM_GETITEMRECT gives the item in header client coordinates; the rectangle stays all zero if
    // the message fails.
    RECT ItemRect(int index) const {
        RECT r{};
        SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }

    // The ink of an item: pixels that are not the item's own Headerbar frame.
    Ink ItemInk(const TWindowPixels& pixels, const RECT& item) const {
        // Coordinates are local to the item, and the frame is stretched over the item's own w x h,
        // so text and icon pixels are what differ.
        const int w = item.right - item.left, h = item.bottom - item.top;
        return InkIn(w, h, [&](int x, int y) {
            return !(pixels.At(item.left + x, item.top + y) == NinePart(TElement::Headerbar, 1, w, h, x, y));
        });
    }

    std::unique_ptr<TForm, ComponentFree> form;
    std::unique_ptr<TSkinData, ComponentFree> skinData{new TSkinData(nullptr)};
    std::unique_ptr<test::TSkinTestHost> host;
    TFont font;
    HWND header = nullptr;
    HIMAGELIST images = nullptr;
};

// Covers each alignment, an item with an icon and no text, and one with both icon and text, then
// the area right of the last item.
TEST_F(HeaderSkinTest, ItemsShowTheirFrameTextWhereAlignedAndTheFillerTheRest) {
    struct Item {
        std::string text;
        int width, format, image;
        TIconTextAlign align;
    };
    const std::vector<Item> items = {
        {"Left", 90, HDF_LEFT, -1, TIconTextAlign::Left},
        {"Right", 90, HDF_RIGHT, -1, TIconTextAlign::Right},
        {"Centre", 90, HDF_CENTER, -1, TIconTextAlign::Centre},
        {"", 40, HDF_LEFT | HDF_IMAGE, 0, TIconTextAlign::Left},  // an icon alone
        {"Icon", 70, HDF_LEFT | HDF_IMAGE, 0, TIconTextAlign::Left},
    };
    // Added in order, so item i in the header is items[i].
    for (const Item& item : items) AddItem(item.text, item.width, item.format, item.image);
    Skin();
    // One snapshot of the painted header, read for every item below.
    const TWindowPixels pixels(header);

    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        SCOPED_TRACE(item.text.empty() ? std::string("icon alone") : item.text);
        const RECT r = ItemRect(static_cast<int>(i));
        const int w = r.right - r.left, h = r.bottom - r.top;
        const Ink ink = ItemInk(pixels, r);
        // An item without text must show only its frame even though HDF_IMAGE and an image are
        // set.
        if (item.text.empty()) {
            EXPECT_TRUE(ink.Empty()) << "the bare frame, not even the icon";
            continue;
        }
        // Left items start 2 pixels in; centred ones split what the icon and text leave; right
        // ones end 2 pixels from the edge. For a 90-wide right item with 30-pixel text, x = 90 - 0
        // - 30 - 2 = 58, and the text extent runs from 59 to 89.
        const int iconWidth = item.image >= 0 ? 16 : 0;
        const SIZE text = TextSize(font.Handle(), item.text);
        int x = 2;
        if (item.align == TIconTextAlign::Centre) x = (w - iconWidth - text.cx) / 2;
        if (item.align == TIconTextAlign::Right) x = w - iconWidth - text.cx - 2;
        // For a 22-pixel item and a 14-pixel line, top = (22 - 14) / 2 = 4.
        const int top = (h - text.cy) / 2;
        // The text starts one pixel after the icon, or one pixel after x when there is no icon.
        const RECT extent{x + iconWidth + 1, top, x + iconWidth + 1 + text.cx, top + text.cy};
        // The same text in the same font drawn into a blank box the item's size; its ink is the
        // exact box the skin's text must fill.
        const Ink want = ReferenceInk(font.Handle(), item.text, extent, w, h);
        ASSERT_FALSE(want.Empty());
        if (item.image >= 0) {
            // The icon, then the text.
            const int iconTop = (h - 16) / 2;
            // The icon's top-left and bottom-right pixels, vertically centred, pin down where the
            // 16 x 16 image was drawn.
            EXPECT_EQ(pixels.At(r.left + x, r.top + iconTop), kIconColour);
            EXPECT_EQ(pixels.At(r.left + x + 15, r.top + iconTop + 15), kIconColour);
            EXPECT_EQ(ink.left, x);
            // Only pixels right of the icon's 16 columns count here, so the icon cannot widen the
            // text's box; only its left and right are compared.
            const Ink text = InkIn(w, h, [&](int px, int py) {
                const TColour c = pixels.At(r.left + px, r.top + py);
                return px >= x + 16 && !(c == NinePart(TElement::Headerbar, 1, w, h, px, py));
            });
            EXPECT_EQ(text.left, want.left);
            EXPECT_EQ(text.right, want.right);
        } else {
            EXPECT_EQ(ink.left, want.left);
            EXPECT_EQ(ink.right, want.right);
            EXPECT_EQ(ink.top, want.top);
            EXPECT_EQ(ink.bottom, want.bottom);
        }
    }

    // Right of the last item: frame 1 over what is left.
    const RECT last = ItemRect(static_cast<int>(items.size()) - 1);
    // The filler runs from the last item's right edge to the window's edge and is compared with
    // frame 1 stretched over that width and the full height, using coordinates counted from the
    // filler's left.
    const int fillerWidth = pixels.Width() - last.right;
    ASSERT_GT(fillerWidth, 0);
    int wrong = 0;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < fillerWidth; ++x)
            wrong += !(pixels.At(last.right + x, y) == NinePart(TElement::Headerbar, 1, fillerWidth, pixels.Height(), x, y));
    EXPECT_EQ(wrong, 0);
}

// Two 300-wide items overflow the 400-wide header, and a zero-width item placed between them in
// the display order is drawn after both.
TEST_F(HeaderSkinTest, NarrowerThanItsColumnsShowsNoFillerAndEmptyItemsNoFrame) {
    AddItem("Wide", 300, HDF_LEFT);
    AddItem("Wider", 300, HDF_LEFT);
    AddItem("", 0, HDF_LEFT);  // a column of no width
    // Shown between the two, but drawn after both: a frame of its own would show.
    int order[] = {0, 2, 1};
    // The order array holds item indexes by display position; the message returns nonzero on
    // success.
    ASSERT_TRUE(SendMessageA(header, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
    Skin();
    const TWindowPixels pixels(header);
    // These are item indexes, not display positions, so item 2 is the one shown in the middle.
    const RECT wide = ItemRect(0), empty = ItemRect(2), wider = ItemRect(1);
    // The zero-width item and Wider both start where Wide ends, which is what the display order
    // should produce.
    ASSERT_EQ(empty.left, wide.right);
    ASSERT_EQ(empty.right, empty.left) << "no width";
    ASSERT_EQ(wider.left, wide.right);
    // The second wide item reaches past the window: its own frame, cut off.
    ASSERT_GT(wider.right, pixels.Width());
    const int h = wider.bottom - wider.top;
    // The top and bottom rows, which no text reaches, are the two items'
    // frames and nothing else.
    int wrong = 0;
    // Only the top and bottom rows are read; each x belongs to Wide or to Wider, so a filler or a
    // frame for the empty item would show up as a mismatch. x is taken relative to its item so the
    // image lies over the whole item even where it is cut off.
    for (int y : {0, h - 1})
        for (int x = 0; x < pixels.Width(); ++x) {
            const RECT& item = x < wide.right ? wide : wider;
            const int w = item.right - item.left;
            wrong += !(pixels.At(x, y) == NinePart(TElement::Headerbar, 1, w, h, x - item.left, y));
        }
    EXPECT_EQ(wrong, 0);
    const int w = wider.right - wider.left;
    // The window's last column, measured in Wider's frame; with Wider starting at 300 in a
    // 400-wide window this is column 99 of 300, inside the middle part rather than a right border.
    const int x = pixels.Width() - 1 - wider.left;
    EXPECT_EQ(pixels.At(pixels.Width() - 1, h / 2), NinePart(TElement::Headerbar, 1, w, h, x, h / 2));
}

// While Headerbar is in the skin, erasing is swallowed; once the skin lacks it, WM_ERASEBKGND goes
// on to the header.
TEST_F(HeaderSkinTest, EraseIsKeptWhileTheSkinPaintsAndPassedWithoutHeaderbar) {
    AddItem("One", 100, HDF_LEFT);
    TSkinHeader* skin = Skin();
    EXPECT_EQ(host->ControlSkins, std::vector<TSkinControl*>{skin}) << "a header skin lists itself";
    HDC memory = CreateCompatibleDC(nullptr);
    // A memory DC stands in for the paint DC, so nothing reaches the window.
    TMessage erase{WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0, 0};
    // False means the skin keeps the message, and Result 1 reports the background as erased.
    EXPECT_FALSE(skin->BeforeMessage(erase));
    EXPECT_EQ(erase.Result, 1);

    // Reloaded into the same skinData the skin already holds, without reattaching, so the skin
    // sees the new skin through the shared data.
    testskin::TTestSkinOptions options;
    options.Omit = {TElement::Headerbar};
    test::LoadTestSkin(*skinData, options);
    TMessage again{WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0, 0};
    EXPECT_TRUE(skin->BeforeMessage(again));
    DeleteDC(memory);
    // Nothing of the old skin is drawn: the header paints itself.
    RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const TWindowPixels pixels(header);
    // The colour at the middle of a 100 x 22 Headerbar frame must appear nowhere in the window.
    EXPECT_EQ(pixels.Count(NinePart(TElement::Headerbar, 1, 100, 22, 50, 10), {0, 0, pixels.Width(), pixels.Height()}), 0);
}

// ========================================================= tab geometry

TEST(TabGeometry, SideComesFromTheVerticalAndBottomStyles) {
    // The vertical bit chooses left or right by TCS_RIGHT; otherwise TCS_BOTTOM chooses bottom,
    // and TCS_MULTILINE does not affect the side.
    EXPECT_EQ(TabSideOf(0), TTabSide::Top);
    EXPECT_EQ(TabSideOf(TCS_BOTTOM | TCS_MULTILINE), TTabSide::Bottom);
    EXPECT_EQ(TabSideOf(TCS_VERTICAL | TCS_MULTILINE), TTabSide::Left);
    EXPECT_EQ(TabSideOf(TCS_VERTICAL | TCS_RIGHT), TTabSide::Right);
}

TEST(TabGeometry, StripAndTabsOfA300By200ControlOnEachSide) {
    // Page areas and first tabs as Wine reports them for four tabs.
    struct Case {
        TTabSide side;
        RECT adjusted, item;
        RECT display, strip;
        SIZE buffer;
        RECT inBuffer;
    };
    const RECT rect{0, 0, 300, 200};
    const Case cases[] = {
        {TTabSide::Top, {4, 25, 296, 196}, {2, 2, 56, 23}, {0, 22, 300, 200}, {0, 0, 300, 22}, {300, 22}, {2, 3, 56, 24}},
        {TTabSide::Bottom, {4, 4, 296, 175}, {2, 177, 56, 198}, {0, 0, 300, 178}, {0, 178, 300, 200}, {300, 22},
         {2, -2, 56, 19}},
        {TTabSide::Left, {46, 4, 296, 196}, {23, 2, 44, 95}, {43, 0, 300, 200}, {0, 0, 43, 200}, {200, 43},
         {105, 23, 198, 44}},
        {TTabSide::Right, {4, 4, 254, 196}, {256, 2, 277, 95}, {0, 0, 257, 200}, {257, 0, 300, 200}, {200, 43},
         {1, 23, 94, 44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        const TTabStripLayout layout = LayoutTabStrip(rect, c.adjusted, c.side);
        EXPECT_TRUE(EqualRect(&layout.Display, &c.display));
        EXPECT_TRUE(EqualRect(&layout.Strip, &c.strip));
        EXPECT_EQ(layout.Buffer.cx, c.buffer.cx);
        EXPECT_EQ(layout.Buffer.cy, c.buffer.cy);
        const RECT moved = TabRectInBuffer(c.item, c.side, layout, rect);
        EXPECT_TRUE(EqualRect(&moved, &c.inBuffer));
    }
    // A strip with no room makes no buffer.
    const TTabStripLayout none = LayoutTabStrip(rect, {4, -6, 296, 196}, TTabSide::Top);
    // A page area starting above the control leaves the top strip no height, so the buffer has no
    // rows.
    EXPECT_LE(none.Buffer.cy, 0);
}

TEST(TabGeometry, FlippedTabsSwapTheirMarginsAndTheBorderTurnsItsWidths) {
    // Written as left, top, right, bottom; only Bottom exchanges its top and bottom, since its tab
    // image is drawn upside down.
    const RECT margins{5, 4, 6, 3};
    for (TTabSide side : {TTabSide::Top, TTabSide::Left, TTabSide::Right}) {
        const RECT same = TabImageMargins(margins, side);
        EXPECT_TRUE(EqualRect(&same, &margins));
    }
    const RECT flipped = TabImageMargins(margins, TTabSide::Bottom), swapped{5, 3, 6, 4};
    EXPECT_TRUE(EqualRect(&flipped, &swapped));

    // The wide band lies beside the tabs.
    const std::pair<TTabSide, RECT> widths[] = {{TTabSide::Top, {4, 5, 4, 4}},
                                                {TTabSide::Bottom, {4, 4, 4, 5}},
                                                {TTabSide::Left, {5, 4, 4, 4}},
                                                {TTabSide::Right, {4, 4, 5, 4}}};
    for (const auto& [side, want] : widths) {
        const RECT got = TabBorderWidths(side);
        EXPECT_TRUE(EqualRect(&got, &want)) << static_cast<int>(side);
    }
}

// ====================================================== tab control

// A piece of the tab image upside down.
TPiece Mirrored(TPiece piece) {
    // Pieces are numbered row by row in a 3 x 3 grid; the row is reversed and the column kept, so
    // 1 (row 0, column 1) becomes 7 and the middle row stays put.
    const int index = static_cast<int>(piece), row = index / 3, column = index % 3;
    return static_cast<TPiece>((2 - row) * 3 + column);
}

// Pixel (x, y) of frame `frame` of the tab image painted over w x h, upside
// down when flipped (its margins with it).
TColour TabPixel(int frame, int w, int h, int x, int y, bool flipped, int variant = 0) {
    // For a flipped tab the margins are exchanged first so PieceAt finds the part on the turned
    // layout, then the piece is mirrored so the image's top part shows at the bottom. With Top 4
    // and Bottom 3, the flipped tab is measured with Top 3 and Bottom 4, and row h - 2 falls in
    // the bottom band and takes a top piece's colour.
    testskin::TMargins m = testskin::Layout(TElement::Tabs).Margins;
    if (flipped) std::swap(m.Top, m.Bottom);
    TPiece piece = testskin::PieceAt(m, w, h, x, y);
    if (flipped) piece = Mirrored(piece);
    return test::Piece(TElement::Tabs, frame, piece, variant);
}

// The window that carries the tabs: a bare common control, a TPageControl, or a TTabControl.
enum class TabHost { Raw, PageControl, TabControl };

struct TabCase {
    TabHost host;
    TTabSide side;
};

// Both arrays are indexed by the enum values and follow the enums' order; {PageControl, Left}
// gives "PageControlLeft".
std::string TabCaseName(const testing::TestParamInfo<TabCase>& info) {
    static const char* sides[] = {"Top", "Bottom", "Left", "Right"};
    static const char* hosts[] = {"Raw", "PageControl", "TabControl"};
    return std::string(hosts[static_cast<int>(info.param.host)]) + sides[static_cast<int>(info.param.side)];
}

// Each test gets a shown 420 x 300 form and the test skin loaded; the tab windows are made by the
// Make helpers.
class TabSkinTest : public testing::Test {
protected:
    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->SetBounds(30, 30, 420, 300);
        form->Show();
        test::LoadTestSkin(*skinData);
        host = std::make_unique<test::TSkinTestHost>();
        EnsureCommonControls();
    }
    // Only a raw control needs destroying here; framework controls are created with the form as
    // owner and go when the form is freed.
    void TearDown() override {
        host.reset();
        if (raw != nullptr && IsWindow(raw)) DestroyWindow(raw);
        form.reset();
        test::PumpMessages();
    }

    // A raw tab control of 300 x 200 with these tabs, the second selected.
    HWND MakeRaw(DWORD style, const std::vector<std::string>& tabs) {
        // Placed at (20, 20) on the form; style adds the side bits.
        raw = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 20, 20, 300, 200,
                              form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(raw, WM_SETFONT, reinterpret_cast<WPARAM>(form->Font()->Handle()), FALSE);
        for (size_t i = 0; i < tabs.size(); ++i) {
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(tabs[i].c_str());
            // Inserted at i, so tab order follows the vector.
            SendMessageA(raw, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        // With two or more tabs the second is selected, so one tab takes the focused frame and the
        // rest the normal one.
        if (tabs.size() > 1) SendMessageA(raw, TCM_SETCURSEL, 1, 0);
        return raw;
    }

    HWND MakePageControl(TTabSide side, const std::vector<std::string>& tabs) {
        pages = new TPageControl(form.get());
        // The side is cast straight to the position type, so both enums must share their
        // numbering.
        pages->SetTabPosition(static_cast<TTabPosition>(side));
        pages->SetBounds(20, 20, 300, 200);
        pages->SetParent(form.get());
        for (const std::string& caption : tabs) {
            auto* sheet = new TTabSheet(form.get());
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages);
        }
        // Activates page 1 to match the raw control's selection.
        if (tabs.size() > 1) pages->SetActivePage(pages->Pages(1));
        return pages->Handle();
    }

    // A framework tab control whose tabs are strings; one is deleted again
    // to show the window follows the list.
    HWND MakeTabControl(TTabSide side, const std::vector<std::string>& tabs) {
        auto* control = new TTabControl(form.get());
        control->SetTabPosition(static_cast<TTabPosition>(side));
        control->SetBounds(20, 20, 300, 200);
        control->SetParent(form.get());
        // A tab is added first and deleted after the real ones; the item count check proves the
        // window dropped it too.
        control->Tabs().Add("Deleted");
        for (const std::string& caption : tabs) control->Tabs().Add(caption);
        control->Tabs().Delete(0);
        EXPECT_EQ(SendMessageA(control->Handle(), TCM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(tabs.size()));
        if (tabs.size() > 1) control->SetTabIndex(1);
        return control->Handle();
    }

    // Unlike the header skin, this one is put on the host's list here, then painted.
    TSkinTab* Skin(HWND h) {
        auto* skin = new TSkinTab(host.get());
        skin->AttachHandle(h, skinData.get(), &host->ControlCanvas);
        host->ControlSkins.push_back(skin);
        Repaint(h);
        return skin;
    }

    // RDW_FRAME and RDW_ALLCHILDREN also repaint the non-client area and child windows such as
    // pages and arrows; RDW_UPDATENOW paints before returning.
    static void Repaint(HWND h) {
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        test::PumpMessages();
    }

    // The strip as the control lays it out now.
    static TTabStripLayout Layout(HWND h, TTabSide side) {
        // TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the page area; LayoutTabStrip
        // derives the strip and buffer from the two rectangles.
        RECT rect;
        GetClientRect(h, &rect);
        RECT adjusted = rect;
        SendMessageA(h, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&adjusted));
        return LayoutTabStrip(rect, adjusted, side);
    }

    // Where a point of the upright buffer lands in the window once the
    // buffer is turned for the side.
    static POINT ToWindow(POINT p, TTabSide side, const TTabStripLayout& layout) {
        const RECT& s = layout.Strip;
        switch (side) {
        // For Left, buffer x runs up from the strip's bottom: with a 200-long buffer, point (105,
        // 23) lands at window (23, 94). For Right, buffer y is reversed across the strip's width.
        // Top and Bottom are copied as they are, since a bottom tab's flip is in its images.
        case TTabSide::Left: return {s.left + p.y, s.top + layout.Buffer.cx - 1 - p.x};
        case TTabSide::Right: return {s.left + layout.Buffer.cy - 1 - p.y, s.top + p.x};
        default: return {s.left + p.x, s.top + p.y};
        }
    }

    // The variant's button face, painted where no tab lies.
    TColour Face(int variant = 0) const { return {testskin::Colours(variant).ButtonFace}; }

    // Checks one tab: the frame of its state inside and at its outer edge,
    // turned as its side wants, and text in its state's colour.
    void CheckTab(const TWindowPixels& pixels, HWND h, TTabSide side, int index, int state, int variant = 0,
                  int textVariant = -1) {
        SCOPED_TRACE(testing::Message() << "tab " << index << " state " << state);
        // The tab's window rectangle is moved into the upright buffer, sampled there, and each
        // sample is mapped back with ToWindow before reading the window.
        const TTabStripLayout layout = Layout(h, side);
        RECT client;
        GetClientRect(h, &client);
        RECT item{};
        ASSERT_TRUE(SendMessageA(h, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)));
        const RECT r = TabRectInBuffer(item, side, layout, client);
        const int w = r.right - r.left, h2 = r.bottom - r.top;
        const bool flipped = side == TTabSide::Bottom;
        const testskin::TMargins m = testskin::Layout(TElement::Tabs).Margins;
        // Inside, left of the centred text; and the outer edge's second row.
        const int x = m.Left + 1, middle = h2 / 2, outer = flipped ? h2 - 2 : 1;
        for (int y : {middle, outer}) {
            const POINT p = ToWindow({r.left + x, r.top + y}, side, layout);
            EXPECT_EQ(pixels.At(p.x, p.y), TabPixel(state, w, h2, x, y, flipped, variant))
                << "buffer point " << x << "," << y << " at window " << p.x << "," << p.y;
        }
        // The text in the colour of the state, running along the side.
        const TTestColours colours = testskin::Colours(textVariant < 0 ? variant : textVariant);
        const TColour text{state == 2 ? colours.MouseOverColour2 : colours.NormalColour2};
        // Only pixels inside the tab's window rectangle that exactly match the state's text colour
        // count.
        const Ink ink = InkIn(client.right, client.bottom, [&](int px, int py) {
            return px >= item.left && px < item.right && py >= item.top && py < item.bottom &&
                   pixels.At(px, py) == text;
        });
        ASSERT_FALSE(ink.Empty()) << "no text in " << text;
        // Ink taller than wide means the text runs down the side, which only left and right tabs
        // should show.
        const bool along = ink.bottom - ink.top > ink.right - ink.left;
        EXPECT_EQ(along, side == TTabSide::Left || side == TTabSide::Right);
    }

    // The page border's band beside the tabs shows the border image's wide
    // band, inner lines included where no page lies over them (a page
    // control's page covers the innermost two); the band across shows the
    // narrow one.
    void CheckBorder(const TWindowPixels& pixels, HWND h, TTabSide side, int inner = 4) {
        // Samples the middle of the page area: inner pixels in from the tab side, where the
        // image's top piece is expected, and the last line on the opposite side, where its bottom
        // piece is. For a Top display of {0, 22, 300, 200} these are (150, 26) and (150, 199).
        const RECT d = Layout(h, side).Display;
        const int cx = (d.left + d.right) / 2, cy = (d.top + d.bottom) / 2;
        POINT wide{}, narrow{};
        switch (side) {
        case TTabSide::Top: wide = {cx, d.top + inner}, narrow = {cx, d.bottom - 1}; break;
        case TTabSide::Bottom: wide = {cx, d.bottom - 1 - inner}, narrow = {cx, d.top}; break;
        case TTabSide::Left: wide = {d.left + inner, cy}, narrow = {d.right - 1, cy}; break;
        case TTabSide::Right: wide = {d.right - 1 - inner, cy}, narrow = {d.left, cy}; break;
        }
        EXPECT_EQ(pixels.At(wide.x, wide.y), test::Piece(TElement::TabsBorder, 1, TPiece::Top)) << "beside the tabs";
        EXPECT_EQ(pixels.At(narrow.x, narrow.y), test::Piece(TElement::TabsBorder, 1, TPiece::Bottom)) << "across";
    }

    using TTestColours = testskin::TTestColours;

    std::unique_ptr<TForm, ComponentFree> form;
    std::unique_ptr<TSkinData, ComponentFree> skinData{new TSkinData(nullptr)};
    std::unique_ptr<test::TSkinTestHost> host;
    // Set only by MakeRaw, just as pages is set only by MakePageControl.
    HWND raw = nullptr;
    TPageControl* pages = nullptr;
};

// Short captions that the test expects to fit 300 pixels without scroll arrows.
const std::vector<std::string> kFourTabs = {"First", "Second", "Third", "Fourth"};

class TabSideTest : public TabSkinTest, public testing::WithParamInterface<TabCase> {
protected:
    HWND Make(const std::vector<std::string>& tabs) {
        // Indexed by the side's value; vertical tabs are given TCS_MULTILINE with TCS_VERTICAL.
        static const DWORD styles[] = {0, TCS_BOTTOM, TCS_VERTICAL | TCS_MULTILINE, TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE};
        switch (GetParam().host) {
        case TabHost::Raw: return MakeRaw(styles[static_cast<int>(GetParam().side)], tabs);
        case TabHost::PageControl: return MakePageControl(GetParam().side, tabs);
        case TabHost::TabControl: return MakeTabControl(GetParam().side, tabs);
        }
        return nullptr;
    }
};

// Tab 1, selected by Make, has the focused frame 2, the other three frame 1, and no arrows appear.
TEST_P(TabSideTest, TabsShowTheFocusedFrameAndTheOthersTurnedForTheirSide) {
    const TTabSide side = GetParam().side;
    HWND h = Make(kFourTabs);
    TSkinTab* skin = Skin(h);
    EXPECT_EQ(skin->TabPosition, side);
    ASSERT_EQ(SendMessageA(h, TCM_GETCURFOCUS, 0, 0), 1);
    const TWindowPixels pixels(h);
    for (int i = 0; i < 4; ++i) CheckTab(pixels, h, side, i, i == 1 ? 2 : 1);
    // A page control's page covers the border's innermost two lines, so its wide band is sampled 2
    // pixels in.
    CheckBorder(pixels, h, side, GetParam().host == TabHost::PageControl ? 2 : 4);
    EXPECT_EQ(skin->UpDownSkin, nullptr) << "no arrows while the tabs fit";
}

TEST_P(TabSideTest, ControlWithoutTabsShowsAFaceColouredStripAndTheBorder) {
    const TTabSide side = GetParam().side;
    // With no tabs nothing is selected; the strip must be the face colour throughout.
    HWND h = Make({});
    Skin(h);
    const TWindowPixels pixels(h);
    const RECT strip = Layout(h, side).Strip;
    EXPECT_EQ(pixels.Count(Face(), strip), (strip.right - strip.left) * (strip.bottom - strip.top));
    CheckBorder(pixels, h, side);
}

// Every host on every side, twelve runs in all.
INSTANTIATE_TEST_SUITE_P(
    Sides, TabSideTest,
    testing::Values(TabCase{TabHost::Raw, TTabSide::Top}, TabCase{TabHost::Raw, TTabSide::Bottom},
                    TabCase{TabHost::Raw, TTabSide::Left}, TabCase{TabHost::Raw, TTabSide::Right},
                    TabCase{TabHost::PageControl, TTabSide::Top}, TabCase{TabHost::PageControl, TTabSide::Bottom},
                    TabCase{TabHost::PageControl, TTabSide::Left}, TabCase{TabHost::PageControl, TTabSide::Right},
                    TabCase{TabHost::TabControl, TTabSide::Top}, TabCase{TabHost::TabControl, TTabSide::Bottom},
                    TabCase{TabHost::TabControl, TTabSide::Left}, TabCase{TabHost::TabControl, TTabSide::Right}),
    TabCaseName);

// Reloading variant 1 and calling PrepareTabBitmaps before the repaint makes the flipped bottom
// tabs show variant 1's frames.
TEST_F(TabSkinTest, SkinChangeShowsTheNewSkinsTabsOnceTheImagesArePreparedAgain) {
    HWND h = MakeRaw(TCS_BOTTOM, kFourTabs);
    TSkinTab* skin = Skin(h);
    test::LoadTestSkin(*skinData, [] {
        testskin::TTestSkinOptions options;
        options.Variant = 1;
        return options;
    }());
    skin->PrepareTabBitmaps();
    Repaint(h);
    const TWindowPixels pixels(h);
    CheckTab(pixels, h, TTabSide::Bottom, 0, 1, 1);
    CheckTab(pixels, h, TTabSide::Bottom, 1, 2, 1);
}

// Variant 2 without TabsBorder: the tabs keep variant 0's images but take variant 2's text
// colours, and the wide band no longer shows the border image.
TEST_F(TabSkinTest, SkinWithoutABorderImageKeepsTheOldImagesAndDrawsNoBorder) {
    HWND h = MakeRaw(0, kFourTabs);
    TSkinTab* skin = Skin(h);
    testskin::TTestSkinOptions options;
    options.Variant = 2;
    options.Omit = {TElement::TabsBorder};
    test::LoadTestSkin(*skinData, options);
    skin->PrepareTabBitmaps();
    Repaint(h);
    const TWindowPixels pixels(h);
    // The first skin's tabs, in the new skin's text colours.
    CheckTab(pixels, h, TTabSide::Top, 0, 1, 0, 2);
    CheckTab(pixels, h, TTabSide::Top, 1, 2, 0, 2);
    const RECT d = Layout(h, TTabSide::Top).Display;
    EXPECT_NE(pixels.At((d.left + d.right) / 2, d.top + 4), test::Piece(TElement::TabsBorder, 1, TPiece::Top));
}

// The skin is attached only after a skin without TabsBorder is loaded, so it never has tab images;
// no strip pixel is the face colour.
TEST_F(TabSkinTest, ImagesNotPreparedDrawNothing) {
    HWND h = MakeRaw(0, kFourTabs);
    auto* skin = new TSkinTab(host.get());
    testskin::TTestSkinOptions options;
    options.Omit = {TElement::TabsBorder};  // nothing to prepare from
    test::LoadTestSkin(*skinData, options);
    skin->AttachHandle(h, skinData.get(), &host->ControlCanvas);
    host->ControlSkins.push_back(skin);
    Repaint(h);
    const TWindowPixels pixels(h);
    const RECT strip = Layout(h, TTabSide::Top).Strip;
    EXPECT_EQ(pixels.Count(Face(), strip), 0) << "the control as it paints itself";
}

// Twelve long captions overflow 300 pixels, so the control shows its arrows and the skin gives
// them a TSkinUpDown owned by the host.
TEST_F(TabSkinTest, OverflowingTabsGetSkinnedArrowsThatTheStripLeavesInView) {
    std::vector<std::string> tabs;
    for (int i = 0; i < 12; ++i) tabs.push_back("Tab number " + std::to_string(i));
    HWND h = MakeRaw(0, tabs);
    TSkinTab* skin = Skin(h);
    ASSERT_NE(skin->UpDownSkin, nullptr) << "the arrows got their skin";
    TSkinUpDown* arrowsSkin = skin->UpDownSkin;
    EXPECT_EQ(arrowsSkin->Owner(), host.get());
    HWND arrows = arrowsSkin->Handle;
    ASSERT_NE(arrows, nullptr);
    Repaint(h);

    RECT a, w;
    GetWindowRect(arrows, &a);
    GetWindowRect(h, &w);
    // Moves the arrows' rectangle to coordinates relative to the tab control's window.
    OffsetRect(&a, -w.left, -w.top);
    const TWindowPixels pixels(h);
    // The left arrow's face as the arrows' skin draws it, not the strip.
    EXPECT_EQ(pixels.At(a.left + 1, (a.top + a.bottom) / 2), test::Piece(TElement::UpDownHorz, 1, TPiece::Centre));
    CheckTab(pixels, h, TTabSide::Top, 0, 1);

    // Wide enough for every tab: the arrows hide and the strip runs over
    // their place; narrow again, the same arrows come back with their skin.
    SetWindowPos(h, nullptr, 0, 0, 1900, 200, SWP_NOMOVE | SWP_NOZORDER);
    Repaint(h);
    ASSERT_FALSE(IsWindowVisible(arrows));
    // At the arrows' old place the strip's face colour now shows.
    EXPECT_EQ(TWindowPixels(h).At(a.left + 1, 2), Face());
    SetWindowPos(h, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    Repaint(h);
    ASSERT_TRUE(IsWindowVisible(arrows));
    // Narrowed again, the same arrows' skin object is reused, not a new one.
    EXPECT_EQ(skin->UpDownSkin, arrowsSkin);
    EXPECT_EQ(TWindowPixels(h).At(a.left + 1, (a.top + a.bottom) / 2),
              test::Piece(TElement::UpDownHorz, 1, TPiece::Centre));

    // Scrolled to the last tab: those out of view come back empty and leave
    // no text behind.
    SendMessageA(h, TCM_SETCURSEL, 11, 0);
    Repaint(h);
    int firstShown = -1;
    for (int i = 0; i < 12 && firstShown < 0; ++i) {
        RECT item{};
        SendMessageA(h, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
        if (item.right > item.left) firstShown = i;
    }
    ASSERT_GT(firstShown, 0);
    RECT shown{};
    SendMessageA(h, TCM_GETITEMRECT, firstShown, reinterpret_cast<LPARAM>(&shown));
    const TWindowPixels scrolled(h);
    const testskin::TTestColours colours = testskin::Colours();
    // From the left edge to the first shown tab and down to the strip's bottom, neither text
    // colour may remain.
    const RECT before{0, 0, shown.left, Layout(h, TTabSide::Top).Strip.bottom};
    EXPECT_EQ(scrolled.Count({colours.NormalColour2}, before) + scrolled.Count({colours.MouseOverColour2}, before), 0);
    CheckTab(scrolled, h, TTabSide::Top, firstShown, 1);
}

// Only the selected page shows and fills the page area; a real click on tab 3 changes page and
// focus.
TEST_F(TabSkinTest, PageControlShowsOnlyTheActivePageOverItsPageAreaAndFollowsAClickedTab) {
    HWND h = MakePageControl(TTabSide::Top, kFourTabs);
    Skin(h);
    auto checkPages = [&](int active) {
        SCOPED_TRACE(active);
        // DisplayRect is in control client coordinates; it is mapped to the screen to compare with
        // each page's window rectangle.
        RECT area = pages->DisplayRect();
        MapWindowPoints(h, HWND_DESKTOP, reinterpret_cast<POINT*>(&area), 2);
        for (int i = 0; i < pages->PageCount(); ++i) {
            HWND page = pages->Pages(i)->Handle();
            EXPECT_EQ(IsWindowVisible(page) != FALSE, i == active) << "page " << i;
            RECT r;
            GetWindowRect(page, &r);
            if (i == active) EXPECT_TRUE(EqualRect(&r, &area)) << "the active page fills the page area";
        }
    };
    checkPages(1);

    RECT tab{};
    // Tab 3's centre in screen coordinates, where the mouse is moved before clicking.
    SendMessageA(h, TCM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&tab));
    MapWindowPoints(h, HWND_DESKTOP, reinterpret_cast<POINT*>(&tab), 2);
    // Given by this thread, the click is in its queue at once (docs/wine.md, "Input given with SendInput").
    test::SendMouseMove({(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    test::SendClicks(1);
    // The click is handled and the control repainted before anything is read.
    ASSERT_TRUE(test::AwaitInputHandled());
    EXPECT_TRUE(test::AwaitPainted(h));
    EXPECT_EQ(pages->TabIndex(), 3);
    EXPECT_EQ(pages->ActivePage(), pages->Pages(3));
    checkPages(3);
    // The skin follows the new focus.
    CheckTab(TWindowPixels(h), h, TTabSide::Top, 3, 2);
}

// ============================================================ tab set

class TabSetSkinTest : public TabSkinTest {
protected:
    // A 21-high tab set at (20, 230) with tab 1 selected; HandleNeeded creates the window so the
    // skin can attach.
    TTabSet* MakeTabSet(const std::vector<std::string>& tabs, int width) {
        auto* set = new TTabSet(form.get());
        set->SetBounds(20, 230, width, 21);
        set->SetParent(form.get());
        for (const std::string& tab : tabs) set->Tabs().Add(tab);
        set->SetTabIndex(1);
        set->HandleNeeded();
        return set;
    }

    // Attaches to the control object rather than a window handle, then paints.
    TSkinTab31* Skin31(TTabSet* set) {
        auto* skin = new TSkinTab31(host.get());
        skin->AttachControl(set, skinData.get(), false, &host->ControlCanvas);
        Repaint(set->Handle());
        return skin;
    }

    // Checks that tab `index` is drawn from x on: its flipped frame for its
    // state at the edge by the page (top) and the outer one (bottom), above
    // and below the text, and its text in its colour.
    void CheckTab31(const TWindowPixels& pixels, TTabSet* set, int index, int x, int variant = 0) {
        // The tab's width is TabWidth of its caption; rows 1 and h - 2 at its centre column are
        // compared with the flipped image for its state.
        SCOPED_TRACE(testing::Message() << "tab " << index << " from " << x);
        const int state = index == set->TabIndex() ? 2 : 1;
        const int w = set->TabWidth(set->Tabs().Get(index)), h = pixels.Height();
        for (int y : {1, h - 2})
            EXPECT_EQ(pixels.At(x + w / 2, y), TabPixel(state, w, h, w / 2, y, true, variant)) << "row " << y;
        const testskin::TTestColours colours = testskin::Colours(variant);
        const TColour text{state == 2 ? colours.MouseOverColour2 : colours.NormalColour2};
        // Any pixel of the state's text colour within the tab's columns counts as its text.
        EXPECT_GT(pixels.Count(text, {x, 0, x + w, h}), 0) << "text in " << text;
    }

    int TextWidth(TTabSet* set, const std::string& text) { return set->TabWidth(text); }
};

TEST_F(TabSetSkinTest, TabsSitSideBySideAtTheirTextWidthsWithTheSelectedOneInFrame2) {
    TTabSet* set = MakeTabSet({"One", "Two", "Three"}, 300);
    ASSERT_FALSE(set->Scroller()->Visible());
    Skin31(set);
    const TWindowPixels pixels(set->Handle());
    // The first tab starts at StartMargin and each next one at the previous one's right:
    // StartMargin, then plus TabWidth("One"), then plus TabWidth("Two").
    int x = set->StartMargin;
    for (int i = 0; i < 3; ++i) {
        CheckTab31(pixels, set, i, x);
        x += set->TabWidth(set->Tabs().Get(i));
    }
    // The face colour after the last tab and before the first.
    EXPECT_EQ(pixels.At(x + 1, 10), Face());
    EXPECT_EQ(pixels.At(set->StartMargin - 1, 10), Face());
}

TEST_F(TabSetSkinTest, TabThatDoesNotFitIsLeftOutWhileALaterShorterOneIsDrawn) {
    // The scroller shows (not every tab fits) and takes 12 pixels off the end.
    const std::string longTab = "A tab with a caption far too long for the set";
    // A slack of 2 leaves room for Two beside the scroller; -1 leaves it one pixel short.
    struct Case {
        int slack;  // room left after One and Two besides the scroller's
        bool twoDrawn;
    };
    for (const Case& c : {Case{2, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.slack);
        // A set without an owner, used only to measure the captions before the real set exists.
        auto probe = std::make_unique<TTabSet>(nullptr);
        const int one = probe->TabWidth("One"), two = probe->TabWidth("Two");
        // 5 pixels at each end plus the two widths, the scroller's room and the slack; with One at
        // 30 and Two at 28 and slack 2, width = 5 + 30 + 28 + ScrollerRoom + 5 + 2.
        const int width = 5 + one + two + TTabSet::ScrollerRoom + 5 + c.slack;
        TTabSet* set = MakeTabSet({"One", longTab, "Two"}, width);
        set->SetTabIndex(0);
        ASSERT_TRUE(set->Scroller()->Visible());
        Skin31(set);
        const TWindowPixels pixels(set->Handle());
        CheckTab31(pixels, set, 0, 5);
        if (c.twoDrawn)
            CheckTab31(pixels, set, 2, 5 + one);
        else
            EXPECT_EQ(pixels.At(5 + one + two / 2, 1), Face()) << "Two does not fit beside the scroller";
        // The skins are dropped before the set is freed, so none stays attached to a freed control
        // when the next pass builds a new set.
        host->DropControlSkins();
        TComponent::Free(set);
    }
}

TEST_F(TabSetSkinTest, ScrollerGetsAHorizontalArrowSkinAndMovesTheFirstTab) {
    // Six tabs cannot fit 140 pixels, so the scroller shows.
    TTabSet* set = MakeTabSet({"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"}, 140);
    ASSERT_TRUE(set->Scroller()->Visible());
    TSkinTab31* skin = Skin31(set);
    ASSERT_NE(skin->UpDownSkin, nullptr);
    EXPECT_EQ(skin->Scroller, set->Scroller());
    // The scroller's skin draws horizontal arrows for the scroller's own window.
    EXPECT_EQ(skin->UpDownSkin->Horizontal, 1);
    EXPECT_EQ(skin->UpDownSkin->Handle, set->Scroller()->Handle());
    EXPECT_EQ(skin->UpDownSkin->Owner(), host.get());

    // A click on the right arrow brings the second tab to the front.
    RECT r;
    GetWindowRect(set->Scroller()->Handle(), &r);
    // Down and up queued together: the arrows' repeat timer cannot tick before the release.
    test::SendMouseMove({r.right - 3, (r.top + r.bottom) / 2});
    test::SendClicks(1);
    ASSERT_TRUE(test::AwaitInputHandled());
    // One click moves the first visible tab to index 1, which is then drawn at StartMargin.
    ASSERT_EQ(set->FirstIndex(), 1);
    Repaint(set->Handle());
    CheckTab31(TWindowPixels(set->Handle()), set, 1, set->StartMargin);
}

TEST_F(TabSetSkinTest, SkinChangeShowsTheNewTabsOncePreparedAgain) {
    TTabSet* set = MakeTabSet({"One", "Two"}, 300);
    TSkinTab31* skin = Skin31(set);
    testskin::TTestSkinOptions options;
    // Variant 2 is loaded and PrepareTab31Bitmap rebuilds the image before the repaint; both tabs
    // and the face near the right end must show variant 2.
    options.Variant = 2;
    test::LoadTestSkin(*skinData, options);
    skin->PrepareTab31Bitmap();
    Repaint(set->Handle());
    const TWindowPixels pixels(set->Handle());
    CheckTab31(pixels, set, 0, set->StartMargin, 2);
    CheckTab31(pixels, set, 1, set->StartMargin + set->TabWidth("One"), 2);
    EXPECT_EQ(pixels.At(set->Width() - 2, 10), Face(2));
}

}  // namespace
}  // namespace pellix
