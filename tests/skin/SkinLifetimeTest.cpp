// Parts of a skin let go of while their own code is still on the stack: a
// control's own loop (the system's tracking of a scroll-bar click) in which
// skinning goes off, and the drawn bar's menu loop in which the window goes
// away. Nothing may be freed before that code has returned, nothing may read
// a frame that is already gone, the bar forgets a main menu that is freed,
// and a failed attach gives the window back what it took.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "framework/Menus.h"
#include "framework/ScrollBar.h"
#include "framework/StdCtrls.h"
#include "skin/SkinScrollBars.h"
#include "skin/WindowSubclass.h"
#include "tests/skin/MenuFixture.h"

namespace pellix {
namespace {

using namespace test;
using namespace std::chrono_literals;
namespace ts = testskin;

// Tells when a component is freed, and whether the frame it belongs to was
// still whole then.
class TFreeWatch : public TComponent {
public:
    explicit TFreeWatch(TComponent* watched, TComponent* frame = nullptr)
        : TComponent(nullptr), watched_(watched), frame_(frame) {
        watched->FreeNotification(this);
    }
    bool Freed = false;
    bool FrameWholeWhenFreed = false;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation != TOperation::opRemove || component != watched_) return;
        Freed = true;
        // While a frame is freed its own part goes first; what it owns is freed
        // after that, when only its component part is left.
        FrameWholeWhenFreed = frame_ != nullptr && dynamic_cast<TWinSkinForm*>(frame_) != nullptr;
    }

private:
    TComponent* watched_;
    TComponent* frame_;
};

// A window made and destroyed brings the manager's hook, which frees the
// frames it kept until their code had returned.
void PokeManager() {
    HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(w);
}

void ReleaseButton() { SendMouseButton(MOUSEEVENTF_LEFTUP); }

// =================================== a click tracked by the system itself

enum class HeldArrow { ListBox, ScrollBarControl };

std::string ArrowName(const testing::TestParamInfo<HeldArrow>& info) {
    return info.param == HeldArrow::ListBox ? "ListBoxBar" : "ScrollBarControl";
}

class HeldArrowTest : public SkinnedFrames, public testing::WithParamInterface<HeldArrow> {
protected:
    void SetUp() override {
        SkinnedFrames::SetUp();
        form.reset(new TForm(nullptr));
        form->SetBounds(100, 100, 400, 340);
        form->SetCaption("Held arrow");
        const int s = GetSystemMetrics(SM_CXVSCROLL);
        if (GetParam() == HeldArrow::ListBox) {
            auto* list = new TListBox(form.get());
            list->SetParent(form.get());
            list->SetBounds(20, 20, 200, 200);
            for (int i = 0; i < 100; ++i) list->Items().Add("Item " + std::to_string(i));
            control = list;
            position = [list] { return static_cast<int>(SendMessageA(list->Handle(), LB_GETTOPINDEX, 0, 0)); };
            press = WM_NCLBUTTONDOWN;
        } else {
            auto* bar = new TScrollBar(form.get());
            bar->SetParent(form.get());
            bar->SetKind(TScrollBarKind::sbVertical);
            bar->SetBounds(30, 20, s, 200);
            bar->SetParams(0, 0, 99);
            bar->SetPageSize(10);
            control = bar;
            position = [bar] { return bar->Position(); };
            press = WM_LBUTTONDOWN;
        }
        form->Show();
        WaitStarted(form->Handle());
        h = control->Handle();
        // The down arrow: at the bottom of the vertical bar, inside the
        // list box's border.
        RECT w{}, client{};
        GetWindowRect(h, &w);
        GetClientRect(h, &client);
        const int border = GetParam() == HeldArrow::ListBox ? ((w.right - w.left) - client.right - s) / 2 : 0;
        arrow = POINT{w.right - border - s / 2, w.bottom - border - s / 2};
    }
    void TearDown() override {
        ReleaseButton();
        form.reset();
        SkinnedFrames::TearDown();
    }

    TSkinControl* ControlSkin() const {
        const TWinSkinForm* frame = FrameOf(form->Handle());
        if (frame == nullptr) return nullptr;
        for (TSkinControl* skin : frame->ControlSkins)
            if (skin->Control == control) return skin;
        return nullptr;
    }

    std::unique_ptr<TForm, ComponentFree> form;
    TWinControl* control = nullptr;
    HWND h = nullptr;
    std::function<int()> position;
    UINT press = 0;
    POINT arrow{};
};

// Skinning switched off while the system tracks a press on a skinned bar's
// arrow (its loop runs the manager's timer): the control skin lives until the
// press has returned, draws nothing more, and is freed afterwards.
TEST_P(HeldArrowTest, SkinningGoesOffWhileTheSystemTracksAnArrowAndTheSkinOutlivesThePress) {
    TSkinControl* skinOfControl = ControlSkin();
    ASSERT_NE(skinOfControl, nullptr);
    TFreeWatch watch(skinOfControl);
    bool returned = false, freedInside = false;
    // In front of the skin: sees the press return.
    const TWndMethod skinned = control->WindowProc;
    control->WindowProc = [&, skinned](TMessage& m) {
        skinned(m);
        if (m.Msg == press && !returned) {
            returned = true;
            freedInside = watch.Freed;
        }
    };
    const int before = position();
    MenuScript script(
        {
            {"the held arrow scrolls", [&] { return GetCapture() == h && position() > before; },
             [&] { skin->SetActive(false); }},
            {"skinning is off, the arrow still held", [&] { return FrameOf(form->Handle()) == nullptr; },
             ReleaseButton},
        },
        ReleaseButton);
    MoveMouse(arrow);
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return returned; }, 15s)) << "the press did not return";
    ASSERT_TRUE(script.Done()) << script.Failed();
    EXPECT_FALSE(freedInside) << "the control skin was freed while the press was handled";
    EXPECT_FALSE(watch.Freed);

    // Let go of: the arrow is the platform's, not the skin's.
    PumpMessages();
    RECT w{};
    GetWindowRect(h, &w);
    const uint32_t shown = PixelShot::OfWindow(h).At(arrow.x - w.left, arrow.y - w.top);
    EXPECT_NE(shown, ts::PieceColour(ts::TElement::Scrollbar, 13, ts::TPiece::Centre));
    EXPECT_NE(shown, ts::PieceColour(ts::TElement::Scrollbar, 14, ts::TPiece::Centre));

    PokeManager();
    EXPECT_TRUE(watch.Freed) << "freed once the press had returned";
}

INSTANTIATE_TEST_SUITE_P(Arrows, HeldArrowTest, testing::Values(HeldArrow::ListBox, HeldArrow::ScrollBarControl),
                         ArrowName);

// ============================================ the drawn bar's menu loop

// A procedure put in front of the frame's: what the test does as the menu
// loop ends, and when the press that opened the menu returns.
struct FrontOfFrame {
    static inline WNDPROC frameProc = nullptr;
    static inline std::function<void(HWND, UINT)> after;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        const LRESULT result = CallWindowProcA(frameProc, hwnd, msg, wParam, lParam);
        if (after) after(hwnd, msg);
        return result;
    }
};

enum class MenuEnd { EscapeThenWindowGoes, AltThenWindowGoes, WindowGoesWhileOpen };

std::string MenuEndName(const testing::TestParamInfo<MenuEnd>& info) {
    switch (info.param) {
    case MenuEnd::EscapeThenWindowGoes: return "EscapeThenWindowGoes";
    case MenuEnd::AltThenWindowGoes: return "AltThenWindowGoes";
    case MenuEnd::WindowGoesWhileOpen: return "WindowGoesWhileOpen";
    }
    return "";
}

class BarMenuLoopTest : public SkinnedFrames, public testing::WithParamInterface<MenuEnd> {
protected:
    void TearDown() override {
        FrontOfFrame::after = nullptr;
        SkinnedFrames::TearDown();
    }
};

// The window of a drawn bar goes away inside the bar's own menu loop, also
// after Alt or the closing menu have cleared the frame's tracking flag: the
// bar lives until the press that opened its menu has returned, and is freed
// with its frame while the frame is still whole.
TEST_P(BarMenuLoopTest, WindowGoneInsideTheMenuLoopLeavesTheBarUntilThePressReturns) {
    HMENU menu = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 101, "&Open");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    HWND h = ShowPlainWindow(WS_OVERLAPPEDWINDOW, RECT{120, 120, 520, 420}, "Bar", menu);
    TWinSkinForm* frame = FrameOf(h);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->SkinMenu, nullptr);
    TWinSkinMenu& bar = *frame->SkinMenu;
    TFreeWatch watch(&bar, frame);

    bool returned = false, freedInside = false, destroyed = false;
    const bool onExit = GetParam() != MenuEnd::WindowGoesWhileOpen;
    FrontOfFrame::frameProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrontOfFrame::Proc)));
    FrontOfFrame::after = [&](HWND hwnd, UINT msg) {
        if (msg == WM_EXITMENULOOP && onExit && !destroyed) {
            destroyed = true;
            DestroyWindow(hwnd);
        }
        if (msg == WM_NCLBUTTONDOWN && !returned) {
            returned = true;
            freedInside = watch.Freed;
        }
    };
    MenuScript script({
        {"File open", [&] { return PopupShowing(file) != nullptr; },
         [&] {
             switch (GetParam()) {
             case MenuEnd::EscapeThenWindowGoes: Tap(VK_ESCAPE); break;
             case MenuEnd::AltThenWindowGoes: Tap(VK_MENU); break;
             case MenuEnd::WindowGoesWhileOpen:
                 destroyed = true;
                 DestroyWindow(h);
                 EndMenu();
                 break;
             }
         }},
    });
    bar.PressMenuBtn(*bar.MenuButtons.at(0));
    ASSERT_TRUE(PumpUntil([&] { return returned; }, 10s)) << script.Failed();
    EXPECT_TRUE(script.Done()) << script.Failed();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(freedInside) << "the bar was freed while its menu was tracked";
    EXPECT_FALSE(BarMenuOpen());

    PokeManager();
    EXPECT_TRUE(watch.Freed) << "freed with its frame";
    EXPECT_TRUE(watch.FrameWholeWhenFreed) << "freed after the frame's own part was gone";
    DestroyMenu(menu);
}

INSTANTIATE_TEST_SUITE_P(Ends, BarMenuLoopTest,
                         testing::Values(MenuEnd::EscapeThenWindowGoes, MenuEnd::AltThenWindowGoes,
                                         MenuEnd::WindowGoesWhileOpen),
                         MenuEndName);

// ===================================================== the form's menu

class FrameMenuTest : public MenuFrames {};

// The bar follows the form's main menu: a replaced one is taken at the next
// rebuild, and a freed one is forgotten, so the next measure, selection or
// rebuild reads nothing of it.
TEST_F(FrameMenuTest, TheBarFollowsTheFormsMainMenuAndForgetsAFreedOne) {
    TForm& form = ShowMenuForm();
    EXPECT_EQ(Bar().FrameMenu(), menu);

    auto* tools = new TMainMenu(&form);
    TMenuItem* toolsItem = NewItem(tools->Items(), "&Tools");
    NewItem(toolsItem, "&Run");
    form.SetMenu(tools);
    SendMessageA(form.Handle(), CM_MENUCHANGED, 0, 0);
    EXPECT_EQ(Bar().FrameMenu(), tools) << "replaced";
    ASSERT_EQ(Bar().MenuButtons.size(), 1u);
    EXPECT_EQ(Button(0).Caption, "&Tools");
    const UINT oldCommand = open->Command();
    TComponent::Free(menu);
    menu = nullptr;
    EXPECT_EQ(Bar().FrameMenu(), tools) << "the old one went";

    const UINT runCommand = toolsItem->Items(0)->Command();
    TComponent::Free(tools);
    EXPECT_EQ(Bar().FrameMenu(), nullptr) << "freed";
    // None of these may find an item of a freed menu.
    for (UINT command : {oldCommand, runCommand}) {
        MEASUREITEMSTRUCT measure{ODT_MENU, 0, command, 0, 0, 0};
        SendMessageA(form.Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    }
    Bar().MenuSelect(MAKEWPARAM(runCommand, 0), 0);
    EXPECT_EQ(MenuTracking.SelectedMenuItem, nullptr);
    SendMessageA(form.Handle(), CM_MENUCHANGED, 0, 0);
    EXPECT_EQ(Bar().FrameMenu(), nullptr);
}

// ============================================================ attaching

class FrameAttachTest : public SkinnedFrames {};

// The frame cannot take over a plain window that another object of the engine
// holds: the attach fails as a whole, and the window keeps its menu.
TEST_F(FrameAttachTest, AFailedAttachGivesAPlainWindowItsMenuBack) {
    HMENU menu = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 101, "&Open");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    FrameTestWindows::Instance();
    HWND h = CreateWindowExA(0, FrameTestWindows::ClassName, "Held", WS_OVERLAPPEDWINDOW, 100, 100, 360, 260, nullptr,
                             menu, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(h, nullptr);
    TWindowSubclass holder;
    ASSERT_TRUE(holder.Attach(h, [&](UINT msg, WPARAM wParam, LPARAM lParam) { return holder.CallOld(msg, wParam, lParam); }));
    ASSERT_TRUE(SkinManager != nullptr && SkinManager->SkinningEnabled);
    const LONG_PTR style = GetWindowLongPtrA(h, GWL_STYLE);

    EXPECT_THROW(SkinManager->SkinWindow(h), EComponentError);
    EXPECT_FALSE(SkinManager->IsSkinnedFrame(h));
    EXPECT_EQ(GetMenu(h), menu);
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(GetWindowLongPtrA(h, GWL_STYLE), style);

    holder.Detach();
    DestroyWindow(h);
}

}  // namespace
}  // namespace pellix
