/*
 * Skins menus in two ways. TWinSkinPopMenu subclasses a popup menu window and paints a skin
 * background and border around the items the system still draws. TWinSkinMenu takes a window's
 * menu bar off, builds one TMenuBtn per top-level item, and paints the bar inside the frame.
 * TrackMenuBtn opens a button's drop-down with TrackPopupMenuEx while a thread WH_MSGFILTER hook
 * watches the menu loop. The shared MenuTracking record connects the hook to the frame. It lets
 * the hook end the menu and post a click on a neighbouring button. MenuSelect and MenuChanged use
 * the frame's TrackingMenu flag so the bar is rebuilt only after the menu has closed.
 */
#include "skin/WinSkinMenu.h"

#include <algorithm>
#include <exception>
#include <set>

#include "framework/ActnList.h"
#include "framework/Forms.h"
#include "framework/Menus.h"
#include "framework/Screen.h"
#include "skin/ImgUtil.h"
#include "skin/MenuItems.h"
#include "skin/WinSkinData.h"
#include "skin/WinSkinDlg.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSubClass.h"
#include "skin/WindowsVersion.h"

namespace pellix {

namespace {

// The skinned border of a popup window, in pixels.
constexpr int kPopupBorder = 3;
// Asks a popup window for the menu it shows.
constexpr UINT kMnGetHMenu = 0x01E1;

// Right minus left, so a rect with left > right gives a negative width; callers test for > 0 where
// it matters.
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The whole window's context, released when it goes.
class TWindowDc {
public:
    // Despite the comment above, whole chooses GetWindowDC, which includes the non-client border,
    // while false takes the client-area DC from GetDC.
    TWindowDc(HWND window, bool whole) : window_(window), dc_(whole ? GetWindowDC(window) : GetDC(window)) {}
    ~TWindowDc() {
        // Released in the destructor, so an early return or a caught exception still frees the DC.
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

// ------------------------------------------------------------ popup windows

TWinSkinPopMenu::~TWinSkinPopMenu() { DetachPopup(); }

// Records the window, skin and menu and routes every message of the popup through PopupWindowProc.
// MenuHandle may be null and is then asked for on the first client paint.
void TWinSkinPopMenu::AttachPopup(HWND window, TSkinData* skinData, HMENU menuHandle) {
    MenuWindow = window;
    PopupSkinData = skinData;
    MenuHandle = menuHandle;
    subclass_.Attach(window, [this](UINT msg, WPARAM wParam, LPARAM lParam) { return PopupWindowProc(msg, wParam, lParam); });
}

void TWinSkinPopMenu::DetachPopup() {
    // Clears the pending-popup pointer if it still names this object, so it never outlives the
    // popup.
    if (AwaitingPopupSkin == this) AwaitingPopupSkin = nullptr;
    if (!subclass_.Attached()) return;
    subclass_.Detach();
    BackgroundBitmap.FreeImage();
}

LRESULT TWinSkinPopMenu::CallOldPopupProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return subclass_.CallOld(msg, wParam, lParam);
}

LRESULT TWinSkinPopMenu::PopupWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Answers the skin query even while skinning is off, so callers can tell this window is
    // already subclassed.
    if (msg == SkinMsgQuery) return 1;
    if (SkinManager == nullptr || !SkinManager->SkinningEnabled) return CallOldPopupProc(msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        // Lets go of the window before the old procedure runs its own destroy handling.
        DetachPopup();
        return CallOldPopupProc(msg, wParam, lParam);
    case WM_NCPAINT:
        // A popup with a border gets it painted from the skin here. If painting fails, the system
        // draws its usual frame.
        if (HasNonClientArea() && PaintPopupBorder()) return 0;
        return CallOldPopupProc(msg, wParam, lParam);
    // WM_PRINT (wParam is the DC) gets background plus system items in one pass.
    case WM_PRINT: return PaintPopupBackground(msg, wParam, lParam);
    case WM_PAINT:
        // With no non-client area the border lies inside the client area, so it has to be painted
        // during WM_PAINT.
        if (!HasNonClientArea()) return PaintPopupWindow(msg, wParam, lParam);
        return CallOldPopupProc(msg, wParam, lParam);
    default: return CallOldPopupProc(msg, wParam, lParam);
    }
}

// The window has a border exactly when window and client sizes differ, e.g. 106x56 against 100x50.
// A failed query reports no border.
bool TWinSkinPopMenu::HasNonClientArea() const {
    RECT window{}, client{};
    if (!GetWindowRect(MenuWindow, &window) || !GetClientRect(MenuWindow, &client)) return false;
    return Width(window) != Width(client) || Height(window) != Height(client);
}

// Painting needs parsed skin data with a non-empty menu background image; otherwise every paint
// path falls back to the system.
bool TWinSkinPopMenu::CanPaint() const {
    return PopupSkinData != nullptr && !PopupSkinData->SkinUnparsed && PopupSkinData->MenuBackground != nullptr &&
           !PopupSkinData->MenuBackground->Image.Empty();
}

// Rebuilds the background at the window's current size on every paint. The margins keep the
// element's corners unscaled while its middle is stretched or tiled (Tile == 1).
bool TWinSkinPopMenu::MakeBackground() {
    RECT r{};
    if (!GetWindowRect(MenuWindow, &r)) return false;
    const TDataSkinObject& element = *PopupSkinData->MenuBackground;
    const RECT margins{element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight};
    auto picture = DrawSkinImage(RECT{0, 0, Width(r), Height(r)}, element.Image, margins, 1, 1, element.Tile == 1, false);
    if (picture == nullptr) return false;
    BackgroundBitmap.Assign(picture.get());
    // A popup whose menu is not yet known is left in AwaitingPopupSkin for later matching;
    // DetachPopup clears it.
    if (MenuHandle == nullptr) AwaitingPopupSkin = this;
    return true;
}

void TWinSkinPopMenu::CopyBorderStrips(HDC dc) {
    // For a 100x50 background with b = 3: top {0,0,100,3}, bottom {0,47,100,50}, left {0,3,3,50}
    // and right {97,3,100,50}. The side strips overlap the bottom one.
    const int w = BackgroundBitmap.Width(), h = BackgroundBitmap.Height(), b = kPopupBorder;
    const RECT strips[] = {
        {0, 0, w, b},          // top
        {0, h - b, w, h},      // bottom
        {0, b, b, h},          // left, below the top strip
        {w - b, b, w, h},      // right, below the top strip
    };
    // A strip with no area is skipped. This happens when the bitmap is 3 pixels or less in that
    // direction, e.g. a height of 3 makes the bottom strip's height 0.
    for (const RECT& strip : strips)
        if (Width(strip) > 0 && Height(strip) > 0) BackgroundBitmap.DrawPart(dc, strip, strip);
}

LRESULT TWinSkinPopMenu::PaintPopupBackground(UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_PRINT carries the target DC in wParam.
    auto dc = reinterpret_cast<HDC>(wParam);
    bool painted = false;
    try {
        painted = CanPaint() && MakeBackground();
        if (painted) {
            const RECT whole{0, 0, BackgroundBitmap.Width(), BackgroundBitmap.Height()};
            BackgroundBitmap.DrawPart(dc, whole, whole);
        }
    } catch (const std::exception&) {
        // A background that cannot be made leaves the printing to the system.
        painted = false;
    }
    // If no background was made, the whole print is left to the system.
    if (!painted) return CallOldPopupProc(msg, wParam, lParam);
    const int w = BackgroundBitmap.Width(), h = BackgroundBitmap.Height();
    // Transparent background mode lets the system's item text show the skin behind it instead of
    // filled boxes.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    LRESULT result = 0;
    {
        // The system's items go onto the background, never over the border.
        ClipGuard clip(dc, RECT{kPopupBorder, kPopupBorder, w - kPopupBorder, h - kPopupBorder});
        // ClipGuard restores the DC's clipping when the block ends, before the background mode is
        // reset.
        result = CallOldPopupProc(msg, wParam, lParam);
    }
    SetBkMode(dc, oldMode);
    return result;
}

bool TWinSkinPopMenu::PaintPopupBorder() {
    if (!CanPaint()) return false;
    // Takes the window DC, because the border lies in the non-client area here.
    TWindowDc dc(MenuWindow, true);
    try {
        if (dc.Get() == nullptr || !MakeBackground()) return false;
        CopyBorderStrips(dc.Get());
        return true;
    } catch (const std::exception&) {
        // The system paints the frame it knows instead.
        return false;
    }
}

LRESULT TWinSkinPopMenu::PaintPopupWindow(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Without a usable skin the client paint is entirely the system's.
    if (!CanPaint()) return CallOldPopupProc(msg, wParam, lParam);
    // The items drawn inside the paint copy from the background: it and the
    // menu it belongs to must be known first.
    if (MenuHandle == nullptr)
        MenuHandle = reinterpret_cast<HMENU>(CallOldPopupProc(kMnGetHMenu, 0, 0));
    bool painted = false;
    try {
        painted = MakeBackground();
    } catch (const std::exception&) {
        // Without a background the window is the system's.
    }
    // The system paints the items first. The border strips are copied over them afterwards, so
    // item backgrounds cannot cover the border.
    const LRESULT result = CallOldPopupProc(msg, wParam, lParam);
    if (!painted) return result;
    // Highlight changes redraw inside the items only: the border stays.
    TWindowDc dc(MenuWindow, false);
    try {
        if (dc.Get() != nullptr) CopyBorderStrips(dc.Get());
    } catch (const std::exception&) {
        // The border stays as the system painted it.
    }
    return result;
}

// ------------------------------------------------------------------ the bar

int MenuBarFirstX(int barWidth, const TDataSkinObject* menuBar) {
    // With no skin image the first item starts at 6. Otherwise it starts at the image's left
    // margin plus 4, e.g. LeftWidth 8 gives 12. A bar narrower than that, e.g. LeftWidth 20 on a
    // 15-wide bar, falls back to 12.
    if (menuBar == nullptr || menuBar->Image.Empty()) return 6;
    const int x = menuBar->LeftWidth + 4;
    return barWidth < x ? 12 : x;
}

// Places the items left to right; each is its text width plus 10, and a text width below 1 adds
// nothing. For firstX 6 and widths {30, 0, 20}: right edges 46, 46, 76. Text rects are relative to
// the bar. Bounds add bar.left and bar.top, e.g. bar.left 10 gives the first item 16..56.
std::vector<TBarItemPlace> LayoutMenuBar(const std::vector<int>& textWidths, const RECT& bar, int firstX) {
    std::vector<TBarItemPlace> places;
    places.reserve(textWidths.size());
    int x = firstX;
    for (int t : textWidths) {
        const int right = t < 1 ? x + t : x + t + 10;
        TBarItemPlace place;
        place.Text = RECT{x, 0, right, Height(bar) - 1};
        place.Bounds = RECT{x + bar.left, bar.top, right + bar.left, bar.bottom - 1};
        places.push_back(place);
        x = right;
    }
    return places;
}

void TMenuBtn::Draw() {
    // Buttons draw through the bar that owns them; with no bar nothing is drawn.
    if (Owner != nullptr && Owner->SkinMenu != nullptr) Owner->SkinMenu->DrawMenuBtn(*this);
}

TWinSkinMenu::TWinSkinMenu(TWinSkinForm* frame, TSkinData* skinData)
    : TComponent(frame), SkinData(skinData), Frame(frame) {}

// A frame that is being freed has already taken away its owner, so HotObject is then left alone.
// Otherwise a hot menu button is cleared before MenuButtons drops it.
TWinSkinMenu::~TWinSkinMenu() {
    // Without an owner the frame is being freed and is no longer whole.
    if (Owner() != nullptr && Frame != nullptr && dynamic_cast<TMenuBtn*>(Frame->HotObject) != nullptr)
        Frame->HotObject = nullptr;
    // Ends the free notification on the form's menu before this component goes.
    SetFrameMenu(nullptr);
    MenuButtons.clear();
}

void TWinSkinMenu::SetFrameMenu(TMainMenu* menu) {
    // Setting the same menu again does nothing, so a notification is never removed and added
    // twice.
    if (menu == frameMenu_) return;
    if (frameMenu_ != nullptr) frameMenu_->RemoveFreeNotification(this);
    frameMenu_ = menu;
    if (frameMenu_ != nullptr) frameMenu_->FreeNotification(this);
}

void TWinSkinMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Only the removal of the watched main menu matters here.
    if (operation != TOperation::opRemove || component == nullptr || component != frameMenu_) return;
    frameMenu_ = nullptr;
    // The open drop-down's selection was one of its items.
    if (MenuTracking.TrackingFrame == Frame) MenuTracking.SelectedMenuItem = nullptr;
}

void TWinSkinMenu::BuildMenuButtons() {
    // The window's current menu wins over the stored handle. After Build has taken it off, GetMenu
    // returns null and the stored handle is used.
    if (HMENU onWindow = GetMenu(Frame->Window)) MenuHandle = onWindow;
    Build(MenuHandle, false);
}

void TWinSkinMenu::BuildMenuButtonsById(HMENU menu) {
    // A null handle keeps the stored one. byCommand makes FillFromFrameMenu take the last matching
    // item instead of the first.
    if (menu != nullptr) MenuHandle = menu;
    Build(MenuHandle, true);
}

void TWinSkinMenu::Build(HMENU menu, bool byCommand) {
    // After LetGo, and with no menu, the bar stays as it is.
    if (menu == nullptr || letGo_) return;
    // The form may have been given another main menu meanwhile.
    if (Frame->Form != nullptr) SetFrameMenu(Frame->Form->Menu());
    // Drops a hot menu button before the buttons it points into are freed.
    if (dynamic_cast<TMenuBtn*>(Frame->HotObject) != nullptr) Frame->HotObject = nullptr;
    MenuButtons.clear();
    // GetMenuItemCount gives -1 on failure. A count of 0 or less leaves an empty bar, and the menu
    // is then not removed from the window.
    ButtonCount = GetMenuItemCount(menu);
    if (ButtonCount <= 0) return;
    for (int i = 0; i < ButtonCount; ++i) {
        // Item text is read into 80 characters, so longer captions arrive cut short.
        char text[80] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof(text);
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        auto button = std::make_unique<TMenuBtn>();
        button->SkinData = SkinData;
        button->Owner = Frame;
        button->Index = i;
        button->SubMenu = info.hSubMenu;
        // Greyed or disabled items still get a button, drawn in the disabled colour; only
        // ItemEnabled records the state.
        button->ItemEnabled = (info.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
        button->Enabled = true;
        button->CommandId = info.wID;
        button->Caption = text;
        if (button->Caption.empty()) FillFromFrameMenu(*button, byCommand);
        MenuButtons.push_back(std::move(button));
    }
    // Removes the system's menu bar so that only the frame's drawn bar is shown. The handle is
    // kept in MenuHandle for GiveMenuBack.
    SetMenu(Frame->Window, nullptr);
}

// An item the menu handle shows without text (owner-drawn) takes caption,
// state and drop-down from the form's item with the same command.
void TWinSkinMenu::FillFromFrameMenu(TMenuBtn& button, bool byCommand) {
    // Only the top-level items of the form's main menu are searched.
    if (frameMenu_ == nullptr) return;
    TMenuItem* root = frameMenu_->Items();
    TMenuItem* found = nullptr;
    for (int k = 0; k < root->Count(); ++k) {
        if (root->Items(k)->Command() != button.CommandId) continue;
        found = root->Items(k);
        if (!byCommand) break;  // by command the last match wins
    }
    if (found == nullptr) return;
    // Lets the action refresh the item's caption and enabled state before they are copied.
    if (TCustomAction* action = found->Action()) action->Update();
    button.Caption = found->Caption().substr(0, 80);
    button.ItemEnabled = found->Enabled();
    // Only an item with children gives a drop-down handle.
    button.SubMenu = found->Count() > 0 ? found->Handle() : nullptr;
}

void TWinSkinMenu::PaintMenuBar(HDC dc, const RECT& r) {
    // The bar is composed off-screen on the shared scratch bitmap and copied to dc in one BitBlt
    // at the end.
    TBitmap* scratch = SharedScratchBitmap();
    if (scratch == nullptr || SkinData == nullptr || Width(r) <= 0 || Height(r) <= 0) return;
    scratch->SetSize(Width(r), Height(r));
    TCanvas& canvas = *scratch->Canvas();
    const RECT whole{0, 0, Width(r), Height(r)};
    const TDataSkinObject* element = SkinData->MenuBar.get();
    if (element != nullptr && !element->Image.Empty()) {
        // Active and inactive frames use image frames 1 and 2.
        const int frame = Frame->FrameActive ? 1 : 2;
        const RECT margins{element->LeftWidth, element->TopHeight, element->RightWidth, element->BottomHeight};
        if (element->Tile == 1) PaintSkinImage(canvas.Handle(), whole, element->Image, margins, frame, 2, false, true, true);
        else DrawImageBand(canvas, whole, element->Image, margins, frame, 2, false, true);
    } else {
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(SkinData->MenubarColour);
        canvas.FillRect(whole);
    }
    BarRect = r;
    // The bar is saved here, before any text is drawn, so BarBitmap holds only the background.
    // DrawMenuBtn later copies it back under one button before redrawing that button.
    BarBitmap.Assign(scratch);

    canvas.Font()->Assign(Screen->MenuFont());
    std::vector<int> widths;
    for (const auto& button : MenuButtons) widths.push_back(canvas.TextWidth(button->Caption));
    // Bounds are set during each paint, so hit tests and single-button redraws follow the last
    // painted layout.
    const auto places = LayoutMenuBar(widths, r, MenuBarFirstX(Width(r), element));
    for (size_t i = 0; i < MenuButtons.size(); ++i) {
        TMenuBtn& button = *MenuButtons[i];
        canvas.Font()->SetColor(button.ItemEnabled ? SkinData->MenuBarTextColour : SkinData->ButtonShadowColour);
        // The skin's shadow colour stands for disabled here, not the system's.
        DrawMenuText(canvas, places[i].Text, button.Caption, TMenuTextAlign::Centre, true);
        button.Bounds = places[i].Bounds;
    }
    DrawMdiButtons(canvas.Handle());
    BitBlt(dc, r.left, r.top, Width(r), Height(r), canvas.Handle(), 0, 0, SRCCOPY);
}

// A maximised MDI child's caption buttons sit at the bar's right end.
void TWinSkinMenu::DrawMdiButtons(HDC dc) {
    // Only an MDI frame whose active child is maximised shows the child's caption buttons here.
    if (Frame->MdiState != msMdiFrame || !Frame->IsActiveMdiChildMaximized()) return;
    for (const auto& button : Frame->SysButtons) {
        const TDataSkinSysButton& record = *button->SkinButton;
        // Only records whose Visibility is 100 and that have an image are drawn.
        if (record.Visibility != 100 || record.Image.Empty()) continue;
        RECT at = button->Bounds;
        // Button bounds are in window coordinates. Subtracting the left border and caption height
        // maps them onto the bar canvas.
        OffsetRect(&at, -Frame->LeftBorderWidth, -Frame->CaptionHeight);
        DrawImageFrame(dc, at, record.Image, true, record.FrameCount, 1);
    }
    // Tells the manager once that an MDI child is maximised; later paints skip the call.
    if (SkinManager != nullptr && !SkinManager->MdiMaximized) SkinManager->SetMdiMax(true);
}

void TWinSkinMenu::DrawMenuBtn(TMenuBtn& button) {
    // A button cannot be redrawn before the bar has been fully painted at least once.
    if (IsRectEmpty(&BarRect) || BarBitmap.Empty() || SkinData == nullptr) return;
    TWindowDc dc(Frame->Window, true);
    if (dc.Get() == nullptr) return;
    try {
        DrawMenuBtnOn(dc.Get(), button);
    } catch (const std::exception&) {
        // The item keeps the look of the last full paint.
    }
}

void TWinSkinMenu::DrawMenuBtnOn(HDC dc, const TMenuBtn& button) {
    const RECT& b = button.Bounds;
    // Copies the button's column of the clean bar background. The column is shifted from window
    // coordinates by BarRect.left, e.g. bounds 16..56 on a bar at left 10 take columns 6..46.
    BarBitmap.DrawPart(dc, RECT{b.left, BarRect.top, b.right, BarRect.bottom},
                       RECT{b.left - BarRect.left, 0, b.right - BarRect.left, Height(BarRect)});
    TCanvas canvas(dc);
    // Hot and pressed buttons both get a frame in the skin's highlight colour; other states show
    // the bare background.
    if (button.State == ncsHot || button.State == ncsPressed) {
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(SkinData->ButtonHilightColour);
        canvas.FrameRect(b);
    }
    canvas.Font()->Assign(Screen->MenuFont());
    canvas.Font()->SetColor(button.ItemEnabled ? SkinData->MenuBarTextColour : SkinData->ButtonShadowColour);
    DrawMenuText(canvas, b, button.Caption, TMenuTextAlign::Centre, true);
}

TMenuBtn* TWinSkinMenu::FindMenuBtnAt(POINT point) const {
    for (const auto& button : MenuButtons)
        if (PtInRect(&button->Bounds, point) && !button->Caption.empty()) return button.get();
    return nullptr;
}

TMenuBtn* TWinSkinMenu::FindMenuBtnByAccel(UINT ch) const {
    for (const auto& button : MenuButtons)
        if (button->ItemEnabled && IsAccel(ch, button->Caption)) return button.get();
    return nullptr;
}

TMenuBtn* TWinSkinMenu::NeighbourMenuBtn(bool forward) const {
    const int count = static_cast<int>(MenuButtons.size());
    if (count == 0) return nullptr;
    // A TrackingIndex outside the buttons, such as -1 after RemoveMenuHook, is clamped. Forward
    // wraps, e.g. with 4 buttons 3 goes to 0, and backward from 0 goes to 3.
    const int current = std::clamp(MenuTracking.TrackingIndex, 0, count - 1);
    return MenuButtons[static_cast<size_t>((current + (forward ? 1 : count - 1)) % count)].get();
}

void TWinSkinMenu::PressMenuBtn(const TMenuBtn& button) {
    RECT r{};
    GetWindowRect(Frame->Window, &r);
    // Posts, rather than sends, a non-client button-down at one pixel inside the button's top-left
    // corner, converted to screen coordinates. It is handled from the queue once the current
    // message or menu loop has finished.
    PostMessageA(Frame->Window, WM_NCLBUTTONDOWN, 1,
                 MAKELPARAM(button.Bounds.left + r.left + 1, button.Bounds.top + r.top + 1));
}

bool TWinSkinMenu::MenuAccelDialogChar(TMessage& message) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    auto down = [&](int vk) { return (keys[vk] & 0x80) != 0; };
    // Answers only Alt with no Shift, Ctrl or mouse button held; any other combination is left to
    // the caller.
    const bool onlyAlt = down(VK_MENU) && !down(VK_SHIFT) && !down(VK_CONTROL) && !down(VK_LBUTTON) &&
                         !down(VK_RBUTTON) && !down(VK_MBUTTON);
    TMenuBtn* button = onlyAlt ? FindMenuBtnByAccel(static_cast<UINT>(message.WParam)) : nullptr;
    if (button == nullptr) return false;
    PressMenuBtn(*button);
    message.Result = 1;
    return true;
}

namespace {

// The hook and the frame's tracking flags, taken down however the menu ends.
class TTrackingGuard {
public:
    explicit TTrackingGuard(TWinSkinForm& frame, HMENU menu) : frame_(frame) {
        // Set before the hook is installed, so the hook and MenuSelect see tracking from the first
        // menu message.
        frame_.TrackingMenu = true;
        frame_.TrackedMenu = menu;
        InstallMenuHook();
    }
    ~TTrackingGuard() {
        // Clears TrackingMenu; TrackedMenu keeps the last tracked handle.
        RemoveMenuHook();
        frame_.TrackingMenu = false;
    }
    TTrackingGuard(const TTrackingGuard&) = delete;
    TTrackingGuard& operator=(const TTrackingGuard&) = delete;

private:
    TWinSkinForm& frame_;
};

}  // namespace

bool TWinSkinMenu::TrackMenuBtn(TMenuBtn& button) {
    // Held to the end: the window can go away inside the menu loop, after
    // the frame's own tracking flag has been cleared by Alt or the closing menu.
    struct TTrackingBar {
        bool& flag;
        bool before;
        explicit TTrackingBar(bool& f) : flag(f), before(f) { flag = true; }
        ~TTrackingBar() { flag = before; }
    } trackingBar(tracking_);
    // The button's command is posted even when it has no drop-down; then nothing else is done and
    // false is returned.
    PostMessageA(Frame->Window, WM_COMMAND, button.CommandId, 0);
    if (button.SubMenu == nullptr) return false;
    // Read now: the buttons may be rebuilt while the menu is open.
    const HMENU menu = button.SubMenu;
    const bool enabled = button.ItemEnabled;
    MenuTracking.TrackingIndex = button.Index;
    MenuTracking.TrackingFrame = Frame;
    RECT r{};
    GetWindowRect(Frame->Window, &r);
    RECT exclude = button.Bounds;
    OffsetRect(&exclude, r.left, r.top);
    // Owner-draw is set on every system except NT4.
    if (!WindowsNT4()) SetMenuOwnerDraw(menu);
    {
        TTrackingGuard tracking(*Frame, menu);
        if (enabled) {
            // The exclude rect, in screen coordinates, keeps the drop-down from covering its own
            // button; the menu opens below the button's left edge.
            TPMPARAMS params{sizeof(params), exclude};
            // Blocks in the system menu loop until the menu ends. A disabled item still runs the
            // hook guard but opens nothing.
            TrackPopupMenuEx(menu, TPM_NONOTIFY | TPM_RIGHTBUTTON, exclude.left, exclude.bottom, Frame->Window,
                             &params);
        }
    }
    // A rebuild asked for by MenuChanged during the loop is done now, unless LetGo came in
    // between.
    if (rebuildPending_ && !letGo_) {
        rebuildPending_ = false;
        BuildMenuButtons();
    }
    return true;
}

void TWinSkinMenu::MenuSelect(WPARAM wParam, LPARAM lParam) {
    // A closing menu reports 0xFFFF and a null menu. When the close comes from switching to
    // another bar button, TrackingMenu stays set.
    if (HIWORD(wParam) == 0xFFFF && lParam == 0) {
        if (!MenuTracking.SwitchingMenu) Frame->TrackingMenu = false;
        return;
    }
    MenuTracking.SwitchingMenu = false;
    if (frameMenu_ == nullptr) return;
    const auto menu = reinterpret_cast<HMENU>(lParam);
    if (HIWORD(wParam) & MF_POPUP) {
        HMENU sub = GetSubMenu(menu, LOWORD(wParam));
        // A popup item is looked up in the form's menu by its sub-menu handle, a plain item by its
        // command.
        MenuTracking.SelectedMenuItem = frameMenu_->FindItem(reinterpret_cast<UINT_PTR>(sub), TFindItemKind::fkHandle);
    } else {
        MenuTracking.SelectedMenuItem = frameMenu_->FindItem(LOWORD(wParam), TFindItemKind::fkCommand);
    }
}

void TWinSkinMenu::MenuChanged() {
    if (letGo_) return;
    HMENU onWindow = GetMenu(Frame->Window);
    if (onWindow == nullptr) return;
    MenuHandle = onWindow;
    if (Frame->TrackingMenu) {
        // The open drop-down's button stays until the menu has closed.
        rebuildPending_ = true;
        // The window's new menu is taken off at once so the system does not show it. The button
        // rebuild waits until TrackMenuBtn returns.
        SetMenu(Frame->Window, nullptr);
        return;
    }
    BuildMenuButtons();
}

void TWinSkinMenu::GiveMenuBack() {
    if (MenuHandle == nullptr) return;
    // Owner-draw is cleared before the menu is handed back, so the system draws it again.
    ClearMenuOwnerDraw(MenuHandle);
    SetMenu(Frame->Window, MenuHandle);
}

void TWinSkinMenu::LetGo(bool giveMenuBack) {
    // After this, Build, MenuChanged and the pending rebuild all do nothing.
    letGo_ = true;
    if (giveMenuBack) GiveMenuBack();
}

void TWinSkinMenu::ForgetSkinData() {
    // The skin data is going away; neither the bar nor any button may keep pointing at it.
    SkinData = nullptr;
    for (const auto& button : MenuButtons) button->SkinData = nullptr;
}

// -------------------------------------------------------------- the hook

HMENU DeepestOpenMenu(HMENU tracked) {
    // Collects the menus of the thread's visible windows whose class name compares equal to the
    // string below.
    std::vector<HMENU> open;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            char name[16] = {};
            GetClassNameA(window, name, sizeof(name));
            if (IsWindowVisible(window) && std::string(name) == "#32768") {
                auto menu = reinterpret_cast<HMENU>(SendMessageA(window, kMnGetHMenu, 0, 0));
                if (menu != nullptr) reinterpret_cast<std::vector<HMENU>*>(found)->push_back(menu);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&open));
    // Returns the first open menu that has no open sub-menu, the innermost one. For drop-down A
    // with sub-menu B open, A is skipped because B is in the set, and B is returned. If nothing is
    // open, the tracked menu is returned.
    const std::set<HMENU> shown(open.begin(), open.end());
    for (HMENU menu : open) {
        bool parent = false;
        for (int i = 0; i < GetMenuItemCount(menu) && !parent; ++i) {
            HMENU sub = GetSubMenu(menu, i);
            parent = sub != nullptr && shown.count(sub) != 0;
        }
        if (!parent) return menu;
    }
    return tracked;
}

// Looks only at the first highlighted item; no highlight means false.
bool HighlightOpensSubMenu(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_SUBMENU;
        if (GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info) && (info.fState & MFS_HILITE))
            return info.hSubMenu != nullptr;
    }
    return false;
}

void InstallMenuHook() {
    MenuTracking.SwitchingMenu = false;
    MenuTracking.FirstKeySent = false;
    // With the cursor recorded, a mouse move reported at the same spot is not taken for hovering
    // another button.
    GetCursorPos(&MenuTracking.LastMousePos);
    // One hook per thread. A second install only resets the flags and the cursor position.
    if (MenuTracking.MenuHook == nullptr)
        MenuTracking.MenuHook = SetWindowsHookExA(WH_MSGFILTER, &MenuMsgFilterProc, nullptr, GetCurrentThreadId());
}

void RemoveMenuHook() {
    if (MenuTracking.MenuHook != nullptr) UnhookWindowsHookEx(MenuTracking.MenuHook);
    MenuTracking.MenuHook = nullptr;
    // Resets the whole tracking record, so the hook sees no frame until the next TrackMenuBtn.
    MenuTracking.SelectedMenuItem = nullptr;
    MenuTracking.TrackingIndex = -1;
    MenuTracking.TrackingFrame = nullptr;
    MenuTracking.FirstKeySent = false;
}

namespace {

bool SelectionIsRightToLeft() {
    const TMenuItem* item = MenuTracking.SelectedMenuItem;
    const TMenu* menu = item != nullptr ? item->GetParentMenu() : nullptr;
    return menu != nullptr && menu->IsRightToLeft();
}

// True when the message is answered here and the menu must not see it.
bool FilterMenuMessage(MSG& msg) {
    TWinSkinForm* frame = MenuTracking.TrackingFrame;
    // With no tracking frame or drawn bar, every message goes on to the menu unchanged.
    if (frame == nullptr || frame->SkinMenu == nullptr) return false;
    TWinSkinMenu& bar = *frame->SkinMenu;
    // Posted once per tracking; FirstKeySent is cleared again by install and removal.
    if (!MenuTracking.FirstKeySent) {
        // The drop-down opens with its first item selected.
        MenuTracking.FirstKeySent = true;
        PostMessageA(msg.hwnd != nullptr ? msg.hwnd : frame->Window, WM_KEYDOWN, VK_DOWN, 0);
    }
    TMenuBtn* target = nullptr;
    switch (msg.message) {
    case WM_KEYDOWN:
        switch (msg.wParam) {
        case VK_RETURN:
        // Enter and Escape end the menu for good, so the closing MenuSelect may clear
        // TrackingMenu.
        case VK_ESCAPE: MenuTracking.SwitchingMenu = false; break;
        case VK_RIGHT:
            // An item with a sub-menu opens it; anything else moves along the bar.
            if (!HighlightOpensSubMenu(DeepestOpenMenu(frame->TrackedMenu))) target = bar.NeighbourMenuBtn(true);
            break;
        case VK_LEFT:
            // In a sub-menu Left closes it; only in the drop-down itself it moves.
            if (DeepestOpenMenu(frame->TrackedMenu) == frame->TrackedMenu) target = bar.NeighbourMenuBtn(false);
            break;
        default: break;
        }
        break;
    case WM_SYSKEYDOWN:
        // Alt closes the menu, so the frame's flag is dropped; the key itself still reaches the
        // menu.
        if (msg.wParam == VK_MENU) frame->TrackingMenu = false;
        return false;
    case WM_LBUTTONDOWN: {
        // A click on the open item's own button closes its drop-down. The
        // system would hand the click on to the window once the menu has
        // ended, and the button would open the drop-down again.
        const TMenuBtn* at = bar.FindMenuBtnAt(frame->ScreenToFrame(msg.pt));
        if (at == nullptr || at->Index != MenuTracking.TrackingIndex) return false;
        MenuTracking.SwitchingMenu = false;
        EndMenu();
        return true;
    }
    case WM_MOUSEMOVE:
        // Only a real change of position counts, so a move at the same point does not switch
        // buttons.
        if (msg.pt.x != MenuTracking.LastMousePos.x || msg.pt.y != MenuTracking.LastMousePos.y) {
            MenuTracking.LastMousePos = msg.pt;
            target = bar.FindMenuBtnAt(frame->ScreenToFrame(msg.pt));
        }
        break;
    default: break;
    }
    // No target, or the button already open, leaves the message to the menu.
    if (target == nullptr || target->Index == MenuTracking.TrackingIndex) return false;
    // Marks the close as a switch, so MenuSelect keeps TrackingMenu for the next button.
    MenuTracking.SwitchingMenu = true;
    // One menu loop at a time: this one ends before the click opens the next.
    EndMenu();
    bar.PressMenuBtn(*target);
    return false;
}

}  // namespace

LRESULT CALLBACK MenuMsgFilterProc(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // In a right-to-left menu Left and Right are swapped before the other hooks and the menu see
    // the key.
    if (code >= 0 && msg != nullptr && msg->message == WM_KEYDOWN && SelectionIsRightToLeft()) {
        if (msg->wParam == VK_LEFT) msg->wParam = VK_RIGHT;
        else if (msg->wParam == VK_RIGHT) msg->wParam = VK_LEFT;
    }
    const LRESULT result = CallNextHookEx(MenuTracking.MenuHook, code, wParam, lParam);
    // A non-zero result from another hook, or a loop other than a menu's, is passed on unchanged.
    if (result != 0 || code != MSGF_MENU || msg == nullptr) return result;
    try {
        // Returning 1 keeps the message from the menu; only a click on the open button's own item
        // does that.
        if (FilterMenuMessage(*msg)) return 1;
    } catch (const std::exception&) {
        // The menu loop goes on as the system runs it; nothing is shown.
    }
    return result;
}

}  // namespace pellix
