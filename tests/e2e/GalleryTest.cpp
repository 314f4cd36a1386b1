// The program's main job driven as a user drives it: folders of pictures the
// tests make, the settings in the registry, clicks on the real buttons, the
// picture dialog and the message boxes; then the thumbnail files, the
// thumbnail list, the two HTML files and what "View" starts.
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ThumbnailExpectations.h"
#include "tests/framework/PictureFixtures.h"
#include "tests/harness/Files.h"
#include "tests/harness/Input.h"
#include "tests/harness/Program.h"
#include "tests/harness/Recorders.h"
#include "tests/harness/Settings.h"

namespace pellix::test {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::SampleCell;

const char kCaption[] = "Mirovo - Thumbnail Gallery Builder";
using test::ReadText;
using test::WriteBytes;

// The text of a system message box.
std::string BoxText(HWND box) {
    char text[2048] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
    return text;
}

bool IsFileDialog(HWND dlg) { return GetDlgItem(dlg, cmb13) != nullptr || GetDlgItem(dlg, edt1) != nullptr; }

// What the stand-in Notepad wrote, once every one the program started has
// ended; empty when none was started.
std::string NotepadLog(const std::string& path) {
    EXPECT_TRUE(WaitForNoProcess("NOTEPAD.EXE")) << "Notepad still runs";
    return ReadText(path);
}

// The program started from its own folder, with a stand-in Notepad beside it,
// in a fresh work folder with "pics" (input) and "out" (output).
class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // a case of a table
        root = std::string(temp) + "pellix-e2e-" + name + "\\";
        fs::remove_all(root);
        app = root + "app\\";
        work = root + "work\\";
        input = work + "pics\\";
        output = work + "out\\";
        for (const std::string& f : {app, input, output}) fs::create_directories(f);
        fs::copy_file(ExeFolder() + "pellix.exe", app + "pellix.exe");
        fs::copy_file(ExeFolder() + "pellix_notepad_stand_in.exe", app + "NOTEPAD.EXE");
        DeleteSettings();
        test::StoreSetting("Options\\User", "InputDir", input);
        test::StoreSetting("Options\\User", "OutputDir", output);
        test::StoreSetting("Options\\User", "URL", "http://gallery.example.net/");
        test::StoreSetting("Options\\User", "ImageDir", "full/");
        test::StoreSetting("Options\\User", "ThumbDir", "small/");
    }
    void TearDown() override {
        Stop();
        DeleteSettings();
        fs::remove_all(root);
    }

    void Launch() {
        std::string cmd = "\"" + app + "pellix.exe\"";
        STARTUPINFOA si{};
        si.cb = sizeof(si);
        ASSERT_TRUE(CreateProcessA((app + "pellix.exe").c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   work.c_str(), &si, &process))
            << "error " << GetLastError();
        const DWORD start = GetTickCount();
        while (main == nullptr && GetTickCount() - start < 60000) {
            // An error of start-up comes in the system's box before the window shows.
            if (HWND box = Modal("#32770")) {
                startErrors.push_back(BoxText(box));
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                while (IsWindow(box) && IsWindowVisible(box) && GetTickCount() - start < 60000) Sleep(10);
            }
            EnumWindows(
                [](HWND hwnd, LPARAM lp) -> BOOL {
                    auto* self = reinterpret_cast<Gallery*>(lp);
                    DWORD pid = 0;
                    GetWindowThreadProcessId(hwnd, &pid);
                    if (pid != self->process.dwProcessId || !IsWindowVisible(hwnd) || WindowText(hwnd) != kCaption)
                        return TRUE;
                    self->main = hwnd;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(this));
            Sleep(20);
        }
        ASSERT_NE(main, nullptr) << "no main window";
        HWND single = ChildOf(main, "TGroupBox", "Single Image");
        HWND multiple = ChildOf(main, "TGroupBox", "Multiple Images");
        ASSERT_TRUE(single && multiple);
        openButton = ChildOf(single, "TButton", "&Open...");
        singleCreate = ChildOf(single, "TButton", "Create");
        batchCreate = ChildOf(multiple, "TButton", "Create");
        viewButton = ChildOf(multiple, "TButton", "View");
        std::vector<Child> lists;
        for (const Child& c : Children(multiple))
            if (c.cls == "TListBox") lists.push_back(c);
        ASSERT_EQ(lists.size(), 2u);
        std::sort(lists.begin(), lists.end(), [](const Child& a, const Child& b) { return a.rect.left < b.rect.left; });
        inputList = lists[0].hwnd;
        outputList = lists[1].hwnd;
        ASSERT_TRUE(openButton && singleCreate && batchCreate && viewButton);
    }
    // Closes the program; its exit code, or 99 when it had to be ended.
    DWORD Stop() {
        if (process.hProcess == nullptr) return 0;
        DWORD code = 99;
        if (main != nullptr) PostMessageA(main, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process.hProcess, 15000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the program did not end";
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, 5000);
        } else {
            GetExitCodeProcess(process.hProcess, &code);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        process = {};
        main = nullptr;
        return code;
    }

    // A visible top-level window of the program with that class, if any.
    HWND Modal(const std::string& cls) const {
        struct Search {
            DWORD pid;
            std::string cls;
            HWND found = nullptr;
        } s{process.dwProcessId, cls};
        EnumWindows(
            [](HWND hwnd, LPARAM lp) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(hwnd, &pid);
                if (pid != s->pid || !IsWindowVisible(hwnd) || WindowClassName(hwnd) != s->cls) return TRUE;
                s->found = hwnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&s));
        return s.found;
    }

    // A click handled before the next command is sent.
    void Press(HWND control) const {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(ClickAndWait(control, 60000));
    }

    // A modal loop of the program runs, or is about to show its window: the
    // program's boxes and the picture dialog disable the main window first.
    bool ModalLoop() const { return !IsWindowEnabled(main); }
    bool ModalShowing() const { return Modal("TMessageForm") != nullptr || Modal("#32770") != nullptr; }

    // Clicks the control and waits until the program is done with it. A picture
    // dialog gets pick as its file name; each message box (the program's own or
    // the system's error box, whose text is kept) is counted and answered with OK.
    int ClickAndSettle(HWND control, const std::string& pick = "") {
        constexpr DWORD kLimit = 120000;
        int boxes = 0;
        // Over once the command has run or has started a modal loop.
        if (!ClickAndWait(control, kLimit)) {
            ADD_FAILURE() << "the click was not taken";
            return boxes;
        }
        auto gone = [&](HWND window) {
            EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, kLimit));
        };
        bool picked = pick.empty();
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < kLimit) {
            if (HWND box = Modal("TMessageForm")) {
                ++boxes;
                if (HWND ok = ChildOf(box, "TButton", "OK")) PostMessageA(ok, BM_CLICK, 0, 0);
                gone(box);
                continue;
            }
            if (HWND dlg = Modal("#32770")) {
                // A file dialog can show before its fields are made: it is
                // waited for, not taken for the error box and answered.
                const bool errorBox = WindowText(dlg) == "Mirovo";
                if (!errorBox && !IsFileDialog(dlg)) {
                    Sleep(10);
                    continue;
                }
                if (errorBox) {  // the application's error box
                    ++boxes;
                    errorTexts.push_back(BoxText(dlg));
                    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
                } else {
                    EXPECT_FALSE(pick.empty()) << "unexpected dialog";
                    HWND field = GetDlgItem(dlg, cmb13) != nullptr ? GetDlgItem(dlg, cmb13) : GetDlgItem(dlg, edt1);
                    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pick.c_str()));
                    PostMessageA(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
                    picked = true;
                }
                gone(dlg);
                continue;
            }
            // Settled when no modal loop runs after the thread has taken a
            // marker posted now: a loop started by what the command left
            // queued takes the marker itself, with the main window disabled.
            if (picked && !ModalLoop() && WaitForPosted(main, kLimit) && !ModalLoop() && !ModalShowing()) return boxes;
            Sleep(10);
        }
        ADD_FAILURE() << (picked ? "the program is still busy" : "no file dialog came");
        return boxes;
    }

    void ExpectThumbnail(const std::string& source, int width, int height, int quality) {
        SCOPED_TRACE(source);
        const std::string name = source.substr(source.find_last_of('\\') + 1);
        ASSERT_TRUE(fs::exists(output + name)) << name;
        const Bytes saved = fixtures::ReadFileBytes(output + name);
        const JpegHeader size = fixtures::JpegSizeOf(saved);
        EXPECT_EQ(size.Width, width);
        EXPECT_EQ(size.Height, height);
        const auto picture = fixtures::LoadPicture(source);
        EXPECT_TRUE(saved == fixtures::ExpectedThumbnailFile(*picture->Graphic(), width, height, quality))
            << "not the resampler's thumbnail at quality " << quality;
    }

    std::string root, app, work, input, output;
    PROCESS_INFORMATION process{};
    HWND main = nullptr, openButton = nullptr, singleCreate = nullptr, batchCreate = nullptr, viewButton = nullptr;
    HWND inputList = nullptr, outputList = nullptr;
    std::vector<std::string> errorTexts;
    std::vector<std::string> startErrors;
};

struct Sized {
    const char* name;
    int width, height;        // the picture
    int fitWidth, fitHeight;  // its thumbnail in 200 x 200, proportional
    int boxWidth, boxHeight;  // and stretched to the box
};

const Sized kBatch[] = {
    {"landscape.jpg", 640, 480, 200, 150, 200, 200}, {"portrait.jpg", 480, 640, 150, 200, 200, 200},
    {"small.jpg", 150, 100, 150, 100, 150, 100},     {"strip.jpg", 1000, 333, 200, 66, 200, 200},
    {"square.jpg", 400, 400, 200, 200, 200, 200},    {"tall.JPG", 90, 300, 60, 200, 200, 200},
};

TEST_F(Gallery, BatchMakesTheResamplersThumbnailsAndBothHtmlFilesExactly) {
    test::StoreSetting("Options\\User", "Quality", "70");
    test::StoreSetting("Options\\User", "ThumbsPerRow", "4");
    for (const Sized& p : kBatch) WriteBytes(input + p.name, fixtures::JpegFile(p.width, p.height, 90));
    WriteBytes(input + "broken.jpg", {'J', 'F', 'I', 'F'});
    Launch();
    const std::vector<std::string> listed = ListItems(inputList);
    ASSERT_EQ(listed.size(), std::size(kBatch) + 1);

    EXPECT_EQ(ClickAndSettle(batchCreate), 1) << "one box for the invalid picture";
    std::vector<std::string> made;
    std::vector<std::string> page, web;
    std::pair<int, int> shown{96, 72};  // the placeholder, until a thumbnail is made
    int cells = 0;
    for (const std::string& name : listed) {
        auto p = std::find_if(std::begin(kBatch), std::end(kBatch), [&](const Sized& s) { return name == s.name; });
        if (p != std::end(kBatch)) {
            ExpectThumbnail(input + name, p->fitWidth, p->fitHeight, 70);
            shown = {p->fitWidth, p->fitHeight};
            made.push_back(name);
        }
        page.push_back(SampleCell(input, output, name, shown.first, shown.second));
        web.push_back(SampleCell("http://gallery.example.net/full/", "http://gallery.example.net/small/", name,
                                 shown.first, shown.second));
        if (++cells == 4) {
            page.insert(page.end(), {"</TR>", "<TR>"});
            web.insert(web.end(), {"</TR>", "<TR>"});
            cells = 0;
        }
    }
    EXPECT_EQ(ReadText(output + "samples.html"), fixtures::SamplesHtml(page));
    EXPECT_EQ(ReadText(output + "generated.html"), fixtures::WebHtml(web));
    EXPECT_EQ(ListItems(outputList), made);
    EXPECT_FALSE(fs::exists(output + "broken.jpg"));

    // "Proportional" off: larger pictures are stretched to the box, smaller keep their size.
    Press(ChildOf(main, "TCheckBox", "Proportional"));
    EXPECT_EQ(ClickAndSettle(batchCreate), 1);
    for (const Sized& p : kBatch) ExpectThumbnail(input + p.name, p.boxWidth, p.boxHeight, 70);
    EXPECT_EQ(ListItems(outputList), made) << "emptied by the batch, then filled again";
}

TEST_F(Gallery, OpenAndCreateMakeAThumbnailOfEveryPictureKindUnderItsOwnName) {
    struct Kind {
        const char* name;
        Bytes bytes;
        int width, height;
    };
    const Kind kinds[] = {
        {"photo.jpg", fixtures::JpegFile(640, 480), 200, 150}, {"photo2.jpeg", fixtures::JpegFile(120, 90), 120, 90},
        {"drawing.png", fixtures::PngFile(300, 400), 150, 200}, {"anim.gif", fixtures::GifFile(250, 50), 200, 40},
        {"scan.bmp", fixtures::BmpFile(500, 100), 200, 40},     {"app.ico", fixtures::IconFile(), 16, 16},
        {"chart.emf", fixtures::EmfFile(120, 60), 0, 0},        {"plan.wmf", fixtures::WmfFile(60, 40), 0, 0},
    };
    for (const Kind& k : kinds) WriteBytes(input + k.name, k.bytes);
    Launch();
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(ClickAndSettle(openButton, input + k.name), 0);
        EXPECT_EQ(ClickAndSettle(singleCreate), 0);
        int w = k.width, h = k.height;
        if (w == 0) {  // metafiles: their size in screen pixels, below the limits
            const auto picture = fixtures::LoadPicture(input + k.name);
            w = picture->Width();
            h = picture->Height();
            ASSERT_TRUE(w > 0 && w <= 200 && h > 0 && h <= 200) << w << " x " << h;
        }
        ExpectThumbnail(input + k.name, w, h, 90);
    }
    std::vector<std::string> names;
    for (const Kind& k : kinds) names.push_back(k.name);
    EXPECT_EQ(ListItems(outputList), names);
}

TEST_F(Gallery, InvalidPicturesGiveOneBoxEachAndNoThumbnail) {
    const char* names[] = {"bad.jpg", "bad.jpeg", "bad.bmp", "bad.gif", "bad.ico", "bad.emf", "bad.wmf", "bad.png"};
    for (const char* name : names) WriteBytes(input + name, {'n', 'o', 'p', 'e', 0, 1, 2, 3, 4, 5, 6, 7});
    Launch();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Each kind's invalid-picture box, or for PNG the decoder's error box naming the file.
        EXPECT_EQ(ClickAndSettle(openButton, input + name), 1);
        if (std::string(name) == "bad.png") {
            ASSERT_EQ(errorTexts.size(), 1u);
            EXPECT_NE(errorTexts[0].find(input + name), std::string::npos) << errorTexts[0];
        }
        EXPECT_EQ(ClickAndSettle(singleCreate), 0);
        EXPECT_FALSE(fs::exists(output + name));
    }
    EXPECT_TRUE(ListItems(outputList).empty());
}

// Everything the host's browser was given, once something was (or after the wait).
std::string Opened(const WineBrowserRecorder& browser, std::chrono::milliseconds limit) {
    std::string all;
    for (const std::string& line : browser.WaitForLines(1, limit)) all += line + "\n";
    return all;
}

TEST_F(Gallery, ViewStartsNotepadWithTheGeneratedFileAndOpensTheSamplePage) {
    const std::string notepadLog = root + "notepad.log";
    SetEnvironmentVariableA("PELLIX_NOTEPAD_LOG", notepadLog.c_str());
    WineBrowserRecorder browser;
    ASSERT_TRUE(browser.Available()) << "not under Wine";
    WriteBytes(input + "a.jpg", fixtures::JpegFile(40, 30));
    Launch();
    ClickAndSettle(batchCreate);
    ASSERT_TRUE(fs::exists(output + "samples.html"));

    EXPECT_EQ(ClickAndSettle(viewButton), 0);
    // The doubled backslash of the command is passed on unchanged.
    EXPECT_EQ(NotepadLog(notepadLog), "NOTEPAD.EXE " + output + "\\generated.html\n");
    const std::string opened = Opened(browser, std::chrono::seconds(20));
    EXPECT_NE(opened.find("samples.html"), std::string::npos) << opened;
    EXPECT_NE(opened.find("pellix-e2e-ViewStartsNotepad"), std::string::npos) << opened;

    // Both boxes unchecked: nothing at all.
    fs::remove(notepadLog);
    browser.Clear();
    Press(ChildOf(main, "TCheckBox", "Generate HTML"));
    Press(ChildOf(main, "TCheckBox", "Generate Samples"));
    EXPECT_EQ(ClickAndSettle(viewButton), 0);
    EXPECT_EQ(Opened(browser, std::chrono::seconds(3)), "");
    EXPECT_EQ(NotepadLog(notepadLog), "");

    // Samples asked for but not there: its box alone.
    Press(ChildOf(main, "TCheckBox", "Generate Samples"));
    fs::remove(output + "samples.html");
    EXPECT_EQ(ClickAndSettle(viewButton), 1);
    EXPECT_EQ(NotepadLog(notepadLog), "");
    SetEnvironmentVariableA("PELLIX_NOTEPAD_LOG", nullptr);
}

// Damaged pictures: what each kind's reader gets, three ways.
enum class Damage { DataBad, Truncated, Empty };

uint32_t Read32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }

// The header as written, the picture's data unusable.
Bytes WithBadData(const std::string& kind, Bytes b) {
    if (kind == "jpg") return fixtures::WithoutQuantizationTables(b);
    if (kind == "bmp") {  // run-length data whose runs go past the picture's end
        b = fixtures::PalettedBmpFile();
        const uint32_t rle8 = BI_RLE8;
        const int32_t bottomUp = 2;
        std::memcpy(b.data() + 14 + 16, &rle8, 4);
        std::memcpy(b.data() + 14 + 8, &bottomUp, 4);
        const size_t pixels = Read32(b, 10);
        b.resize(pixels);
        b.insert(b.end(), {0, 0xFF, 1, 2, 3, 0, 0, 0, 0, 0xFF, 0, 0});
    } else if (kind == "gif") {  // an impossible code size for the first image's data
        size_t at = 13 + ((b[10] & 0x80) ? 3u << ((b[10] & 7) + 1) : 0);
        while (b[at] == 0x21) {  // extensions
            at += 2;
            while (b[at] != 0) at += b[at] + 1;
            ++at;
        }
        at += 10 + ((b[at + 9] & 0x80) ? 3u << ((b[at + 9] & 7) + 1) : 0);
        b[at] = 12;
    } else if (kind == "png") {  // compressed rows replaced by noise
        size_t at = 8;
        while (at + 8 <= b.size() && std::memcmp(b.data() + at + 4, "IDAT", 4) != 0)
            at += 12 + (b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
        const size_t length = b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
        for (size_t i = 0; i < length; ++i) b[at + 8 + i] = static_cast<uint8_t>(0x5A ^ i);
    } else if (kind == "ico") {  // the directory as it was, the image behind it noise
        std::fill(b.begin() + Read32(b, 18), b.end(), 0xFF);
    } else if (kind == "emf") {  // the header record, then noise
        std::fill(b.begin() + Read32(b, 4), b.end(), 0xFF);
    } else if (kind == "wmf") {  // both headers, then noise
        std::fill(b.begin() + 22 + 18, b.end(), 0xFF);
    }
    return b;
}

Bytes Damaged(const std::string& kind, const Bytes& good, Damage damage) {
    switch (damage) {
    case Damage::DataBad: return WithBadData(kind, good);
    case Damage::Truncated: return Bytes(good.begin(), good.begin() + good.size() / 2);
    case Damage::Empty: return {};
    }
    return good;
}

// Repaints every window of the program and waits until it has: true once no
// shown window has anything left to paint.
bool RepaintedAndValid(HWND main) {
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    auto valid = [main] {
        if (GetUpdateRect(main, nullptr, FALSE)) return false;
        for (const Child& c : Children(main))
            if (IsWindowVisible(c.hwnd) && GetUpdateRect(c.hwnd, nullptr, FALSE)) return false;
        return true;
    };
    const DWORD start = GetTickCount();
    while (!valid())
        if (GetTickCount() - start > 5000) return false;
        else Sleep(10);
    return true;
}

TEST_F(Gallery, DamagedPicturesOfEveryKindGiveOneBoxEachAndNothingOnRepaint) {
    const std::pair<const char*, Bytes> kinds[] = {
        {"jpg", fixtures::JpegFile(120, 90)}, {"bmp", fixtures::BmpFile(60, 40)},     {"gif", fixtures::GifFile(60, 40)},
        {"png", fixtures::PngFile(60, 40)},   {"ico", fixtures::IconFile()},          {"emf", fixtures::EmfFile(60, 40)},
        {"wmf", fixtures::WmfFile(60, 40)},
    };
    const std::pair<Damage, const char*> damages[] = {
        {Damage::DataBad, "databad"}, {Damage::Truncated, "truncated"}, {Damage::Empty, "empty"}};
    std::vector<std::string> files;
    for (const auto& [kind, good] : kinds)
        for (const auto& [damage, name] : damages) {
            files.push_back(input + name + "." + kind);
            WriteBytes(files.back(), Damaged(kind, good, damage));
        }
    WriteBytes(input + "good.jpg", fixtures::JpegFile(64, 48));
    Launch();
    ASSERT_TRUE(RepaintedAndValid(main));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        errorTexts.clear();
        EXPECT_EQ(ClickAndSettle(openButton, file), 1) << "one box for the picture";
        for (const std::string& text : errorTexts) EXPECT_NE(text.find(file), std::string::npos) << text;
        // The preview was emptied: a repaint finds nothing to complain of.
        EXPECT_TRUE(RepaintedAndValid(main)) << "a window kept its paint open";
        EXPECT_EQ(ClickAndSettle(singleCreate), 0) << "a box came with a later paint or the create";
        EXPECT_FALSE(fs::exists(output + file.substr(input.size())));
    }
    EXPECT_TRUE(ListItems(outputList).empty());

    // The batch takes the "*.jpg" names: one box for each damaged one, and the good one is made.
    EXPECT_EQ(ClickAndSettle(batchCreate), 3);
    EXPECT_TRUE(RepaintedAndValid(main));
    ExpectThumbnail(input + "good.jpg", 64, 48, 90);
    EXPECT_EQ(ListItems(outputList), std::vector<std::string>{"good.jpg"});
    for (const char* name : {"databad.jpg", "truncated.jpg", "empty.jpg"}) EXPECT_FALSE(fs::exists(output + name));
    EXPECT_EQ(ClickAndSettle(singleCreate), 0);
}

// ------------------------------------------------------ bad stored settings

enum class Bad { NotANumber, WrongType, OutOfRange, Unknown };

struct BadSetting {
    const char* sub;
    const char* name;
    Bad kind;
    const char* text;  // stored as text, unless the kind is the wrong type
    int boxes;         // start-up's error boxes
    // A value start-up takes without an error and then acts on: the values
    // of this sub-key are the window's own on closing.
    const char* rewrites = nullptr;
};

void PrintTo(const BadSetting& c, std::ostream* os) { *os << c.sub << "\\" << c.name << " = " << (c.text ? c.text : "7"); }

// The one table of every value start-up reads; each case makes one bad.
const BadSetting kBadSettings[] = {
    {"Options\\Skins", "SkinFile", Bad::WrongType, nullptr, 1},
    {"Options\\Skins", "SkinIndex", Bad::NotANumber, "x", 1},
    {"Options\\Skins", "SkinIndex", Bad::Unknown, "77", 0},
    {"Path", "InitialDir", Bad::WrongType, nullptr, 1},
    {"Path", "CurrentDir", Bad::WrongType, nullptr, 1},
    {"Path", "PathApp", Bad::WrongType, nullptr, 1},
    {"Path", "PathProject", Bad::WrongType, nullptr, 1},
    {"Options\\Fonts", "FontSize", Bad::NotANumber, "big", 1},
    {"Options\\Fonts", "FontName", Bad::WrongType, nullptr, 1},
    {"Options\\Fonts", "FontStyleBold", Bad::NotANumber, "maybe", 1},
    {"Options\\Fonts", "FontStyleItalic", Bad::WrongType, nullptr, 1},
    {"Options\\Fonts", "FontStyleUnderline", Bad::OutOfRange, "99999999999", 0},
    {"Options\\Fonts", "FontStyleStrikeout", Bad::NotANumber, "2x", 1},
    {"Options\\Windows", "WindowState", Bad::WrongType, nullptr, 1},
    {"Options\\Windows", "WindowState", Bad::Unknown, "Sideways", 0, "Options\\Windows"},
    {"Options\\Windows", "Top", Bad::NotANumber, "x", 1},
    {"Options\\Windows", "Left", Bad::OutOfRange, "99999999999", 1},
    {"Options\\Windows", "Width", Bad::WrongType, nullptr, 1},
    {"Options\\Windows", "Height", Bad::NotANumber, "-", 1},
    {"Options\\User", "InputDir", Bad::WrongType, nullptr, 1},
    {"Options\\User", "OutputDir", Bad::WrongType, nullptr, 1},
    {"Options\\User", "URL", Bad::WrongType, nullptr, 1},
    {"Options\\User", "ImageDir", Bad::WrongType, nullptr, 1},
    {"Options\\User", "ThumbDir", Bad::WrongType, nullptr, 1},
    {"Options\\User", "Height", Bad::NotANumber, "tall", 1},
    {"Options\\User", "Width", Bad::OutOfRange, "-99999999999", 1},
    {"Options\\User", "Quality", Bad::WrongType, nullptr, 1},
    {"Options\\User", "ThumbsPerRow", Bad::OutOfRange, "11", 0},
    {"Options\\User", "HTML", Bad::NotANumber, "yes", 1},
    {"Options\\User", "Samples", Bad::WrongType, nullptr, 1},
    {"Options\\User", "Thumbnails", Bad::NotANumber, "x5", 1},
    {"Options\\User", "Proportional", Bad::NotANumber, "maybe", 1},
};

void StoreNumber(const std::string& sub, const std::string& name, DWORD number) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kSettingsKey) + "\\" + sub).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    RegCloseKey(key);
}

class GalleryBadSetting : public Gallery, public ::testing::WithParamInterface<BadSetting> {
protected:
    // Every other value stored good, the thumbnail options at the window's
    // designed values, so the window shows the same however far start-up came.
    std::vector<std::pair<std::string, std::string>> StoreGoodSettings() {
        const std::string folder = work.substr(2, work.size() - 3);  // no drive, no final backslash
        std::vector<std::pair<std::string, std::string>> good = {
            {"Options\\Skins", "SkinIndex"}, {"Path", "InitialDir"},   {"Path", "CurrentDir"},
            {"Path", "PathApp"},             {"Path", "PathProject"},  {"Options\\Fonts", "FontSize"},
            {"Options\\Fonts", "FontName"},  {"Options\\Windows", "WindowState"}, {"Options\\Windows", "Top"},
            {"Options\\Windows", "Left"},    {"Options\\Windows", "Width"},       {"Options\\Windows", "Height"},
            {"Options\\User", "Height"},     {"Options\\User", "Width"},          {"Options\\User", "Quality"},
            {"Options\\User", "ThumbsPerRow"}, {"Options\\User", "HTML"},         {"Options\\User", "Samples"},
            {"Options\\User", "Thumbnails"}, {"Options\\User", "Proportional"},   {"Options\\User", "InputDir"},
            {"Options\\User", "OutputDir"},  {"Options\\User", "URL"},            {"Options\\User", "ImageDir"},
            {"Options\\User", "ThumbDir"},
        };
        const std::string values[] = {"1", "%root%" + folder, "%root%" + folder, "%root%" + folder, "%root%" + folder,
                                      "9", "Arial", "Normal", "100", "50", "800", "555", "150", "150", "80", "5",
                                      "-1", "-1", "-1", "0"};
        // The last five the fixture has stored.
        for (size_t i = 0; i < std::size(values); ++i) test::StoreSetting(good[i].first, good[i].second, values[i]);
        return good;
    }

    // Picks the folder in a folder list as a double click does; nothing
    // changes when the list is at that folder already.
    void ChooseFolder(HWND list, const std::string& name) {
        const std::vector<std::string> items = ListItems(list);
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].substr(items[i].find_first_not_of(' ')) != name) continue;
            SendMessageA(list, LB_SETCURSEL, i, 0);
            SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(list));
            return;
        }
        FAIL() << "no folder " << name << " in the list";
    }
};

TEST_P(GalleryBadSetting, TheErrorBoxThenEveryCommandWorksAndClosingKeepsTheGoodSettings) {
    const BadSetting& c = GetParam();
    const auto good = StoreGoodSettings();
    std::vector<std::string> before;
    for (const auto& [sub, name] : good) before.push_back(test::StoredSetting(sub, name));
    if (c.kind == Bad::WrongType)
        StoreNumber(c.sub, c.name, 7);
    else
        test::StoreSetting(c.sub, c.name, c.text);
    WriteBytes(input + "one.jpg", fixtures::JpegFile(640, 480));
    WriteBytes(input + "two.jpg", fixtures::JpegFile(100, 80));

    Launch();
    EXPECT_EQ(startErrors.size(), static_cast<size_t>(c.boxes));
    std::vector<HWND> folders;
    for (const Child& ch : Children(ChildOf(main, "TGroupBox", "Multiple Images")))
        if (ch.cls == "TDirectoryListBox") folders.push_back(ch.hwnd);
    ASSERT_EQ(folders.size(), 2u);
    std::sort(folders.begin(), folders.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.left < rb.left;
    });
    // A start that stopped early leaves the folders to the user.
    ChooseFolder(folders[0], "pics");
    ChooseFolder(folders[1], "out");

    EXPECT_EQ(ClickAndSettle(openButton, input + "one.jpg"), 0);
    EXPECT_EQ(ClickAndSettle(singleCreate), 0);
    ExpectThumbnail(input + "one.jpg", 150, 150, 80);
    fs::remove(output + "one.jpg");
    EXPECT_EQ(ClickAndSettle(batchCreate), 0);
    ExpectThumbnail(input + "one.jpg", 150, 150, 80);
    ExpectThumbnail(input + "two.jpg", 100, 80, 80);
    EXPECT_TRUE(fs::exists(output + "samples.html"));
    EXPECT_TRUE(errorTexts.empty()) << errorTexts.front();

    EXPECT_EQ(Stop(), 0u) << "the program ended badly";
    for (size_t i = 0; i < good.size(); ++i) {
        if ((good[i].first == c.sub && good[i].second == c.name) || (c.rewrites && good[i].first == c.rewrites)) continue;
        EXPECT_EQ(test::StoredSetting(good[i].first, good[i].second), before[i])
            << good[i].first << "\\" << good[i].second;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryValue, GalleryBadSetting, ::testing::ValuesIn(kBadSettings), [](const auto& info) {
    std::string name = std::string(info.param.sub) + "_" + info.param.name + "_" + std::to_string(info.index);
    std::replace(name.begin(), name.end(), '\\', '_');
    return name;
});

}  // namespace
}  // namespace pellix::test
