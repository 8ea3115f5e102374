#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/FixedString.h"
#include "gui/Window.h"

namespace mw::gui
{
class CLabelWidget;
} // namespace mw::gui

namespace game
{

class CStrategyScreenWidget;

// The strategy guide: an open book of "properties/strategy_guide.xml", a
// contents spread and chapters of pages, two pages a spread and up to five
// screens (a picture and its text) a page, laid out by measuring the
// template's page widgets when the window is built. The first six chapters
// can always be chosen, later ones once the story opened them. Every page
// shown is stored in the opener's page number and in the header of both of
// the current profile's saved games. A press on a picture opens it enlarged.
// Window "strategy_guide_window" of the GUI data.
class CStrategyGuideWindow : public mw::gui::CWindow
{
public:
    static constexpr const char* kGuidePath = "properties/strategy_guide.xml";
    // The page number of the contents spread.
    static constexpr int32_t kContentsPage = -2;
    static constexpr int kItemsPerPage = 5;
    // Chapters that can always be chosen.
    static constexpr int32_t kAlwaysOpenChapters = 6;

    // One screen's content.
    struct SItem
    {
        int32_t textId = 0;
        mw::core::CFixedString88 imageName;
    };
    using Page = std::vector<SItem>;
    struct SChapter
    {
        // Index of the chapter's first page in the whole book; always even.
        int32_t firstPage = 0;
        // String id of the title.
        int32_t header = 0;
        // An even count.
        std::vector<Page> pages;
    };

    // page: the opener's page number (kContentsPage for the contents), read
    // and updated by the guide; it must outlive the window. showNewest opens
    // the last chapter.
    CStrategyGuideWindow(int32_t openChapters, int32_t& page, bool showNewest);

    // The window's keys, "debug_draw" and "spaser_x", the page widgets and
    // the page numbers, then the book.
    void LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates) override;
    // "pressed" from "close_button", "prev_button", "next_button",
    // "button_contents" and the chapter buttons and links; "select_image"
    // from a screen.
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // With the developer keys on, Ctrl+S opens every chapter.
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, int phase) override;
    // The window's open sound and effect, then centred (scaled by itself
    // over the game window, in design units inside the menu) with its page
    // groups kept to the screen's sides.
    void OnOpen() override;
    // The window, then the page and screen outlines when debug drawing is on.
    void Render(mw::graphics::CRenderer& renderer) override;

    // Reads the guide file and paginates it into the chapters.
    void LoadGuide();
    // The spread from page p (kContentsPage: the contents).
    void ShowPage(int32_t p);
    // Fills a page widget with the chapter's page; title -1 hides the header.
    void FillPage(mw::gui::CWidget* pageWidget, const Page* page, int32_t title);
    // Marks "button_contents" selected for -1, else "button_chap<n>".
    void SelectChapter(int32_t n);
    // Writes the page number into both of the current profile's saved games.
    void StorePageInSaves();

    const std::vector<SChapter>& GetChapters() const { return m_Chapters; }
    int32_t GetAccessibleEnd() const { return m_AccessibleEnd; }
    int32_t GetCurrentChapter() const { return m_CurrentChapter; }
    int32_t GetPage() const { return *m_Page; }
    int32_t GetOpenChapters() const { return m_OpenChapters; }

private:
    // Enables the chapter buttons and links up to `open`, disables the rest.
    void EnableChapters(int32_t open);
    // The chapter k (from 1) that holds page p, 0 when none does.
    int32_t ChapterOfPage(int32_t p) const;

    std::vector<SChapter> m_Chapters;
    // The opener's page number; not owned.
    int32_t* m_Page;
    // One past the last page that may be shown.
    int32_t m_AccessibleEnd = 0;
    // Index into m_Chapters.
    int32_t m_CurrentChapter = 0;
    int32_t m_OpenChapters = kAlwaysOpenChapters;
    // Design units between the title and the first screen and between screens.
    int32_t m_Spacer = 0;
    // Children found anywhere below the window, null when the template lacks them.
    mw::gui::CWidget* m_LeftPage = nullptr;
    mw::gui::CWidget* m_RightPage = nullptr;
    mw::gui::CWidget* m_Contents = nullptr;
    mw::gui::CLabelWidget* m_LeftNumber = nullptr;
    mw::gui::CLabelWidget* m_RightNumber = nullptr;
};

} // namespace game
