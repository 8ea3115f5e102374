// The extras' full-screen picture on the demo's data: the opening that shows
// the frame alone for half a second, the group of buttons a page without
// actions does not show, saving copies into the Documents folder under
// names never taken before (and refusing names from data that could leave
// it), and the wallpaper handed to the desktop's settings tool, with every
// failure reported and none taken for success.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "core/TextHelpers.h"
#include "game/menus/FullScreenImageWindow.h"
#include "game/menus/GenericDialog.h"
#include "gui/LabelWidget.h"
#include "tests/game/menus/ExtrasFixture.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::misc::CCountedRef;

// The data's XML files start with their declaration.
std::string Xml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body;
}

// Reads in binary so that copies can be compared byte for byte. A file that cannot be opened gives
// an empty string, so a caller must check that its source is not empty before comparing against
// it.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FullScreenImage : public CExtrasTest
{
protected:
    // The window gets the test's clock before it opens, because its opening is timed. The
    // fixture's window then holds it, and the returned reference is good for as long as it does.
    CFullScreenImageWindow& Open(const char* picture, int action)
    {
        auto* window = new CFullScreenImageWindow("ce_extras_image_fullscreen_01", picture, action);
        window->SetTimeManager(*m_Time);
        m_Window->OpenModal(CCountedRef<mw::gui::CBaseWindow>(window));
        return *window;
    }

    // The pointer is borrowed: it lasts while the window keeps the child, and is null when the id
    // is not found.
    static mw::gui::CWidget* Child(const CFullScreenImageWindow& window, const char* id)
    {
        return window.FindChild(CFixedString88(id), true).Get();
    }

    // Saves as the dialog's yes does, then lets the window show its result:
    // the result dialog's title.
    std::u16string SaveAndResult(CFullScreenImageWindow& window)
    {
        // Saving and reporting are two steps. SaveImage does the work and leaves a result pending;
        // the window's next Update clears that mark and opens the dialog. A test that skipped the
        // Update would find no dialog.
        CFullScreenImageWindow::SaveImage(&window);
        EXPECT_TRUE(window.IsSaveResultPending());
        window.Update();
        EXPECT_FALSE(window.IsSaveResultPending());
        auto* dialog = dynamic_cast<CGenericDialog*>(window.GetModalWindow().Get());
        // This text matches no expected title, so a missing dialog shows up as a failed comparison
        // in the caller.
        if (!dialog || !dialog->GetTitleLabel())
            return u"(no dialog)";
        // The title is copied before the dialog closes, since its label belongs to the dialog.
        // Closing it also leaves the window ready for another save.
        const std::u16string title = dialog->GetTitleLabel()->GetText().GetText();
        window.CloseModal();
        return title;
    }

    static std::u16string Text(int32_t id) { return mw::core::CStringTable::GetInstance().GetString(id); }

    std::vector<std::string> DocumentNames() const
    {
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared. Folders are listed as well as files.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Documents()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FullScreenImage, TheFrameOpensAloneThenThePictureShowsItsButtons)
{
    CFullScreenImageWindow& window = Open("wallpaper_1", CFullScreenImageWindow::kSetWallpaper);
    EXPECT_EQ(window.GetState(), CFullScreenImageWindow::kOpening);
    // The opening lasts half a second: 400 ms leaves it running, and the next 200 ms bring the
    // total to 600 and end it.
    Step(400);
    EXPECT_EQ(window.GetState(), CFullScreenImageWindow::kOpening);
    Step(200);
    EXPECT_EQ(window.GetState(), CFullScreenImageWindow::kShown);
    // A second opening (a modal child placing itself again) does not restart it.
    window.OnOpen();
    EXPECT_EQ(window.GetState(), CFullScreenImageWindow::kShown);
    ASSERT_NE(window.GetClip().FindObject("image"), nullptr);
    // The clip stands at the centre of the 1920 by 1080 source size set by the fixture: 960 and
    // 540.
    EXPECT_EQ(window.GetClip().GetPosition().x, 960.0f);
    EXPECT_EQ(window.GetClip().GetPosition().y, 540.0f);
}

TEST_F(FullScreenImage, OnlyAPageWithoutActionsHidesTheButtonGroup)
{
    struct Case
    {
        int action;
        bool groupShown;
    };
    // The last row is an action outside the named ones. It still shows the group, so hiding
    // depends on kNoButtons itself and not on the action being unknown.
    const Case cases[] = {{CFullScreenImageWindow::kSetWallpaper, true},
                          {CFullScreenImageWindow::kSaveImage, true},
                          {CFullScreenImageWindow::kNoButtons, false},
                          {4, true}};
    for (const Case& c : cases)
    {
        CFullScreenImageWindow& window = Open("concept_1", c.action);
        mw::gui::CWidget* group = Child(window, "left_group");
        ASSERT_NE(group, nullptr);
        const uint32_t off = mw::gui::kFlagHidden | mw::gui::kFlagDisabled | mw::gui::kFlagClosing;
        EXPECT_EQ((group->GetFlags() & off) == 0, c.groupShown) << c.action;
        // A shown group has none of the three flags and a removed one has all three. A group with
        // just kFlagHidden set would fail the expectation in either case, so a half-done removal
        // is noticed.
        EXPECT_EQ(group->HasFlags(off) && (group->GetFlags() & off) == off, !c.groupShown) << c.action;
        // The close button is outside what gets removed, so a picture without actions can still be
        // left.
        EXPECT_NE(Child(window, "close_button"), nullptr);
    }
}

TEST_F(FullScreenImage, SaveAsksFirstAndOtherActionsSaveNothing)
{
    CFullScreenImageWindow& save = Open("concept_1", CFullScreenImageWindow::kSaveImage);
    save.OnEvent("pressed", Child(save, "save_button"));
    auto* question = dynamic_cast<CGenericDialog*>(save.GetModalWindow().Get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetButtons(), CGenericDialog::kYesNo);
    EXPECT_EQ(question->GetTitleLabel()->GetText().GetText(), Text(2285));
    EXPECT_TRUE(DocumentNames().empty()) << "nothing is saved before the yes";
    // The yes goes to the question, not to the picture window, and leads from there to the save.
    // The file's name comes from the picture's entry in the concept-art data, not from
    // "concept_1".
    question->OnEvent("pressed", question->GetButton("yes_button"));
    EXPECT_EQ(DocumentNames(), std::vector<std::string>{"Elderwyn - The Miller.jpg"});

    // Action 4 shows the button, but pressing it asks nothing. The one file counted below is the
    // copy from the first half of the test.
    CFullScreenImageWindow& plain = Open("concept_2", 4);
    plain.OnEvent("pressed", Child(plain, "save_button"));
    EXPECT_EQ(plain.GetModalWindow().Get(), nullptr);
    EXPECT_EQ(DocumentNames().size(), 1u);
}

TEST_F(FullScreenImage, EverySaveGetsANewNameAndKeepsTheOldCopies)
{
    CFullScreenImageWindow& window = Open("concept_1", CFullScreenImageWindow::kSaveImage);
    const std::string source = ReadBytes(m_Data.Path() / "textures" / "extras" / "concept_1.jpg");
    ASSERT_FALSE(source.empty());
    // One window saves three times, so showing a result must leave it able to save again. The
    // first copy takes the plain name, the next two take (1) and (2).
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(SaveAndResult(window), Text(758)) << i;
        EXPECT_TRUE(window.HasSaveSucceeded());
    }
    // This is sorted order, not the order of saving: a space sorts before a dot, so the numbered
    // names come ahead of the plain one.
    const std::vector<std::string> expected = {"Elderwyn - The Miller (1).jpg", "Elderwyn - The Miller (2).jpg",
                                               "Elderwyn - The Miller.jpg"};
    EXPECT_EQ(DocumentNames(), expected);
    for (const std::string& name : expected)
        EXPECT_EQ(ReadBytes(Documents() / name), source) << name;
}

TEST_F(FullScreenImage, APlainNameThatIsAFolderFailsAndLeavesTheFolder)
{
    // The folder takes the plain name this picture would be saved under. The save fails instead of
    // moving on to "(1)", so the folder remains the single entry in Documents.
    std::filesystem::create_directory(Documents() / "Elderwyn - The Owl.jpg");
    CFullScreenImageWindow& window = Open("concept_2", CFullScreenImageWindow::kSaveImage);
    EXPECT_EQ(SaveAndResult(window), Text(2570));
    EXPECT_FALSE(window.HasSaveSucceeded());
    EXPECT_TRUE(std::filesystem::is_empty(Documents() / "Elderwyn - The Owl.jpg"));
    EXPECT_EQ(DocumentNames().size(), 1u);
}

TEST_F(FullScreenImage, EntriesThatCannotBeSavedSafelyShowTheFailureAndWriteNothing)
{
    // Each row is the entry of "picture" in the concept-art file.
    struct Case
    {
        const char* what;
        std::string entry;
    };
    // Each row spoils one part, be it the name, the extension or the source, and keeps the others
    // usable. A failure can then be put down to that part alone.
    const Case cases[] = {
        {"no extension", R"(path_to_file="textures/extras/concept_1.jpg" save_file_name="x")"},
        {"no name", R"(path_to_file="textures/extras/concept_1.jpg" save_file_name="" ext="jpg")"},
        {"no file", R"(save_file_name="x" ext="jpg")"},
        {"a name climbing out", R"(path_to_file="textures/extras/concept_1.jpg" save_file_name="../../escape" ext="jpg")"},
        {"a name with a folder", R"(path_to_file="textures/extras/concept_1.jpg" save_file_name="sub/x" ext="jpg")"},
        {"an absolute name", R"(path_to_file="textures/extras/concept_1.jpg" save_file_name="/tmp/x" ext="jpg")"},
        {"an extension with a folder", R"(path_to_file="textures/extras/concept_1.jpg" save_file_name="x" ext="jpg/../../y")"},
        {"a drive-like name", R"(path_to_file="textures/extras/concept_1.jpg" save_file_name="C:x" ext="jpg")"},
        {"a source outside the data", R"(path_to_file="../outside.jpg" save_file_name="x" ext="jpg")"},
        {"an absolute source", R"(path_to_file="/etc/hostname" save_file_name="x" ext="jpg")"},
        {"a source that does not exist", R"(path_to_file="textures/extras/none.jpg" save_file_name="x" ext="jpg")"},
    };
    // The file outside the data really exists. Without it that row would fail merely because there
    // was nothing to read, and would say nothing about where the path leads.
    m_Data.Write("../outside.jpg", "outside");
    for (const Case& c : cases)
    {
        // The file is rewritten before each window opens. The entry is found by its sourse_id,
        // which has to equal the picture name given to Open.
        m_Data.Write("properties/extras/concept_art.xml",
                     Xml("<concept_art><image sourse_id=\"picture\" " + c.entry + "/></concept_art>"));
        CFullScreenImageWindow& window = Open("picture", CFullScreenImageWindow::kSaveImage);
        EXPECT_EQ(SaveAndResult(window), Text(2570)) << c.what;
        EXPECT_TRUE(DocumentNames().empty()) << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(m_Home.Path() / "escape.jpg"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/x.jpg"));

    // A picture the file does not know is not saved either.
    CFullScreenImageWindow& unknown = Open("concept_9", CFullScreenImageWindow::kSaveImage);
    // The file can be read here but holds just the last row's "picture", so the search fails and
    // the failure dialog is shown.
    EXPECT_EQ(SaveAndResult(unknown), Text(2570));
    // Without the file it stops, with no result to show.
    std::filesystem::remove(m_Data.Path() / "properties/extras/concept_art.xml");
    CFullScreenImageWindow& broken = Open("picture", CFullScreenImageWindow::kSaveImage);
    // SaveAndResult does not fit here, because it expects a pending result and this save ends
    // without one.
    CFullScreenImageWindow::SaveImage(&broken);
    EXPECT_FALSE(broken.IsSaveResultPending());
    EXPECT_TRUE(DocumentNames().empty());
}

TEST(FreeSaveName, NumbersFollowThePlainNameAndStopAtTheBuffer)
{
    mw::test::CTempDir dir;
    const std::u16string folder = mw::core::Utf8ToWide(dir.Path().string());
    // The name is worked out anew from the folder's contents on each call. Asking does not create
    // the file, so the caller has to write it before the name counts as taken.
    auto name = [&] { return mw::core::WideToUtf8(FindFreeSaveName(folder, u"Art", u"png")); };
    EXPECT_EQ(name(), dir.Path().string() + "/Art.png");
    dir.Write("Art.png", "0");
    dir.Write("Art (1).png", "1");
    // The plain name and (1) both exist, so the count goes on to (2).
    EXPECT_EQ(name(), dir.Path().string() + "/Art (2).png");
    // A gap is filled first.
    dir.Write("Art (3).png", "3");
    // The count goes up from the plain name and stops at the first free one, so (3) being taken
    // does not matter while (2) is free.
    EXPECT_EQ(name(), dir.Path().string() + "/Art (2).png");
    // Names from data are checked here too, and a path past the buffer is refused.
    EXPECT_TRUE(FindFreeSaveName(folder, u"../Art", u"png").empty());
    EXPECT_TRUE(FindFreeSaveName(folder, u"Art", u"p/ng").empty());
    // The folder and name alone pass 300 characters. The answer is an empty string rather than a
    // shortened path, which could name a different file.
    EXPECT_TRUE(FindFreeSaveName(folder + u"/" + std::u16string(200, u'f'), std::u16string(100, u'a'), u"png").empty());
}

// A stand-in for the desktop's settings tool on PATH: it writes its
// arguments, one a line, beside itself.
class CFakeSettingsTool
{
public:
    // PATH is replaced as a whole, not extended, so the desktop's own tool cannot be found by name
    // while this object lives.
    CFakeSettingsTool() : m_PathBefore(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        // The script cuts its own path at the last slash to find its folder: /dir/gsettings gives
        // /dir/args.txt. Its shell is named by full path because PATH holds nothing but this
        // folder.
        const auto tool = m_Dir.Write("gsettings", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/args.txt\"\n");
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        setenv("PATH", m_Dir.Path().c_str(), 1);
    }
    // Restoring in the destructor covers a test that leaves early through a failed assertion;
    // later tests in the process would otherwise inherit the changed PATH.
    ~CFakeSettingsTool() { setenv("PATH", m_PathBefore.c_str(), 1); }
    void Remove() const { std::filesystem::remove(m_Dir.Path() / "gsettings"); }
    // The arguments file stays once written, so a single check can tell whether the tool has run
    // at some point since it was made.
    bool Ran() const { return std::filesystem::exists(m_Dir.Path() / "args.txt"); }
    // The value to set comes last on the command line, so the last line is the one of interest. A
    // tool that has not run gives an empty string.
    std::string LastArgument() const
    {
        std::ifstream in(m_Dir.Path() / "args.txt");
        std::string line, last;
        while (std::getline(in, line))
            last = line;
        return last;
    }

private:
    mw::test::CTempDir m_Dir;
    std::string m_PathBefore;
};

TEST_F(FullScreenImage, TheWallpaperIsTheDataFileHandedToTheDesktop)
{
    CFakeSettingsTool tool;
    CFullScreenImageWindow& window = Open("wallpaper_2", CFullScreenImageWindow::kSetWallpaper);
    window.OnEvent("pressed", Child(window, "save_button"));
    // The file is looked for right after the press, so the window must have waited for the tool to
    // finish.
    ASSERT_TRUE(tool.Ran());
    const std::string file = std::filesystem::canonical(m_Data.Path() / "textures/extras/wallpaper_2.jpg").string();
    EXPECT_EQ(tool.LastArgument(), "'file://" + file + "'");
    EXPECT_EQ(window.GetModalWindow().Get(), nullptr) << "no dialog for the wallpaper";
}

TEST_F(FullScreenImage, AWallpaperThatCannotBeSetIsReportedAndNothingIsRun)
{
    struct Case
    {
        const char* what;
        std::string entries;
    };
    const Case cases[] = {
        {"no entry for the picture", R"(<wallpaper sourse_id="other" path_to_file="textures/extras/wallpaper_1.jpg"/>)"},
        {"an empty path would clear the wallpaper", R"(<wallpaper sourse_id="picture" path_to_file=""/>)"},
        {"a path outside the data", R"(<wallpaper sourse_id="picture" path_to_file="../../../etc/hostname"/>)"},
        {"an absolute path", R"(<wallpaper sourse_id="picture" path_to_file="/etc/hostname"/>)"},
        {"a file that does not exist", R"(<wallpaper sourse_id="picture" path_to_file="textures/none.jpg"/>)"},
    };
    CFakeSettingsTool tool;
    for (const Case& c : cases)
    {
        m_Data.Write("properties/extras/wallpapers.xml", Xml("<wallpapers>" + c.entries + "</wallpapers>"));
        CFullScreenImageWindow& window = Open("picture", CFullScreenImageWindow::kSetWallpaper);
        EXPECT_FALSE(window.SetWallpaper()) << c.what;
        // A false result could also come from a tool that ran and failed. This check shows that
        // the entry was refused before the tool was started.
        EXPECT_FALSE(tool.Ran()) << c.what;
    }
    // Without the desktop's tool the wallpaper is not set, and says so.
    tool.Remove();
    m_Data.Write("properties/extras/wallpapers.xml",
                 Xml(R"(<wallpapers><wallpaper sourse_id="picture" path_to_file="textures/extras/wallpaper_1.jpg"/></wallpapers>)"));
    EXPECT_FALSE(Open("picture", CFullScreenImageWindow::kSetWallpaper).SetWallpaper());
}

} // namespace
} // namespace game::test
