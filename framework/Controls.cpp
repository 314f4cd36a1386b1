/*
 * Gives framework objects real windows and routes their messages. TControl keeps bounds, colour,
 * font, visibility and text as fields, and TWinControl makes its window on demand, parents before
 * children. Every framework window class is registered with FrameworkWndProc, which finds the
 * object by handle in a process-wide map, binding it on the window's first message through the
 * thread-local t_creating. It then runs WindowProc, by default WndProc, Dispatch and
 * DefaultHandler, which forwards to the superclassed system procedure. A parent reflects child
 * notifications back as CN_ messages, paints and hit-tests its windowless children itself, and
 * lays out aligned and anchored children when it is resized.
 */
#include "framework/Controls.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "framework/Forms.h"

namespace pellix {

namespace {

// The object of each framework window, by handle: looked up on every message,
// so kept in the process; a window property costs a round trip to the server
// under Wine (docs/wine.md).
class HandleObjects {
public:
    // Allocated once and never deleted, so no static destructor tears the map down while windows
    // still send messages.
    static HandleObjects& Shared() {
        static HandleObjects& shared = *new HandleObjects;
        return shared;
    }
    TWinControl* Find(HWND hwnd) {
        // The lock keeps the map consistent when windows on several threads look up or bind at
        // once; an unbound or forgotten handle gives null.
        std::lock_guard<std::mutex> hold(lock_);
        auto found = objects_.find(hwnd);
        return found == objects_.end() ? nullptr : found->second;
    }
    void Bind(HWND hwnd, TWinControl* object) {
        std::lock_guard<std::mutex> hold(lock_);
        // Overwrites any earlier entry, so a handle the system reuses after Forget maps to its new
        // object.
        objects_[hwnd] = object;
    }
    // Called on WM_NCDESTROY, the last message a window receives.
    void Forget(HWND hwnd) {
        std::lock_guard<std::mutex> hold(lock_);
        objects_.erase(hwnd);
    }

private:
    std::mutex lock_;
    std::unordered_map<HWND, TWinControl*> objects_;
};

// The object whose window is being created on this thread: its first message
// binds it to the new window.
thread_local TWinControl* t_creating = nullptr;

// Maps each framework class name to the procedure it forwards to (DefWindowProcA for classes of
// its own), so each name is registered only once per process.
std::map<std::string, WNDPROC>& ClassProcs() {
    static std::map<std::string, WNDPROC> procs;
    return procs;
}

// The hint window of a top-level window, made on first use; it is owned by
// that window and goes with it.
HWND HintWindowOf(HWND topLevel) {
    // The tooltip handle is kept as a property of the top-level window, so later calls for that
    // window find it instead of making another.
    HWND tips = static_cast<HWND>(GetPropA(topLevel, "PellixHints"));
    if (tips != nullptr) return tips;
    EnsureCommonControls();
    // Created with topLevel as owner, so the system destroys it with that window; if creation
    // fails no property is set and the next call tries again.
    tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, topLevel, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (tips != nullptr) SetPropA(topLevel, "PellixHints", tips);
    return tips;
}

}  // namespace

void EnsureCommonControls() {
    // The initialiser of a function-local static runs once, even when several threads call at the
    // same time.
    static const bool ready = [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)ready;
}

// find gives npos when there is no '|', and substr(0, npos) keeps the whole string: "Save|Writes
// the file" gives "Save", and "Save" stays "Save".
std::string GetShortHint(const std::string& hint) { return hint.substr(0, hint.find('|')); }

// Walks up while each control defers to its parent. A button with ParentShowHint true on a panel
// with ParentShowHint false and ShowHint true answers true, from the panel. A control with no
// parent always answers with its own ShowHint.
bool TControl::HintShown() const {
    for (const TControl* c = this; c != nullptr; c = c->parent_)
        if (!c->ParentShowHint || c->parent_ == nullptr) return c->ShowHint;
    return false;
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    // The default entry calls the virtual WndProc, so subclass overrides run; code that replaces
    // WindowProc can keep the old value and call on to it.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    // A direct change to the font ends inheritance from the parent; ParentFontChanged sets the
    // flag back to true after its own copy.
    font_->OnChange = [this](TObject*) {
        parentFont_ = false;
        FontChanged();
    };
}

TControl::~TControl() {
    // Leaves the parent's list so the parent keeps no pointer to a destroyed control.
    if (parent_ != nullptr) parent_->RemoveControl(this);
}

// Setting the same parent again does nothing. Otherwise the control leaves the old list first,
// which also destroys a windowed child's handle. InsertControl on the new parent makes the handle
// again if that parent has one. Inherited colour and font are then taken from the new parent.
void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_ != nullptr) parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->InsertControl(this);
        if (parentColor_) ParentColorChanged();
        if (parentFont_) ParentFontChanged();
    }
}

void TControl::SetBoundsFields(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Invalidates before and after the change, so both the old and the new rectangle repaint.
    // Clearing anchorsFixed_ makes the next AlignControls record new edge distances instead of
    // moving the control back.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    Invalidate();
    SetBoundsFields(left, top, width, height);
    anchorsFixed_ = false;
    Invalidate();
}

RECT TControl::ClientRect() { return RECT{0, 0, width_, height_}; }

// Adds the gap between outer and client width to the wanted client width: a width of 120 with a
// client width of 100, asked for 150, gives 170.
void TControl::SetClientWidth(int v) { SetWidth(width_ - ClientWidth() + v); }

void TControl::SetClientHeight(int v) { SetHeight(height_ - ClientHeight() + v); }

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    // Relayout happens only with a parent and not while Loading() is true.
    if (parent_ != nullptr && !Loading()) parent_->AlignControls();
}

void TControl::SetAnchors(TAnchors anchors) {
    anchors_ = anchors;
    anchorsFixed_ = false;
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    // A control being hidden invalidates while still visible, and one being shown invalidates
    // after it becomes visible: TGraphicControl::Invalidate does nothing for an invisible control.
    if (!visible) Invalidate();
    visible_ = visible;
    VisibleChanged();
    if (visible) Invalidate();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    EnabledChanged();
    // Sent through Perform, so any procedure in front of WindowProc sees the change.
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor color) {
    // Any explicit colour ends inheritance, even the same colour; ParentColorChanged sets the flag
    // back after calling this.
    parentColor_ = false;
    if (color == color_) return;
    color_ = color;
    ColorChanged();
    Invalidate();
    // A windowed control passes the new colour to its inheriting children, and each of them passes
    // it on to its own children through this same call.
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (TControl* c : self->controls_) c->ParentColorChanged();
}

void TControl::SetParentColor(bool value) {
    parentColor_ = value;
    if (value) ParentColorChanged();
}

void TControl::SetParentFont(bool value) {
    parentFont_ = value;
    if (value) ParentFontChanged();
}

void TControl::ParentColorChanged() {
    if (!parentColor_ || parent_ == nullptr) return;
    // Sets the colour and then sets the flag back to true, since SetColor has just cleared it.
    SetColor(parent_->Color());
    parentColor_ = true;
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || parent_ == nullptr) return;
    // Copies the parent's font, then restores the inherit flag for the same reason as
    // ParentColorChanged.
    font_->Assign(parent_->Font());
    parentFont_ = true;
}

void TControl::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Invalidate();
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Result starts at 0, so a message that no handler answers returns 0.
    TMessage m{msg, wParam, lParam, 0};
    // A procedure in front may put the previous one back while it runs.
    TWndMethod proc = WindowProc;
    // The call goes through the local copy, which keeps the running procedure alive if WindowProc
    // is replaced during the call.
    proc(m);
    return m.Result;
}

// A plain TControl has nothing on screen to mark; the subclasses override this.
void TControl::Invalidate() {}

void TControl::Repaint() { Invalidate(); }

void TControl::Click() {
    if (OnClick) OnClick(this);
}

// Default chain: WndProc calls Dispatch, and Dispatch sends whatever it does not handle to
// DefaultHandler, which answers 0 here.
void TControl::WndProc(TMessage& message) { Dispatch(message); }

void TControl::Dispatch(TMessage& message) { DefaultHandler(message); }

void TControl::DefaultHandler(TMessage& message) { message.Result = 0; }

// --------------------------------------------------------- TGraphicControl

void TGraphicControl::Dispatch(TMessage& message) {
    if (message.Msg == WM_PAINT) {
        // WParam holds the parent's DC, which PaintControls has already clipped to this control
        // and moved to its origin.
        Paint(reinterpret_cast<HDC>(message.WParam));
        message.Result = 0;
        return;
    }
    TControl::Dispatch(message);
}

void TGraphicControl::Invalidate() {
    TWinControl* p = Parent();
    // Without a parent window, or while hidden, there is nothing to mark. Bounds are in the
    // parent's client coordinates, which is what InvalidateRect expects.
    if (p == nullptr || !p->HandleAllocated() || !Visible()) return;
    RECT r = BoundsRect();
    InvalidateRect(p->Handle(), &r, TRUE);
}

void TGraphicControl::Repaint() {
    TWinControl* p = Parent();
    if (p == nullptr || !p->HandleAllocated() || !Visible()) return;
    if (!Opaque()) {
        // A control that is not opaque has the parent paint now through UpdateWindow, so what lies
        // under it is drawn before it is.
        Invalidate();
        UpdateWindow(p->Handle());
        return;
    }
    // Nothing of the parent shows through, so it need not paint at all.
    struct ParentDc {
        HWND window;
        // window is declared first and is set first, so GetDC receives it; the destructor gives
        // the DC back on every exit, including when a Paint raises.
        HDC dc = GetDC(window);
        ~ParentDc() {
            if (dc != nullptr) ReleaseDC(window, dc);
        }
    } parent{p->Handle()};
    if (parent.dc == nullptr) return;
    // Clips to this control's bounds, so PaintControls redraws it and any overlapping windowless
    // siblings only inside those bounds, in their usual order.
    IntersectClipRect(parent.dc, Left(), Top(), Left() + Width(), Top() + Height());
    p->PaintControls(parent.dc);
}

// ------------------------------------------------------------- TWinControl

WNDPROC RegisterFrameworkClass(const TCreateParams& params) {
    auto& procs = ClassProcs();
    auto found = procs.find(params.WinClassName);
    // A name already registered returns its stored procedure without registering again.
    if (found != procs.end()) return found->second;

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    WNDPROC base = DefWindowProcA;
    // With a system class, the system's class info is kept (style, cursor, brush) and its
    // procedure becomes the one to forward to. The class is then registered under the framework
    // name with FrameworkWndProc, which makes it a superclass.
    if (!params.SysClassName.empty()) {
        if (!GetClassInfoExA(nullptr, params.SysClassName.c_str(), &wc))
            throw EComponentError("Cannot find window class " + params.SysClassName);
        base = wc.lpfnWndProc;
        wc.cbSize = sizeof(wc);
    } else {
        wc.style = params.ClassStyle;
        // IDC_ARROW is an integer resource id, hence the cast to a string pointer.
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    }
    wc.lpfnWndProc = &TWinControl::FrameworkWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = params.WinClassName.c_str();
    wc.hbrBackground = nullptr;  // the control paints its own colour
    // A name that the system already knows is accepted as it stands; any other registration
    // failure throws.
    if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw EComponentError("Cannot register window class " + params.WinClassName);
    // Stored only after a successful registration, so a failed one is tried again by the next
    // creation.
    procs[params.WinClassName] = base;
    return base;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    DestroyHandle();
    // Iterates over a copy, because SetParent(nullptr) removes each child from controls_.
    for (TControl* c : std::vector<TControl*>(controls_)) c->SetParent(nullptr);
    // The cached background brush belongs to this control and is freed here.
    if (brush_ != nullptr) DeleteObject(brush_);
}

TWinControl* TWinControl::FromHandle(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    return HandleObjects::Shared().Find(hwnd);
}

HWND TWinControl::Handle() {
    if (handle_ != nullptr) return handle_;
    // The parent's window first: making it makes its children's, this one's
    // among them, which must not be made a second time.
    if (Parent() != nullptr) Parent()->HandleNeeded();
    // Checked again, because the parent's CreateWnd may already have made this window while making
    // its children.
    if (handle_ == nullptr) CreateWnd();
    return handle_;
}

void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = text_;
    // A child window by default: a control without a parent must drop WS_CHILD in its own
    // CreateParams, or CreateWnd throws.
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (Visible()) params.Style |= WS_VISIBLE;
    if (!Enabled()) params.Style |= WS_DISABLED;
    if (TabStop) params.Style |= WS_TABSTOP;
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    // Handle() makes the parent's window first if it does not exist yet.
    if (Parent() != nullptr) params.WndParent = Parent()->Handle();
    // The window class is named after the C++ class, so each subclass that overrides ClassName
    // gets a window class of its own.
    params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) && params.WndParent == nullptr)
        throw EComponentError("Control '" + Name() + "' has no parent window");
    // Set before the window exists, because DefaultHandler already forwards to it the messages
    // sent during CreateWindowExA.
    defWndProc_ = RegisterFrameworkClass(params);
    CreateWindowHandle(params);
    if (handle_ == nullptr) throw EComponentError("Error creating window of " + ClassName());
    // The font goes to the new window without a redraw (lParam 0).
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    // Windowed children are made after this window because their CreateParams need it as parent;
    // Handle() returns at once for a child that already has a window.
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->HandleNeeded();
    AlignControls();
    // Runs last, when the children's windows and bounds exist.
    AddHints();
}

void TWinControl::AddHints() {
    // Skips controls whose hint is off or empty. TTF_SUBCLASS has the tooltip watch the owner
    // window's mouse messages itself.
    auto add = [this](TControl* c, HWND owner, UINT flags, UINT_PTR id, RECT rect) {
        if (!c->HintShown() || c->Hint().empty()) return;
        HWND tips = HintWindowOf(GetAncestor(handle_, GA_ROOT));
        if (tips == nullptr) return;
        std::string text = GetShortHint(c->Hint());
        TTTOOLINFOA ti{};
        ti.cbSize = sizeof(ti);
        ti.uFlags = flags | TTF_SUBCLASS;
        ti.hwnd = owner;
        ti.uId = id;
        ti.rect = rect;
        ti.lpszText = text.data();
        SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    };
    // The control itself is a tool of its parent's window, identified by its own handle, so the
    // rect is not used. Each windowless child is a tool of this window, identified by its pointer
    // and its bounds when this call runs.
    if (Parent() != nullptr) add(this, Parent()->handle_, TTF_IDISHWND, reinterpret_cast<UINT_PTR>(handle_), RECT{});
    for (TControl* c : controls_)
        if (dynamic_cast<TGraphicControl*>(c) != nullptr)
            add(c, handle_, 0, reinterpret_cast<UINT_PTR>(c), c->BoundsRect());
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
    // Keeps the outer value, so a window created while another is being made puts that outer one
    // back afterwards.
    TWinControl* outer = t_creating;
    t_creating = this;
    HWND made = CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style,
                                params.X, params.Y, params.Width, params.Height, params.WndParent, params.Menu,
                                GetModuleHandleA(nullptr), nullptr);
    t_creating = outer;
    // handle_ is normally already set by the first message in FrameworkWndProc; here it is bound
    // only if no message came, and a handle set there is never replaced.
    if (made != nullptr && handle_ == nullptr) {
        handle_ = made;
        HandleObjects::Shared().Bind(made, this);
    }
}

void TWinControl::DestroyHandle() {
    // Children's windows go first, then this one's; windowless children have no handle to destroy.
    if (handle_ == nullptr) return;
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    HWND h = handle_;
    // DestroyWindow is skipped when the handle no longer names a window.
    if (h != nullptr && IsWindow(h)) DestroyWindow(h);
    handle_ = nullptr;
    // Cleared so the next window of this control starts without a pending CM_MOUSELEAVE.
    mouseInside_ = false;
}

LRESULT CALLBACK TWinControl::FrameworkWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWinControl* self = HandleObjects::Shared().Find(hwnd);
    if (self == nullptr) {
        // An unknown handle is the first message of the window this thread is creating. t_creating
        // is cleared at once so that only one window binds to the object.
        self = t_creating;
        // A window of a framework class made without an object on this thread just gets the
        // default procedure.
        if (self == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
        t_creating = nullptr;
        self->handle_ = hwnd;
        HandleObjects::Shared().Bind(hwnd, self);
    }
    TMessage m{msg, wParam, lParam, 0};
    try {
        // A procedure in front may put the previous one back while it runs
        // (a skin lets go of a control on WM_NCDESTROY).
        TWndMethod proc = self->WindowProc;
        proc(m);
    } catch (const std::exception& e) {
        // No error may cross into the system's code: the application shows it.
        Application->HandleException(self, e);
    }
    // After WM_NCDESTROY the handle may name another window, so the mapping is removed; handle_ is
    // cleared only if it still names this window.
    if (msg == WM_NCDESTROY) {
        HandleObjects::Shared().Forget(hwnd);
        if (self->handle_ == hwnd) self->handle_ = nullptr;
    }
    return m.Result;
}

void TWinControl::DefaultHandler(TMessage& message) {
    // Without a window the answer is 0. Otherwise the message goes to the superclassed system
    // procedure, or to DefWindowProcA before one is known.
    if (handle_ == nullptr) {
        message.Result = 0;
        return;
    }
    message.Result = CallWindowProcA(defWndProc_ != nullptr ? defWndProc_ : DefWindowProcA, handle_, message.Msg,
                                     message.WParam, message.LParam);
}

void TWinControl::ReflectToChild(TMessage& message, HWND child) {
    // A window that is not ours, or this window itself, gets default handling here.
    TWinControl* target = FromHandle(child);
    if (target == nullptr || target == this) {
        DefaultHandler(message);
        return;
    }
    // The child's answer becomes the parent's: WM_COMMAND (0x0111) reaches it as CN_BASE + 0x0111
    // = 0xBD11, which is CN_COMMAND.
    message.Result = target->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
}

void TWinControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_COMMAND:
        // LParam 0 means a menu or accelerator command, with no control to reflect it to.
        if (message.LParam != 0) return ReflectToChild(message, reinterpret_cast<HWND>(message.LParam));
        break;
    case WM_NOTIFY:
        return ReflectToChild(message, reinterpret_cast<NMHDR*>(message.LParam)->hwndFrom);
    case WM_HSCROLL:
    case WM_VSCROLL:
        // LParam 0 is the window's own scroll bar rather than a scroll bar control.
        if (message.LParam != 0) return ReflectToChild(message, reinterpret_cast<HWND>(message.LParam));
        break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // LParam is the control being drawn; the child answers with its own colours and brush.
        return ReflectToChild(message, reinterpret_cast<HWND>(message.LParam));
    case WM_DRAWITEM:
        // A menu item's hwndItem is its menu, no window to reflect to.
        if (reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam)->CtlType == ODT_MENU) break;
        return ReflectToChild(message, reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam)->hwndItem);
    case WM_SYSCHAR:
        // Alt+letter goes to the form first; a form that takes it ends it here.
        if (DialogChar(message)) {
            message.Result = 0;
            return;
        }
        break;
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLORSTATIC:
    case CN_BASE + WM_CTLCOLOREDIT:
    case CN_BASE + WM_CTLCOLORLISTBOX:
    case CN_BASE + WM_CTLCOLORBTN:
    case CN_BASE + WM_CTLCOLORDLG:
    case CN_BASE + WM_CTLCOLORSCROLLBAR: {
        // A child is asked by its parent: this sets its font and background colours on the DC and
        // returns its brush for the system to fill with.
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        SetBkColor(dc, ColorToRGB(Color()));
        message.Result = reinterpret_cast<LRESULT>(BackgroundBrush());
        return;
    }
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(handle_, &r);
        // Fills the whole client area, as classes are registered without a background brush; a
        // Result of 1 reports the background as erased.
        FillRect(reinterpret_cast<HDC>(message.WParam), &r, BackgroundBrush());
        message.Result = 1;
        return;
    }
    case WM_PAINT:
        return WmPaint(message);
    case WM_WINDOWPOSCHANGED:
        DefaultHandler(message);
        // Reads back the bounds after the default handling, so moves made by the user or the
        // system show up in Left, Top, Width and Height.
        UpdateBoundsFromWindow();
        return;
    case WM_SIZE:
        DefaultHandler(message);
        // Children are laid out again for the new client size after the default handling.
        AlignControls();
        return;
    case WM_MOUSEMOVE:
        // Runs before routing, so this window gets CM_MOUSEENTER before any windowless child under
        // the mouse does.
        TrackMouse();
        if (RouteMouse(message)) return;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        if (RouteMouse(message)) return;
        break;
    case WM_CAPTURECHANGED:
        // Capture taken away from this window: the pressed windowless child will not get a
        // release.
        captureControl_ = nullptr;
        break;
    case WM_MOUSELEAVE:
        // The windowless child under the mouse is told first, then this window; the message still
        // goes to default handling.
        SetMouseControl(nullptr);
        if (mouseInside_) {
            mouseInside_ = false;
            Perform(CM_MOUSELEAVE, 0, 0);
        }
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        message.Result = 0;  // for procedures in front; the system control has no use for them
        return;
    case WM_SETFOCUS:
        DefaultHandler(message);
        // Runs after the system control has taken the focus.
        DoEnter();
        return;
    case WM_KILLFOCUS: {
        DefaultHandler(message);
        // Only a move to another window of the same form counts as leaving.
        HWND to = reinterpret_cast<HWND>(message.WParam);
        if (to != nullptr && GetAncestor(to, GA_ROOT) == GetAncestor(handle_, GA_ROOT)) DoExit();
        return;
    }
    default:
        break;
    }
    DefaultHandler(message);
}

bool TWinControl::DialogChar(const TMessage& message) {
    // The framework object of the root window, which may not exist; a nonzero answer means the key
    // was taken.
    TWinControl* form = FromHandle(GetAncestor(handle_, GA_ROOT));
    return form != nullptr && form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0;
}

void TWinControl::TrackMouse() {
    // Asked again on every move: the system control may cancel the request
    // with its own tracking.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, handle_, 0};
    // Enter is reported once per stay: a failed request, or a mouse already inside, skips it until
    // WM_MOUSELEAVE clears mouseInside_.
    if (!TrackMouseEvent(&track) || mouseInside_) return;
    mouseInside_ = true;
    Perform(CM_MOUSEENTER, 0, 0);
}

TGraphicControl* TWinControl::GraphicControlAt(POINT point) const {
    // Searches from the back of the list because PaintControls draws in list order, so among
    // overlapping children the one added last is drawn on top and is found first.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        auto* g = dynamic_cast<TGraphicControl*>(*it);
        // Hidden or disabled children let the mouse through to whatever lies under them.
        if (g == nullptr || !g->Visible() || !g->Enabled()) continue;
        const RECT r = g->BoundsRect();
        if (PtInRect(&r, point)) return g;
    }
    return nullptr;
}

void TWinControl::SetMouseControl(TGraphicControl* control) {
    if (control == mouseControl_) return;
    TGraphicControl* left = mouseControl_;
    // Set before the notices go out, so their handlers already see the new child; leave goes to
    // the old child before enter goes to the new one.
    mouseControl_ = control;
    if (left != nullptr) left->Perform(CM_MOUSELEAVE, 0, 0);
    if (control != nullptr) control->Perform(CM_MOUSEENTER, 0, 0);
}

bool TWinControl::RouteMouse(TMessage& message) {
    // The signed macros keep negative coordinates, which arrive while the mouse is captured
    // outside the window.
    const POINT point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    if (message.Msg == WM_MOUSEMOVE) SetMouseControl(GraphicControlAt(point));
    // While a child holds the capture it gets every message, even with the mouse outside its
    // bounds; otherwise the child under the point gets it.
    TGraphicControl* target = captureControl_ != nullptr ? captureControl_ : GraphicControlAt(point);
    if (target == nullptr) return false;
    if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) {
        // Keeps the mouse messages coming to this window after the mouse leaves it, until the
        // release.
        SetCapture(handle_);
        captureControl_ = target;
    }
    // Moves the point to the child's origin: a press at (30, 12) over a child at Left 20, Top 10
    // reaches it as (10, 2).
    const LPARAM at = MAKELPARAM(point.x - target->Left(), point.y - target->Top());
    message.Result = target->Perform(message.Msg, message.WParam, at);
    // Released only after the child has handled the release message.
    if (message.Msg == WM_LBUTTONUP && captureControl_ != nullptr) {
        captureControl_ = nullptr;
        ReleaseCapture();
    }
    return true;
}

HBRUSH TWinControl::BackgroundBrush() {
    // Remade only when the colour differs from the one it was made for; the old brush is deleted
    // first.
    if (brush_ == nullptr || brushColor_ != Color()) {
        if (brush_ != nullptr) DeleteObject(brush_);
        brush_ = CreateSolidBrush(ColorToRGB(Color()));
        brushColor_ = Color();
    }
    return brush_;
}

void TWinControl::WmPaint(TMessage& message) {
    // Classes of the framework's own forward to DefWindowProcA; any other base is a system
    // control.
    bool ownClass = defWndProc_ == DefWindowProcA;
    bool hasGraphic = std::any_of(controls_.begin(), controls_.end(),
                                  [](TControl* c) { return dynamic_cast<TGraphicControl*>(c) != nullptr; });
    // A system control without windowless children paints itself as usual.
    if (!ownClass && !hasGraphic) return DefaultHandler(message);
    // The paint ends whatever a painter raises: a paint left open would keep
    // its DC and its update region, and every later paint would raise again.
    struct Painting {
        HWND window;
        PAINTSTRUCT ps{};
        // window is set before BeginPaint runs, because it is declared before ps and dc; EndPaint
        // runs on every exit.
        HDC dc = BeginPaint(window, &ps);
        ~Painting() { EndPaint(window, &ps); }
    } painting{handle_};
    message.Result = 0;
    // The window paints first so that windowless children are drawn over it.
    PaintWindow(painting.dc);
    PaintControls(painting.dc);
}

// For a class of the framework's own nothing is painted here; its background comes from
// WM_ERASEBKGND.
void TWinControl::PaintWindow(HDC dc) {
    // A superclassed system control paints itself into the given DC.
    if (defWndProc_ != DefWindowProcA) CallWindowProcA(defWndProc_, handle_, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
}

void TWinControl::PaintControls(HDC dc) {
    for (TControl* c : controls_) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (g == nullptr || !g->Visible()) continue;
        // Only what this paint may change: the rest stays as it is on screen.
        const RECT bounds{g->Left(), g->Top(), g->Left() + g->Width(), g->Top() + g->Height()};
        // A child outside the DC's clipping, for example outside the update region, is skipped.
        if (!RectVisible(dc, &bounds)) continue;
        // The next control, or the caller, gets the DC as it was, also when this one raises.
        struct SavedState {
            HDC dc;
            int saved = SaveDC(dc);
            ~SavedState() { RestoreDC(dc, saved); }
        } state{dc};
        // Clips before the origin moves, while the child's bounds are still in parent coordinates;
        // the saved state puts both back.
        IntersectClipRect(dc, g->Left(), g->Top(), g->Left() + g->Width(), g->Top() + g->Height());
        SetViewportOrgEx(dc, g->Left(), g->Top(), nullptr);
        // Sent through Perform, so any procedure in front of WindowProc sees the paint.
        g->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
}

void TWinControl::UpdateBoundsFromWindow() {
    if (handle_ == nullptr) return;
    RECT r;
    // GetWindowRect gives screen coordinates; a top-level window that is neither minimised nor
    // maximised keeps them.
    GetWindowRect(handle_, &r);
    if (GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD) {
        HWND parent = GetParent(handle_);
        // Maps the rectangle's two corners into the parent's client coordinates: a child at screen
        // (110, 220) in a parent client starting at (100, 200) gets (10, 20).
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    } else if (IsIconic(handle_) || IsZoomed(handle_)) {
        // Minimised and maximised windows keep their normal bounds.
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        GetWindowPlacement(handle_, &wp);
        r = wp.rcNormalPosition;
    }
    // Only the fields are written here, with no call back into SetBounds or the window.
    SetBoundsFields(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    if (handle_ != nullptr && !IsIconic(handle_) && !IsZoomed(handle_)) {
        // The fields are read back afterwards, so they hold what the system applied rather than
        // what was asked.
        SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateBoundsFromWindow();
    } else if (handle_ != nullptr) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        GetWindowPlacement(handle_, &wp);
        wp.rcNormalPosition = RECT{left, top, left + width, top + height};
        SetWindowPlacement(handle_, &wp);
        SetBoundsFields(left, top, width, height);
    } else {
        // Without a window, the fields are set and anchorsFixed_ is cleared by
        // TControl::SetBounds.
        TControl::SetBounds(left, top, width, height);
        return;
    }
    anchorsFixed_ = false;
}

RECT TWinControl::ClientRect() {
    // Without a window the whole of the stored bounds counts as client area.
    if (handle_ == nullptr) return TControl::ClientRect();
    RECT r;
    GetClientRect(handle_, &r);
    return r;
}

void TWinControl::Invalidate() {
    if (handle_ != nullptr) InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::Repaint() {
    if (handle_ == nullptr) return;
    InvalidateRect(handle_, nullptr, TRUE);
    // UpdateWindow paints at once instead of waiting for the next message loop pass.
    UpdateWindow(handle_);
}

bool TWinControl::CanFocus() {
    // Any hidden or disabled control up the parent chain makes focus impossible.
    for (TControl* c = this; c != nullptr; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

// Handle() first makes the window, and its parents' windows, if they are missing.
void TWinControl::SetFocus() { ::SetFocus(Handle()); }

bool TWinControl::Focused() { return handle_ != nullptr && GetFocus() == handle_; }

void TWinControl::SetText(const std::string& text) {
    // The same text again changes nothing: no change notice, no repaint.
    if (text == GetText()) return;
    text_ = text;
    if (handle_ != nullptr) SetWindowTextA(handle_, text.c_str());
}

std::string TWinControl::GetText() const {
    if (handle_ == nullptr) return text_;
    int n = GetWindowTextLengthA(handle_);
    // Has room for the terminating null that GetWindowTextA writes.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = GetWindowTextA(handle_, s.data(), n + 1);
    // Trimmed to the count actually copied; 0 or less leaves an empty string.
    s.resize(static_cast<size_t>(n > 0 ? n : 0));
    return s;
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::ColorChanged() {
    if (handle_ != nullptr) InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::FontChanged() {
    if (handle_ != nullptr) {
        // TRUE asks the control to redraw with the new font.
        SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
        InvalidateRect(handle_, nullptr, TRUE);
    }
    // Every child is told, and those that do not inherit the font return at once.
    for (TControl* c : controls_) c->ParentFontChanged();
}

void TWinControl::VisibleChanged() {
    // SW_SHOWNA shows the window without activating it.
    if (handle_ != nullptr) ShowWindow(handle_, Visible() ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::EnabledChanged() {
    if (handle_ != nullptr) EnableWindow(handle_, Enabled());
}

void TWinControl::InsertControl(TControl* control) {
    // Appended last, so the new child is on top for painting and hit-testing.
    controls_.push_back(control);
    if (handle_ != nullptr) {
        // A window is made only if this one has one already; otherwise CreateWnd makes the child's
        // window later.
        if (auto* w = dynamic_cast<TWinControl*>(control)) w->HandleNeeded();
        control->Invalidate();
        if (!Loading()) AlignControls();
    }
}

void TWinControl::RemoveControl(TControl* control) {
    // Invalidated while still in the list with its parent known, so the area it covered repaints.
    control->Invalidate();
    // Clears the pointers that would otherwise refer to a child that has gone.
    if (control == mouseControl_) mouseControl_ = nullptr;
    if (control == captureControl_) {
        captureControl_ = nullptr;
        // Releases only a capture that this window holds.
        if (handle_ != nullptr && GetCapture() == handle_) ReleaseCapture();
    }
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    if (auto* w = dynamic_cast<TWinControl*>(control)) w->DestroyHandle();
}

void TWinControl::AlignControls() {
    // Does nothing without a window, and a call made while a layout is running returns at once.
    if (aligning_ || handle_ == nullptr) return;
    aligning_ = true;
    const RECT client = ClientRect();
    const int clientW = client.right, clientH = client.bottom;
    RECT area = AlignArea();
    // Docked controls take their edges in this order, each from what is left.
    const TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
    // Client 400x300 with an alTop child of height 30, an alLeft child of width 100 and an
    // alClient child gives them (0,0,400,30), (0,30,100,270) and (100,30,300,270) as left, top,
    // width and height.
    for (TAlign a : order) {
        for (TControl* c : controls_) {
            // Hidden aligned controls take no space.
            if (c->Align() != a || !c->Visible()) continue;
            int w = c->Width(), h = c->Height();
            switch (a) {
            case TAlign::alTop:
                c->SetBounds(area.left, area.top, area.right - area.left, h);
                area.top += h;
                break;
            case TAlign::alBottom:
                c->SetBounds(area.left, area.bottom - h, area.right - area.left, h);
                area.bottom -= h;
                break;
            case TAlign::alLeft:
                c->SetBounds(area.left, area.top, w, area.bottom - area.top);
                area.left += w;
                break;
            case TAlign::alRight:
                c->SetBounds(area.right - w, area.top, w, area.bottom - area.top);
                area.right -= w;
                break;
            default:
                c->SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
                break;
            }
        }
    }
    // Anchored controls keep their distances to the anchored edges.
    for (TControl* c : controls_) {
        if (c->Align() != TAlign::alNone) continue;
        // On the first pass after the control's bounds or anchors change, the distances to the
        // right and bottom are recorded and the control is left where it is: client width 400,
        // Left 300 and Width 80 give anchorRight_ 20.
        if (!c->anchorsFixed_) {
            c->anchorRight_ = clientW - (c->Left() + c->Width());
            c->anchorBottom_ = clientH - (c->Top() + c->Height());
            c->anchorsFixed_ = true;
            continue;
        }
        TAnchors k = c->Anchors();
        int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        // akRight with akLeft stretches and akRight alone moves: when the client grows to 500 with
        // anchorRight_ 20, Left 300 and Width 80, the width becomes 180, or the left becomes 400.
        if (k & akRight) {
            if (k & akLeft) w = clientW - c->anchorRight_ - l;
            else l = clientW - c->anchorRight_ - w;
        }
        if (k & akBottom) {
            if (k & akTop) h = clientH - c->anchorBottom_ - t;
            else t = clientH - c->anchorBottom_ - h;
        }
        // SetBounds clears anchorsFixed_ and may change the stored distances, so they are saved
        // across the call and marked fixed again.
        int keepRight = c->anchorRight_, keepBottom = c->anchorBottom_;
        c->SetBounds(l, t, w, h);
        c->anchorRight_ = keepRight;
        c->anchorBottom_ = keepBottom;
        c->anchorsFixed_ = true;
    }
    aligning_ = false;
}

}  // namespace pellix
