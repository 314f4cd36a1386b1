/*
 * Measures and paints owner-drawn menu items in the skin's style. TWinSkinForm's WM_MEASUREITEM
 * and WM_DRAWITEM handlers find the frame menu's TMenuItem by command id, or build a temporary one
 * from the HMENU. They then size it through TMenuMetrics or paint it with the skinned, flat or raw
 * drawing routine. Each paint composes the item in a bitmap of its own size: background, skin
 * element, glyph, caption and shortcut. The bitmap then goes to the target in one copy. The shared
 * AwaitingPopupSkin is handed the handle of the first menu drawn and then cleared, and
 * SetMenuOwnerDraw/ClearMenuOwnerDraw switch whole menu trees in and out of owner drawing.
 */
#include "skin/MenuItems.h"

#include <algorithm>
#include <exception>

#include "framework/ActnList.h"
#include "framework/ImgList.h"
#include "framework/Screen.h"
#include "skin/ImgUtil.h"
#include "skin/WinSkinData.h"
#include "skin/WinSkinDlg.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinMenu.h"
#include "skin/WindowsVersion.h"

namespace pellix {

// ------------------------------------------------------------------ metrics

SIZE TMenuMetrics::MeasureItem(int textWidth, UINT proposedHeight, bool separator) const {
    // A separator is always 8 high; other items get the proposed height plus 4, e.g. 15 gives 19,
    // or 23 on the Windows 95 family.
    LONG height = separator ? 8 : static_cast<LONG>(proposedHeight) + 4;
    if (Windows95Family) height += 4;
    return SIZE{textWidth + TextPadding, height};
}

// Adds the same extra 4 in height as MeasureItem on the Windows 95 family, but only to
// non-separators.
void TMenuMetrics::GrowHandlerSize(int& width, int& height, bool separator) const {
    width += HandlerPadding;
    if (Windows95Family && !separator) height += 4;
}

// A 16x16 box one pixel inside the item's top-left; a separator gets a zero-width box, so its text
// rect starts 3 pixels from the left.
RECT TMenuMetrics::GlyphBox(const RECT& item, bool separator) {
    if (separator) return RECT{0, item.top + 1, 0, item.top + 17};
    return RECT{item.left + 1, item.top + 1, item.left + 17, item.top + 17};
}

// The text runs from 3 pixels past the glyph to 1 short of the item's right edge, e.g. item left 0
// gives glyph right 17 and text left 20.
RECT TMenuMetrics::TextRect(const RECT& item, const RECT& glyph) {
    return RECT{glyph.right + 3, item.top, item.right - 1, item.bottom};
}

// Expects measured to start at the area's top, as DT_CALCRECT leaves it; area height 20 and
// measured 14 move it down 3.
RECT TMenuMetrics::CentredIn(const RECT& measured, const RECT& area) {
    RECT r = measured;
    OffsetRect(&r, 0, ((area.bottom - area.top) - (measured.bottom - measured.top)) / 2);
    return r;
}

RECT TMenuMetrics::CaptionArea(const RECT& text, int shortCutWidth) {
    RECT area = text;
    // Without a shortcut the whole text rect is caption room; otherwise the room stops ShortCutGap
    // plus the shortcut's width before the right edge.
    if (shortCutWidth > 0) area.right = text.right - ShortCutGap - shortCutWidth;
    return area;
}

// DT_RIGHT wins over DT_CENTER; a caption as wide as or wider than the area keeps its place. Area
// 20..120 and measured 20..60 give room 60: right puts it at 80..120, centre at 50..90.
RECT TMenuMetrics::AlignedIn(const RECT& measured, const RECT& area, UINT format) {
    const int room = (area.right - area.left) - (measured.right - measured.left);
    if (room <= 0) return measured;
    int shift = 0;
    if (format & DT_RIGHT) shift = room;
    else if (format & DT_CENTER) shift = room / 2;
    RECT r = measured;
    OffsetRect(&r, area.left + shift - measured.left, 0);
    return r;
}

// Runs from the caption's right to ShortCutGap short of the text's right; drawn with DT_RIGHT, the
// shortcut ends at that point.
RECT TMenuMetrics::ShortCutRect(const RECT& caption, const RECT& text) {
    return RECT{caption.right, caption.top, text.right - ShortCutGap, caption.bottom};
}

// Centres the mark in the glyph box, then one pixel right and down: glyph 1..17 and a 12-wide mark
// give x = 1 + 2 + 1 = 4.
POINT TMenuMetrics::CheckMarkOrigin(const RECT& glyph, SIZE mark) {
    return POINT{glyph.left + ((glyph.right - glyph.left) - mark.cx) / 2 + 1,
                 glyph.top + ((glyph.bottom - glyph.top) - mark.cy) / 2 + 1};
}

// Moves the item from client to window coordinates, where PaintBackground reads the popup's
// background bitmap.
RECT TMenuMetrics::BackgroundSource(const RECT& item, POINT clientOrigin) {
    RECT r = item;
    OffsetRect(&r, clientOrigin.x, clientOrigin.y);
    return r;
}

// Frame numbers are 1-based in a strip of five: 4 for selected items, 1 otherwise.
int TMenuMetrics::ItemFrame(bool selected) { return selected ? 4 : 1; }

// Pieces come from the second of five horizontal frames, bottom-aligned when the item is shorter.
// Image 100x20, item 150x8, caps 3: fw 20, sy 12, left source 20..23, right 37..40, and the middle
// 23..37 stretched over 3..147.
TSeparatorParts SeparatorParts(SIZE image, int leftWidth, int rightWidth, SIZE item) {
    const int fw = image.cx / 5;
    const int sy = item.cy < image.cy ? image.cy - item.cy : 0;
    const int bottom = image.cy;
    TSeparatorParts parts{};
    parts.Source[0] = RECT{fw, sy, fw + leftWidth, bottom};
    parts.Dest[0] = RECT{0, 0, leftWidth, item.cy};
    parts.Source[1] = RECT{2 * fw - rightWidth, sy, 2 * fw, bottom};
    parts.Dest[1] = RECT{item.cx - rightWidth, 0, item.cx, item.cy};
    parts.Source[2] = RECT{fw + leftWidth, sy, 2 * fw - rightWidth, bottom};
    parts.Dest[2] = RECT{leftWidth, 0, item.cx - rightWidth, item.cy};
    return parts;
}

TColor MenuItemTextColour(const TSkinMembers& skin, bool enabled, bool selected) {
    if (enabled) return selected ? skin.HilightTextColour : skin.MenuTextColour;
    // When the skin's shadow colour equals its menu text colour, disabled text takes the system's
    // clBtnShadow, so it differs from enabled text.
    return skin.ButtonShadowColour == skin.MenuTextColour ? clBtnShadow : skin.ButtonShadowColour;
}

POINT PopupClientOrigin(HDC dc) {
    HWND window = dc != nullptr ? WindowFromDC(dc) : nullptr;
    RECT bounds{};
    // Without a window for the DC, or its window rect, the origin is taken as (3, 3).
    if (window == nullptr || !GetWindowRect(window, &bounds)) return POINT{3, 3};
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return POINT{origin.x - bounds.left, origin.y - bounds.top};
}

// ---------------------------------------------------------------- helpers

namespace {

constexpr int kObmCheck = 32760;  // OBM_CHECK

TMenuMetrics ItemMetrics() { return TMenuMetrics{Windows95Family()}; }

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// A bitmap of an item's size to compose it in, with the menu font.
std::unique_ptr<TBitmap> ItemBitmap(const RECT& rect) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(TPixelFormat::pf32bit);
    bitmap->SetSize(Width(rect), Height(rect));
    // The menu font makes TextWidth and DrawText on this bitmap measure like the menu itself.
    bitmap->Canvas()->Font()->Assign(Screen->MenuFont());
    return bitmap;
}

void Fill(TCanvas& canvas, const RECT& rect, TColor colour) {
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(colour);
    canvas.FillRect(rect);
}

// The popup's background behind the item, or the menu colour where there is
// none (an empty background counts as none).
void PaintBackground(const TSkinData& skin, TBitmap& bitmap, HMENU menu, const RECT& rect, POINT clientOrigin) {
    const RECT whole{0, 0, bitmap.Width(), bitmap.Height()};
    TBitmap* background = SkinManager != nullptr ? SkinManager->FindPopupBitmap(menu) : nullptr;
    if (background == nullptr || background->Empty()) {
        Fill(*bitmap.Canvas(), whole, skin.MenuColour);
        return;
    }
    // Source and destination have the same size, so the item's slice of the background is copied
    // unscaled.
    background->DrawPart(bitmap.Canvas()->Handle(), whole, TMenuMetrics::BackgroundSource(rect, clientOrigin));
}

void PaintElement(const TSkinData& skin, TBitmap& bitmap, bool selected) {
    const TDataSkinObject& element = *skin.MenuItem;
    const RECT margins{element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight};
    // The element is painted over the background as a nine-part picture from its five-frame
    // horizontal strip, keyed when Trans is set.
    PaintSkinImage(bitmap.Canvas()->Handle(), RECT{0, 0, bitmap.Width(), bitmap.Height()}, element.Image, margins,
                   TMenuMetrics::ItemFrame(selected), 5, element.Trans != 0, element.Tile != 0, false);
}

void Blit(TCanvas& canvas, const RECT& rect, TBitmap& bitmap) {
    BitBlt(canvas.Handle(), rect.left, rect.top, bitmap.Width(), bitmap.Height(), bitmap.Canvas()->Handle(), 0, 0,
           SRCCOPY);
}

// The system's check mark, its set pixels in the button text colour, the
// rest of the box left as it is.
void DrawCheckMark(TCanvas& canvas, const RECT& glyph) {
    struct BitmapFree {
        void operator()(HBITMAP b) const { DeleteObject(b); }
    };
    // The deleter frees the loaded bitmap on every return path, including the early one below.
    std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapFree> mark(
        LoadBitmapA(nullptr, MAKEINTRESOURCEA(kObmCheck)));
    if (mark == nullptr) return;
    BITMAP info{};
    GetObjectA(mark.get(), sizeof(info), &info);
    const POINT at = TMenuMetrics::CheckMarkOrigin(glyph, SIZE{info.bmWidth, info.bmHeight});
    HDC dc = canvas.Handle();
    // Owned: the guard puts the old brush back and deletes this one when the function returns,
    // after the MaskBlt.
    SelectGuard brush(dc, CreateSolidBrush(ColorToRGB(clBtnText)), true);
    // Where the mark's bitmap is white the target stays; where it is black
    // the brush paints.
    MaskBlt(dc, at.x, at.y, info.bmWidth, info.bmHeight, dc, at.x, at.y, mark.get(), 0, 0,
            MAKEROP4(0x00AA0029, PATCOPY));
}

bool ParentIsRightToLeft(const TMenuItem& item) {
    const TMenu* menu = item.GetParentMenu();
    return menu != nullptr && menu->IsRightToLeft();
}

// DrawText's alignment of the texts of a popup menu component's items by
// the menu's Alignment; the items of any other menu go left.
UINT ItemAlignment(const TMenuItem& item) {
    // Null both for a parent that is not a popup menu and for an item without a parent menu.
    const auto* popup = dynamic_cast<const TPopupMenu*>(item.GetParentMenu());
    if (popup == nullptr) return DT_LEFT;
    switch (popup->Alignment) {
    case TPopupAlignment::paRight: return DT_RIGHT;
    case TPopupAlignment::paCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}

// A checked item's picture sits in a sunken box shaded with the button face
// and highlight colours.
void DrawCheckedBox(TCanvas& canvas, const RECT& glyph) {
    HDC dc = canvas.Handle();
    {
        // The pattern is declared before the brush guard, so it outlives the brush made from it.
        // The block closes before DrawEdge, so the brush is deselected and deleted first.
        auto pattern = AllocPatternBitmap(clBtnFace, clBtnHighlight);
        SelectGuard brush(dc, CreatePatternBrush(pattern->Handle()), true);
        PatBlt(dc, glyph.left, glyph.top, Width(glyph), Height(glyph), PATCOPY);
    }
    RECT edge = glyph;
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
}

// The item's picture from its menu's image list, greyed when the item is
// disabled; an item without one shows the system's check mark when checked.
void DrawGlyph(TMenuItem& item, TCanvas& canvas, const RECT& glyph) {
    TCustomImageList* images = item.GetImageList();
    // An item without an image list or with an out-of-range index shows at most the check mark.
    if (images == nullptr || item.ImageIndex < 0 || item.ImageIndex >= images->Count()) {
        if (item.Checked()) DrawCheckMark(canvas, glyph);
        return;
    }
    if (item.Checked()) DrawCheckedBox(canvas, glyph);
    // Drawn over the sunken box of a checked item; the Enabled flag tells the list to draw a
    // disabled item's image greyed.
    images->Draw(canvas, glyph.left, glyph.top, item.ImageIndex, item.Enabled());
}

}  // namespace

// ---------------------------------------------------------------- measuring

void MeasureMenuItem(TMenuItem& item, TCanvas& canvas, UINT& height, UINT& width) {
    std::string text = item.Caption();
    // The shortcut text is added directly to the caption for measuring; TextPadding supplies the
    // room between them.
    if (item.ShortCut() != scNone) text += ShortCutToText(item.ShortCut());
    // height goes in as the proposed height and comes back as the result.
    const SIZE size = ItemMetrics().MeasureItem(canvas.TextWidth(text), height, item.IsLine());
    width = static_cast<UINT>(size.cx);
    height = static_cast<UINT>(size.cy);
}

void MeasureItemHandler(TMenuItem& item, TCanvas&, int& width, int& height) {
    ItemMetrics().GrowHandlerSize(width, height, item.IsLine());
}

// ------------------------------------------------------------------ drawing

void DrawMenuItemText(const TSkinData& skin, TMenuItem& item, TCanvas& canvas, UINT format, bool selected,
                      RECT& rect, const std::string& text) {
    // Right-to-left menus force right alignment and right-to-left reading whatever format the
    // caller gave.
    if (ParentIsRightToLeft(item)) format |= DT_RIGHT | DT_RTLREADING;
    std::string drawn = text;
    // An empty caption still measures one line.
    if ((format & DT_CALCRECT) && (drawn.empty() || drawn == "&")) drawn += ' ';
    if (drawn != "-") {
        canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        // Bold stays set on this canvas, so a default item's shortcut, drawn next, is bold too.
        if (item.Default()) canvas.Font()->SetStyle(canvas.Font()->Style() | fsBold);
        canvas.Font()->SetColor(MenuItemTextColour(skin, item.Enabled(), selected));
        // With DT_CALCRECT rect only receives the text's extent and nothing is painted.
        DrawTextA(canvas.Handle(), drawn.c_str(), static_cast<int>(drawn.size()), &rect, format);
        return;
    }
    if (format & DT_CALCRECT) return;
    RECT line = rect;
    line.top += 4;
    DrawEdge(canvas.Handle(), &line, EDGE_ETCHED, BF_TOP);
}

void DrawMenuItemContent(const TSkinData& skin, TMenuItem& item, TCanvas& canvas, bool selected, const RECT& rect) {
    // The linked action is updated before any of the item's state is read for drawing.
    if (TCustomAction* action = item.Action()) action->Update();
    const UINT alignment = ItemAlignment(item);
    const RECT glyph = TMenuMetrics::GlyphBox(rect, item.IsLine());
    if (!item.IsLine()) DrawGlyph(item, canvas, glyph);

    const RECT text = TMenuMetrics::TextRect(rect, glyph);
    RECT caption = text;
    // Measures the caption first; its extent starts at the text rect's top-left.
    DrawMenuItemText(skin, item, canvas, alignment | DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE,
                     selected, caption, item.Caption());
    caption = TMenuMetrics::CentredIn(caption, text);
    const std::string shortCut = item.ShortCut() != scNone ? ShortCutToText(item.ShortCut()) : std::string();
    // Measuring leaves the extent at the left whatever the format, and the
    // caption is drawn into that extent: the extent itself goes where the
    // alignment (or a right-to-left menu) puts the caption, short of the shortcut.
    const UINT placement = ParentIsRightToLeft(item) ? DT_RIGHT : alignment;
    // For left placement the measured extent is already where the caption goes.
    if (placement != DT_LEFT) {
        int shortCutWidth = 0;
        if (!shortCut.empty()) {
            RECT measured = text;
            // Measures only the shortcut, to learn how much room to hold back for it at the right.
            DrawMenuItemText(skin, item, canvas, DT_RIGHT | DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE, selected,
                             measured, shortCut);
            shortCutWidth = Width(measured);
        }
        caption = TMenuMetrics::AlignedIn(caption, TMenuMetrics::CaptionArea(text, shortCutWidth), placement);
    }
    DrawMenuItemText(skin, item, canvas, alignment | DT_EXPANDTABS | DT_SINGLELINE, selected, caption,
                     item.Caption());
    // Without a shortcut the caption is all there is to draw.
    if (shortCut.empty()) return;
    RECT shortCutRect = TMenuMetrics::ShortCutRect(caption, text);
    DrawMenuItemText(skin, item, canvas, DT_RIGHT, selected, shortCutRect, shortCut);
}

void DrawMenuItemFlat(const TSkinData& skin, TMenuItem& item, TCanvas& canvas, bool selected, const RECT& rect) {
    auto bitmap = ItemBitmap(rect);
    const RECT whole{0, 0, bitmap->Width(), bitmap->Height()};
    // Selected items get the highlight colour, others the menu colour, under the content; the item
    // reaches the target in a single copy.
    Fill(*bitmap->Canvas(), whole, selected ? skin.HilightColour : skin.MenuColour);
    DrawMenuItemContent(skin, item, *bitmap->Canvas(), selected, whole);
    Blit(canvas, rect, *bitmap);
}

void DrawMenuItemSkinned(const TSkinData& skin, TMenuItem& item, TCanvas& canvas, const RECT& rect, bool selected) {
    if (skin.MenuItem == nullptr) {
        DrawMenuItemFlat(skin, item, canvas, selected, rect);
        return;
    }
    HMENU menu = item.Parent() != nullptr ? item.Parent()->Handle() : nullptr;
    // The first skinned item drawn in a menu gives a waiting popup skin its menu handle; the
    // pointer is then cleared, so the handle is handed over once.
    if (AwaitingPopupSkin != nullptr && item.Parent() != nullptr) {
        AwaitingPopupSkin->MenuHandle = menu;
        AwaitingPopupSkin = nullptr;
    }
    auto bitmap = ItemBitmap(rect);
    PaintBackground(skin, *bitmap, menu, rect, PopupClientOrigin(canvas.Handle()));
    // Separators get neither the element nor content; the background goes out first and the etched
    // line is drawn straight onto the target.
    if (!item.IsLine()) {
        PaintElement(skin, *bitmap, selected);
        DrawMenuItemContent(skin, item, *bitmap->Canvas(), selected, RECT{0, 0, bitmap->Width(), bitmap->Height()});
        Blit(canvas, rect, *bitmap);
        return;
    }
    Blit(canvas, rect, *bitmap);
    DrawSeparatorLine(skin, canvas, rect);
}

void DrawMenuItemRaw(const TSkinData& skin, HMENU menu, TMenuItem& item, bool selected, const RECT& rect,
                     TCanvas& canvas) {
    // Unlike DrawMenuItemSkinned, element and content are drawn for every item and no popup skin
    // is given a handle here; WmDrawItem does that.
    if (skin.MenuItem == nullptr) {
        DrawMenuItemFlat(skin, item, canvas, selected, rect);
        return;
    }
    auto bitmap = ItemBitmap(rect);
    PaintBackground(skin, *bitmap, menu, rect, PopupClientOrigin(canvas.Handle()));
    PaintElement(skin, *bitmap, selected);
    DrawMenuItemContent(skin, item, *bitmap->Canvas(), selected, RECT{0, 0, bitmap->Width(), bitmap->Height()});
    Blit(canvas, rect, *bitmap);
}

void DrawSeparatorLine(const TSkinData& skin, TCanvas& canvas, const RECT& rect) {
    // Nothing is drawn without a skin element, with an empty element image or for an empty rect.
    if (skin.MenuItem == nullptr || skin.MenuItem->Image.Empty() || Width(rect) <= 0 || Height(rect) <= 0) return;
    const TDataSkinObject& element = *skin.MenuItem;
    const TSeparatorParts parts = SeparatorParts(SIZE{element.Image.Width(), element.Image.Height()},
                                                 element.LeftWidth, element.RightWidth,
                                                 SIZE{Width(rect), Height(rect)});
    TBitmap line;
    line.SetPixelFormat(TPixelFormat::pf32bit);
    line.SetSize(Width(rect), Height(rect));
    HDC dc = line.Canvas()->Handle();
    SetStretchBltMode(dc, COLORONCOLOR);
    for (int i = 0; i < 3; ++i)
        if (Width(parts.Dest[i]) > 0 && Width(parts.Source[i]) > 0) element.Image.DrawPart(dc, parts.Dest[i], parts.Source[i]);
    // Drawn keyed, so pixels in KeyColour leave the background already on the canvas.
    DrawTransparentBitmap(canvas.Handle(), rect, line, KeyColour);
}

// -------------------------------------------------------------- menu handles

TMenuItemPtr MenuItemFromHandle(HMENU menu, UINT id) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE | MIIM_FTYPE;
    // Read by command id; if the call fails fState stays 0, and the item comes out enabled and
    // unchecked.
    GetMenuItemInfoA(menu, id, FALSE, &info);
    TMenuItemPtr item(new TMenuItem(nullptr));
    char text[81] = {};
    GetMenuStringA(menu, id, text, 80, MF_BYCOMMAND);
    // At most 80 characters of text; an item with no text becomes "-", which the drawing code
    // paints as a separator line.
    item->SetCaption(text[0] == '\0' ? "-" : text);
    item->SetEnabled((info.fState & (MFS_GRAYED | MFS_DISABLED)) == 0);
    item->SetChecked((info.fState & MFS_CHECKED) != 0);
    return item;
}

namespace {

void ChangeOwnerDraw(HMENU menu, bool ownerDraw) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
        // An item whose info cannot be read is skipped, together with its submenu.
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        const UINT type = ownerDraw ? info.fType | MFT_OWNERDRAW : info.fType & ~static_cast<UINT>(MFT_OWNERDRAW);
        // Only items whose owner-draw bit actually changes are written.
        if (type != info.fType) {
            MENUITEMINFOA change{};
            change.cbSize = sizeof(change);
            change.fMask = MIIM_FTYPE;
            change.fType = type;
            SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &change);
        }
        // Submenus get the same change, so a whole menu tree switches at once.
        if (info.hSubMenu != nullptr) ChangeOwnerDraw(info.hSubMenu, ownerDraw);
    }
}

}  // namespace

void SetMenuOwnerDraw(HMENU menu) { ChangeOwnerDraw(menu, true); }

void ClearMenuOwnerDraw(HMENU menu) { ChangeOwnerDraw(menu, false); }

// -------------------------------------------------------- the frame's side

namespace {

// A canvas on someone else's DC with the menu font, let go before the DC is.
class TMenuCanvas {
public:
    // The canvas wraps a DC it does not own; in the handlers it is declared after the DC holder,
    // so it is destroyed first.
    explicit TMenuCanvas(HDC dc) : canvas_(dc) { canvas_.Font()->Assign(Screen->MenuFont()); }
    TCanvas& Get() { return canvas_; }

private:
    TCanvas canvas_;
};

class TWindowDc {
public:
    // Takes the DC of the whole window and releases it on destruction; a null DC is not released.
    explicit TWindowDc(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
    ~TWindowDc() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    TWindowDc(const TWindowDc&) = delete;
    TWindowDc& operator=(const TWindowDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

}  // namespace

TMenuItem* TWinSkinForm::FrameMenuItem(UINT command) const {
    // No item without a form, a skin menu or its frame menu; otherwise the lookup is by command
    // id.
    if (Form == nullptr || SkinMenu == nullptr || SkinMenu->FrameMenu() == nullptr) return nullptr;
    return SkinMenu->FrameMenu()->FindItem(command, TFindItemKind::fkCommand);
}

void TWinSkinForm::WmMeasureItem(TMessage& m) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
    if (measure->CtlType != ODT_MENU || WindowMenu == nullptr) {
        CallOldFrameProc(m);
        return;
    }
    // The message counts as handled before any work, so a failure below still leaves the system's
    // proposed size.
    m.Result = TRUE;
    try {
        TWindowDc dc(Window);
        TMenuCanvas canvas(dc.Get());
        if (TMenuItem* item = FrameMenuItem(measure->itemID)) {
            MeasureMenuItem(*item, canvas.Get(), measure->itemHeight, measure->itemWidth);
            return;
        }
        char text[81] = {};
        // An item missing from the frame menu is sized by its text in the tracked menu; empty text
        // is measured as a separator.
        GetMenuStringA(TrackedMenu, measure->itemID, text, 80, MF_BYCOMMAND);
        const SIZE size = ItemMetrics().MeasureItem(canvas.Get().TextWidth(text), measure->itemHeight, text[0] == '\0');
        measure->itemWidth = static_cast<UINT>(size.cx);
        measure->itemHeight = static_cast<UINT>(size.cy);
    } catch (const std::exception&) {
        // An item that cannot be measured keeps the size the system proposed.
    }
}

void TWinSkinForm::WmDrawItem(TMessage& m) {
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
    // Non-menu items, forms without a window menu and MDI frames on Windows NT 4 go to the old
    // frame procedure.
    if (draw->CtlType != ODT_MENU || WindowMenu == nullptr || (MdiState == msMdiFrame && WindowsNT4())) {
        CallOldFrameProc(m);
        return;
    }
    m.Result = TRUE;
    // For menu items the system passes the HMENU in hwndItem.
    const auto menu = reinterpret_cast<HMENU>(draw->hwndItem);
    if (AwaitingPopupSkin != nullptr) {
        AwaitingPopupSkin->MenuHandle = menu;
        AwaitingPopupSkin = nullptr;
    }
    try {
        TMenuCanvas canvas(draw->hDC);
        const bool selected = (draw->itemState & ODS_SELECTED) != 0;
        if (TMenuItem* item = FrameMenuItem(draw->itemID)) {
            // Frame menu items are drawn skinned when the skin has a menu element and flat
            // otherwise.
            if (SkinData->MenuItem != nullptr) DrawMenuItemSkinned(*SkinData, *item, canvas.Get(), draw->rcItem, selected);
            else DrawMenuItemFlat(*SkinData, *item, canvas.Get(), selected, draw->rcItem);
            return;
        }
        // Other items get a temporary TMenuItem built from the handle, freed when this scope ends.
        TMenuItemPtr item = MenuItemFromHandle(menu, draw->itemID);
        DrawMenuItemRaw(*SkinData, menu, *item, selected, draw->rcItem, canvas.Get());
    } catch (const std::exception&) {
        // An item that cannot be drawn stays as the system left it.
    }
}

}  // namespace pellix
