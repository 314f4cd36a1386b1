/*
 * Runs the main window's life. The constructor registers the classes and handler names the form
 * description refers to. Loaded binds each named component to its field, and FormCreate restores
 * paths, font, window place, folders and user options from the registry. FormClose writes these
 * back. Every start-up read goes through ReadText, ReadInteger or ReadBoolean, which record the
 * value in readAtStart_. If start-up fails, values that were never read are kept with their
 * current text in unreadAtStart_, so that SaveRegistry leaves the stored values alone. Path values
 * are stored with their drive replaced by a token and restored onto the drive of the current
 * folder.
 */
#include "app/ThumbnailsMain.h"

#include "app/QnRegistryComponent.h"
#include "app/thumbnail/ClassThumbnail.h"
#include "framework/Dialogs.h"
#include "framework/ExtCtrls.h"
#include "framework/FileCtrl.h"
#include "framework/FileSystem.h"
#include "framework/FormLoader.h"
#include "framework/Menus.h"
#include "framework/Screen.h"
#include "framework/Spin.h"
#include "framework/StdCtrls.h"
#include "skin/WinSkinData.h"
#include "skin/WinSkinStore.h"

namespace pellix {

TThumbnailsForm* ThumbnailsForm = nullptr;

namespace {

// Stands for the drive part of a stored path: PathToStored puts it in place of the first two
// characters, and PathFromStored swaps it for a drive letter and colon.
const char kRootToken[] = "%root%";
// Fallback for path reads; a path still equal to it after reading marks a first start in
// ReadPaths.
const char kFirstTime[] = "First Time";
const char kSubUser[] = "Options\\User";
const char kSubFonts[] = "Options\\Fonts";
const char kSubWindows[] = "Options\\Windows";
const char kSubPath[] = "Path";

// True when the folder already exists or has just been created.
bool MakeFolder(const std::string& path) { return DirectoryExists(path) || CreateDirectoryA(path.c_str(), nullptr); }

template <class T>
void Bind(TForm& form, T*& field, const char* name) {
    // Looks up the component with this name in the loaded form, as type T.
    field = FindComponentAs<T>(form, name, "The main window");
}

}  // namespace

std::string PathToStored(const std::string& path) { return kRootToken + (path.size() >= 2 ? path.substr(2) : path); }

std::string PathFromStored(const std::string& stored, const std::string& driveLetter) {
    return StringReplaceAll(stored, kRootToken, driveLetter + ":");
}

// True only when the value starts with the token; rfind at position 0 checks the prefix alone.
bool IsStoredPath(const std::string& value) { return value.rfind(kRootToken, 0) == 0; }

// Class names and handler names are registered here so that a form description naming them can
// create its components and link its events to these methods.
TThumbnailsForm::TThumbnailsForm(TComponent* owner) : TForm(owner) {
    RegisterClassInfo("TThumbnailsForm", "TForm");
    RegisterQnRegistryClasses();
    RegisterWinSkinDataClasses();
    RegisterWinSkinStoreClasses();
    AddHandler("FormCreate", TNotifyEvent([this](TObject* s) { FormCreate(s); }));
    AddHandler("FormClose", TCloseEvent([this](TObject* s, TCloseAction& a) { FormClose(s, a); }));
    AddHandler("FormDestroy", TNotifyEvent([this](TObject* s) { FormDestroy(s); }));
    AddHandler("DirectoryListBoxInputChange", TNotifyEvent([this](TObject* s) { DirectoryListBoxInputChange(s); }));
    AddHandler("DirectoryListBoxOutputChange", TNotifyEvent([this](TObject* s) { DirectoryListBoxOutputChange(s); }));
    AddHandler("EditInputDirExit", TNotifyEvent([this](TObject* s) { EditInputDirExit(s); }));
    AddHandler("EditOutputDirExit", TNotifyEvent([this](TObject* s) { EditOutputDirExit(s); }));
    AddHandler("ActionFontExecute", TNotifyEvent([this](TObject* s) { ActionFontExecute(s); }));
    AddHandler("FontDialog1Apply", TFDApplyEvent([this](TObject* s, HWND w) { FontDialog1Apply(s, w); }));
    RegisterGalleryHandlers();
    RegisterHelpHandlers();
    RegisterSkinHandlers();
}

TThumbnailsForm::~TThumbnailsForm() = default;

// Binds each field to the component of the same name after the base class has finished loading.
// Every handler and start-up step reaches the controls through these fields, so each name must
// match the form description.
void TThumbnailsForm::Loaded() {
    TForm::Loaded();
    Bind(*this, Image1, "Image1");
    Bind(*this, Image2, "Image2");
    Bind(*this, ListBox1, "ListBox1");
    Bind(*this, ListBox2, "ListBox2");
    Bind(*this, DirectoryListBoxInput, "DirectoryListBoxInput");
    Bind(*this, DirectoryListBoxOutput, "DirectoryListBoxOutput");
    Bind(*this, EditInputDir, "EditInputDir");
    Bind(*this, EditOutputDir, "EditOutputDir");
    Bind(*this, EditURL, "EditURL");
    Bind(*this, EditImageDir, "EditImageDir");
    Bind(*this, EditThumbDir, "EditThumbDir");
    Bind(*this, EditImageWidth, "EditImageWidth");
    Bind(*this, EditImageHeight, "EditImageHeight");
    Bind(*this, SpinEditMaxWidth, "SpinEditMaxWidth");
    Bind(*this, SpinEditMaxHeight, "SpinEditMaxHeight");
    Bind(*this, SpinEditQuality, "SpinEditQuality");
    Bind(*this, SpinEditThumbsPerRow, "SpinEditThumbsPerRow");
    Bind(*this, CheckBoxProportional, "CheckBoxProportional");
    Bind(*this, CheckBoxGenerateHTML, "CheckBoxGenerateHTML");
    Bind(*this, CheckBoxGenerateSamples, "CheckBoxGenerateSamples");
    Bind(*this, CheckBoxGenerateThumbnails, "CheckBoxGenerateThumbnails");
    Bind(*this, LabelProcessing, "LabelProcessing");
    Bind(*this, MemoHTML, "MemoHTML");
    Bind(*this, MemoHTMLweb, "MemoHTMLweb");
    Bind(*this, QnRegistry1, "QnRegistry1");
    Bind(*this, FontDialog1, "FontDialog1");
    Bind(*this, Panel1, "Panel1");
    Bind(*this, OpenPictureDialog1, "OpenPictureDialog1");
    Bind(*this, OpenDialog1, "OpenDialog1");
    Bind(*this, SkinData1, "SkinData1");
    Bind(*this, SkinStore1, "SkinStore1");
    Bind(*this, SkinBlue, "SkinBlue");
    Bind(*this, SkinSilver, "SkinSilver");
    Bind(*this, SkinGreen, "SkinGreen");
    Bind(*this, SkinNone, "SkinNone");
    Bind(*this, SkinLoad, "SkinLoad");
}

// ---------------------------------------------------------------- start-up

void TThumbnailsForm::FormCreate(TObject*) {
    try {
        Start();
    } catch (...) {
        // The error goes on to the framework's box and the rest of start-up
        // is skipped. The window that opens must still carry out every
        // command, and its closing must not store, over the user's settings,
        // what start-up never read.
        if (!Thumbnail) Thumbnail = std::make_unique<TThumbnail>();
        // Each setting that start-up did not read keeps the text the window shows now; on close,
        // SaveRegistry skips that setting if its text is still the same.
        for (const SettingText& setting : SettingsToSave()) {
            const std::string id = setting.Sub + "\\" + setting.Name;
            if (readAtStart_.count(id) == 0) unreadAtStart_[id] = setting.Text;
        }
        throw;
    }
}

void TThumbnailsForm::Start() {
    // Taken before any change of folder, so the default skin is looked for in the folder the
    // program started in.
    DefaultSkin = GetCurrentDir() + "\\" + "default.skn";
    // Every registry read and write below puts this base before its sub-key, so it is set before
    // the first read.
    RegistryBase = "Software\\Quendle Software\\Mirovo\\";
    ChooseStartSkin();

    AuthorName = "Aldric Fenmore";
    ProductTitle = "Mirovo";
    SalesAddress = "sales@mirovo.example.com";
    WebSiteURL = "http://www.mirovo.example.com/";

    ReadPaths();
    RestoreFont();
    RestoreWindow();
    SetCurrentDirectoryA(PathApp.c_str());  // a failure keeps the start folder
    Thumbnail = std::make_unique<TThumbnail>();
    MakeDefaultFolders();
    ReadUserOptions();
    ListInputFiles();
    ListOutputFiles();
}

// Remembers the last value asked for, so RestoreWindow can tell which read failed, and records
// that value as read at start.
void TThumbnailsForm::Note(const char* sub, const char* name) {
    lastRead_ = std::string(sub) + "\\" + name;
    readAtStart_.insert(lastRead_);
}

// Each reader records the value before loading it, so a load that raises still counts as read.
std::string TThumbnailsForm::ReadText(const char* sub, const char* name, const std::string& fallback) {
    Note(sub, name);
    return QnRegistry1->LoadStringFromRegistry(RegistryBase + sub, name, fallback);
}

int32_t TThumbnailsForm::ReadInteger(const char* sub, const char* name, int32_t fallback) {
    Note(sub, name);
    return QnRegistry1->LoadIntegerFromRegistry(RegistryBase + sub, name, fallback);
}

bool TThumbnailsForm::ReadBoolean(const char* sub, const char* name, bool fallback) {
    Note(sub, name);
    return QnRegistry1->LoadBooleanFromRegistry(RegistryBase + sub, name, fallback);
}

void TThumbnailsForm::ReadPaths() {
    // A missing or empty value comes back as kFirstTime.
    PathInitialDir = ReadText(kSubPath, "InitialDir", kFirstTime);
    PathCurrentDir = ReadText(kSubPath, "CurrentDir", kFirstTime);
    PathApp = ReadText(kSubPath, "PathApp", kFirstTime);
    PathProject = ReadText(kSubPath, "PathProject", kFirstTime);

    // A first start records the start folder in every path value.
    const std::string firstKey = RegistryBase + kSubPath + "\\";
    // Each path still at kFirstTime gets the start folder in stored form and is written at once,
    // so later starts read it: started in C:\Tools, PathApp becomes %root%\Tools and is saved.
    const std::pair<std::string*, const char*> order[] = {
        {&PathApp, "PathApp"}, {&PathInitialDir, "InitialDir"}, {&PathCurrentDir, "CurrentDir"}, {&PathProject, "PathProject"}};
    for (const auto& [field, name] : order) {
        if (*field != kFirstTime) continue;
        *field = PathToStored(GetCurrentDir());
        QnRegistry1->SaveStringToRegistry(firstKey, name, *field);
    }
    std::string cur = GetCurrentDir();
    // The drive letter is the first character of the current folder, so every stored path is
    // rebuilt on the drive the program now runs from.
    DriveLetter = cur.substr(0, 1);
    for (std::string* field : {&PathApp, &PathInitialDir, &PathCurrentDir, &PathProject})
        *field = PathFromStored(*field, DriveLetter);
}

void TThumbnailsForm::RestoreFont() {
    // Size 8 is used when no size is stored; an empty stored name leaves the form's face as it is.
    Font()->SetSize(ReadInteger(kSubFonts, "FontSize", 8));
    std::string name = ReadText(kSubFonts, "FontName", "");
    if (!name.empty()) Font()->SetName(name);
    bool bold = ReadBoolean(kSubFonts, "FontStyleBold", false);
    bool italic = ReadBoolean(kSubFonts, "FontStyleItalic", false);
    bool underline = ReadBoolean(kSubFonts, "FontStyleUnderline", false);
    bool strikeOut = ReadBoolean(kSubFonts, "FontStyleStrikeout", false);
    // Bold, when set, replaces the whole style; the other three flags are then added to the style
    // with OR.
    if (bold) Font()->SetStyle(fsBold);
    if (italic) Font()->SetStyle(Font()->Style() | fsItalic);
    if (underline) Font()->SetStyle(Font()->Style() | fsUnderline);
    if (strikeOut) Font()->SetStyle(Font()->Style() | fsStrikeOut);
}

void TThumbnailsForm::RestoreWindow() {
    try {
        PlaceWindow();
    } catch (...) {
        // Stopped part-way, the window keeps its designed place: of its
        // bounds only the one that failed is stored from it on closing.
        for (const char* name : {"Top", "Left", "Width", "Height"}) {
            const std::string id = std::string(kSubWindows) + "\\" + name;
            // Each bound read before the failure leaves readAtStart_, so FormCreate's catch counts
            // it as unread and SaveRegistry keeps its stored value. The bound that raised stays
            // read and is written on close.
            if (id != lastRead_) readAtStart_.erase(id);
        }
        throw;
    }
}

void TThumbnailsForm::PlaceWindow() {
    // A stored state other than the three handled texts leaves the window as designed.
    std::string state = ReadText(kSubWindows, "WindowState", "Normal");
    if (state == "Normal") {
        int top = ReadInteger(kSubWindows, "Top", 130);
        SetTop(top);
        SetLeft(ReadInteger(kSubWindows, "Left", 130));
        SetWidth(ReadInteger(kSubWindows, "Width", 800));
        SetHeight(ReadInteger(kSubWindows, "Height", 555));
        // A top of 130, the default, is taken to mean no place was stored, so the window is
        // centred; a stored top of exactly 130 is centred too. Any other top keeps the bounds just
        // set.
        SetPosition(top == 130 ? TPosition::poScreenCenter : TPosition::poDesigned);
    } else if (state == "Minimized") {
        SetWindowState(TWindowState::wsMinimized);
    } else if (state == "Maximized") {
        SetWindowState(TWindowState::wsMaximized);
    }
}

void TThumbnailsForm::MakeDefaultFolders() {
    // Built from the current folder, which Start has just set to PathApp when that step succeeded.
    const std::string imagesDir = GetCurrentDir() + "\\images\\";
    // Both default folders are created even when the stored folders differ from them; failing to
    // create one stops start-up.
    if (!MakeFolder(imagesDir)) throw Exception("Cannot create input directory " + imagesDir);
    InputDir = ReadText(kSubUser, "InputDir", imagesDir);
    EditInputDir->SetTextValue(InputDir);
    // A stored folder that no longer exists still becomes InputDir and fills the edit, but the
    // directory list stays where it was.
    if (DirectoryExists(InputDir)) DirectoryListBoxInput->SetDirectory(InputDir);

    const std::string thumbsDir = imagesDir + "thumbs\\";
    if (!MakeFolder(thumbsDir)) throw Exception("Cannot create output directory " + thumbsDir);
    OutputDir = ReadText(kSubUser, "OutputDir", thumbsDir);
    EditOutputDir->SetTextValue(OutputDir);
    if (DirectoryExists(OutputDir)) DirectoryListBoxOutput->SetDirectory(OutputDir);
}

void TThumbnailsForm::ReadUserOptions() {
    // Each fallback is used on a first start or when a value is empty.
    EditURL->SetTextValue(ReadText(kSubUser, "URL", "http://www.example.com/"));
    EditImageDir->SetTextValue(ReadText(kSubUser, "ImageDir", "gallery1/"));
    EditThumbDir->SetTextValue(ReadText(kSubUser, "ThumbDir", "gallery1/thumbs/"));
    SpinEditMaxHeight->SetValue(ReadInteger(kSubUser, "Height", 200));
    SpinEditMaxWidth->SetValue(ReadInteger(kSubUser, "Width", 200));
    SpinEditQuality->SetValue(ReadInteger(kSubUser, "Quality", 90));
    SpinEditThumbsPerRow->SetValue(ReadInteger(kSubUser, "ThumbsPerRow", 5));
    CheckBoxGenerateHTML->SetChecked(ReadBoolean(kSubUser, "HTML", true));
    CheckBoxGenerateSamples->SetChecked(ReadBoolean(kSubUser, "Samples", true));
    CheckBoxGenerateThumbnails->SetChecked(ReadBoolean(kSubUser, "Thumbnails", true));
    CheckBoxProportional->SetChecked(ReadBoolean(kSubUser, "Proportional", true));
}

// ------------------------------------------------------------ folder lists

void TThumbnailsForm::ListFiles(const std::string& folder, TListBox* box,
                                void (TThumbnailsForm::*add)(const std::string&)) {
    box->Items().Clear();
    // A folder that has gone lists nothing rather than whatever is current.
    if (!SetCurrentDirectoryA(folder.c_str())) return;
    WIN32_FIND_DATAA fd;
    // Searches the folder made current just above; the cursor turns to an hourglass only once a
    // first match exists.
    HANDLE find = FindFirstFileA("*.jpg", &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    // The search closes and the arrow returns also when an error ends the loop.
    struct SearchEnd {
        HANDLE find;
        ~SearchEnd() {
            FindClose(find);
            Screen->SetCursor(crDefault);
        }
    } end{find};
    Screen->SetCursor(crHourGlass);
    do {
        std::string name = fd.cFileName;
        if (name != "." && name != "..") (this->*add)(name);
    } while (FindNextFileA(find, &fd));
}

void TThumbnailsForm::ListInputFiles() { ListFiles(InputDir, ListBox1, &TThumbnailsForm::AddFileToInputList); }

void TThumbnailsForm::ListOutputFiles() { ListFiles(OutputDir, ListBox2, &TThumbnailsForm::AddFileToOutputList); }

void TThumbnailsForm::AddFileToInputList(const std::string& name) { ListBox1->Items().Add(name); }

void TThumbnailsForm::AddFileToOutputList(const std::string& name) { ListBox2->Items().Add(name); }

void TThumbnailsForm::DirectoryListBoxInputChange(TObject*) {
    // The list box gives the folder without a trailing backslash; one is added because file paths
    // are built as InputDir followed by the name.
    InputDir = DirectoryListBoxInput->Directory() + "\\";
    EditInputDir->SetTextValue(InputDir);
    ListInputFiles();
}

void TThumbnailsForm::DirectoryListBoxOutputChange(TObject*) {
    OutputDir = DirectoryListBoxOutput->Directory() + "\\";
    EditOutputDir->SetTextValue(OutputDir);
    ListOutputFiles();
}

// Takes the typed text as it stands, with no backslash added and no relisting, unlike the
// directory box change.
void TThumbnailsForm::EditInputDirExit(TObject*) { InputDir = EditInputDir->Text(); }

void TThumbnailsForm::EditOutputDirExit(TObject*) { OutputDir = EditOutputDir->Text(); }

// -------------------------------------------------------------------- font

void TThumbnailsForm::ActionFontExecute(TObject*) {
    // Face, style and size only; the Apply button, not OK, changes the font.
    FontDialog1->Options = fdLimitSize;
    // With fdLimitSize, the dialog offers only sizes from 8 through 12.
    FontDialog1->MinFontSize = 8;
    FontDialog1->MaxFontSize = 12;
    FontDialog1->Execute();
}

void TThumbnailsForm::FontDialog1Apply(TObject*, HWND) {
    // Each Apply both changes the form's font and writes all six font values at once;
    // SettingsToSave has no font entries, so closing does not store them again.
    Font()->Assign(FontDialog1->Font());
    const std::string key = RegistryBase + kSubFonts;
    TQnRegistry& r = *QnRegistry1;
    r.SaveStringToRegistry(key, "FontName", Font()->Name());
    r.SaveIntegerToRegistry(key, "FontSize", Font()->Size());
    r.SaveBooleanToRegistry(key, "FontStyleBold", (Font()->Style() & fsBold) != 0);
    r.SaveBooleanToRegistry(key, "FontStyleItalic", (Font()->Style() & fsItalic) != 0);
    r.SaveBooleanToRegistry(key, "FontStyleUnderline", (Font()->Style() & fsUnderline) != 0);
    r.SaveBooleanToRegistry(key, "FontStyleStrikeout", (Font()->Style() & fsStrikeOut) != 0);
}

// --------------------------------------------------------------- shut-down

void TThumbnailsForm::FormClose(TObject*, TCloseAction&) { SaveRegistry(); }

// The four path fields with their value names, in the order SettingsToSave lists them.
std::array<std::pair<std::string*, const char*>, 4> TThumbnailsForm::PathFields() {
    return {{{&PathCurrentDir, "CurrentDir"}, {&PathInitialDir, "InitialDir"}, {&PathApp, "PathApp"},
             {&PathProject, "PathProject"}}};
}

// Builds the sub-key, name and text of each value to store from the window as it is now;
// SaveRegistry filters these entries and writes them.
std::vector<TThumbnailsForm::SettingText> TThumbnailsForm::SettingsToSave() {
    std::vector<SettingText> out;
    for (const auto& [field, name] : PathFields()) {
        // Empty: start-up never got the value, and a bare drive token is no folder.
        if (IsStoredPath(*field) || field->empty()) continue;
        out.push_back({kSubPath, name, PathToStored(*field)});
    }

    TWindowState ws = WindowState();
    const char* state = ws == TWindowState::wsMinimized ? "Minimized" : ws == TWindowState::wsMaximized ? "Maximized" : "Normal";
    out.push_back({kSubWindows, "WindowState", state});
    // A maximized window stores only its state, so the bounds stored earlier remain for its
    // restored size.
    if (ws != TWindowState::wsMaximized) {
        // The size the window has with the platform's frame around its client
        // area, as it is restored before any skin frames it: a skin's frame
        // of another size must not make the window grow or shrink at every start.
        const SIZE client = RestoredClientSize(), frame = PlatformFrameSize();
        out.push_back({kSubWindows, "Top", IntToStr(Top())});
        out.push_back({kSubWindows, "Left", IntToStr(Left())});
        // A client area of 784 by 516 inside a platform frame of 16 by 39 is stored as 800 by 555,
        // whatever frame a skin draws.
        out.push_back({kSubWindows, "Width", IntToStr(client.cx + frame.cx)});
        out.push_back({kSubWindows, "Height", IntToStr(client.cy + frame.cy)});
    }

    out.push_back({kSubUser, "ImageDir", EditImageDir->Text()});
    out.push_back({kSubUser, "ThumbDir", EditThumbDir->Text()});
    out.push_back({kSubUser, "URL", EditURL->Text()});
    out.push_back({kSubUser, "Height", IntToStr(SpinEditMaxHeight->Value())});
    out.push_back({kSubUser, "Width", IntToStr(SpinEditMaxWidth->Value())});
    out.push_back({kSubUser, "Quality", IntToStr(SpinEditQuality->Value())});
    out.push_back({kSubUser, "ThumbsPerRow", IntToStr(SpinEditThumbsPerRow->Value())});
    out.push_back({kSubUser, "HTML", BooleanText(CheckBoxGenerateHTML->Checked())});
    out.push_back({kSubUser, "Samples", BooleanText(CheckBoxGenerateSamples->Checked())});
    out.push_back({kSubUser, "Thumbnails", BooleanText(CheckBoxGenerateThumbnails->Checked())});
    out.push_back({kSubUser, "Proportional", BooleanText(CheckBoxProportional->Checked())});
    // InputDir and OutputDir are stored as shown, drive included, not in the token form the path
    // values use.
    out.push_back({kSubUser, "InputDir", InputDir});
    out.push_back({kSubUser, "OutputDir", OutputDir});
    return out;
}

void TThumbnailsForm::SaveRegistry() {
    // Every value is stored as text, the form the settings store gives
    // integers ("-1" and "0" for booleans) too.
    for (const SettingText& s : SettingsToSave()) {
        // Example: if start-up failed before reading URL while the edit showed the default, an
        // unchanged URL is not written; once the user edits it, the new text is written.
        auto unread = unreadAtStart_.find(s.Sub + "\\" + s.Name);
        // Never read at start and left as the window showed it then: the
        // user's stored value stays. The window's place is the design's,
        // moved by the frame and the skin as well as the user: it stays too.
        if (unread != unreadAtStart_.end() && (unread->second == s.Text || s.Sub == kSubWindows)) continue;
        QnRegistry1->SaveStringToRegistry(RegistryBase + s.Sub, s.Name, s.Text);
    }
    // After saving, the path fields turn back into token form, so a second call finds IsStoredPath
    // true and skips them in SettingsToSave.
    for (const auto& [field, name] : PathFields())
        if (!IsStoredPath(*field) && !field->empty()) *field = PathToStored(*field);
}

// Frees the thumbnail maker when the form's destroy event runs.
void TThumbnailsForm::FormDestroy(TObject*) { Thumbnail.reset(); }

}  // namespace pellix
