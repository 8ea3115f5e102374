// The menus' property files, made up: the input's first byte picks the file
// from the table below, the rest is the file's text.
//
// Whatever the bytes, nothing throws or crashes, and what a reader keeps is
// well formed: the strategy guide's chapters start on left pages one after
// another with an even count of pages of at most five screens each, every
// page of the book can be shown, and the main game's level list holds ids
// that fit their fixed strings.
//
// Input: byte 0 the row (mod the table's size), then per row:
// - strategy guide: a byte for the pages' height and one for the gap
//   between screens, then "properties/strategy_guide.xml";
// - game structure: "properties/game_struct.xml";
// - extras' books: "properties/extras/books.xml";
// - extras' concept art: "properties/extras/concept_art.xml", saved into
//   a Documents folder of the target's own;
// - main menu's ambience: "properties/main_menu_sounds.xml".

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "core/Log.h"
#include "core/Settings.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "fuzz/support/DataFolder.h"
#include "game/menus/ArtWidget.h"
#include "game/menus/BookWindow.h"
#include "game/menus/FullScreenImageWindow.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/StrategyGuideWindow.h"
#include "game/menus/GameWidgets.h"
#include "game/shell/GameWindow.h"
#include "gui/WidgetFactory.h"
#include "sound/AudioManager.h"

namespace
{

using game::fuzz::Check;

void RegisterKinds()
{
    static const bool registered = [] {
        mw::gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
        game::RegisterGameWidgets();
        return true;
    }();
    (void)registered;
}

// A page widget of the given height with its title and five screens.
std::string PageXml(const char* id, int height)
{
    std::string xml = std::string("<group_widget id=\"") + id + "\" width=\"600\" height=\"" +
                      std::to_string(height) + "\"><label_widget id=\"header\" width=\"600\" height=\"20\"/>";
    for (int k = 1; k <= 5; ++k)
        xml += "<strategy_screen_widget id=\"screen" + std::to_string(k) +
               "\" abs_pos=\"true\" orient=\"vertical\"><image_widget id=\"image\"/>"
               "<label_widget id=\"text\" width=\"600\"/></strategy_screen_widget>";
    return xml + "</group_widget>";
}

void FuzzGuide(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    RegisterKinds();
    const std::string gui = "<?xml version=\"1.0\"?><GUI><window id=\"strategy_guide_window\" debug_draw=\"true\" spaser_x=\"" +
                            std::to_string(data[1] % 64) + "\">" + PageXml("left_page", data[0]) +
                            PageXml("right_page", data[0]) +
                            "<group_widget id=\"contents\"/><label_widget id=\"left_num\"/>"
                            "<label_widget id=\"right_num\"/><button_widget id=\"next_button\"/>"
                            "<button_widget id=\"prev_button\"/></window></GUI><GUITemplates/>";
    mw::core::CSettings root;
    Check(root.LoadXmlFromMemory(gui.data(), gui.size()));
    game::CGameWindow::SetSettingsRoot(&root);
    {
        mw::fuzz::CDataFolder folder(game::CStrategyGuideWindow::kGuidePath, data + 2, size - 2);
        int32_t page = int32_t(data[0]) - 2;
        const auto guide =
            mw::misc::CCountedRef<game::CStrategyGuideWindow>(new game::CStrategyGuideWindow(7, page, data[1] & 1));
        int32_t firstPage = 0;
        for (const auto& chapter : guide->GetChapters())
        {
            Check(chapter.firstPage == firstPage);
            Check(chapter.pages.size() >= 2 && chapter.pages.size() % 2 == 0);
            for (const auto& items : chapter.pages)
                Check(items.size() <= size_t(game::CStrategyGuideWindow::kItemsPerPage));
            firstPage += int32_t(chapter.pages.size());
        }
        Check(guide->GetAccessibleEnd() <= firstPage);
        // Every spread, then every chapter's buttons, whatever the book holds.
        for (int32_t p = game::CStrategyGuideWindow::kContentsPage; p <= firstPage + 2; p += 2)
        {
            guide->ShowPage(p);
            Check(guide->GetPage() == p);
        }
        for (size_t k = 0; k <= guide->GetChapters().size() + 1; ++k)
            guide->SelectChapter(int32_t(k));
    }
    game::CGameWindow::SetSettingsRoot(nullptr);
}

void FuzzGameStruct(const uint8_t* data, size_t size)
{
    static mw::sound::CAudioManager audio(false);
    mw::fuzz::CDataFolder folder(game::CMainMenuWindow::kLevelsPath, data, size);
    const auto menu = mw::misc::CCountedRef<game::CMainMenuWindow>(new game::CMainMenuWindow());
    for (const game::SLevelEntry& level : menu->GetLevels())
    {
        Check(level.levelId.Length() < level.levelId.Capacity());
        Check(level.sceneId.Length() < level.sceneId.Capacity());
    }
}

// Every book the file could name: its pages, and a book window turned to
// its last page and back, one press at a time.
void FuzzBooks(const uint8_t* data, size_t size)
{
    RegisterKinds();
    mw::fuzz::CDataFolder folder(game::CArtWidget::kBooksPath, data, size);
    for (const char* id : {"book_1", "book_2", "", "book"})
    {
        const std::vector<std::string> pages = game::CArtWidget::LoadBookPages(id);
        game::CBookWindow book(pages);
        Check(book.GetPageCount() == int(pages.size()));
        const mw::graphics::RectF right = book.GetRightArea();
        for (size_t k = 0; k <= pages.size(); ++k)
            book.OnMouseDown({int(right.X + right.Width / 2), int(right.Y + right.Height / 2)}, 0, 0, 0);
        Check(book.GetCurrentPage() == 0 || book.GetCurrentPage() < book.GetPageCount());
    }
}

// Saves of the made-up entries land directly inside the Documents folder
// as new regular files, or nowhere.
void FuzzConceptArt(const uint8_t* data, size_t size)
{
    static const std::filesystem::path home = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("mw-fuzz-documents-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path / "config");
        std::ofstream(path / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << (path / "docs").string()
                                                          << "\"\n";
        setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
        return path;
    }();
    RegisterKinds();
    std::filesystem::remove_all(home / "docs");
    std::filesystem::create_directories(home / "docs");
    mw::fuzz::CDataFolder folder(game::CFullScreenImageWindow::kConceptArtPath, data, size);
    for (const char* picture : {"concept_1", "picture", ""})
    {
        game::CFullScreenImageWindow window(nullptr, picture, game::CFullScreenImageWindow::kSaveImage);
        const std::u16string saved = window.SavePicture();
        Check(saved.empty() || window.HasSaveSucceeded());
    }
    for (const auto& entry : std::filesystem::directory_iterator(home / "docs"))
        Check(entry.is_regular_file());
    // Nothing beside the folder.
    for (const auto& entry : std::filesystem::directory_iterator(home))
        Check(entry.path().filename() == "docs" || entry.path().filename() == "config");
}

// The ambience's entries: every drawn delay lies in the entry's range, or is
// its minimum when the range is empty or reversed, whatever the numbers.
void FuzzMenuSounds(const uint8_t* data, size_t size)
{
    mw::fuzz::CDataFolder folder(game::CMainMenuWindow::kSoundsPath, data, size);
    for (const game::SMenuSound& sound : game::CMainMenuWindow::ReadMenuSounds(game::CMainMenuWindow::kSoundsPath))
    {
        Check(sound.id.Length() < sound.id.Capacity());
        for (int32_t random : {0, 1, 0x7fff, INT32_MAX})
        {
            const int32_t delay = game::CMainMenuWindow::NextDelay(sound, random);
            if (sound.maxDelay <= sound.minDelay)
                Check(delay == sound.minDelay);
            else
                Check(delay >= sound.minDelay && delay < sound.maxDelay);
        }
    }
}

using Row = void (*)(const uint8_t* data, size_t size);
// New rows go at the end: seeds pick their row by the first byte.
const Row kRows[] = {
    FuzzGuide,
    FuzzGameStruct,
    FuzzBooks,
    FuzzConceptArt,
    FuzzMenuSounds,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::core::SetMessageBoxesSuppressed(true);
    if (size < 1)
        return 0;
    kRows[data[0] % std::size(kRows)](data + 1, size - 1);
    return 0;
}
