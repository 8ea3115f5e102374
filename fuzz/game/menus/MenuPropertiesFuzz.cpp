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
// - game structure: "properties/game_struct.xml".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Log.h"
#include "core/Settings.h"
#include "fuzz/game/hud/HudFuzzSupport.h"
#include "fuzz/support/DataFolder.h"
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

using Row = void (*)(const uint8_t* data, size_t size);
// New rows go at the end: seeds pick their row by the first byte.
const Row kRows[] = {
    FuzzGuide,
    FuzzGameStruct,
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
