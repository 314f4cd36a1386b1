// The main window's controls as a user sees them: pellix.exe started with a
// test skin of solid, known colours as "default.skn" on a fresh settings key,
// its controls read back from the screen skinned, after "&Unskin" and after
// "&Blue".
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/Files.h"
#include "tests/harness/Input.h"
#include "tests/harness/Program.h"
#include "tests/harness/Settings.h"
#include "tests/harness/WindowShot.h"
#include "tools/skinpaint/TestSkins.h"

namespace pellix::test {
namespace {

namespace fs = std::filesystem;
namespace ts = testskin;

const char kCaption[] = "Mirovo - Thumbnail Gallery Builder";

// Every colour an element of the test skin shows, in any frame.
std::set<uint32_t> ElementColours(ts::TElement element) {
    std::set<uint32_t> colours;
    const ts::TLayout& layout = ts::Layout(element);
    for (int frame = 1; frame <= layout.Frames; ++frame)
        for (int piece = 0; piece <= static_cast<int>(ts::TPiece::BottomRight); ++piece)
            colours.insert(ts::PieceColour(element, frame, static_cast<ts::TPiece>(piece)));
    return colours;
}

class SkinnedControls : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TempFolder() + "pellix-e2e-controls-" + CurrentTestName();
        fs::remove_all(folder);
        fs::create_directories(folder);
        DeleteSettings();
        WriteBytes(folder + "\\default.skn", ts::TestSkin());
        // Pictures enough for the input list to need its scroll bar, in the
        // folder a first start shows.
        fs::create_directories(folder + "\\images");
        for (int i = 0; i < 40; ++i)
            WriteBytes(folder + "\\images\\picture" + std::to_string(i) + ".jpg", {0xFF, 0xD8});
        program = std::make_unique<Program>(folder);
        ASSERT_TRUE(program->Started());
        main = program->WaitForWindow(kCaption);
        ASSERT_NE(main, nullptr) << "no main window";
        SetForegroundWindow(main);
        ASSERT_TRUE(WaitUntil([&] { return Framed(); }));
        Settle();
    }
    void TearDown() override {
        if (program != nullptr) {
            PostMessageA(main, WM_CLOSE, 0, 0);
            DWORD code = 0;
            EXPECT_TRUE(program->WaitForExit(15000, code));
            program.reset();
        }
        DeleteSettings();
        fs::remove_all(folder);
    }

    bool Framed() const { return IsSkinned(main); }
    // Once the engine's action has run (the caller waits for the frame to
    // come or go): what it left queued handled, everything painted anew.
    void Settle() const {
        ASSERT_TRUE(WaitForPosted(main, 10000));
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    void SkinsCommand(WORD letter) const { ASSERT_TRUE(program->ChooseFromMenu(main, 'O', {'S', letter})); }

    // The controls of a class, in the order the window lists them.
    std::vector<Child> Of(const std::string& cls) const {
        std::vector<Child> found;
        for (const Child& c : Children(main))
            if (c.cls == cls && IsWindowVisible(c.hwnd)) found.push_back(c);
        return found;
    }
    static int Count(const PixelShot& shot, const std::set<uint32_t>& colours) {
        int n = 0;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x) n += colours.count(shot.At(x, y)) != 0;
        return n;
    }

    std::string folder;
    std::unique_ptr<Program> program;
    HWND main = nullptr;
};

// What the test skin shows on each kind of control, and the platform's look
// after "&Unskin"; every sampled control differs again under "&Blue".
TEST_F(SkinnedControls, ControlsShowTheSkinAndTheirOwnLookAfterUnskinAndTheSkinAgainAfterBlue) {
    const ts::TTestColours colours = ts::Colours();
    const std::set<uint32_t> buttonColours = ElementColours(ts::TElement::Buttons);
    const std::set<uint32_t> arrowColours = ElementColours(ts::TElement::UpDownVert);
    const std::set<uint32_t> comboColours = ElementColours(ts::TElement::ComboButton);
    std::set<uint32_t> barColours = ElementColours(ts::TElement::VertScroll);
    for (ts::TElement e : {ts::TElement::Scrollbar, ts::TElement::VertScrollThumb}) {
        const std::set<uint32_t> more = ElementColours(e);
        barColours.insert(more.begin(), more.end());
    }
    const std::vector<Child> buttons = Of("TButton"), edits = Of("TEdit"), spins = Of("TSpinEdit"),
                             panels = Of("TPanel"), groups = Of("TGroupBox"), drives = Of("TDriveComboBox"),
                             lists = Of("TListBox"), folders = Of("TDirectoryListBox");
    ASSERT_GE(buttons.size(), 4u);
    ASSERT_GE(edits.size(), 4u);
    ASSERT_EQ(spins.size(), 4u);
    ASSERT_EQ(panels.size(), 3u);
    ASSERT_EQ(groups.size(), 3u);
    ASSERT_EQ(drives.size(), 2u);
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_EQ(folders.size(), 2u);
    ASSERT_EQ(ListItems(lists[0].hwnd).size(), 40u) << "the input list";
    // The lists whose scroll bars show: the folder lists and the input list.
    const std::vector<Child> scrolled = {folders[0], folders[1], lists[0]};

    // The arrows of a spin edit: its child window.
    auto arrows = [](const Child& spin) {
        RECT r{};
        GetWindowRect(GetWindow(spin.hwnd, GW_CHILD), &r);
        return PixelShot::OfScreen(r);
    };
    // A panel away from its picture, a group box below its last row of controls.
    auto panelPixel = [](const Child& c) { return PixelShot::OfScreen(c.rect).At(6, 6); };
    auto groupPixel = [](const Child& c) {
        const PixelShot shot = PixelShot::OfScreen(c.rect);
        return shot.At(shot.Width() / 2, shot.Height() - 5);
    };
    auto buttonEdge = [](const Child& c) {
        const PixelShot shot = PixelShot::OfScreen(c.rect);
        return shot.At(1, shot.Height() / 2);
    };

    std::vector<ScreenCheck> skinned;
    for (const Child& b : buttons)
        skinned.push_back({"button " + b.text, [&, b] { return buttonColours.count(buttonEdge(b)) == 1; }});
    for (const Child& e : edits)
        skinned.push_back({"edit " + e.text, [&, e] {
                               const PixelShot shot = PixelShot::OfScreen(e.rect);
                               return shot.At(0, 0) == colours.ButtonShadow &&
                                      shot.At(shot.Width() - 1, shot.Height() - 1) == colours.ButtonShadow;
                           }});
    for (const Child& sp : spins)
        skinned.push_back({"spin arrows", [&, sp] { return Count(arrows(sp), arrowColours) > 0; }});
    for (const Child& p : panels) skinned.push_back({"panel", [&, p] { return panelPixel(p) == colours.ButtonFace; }});
    for (const Child& g : groups)
        skinned.push_back({"group " + g.text, [&, g] { return groupPixel(g) == colours.ButtonFace; }});
    for (const Child& d : drives)
        skinned.push_back({"drive combo", [&, d] { return Count(PixelShot::OfScreen(d.rect), comboColours) > 0; }});
    for (const Child& l : scrolled)
        skinned.push_back({"scroll bar of " + l.cls, [&, l] { return Count(PixelShot::OfScreen(l.rect), barColours) > 0; }});
    {
        SCOPED_TRACE("skinned with the test skin");
        ExpectScreen(main, skinned);
    }

    SkinsCommand('U');
    ASSERT_TRUE(WaitUntil([&] { return !Framed(); }));
    Settle();
    const uint32_t face = GetSysColor(COLOR_BTNFACE);
    std::vector<ScreenCheck> platform;
    for (const Child& b : buttons)
        platform.push_back({"button " + b.text, [&, b] { return buttonColours.count(buttonEdge(b)) == 0; }});
    for (const Child& e : edits)
        platform.push_back(
            {"edit " + e.text, [&, e] { return PixelShot::OfScreen(e.rect).At(0, 0) != colours.ButtonShadow; }});
    for (const Child& sp : spins)
        platform.push_back({"spin arrows", [&, sp] { return Count(arrows(sp), arrowColours) == 0; }});
    for (const Child& p : panels) platform.push_back({"panel", [&, p] { return panelPixel(p) == face; }});
    for (const Child& g : groups) platform.push_back({"group " + g.text, [&, g] { return groupPixel(g) == face; }});
    for (const Child& d : drives)
        platform.push_back({"drive combo", [&, d] { return Count(PixelShot::OfScreen(d.rect), comboColours) == 0; }});
    for (const Child& l : scrolled)
        platform.push_back(
            {"scroll bar of " + l.cls, [&, l] { return Count(PixelShot::OfScreen(l.rect), barColours) == 0; }});
    {
        SCOPED_TRACE("after Unskin");
        ExpectScreen(main, platform);
    }
    // One sample per control, for the comparison with Blue.
    struct Sampled {
        std::string what;
        std::function<uint32_t()> sample;
        uint32_t unskinned = 0;
    };
    std::vector<Sampled> samples;
    for (const Child& b : buttons) samples.push_back({"button " + b.text, [&, b] { return buttonEdge(b); }});
    for (const Child& p : panels) samples.push_back({"panel", [&, p] { return panelPixel(p); }});
    for (const Child& g : groups) samples.push_back({"group " + g.text, [&, g] { return groupPixel(g); }});
    for (Sampled& s : samples) s.unskinned = s.sample();

    SkinsCommand('B');
    ASSERT_TRUE(WaitUntil([&] { return Framed(); }));
    Settle();
    std::vector<ScreenCheck> blue;
    for (const Sampled& s : samples) blue.push_back({s.what, [&s] { return s.sample() != s.unskinned; }});
    {
        SCOPED_TRACE("skinned Blue");
        ExpectScreen(main, blue);
    }
}

}  // namespace
}  // namespace pellix::test
