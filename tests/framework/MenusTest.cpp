// Main menus: the menu handles hold exactly what the items say, follow every
// change, and menu commands and shortcut keys reach the items.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/framework/MenuTestForm.h"
#include "tests/harness/ModalDriver.h"
#include "tests/harness/Pump.h"

namespace pellix {
namespace {

using test::MenuEntry;
using test::ReadMenu;
using test::Texts;

// ------------------------------------------------------------ shortcut text

struct ShortCutCase {
    TShortCut value;
    const char* text;
};

class ShortCutText : public ::testing::TestWithParam<ShortCutCase> {};

// Each case goes from value to text and back, then from the lower-cased text; for example,
// "ctrl+o" must still give 0x404F.
TEST_P(ShortCutText, ConvertsBothWays) {
    const ShortCutCase& c = GetParam();
    EXPECT_EQ(ShortCutToText(c.value), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.value);
    EXPECT_EQ(TextToShortCut(LowerCase(c.text)), c.value) << "case does not matter";
}

// The name generator turns '+' into '_', since test names allow only letters, digits and
// underscores; "Shift+Ctrl+Alt+Del" becomes Shift_Ctrl_Alt_Del.
INSTANTIATE_TEST_SUITE_P(Keys, ShortCutText,
                         ::testing::Values(ShortCutCase{0x404F, "Ctrl+O"}, ShortCutCase{VK_F1, "F1"},
                                           ShortCutCase{scShift | VK_F12, "Shift+F12"},
                                           ShortCutCase{scAlt | '5', "Alt+5"},
                                           ShortCutCase{scShift | scCtrl | scAlt | VK_DELETE, "Shift+Ctrl+Alt+Del"},
                                           ShortCutCase{scCtrl | VK_RETURN, "Ctrl+Enter"},
                                           ShortCutCase{VK_ESCAPE, "Esc"}),
                         [](const ::testing::TestParamInfo<ShortCutCase>& info) {
                             std::string name = info.param.text;
                             std::replace(name.begin(), name.end(), '+', '_');
                             return name;
                         });

// 16463 is 0x404F, the value the text cases pair with Ctrl+O. A key with no shift state stays the
// bare key code.
TEST(ShortCut, BuildsFromKeyAndShiftState) {
    EXPECT_EQ(ShortCut('O', ssCtrl), 16463);
    EXPECT_EQ(ShortCut('F', ssCtrl | ssShift), scCtrl | scShift | 'F');
    EXPECT_EQ(ShortCut(VK_F1, 0), VK_F1);
    EXPECT_EQ(ShortCut(0x1F0, ssCtrl), scNone) << "keys beyond a byte have no shortcut";
}

// Empty text, a modifier without a key, an unknown key name and an unknown modifier all give
// scNone. scCtrl alone has no key, so it has no text.
TEST(ShortCut, UnknownTextIsNone) {
    EXPECT_EQ(TextToShortCut(""), scNone);
    EXPECT_EQ(TextToShortCut("Ctrl+"), scNone);
    EXPECT_EQ(TextToShortCut("Ctrl+Banana"), scNone);
    EXPECT_EQ(TextToShortCut("Hyper+O"), scNone);
    EXPECT_EQ(ShortCutToText(scCtrl), "");
}

// A double ampersand is a literal '&', and a trailing one has nothing after it, so neither marks
// an accelerator. "Fish && &Chips" still finds the C after the single one.
TEST(IsAccel, TheCharacterAfterASingleAmpersandInAnyCase) {
    struct Case {
        const char* caption;
        char ch;
        bool accel;
    };
    const Case cases[] = {
        {"&File", 'f', true},       {"&File", 'F', true},      {"E&xit", 'x', true},  {"&File", 'i', false},
        {"&&Save", 's', false},     {"Fish && &Chips", 'c', true}, {"Plain", 'p', false}, {"Trailing&", 'g', false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAccel(static_cast<UINT>(c.ch), c.caption), c.accel) << c.caption << " " << c.ch;
}

// ------------------------------------------------------- menu handle content

class MenuTest : public ::testing::Test {
protected:
    // Each test gets a freshly loaded form built from the test description.
    void SetUp() override { form = test::LoadMenuTestForm(); }
    // The form is freed first and the queue pumped after, so anything queued while it was freed is
    // handled before the next test.
    void TearDown() override {
        form.reset();
        test::PumpMessages();
    }
    // Looks a component up on the form by name and returns it as the given class.
    TMenuItem* Item(const char* name) { return form->Get<TMenuItem>(name); }
    TMainMenu* Menu() { return form->Get<TMainMenu>("MainMenu1"); }
    // An item's Handle is its drop-down, which is null while the item has no items.
    HMENU Sub(const char* name) { return Item(name)->Handle(); }

    test::MenuFormPtr form;
};

// Reads every entry of the bar and of both drop-downs back from the menu handles and compares it
// with its item. It checks the id, the drop-down, separator or not, the text with the shortcut
// after a tab, and the radio and checked states.
TEST_F(MenuTest, DescriptionBuildsTheMenuHandlesWithExplicitIds) {
    ASSERT_EQ(form->Menu(), Menu());
    EXPECT_EQ(GetMenu(form->Handle()), Menu()->Handle());
    EXPECT_EQ(Item("Open1")->Parent(), Item("File1"));
    EXPECT_EQ(Item("File1")->GetParentMenu(), Menu());
    EXPECT_EQ(Item("Open1")->Owner(), form.get());

    struct Expected {
        HMENU menu;
        int position;
        const char* item;
        const char* text;  // "-" for a separator
        bool radio, checked;
    };
    const Expected table[] = {
        {Menu()->Handle(), 0, "File1", "&File", false, false},
        {Menu()->Handle(), 1, "Options1", "&Options", false, false},
        {Sub("File1"), 0, "Open1", "&Open...\tCtrl+O", false, false},
        {Sub("File1"), 1, "N1", "-", false, false},
        {Sub("File1"), 2, "Exit1", "E&xit", false, false},
        {Sub("Options1"), 0, "Blue1", "&Blue", true, true},
        {Sub("Options1"), 1, "Silver1", "&Silver", true, false},
        {Sub("Options1"), 2, "Fonts1", "Fonts\tShift+Ctrl+F", false, false},
    };
    EXPECT_EQ(GetMenuItemCount(Menu()->Handle()), 2);
    EXPECT_EQ(GetMenuItemCount(Sub("File1")), 3);
    EXPECT_EQ(GetMenuItemCount(Sub("Options1")), 3);
    // Collects the ids so the size check below proves that no two items share one.
    std::set<UINT> ids;
    for (const Expected& e : table) {
        SCOPED_TRACE(e.item);
        // at throws if the handle has fewer entries than the position expects.
        MenuEntry entry = ReadMenu(e.menu).at(e.position);
        TMenuItem* item = Item(e.item);
        EXPECT_EQ(entry.id, item->Command());
        EXPECT_NE(entry.id, 0u);
        ids.insert(entry.id);
        EXPECT_EQ(entry.subMenu, item->Handle());
        EXPECT_EQ(entry.separator(), std::string(e.text) == "-");
        // A separator's text is not compared.
        if (!entry.separator()) {
            EXPECT_EQ(entry.text, e.text);
        }
        EXPECT_EQ(entry.radio(), e.radio);
        EXPECT_EQ(entry.checked(), e.checked);
        EXPECT_FALSE(entry.grayed());
    }
    EXPECT_EQ(ids.size(), std::size(table)) << "every item has its own id";
    EXPECT_NE(Sub("File1"), nullptr);
    EXPECT_EQ(Sub("Open1"), nullptr) << "an item without items has no drop-down";
}

// Checks each setter against the entry it must rewrite. The shortcut's text follows a tab, and
// scNone removes the tab along with the text.
TEST_F(MenuTest, HandleFollowsCaptionShortCutStateAndVisibility) {
    TMenuItem* open = Item("Open1");
    open->SetCaption("&Open file");
    EXPECT_EQ(ReadMenu(Sub("File1"))[0].text, "&Open file\tCtrl+O");
    open->SetShortCut(ShortCut(VK_F3, ssShift));
    EXPECT_EQ(ReadMenu(Sub("File1"))[0].text, "&Open file\tShift+F3");
    open->SetShortCut(scNone);
    EXPECT_EQ(ReadMenu(Sub("File1"))[0].text, "&Open file");

    open->SetEnabled(false);
    EXPECT_TRUE(ReadMenu(Sub("File1"))[0].grayed());
    open->SetEnabled(true);
    EXPECT_FALSE(ReadMenu(Sub("File1"))[0].grayed());

    // Hiding an item removes its entry from the handle. Showing it again puts it back at its place
    // in item order, before the separator and with its old id; Exit1 stays hidden.
    open->SetVisible(false);
    EXPECT_EQ(Texts(Sub("File1")), (std::vector<std::string>{"-", "E&xit"}));
    Item("Exit1")->SetVisible(false);
    EXPECT_EQ(Texts(Sub("File1")), (std::vector<std::string>{"-"}));
    open->SetVisible(true);
    EXPECT_EQ(Texts(Sub("File1")), (std::vector<std::string>{"&Open file", "-"}));
    EXPECT_EQ(ReadMenu(Sub("File1"))[0].id, open->Command());

    // Changing a caption to or from "-" switches the entry between a string and a separator.
    TMenuItem* line = Item("N1");
    line->SetCaption("Recent");
    EXPECT_FALSE(ReadMenu(Sub("File1"))[1].separator());
    EXPECT_EQ(ReadMenu(Sub("File1"))[1].text, "Recent");
    line->SetCaption("-");
    EXPECT_TRUE(ReadMenu(Sub("File1"))[1].separator());
}

// A skin makes entries owner-drawn behind the framework's back; later changes
// of the items must not take that away.
TEST_F(MenuTest, UpdatesKeepAnOwnerDrawTypeSetFromOutside) {
    // Marks Open, Blue and the separator owner-drawn directly through the menu API, then changes
    // each one through its item. The type must keep the flag while text, state and separator kind
    // still follow the items.
    HMENU file = Sub("File1");
    HMENU options = Sub("Options1");
    for (auto [menu, position] : {std::pair{file, 0}, std::pair{options, 0}, std::pair{file, 1}}) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        ASSERT_TRUE(GetMenuItemInfoA(menu, position, TRUE, &info));
        info.fType |= MFT_OWNERDRAW;
        ASSERT_TRUE(SetMenuItemInfoA(menu, position, TRUE, &info));
    }
    Item("Open1")->SetCaption("&Load");
    Item("Open1")->SetEnabled(false);
    Item("Blue1")->SetChecked(false);
    Item("N1")->SetCaption("Recent");

    const MenuEntry open = ReadMenu(file)[0], blue = ReadMenu(options)[0], line = ReadMenu(file)[1];
    EXPECT_TRUE(open.type & MFT_OWNERDRAW);
    EXPECT_EQ(open.text, "&Load\tCtrl+O");
    EXPECT_TRUE(open.grayed());
    EXPECT_TRUE(blue.type & MFT_OWNERDRAW);
    EXPECT_TRUE(blue.radio());
    EXPECT_FALSE(blue.checked());
    EXPECT_TRUE(line.type & MFT_OWNERDRAW);
    EXPECT_FALSE(line.separator());
    EXPECT_EQ(line.text, "Recent");
    EXPECT_FALSE(ReadMenu(file)[2].type & MFT_OWNERDRAW) << "an entry nobody marked stays a string";
}

// Blue1 and Silver1 are radio items of one group, so checking Silver clears Blue both in the item
// and in the handle.
TEST_F(MenuTest, CheckingARadioItemClearsItsGroupInTheHandle) {
    TMenuItem* blue = Item("Blue1");
    TMenuItem* silver = Item("Silver1");
    silver->SetChecked(true);
    EXPECT_FALSE(blue->Checked());
    auto entries = ReadMenu(Sub("Options1"));
    EXPECT_FALSE(entries[0].checked());
    EXPECT_TRUE(entries[1].checked());

    // Another group, or a plain item, is left alone.
    blue->SetGroupIndex(2);
    blue->SetChecked(true);
    EXPECT_TRUE(silver->Checked());
    Item("Fonts1")->SetChecked(true);
    EXPECT_TRUE(blue->Checked());
    EXPECT_TRUE(silver->Checked());
    EXPECT_TRUE(ReadMenu(Sub("Options1"))[2].checked());
}

// Insert puts the new entry at position 2, under the item's own id.
TEST_F(MenuTest, ItemsAddedInsertedAndDeletedAtRunTime) {
    TMenuItem* options = Item("Options1");
    auto* green = new TMenuItem(form.get());  // owned by the form
    green->SetCaption("&Green");
    options->Insert(2, green);
    EXPECT_EQ(Texts(Sub("Options1")), (std::vector<std::string>{"&Blue", "&Silver", "&Green", "Fonts\tShift+Ctrl+F"}));
    EXPECT_EQ(ReadMenu(Sub("Options1"))[2].id, green->Command());
    EXPECT_EQ(options->IndexOf(green), 2);

    // Delete only takes the item out of its parent; the item lives on for the steps below.
    options->Delete(2);
    EXPECT_EQ(green->Parent(), nullptr);
    EXPECT_EQ(Texts(Sub("Options1")), (std::vector<std::string>{"&Blue", "&Silver", "Fonts\tShift+Ctrl+F"}));

    // An item gets a drop-down with its first item and loses it with its last.
    TMenuItem* open = Item("Open1");
    // Open has no items, so Add makes its drop-down and attaches it to Open's entry in File's
    // drop-down. Removing its only item takes both away again.
    open->Add(green);
    ASSERT_NE(open->Handle(), nullptr);
    EXPECT_EQ(ReadMenu(Sub("File1"))[0].subMenu, open->Handle());
    EXPECT_EQ(Texts(open->Handle()), (std::vector<std::string>{"&Green"}));
    open->Remove(green);
    EXPECT_EQ(open->Handle(), nullptr);
    EXPECT_EQ(ReadMenu(Sub("File1"))[0].subMenu, nullptr);

    // Insert at 5 is out of range for an item with no children. Once green sits in Options, adding
    // it to Open as well is refused.
    EXPECT_THROW(open->Insert(5, green), EComponentError);
    options->Add(green);
    EXPECT_THROW(open->Add(green), EComponentError) << "an item sits in one menu only";
}

// Freeing Silver removes its entry and its command id. Freeing Options frees its sub-items and
// destroys the drop-down handle that was read beforehand.
TEST_F(MenuTest, FreeingAnItemTakesItAndItsItemsOutOfTheMenu) {
    HMENU options = Sub("Options1");
    UINT silverId = Item("Silver1")->Command();
    TComponent::Free(Item("Silver1"));
    EXPECT_EQ(Texts(options), (std::vector<std::string>{"&Blue", "Fonts\tShift+Ctrl+F"}));
    EXPECT_EQ(Menu()->FindItem(silverId, TFindItemKind::fkCommand), nullptr);

    TComponent::Free(Item("Options1"));
    EXPECT_EQ(form->FindComponent("Blue1"), nullptr) << "sub-items go with their item";
    EXPECT_EQ(Texts(Menu()->Handle()), (std::vector<std::string>{"&File"}));
    EXPECT_FALSE(IsMenu(options));
}

TEST_F(MenuTest, FindsItemsByCommandHandleAndShortCut) {
    EXPECT_EQ(Menu()->FindItem(Item("Exit1")->Command(), TFindItemKind::fkCommand), Item("Exit1"));
    // A drop-down handle is looked up as a number, so it is cast to UINT_PTR.
    EXPECT_EQ(Menu()->FindItem(reinterpret_cast<UINT_PTR>(Sub("Options1")), TFindItemKind::fkHandle), Item("Options1"));
    // 16463 (0x404F) is Ctrl+O, Open's shortcut.
    EXPECT_EQ(Menu()->FindItem(16463, TFindItemKind::fkShortCut), Item("Open1"));
    EXPECT_EQ(Menu()->FindItem(0, TFindItemKind::fkShortCut), nullptr) << "no shortcut matches nothing";
}

// ----------------------------------------------------------------- the window

TEST_F(MenuTest, BarChangesAreAnnouncedAndPutTheMenuBack) {
    // Counts CM_MENUCHANGED through a wrapped WindowProc that passes every message on; the old
    // method is restored at the end.
    int announced = 0;
    TWndMethod old = form->WindowProc;
    form->WindowProc = [&](TMessage& m) {
        if (m.Msg == CM_MENUCHANGED) ++announced;
        old(m);
    };
    // Open lies in a drop-down, so its change is not announced; File is on the bar, so its change
    // is.
    Item("Open1")->SetCaption("Load");
    EXPECT_EQ(announced, 0) << "a drop-down change leaves the bar alone";
    Item("File1")->SetCaption("&Datei");
    EXPECT_EQ(announced, 1);

    // Something that took the menu off the window finds it back after a change.
    SetMenu(form->Handle(), nullptr);
    Item("Options1")->SetVisible(false);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(GetMenu(form->Handle()), Menu()->Handle());
    EXPECT_EQ(Texts(Menu()->Handle()), (std::vector<std::string>{"&Datei"}));
    form->WindowProc = old;
}

// DestroyHandle must take the menu off before the window goes, so the bar and its drop-downs stay
// valid. Asking for the form's handle again makes a new window carrying the same bar.
TEST_F(MenuTest, TheMenuOutlivesItsWindowAndComesBackWithANewOne) {
    HMENU bar = Menu()->Handle();
    form->DestroyHandle();
    EXPECT_TRUE(IsMenu(bar)) << "destroying a window destroys its menu unless taken off first";
    EXPECT_TRUE(IsMenu(Sub("File1")));
    EXPECT_EQ(GetMenu(form->Handle()), bar);
}

// Neither the menu nor the item has an owner, so the form does not free them. The unique_ptrs free
// them through ComponentFree; the item's pointer is released once the menu holds it.
TEST(MainMenu, OutlivesAFormFreedBeforeIt) {
    std::unique_ptr<TMainMenu, ComponentFree> menu(new TMainMenu(nullptr));
    std::unique_ptr<TMenuItem, ComponentFree> item(new TMenuItem(nullptr));
    item->SetCaption("&File");
    menu->Items()->Add(item.release());  // the menu frees its items
    test::MenuFormPtr form(new test::TMenuTestForm(nullptr));
    form->SetMenu(menu.get());
    EXPECT_EQ(GetMenu(form->Handle()), menu->Handle());
    // Freeing the form leaves the menu's handle valid and its entries in place, and clears the
    // window it was attached to.
    form.reset();
    EXPECT_TRUE(IsMenu(menu->Handle()));
    EXPECT_EQ(menu->WindowHandle(), nullptr);
    EXPECT_EQ(Texts(menu->Handle()), std::vector<std::string>{"&File"});
}

// Freeing the menu clears the form's Menu and takes the bar off the window. It also destroys the
// bar and frees the menu's items.
TEST_F(MenuTest, FreeingTheMenuTakesItOffTheForm) {
    HMENU bar = Menu()->Handle();
    TComponent::Free(Menu());
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(GetMenu(form->Handle()), nullptr);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_EQ(form->FindComponent("Open1"), nullptr) << "the items go with their menu";
}

// Switching to another menu detaches the first, whose WindowHandle becomes null. SetMenu(nullptr)
// leaves the window without a bar.
TEST_F(MenuTest, FormSwitchesMenus) {
    auto* other = new TMainMenu(form.get());  // owned by the form
    auto* item = new TMenuItem(form.get());
    item->SetCaption("&Other");
    other->Items()->Add(item);
    form->SetMenu(other);
    EXPECT_EQ(GetMenu(form->Handle()), other->Handle());
    EXPECT_EQ(Menu()->WindowHandle(), nullptr);
    EXPECT_EQ(other->WindowHandle(), form->Handle());
    form->SetMenu(nullptr);
    EXPECT_EQ(GetMenu(form->Handle()), nullptr);
}

// Sends WM_COMMAND with an item's command id, as the window receives it when an entry is chosen.
// The form records each OnClick of Open in opened and each run of ActionFont in fonts.
TEST_F(MenuTest, MenuCommandsReachTheItems) {
    auto command = [&](TMenuItem* item) {
        SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(item->Command(), 0), 0);
    };
    command(Item("Open1"));
    ASSERT_EQ(form->opened.size(), 1u);
    EXPECT_EQ(form->opened[0], Item("Open1"));

    command(Item("Fonts1"));
    ASSERT_EQ(form->fonts.size(), 1u);
    EXPECT_EQ(form->fonts[0], form->Get<TAction>("ActionFont")) << "an item without OnClick runs its action";

    // Neither File, which has no OnClick and no action, nor the id 0xFFF0 changes what was
    // recorded.
    command(Item("File1"));  // neither handler nor action: nothing happens
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(0xFFF0, 0), 0);
    EXPECT_EQ(form->opened.size(), 1u);
    EXPECT_EQ(form->fonts.size(), 1u);
}

// Chooses the first entry of an open drop-down with the keyboard, as a user
// would: Down once the drop-down of this thread shows, Return once the entry
// shows selected; ends a menu still open after 200 ticks (ten seconds).
int chooserTicks = 0;
// chooserTicks is set to -1000 once Return is sent. The >= 0 guard then sends no further keys, and
// the count cannot climb past 200 before the timer is killed.
bool chooserDown = false;
// Runs inside the menu loop of TrackPopupMenu. It finds the popup among this thread's windows by
// its window class and asks for its menu with MN_GETHMENU, so it does nothing until the drop-down
// is up.
VOID CALLBACK ChooseFirstEntry(HWND, UINT, UINT_PTR, DWORD) {
    HWND popup = test::FindThreadWindow("#32768");
    const auto menu = popup != nullptr ? reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)) : nullptr;
    if (menu != nullptr && chooserTicks >= 0) {
        if (!chooserDown) {
            PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
            chooserDown = true;
        } else if ((GetMenuState(menu, 0, MF_BYPOSITION) & MF_HILITE) != 0) {
            PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
            chooserTicks = -1000;
        }
    }
    // The count rises on every tick, whether or not a menu is up, so EndMenu closes a menu left
    // open.
    if (++chooserTicks > 200) EndMenu();
}

// TrackPopupMenu blocks in its own loop until an entry is chosen or the menu ends. The timer,
// registered without a window, runs ChooseFirstEntry within that loop every 50 ms.
TEST_F(MenuTest, ChoosingFromTheShownMenuRunsTheItem) {
    form->Show();
    test::PumpMessages();
    RECT r;
    GetWindowRect(form->Handle(), &r);
    // The cursor away from where the drop-down shows, so that no mouse move
    // selects an entry of it under the cursor.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    test::PumpMessages();
    // The chooser's globals are reset, so an earlier run leaves no state behind.
    chooserTicks = 0;
    chooserDown = false;
    UINT_PTR watchdog = SetTimer(nullptr, 0, 50, ChooseFirstEntry);
    TrackPopupMenu(Sub("File1"), TPM_LEFTALIGN, r.left + 20, r.top + 40, 0, form->Handle(), nullptr);
    KillTimer(nullptr, watchdog);
    // The chosen command reaches the form through the message queue, so the test pumps until
    // Open's OnClick is recorded.
    EXPECT_TRUE(test::PumpUntil([&] { return !form->opened.empty(); }));
    ASSERT_EQ(form->opened.size(), 1u);
    EXPECT_EQ(form->opened[0], Item("Open1"));
}

// ------------------------------------------------------------------ shortcuts

struct KeyCase {
    const char* name;
    WORD key;
    bool ctrl, shift;
    WORD takenByEvent;  // OnShortCut keeps this key
    // How many times Open's OnClick, ActionFont and ActionHidden must have run after the key.
    size_t opened, fonts, hidden;
    bool dispatched;    // the key message still reaches the window
};

// Prints a case by its name in gtest output instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ShortCutKeys : public ::testing::TestWithParam<KeyCase> {};

// Posts one key-down with Ctrl and Shift held as the case says, and lets the application loop
// handle it. takeKey makes the form's OnShortCut keep that key, and keyDowns shows whether the key
// still reached the window procedure.
TEST_P(ShortCutKeys, RunThroughTheApplicationsMessageLoop) {
    const KeyCase& c = GetParam();
    test::MenuFormPtr form = test::LoadMenuTestForm();
    form->takeKey = c.takenByEvent;
    int keyDowns = 0;
    TWndMethod old = form->WindowProc;
    form->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_KEYDOWN) ++keyDowns;
        old(m);
    };
    test::PumpMessages();
    {
        // The keys stay held until this block ends, after ProcessMessages has read them.
        test::HeldKeys held(c.ctrl, c.shift);
        // lParam 1 is a repeat count of one.
        PostMessageA(form->Handle(), WM_KEYDOWN, c.key, 1);
        Application->ProcessMessages();
    }
    EXPECT_EQ(form->shortCutKeys, std::vector<WORD>{c.key}) << "OnShortCut sees every key first";
    EXPECT_EQ(form->opened.size(), c.opened);
    EXPECT_EQ(form->fonts.size(), c.fonts);
    EXPECT_EQ(form->hidden.size(), c.hidden);
    EXPECT_EQ(keyDowns, c.dispatched ? 1 : 0);
    form->WindowProc = old;
}

// Shift+Ctrl+O is not Open's Ctrl+O, so it reaches the window like a plain key. Ctrl+H belongs to
// an action that no menu item shows, and that action runs from its action list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortCutKeys,
    ::testing::Values(KeyCase{"CtrlOClicksOpen", 'O', true, false, 0, 1, 0, 0, false},
                      KeyCase{"PlainOIsJustAKey", 'O', false, false, 0, 0, 0, 0, true},
                      KeyCase{"ShiftCtrlOIsAnotherShortCut", 'O', true, true, 0, 0, 0, 0, true},
                      KeyCase{"OnShortCutKeepsTheKey", 'O', true, false, 'O', 0, 0, 0, false},
                      KeyCase{"ItemRunsItsAction", 'F', true, true, 0, 0, 1, 0, false},
                      KeyCase{"ActionOffTheMenuRunsFromItsList", 'H', true, false, 0, 0, 0, 1, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Ctrl+O is pressed first with Open disabled, then with Open enabled under a disabled File.
// Neither press runs Open; only the third, with both enabled, does.
TEST_F(MenuTest, DisabledItemsAndDisabledDropDownsIgnoreTheirShortCut) {
    auto press = [&] {
        test::HeldKeys held(true, false);
        PostMessageA(form->Handle(), WM_KEYDOWN, 'O', 1);
        Application->ProcessMessages();
    };
    Item("Open1")->SetEnabled(false);
    press();
    Item("Open1")->SetEnabled(true);
    Item("File1")->SetEnabled(false);
    press();
    EXPECT_TRUE(form->opened.empty());
    Item("File1")->SetEnabled(true);
    press();
    EXPECT_EQ(form->opened.size(), 1u);
}

// OnShowException is swapped for a recorder, so the error is collected instead of shown, and it is
// put back before the check. The shown text gains a full stop.
TEST_F(MenuTest, ErrorInAShortCutHandlerIsShown) {
    std::vector<std::string> shown;
    auto saved = Application->OnShowException;
    Application->OnShowException = [&](const std::string& text) { shown.push_back(text); };
    Item("Open1")->OnClick = [](TObject*) { throw Exception("Cannot open"); };
    {
        test::HeldKeys held(true, false);
        PostMessageA(form->Handle(), WM_KEYDOWN, 'O', 1);
        Application->ProcessMessages();
    }
    Application->OnShowException = saved;
    EXPECT_EQ(shown, std::vector<std::string>{"Cannot open."});
}

// ------------------------------------------------------- description errors

struct BadMenu {
    const char* name;
    const char* replace;  // text of the test description to replace
    const char* with;
    // Text the error message must contain.
    const char* fragment;
};

void PrintTo(const BadMenu& c, std::ostream* os) { *os << c.name; }

class MenuDescriptionErrors : public ::testing::TestWithParam<BadMenu> {};

TEST_P(MenuDescriptionErrors, NameTheLine) {
    const BadMenu& c = GetParam();
    // Puts the replacement into the test description and works out its 1-based line: 1 plus the
    // newlines before the replaced text.
    std::string text = test::kMenuTestDescription;
    size_t at = text.find(c.replace);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.replace).size(), c.with);
    int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    test::MenuFormPtr form(new test::TMenuTestForm(nullptr));
    try {
        LoadFormText(*form, text, "MenuTest.dfm");
        FAIL() << "no error";
    } catch (const EFormLoadError& e) {
        std::string msg = e.what();
        // rfind from position 0 matches only at the start, so the message must begin with the file
        // name and that line in parentheses.
        EXPECT_EQ(msg.rfind("MenuTest.dfm(" + std::to_string(line) + "): ", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
    }
}

// Each case swaps one class, reference or shortcut text, so the description names something of the
// wrong kind on a known line.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuDescriptionErrors,
    ::testing::Values(
        BadMenu{"ActionInAMenu", "object N1: TMenuItem", "object N1: TAction", "cannot be an item of a menu"},
        BadMenu{"ItemInAnActionList", "object ActionHidden: TAction", "object ActionHidden: TMenuItem",
                "cannot be an action of a list"},
        BadMenu{"MenuThatIsNoMenu", "Menu = MainMenu1", "Menu = ActionList1", "is not a main menu"},
        BadMenu{"ActionThatIsNoAction", "Action = FileExit1", "Action = Open1", "is not an action"},
        BadMenu{"UnknownShortCutText", "ShortCut = 'Ctrl+H'", "ShortCut = 'Ctrl+Hat'", "'Ctrl+Hat' is not a shortcut"}),
    [](const ::testing::TestParamInfo<BadMenu>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ owner drawing

TEST(PopupMenu, OwnerDrawReachesEveryEntryOfTheTreeAndLeavesAgain) {
    TPopupMenu menu(nullptr);
    // Items are owned by the popup menu, which frees them along with itself.
    auto add = [&menu](TMenuItem* holder, const char* caption) {
        auto* item = new TMenuItem(&menu);  // owned by the menu
        item->SetCaption(caption);
        holder->Add(item);
        return item;
    };
    TMenuItem* open = add(menu.Items(), "&Open");
    add(menu.Items(), "-");
    TMenuItem* more = add(menu.Items(), "More");
    TMenuItem* nested = add(more, "Nested");
    // Reads an entry's type by command id (FALSE selects by command) from its parent's drop-down
    // handle.
    auto ownerDrawn = [](TMenuItem* item) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        EXPECT_TRUE(GetMenuItemInfoA(item->Parent()->Handle(), item->Command(), FALSE, &info));
        return (info.fType & MFT_OWNERDRAW) != 0;
    };
    // Covers a top-level item, the separator, an item with a drop-down and the item inside it.
    const std::vector<TMenuItem*> all = {open, menu.Items()->Items(1), more, nested};
    for (TMenuItem* item : all) EXPECT_FALSE(ownerDrawn(item)) << item->Caption();

    // SetOwnerDraw reaches every level of the tree. An item added afterwards and a caption change
    // both keep the flag, and turning it off clears it everywhere, the late item included.
    menu.SetOwnerDraw(true);
    for (TMenuItem* item : all) EXPECT_TRUE(ownerDrawn(item)) << item->Caption();
    TMenuItem* late = add(nested->Parent(), "Late");
    EXPECT_TRUE(ownerDrawn(late));
    open->SetCaption("&Open...");
    EXPECT_TRUE(ownerDrawn(open)) << "an update keeps the owner drawing";

    menu.SetOwnerDraw(false);
    for (TMenuItem* item : all) EXPECT_FALSE(ownerDrawn(item)) << item->Caption();
    EXPECT_FALSE(ownerDrawn(late));
}

}  // namespace
}  // namespace pellix
