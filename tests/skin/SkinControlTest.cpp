// The control-skin base on real windows: a raw "BUTTON", a raw "EDIT" and a
// framework button, each with a recording procedure behind the skin. The log
// shows which stage saw each message: B (BeforeMessage), O (the control's own
// procedure), A (AfterMessage) and D (DrawControl, with the skin's text).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/Classes.h"
#include "framework/Forms.h"
#include "framework/StdCtrls.h"
#include "skin/WinSkinData.h"
#include "skin/WinSubClass.h"
#include "tests/harness/Await.h"
#include "tests/harness/Pump.h"

namespace pellix {
namespace {

// Answered in BeforeMessage, which returns false, so neither the control's procedure nor
// AfterMessage sees it.
constexpr UINT kBlocked = WM_USER + 5;  // the skin keeps it, answering 77
constexpr UINT kPassed = WM_USER + 6;   // the control's own procedure answers 66
// Set as the skin data's ButtonFaceColour in SetUp. FillFace draws it, and framework buttons
// attached with setFaceColour take it as their colour.
constexpr TColor kFace = 0x2040A0;

// Equality compares only the stage and the message; the text appears only in failure output. The
// skin's text is therefore checked through MessageCase::textAfter, not through a D entry.
struct Entry {
    char who;
    UINT msg;
    std::string text = {};  // the skin's Text, for D
    bool operator==(const Entry& o) const { return who == o.who && msg == o.msg; }
};

// For example, a BeforeMessage for WM_PAINT (0xF) prints as B:f, and a drawing prints as
// D:0"Hello".
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    os << e.who << ':' << std::hex << e.msg << std::dec;
    if (e.who == 'D') os << "\"" << e.text << "\"";
    return os;
}

// Messages whose stages are recorded; everything else would only add noise.
bool Recorded(UINT msg) {
    // Built once, on the first call. D entries bypass this filter in Record.
    static const std::set<UINT> kinds = {WM_APP, kBlocked, kPassed, WM_SETTEXT, WM_SETFOCUS, WM_KILLFOCUS,
                                         WM_ENABLE, CM_ENABLEDCHANGED, WM_PAINT, WM_NCDESTROY, CM_MOUSELEAVE};
    return kinds.count(msg) != 0;
}

// Points at the live fixture's log between SetUp and TearDown. While it is null, nothing is
// recorded.
std::vector<Entry>* g_log = nullptr;

// Drawings are always logged; their msg is 0, which is not in the recorded set.
void Record(char who, UINT msg, const std::string& text = {}) {
    if (g_log != nullptr && (who == 'D' || Recorded(msg))) g_log->push_back({who, msg, text});
}

// The procedure behind the skin on a raw window: records, answers kPassed,
// hands the rest to the window class's own.
std::map<HWND, WNDPROC> g_classProcs;

// Put in place of a raw window's procedure by MakeControl. It looks up the class procedure that
// was saved for this exact hwnd.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Record('O', msg);
    if (msg == kPassed) return 66;
    // CallWindowProcA is how a saved window procedure is called.
    return CallWindowProcA(g_classProcs.at(hwnd), hwnd, msg, wParam, lParam);
}

// Logs each stage it sees. DrawControl also keeps every DC and rect it was given, for the drawing
// checks.
class TRecordingSkin : public TSkinControl {
public:
    using TSkinControl::TSkinControl;
    // When set, BeforeMessage paints through HandlePaintMessage and returns false, so the
    // control's own procedure never sees WM_PAINT.
    bool paintsItself = false;  // takes WM_PAINT over, as push buttons do
    // Throws after the DC and rect are recorded but before the face is filled.
    bool throwInDraw = false;
    std::vector<HDC> drawDcs;
    std::vector<RECT> drawRects;

    bool BeforeMessage(TMessage& m) override {
        Record('B', m.Msg);
        if (m.Msg == kBlocked) {
            m.Result = 77;
            return false;
        }
        if (m.Msg == WM_PAINT && paintsItself) {
            HandlePaintMessage(m);
            return false;
        }
        return true;
    }
    // Calls the base too: the cases expect an updated Text and a drawing after the control's own
    // procedure has run.
    void AfterMessage(TMessage& m) override {
        Record('A', m.Msg);
        TSkinControl::AfterMessage(m);
    }
    void DrawControl(HDC dc, const RECT& rect) override {
        Record('D', 0, Text);
        drawDcs.push_back(dc);
        drawRects.push_back(rect);
        if (throwInDraw) throw Exception("Drawing failed");
        FillFace(dc, rect);
    }
};

// Unlike the fixture host, tearingDown can be switched, which the face-colour test needs.
class TTestHost : public TComponent, public TSkinControlHost {
public:
    TTestHost() : TComponent(nullptr) {}
    bool tearingDown = false;
    bool TearingDown() const override { return tearingDown; }
};

enum class Target { RawButton, RawEdit, FrameworkButton };

class SkinControlBase : public ::testing::Test {
protected:
    // The form is shown first because raw controls are created as its children. The skin is made
    // with the host as owner, so the host's teardown frees it.
    void SetUp() override {
        g_log = &log;
        form.reset(new TForm(nullptr));
        form->SetBounds(40, 40, 300, 200);
        form->Show();
        skinData.reset(new TSkinData(nullptr));
        skinData->ButtonFaceColour = kFace;
        host = std::make_unique<TTestHost>();
        skin = new TRecordingSkin(host.get());  // owned by the host
    }
    // Skins are dropped before the form goes, while the windows they are attached to still exist.
    void TearDown() override {
        if (host) host->DropControlSkins();
        host.reset();
        form.reset();
        for (HWND h : raws) DestroyWindow(h);
        // Pending messages are handled while g_classProcs still holds the procedures that
        // RecordingProc looks up.
        test::PumpMessages();
        g_classProcs.clear();
        g_log = nullptr;
        // The throwing test installs a handler that captures a local variable, so it must not
        // outlive the test.
        Application->OnShowException = nullptr;
    }

    // A control of the kind with the recording procedure behind it.
    HWND MakeControl(Target target) {
        // A framework button is not subclassed through GWLP_WNDPROC. Its WindowProc method is
        // wrapped instead, by a lambda in the same role as RecordingProc: it logs O, answers
        // kPassed with 66, and hands the rest to the saved method.
        if (target == Target::FrameworkButton) {
            button = new TButton(form.get());  // owned by the form
            button->SetParent(form.get());
            button->SetBounds(20, 20, 100, 30);
            button->SetCaption("Button");
            TWndMethod own = button->WindowProc;
            button->WindowProc = [own](TMessage& m) {
                Record('O', m.Msg);
                if (m.Msg == kPassed) {
                    m.Result = 66;
                    return;
                }
                own(m);
            };
            return button->Handle();
        }
        // Raw controls are children of the form with ID 7. SetWindowLongPtrA returns the class's
        // procedure, which is saved for RecordingProc.
        const char* cls = target == Target::RawButton ? "BUTTON" : "EDIT";
        HWND h = CreateWindowExA(0, cls, "Raw", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 20, 100, 30, form->Handle(),
                                 reinterpret_cast<HMENU>(7), GetModuleHandleA(nullptr), nullptr);
        raws.push_back(h);
        g_classProcs[h] = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
        return h;
    }

    // Makes the control and attaches the skin as the control walk would.
    HWND Attach(Target target, bool setFaceColour = false) {
        HWND h = MakeControl(target);
        if (target == Target::FrameworkButton) {
            skin->AttachControl(button, skinData.get(), setFaceColour, &host->ControlCanvas);
        } else {
            skin->AttachHandle(h, skinData.get(), &host->ControlCanvas);
            host->ControlSkins.push_back(skin);
        }
        test::PumpMessages();
        log.clear();
        return h;
    }

    // The entries that concern msg, and the drawings. Drawings while the
    // control's own procedure handles msg are left out: some controls paint
    // at once there, and that is theirs, not the skin's.
    std::vector<Entry> About(UINT msg) const {
        std::vector<Entry> out;
        bool inOwn = false;
        for (const Entry& e : log) {
            if (e.msg == msg && e.who != 'D') {
                out.push_back(e);
                inOwn = e.who == 'O';
            } else if (e.who == 'D' && !inOwn) {
                out.push_back(e);
            }
        }
        return out;
    }

    std::vector<Entry> log;
    std::unique_ptr<TForm, ComponentFree> form;
    std::unique_ptr<TSkinData, ComponentFree> skinData;
    std::unique_ptr<TTestHost> host;
    TRecordingSkin* skin = nullptr;
    TButton* button = nullptr;
    std::vector<HWND> raws;
};

// Every TEST_P below runs once per target, named by TargetName.
class SkinControlTest : public SkinControlBase, public ::testing::WithParamInterface<Target> {};

std::string TargetName(const ::testing::TestParamInfo<Target>& info) {
    switch (info.param) {
    case Target::RawButton: return "RawButton";
    case Target::RawEdit: return "RawEdit";
    default: return "FrameworkButton";
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, SkinControlTest,
                         ::testing::Values(Target::RawButton, Target::RawEdit, Target::FrameworkButton), TargetName);

// One step of the message test. Each action gets the control's handle. When result is 0, the
// action's return value is multiplied away and so is not checked.
struct MessageCase {
    const char* what;
    UINT msg;
    std::function<LRESULT(HWND)> action;
    std::vector<Entry> expected;  // About(msg)
    LRESULT result;               // of the action, when it returns one
    const char* textAfter;        // the skin's Text afterwards; null: not checked
};

// All cases run in order on one control, so state carries over: "focus lost" needs the focus set
// by "focus", and "enabled" follows "disabled".
TEST_P(SkinControlTest, MessagesPassTheThreeStagesOrAreKeptByTheSkin) {
    const std::vector<MessageCase> cases = {
        {"kept", kBlocked, [](HWND h) { return SendMessageA(h, kBlocked, 0, 0); }, {{'B', kBlocked}}, 77, nullptr},
        {"passed", kPassed, [](HWND h) { return SendMessageA(h, kPassed, 0, 0); },
         {{'B', kPassed}, {'O', kPassed}, {'A', kPassed}}, 66, nullptr},
        // The new text is the skin's before the repaint draws.
        {"text", WM_SETTEXT, [](HWND h) { return static_cast<LRESULT>(SetWindowTextA(h, "Hello")); },
         {{'B', WM_SETTEXT}, {'O', WM_SETTEXT}, {'A', WM_SETTEXT}, {'D', 0, "Hello"}}, TRUE, "Hello"},
        {"no text", WM_SETTEXT, [](HWND h) { return SendMessageA(h, WM_SETTEXT, 0, 0); },
         {{'B', WM_SETTEXT}, {'O', WM_SETTEXT}, {'A', WM_SETTEXT}, {'D', 0, ""}}, TRUE, ""},
        {"focus", WM_SETFOCUS, [](HWND h) { return reinterpret_cast<LRESULT>(SetFocus(h)) * 0; },
         {{'B', WM_SETFOCUS}, {'O', WM_SETFOCUS}, {'A', WM_SETFOCUS}, {'D', 0}}, 0, nullptr},
        {"focus lost", WM_KILLFOCUS, [](HWND) { return reinterpret_cast<LRESULT>(SetFocus(nullptr)) * 0; },
         {{'B', WM_KILLFOCUS}, {'O', WM_KILLFOCUS}, {'A', WM_KILLFOCUS}, {'D', 0}}, 0, nullptr},
        {"disabled", WM_ENABLE, [](HWND h) { return static_cast<LRESULT>(EnableWindow(h, FALSE)) * 0; },
         {{'B', WM_ENABLE}, {'O', WM_ENABLE}, {'A', WM_ENABLE}, {'D', 0}}, 0, nullptr},
        {"enabled", WM_ENABLE, [](HWND h) { return static_cast<LRESULT>(EnableWindow(h, TRUE)) * 0; },
         {{'B', WM_ENABLE}, {'O', WM_ENABLE}, {'A', WM_ENABLE}, {'D', 0}}, 0, nullptr},
        // The control paints itself first, then the skin draws over it.
        {"paint", WM_PAINT, [](HWND h) { return static_cast<LRESULT>(RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW)) * 0; },
         {{'B', WM_PAINT}, {'O', WM_PAINT}, {'A', WM_PAINT}, {'D', 0}}, 0, nullptr},
    };
    HWND h = Attach(GetParam());
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is cleared right after this marker, so only what the action causes is compared.
        SendMessageA(h, WM_APP, 0, 0);  // marks where this case begins
        log.clear();
        EXPECT_EQ(c.action(h), c.result);
        EXPECT_EQ(About(c.msg), c.expected);
        if (c.textAfter != nullptr) {
            EXPECT_EQ(skin->Text, c.textAfter);
        }
        // Leftover messages are handled before the next case starts.
        test::PumpMessages();
    }
}

// The text, focus, disabled state and a validated window are set before attaching. Any update
// region found afterwards therefore comes from the attach.
TEST_P(SkinControlTest, AttachReadsTheControlsStateAndTheWindowsDrawingsCoverTheWindow) {
    HWND h = MakeControl(GetParam());
    SetWindowTextA(h, "Read");
    SetFocus(h);
    EnableWindow(h, FALSE);  // a raw window still starts enabled
    ValidateRect(h, nullptr);
    // The framework skin takes Enabled from the control (false), while a skin attached by handle
    // starts with Enabled true. EnabledNow reads the window's current state, which is false in
    // both.
    if (GetParam() == Target::FrameworkButton) {
        skin->AttachControl(button, skinData.get(), false, &host->ControlCanvas);
        EXPECT_FALSE(skin->Enabled);
        EXPECT_TRUE(button->DoubleBuffered);
        EXPECT_EQ(skin->Control, button);
        EXPECT_EQ(host->ControlSkins, std::vector<TSkinControl*>{skin});
    } else {
        skin->AttachHandle(h, skinData.get(), &host->ControlCanvas);
        EXPECT_TRUE(skin->Enabled);
        EXPECT_TRUE(host->ControlSkins.empty()) << "the caller lists a skin attached by handle";
    }
    EXPECT_FALSE(skin->EnabledNow());
    EXPECT_EQ(skin->Handle, h);
    EXPECT_EQ(skin->Text, "Read");
    EXPECT_EQ(skin->Canvas, &host->ControlCanvas);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(h, &update, FALSE)) << "repainted with the skin";

    // The last drawing covers the whole window in window coordinates. For a 100x30 control this
    // gives {0,0,100,30}.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(skin->drawRects.empty());
    RECT screen;
    GetWindowRect(h, &screen);
    const RECT& drawn = skin->drawRects.back();
    EXPECT_EQ(drawn.left, 0);
    EXPECT_EQ(drawn.top, 0);
    EXPECT_EQ(drawn.right, screen.right - screen.left);
    EXPECT_EQ(drawn.bottom, screen.bottom - screen.top);
    EXPECT_TRUE(EqualRect(&skin->WindowRect, &screen));
    // DrawControl filled the face; read it back from the window.
    HDC dc = GetWindowDC(h);
    // ColorToRGB turns the TColor into the COLORREF that GetPixel returns.
    EXPECT_EQ(GetPixel(dc, 3, 3), ColorToRGB(kFace));
    ReleaseDC(h, dc);
}

// HotControl is set so the test can see the destroy clear it.
TEST_P(SkinControlTest, DestroyedWindowReachesItsOwnProcedureThenDetaches) {
    HWND h = Attach(GetParam());
    host->HotControl = skin;
    DestroyWindow(h);
    // The framework button's list gets a leading B below; a raw window's does not.
    std::vector<Entry> expected = {{'O', WM_NCDESTROY}, {'A', WM_NCDESTROY}};
    // A raw window's WM_NCDESTROY goes to its own procedure before the skin hears of it.
    if (GetParam() == Target::FrameworkButton) expected.insert(expected.begin(), {'B', WM_NCDESTROY});
    EXPECT_EQ(About(WM_NCDESTROY), expected);
    EXPECT_EQ(skin->Handle, nullptr);
    EXPECT_EQ(skin->Control, nullptr);
    EXPECT_EQ(host->HotControl, nullptr) << "no mouse-leave may go to a dead window";
    EXPECT_EQ(host->ControlSkins, std::vector<TSkinControl*>{skin}) << "listed until the host frees it";

    if (GetParam() == Target::FrameworkButton) {
        // The control makes a new window; the skin does not follow it.
        log.clear();
        // Only O is logged, so the button's new window has no skin in front of it.
        EXPECT_EQ(SendMessageA(button->Handle(), kPassed, 0, 0), 66);
        EXPECT_EQ(About(kPassed), (std::vector<Entry>{{'O', kPassed}}));
    }
    // Freeing the skin takes it out of the host's list.
    skin->DetachControl();  // and later detaching finds nothing to do
    TComponent::Free(skin);
    EXPECT_TRUE(host->ControlSkins.empty());
}

TEST_P(SkinControlTest, DetachingGivesTheProcedureBackAndRepaintsTwiceHarmlessly) {
    HWND h = Attach(GetParam());
    // For a raw target, this is the skin's procedure sitting in front of RecordingProc.
    const auto procBefore = GetWindowLongPtrA(h, GWLP_WNDPROC);
    ValidateRect(h, nullptr);
    skin->DetachControl();
    RECT update;
    EXPECT_TRUE(GetUpdateRect(h, &update, FALSE)) << "the skin's pixels go";
    // The second detach must change nothing: kPassed below still reaches only the own procedure.
    skin->DetachControl();
    log.clear();
    EXPECT_EQ(SendMessageA(h, kPassed, 0, 0), 66);
    EXPECT_EQ(About(kPassed), (std::vector<Entry>{{'O', kPassed}}));
    if (GetParam() == Target::FrameworkButton) {
        EXPECT_EQ(button->Perform(kPassed, 0, 0), 66);
    } else {
        // The raw window's procedure is RecordingProc again.
        EXPECT_NE(GetWindowLongPtrA(h, GWLP_WNDPROC), procBefore);
        EXPECT_EQ(GetWindowLongPtrA(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&RecordingProc));
    }
    EXPECT_EQ(About(kPassed).size(), GetParam() == Target::FrameworkButton ? 2u : 1u) << "the skin hears nothing";
}

// The skin is freed directly rather than by the host. It leaves both the list and HotControl, and
// skin is nulled so TearDown's drop finds an empty list.
TEST_P(SkinControlTest, FreeingTheSkinDetachesIt) {
    HWND h = Attach(GetParam());
    host->HotControl = skin;
    TComponent::Free(skin);
    skin = nullptr;
    EXPECT_TRUE(host->ControlSkins.empty());
    EXPECT_EQ(host->HotControl, nullptr);
    log.clear();
    EXPECT_EQ(SendMessageA(h, kPassed, 0, 0), 66);
    EXPECT_EQ(About(kPassed), (std::vector<Entry>{{'O', kPassed}}));
}

// Both paint paths are tried, each on a fresh control and skin.
TEST_P(SkinControlTest, AThrowingDrawingStillReleasesItsContextAndEndsThePaint) {
    for (bool paintsItself : {false, true}) {
        SCOPED_TRACE(paintsItself ? "taken over with HandlePaintMessage" : "drawn after the control's own paint");
        HWND h = Attach(GetParam());
        int shown = 0;
        Application->OnShowException = [&](const std::string&) { ++shown; };
        skin->paintsItself = paintsItself;
        skin->throwInDraw = true;
        skin->drawDcs.clear();
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        test::PumpMessages();
        ASSERT_FALSE(skin->drawDcs.empty());
        // ReleaseDC returns 0 for a DC that is not held, so every DC the drawing was given must
        // already have been released.
        for (HDC dc : skin->drawDcs) EXPECT_EQ(ReleaseDC(h, dc), 0) << "released already";
        RECT update;
        // No update region left means the paint was ended even though the drawing threw.
        EXPECT_FALSE(GetUpdateRect(h, &update, FALSE)) << "nothing left to paint";
        EXPECT_EQ(shown, 0) << "drawing errors are swallowed";

        // Painted once: WM_PAINT does not come back.
        log.clear();
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE);
        // Painted means nothing left to paint: a paint that came back would still be due.
        EXPECT_TRUE(test::AwaitPainted(h));
        const auto paints = About(WM_PAINT);
        // A repeated paint would add another B:WM_PAINT, so exactly one shows the window was
        // painted once.
        EXPECT_EQ(std::count(paints.begin(), paints.end(), Entry{'B', WM_PAINT}), 1);

        // The next case starts on a fresh control.
        host->DropControlSkins();
        skin = new TRecordingSkin(host.get());
    }
}

// Only framework controls take the face colour.
TEST_F(SkinControlBase, FaceColourGivenBackOnUnskinAndKeptWhileTheHostIsTornDown) {
    // expected is the button's colour after the first unskin. clRed means it was given back; kFace
    // means it was kept.
    struct Case {
        const char* what;
        bool tearingDown;
        bool byDestroyedWindow;
        TColor expected;
    };
    const Case cases[] = {
        {"unskin", false, false, clRed},
        {"torn down", true, false, kFace},
        {"window destroyed, host alive", false, true, clRed},
        {"window destroyed while torn down", true, true, kFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND h = MakeControl(Target::FrameworkButton);
        button->SetColor(clRed);
        skin->AttachControl(button, skinData.get(), true, &host->ControlCanvas);
        EXPECT_EQ(button->Color(), kFace);
        EXPECT_EQ(skin->SavedColour, clRed);
        host->tearingDown = c.tearingDown;
        // The button component survives its window, so its colour can still be read.
        if (c.byDestroyedWindow) DestroyWindow(h);
        else skin->DetachControl();
        EXPECT_EQ(button->Color(), c.expected);
        button->SetColor(clLime);
        // A second detach must not put clRed back over clLime.
        skin->DetachControl();
        EXPECT_EQ(button->Color(), clLime) << "given back once only";

        host->tearingDown = false;
        // The host, the button and the skin are reset so the next case starts fresh.
        host->DropControlSkins();
        TComponent::Free(button);
        skin = new TRecordingSkin(host.get());
    }
}

// A popup EDIT with no parent, subclassed like the raw controls. Its state changes update the skin
// but draw nothing.
TEST_F(SkinControlBase, AWindowWithoutAParentIsNotRepaintedByStateChanges) {
    HWND h = CreateWindowExA(0, "EDIT", "Alone", WS_POPUP | WS_VISIBLE, 400, 300, 120, 30, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    raws.push_back(h);
    g_classProcs[h] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
    skin->AttachHandle(h, skinData.get(), &host->ControlCanvas);
    test::PumpMessages();
    log.clear();
    SetWindowTextA(h, "Changed");
    EXPECT_EQ(skin->Text, "Changed");
    const std::vector<Entry> text = {{'B', WM_SETTEXT}, {'O', WM_SETTEXT}, {'A', WM_SETTEXT}};
    EXPECT_EQ(About(WM_SETTEXT), text) << "no drawing after the skin's reaction";
    log.clear();
    EnableWindow(h, FALSE);
    const std::vector<Entry> enable = {{'B', WM_ENABLE}, {'O', WM_ENABLE}, {'A', WM_ENABLE}};
    EXPECT_EQ(About(WM_ENABLE), enable);
}

TEST_P(SkinControlTest, MouseLeaveSentToTheControlReachesTheSkin) {
    HWND h = Attach(GetParam());
    skin->SendMouseLeave();
    EXPECT_EQ(About(CM_MOUSELEAVE), (std::vector<Entry>{{'B', CM_MOUSELEAVE}, {'O', CM_MOUSELEAVE},
                                                        {'A', CM_MOUSELEAVE}}));
    DestroyWindow(h);
    log.clear();
    skin->SendMouseLeave();  // no window: nothing is sent
    EXPECT_TRUE(About(CM_MOUSELEAVE).empty());
}

// No window is involved. The skins are plain components owned by the host, and the list is filled
// by hand.
TEST(SkinControlHost, FreedSkinsLeaveTheListAndTheHotControl) {
    TTestHost host;
    auto* a = new TSkinControl(&host);
    auto* b = new TSkinControl(&host);
    host.ControlSkins = {a, b};
    host.HotControl = b;
    // Freeing b takes it out of the list and clears HotControl, which pointed at it.
    TComponent::Free(b);
    EXPECT_EQ(host.ControlSkins, std::vector<TSkinControl*>{a});
    EXPECT_EQ(host.HotControl, nullptr);
    host.HotControl = a;
    host.DropControlSkins();
    EXPECT_TRUE(host.ControlSkins.empty());
    EXPECT_EQ(host.HotControl, nullptr);
    // Dropping freed the remaining skin, so the host owns no components.
    EXPECT_EQ(host.ComponentCount(), 0) << "dropped skins are freed";
}

}  // namespace
}  // namespace pellix
