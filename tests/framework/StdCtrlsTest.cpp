// Standard controls through the behaviour the program relies on: spin edits
// reading and correcting numbers, folder lists that make their folder
// current, list and memo lines mirrored into their windows, and hints.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "framework/Buttons.h"
#include "framework/Classes.h"
#include "framework/ComCtrls.h"
#include "framework/ExtCtrls.h"
#include "framework/FileCtrl.h"
#include "framework/Grids.h"
#include "framework/Forms.h"
#include "framework/Spin.h"
#include "framework/StdCtrls.h"
#include "tests/harness/Pump.h"

namespace pellix {
namespace {

// Fixture for most tests: each one gets a fresh form, shown before any control is added, so
// controls added to it can be focused and painted as they would be in the program.
class StdCtrlsTest : public ::testing::Test {
protected:
    // The form is shown here, because a form that is never shown has no window of its own until
    // one is asked for, as the ControlWindows test checks.
    void SetUp() override {
        form.reset(new TForm(nullptr));
        form->SetBounds(20, 20, 400, 300);
        form->Show();
    }
    // Freeing the form also frees every control the tests gave it as owner. The pump afterwards
    // drains messages left by the destroyed windows, so they do not reach the next test.
    void TearDown() override {
        form.reset();
        test::PumpMessages();
    }
    template <class T>
    T* Add(int left, int top, int width, int height) {
        auto* c = new T(form.get());  // owned by the form
        c->SetParent(form.get());
        c->SetBounds(left, top, width, height);
        return c;
    }
    std::unique_ptr<TForm, ComponentFree> form;
};

// One row of the spin edit table: the text put into the window, the number Value() reads while
// focus is still there, and the text shown once focus has left.
struct SpinCase {
    const char* text;
    int value;      // what the program reads
    // The text after correction to MinValue..MaxValue on leaving. For example, with limits
    // 10..100, "1000" becomes "100".
    const char* afterLeaving;
};

// gtest finds this by argument lookup and uses it to name a failing case by its text rather than
// by the struct's raw bytes.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SpinEditValues : public StdCtrlsTest, public ::testing::WithParamInterface<SpinCase> {};

// With limits 10..100, Value() returns a typed number unclamped, so "1000" reads 1000 and "-5"
// reads -5. Only leaving corrects them, to "100" and "10". Text that is not a number, including ""
// and a number too large for an int, reads as MinValue 10.
TEST_P(SpinEditValues, ReadAsNumbersAndCorrectedWhenLeft) {
    const SpinCase& c = GetParam();
    auto* spin = Add<TSpinEdit>(10, 10, 80, 22);
    spin->MinValue = 10;
    spin->MaxValue = 100;
    auto* other = Add<TEdit>(10, 50, 80, 22);
    // Focus is put in the spin edit first, so moving it to the other edit later is a real loss of
    // focus.
    spin->SetFocus();
    // Writing the window text directly, as typing would, goes around the control's own setters.
    SetWindowTextA(spin->Handle(), c.text);
    EXPECT_EQ(spin->Value(), c.value);
    other->SetFocus();
    // The pump lets the exit handling that corrects the text run before Text() is checked.
    test::PumpMessages();
    EXPECT_EQ(spin->Text(), c.afterLeaving);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinEditValues,
                         ::testing::Values(SpinCase{"50", 50, "50"}, SpinCase{"abc", 10, "10"}, SpinCase{"", 10, "10"},
                                           SpinCase{"1000", 1000, "100"}, SpinCase{"-5", -5, "10"},
                                           SpinCase{"99999999999", 10, "10"}));

// With Increment 10, going up from 90 gives 100. A second up stays at MaxValue 100, and down gives
// 90. SetValue(3) is below MinValue, so the text shows "10".
TEST_F(StdCtrlsTest, SpinEditArrowsStepByTheIncrementWithinTheLimits) {
    auto* spin = Add<TSpinEdit>(10, 10, 80, 22);
    spin->MinValue = 10;
    spin->MaxValue = 100;
    spin->Increment = 10;
    spin->SetValue(90);
    spin->SetFocus();
    // The arrow keys go to the edit's own window, not to the up-down child.
    SendMessageA(spin->Handle(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(spin->Value(), 100);
    SendMessageA(spin->Handle(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(spin->Value(), 100);
    SendMessageA(spin->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(spin->Value(), 90);
    spin->SetValue(3);
    EXPECT_EQ(spin->Text(), "10");
}

TEST_F(StdCtrlsTest, SpinEditArrowsAreEnabledWithTheEdit) {
    // The arrows are a separate up-down child window of the edit, so their enabled state has to be
    // checked on that window.
    auto arrowsOf = [](TSpinEdit* spin) { return FindWindowExA(spin->Handle(), nullptr, UPDOWN_CLASSA, nullptr); };
    auto* spin = Add<TSpinEdit>(10, 10, 80, 22);
    ASSERT_NE(arrowsOf(spin), nullptr);
    EXPECT_TRUE(IsWindowEnabled(arrowsOf(spin)));
    spin->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(spin->Handle()));
    EXPECT_FALSE(IsWindowEnabled(arrowsOf(spin)));
    spin->SetEnabled(true);
    EXPECT_TRUE(IsWindowEnabled(arrowsOf(spin)));

    // This spin edit is disabled before it is parented and sized, so its windows are made while it
    // is already disabled. Its arrows must start disabled rather than only follow later changes.
    auto* disabled = new TSpinEdit(form.get());  // owned by the form
    disabled->SetEnabled(false);
    disabled->SetParent(form.get());
    disabled->SetBounds(10, 50, 80, 22);
    EXPECT_FALSE(IsWindowEnabled(arrowsOf(disabled))) << "made disabled with a disabled edit";
}

TEST_F(StdCtrlsTest, DirectoryListMakesItsFolderCurrentAndReportsOnlyChanges) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // A fixed folder under the temp path. Removing it first clears anything left by an earlier
    // run.
    const std::string root = std::string(temp) + "pellix-dirlist";
    std::filesystem::remove_all(root);
    // Folder b is made before a, so the list's rows cannot rely on creation order.
    std::filesystem::create_directories(root + "\\b");
    std::filesystem::create_directories(root + "\\a");
    SetCurrentDirectoryA(root.c_str());
    char full[MAX_PATH];
    // The current folder is read back, so later comparisons use the full path as the system spells
    // it.
    GetCurrentDirectoryA(MAX_PATH, full);
    const std::string start = full;

    // The list is created after the current folder is set to the root, and it starts there, as the
    // next check shows.
    auto* list = Add<TDirectoryListBox>(10, 10, 150, 150);
    auto* drives = Add<TDriveComboBox>(170, 10, 100, 22);
    drives->SetDirList(list);
    int changes = 0;
    list->OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(list->Directory(), start);

    // The process is moved away first. Setting the list to its own folder must then count as no
    // change, even though the current folder differs.
    SetCurrentDirectoryA(temp);
    list->SetDirectory(start);  // its own folder: nothing happens
    EXPECT_EQ(changes, 0);

    // The trailing backslash is dropped: Directory() reports start\a, and the process's current
    // folder moves there too.
    list->SetDirectory(start + "\\a\\");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list->Directory(), start + "\\a");
    GetCurrentDirectoryA(MAX_PATH, full);
    EXPECT_EQ(std::string(full), start + "\\a");
    // The rows run from the drive down to the folder; the folder is selected.
    int count = list->Items().Count();
    // The first row is the drive root, taken as the first three characters of the start path, and
    // the last row is the folder itself.
    EXPECT_EQ(list->GetItemPath(0), start.substr(0, 3));
    EXPECT_EQ(list->GetItemPath(count - 1), start + "\\a");
    EXPECT_EQ(list->ItemIndex(), count - 1);
    // The rows held by the control must also be in the list box window.
    EXPECT_EQ(SendMessageA(list->Handle(), LB_GETCOUNT, 0, 0), count);

    // "..\\b" is resolved against start\a, giving start\b.
    list->SetDirectory("..\\b");  // relative to the list's folder
    EXPECT_EQ(list->Directory(), start + "\\b");
    EXPECT_EQ(changes, 2);
    // The linked drive combo follows the list, reporting the drive letter in lower case.
    EXPECT_EQ(drives->Drive(), static_cast<char>(std::tolower(start[0])));

    // A folder that does not exist throws EInOutError and leaves both the folder and the change
    // count as they were.
    EXPECT_THROW(list->SetDirectory(start + "\\missing"), EInOutError);
    EXPECT_EQ(list->Directory(), start + "\\b");
    EXPECT_EQ(changes, 2);

    // The test leaves the folder before removing it, because Windows will not remove a folder that
    // is current.
    SetCurrentDirectoryA(temp);
    std::filesystem::remove_all(root);
}

TEST_F(StdCtrlsTest, ListAndMemoLinesReachTheirWindows) {
    auto* list = Add<TListBox>(10, 10, 100, 100);
    list->Items().Add("one");
    list->Items().Add("two");
    // After one, two, delete 0 and three, the window must hold "two" and "three". Deleting must
    // reach the window as adding does.
    list->Items().Delete(0);
    list->Items().Add("three");
    ASSERT_EQ(SendMessageA(list->Handle(), LB_GETCOUNT, 0, 0), 2);
    char text[32];
    SendMessageA(list->Handle(), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "three");

    auto* memo = Add<TMemo>(120, 10, 200, 100);
    // The window shows the lines joined by CRLF with nothing after the last one.
    memo->Lines().Add("<HTML>");
    memo->Lines().Add("<BODY>");
    char window[64];
    GetWindowTextA(memo->Handle(), window, sizeof(window));
    EXPECT_STREQ(window, "<HTML>\r\n<BODY>");
    // What the user types is what the lines hold.
    SetWindowTextA(memo->Handle(), "a\r\nb\r\nc");
    EXPECT_EQ(memo->Lines().Count(), 3);
    EXPECT_EQ(memo->Lines().Get(2), "c");
    // Lines().Text() ends each line with CRLF, the last one included, unlike the window text.
    EXPECT_EQ(memo->Lines().Text(), "a\r\nb\r\nc\r\n");
}

// A label repaints at once: an opaque one straight onto the form, which
// paints nothing; a transparent one through the form's paint of what lies
// under it.
TEST_F(StdCtrlsTest, ALabelRepaintsAtOnceAndAnOpaqueOneWithoutItsParentPainting) {
    // The form is blue, one label opaque red and one transparent. The labels are read back through
    // the form's own device context, so their pixels are painted onto the form.
    form->SetColor(RGB(0, 0, 200));
    auto* opaque = Add<TLabel>(10, 10, 80, 16);
    auto* clear = Add<TLabel>(10, 40, 80, 16);
    for (TLabel* label : {opaque, clear}) {
        // AutoSize is turned off and the bounds are set again, so each label stays 80x16. Pixel x
        // 85 then lies inside both labels, which span x 10..90.
        label->SetAutoSize(false);
        label->SetBounds(label->Left(), label->Top(), 80, 16);
    }
    opaque->SetColor(RGB(200, 30, 30));
    clear->Transparent = true;
    // Pending paints are drained before the hook is put in, so only the repaints under test are
    // counted.
    test::PumpMessages();
    int paints = 0;
    TWndMethod own = form->WindowProc;
    // The hook counts the form's paint and erase messages, then passes every message on to the
    // saved handler.
    form->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_PAINT || m.Msg == WM_ERASEBKGND) ++paints;
        own(m);
    };
    auto pixel = [&](int x, int y) {
        HDC dc = GetDC(form->Handle());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(form->Handle(), dc);
        return c;
    };
    ASSERT_EQ(pixel(85, 12), RGB(200, 30, 30));

    opaque->SetColor(RGB(30, 200, 30));
    // Repainting the opaque label changes its pixel at once with no paint of the form at all.
    opaque->Repaint();
    EXPECT_EQ(pixel(85, 12), RGB(30, 200, 30));
    EXPECT_EQ(paints, 0);

    // The form's colour changes without the form being repainted. Only the transparent label's
    // repaint can bring the new colour to its pixel, and it does so through the form's paint.
    form->SetColor(RGB(0, 150, 0));
    paints = 0;
    clear->Repaint();
    EXPECT_EQ(pixel(85, 42), RGB(0, 150, 0));
    EXPECT_GT(paints, 0);
    // The saved handler is put back because the hook holds references to this test's locals, and
    // the form outlives them until TearDown.
    form->WindowProc = own;
}

TEST_F(StdCtrlsTest, TextSetToWhatTheWindowShowsChangesNothing) {
    auto* edit = Add<TEdit>(10, 10, 100, 21);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    int setTexts = 0;
    TWndMethod own = edit->WindowProc;
    edit->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_SETTEXT) ++setTexts;
        own(m);
    };
    // The first set of "200" differs from the empty window text, so it gives one WM_SETTEXT and
    // one OnChange.
    edit->SetTextValue("200");
    ASSERT_EQ(setTexts, 1);
    ASSERT_EQ(changes, 1);
    // The caret where the user left it, in the middle of the text.
    SendMessageA(edit->Handle(), EM_SETSEL, 1, 1);

    // "200" is already what the window shows, so nothing is sent, OnChange does not run and the
    // caret stays at 1.
    edit->SetTextValue("200");
    EXPECT_EQ(setTexts, 1);
    EXPECT_EQ(changes, 1);
    DWORD from = 0, to = 0;
    SendMessageA(edit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 1u);
    EXPECT_EQ(to, 1u);

    // Typed by the user: the window's text is what counts, not the last set.
    SetWindowTextA(edit->Handle(), "150");
    edit->SetTextValue("200");
    EXPECT_EQ(setTexts, 3);
    EXPECT_EQ(edit->Text(), "200");
    edit->WindowProc = own;
}

TEST_F(StdCtrlsTest, CheckBoxRunsOnClickWhenItsStateChanges) {
    auto* box = Add<TCheckBox>(10, 10, 100, 17);
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    // BM_CLICK checks the box and runs OnClick once. SetChecked(true) on a box already checked
    // runs nothing, and SetChecked(false) runs the second click, giving 2.
    SendMessageA(box->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    box->SetChecked(true);
    box->SetChecked(false);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(StdCtrlsTest, CheckingARadioButtonUnchecksItsSiblingsAndAGroupFollowsClicks) {
    auto* a = Add<TRadioButton>(10, 10, 100, 17);
    auto* b = Add<TRadioButton>(10, 30, 100, 17);
    // Both buttons share the form as parent. Clicking b unchecks a, both in the control and in its
    // window.
    a->SetChecked(true);
    SendMessageA(b->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(SendMessageA(a->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    auto* group = Add<TRadioGroup>(150, 10, 150, 100);
    // The group makes one radio button per item, owned by the group and among its controls,
    // captioned with the item's text.
    group->Items().Add("One");
    group->Items().Add("Two");
    group->SetItemIndex(0);
    ASSERT_EQ(group->ControlCount(), 2);
    auto* second = dynamic_cast<TRadioButton*>(group->Controls(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Caption(), "Two");
    EXPECT_EQ(second->Owner(), group);
    // A click on the second button moves the group's ItemIndex to 1 and unchecks the first button.
    SendMessageA(second->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_FALSE(dynamic_cast<TRadioButton*>(group->Controls(0))->Checked());
}

// The control walk chooses skins by these bases; the names seen from outside stay.
TEST_F(StdCtrlsTest, ControlsDescendFromTheBasesTheirSkinsAreChosenBy) {
    auto* check = Add<TCheckBox>(10, 10, 100, 17);
    auto* drives = Add<TDriveComboBox>(10, 40, 120, 21);
    auto* combo = Add<TComboBox>(10, 70, 120, 21);
    auto* panel = Add<TPanel>(150, 10, 100, 40);
    auto* group = Add<TGroupBox>(150, 60, 100, 40);
    auto* radios = Add<TRadioGroup>(150, 110, 100, 60);
    auto* memo = Add<TMemo>(260, 10, 100, 40);
    auto* list = Add<TListBox>(260, 60, 100, 40);
    auto* folders = Add<TDirectoryListBox>(260, 110, 100, 60);
    // Each control is checked for the base its skin is chosen by. The directory list is checked
    // only for its base and is left out of the name table.
    EXPECT_NE(dynamic_cast<TCustomCheckBox*>(check), nullptr);
    EXPECT_NE(dynamic_cast<TCustomMemo*>(memo), nullptr);
    EXPECT_NE(dynamic_cast<TCustomListBox*>(list), nullptr);
    EXPECT_NE(dynamic_cast<TCustomListBox*>(folders), nullptr);
    EXPECT_NE(dynamic_cast<TCustomComboBox*>(drives), nullptr);
    EXPECT_NE(dynamic_cast<TCustomComboBox*>(combo), nullptr);
    EXPECT_NE(dynamic_cast<TCustomPanel*>(panel), nullptr);
    EXPECT_NE(dynamic_cast<TCustomGroupBox*>(group), nullptr);
    EXPECT_NE(dynamic_cast<TCustomGroupBox*>(radios), nullptr);
    const std::pair<TControl*, const char*> names[] = {{check, "TCheckBox"}, {drives, "TDriveComboBox"},
                                                       {combo, "TComboBox"}, {panel, "TPanel"},
                                                       {group, "TGroupBox"}, {radios, "TRadioGroup"},
                                                       {memo, "TMemo"},      {list, "TListBox"}};
    for (const auto& [control, name] : names) {
        EXPECT_EQ(control->ClassName(), name);
        char windowClass[64];
        // Each control's window is registered under the same class name as the control, so both
        // names must match.
        GetClassNameA(dynamic_cast<TWinControl*>(control)->Handle(), windowClass, sizeof(windowClass));
        EXPECT_STREQ(windowClass, name);
    }
}

TEST(ControlWindows, AControlsWindowAskedForBeforeItsFormsIsMadeOnce) {
    // No fixture here: the form is never shown, so it has no window until one of its controls asks
    // for a window.
    std::unique_ptr<TForm, ComponentFree> form(new TForm(nullptr));
    form->SetBounds(20, 20, 300, 200);
    auto* edit = new TEdit(form.get());  // owned by the form
    edit->SetParent(form.get());
    auto* list = new TListBox(form.get());  // owned by the form
    list->SetParent(form.get());
    // The item is added before any window exists and must reach the list box window once that
    // window is made.
    list->Items().Add("Only once");
    ASSERT_FALSE(form->HandleAllocated());
    // Asking for the edit's window first makes the form's window as its parent.
    HWND made = edit->Handle();
    EXPECT_EQ(GetParent(made), form->Handle());
    // A second window of a control would be painted through the other
    // one, and so ask to be painted forever.
    int windows = 0;
    // GetTopWindow and GW_HWNDNEXT walk the form's direct children. Each child must map back to a
    // control whose Handle() is that same window.
    for (HWND child = GetTopWindow(form->Handle()); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        ++windows;
        ASSERT_NE(TWinControl::FromHandle(child), nullptr);
        EXPECT_EQ(TWinControl::FromHandle(child)->Handle(), child);
    }
    // Two windows for two controls: neither the edit nor the list got a second window while the
    // form's window was being made.
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(SendMessageA(list->Handle(), LB_GETCOUNT, 0, 0), 1);
}

TEST_F(StdCtrlsTest, AFlatToolBarChangesItsLiveWindow) {
    auto* bar = Add<TToolBar>(10, 10, 200, 29);
    auto style = [&] { return GetWindowLongPtrA(bar->Handle(), GWL_STYLE); };
    EXPECT_EQ(style() & TBSTYLE_FLAT, 0);
    // SetFlat toggles TBSTYLE_FLAT on the window that already exists, both on and off.
    bar->SetFlat(true);
    EXPECT_EQ(style() & TBSTYLE_FLAT, TBSTYLE_FLAT);
    bar->SetFlat(false);
    EXPECT_EQ(style() & TBSTYLE_FLAT, 0);
    char windowClass[64];
    GetClassNameA(bar->Handle(), windowClass, sizeof(windowClass));
    EXPECT_STREQ(windowClass, "TToolBar");
}

TEST_F(StdCtrlsTest, AGridShowsItsFixedRowAndColumnInTheirColour) {
    auto* grid = Add<TCustomGrid>(10, 10, 300, 150);
    grid->SetColor(RGB(255, 255, 255));
    grid->SetFixedColor(RGB(10, 200, 30));
    // Repainting and then pumping makes sure the grid has painted before its pixels are read.
    grid->Repaint();
    test::PumpMessages();
    auto pixel = [&](int x, int y) {
        HDC dc = GetDC(grid->Handle());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(grid->Handle(), dc);
        return c;
    };
    // An offset of 5 past DefaultColWidth on the top row lies in the fixed row past the fixed
    // column. The mirrored point lies in the fixed column, and both offsets together lie in the
    // first ordinary cell.
    EXPECT_EQ(pixel(grid->DefaultColWidth + 5, 3), RGB(10, 200, 30)) << "fixed row";
    EXPECT_EQ(pixel(3, grid->DefaultRowHeight + 5), RGB(10, 200, 30)) << "fixed column";
    EXPECT_EQ(pixel(grid->DefaultColWidth + 5, grid->DefaultRowHeight + 5), RGB(255, 255, 255));
    grid->SetFixedColor(RGB(90, 10, 10));
    grid->Repaint();
    test::PumpMessages();
    // Pixel (3,3) is the fixed corner cell and takes the new fixed colour.
    EXPECT_EQ(pixel(3, 3), RGB(90, 10, 10));
    const auto style = GetWindowLongPtrA(grid->Handle(), GWL_STYLE);
    EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
}

TEST_F(StdCtrlsTest, AComboBoxShowsItsStyleItemsAndText) {
    // Both combo boxes get their style, items and text before they are parented, so their windows
    // are made from these settings.
    auto* list = new TComboBox(form.get());  // owned by the form
    list->Style = TComboBoxStyle::csDropDownList;
    list->Items().Add("First");
    list->Items().Add("Second");
    list->SetItemIndex(1);
    list->SetParent(form.get());
    auto* drop = new TComboBox(form.get());  // owned by the form
    drop->SetTextValue("Typed");
    drop->SetParent(form.get());
    // The low two style bits hold the combo kind. A TComboBox left at its default style must come
    // out as CBS_DROPDOWN.
    EXPECT_EQ(GetWindowLongA(list->Handle(), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(SendMessageA(list->Handle(), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(list->ItemIndex(), 1);
    // An item added after the window exists also reaches the window.
    list->Items().Add("Third");
    EXPECT_EQ(SendMessageA(list->Handle(), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(GetWindowLongA(drop->Handle(), GWL_STYLE) & 3, CBS_DROPDOWN);
    EXPECT_EQ(drop->Text(), "Typed");
}

TEST_F(StdCtrlsTest, AnEditsBorderSettingsMakeItsFrame) {
    struct Case {
        TBorderStyle border;
        bool ctl3d;
        bool clientEdge, singleLine;
    };
    // bsSingle with Ctl3D gives the sunken client edge. bsSingle without Ctl3D gives a single-line
    // border instead, and bsNone gives neither.
    const Case cases[] = {{TBorderStyle::bsSingle, true, true, false},
                          {TBorderStyle::bsSingle, false, false, true},
                          {TBorderStyle::bsNone, true, false, false}};
    for (const Case& c : cases) {
        // A new edit for each case, owned by the form and left to it.
        auto* edit = new TEdit(form.get());  // owned by the form
        edit->BorderStyle = c.border;
        edit->Ctl3D = c.ctl3d;
        edit->SetParent(form.get());
        EXPECT_EQ((GetWindowLongA(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, c.clientEdge);
        EXPECT_EQ(edit->HasSingleLineBorder(), c.singleLine);
    }
}

TEST_F(StdCtrlsTest, AStatusBarHandsItsPanelsToItsWindowAndRemakesItForTheGrip) {
    auto* bar = new TStatusBar(form.get());  // owned by the form
    // Three panels of width 80 each, added before the bar is parented, so the window is made with
    // them.
    for (const char* text : {"One", "Two", "Three"}) {
        TStatusPanel* panel = bar->Panels()->Add();
        panel->SetText(text);
        panel->SetWidth(80);
    }
    bar->Panels()->Items(1)->SetAlignment(TAlignment::taCenter);
    bar->SetParent(form.get());
    int rights[4] = {};
    // Right edges are cumulative, 80 and then 160. The last panel is reported as -1, reaching to
    // the edge. The array has one spare slot, and the call returns the part count, 3.
    EXPECT_EQ(SendMessageA(bar->Handle(), SB_GETPARTS, 4, reinterpret_cast<LPARAM>(rights)), 3);
    EXPECT_EQ(rights[0], 80);
    EXPECT_EQ(rights[1], 160);
    EXPECT_EQ(rights[2], -1) << "the last one to the edge";
    char text[32] = "";
    SendMessageA(bar->Handle(), SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    // The centred panel's text comes back with a leading tab, the status bar's own marker for
    // centring.
    EXPECT_STREQ(text, "\tTwo") << "centred by the system's own rule";
    RECT client;
    GetClientRect(form->Handle(), &client);
    EXPECT_EQ(bar->Top() + bar->Height(), client.bottom) << "docked at the bottom";
    EXPECT_NE(GetWindowLongA(bar->Handle(), GWL_STYLE) & SBARS_SIZEGRIP, 0);
    // Turning off the size grip removes SBARS_SIZEGRIP. The window made without it must still
    // carry all three panels.
    bar->SetSizeGrip(false);
    EXPECT_EQ(GetWindowLongA(bar->Handle(), GWL_STYLE) & SBARS_SIZEGRIP, 0);
    EXPECT_EQ(SendMessageA(bar->Handle(), SB_GETPARTS, 0, 0), 3) << "the new window has the panels too";
}

TEST_F(StdCtrlsTest, HintsShowTheirShortPartWhereShowHintHolds) {
    auto* shown = new TButton(form.get());  // owned by the form
    // Only the part before '|' is shown as the hint. ParentShowHint is turned off so this button's
    // own ShowHint applies.
    shown->SetHint("Open|Opens an existing file");
    shown->ShowHint = true;
    shown->ParentShowHint = false;
    shown->SetParent(form.get());
    auto* silent = new TButton(form.get());  // follows the form, which shows no hints
    silent->SetHint("Never shown");
    silent->SetParent(form.get());
    silent->SetBounds(100, 0, 75, 25);

    // The form keeps its tooltip window in a window property. Only the button that shows hints is
    // registered as a tool.
    HWND tips = static_cast<HWND>(GetPropA(form->Handle(), "PellixHints"));
    ASSERT_NE(tips, nullptr);
    ASSERT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
    char text[80] = {};
    TTTOOLINFOA ti{};
    ti.cbSize = sizeof(ti);
    ti.lpszText = text;
    // Enumerating tool 0 fills ti and copies its text into the buffer. The tool's id is the
    // button's window.
    ASSERT_TRUE(SendMessageA(tips, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_EQ(reinterpret_cast<HWND>(ti.uId), shown->Handle());
    EXPECT_STREQ(text, "Open");
}

TEST_F(StdCtrlsTest, TabMovesThroughTheTabStopsAndShiftTabBack) {
    auto* first = Add<TEdit>(10, 10, 80, 22);
    auto* skipped = Add<TEdit>(10, 40, 80, 22);
    skipped->TabStop = false;
    // TabStop is turned off and WS_TABSTOP is also cleared on the window itself, so the skipped
    // edit is out of the tab order either way.
    SetWindowLongA(skipped->Handle(), GWL_STYLE, GetWindowLongA(skipped->Handle(), GWL_STYLE) & ~WS_TABSTOP);
    auto* last = Add<TButton>(10, 70, 80, 25);
    SetForegroundWindow(form->Handle());
    first->SetFocus();
    // Sets the Shift key's state (0x80 is the pressed bit) and posts Tab to whichever window has
    // focus, then lets the application handle it.
    auto press = [](BYTE shift) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift;
        SetKeyboardState(keys);
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
        Application->ProcessMessages();
    };
    // From the first edit, Tab skips the edit without a tab stop and lands on the button.
    // Shift+Tab returns to the first edit.
    press(0);
    EXPECT_EQ(GetFocus(), last->Handle());
    press(0x80);
    EXPECT_EQ(GetFocus(), first->Handle());
    // This last press leaves Shift released in the keyboard state, so later tests do not see it
    // held.
    press(0);
}

}  // namespace
}  // namespace pellix
