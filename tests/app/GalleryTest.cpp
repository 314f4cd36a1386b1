// The main window's picture work in-process, against real folders: the
// preview fit, the single-picture road with its messages, the presets, the
// batch's label, cells, rows and files, and the failures that must name the
// file and leave earlier files alone.
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/ThumbnailsMain.h"
#include "app/thumbnail/ThumbnailSize.h"
#include "framework/Dialogs.h"
#include "framework/ExtCtrls.h"
#include "framework/FileSystem.h"
#include "framework/FileCtrl.h"
#include "framework/Jpeg.h"
#include "framework/Menus.h"
#include "framework/Screen.h"
#include "framework/Spin.h"
#include "framework/StdCtrls.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ThumbnailExpectations.h"
#include "tests/framework/PictureFixtures.h"
#include "tests/harness/Files.h"
#include "tests/harness/ModalDriver.h"
#include "tests/harness/Pump.h"
#include "tests/harness/Settings.h"

namespace pellix {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;

using test::ReadText;
using test::WriteBytes;
// The plain box for a picture that does not decode shows this prefix followed by the file's full
// path; the tests build the expected text as kInvalid + path.
const char kInvalid[] = "ERROR: This file is not a valid JPEG image - ";

// Copies the entries in list order, so a whole list box can be compared with one EXPECT_EQ against
// a vector, and gtest prints both sides when they differ.
std::vector<std::string> Items(TListBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.Items().Count(); ++i) out.push_back(box.Items().Get(i));
    return out;
}

// Names only, not paths, of entries directly in folder whose extension is exactly ".tmp". The save
// tests expect none to be left behind, whether the save succeeded or failed.
std::vector<std::string> ScratchFilesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".tmp") out.push_back(e.path().filename().string());
    return out;
}

// Each test gets fresh pics and out folders under the fixture's folder, settings that point the
// form at them, and recorders in place of the error and message-box dialogs.
class Gallery : public test::MainWindowFixture {
protected:
    Gallery() : MainWindowFixture("pellix-gallery-") {}
    // Settings are stored here, before any test calls Start, so the form reads them when it
    // starts. A test that needs other values (Quality, ThumbsPerRow, OutputDir) stores them before
    // its own Start in the same way.
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Both paths end in a backslash, so file names are appended directly (input + "a.jpg").
        // Where a folder is compared without it, as the current directory is, the backslash is cut
        // off first.
        input = folder + "\\pics\\";
        output = folder + "\\out\\";
        fs::create_directories(input);
        fs::create_directories(output);
        test::StoreSetting("Options\\User", "InputDir", input);
        test::StoreSetting("Options\\User", "OutputDir", output);
        test::StoreSetting("Options\\User", "URL", "http://www.example.org/");
        test::StoreSetting("Options\\User", "ImageDir", "pics/");
        test::StoreSetting("Options\\User", "ThumbDir", "pics/small/");
        // Errors the application would show are collected instead. Tests that expect success
        // assert the list is empty before they check anything else.
        Application->OnShowException = [this](const std::string& text) { errors.push_back(text); };
        // Every box is answered with 1 and not shown. Its text, its type and the progress label's
        // caption at that moment are recorded, so a batch test can tell at which picture the box
        // came. With no form there is no label, and an empty caption is recorded.
        MessageBoxHook = [this](const std::string& text, TMsgDlgType type, TMsgDlgButtons) {
            boxes.push_back(text);
            boxTypes.push_back(type);
            boxLabels.push_back(form ? form->LabelProcessing->Caption() : "");
            return 1;
        };
    }
    // The form is freed and its pending messages are pumped while the hooks are still set. A box
    // or error raised while it closes then still reaches this fixture's recorders, which the hooks
    // capture through this.
    void TearDown() override {
        form.reset();
        test::PumpMessages();
        MessageBoxHook = nullptr;
        Application->OnShowException = nullptr;
        MainWindowFixture::TearDown();
    }

    // BM_CLICK goes through the button's window, so the click takes the same message path as a
    // user's click. The pump lets follow-up messages run before the test looks. A failed ASSERT
    // here returns from Click only, and the test carries on.
    void Click(const char* name) {
        auto* button = dynamic_cast<TWinControl*>(form->FindComponent(name));
        ASSERT_NE(button, nullptr) << name;
        SendMessageA(button->Handle(), BM_CLICK, 0, 0);
        test::PumpMessages();
    }
    // Opens path through the File menu's picture dialog, as a user would.
    void OpenThroughDialog(const std::string& path) {
        // The callback looks for the thread's common dialog (class #32770) and returns false while
        // it is not up yet. Once it is, the callback types path into the file-name combo box, or
        // the plain file-name edit when there is no combo, and presses OK.
        test::ModalDriver driver([&] {
            HWND dlg = test::FindThreadWindow("#32770");
            if (dlg == nullptr) return false;
            HWND field = GetDlgItem(dlg, cmb13) != nullptr ? GetDlgItem(dlg, cmb13) : GetDlgItem(dlg, edt1);
            if (field == nullptr) return false;
            SetWindowTextA(field, path.c_str());
            test::Press(dlg, IDOK);
            return true;
        });
        // Calling the File menu item's OnClick runs the open command itself. The modal dialog it
        // shows is answered by the driver made just before, and TimedOut tells when that dialog
        // was never found.
        auto* open = dynamic_cast<TMenuItem*>(form->FindComponent("Open1"));
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(open->OnClick);
        open->OnClick(open);
        EXPECT_FALSE(driver.TimedOut());
    }

    std::string input, output;
    std::vector<std::string> errors, boxes, boxLabels;
    std::vector<TMsgDlgType> boxTypes;
};

// ------------------------------------------------------------------ presets

TEST_F(Gallery, PresetButtonsSetTheLimitsAndTheProportionalBox) {
    TThumbnailsForm& f = Start();
    // The 88 x 88 preset turns proportional scaling off and the 200 x 200 preset turns it back on.
    // The limits are checked both as spin-edit text and as values.
    Click("Button88x88");
    EXPECT_EQ(f.SpinEditMaxWidth->Text(), "88");
    EXPECT_EQ(f.SpinEditMaxHeight->Text(), "88");
    EXPECT_FALSE(f.CheckBoxProportional->Checked());
    EXPECT_EQ(f.ListBox2->Items().Count(), 0) << "a preset makes no thumbnail";
    Click("Button200x200");
    EXPECT_EQ(f.SpinEditMaxWidth->Value(), 200);
    EXPECT_EQ(f.SpinEditMaxHeight->Value(), 200);
    EXPECT_TRUE(f.CheckBoxProportional->Checked());
}

// ------------------------------------------------------- opening a picture

TEST_F(Gallery, OpenOffersEveryPictureKindAndLoadsTheChosenFileCancelChangesNothing) {
    TThumbnailsForm& f = Start();
    // The filter is compared whole, so any change to the wording or order of the dialog's picture
    // kinds has to be made here too.
    EXPECT_EQ(f.OpenPictureDialog1->Filter,
              "All (*.jpg;*.jpeg;*.bmp;*.gif;*.png;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.jpg;*.jpeg;*.bmp;*.gif;*.png;*.ico;"
              "*.emf;*.wmf|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|GIF "
              "(*.gif)|*.gif|PNG (*.png)|*.png|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|Icons "
              "(*.ico)|*.ico");
    // The GIF loads as a TGIFImage, and opening a new picture also empties the thumbnail preview,
    // Image2.
    const std::string gif = input + "moving.gif";
    WriteBytes(gif, fixtures::GifFile(40, 30));
    OpenThroughDialog(gif);
    EXPECT_TRUE(SameText(f.CurrentFile, gif)) << f.CurrentFile;
    ASSERT_NE(f.Image1->Picture()->Graphic(), nullptr);
    EXPECT_EQ(f.Image1->Picture()->Graphic()->ClassName(), "TGIFImage");
    EXPECT_EQ(f.Image2->Picture()->Graphic(), nullptr) << "the old thumbnail preview is emptied";

    // The second driver presses Cancel on the same dialog, reached through btnLoadClick. A
    // cancelled open keeps CurrentFile and the loaded picture.
    test::ModalDriver cancel([] {
        HWND dlg = test::FindThreadWindow("#32770");
        if (dlg == nullptr) return false;
        test::Press(dlg, IDCANCEL);
        return true;
    });
    f.btnLoadClick(nullptr);
    EXPECT_TRUE(SameText(f.CurrentFile, gif));
    EXPECT_NE(f.Image1->Picture()->Graphic(), nullptr);
}

// Size of the generated bitmap and the bounds Image1 must get. For example, 96 x 72 is never
// enlarged and is centred: left (320-96)/2 = 112. A 640 x 480 picture halves to 320 x 240 and sits
// in rows 26..265.
struct FitCase {
    const char* name;
    int width, height;
    RECT bounds;  // in Panel1, whose client area is (0,0)-(320,293)
};

// Gives gtest the case name in failure messages instead of a dump of the struct's bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

// Parameterised on top of Gallery, so each fit case starts a form of its own in fresh folders.
class GalleryFit : public Gallery, public ::testing::WithParamInterface<FitCase> {};

TEST_P(GalleryFit, PreviewIsFittedIntoThePanelAndCentredNeverEnlarged) {
    const FitCase& c = GetParam();
    TThumbnailsForm& f = Start();
    // Setting CurrentFile and calling LoadFile directly loads the picture without going through
    // the dialog.
    f.CurrentFile = input + "fit.bmp";
    WriteBytes(f.CurrentFile, fixtures::BmpFile(c.width, c.height));
    f.LoadFile();
    EXPECT_EQ(f.Image1->Left(), c.bounds.left);
    EXPECT_EQ(f.Image1->Top(), c.bounds.top);
    EXPECT_EQ(f.Image1->Width(), c.bounds.right - c.bounds.left);
    EXPECT_EQ(f.Image1->Height(), c.bounds.bottom - c.bounds.top);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryFit,
    ::testing::Values(FitCase{"SmallKeepsItsSize", 96, 72, {112, 110, 208, 182}},
                      FitCase{"WideFitsTheWidth", 640, 480, {0, 26, 320, 266}},
                      FitCase{"TallFitsTheHeight", 480, 640, {51, 0, 270, 293}},
                      // Fitted by its width alone it would be 320 high in a 293-high panel.
                      FitCase{"SquareStaysInsideThePanel", 1000, 1000, {14, 0, 307, 293}},
                      FitCase{"OneRowHigh", 2000, 10, {0, 146, 320, 147}},
                      FitCase{"OneColumnWide", 3, 3000, {160, 0, 161, 293}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gallery, PreviewShowsThePictureFittedWithThePanelAroundIt) {
    TThumbnailsForm& f = Start();
    f.CurrentFile = input + "wide.bmp";
    WriteBytes(f.CurrentFile, fixtures::BmpFile(640, 480));
    f.LoadFile();
    // Repaint first, so the pixels read back through the panel's window context are the fitted
    // picture and not a stale paint.
    f.Repaint();
    auto* panel = dynamic_cast<TWinControl*>(f.FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    HDC dc = GetDC(panel->Handle());
    auto at = [&](int x, int y) {
        COLORREF c = GetPixel(dc, x, y);
        return fixtures::Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
    };
    // The panel's colour is turned into RGB so it can be compared with what GetPixel returns at
    // (160,15) and (160,280). Those points lie in the bands above row 26 and below row 265, which
    // the 240-row picture leaves uncovered.
    const COLORREF face = ColorToRGB(panel->Color());
    // Picture rows 26..265 across the whole width: red top-left, white
    // bottom-right; the panel shows above and below.
    EXPECT_EQ(at(0, 26), (fixtures::Rgb{255, 0, 0}));
    EXPECT_EQ(at(20, 40), (fixtures::Rgb{255, 0, 0}));
    EXPECT_EQ(at(300, 250), (fixtures::Rgb{255, 255, 255}));
    EXPECT_EQ(at(319, 265), (fixtures::Rgb{255, 255, 255}));
    EXPECT_EQ(at(160, 15), (fixtures::Rgb{GetRValue(face), GetGValue(face), GetBValue(face)}));
    EXPECT_EQ(at(160, 280), (fixtures::Rgb{GetRValue(face), GetGValue(face), GetBValue(face)}));
    ReleaseDC(panel->Handle(), dc);
}

// The file's name, and so its extension, sets the picture kind the form tries; bytes is what the
// file holds.
struct InvalidCase {
    const char* name;
    const char* file;
    Bytes bytes;
};

void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

class GalleryInvalid : public Gallery, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(GalleryInvalid, ShowsTheMessageEmptiesThePreviewAndCreateThenDoesNothing) {
    const InvalidCase& c = GetParam();
    TThumbnailsForm& f = Start();
    // A good picture is loaded first, so the test can see that the failed load empties the preview
    // rather than keeping the earlier picture.
    f.CurrentFile = input + "good.bmp";
    WriteBytes(f.CurrentFile, fixtures::BmpFile(30, 20));
    f.LoadFile();
    ASSERT_NE(f.Image1->Picture()->Graphic(), nullptr);

    f.CurrentFile = input + c.file;
    WriteBytes(f.CurrentFile, c.bytes);
    f.LoadFile();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kInvalid + f.CurrentFile);
    EXPECT_EQ(boxTypes[0], TMsgDlgType::mtCustom) << "the plain message box";
    EXPECT_EQ(f.Image1->Picture()->Graphic(), nullptr);

    // With the preview emptied, Create must raise no error, list nothing and write no file named
    // after the bad picture.
    Click("btnExecute");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(f.ListBox2->Items().Count(), 0);
    EXPECT_FALSE(fs::exists(output + c.file));
}

// Bytes that begin as text and go on into small binary values, which none of the picture kinds
// tested here accepts.
const Bytes kGarbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', 0, 1, 2, 3, 4, 5, 6, 7, 8};

// Keeps only the first keep bytes. Cut to 60 bytes, the 20 x 20 bitmap loses most of its file.
Bytes Truncated(Bytes bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// Each of these kinds, including an upper-case .JPEG extension and an unknown .txt extension,
// gives the same plain box and no exception. A broken PNG and a missing file behave differently;
// the next test covers them.
INSTANTIATE_TEST_SUITE_P(Kinds, GalleryInvalid,
                         ::testing::Values(InvalidCase{"Jpeg", "bad.jpg", kGarbage},
                                           InvalidCase{"EmptyJpeg", "empty.jpg", {}},
                                           InvalidCase{"JpegExtension", "bad.JPEG", kGarbage},
                                           InvalidCase{"Bitmap", "bad.bmp", kGarbage},
                                           InvalidCase{"CutBitmap", "cut.bmp", Truncated(fixtures::BmpFile(20, 20), 60)},
                                           InvalidCase{"Gif", "bad.gif", kGarbage},
                                           InvalidCase{"Icon", "bad.ico", kGarbage},
                                           InvalidCase{"Emf", "bad.emf", kGarbage},
                                           InvalidCase{"Wmf", "bad.wmf", kGarbage},
                                           InvalidCase{"UnknownExtension", "notes.txt", kGarbage}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the kinds above, a PNG that does not decode and a file that does not exist throw an
// Exception naming the file, with no box. Each round reloads a good bitmap first, so there is a
// preview for the failure to drop.
TEST_F(Gallery, BrokenPngOrMissingFileEndsTheCommandNamingTheFileAndDropsTheOldPreview) {
    TThumbnailsForm& f = Start();
    for (const char* name : {"broken.png", "gone.jpg"}) {
        SCOPED_TRACE(name);
        f.CurrentFile = input + "good.bmp";
        WriteBytes(f.CurrentFile, fixtures::BmpFile(30, 20));
        f.LoadFile();
        f.CurrentFile = input + name;
        // gone.jpg is never written, so that round loads a file that is not there.
        if (std::string(name) == "broken.png") WriteBytes(f.CurrentFile, kGarbage);
        try {
            f.LoadFile();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(f.CurrentFile), std::string::npos) << e.Message();
        }
        EXPECT_TRUE(boxes.empty()) << "not the invalid-picture message";
        // Otherwise "Create" would save the earlier picture under this name.
        EXPECT_EQ(f.Image1->Picture()->Graphic(), nullptr);
    }
}

// ------------------------------------------------------------ single Create

TEST_F(Gallery, CreateBeforeAnyPictureIsOpenedDoesNothing) {
    // At start Image1 holds a placeholder picture, and Create must still make nothing from it.
    // errors.front() is streamed only when the check fails, so it is never read from an empty
    // list.
    TThumbnailsForm& f = Start();
    ASSERT_NE(f.Image1->Picture()->Graphic(), nullptr) << "the placeholder";
    Click("btnExecute");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(f.ListBox2->Items().Count(), 0);
    EXPECT_TRUE(fs::is_empty(output));
}


TEST_F(Gallery, CreateSavesJpegDataUnderTheSourceNameReplacingAnOldFileAndListsIt) {
    // Quality is read when the form starts, so it is stored before Start. It is passed as 50 to
    // the expected encoding below.
    test::StoreSetting("Options\\User", "Quality", "50");
    TThumbnailsForm& f = Start();
    // An old.jpg already in the output folder is listed and stays in the list. The garbage
    // photo.bmp there must be replaced, keeping the source's name while holding JPEG data.
    WriteBytes(output + "old.jpg", fixtures::JpegFile(8, 8));
    f.ListOutputFiles();
    ASSERT_EQ(Items(*f.ListBox2), std::vector<std::string>{"old.jpg"});
    WriteBytes(output + "photo.bmp", kGarbage);
    f.CurrentFile = input + "photo.bmp";
    WriteBytes(f.CurrentFile, fixtures::BmpFile(400, 100));
    f.LoadFile();
    Click("btnExecute");
    ASSERT_TRUE(errors.empty()) << errors.front();

    const Bytes saved = fixtures::ReadFileBytes(output + "photo.bmp");
    const auto source = fixtures::LoadPicture(f.CurrentFile);
    // 400 x 100 within the default 200 x 200 limit, kept proportional, gives 200 x 50: width is
    // the binding limit, and 100 * 200/400 = 50.
    EXPECT_EQ(saved, fixtures::ExpectedThumbnailFile(*source->Graphic(), 200, 50, 50));
    EXPECT_EQ(Items(*f.ListBox2), (std::vector<std::string>{"old.jpg", "photo.bmp"}));
    EXPECT_EQ(f.EditImageWidth->Text(), "200");
    EXPECT_EQ(f.EditImageHeight->Text(), "50");
    EXPECT_EQ(f.Image2->Picture()->Width(), 200);
    // A single Create leaves the output folder as the current directory, compared here without its
    // trailing backslash.
    EXPECT_TRUE(SameText(GetCurrentDir(), output.substr(0, output.size() - 1))) << "the output folder becomes current";
    EXPECT_TRUE(ScratchFilesIn(output).empty());
}

TEST_F(Gallery, ThumbnailsOneRowHighAreEncodedLikeAnyOther) {
    TThumbnailsForm& f = Start();
    // 300 x 2 into 200 x 200: 200 x 1; an icon stretched to exactly 88 x 1.
    f.CurrentFile = input + "strip.bmp";
    // 300 x 2 scaled to width 200 gives a height of 1.33, which becomes 1 row. That row must still
    // encode as a 200 x 1 JPEG.
    WriteBytes(f.CurrentFile, fixtures::BmpFile(300, 2));
    f.LoadFile();
    Click("btnExecute");
    // The preset turns proportional scaling off; max height 1 then forces the icon to the full
    // 88-pixel width and 1 row.
    Click("Button88x88");
    f.SpinEditMaxHeight->SetValue(1);
    f.CurrentFile = input + "icon.ico";
    WriteBytes(f.CurrentFile, fixtures::IconFile());
    f.LoadFile();
    Click("btnExecute");
    ASSERT_TRUE(errors.empty()) << errors.front();
    const Bytes strip = fixtures::ReadFileBytes(output + "strip.bmp");
    EXPECT_EQ(fixtures::JpegSizeOf(strip).Width, 200);
    EXPECT_EQ(fixtures::JpegSizeOf(strip).Height, 1);
    const Bytes cross = fixtures::ReadFileBytes(output + "icon.ico");
    EXPECT_EQ(fixtures::JpegSizeOf(cross).Width, 88);
    EXPECT_EQ(fixtures::JpegSizeOf(cross).Height, 1);
}

TEST_F(Gallery, ThumbnailThatCannotReplaceTheOldFileNamesItAndLeavesItWhole) {
    TThumbnailsForm& f = Start();
    const Bytes old = fixtures::JpegFile(10, 10);
    WriteBytes(output + "busy.jpg", old);
    // Share mode 0 keeps any other open of the file from succeeding while the handle is held, so
    // the thumbnail cannot replace it. The handle is closed before the file is read back.
    HANDLE lock = CreateFileA((output + "busy.jpg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    f.CurrentFile = input + "busy.jpg";
    WriteBytes(f.CurrentFile, fixtures::JpegFile(64, 48));
    f.LoadFile();
    Click("btnExecute");
    CloseHandle(lock);
    ASSERT_EQ(errors.size(), 1u);
    // The error names the output file, the old bytes stay, no scratch file is left and the list
    // stays empty.
    EXPECT_NE(errors[0].find(output + "busy.jpg"), std::string::npos) << errors[0];
    EXPECT_EQ(fixtures::ReadFileBytes(output + "busy.jpg"), old);
    EXPECT_TRUE(ScratchFilesIn(output).empty());
    EXPECT_EQ(f.ListBox2->Items().Count(), 0) << "not listed when it failed";
}

// -------------------------------------------------------------------- batch

using fixtures::SampleCell;

// A picture's cell in the web file of the default site settings.
std::string WebCell(const std::string& name, int w, int h) {
    // The addresses come from the URL, ImageDir and ThumbDir settings stored in SetUp.
    return SampleCell("http://www.example.org/pics/", "http://www.example.org/pics/small/", name, w, h);
}

// With no pictures listed, both HTML files are written into the input folder, not the output
// folder. Each holds one empty row.
TEST_F(Gallery, EmptyInputListWritesBareTablesIntoTheInputFolder) {
    TThumbnailsForm& f = Start();
    Click("ButtonThumbnails");
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(ReadText(input + "samples.html"),
              "<HTML>\r\n<BODY>\r\n<TABLE BORDER=1>\r\n<TR>\r\n</TR>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n");
    EXPECT_EQ(ReadText(input + "generated.html"),
              "<!-- Change table border, cellspacing and cellpadding to suit -->\r\n"
              "<TABLE BORDER=0 CELLSPACING=0 CELLPADDING=0>\r\n<TR>\r\n</TR>\r\n</TABLE>\r\n");
    EXPECT_FALSE(fs::exists(output + "samples.html"));
    EXPECT_EQ(f.LabelProcessing->Caption(), "");
}

// Expected cells per row. The row break follows every perRow-th cell, including the last, so 10
// pictures at 5 per row give 5, 5 and then an empty row.
struct RowCase {
    const char* name;
    int pictures, perRow;
    std::vector<int> rows;  // cells in each row, an empty last row included
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class GalleryRows : public Gallery, public ::testing::WithParamInterface<RowCase> {};

TEST_P(GalleryRows, CellsFollowTheListAndRowsBreakAfterThePerRowCount) {
    const RowCase& c = GetParam();
    // ThumbsPerRow is read at Start, so it is stored before. Picture i is 40+i wide and 30 high,
    // inside the 200 x 200 limit, so each thumbnail keeps its size.
    test::StoreSetting("Options\\User", "ThumbsPerRow", std::to_string(c.perRow));
    for (int i = 0; i < c.pictures; ++i)
        WriteBytes(input + "p" + std::to_string(i) + ".jpg", fixtures::JpegFile(40 + i, 30));
    TThumbnailsForm& f = Start();
    // Cells follow ListBox1's order, which is read back rather than assumed from the names.
    const std::vector<std::string> listed = Items(*f.ListBox1);
    ASSERT_EQ(listed.size(), static_cast<size_t>(c.pictures));
    Click("ButtonThumbnails");
    ASSERT_TRUE(errors.empty()) << errors.front();

    std::vector<std::string> page, web;
    size_t next = 0;
    for (size_t r = 0; r < c.rows.size(); ++r) {
        if (r > 0) {
            // Between two rows both pages get a closing and an opening row tag, in that order.
            page.insert(page.end(), {"</TR>", "<TR>"});
            web.insert(web.end(), {"</TR>", "<TR>"});
        }
        for (int cell = 0; cell < c.rows[r]; ++cell, ++next) {
            const std::string& name = listed[next];
            // stoi stops at the first non-digit, so "p3.jpg".substr(1) gives 3 and a width of 43.
            const int w = 40 + std::stoi(name.substr(1)), h = 30;  // small pictures keep their size
            page.push_back(SampleCell(input, output, name, w, h));
            web.push_back(WebCell(name, w, h));
        }
    }
    EXPECT_EQ(ReadText(output + "samples.html"), fixtures::SamplesHtml(page));
    EXPECT_EQ(ReadText(output + "generated.html"), fixtures::WebHtml(web));
    EXPECT_EQ(Items(*f.ListBox2), listed);
    // In the batch the HTML goes to the output folder only.
    EXPECT_FALSE(fs::exists(input + "samples.html"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GalleryRows,
                         ::testing::Values(RowCase{"TenByFiveEndsWithAnEmptyRow", 10, 5, {5, 5, 0}},
                                           RowCase{"SevenByFive", 7, 5, {5, 2}},
                                           RowCase{"OnePerRow", 3, 1, {1, 1, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gallery, BatchShowsProgressUsesTheLastSizeForAnInvalidPictureAndRestoresWhatItChanged) {
    // Listing order is the file system's: read it back rather than assume it.
    WriteBytes(input + "a.jpg", fixtures::JpegFile(64, 48));
    WriteBytes(input + "b.jpg", kGarbage);
    WriteBytes(input + "c.jpg", fixtures::JpegFile(640, 480));
    TThumbnailsForm& f = Start();
    const std::vector<std::string> listed = Items(*f.ListBox1);
    ASSERT_EQ(listed.size(), 3u);
    const std::string before = GetCurrentDir();
    // The cursor is set to a known shape first, so the check below shows the batch puts back the
    // cursor it changed.
    Screen->SetCursor(crArrow);
    Click("ButtonThumbnails");
    ASSERT_TRUE(errors.empty()) << errors.front();

    const size_t bad = std::find(listed.begin(), listed.end(), "b.jpg") - listed.begin();
    ASSERT_EQ(boxes, std::vector<std::string>{kInvalid + input + "b.jpg"});
    // The label is recorded when the box appears: for b.jpg listed second it reads "Processing 2
    // of 3". After the batch it is cleared.
    EXPECT_EQ(boxLabels[0], "Processing " + std::to_string(bad + 1) + " of 3");
    EXPECT_EQ(f.LabelProcessing->Caption(), "");
    EXPECT_EQ(Screen->Cursor(), crArrow);
    // Unlike a single Create, the batch leaves the current directory as it found it.
    EXPECT_EQ(GetCurrentDir(), before);

    // The invalid picture's cell repeats the size shown before it: the last
    // thumbnail's, or the placeholder's 96 x 72 when it comes first.
    auto sizeOf = [](const std::string& name) { return name == "a.jpg" ? std::pair{64, 48} : std::pair{200, 150}; };
    std::vector<std::string> page;
    // The placeholder's size, repeated when the bad picture comes first in the list.
    std::pair<int, int> shown{96, 72};
    std::vector<std::string> made;
    for (const std::string& name : listed) {
        if (name != "b.jpg") {
            shown = sizeOf(name);
            made.push_back(name);
        }
        page.push_back(SampleCell(input, output, name, shown.first, shown.second));
    }
    EXPECT_EQ(ReadText(output + "samples.html"), fixtures::SamplesHtml(page));
    EXPECT_EQ(Items(*f.ListBox2), made);
    EXPECT_FALSE(fs::exists(output + "b.jpg"));
}

// Pictures are decoded ahead of their turn: one whose data does not decode
// still gives its one box when its turn comes, with the progress label at it,
// and the pictures around it, decoded ahead before and after it, give their
// own thumbnails.
TEST_F(Gallery, ABadPictureInTheMiddleOfABatchDecodedAheadGivesItsBoxAtItsTurnAndTheOthersAreRight) {
    // count = 2 * kJpegDecodesAhead + 1 leaves kJpegDecodesAhead pictures on each side of the
    // middle one. The bad picture is then decoded ahead while earlier ones are still being made,
    // and later ones are decoded ahead after it. Every size is distinct and above the limit, so
    // each file's expected bytes differ.
    const int count = static_cast<int>(kJpegDecodesAhead) * 2 + 1;
    auto size = [](int i) { return std::pair{300 + 7 * i, 200 + 5 * i}; };
    for (int i = 0; i < count; ++i)
        WriteBytes(input + "p" + std::to_string(i) + ".jpg", fixtures::JpegFile(size(i).first, size(i).second));
    TThumbnailsForm& f = Start();
    const std::vector<std::string> listed = Items(*f.ListBox1);
    ASSERT_EQ(listed.size(), static_cast<size_t>(count));
    // The batch takes the list as it was listed: the middle picture goes bad.
    const int badAt = count / 2;
    const std::string bad = listed[badAt];
    // Replaced after Start has listed it, so the batch still takes it in its place.
    WriteBytes(input + bad, fixtures::WithoutQuantizationTables(fixtures::JpegFile(320, 240)));
    Click("ButtonThumbnails");
    ASSERT_TRUE(errors.empty()) << errors.front();

    ASSERT_EQ(boxes, std::vector<std::string>{kInvalid + input + bad});
    EXPECT_EQ(boxLabels[0], "Processing " + std::to_string(badAt + 1) + " of " + std::to_string(count));
    EXPECT_FALSE(fs::exists(output + bad)) << "no thumbnail made of bad data";
    std::vector<std::string> made;
    for (const std::string& name : listed) {
        if (name == bad) continue;
        SCOPED_TRACE(name);
        made.push_back(name);
        const auto [width, height] = size(std::stoi(name.substr(1)));
        // Each expected size comes from the same size routine the form uses, and each file is
        // encoded at quality 90.
        const ThumbnailSize fit = ComputeThumbnailSize(width, height, 200, 200, true);
        EXPECT_EQ(fixtures::ReadFileBytes(output + name),
                  fixtures::ExpectedThumbnailFile(*fixtures::LoadPicture(input + name)->Graphic(), fit.Width,
                                                  fit.Height, 90));
    }
    EXPECT_EQ(Items(*f.ListBox2), made);
}

TEST_F(Gallery, InputEqualToOutputPutsThumbnailsIntoThumbsAndMovesTheOutputList) {
    // With output equal to input, the batch puts its output in a thumbs subfolder. It moves both
    // OutputDir (with a backslash) and the directory list (without one) there, and samples.html
    // refers to the thumbnail by that path.
    test::StoreSetting("Options\\User", "OutputDir", input);
    WriteBytes(input + "a.jpg", fixtures::JpegFile(50, 40));
    TThumbnailsForm& f = Start();
    Click("ButtonThumbnails");
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(f.OutputDir, input + "thumbs\\");
    EXPECT_EQ(f.DirectoryListBoxOutput->Directory(), input + "thumbs");
    EXPECT_TRUE(fs::exists(input + "thumbs\\a.jpg"));
    EXPECT_TRUE(fs::exists(input + "thumbs\\samples.html"));
    EXPECT_NE(ReadText(input + "thumbs\\samples.html").find("<IMG SRC=\"" + input + "thumbs\\a.jpg\""),
              std::string::npos);
}

TEST_F(Gallery, WithoutGenerateThumbnailsNothingIsSavedButEverythingIsListed) {
    // Both options are off: no thumbnail file and no generated.html. Yet the picture is listed,
    // its size is shown, and samples.html still gets its cell.
    test::StoreSetting("Options\\User", "Thumbnails", "0");
    test::StoreSetting("Options\\User", "HTML", "0");
    WriteBytes(input + "a.jpg", fixtures::JpegFile(50, 40));
    TThumbnailsForm& f = Start();
    Click("ButtonThumbnails");
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Items(*f.ListBox2), std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(f.EditImageWidth->Text(), "50");
    EXPECT_FALSE(fs::exists(output + "a.jpg"));
    EXPECT_FALSE(fs::exists(output + "generated.html"));
    EXPECT_NE(ReadText(output + "samples.html").find(SampleCell(input, output, "a.jpg", 50, 40)), std::string::npos);
}

TEST_F(Gallery, NamesOutsideAsciiKeepTheirUtf8BytesInFilesListsAndHtml) {
    // The std::string holds UTF-8 bytes, so the path is built with u8path. A plain narrow path on
    // Windows would be read in the ANSI code page and name another file.
    const std::string name = "caf\xC3\xA9_\xE5\x86\x99\xE7\x9C\x9F.jpg";  // "café_写真.jpg"
    WriteBytes(input + name, fixtures::JpegFile(50, 40));
    TThumbnailsForm& f = Start();
    ASSERT_EQ(Items(*f.ListBox1), std::vector<std::string>{name});
    Click("ButtonThumbnails");
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(fs::exists(fs::u8path(output + name)));
    EXPECT_EQ(Items(*f.ListBox2), std::vector<std::string>{name});
    EXPECT_NE(ReadText(output + "generated.html").find(WebCell(name, 50, 40)), std::string::npos);
}

TEST_F(Gallery, AListedPictureThatHasGoneEndsTheBatchNamingItAndKeepsEarlierFiles) {
    WriteBytes(input + "a.jpg", fixtures::JpegFile(50, 40));
    WriteBytes(input + "b.jpg", fixtures::JpegFile(50, 40));
    const std::string oldPage = "<HTML>old</HTML>\r\n";
    TThumbnailsForm& f = Start();
    WriteBytes(output + "samples.html", Bytes(oldPage.begin(), oldPage.end()));
    const std::vector<std::string> listed = Items(*f.ListBox1);
    ASSERT_EQ(listed.size(), 2u);
    // The second listed picture is removed after the list was built. The batch reaches it, ends
    // with one error naming it, and writes no HTML.
    fs::remove(input + listed[1]);
    const std::string before = GetCurrentDir();
    Click("ButtonThumbnails");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(input + listed[1]), std::string::npos) << errors[0];
    // The first thumbnail stays, the old samples.html is left as it was, no generated.html is
    // written, and the label and the current directory are put back.
    EXPECT_TRUE(fs::exists(output + listed[0])) << "the thumbnail made before stays";
    EXPECT_EQ(ReadText(output + "samples.html"), oldPage) << "an ended batch writes no HTML";
    EXPECT_FALSE(fs::exists(output + "generated.html"));
    EXPECT_EQ(f.LabelProcessing->Caption(), "");
    EXPECT_EQ(GetCurrentDir(), before);
}

TEST_F(Gallery, AnHtmlFileThatCannotBeReplacedNamesItAndStaysWhole) {
    WriteBytes(input + "a.jpg", fixtures::JpegFile(50, 40));
    const std::string oldPage = "<HTML>old</HTML>\r\n";
    TThumbnailsForm& f = Start();
    WriteBytes(output + "generated.html", Bytes(oldPage.begin(), oldPage.end()));
    // generated.html is held open with share mode 0, so it cannot be replaced. samples.html,
    // written before it, exists; the old generated.html stays whole, and no scratch file is left
    // in the output folder.
    HANDLE lock =
        CreateFileA((output + "generated.html").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    Click("ButtonThumbnails");
    CloseHandle(lock);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(output + "generated.html"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadText(output + "generated.html"), oldPage);
    EXPECT_TRUE(fs::exists(output + "samples.html")) << "written before it";
    EXPECT_TRUE(ScratchFilesIn(output).empty());
    EXPECT_EQ(f.LabelProcessing->Caption(), "");
}

}  // namespace
}  // namespace pellix
