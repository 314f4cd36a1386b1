// The main window's start-up and shut-down against the real registry and
// real folders: what a first start records, what later starts restore, and
// what closing writes back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/ThumbnailsMain.h"
#include "framework/ExtCtrls.h"
#include "framework/FileSystem.h"
#include "framework/FileCtrl.h"
#include "framework/Spin.h"
#include "framework/StdCtrls.h"
#include <commdlg.h>
#include <dlgs.h>

#include "framework/Dialogs.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/framework/PictureFixtures.h"
#include "tests/harness/ModalDriver.h"
#include "tests/harness/Pump.h"
#include "tests/harness/Settings.h"
#include "skin/WinSkinData.h"
#include "skin/WinSkinDlg.h"
#include "tools/skinpaint/TestSkins.h"

namespace pellix {
namespace {

constexpr const char* kBase = test::kSettingsKey;
using test::DeleteSettings;

// True only when the subkey under the settings base can be opened for reading; the handle is
// closed straight away. Any failure to open, not only a missing key, gives false.
bool KeyExists(const std::string& sub) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kBase) + "\\" + sub).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Each test starts the form through the fixture's Start and collects, in the errors vector, every
// exception text the application would otherwise show, so a test can count failed start-ups.
class MainWindow : public test::MainWindowFixture {
protected:
    MainWindow() : MainWindowFixture("pellix-main-") {}
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Exceptions raised while a form starts go to the vector instead of a message box, which
        // would otherwise block the test.
        Application->OnShowException = [this](const std::string& text) { errors.push_back(text); };
    }
    void TearDown() override {
        // The form is destroyed and its pending messages handled before the exception hook is
        // cleared, so errors raised during destruction still land in the vector and not in a
        // dialog.
        form.reset();
        test::PumpMessages();
        Application->OnShowException = nullptr;
        MainWindowFixture::TearDown();
    }

    // Close is followed by a message pump so the close handling, which writes the settings, runs
    // before the form is destroyed; the tests read the registry only after this returns.
    void CloseWindow() {
        form->Close();
        test::PumpMessages();
        form.reset();
    }

    std::vector<std::string> errors;
};

TEST_F(MainWindow, FirstStartRecordsPathsMakesFoldersAndUsesDefaults) {
    TThumbnailsForm& f = Start();
    // The streamed front() runs only when the expectation fails, and then the vector holds at
    // least one text.
    EXPECT_TRUE(errors.empty()) << errors.front();

    for (const char* sub : {"Options\\Skins", "Path", "Options\\Fonts", "Options\\Windows", "Options\\User"})
        EXPECT_TRUE(KeyExists(sub)) << sub;
    // The drive letter and colon are replaced by a token: for a folder of C:\t\pellix-main-1 the
    // stored text is %root%\t\pellix-main-1.
    const std::string stored = "%root%" + folder.substr(2);
    for (const char* name : {"InitialDir", "CurrentDir", "PathApp", "PathProject"})
        EXPECT_EQ(test::StoredSetting("Path", name), stored) << name;
    EXPECT_EQ(f.PathApp, folder);

    // 800 x 555 with the platform's frame; a skin's frame of another size
    // keeps the client area that gives.
    RECT r, client;
    GetWindowRect(f.Handle(), &r);
    GetClientRect(f.Handle(), &client);
    const SIZE platform = f.PlatformFrameSize();
    // 800 x 555 is the outer size with the platform frame, so the client area is that size less
    // the frame.
    EXPECT_EQ(client.right, 800 - platform.cx);
    EXPECT_EQ(client.bottom, 555 - platform.cy);
    // The first start centres the window: on a 1920-wide screen the left edge is (1920 - 800) / 2
    // = 560.
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 800) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 555) / 2);

    const std::string images = folder + "\\images\\";
    // The first start creates images\thumbs below the fixture folder and points the input and
    // output folders at it, each with a trailing backslash, while the output list box shows its
    // folder without one.
    EXPECT_TRUE(std::filesystem::is_directory(images + "thumbs"));
    EXPECT_EQ(f.InputDir, images);
    EXPECT_EQ(f.OutputDir, images + "thumbs\\");
    EXPECT_EQ(f.EditInputDir->Text(), f.InputDir);
    EXPECT_EQ(f.DirectoryListBoxOutput->Directory(), images + "thumbs");

    EXPECT_EQ(f.SpinEditMaxWidth->Value(), 200);
    EXPECT_EQ(f.SpinEditMaxHeight->Value(), 200);
    EXPECT_EQ(f.SpinEditQuality->Value(), 90);
    EXPECT_EQ(f.SpinEditThumbsPerRow->Value(), 5);
    // All four generation options start checked on a first start.
    for (TCheckBox* box : {f.CheckBoxProportional, f.CheckBoxGenerateHTML, f.CheckBoxGenerateSamples,
                           f.CheckBoxGenerateThumbnails})
        EXPECT_TRUE(box->Checked()) << box->Name();
    EXPECT_EQ(f.EditImageDir->Text(), "gallery1/");
    EXPECT_EQ(f.EditThumbDir->Text(), "gallery1/thumbs/");
    EXPECT_EQ(f.Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(f.Font()->Size(), 8);
}

TEST_F(MainWindow, CloseWritesSettingsAndTheNextStartGivesThemBack) {
    Start();
    form->SpinEditQuality->SetValue(70);
    form->CheckBoxGenerateSamples->SetChecked(false);
    form->EditURL->SetTextValue("http://pictures.example.org/");
    // SetBounds moves and sizes the window before closing, so the stored Left, Top and Width come
    // from these numbers.
    form->SetBounds(40, 50, 700, 520);
    CloseWindow();

    EXPECT_EQ(test::StoredSetting("Options\\Windows", "WindowState"), "Normal");
    EXPECT_EQ(test::StoredSetting("Options\\Windows", "Top"), "50");
    EXPECT_EQ(test::StoredSetting("Options\\Windows", "Left"), "40");
    EXPECT_EQ(test::StoredSetting("Options\\Windows", "Width"), "700");
    EXPECT_EQ(test::StoredSetting("Options\\User", "Quality"), "70");
    EXPECT_EQ(test::StoredSetting("Options\\User", "Samples"), "0");
    // Booleans are stored as -1 for true and 0 for false; HTML was left checked, Samples was
    // cleared.
    EXPECT_EQ(test::StoredSetting("Options\\User", "HTML"), "-1");
    EXPECT_EQ(test::StoredSetting("Options\\User", "URL"), "http://pictures.example.org/");
    EXPECT_EQ(test::StoredSetting("Path", "PathApp"), "%root%" + folder.substr(2));
    // The font is written only by the font dialog.
    EXPECT_EQ(test::StoredSetting("Options\\Fonts", "FontName"), "<missing>");

    // The second Start reads back what the close wrote, with no defaults in between.
    TThumbnailsForm& f = Start();
    EXPECT_EQ(f.PathApp, folder);
    EXPECT_EQ(f.SpinEditQuality->Value(), 70);
    EXPECT_FALSE(f.CheckBoxGenerateSamples->Checked());
    EXPECT_EQ(f.EditURL->Text(), "http://pictures.example.org/");
    EXPECT_EQ(f.Left(), 40);
    EXPECT_EQ(f.Top(), 50);
    EXPECT_EQ(f.Width(), 700);
}

// One row of the placement table: the stored state and Top, whether the window is expected to be
// centred, and the state it should show.
struct PlacementCase {
    const char* name;
    const char* state;
    const char* top;
    bool centred;
    TWindowState shown;
};

// gtest prints the case by name only, so failure messages name the row.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class MainWindowPlacement : public MainWindow, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(MainWindowPlacement, FollowsTheStoredStateAndTop) {
    const PlacementCase& c = GetParam();
    // Left, Width and Height are the same for every row; only the state and Top vary.
    test::StoreSetting("Options\\Windows", "WindowState", c.state);
    test::StoreSetting("Options\\Windows", "Top", c.top);
    test::StoreSetting("Options\\Windows", "Left", "17");
    test::StoreSetting("Options\\Windows", "Width", "640");
    test::StoreSetting("Options\\Windows", "Height", "500");
    TThumbnailsForm& f = Start();
    EXPECT_EQ(f.WindowState(), c.shown);
    // Bounds are checked only for a normal window; a maximised or minimised one has no meaningful
    // rectangle to compare.
    if (c.shown != TWindowState::wsNormal) return;
    RECT r;
    GetWindowRect(f.Handle(), &r);
    EXPECT_EQ(r.right - r.left, 640);
    // The table pins that a stored Top of 130 makes the start centre the window horizontally and
    // ignore the stored Left, while 131 keeps the stored Left and Top.
    if (c.centred) {
        EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 640) / 2);
    } else {
        EXPECT_EQ(r.left, 17);
        EXPECT_EQ(r.top, atoi(c.top));
    }
}

// The last argument names each instantiation after its row, so test names read as
// Cases/MainWindowPlacement.Top130Centres and so on.
INSTANTIATE_TEST_SUITE_P(Cases, MainWindowPlacement,
                         ::testing::Values(PlacementCase{"Top130Centres", "Normal", "130", true, TWindowState::wsNormal},
                                           PlacementCase{"OtherTopKeepsBounds", "Normal", "131", false, TWindowState::wsNormal},
                                           PlacementCase{"Maximized", "Maximized", "131", false, TWindowState::wsMaximized},
                                           PlacementCase{"Minimized", "Minimized", "131", false, TWindowState::wsMinimized}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored size is the one the window has with the platform's frame; a
// start and a close give it back unchanged, also for a window closed minimised.
TEST_F(MainWindow, StartAndCloseLeaveTheStoredSizeAsItWas) {
    // Each pass writes the same stored bounds, so the minimised pass does not depend on what the
    // normal pass wrote.
    for (const bool minimised : {false, true}) {
        test::StoreSetting("Options\\Windows", "WindowState", "Normal");
        test::StoreSetting("Options\\Windows", "Top", "131");
        test::StoreSetting("Options\\Windows", "Left", "20");
        test::StoreSetting("Options\\Windows", "Width", "640");
        test::StoreSetting("Options\\Windows", "Height", "500");
        TThumbnailsForm& f = Start();
        // The window is minimised after it has been shown, and the pump lets the state change
        // settle before closing.
        if (minimised) f.SetWindowState(TWindowState::wsMinimized);
        test::PumpMessages();
        CloseWindow();
        // The state is written as the window had it at close, while the size stays the normal
        // size: 640 x 500 in both passes.
        EXPECT_EQ(test::StoredSetting("Options\\Windows", "WindowState"), minimised ? "Minimized" : "Normal");
        EXPECT_EQ(test::StoredSetting("Options\\Windows", "Width"), "640") << "minimised " << minimised;
        EXPECT_EQ(test::StoredSetting("Options\\Windows", "Height"), "500") << "minimised " << minimised;
    }
}

// Framed by a skin whose frame is of other sizes than the platform's, the
// window still stores its size with the platform's frame: two starts and
// closes leave it as it was.
TEST_F(MainWindow, SkinnedStartsAndClosesLeaveTheStoredSizeAsItWas) {
    // The main window's own skin component starts with it: a frame of other
    // sizes than the platform's.
    const std::vector<uint8_t> skin = testskin::TestSkin();
    // A skin file beside the program is picked up when the form starts, without any stored skin
    // choice.
    test::WriteBytes(folder + "\\default.skn", skin);
    test::StoreSetting("Options\\Windows", "Top", "131");
    test::StoreSetting("Options\\Windows", "Left", "20");
    test::StoreSetting("Options\\Windows", "Width", "640");
    test::StoreSetting("Options\\Windows", "Height", "500");
    // Two starts check that a close under the skin writes a size that the next skinned start reads
    // back unchanged, rather than one that grows by the frame difference each time.
    for (int start = 0; start < 2; ++start) {
        TThumbnailsForm& f = Start();
        // The skin is applied after the window appears; this waits until the window answers the
        // skin query with 1 before measuring.
        ASSERT_TRUE(test::PumpUntil([&] { return SendMessageA(f.Handle(), SkinMsgQuery, 0, 0) == 1; }));
        test::PumpMessages();
        RECT r{};
        GetWindowRect(f.Handle(), &r);
        // If the skin frame matched the platform frame the outer width would equal 640 and the
        // test would prove nothing, so that case is rejected.
        EXPECT_NE(r.right - r.left, 640) << "the skin's frame is not the platform's";
        CloseWindow();
        EXPECT_EQ(test::StoredSetting("Options\\Windows", "Width"), "640") << "start " << start;
        EXPECT_EQ(test::StoredSetting("Options\\Windows", "Height"), "500") << "start " << start;
    }
}

// No bounds are stored, only the state and Top; closing while maximised must keep the stored Top
// of 77 and not write the maximised rectangle.
TEST_F(MainWindow, ClosingMaximisedKeepsTheLastNormalBounds) {
    test::StoreSetting("Options\\Windows", "WindowState", "Maximized");
    test::StoreSetting("Options\\Windows", "Top", "77");
    Start();
    CloseWindow();
    EXPECT_EQ(test::StoredSetting("Options\\Windows", "WindowState"), "Maximized");
    EXPECT_EQ(test::StoredSetting("Options\\Windows", "Top"), "77");
}

TEST_F(MainWindow, StoredValuesOutsideTheLimitsAreCorrectedAndWrittenBack) {
    // 1000 is above the height limit and 3 below the quality limit; the start clamps them to 900
    // and 10.
    test::StoreSetting("Options\\User", "Height", "1000");
    test::StoreSetting("Options\\User", "Quality", "3");
    TThumbnailsForm& f = Start();
    EXPECT_EQ(f.SpinEditMaxHeight->Value(), 900);
    EXPECT_EQ(f.SpinEditQuality->Value(), 10);
    // The close writes the clamped values, so the out-of-range text does not survive in the
    // registry.
    CloseWindow();
    EXPECT_EQ(test::StoredSetting("Options\\User", "Height"), "900");
    EXPECT_EQ(test::StoredSetting("Options\\User", "Quality"), "10");
}

TEST_F(MainWindow, FontIsRestoredWithItsStyleRules) {
    // An empty font name falls back to the designed face; FontStyleItalic is given as True text
    // and FontStyleBold as 0, so both forms of boolean text are read.
    test::StoreSetting("Options\\Fonts", "FontName", "");
    test::StoreSetting("Options\\Fonts", "FontSize", "10");
    test::StoreSetting("Options\\Fonts", "FontStyleBold", "0");
    test::StoreSetting("Options\\Fonts", "FontStyleItalic", "True");
    TThumbnailsForm& f = Start();
    EXPECT_EQ(f.Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(f.Font()->Size(), 10);
    // Only the italic style is set, because bold was stored as false.
    EXPECT_EQ(f.Font()->Style(), fsItalic);
    // Controls that follow their parent's font change with it.
    EXPECT_EQ(f.EditURL->Font()->Size(), 10);
}

TEST_F(MainWindow, InputFolderThatHasGoneKeepsTheStoredTextAndTheListsFolder) {
    // The path names a folder that does not exist; the stored text is kept as the input folder
    // even though it cannot be listed.
    const std::string gone = folder + "\\gone\\";
    test::StoreSetting("Options\\User", "InputDir", gone);
    TThumbnailsForm& f = Start();
    EXPECT_EQ(f.InputDir, gone);
    EXPECT_EQ(f.EditInputDir->Text(), gone);
    // The directory list cannot open the missing folder, so it stays on the fixture folder and the
    // picture list is empty.
    EXPECT_EQ(f.DirectoryListBoxInput->Directory(), folder);
    EXPECT_EQ(f.ListBox1->Items().Count(), 0);
}

TEST_F(MainWindow, InputListShowsEveryJpgEntryOfTheFolder) {
    const std::string pics = folder + "\\pics";
    // A directory whose name ends in .jpg is included to show that directories matching the
    // pattern are listed too.
    std::filesystem::create_directories(pics + "\\folder.jpg");
    for (const char* name : {"a.jpg", "B.JPG", "c.png", "d.jpeg"}) {
        // CREATE_NEW makes empty files; only the names matter here, and the handle is closed at
        // once.
        HANDLE h = CreateFileA((pics + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        CloseHandle(h);
    }
    test::StoreSetting("Options\\User", "InputDir", pics + "\\");
    TThumbnailsForm& f = Start();
    std::vector<std::string> names;
    for (int i = 0; i < f.ListBox1->Items().Count(); ++i) names.push_back(f.ListBox1->Items().Get(i));
    // The list order is not fixed, so the names are sorted first; byte order puts upper case
    // first, so B.JPG comes before a.jpg.
    std::sort(names.begin(), names.end());
    // The match ignores case, and .png and .jpeg are left out: three of the five entries.
    EXPECT_EQ(names, (std::vector<std::string>{"B.JPG", "a.jpg", "folder.jpg"}));
    // The native list box must hold the same three rows as the Items wrapper.
    EXPECT_EQ(SendMessageA(f.ListBox1->Handle(), LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(f.ListBox2->Items().Count(), 0);
}

// One bad stored value: its name, its text, the message it must raise, and the quality the window
// shows after start-up stops.
struct BadSetting {
    const char* name;
    const char* value;     // stored as text, or as a number when null
    const char* message;
    // Width and URL leave Quality at 80, so they stop start-up before Quality is read; HTML leaves
    // 90, so Quality is read before HTML.
    int qualityShown;      // 80 is the designed value: start-up stopped before it
};

void PrintTo(const BadSetting& c, std::ostream* os) { *os << c.name; }

class MainWindowBadSetting : public MainWindow, public ::testing::WithParamInterface<BadSetting> {};

TEST_P(MainWindowBadSetting, ShowsTheErrorAndTheWindowStillOpens) {
    const BadSetting& c = GetParam();
    // A non-null value is stored as text; a null one stores the number 7 as REG_DWORD, which the
    // program cannot read as text.
    if (c.value != nullptr) {
        test::StoreSetting("Options\\User", c.name, c.value);
    } else {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kBase) + "\\Options\\User").c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        DWORD number = 7;
        RegSetValueExA(key, c.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
        RegCloseKey(key);
    }
    TThumbnailsForm& f = Start();
    // Exactly one error is shown: start-up stops at the first bad value and does not go on to
    // report more.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], c.message);
    EXPECT_TRUE(IsWindowVisible(f.Handle()));
    EXPECT_EQ(f.SpinEditQuality->Value(), c.qualityShown);
    // The lists are filled last, so they stay empty.
    EXPECT_EQ(f.ListBox1->Items().Count(), 0);
}

// The three rows cover a bad integer, a bad boolean and a value of the wrong registry type.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowBadSetting,
    ::testing::Values(BadSetting{"Width", "wide", "'wide' is not a valid integer value.", 80},
                      BadSetting{"HTML", "yes", "'yes' is not a valid boolean value.", 90},
                      BadSetting{"URL", nullptr, "Invalid data type for 'URL'", 80}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindow, StartStoppedByTheFirstSettingLeavesEveryCommandWorking) {
    // The skin choice is the first value read: nothing after it is restored.
    test::StoreSetting("Options\\Skins", "SkinIndex", "x");
    // A stored URL after the failing skin value is not restored, yet closing must not overwrite it
    // with the designed one.
    test::StoreSetting("Options\\User", "URL", "http://mine.example.org/");
    TThumbnailsForm& f = Start();
    ASSERT_EQ(errors.size(), 1u);
    // The thumbnail object still exists even though start-up stopped early.
    ASSERT_NE(f.Thumbnail, nullptr);

    // A picture and its thumbnail, saved where the output folder list points.
    const std::string output = folder + "\\out\\";
    std::filesystem::create_directories(output);
    // Setting the list folder alone decides where the thumbnail is written.
    f.DirectoryListBoxOutput->SetDirectory(output);
    f.CurrentFile = folder + "\\wide.bmp";
    test::WriteBytes(f.CurrentFile, fixtures::BmpFile(300, 100));
    f.LoadFile();
    f.btnExecuteClick(nullptr);
    // A 300 x 100 picture under the designed 150 x 150 limits, not kept proportional, becomes 150
    // wide.
    EXPECT_EQ(f.Image2->Picture()->Width(), 150);  // the designed limits, 150 x 150, not proportional
    EXPECT_TRUE(std::filesystem::exists(output + "wide.bmp"));

    // The font dialog's Apply and a skin command work and are stored.
    f.FontDialog1->Font()->SetSize(11);
    // Apply is called directly, without the dialog, and writes the font at once.
    f.FontDialog1Apply(nullptr, nullptr);
    EXPECT_EQ(f.Font()->Size(), 11);
    EXPECT_EQ(test::StoredSetting("Options\\Fonts", "FontSize"), "11");
    SendMessageA(f.Handle(), WM_COMMAND, f.SkinGreen->Command(), 0);
    // Green is the third entry of the skin menu, so its stored index is 2, counted from zero; the
    // write happens after the command returns, so the test waits for it.
    EXPECT_TRUE(test::PumpUntil([] { return test::StoredSetting("Options\\Skins", "SkinIndex") == "2"; }));
    // The single error is still the one from start-up: the commands raised none.
    EXPECT_TRUE(errors.size() == 1u) << errors.back();

    // Closing stores what the user chose, not the designed values over the stored ones.
    CloseWindow();
    // Values that were never restored keep their stored text or stay missing; only OutputDir,
    // changed by the user, is written.
    EXPECT_EQ(test::StoredSetting("Options\\User", "URL"), "http://mine.example.org/");
    EXPECT_EQ(test::StoredSetting("Options\\User", "OutputDir"), output);
    EXPECT_EQ(test::StoredSetting("Options\\User", "Quality"), "<missing>");
    EXPECT_EQ(test::StoredSetting("Options\\Windows", "Top"), "<missing>");
    EXPECT_EQ(test::StoredSetting("Path", "PathApp"), "<missing>");
}

// The settings base is recreated as a volatile key, so every non-volatile subkey the program tries
// to create below it fails.
TEST_F(MainWindow, SettingsKeyThatCannotBeMadeGivesMessagesAndDefaults) {
    // Keys the program makes cannot live below a volatile one.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Quendle Software");
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kBase, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    std::vector<std::string> boxes;
    // Message boxes are captured and answered with 1 so the start and close run through without a
    // dialog.
    MessageBoxHook = [&](const std::string& text, TMsgDlgType, TMsgDlgButtons) {
        boxes.push_back(text);
        return 1;
    };
    TThumbnailsForm& f = Start();
    // These failures arrive as message boxes, not as exceptions.
    EXPECT_TRUE(errors.empty());
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), "Error opening key");
    // With no settings readable, the designed defaults remain, shown by Quality at 90.
    EXPECT_EQ(f.SpinEditQuality->Value(), 90);
    EXPECT_TRUE(IsWindowVisible(f.Handle()));
    CloseWindow();
    // rfind with a start position of 0 tests that the last box begins with the system's text for a
    // missing key.
    EXPECT_EQ(boxes.back().rfind("The specified key does not exist.", 0), 0u) << boxes.back();
    MessageBoxHook = nullptr;
    // The volatile tree is removed so later tests can create ordinary keys again.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Quendle Software");
}

TEST_F(MainWindow, ResizingStretchesTheGroupsAndKeepsTheCloseButtonInTheCorner) {
    TThumbnailsForm& f = Start();
    // The group boxes, button and panel are found by name; the assertion below stops the test if
    // any name is not on the form.
    auto* multiple = dynamic_cast<TControl*>(f.FindComponent("GroupBoxMultiple"));
    auto* website = dynamic_cast<TControl*>(f.FindComponent("GroupBoxWebsite"));
    auto* single = dynamic_cast<TControl*>(f.FindComponent("GroupBoxSingle"));
    auto* close = dynamic_cast<TControl*>(f.FindComponent("ButtonClose"));
    auto* panel1 = dynamic_cast<TControl*>(f.FindComponent("Panel1"));
    ASSERT_TRUE(multiple && website && single && close && panel1);
    const RECT m0 = multiple->BoundsRect(), w0 = website->BoundsRect(), s0 = single->BoundsRect();
    const RECT c0 = close->BoundsRect(), p0 = panel1->BoundsRect();
    const RECT l0 = f.ListBox1->BoundsRect(), l2 = f.ListBox2->BoundsRect();
    // The Close button's distance from the right and bottom of the client area, which must be the
    // same after the resize.
    const int rightGap = f.ClientWidth() - c0.right, bottomGap = f.ClientHeight() - c0.bottom;

    // The window grows by 100 in width and 60 in height.
    f.SetBounds(f.Left(), f.Top(), f.Width() + 100, f.Height() + 60);
    test::PumpMessages();

    // GroupBoxMultiple stretches both ways; GroupBoxWebsite only sideways; GroupBoxSingle and
    // ListBox1 only downwards; ListBox2 only sideways; Panel1 stays put.
    EXPECT_EQ(multiple->Width(), m0.right - m0.left + 100);
    EXPECT_EQ(multiple->Height(), m0.bottom - m0.top + 60);
    EXPECT_EQ(website->Width(), w0.right - w0.left + 100);
    EXPECT_EQ(website->Height(), w0.bottom - w0.top);
    EXPECT_EQ(single->Height(), s0.bottom - s0.top + 60);
    EXPECT_EQ(single->Width(), s0.right - s0.left);
    EXPECT_EQ(f.ListBox1->Height(), l0.bottom - l0.top + 60);
    EXPECT_EQ(f.ListBox1->Width(), l0.right - l0.left);
    EXPECT_EQ(f.ListBox2->Width(), l2.right - l2.left + 100);
    EXPECT_EQ(f.ClientWidth() - close->BoundsRect().right, rightGap);
    EXPECT_EQ(f.ClientHeight() - close->BoundsRect().bottom, bottomGap);
    EXPECT_EQ(panel1->BoundsRect().left, p0.left);
    EXPECT_EQ(panel1->Height(), p0.bottom - p0.top);
}

// Runs the "Fonts" command; step gets the font dialog once it is up.
void RunFontCommand(TThumbnailsForm& f, const std::function<void(HWND)>& step) {
    // The driver runs this check while the dialog is modal; it returns false until a standard
    // dialog of class #32770 exists on this thread, then runs the step once.
    test::ModalDriver driver([&] {
        HWND dlg = test::FindThreadWindow("#32770");
        if (dlg == nullptr) return false;
        step(dlg);
        return true;
    });
    auto* action = f.FindComponent("ActionFont");
    ASSERT_NE(action, nullptr);
    // The action's handler runs the modal font dialog and returns only after the step has closed
    // it.
    f.ActionFontExecute(action);
    // A timeout means the dialog never appeared or was never closed.
    EXPECT_FALSE(driver.TimedOut());
}

TEST_F(MainWindow, FontApplyChangesTheWindowAndWritesTheFontOkAloneDoesNot) {
    TThumbnailsForm& f = Start();
    std::vector<std::string> sizes;
    bool effects = true;
    RunFontCommand(f, [&](HWND dlg) {
        // cmb3 holds the sizes and chx1 is the strikeout box of the effects group; both are read
        // before anything is changed.
        sizes = test::ComboItems(GetDlgItem(dlg, cmb3));
        effects = IsWindowVisible(GetDlgItem(dlg, chx1));
        test::SelectComboText(dlg, cmb2, "Bold");
        test::SelectComboText(dlg, cmb3, "11");
        // OK with no Apply: the window keeps size 8 and nothing is stored.
        test::Press(dlg, IDOK);
    });
    // The size list offers only 8 to 12, and the effects box is hidden.
    EXPECT_EQ(sizes, (std::vector<std::string>{"8", "9", "10", "11", "12"}));
    EXPECT_FALSE(effects);
    EXPECT_EQ(f.Font()->Size(), 8);
    EXPECT_EQ(test::StoredSetting("Options\\Fonts", "FontSize"), "<missing>");

    std::string face;
    RunFontCommand(f, [&](HWND dlg) {
        auto faces = test::ComboItems(GetDlgItem(dlg, cmb1));
        ASSERT_GE(faces.size(), 2u);
        // The second face is chosen so the name differs from the default face.
        test::SelectComboItem(dlg, cmb1, 1);
        face = faces[1];
        test::SelectComboText(dlg, cmb2, "Italic");
        test::SelectComboText(dlg, cmb3, "10");
        // psh3 is the dialog's Apply button; Cancel afterwards closes the dialog, and Apply's
        // changes remain.
        test::Press(dlg, psh3);
        test::Press(dlg, IDCANCEL);
    });
    EXPECT_EQ(f.Font()->Name(), face);
    EXPECT_EQ(f.Font()->Size(), 10);
    EXPECT_EQ(f.Font()->Style(), fsItalic);
    // The list box follows the form's font, so it takes the new face too.
    EXPECT_EQ(f.ListBox1->Font()->Name(), face);
    EXPECT_EQ(test::StoredSetting("Options\\Fonts", "FontName"), face);
    EXPECT_EQ(test::StoredSetting("Options\\Fonts", "FontSize"), "10");
    EXPECT_EQ(test::StoredSetting("Options\\Fonts", "FontStyleBold"), "0");
    // All four style flags are written on Apply, with -1 for italic and 0 for the rest.
    EXPECT_EQ(test::StoredSetting("Options\\Fonts", "FontStyleItalic"), "-1");
    EXPECT_EQ(test::StoredSetting("Options\\Fonts", "FontStyleUnderline"), "0");
    EXPECT_EQ(test::StoredSetting("Options\\Fonts", "FontStyleStrikeout"), "0");
}

TEST_F(MainWindow, MenuHoldsEveryCommandWithItsShortcut) {
    TThumbnailsForm& f = Start();
    // The skinned frame draws the bar itself and holds the menu off the window.
    ASSERT_NE(f.Menu(), nullptr);
    // The menu is read from its handle, so this checks the native menu the framework builds.
    HMENU bar = f.Menu()->Handle();
    auto texts = [](HMENU menu) {
        std::vector<std::string> out;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // Zeroed so that a separator, for which GetMenuStringA copies nothing, gives an empty
            // string.
            char text[128] = {};
            GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION);
            out.push_back(text);
        }
        return out;
    };
    EXPECT_EQ(texts(bar), (std::vector<std::string>{"&File", "&Options", "&Internet", "&Help"}));
    EXPECT_EQ(texts(GetSubMenu(bar, 0)), (std::vector<std::string>{"&Open...\tCtrl+O", "E&xit"}));
    EXPECT_EQ(texts(GetSubMenu(bar, 1)), (std::vector<std::string>{"Fonts", "&Skins"}));
    EXPECT_EQ(texts(GetSubMenu(GetSubMenu(bar, 1), 1)),
              (std::vector<std::string>{"&Blue", "&Silver", "&Green", "&Unskin", "&Load"}));
    EXPECT_EQ(texts(GetSubMenu(bar, 2)), (std::vector<std::string>{"&Browse URL", "&Send Mail..."}));
    // The two empty strings are the separators in the Help menu.
    EXPECT_EQ(texts(GetSubMenu(bar, 3)),
              (std::vector<std::string>{"&Index", "&Contents", "&Help on Help", "", "Help on &Web",
                                        "&E-mail Author for Help", "", "&About"}));
}

// Handles this thread's messages until the program is told to end (a quit
// message comes); false when it is not within the time.
bool PumpUntilQuit() {
    // The limit is ten seconds; between rounds the thread sleeps up to 50 ms or until input
    // arrives.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The quit message is not dispatched: seeing it is the result.
            if (msg.message == WM_QUIT) return true;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return false;
}

// The main window made as the program makes it, the application's main form,
// closed by its Close button and by File > Exit: the settings are written
// and the program is told to end (which a test process cannot undo: the
// application stays terminated for the rest of it).
TEST_F(MainWindow, CloseButtonAndExitCommandCloseTheWindowAndSaveTheSettings) {
    // The first form created through CreateForm becomes the main form, so none may be left by an
    // earlier test.
    ASSERT_EQ(Application->MainForm(), nullptr) << "another test left a main form";
    struct Way {
        const char* name;
        void (*close)(TThumbnailsForm& form);
    } ways[] = {
        {"the Close button",
         [](TThumbnailsForm& main) {
             // The handler is reached by a real click message on the button.
             auto* button = dynamic_cast<TButton*>(main.FindComponent("ButtonClose"));
             ASSERT_NE(button, nullptr);
             EXPECT_EQ(button->Caption(), "&Close");
             SendMessageA(button->Handle(), BM_CLICK, 0, 0);
         }},
        {"File > Exit",
         [](TThumbnailsForm& main) {
             auto* item = dynamic_cast<TMenuItem*>(main.FindComponent("Exit1"));
             ASSERT_NE(item, nullptr);
             EXPECT_EQ(item->Caption(), "E&xit");
             // As the menu reports the choice.
             SendMessageA(main.Handle(), WM_COMMAND, MAKEWPARAM(item->Command(), 0), 0);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way starts from empty settings, with the skin engine shut down and the fixture
        // folder as working directory, as a fresh program would.
        DeleteSettings();
        ShutdownSkinEngine();
        SetCurrentDirectoryA(folder.c_str());
        form.reset(Application->CreateForm<TThumbnailsForm>());
        form->Show();
        test::PumpMessages();
        ASSERT_EQ(Application->MainForm(), form.get());
        // Whatever the start wrote, closing writes it again.
        DeleteSettings();
        ASSERT_EQ(test::StoredSetting("Options\\Windows", "WindowState"), "<missing>");
        way.close(*form);
        // Closing the main form ends the program, which shows as a quit message on this thread.
        EXPECT_TRUE(PumpUntilQuit()) << "the program goes on";
        EXPECT_EQ(test::StoredSetting("Options\\Windows", "WindowState"), "Normal");
        form.reset();
        test::PumpMessages();
    }
}

TEST(StoredPath, RoundTripsThroughTheDriveToken) {
    // The drive letter and colon become the token, and the token is turned back into the given
    // drive: D here.
    EXPECT_EQ(PathToStored("C:\\work\\pics"), "%root%\\work\\pics");
    EXPECT_EQ(PathFromStored("%root%\\work\\pics", "D"), "D:\\work\\pics");
    EXPECT_TRUE(IsStoredPath("%root%\\x"));
    EXPECT_FALSE(IsStoredPath("C:\\x"));
    EXPECT_EQ(PathFromStored(PathToStored("Z:\\"), "Z"), "Z:\\");
}

}  // namespace
}  // namespace pellix
