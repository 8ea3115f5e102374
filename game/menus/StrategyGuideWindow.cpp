/*
 * Presents the strategy guide as a book of two-page spreads. While the window loads, LoadGuide
 * reads the guide document and breaks each chapter into pages by measuring the real screen
 * widgets. Pages are numbered from 0 through all chapters, and each chapter has an even number of
 * them, so the shown page is the left one of a spread and the buttons move by 2. Every move goes
 * through ShowPage, which stores the page, fills both sides and writes the page to the saves;
 * SelectChapter only marks the tabs.
 */
#include "game/menus/StrategyGuideWindow.h"

#include <algorithm>
#include <string>

#include "app/Application.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "core/TextHelpers.h"
#include "game/menus/GuideSaves.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/NoFullScreenImageWindow.h"
#include "game/menus/WidgetLookups.h"
#include "game/menus/StrategyScreenWidget.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/AttributeReaders.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/Renderer.h"
#include "gui/GUIManager.h"
#include "gui/LabelWidget.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
constexpr uint32_t kKeyS = 'S';
// Labels and screens are hidden and disabled together.
constexpr uint32_t kHiddenAndDisabled = mw::gui::kFlagHidden | mw::gui::kFlagDisabled;

// Set by the last guide window loaded, for every guide of the process.
bool g_DebugDraw = false;

// The numbered child "<prefix><n>" anywhere below the parent.
template <class T>
T* FindNumbered(const mw::gui::CBaseWidget& parent, const char* prefix, int n)
{
    // The joined name is a temporary that lasts until the end of this statement, long enough for
    // the lookup.
    return LoadWidgetOfKind<T>(parent, JoinName(prefix, n).c_str());
}

// The page's screen "screen<n>".
CStrategyScreenWidget* FindScreen(const mw::gui::CBaseWidget& page, int n)
{
    return LoadStrategyScreenWidget(page, JoinName("screen", n).c_str());
}

// A header's height as it counts in the layout: 0 while it is left out.
int32_t HeaderHeight(const mw::gui::CLabelWidget* header)
{
    return header ? int32_t(header->GetSize().height) : 0;
}

// The decimal number after "chap" in the id, or 0.
int32_t ChapterNumberOf(const std::string& id)
{
    // "button_chap12" gives 12 and "link_chap3" gives 3, so tabs and contents links share this. An
    // id without digits after "chap" gives 0, which is no chapter. Reading stops once the number
    // reaches 100000, so it can't overflow.
    const size_t at = id.find("chap");
    if (at == std::string::npos)
        return 0;
    int32_t n = 0;
    for (size_t i = at + 4; i < id.size() && id[i] >= '0' && id[i] <= '9' && n < 100000; ++i)
        n = n * 10 + (id[i] - '0');
    return n;
}

bool DeveloperKeysOn()
{
    const mw::core::CApplication* application = mw::core::GetApplication();
    return application && application->m_DebugLevel >= 1;
}

} // namespace

// The page belongs to the caller: the window keeps its address and writes every page turn there,
// so the variable must outlive the window. Everything after the template load relies on the
// chapters that LoadGuide has built by then.
CStrategyGuideWindow::CStrategyGuideWindow(int32_t openChapters, int32_t& page, bool showNewest) : m_Page(&page)
{
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), "strategy_guide_window", kChannel);
    m_OpenChapters = std::max(openChapters, kAlwaysOpenChapters);
    EnableChapters(m_OpenChapters);
    m_AccessibleEnd = 0;
    if (!m_Chapters.empty())
    {
        // Takes the last open chapter, or the last one there is when more are open than exist: 8
        // chapters with 3 open give index 2. m_AccessibleEnd is one past its last page, so a
        // chapter of 4 pages starting at 10 gives 14.
        const SChapter& last = m_Chapters[size_t(std::min<int32_t>(int32_t(m_Chapters.size()), m_OpenChapters) - 1)];
        m_AccessibleEnd = last.firstPage + int32_t(last.pages.size());
    }
    m_CurrentChapter = 0;
    if (showNewest && !m_Chapters.empty())
        *m_Page = m_Chapters.back().firstPage;
    // Marks the contents first and replaces that when the page lies in a chapter. ShowPage can't
    // be left to do it: it marks a tab only when the chapter changes, and a page in the first
    // chapter is no change from the 0 set above.
    SelectChapter(-1);
    if (const int32_t k = ChapterOfPage(*m_Page))
        SelectChapter(k);
    ShowPage(*m_Page);
}

void CStrategyGuideWindow::LoadFromXml(const mw::core::CSettingsGroup& element,
                                       const mw::core::CSettingsGroup& templates)
{
    // The base class loads the children that are looked up below.
    mw::gui::CWindow::LoadFromXml(element, templates);
    g_DebugDraw = element.GetValue(mw::core::CFixedString88("debug_draw")) == "true";
    m_Spacer = 0;
    ReadNumberOrZero(element, "spaser_x", m_Spacer, "gui.xml");
    m_LeftPage = LoadWidgetOfKind<mw::gui::CWidget>(*this, "left_page");
    m_RightPage = LoadWidgetOfKind<mw::gui::CWidget>(*this, "right_page");
    m_Contents = LoadWidgetOfKind<mw::gui::CWidget>(*this, "contents");
    m_LeftNumber = LoadWidgetOfKind<mw::gui::CLabelWidget>(*this, "left_num");
    m_RightNumber = LoadWidgetOfKind<mw::gui::CLabelWidget>(*this, "right_num");
    // Comes last because it measures with the spacer and both page widgets.
    LoadGuide();
}

// With 3 chapters open, tabs and links from 4 on are disabled. This does not move m_AccessibleEnd,
// which limits the next button, so both callers set that as well.
void CStrategyGuideWindow::EnableChapters(int32_t open)
{
    for (int32_t n = 1; n <= int32_t(m_Chapters.size()); ++n)
    {
        SetButtonDisabled(FindNumbered<mw::gui::CWidget>(*this, "button_chap", n), n > open);
        SetButtonDisabled(FindNumbered<mw::gui::CWidget>(*this, "link_chap", n), n > open);
    }
}

// The result counts from 1 like the widget names, which leaves 0 for a page in no chapter. The
// range is half open: 4 pages from 10 are 10 to 13.
int32_t CStrategyGuideWindow::ChapterOfPage(int32_t p) const
{
    for (size_t k = 0; k < m_Chapters.size(); ++k)
        if (p >= m_Chapters[k].firstPage && p < m_Chapters[k].firstPage + int32_t(m_Chapters[k].pages.size()))
            return int32_t(k) + 1;
    return 0;
}

// Lays the items out on the page widgets as a trial and records which fit together. The widgets
// keep the last trial's content, and FillPage sets it anew before showing a page.
void CStrategyGuideWindow::LoadGuide()
{
    m_Chapters.clear();
    mw::core::CSettings document;
    // A guide that can't be loaded leaves no chapters; the other methods test for that before they
    // use one.
    if (!document.LoadXml(kGuidePath))
        return;
    const mw::core::CFixedString88 chapterName("chapter");
    const mw::core::CFixedString88 dataName("data");
    const mw::core::CFixedString88 imageKey("image_id");
    auto* header = m_LeftPage ? LoadWidgetOfKind<mw::gui::CLabelWidget>(*m_LeftPage, "header") : nullptr;
    int32_t pagesSoFar = 0;
    for (const mw::core::CSettingsGroup* element = document.FindChild(chapterName); element;
         element = element->NextSibling())
    {
        SChapter chapter;
        chapter.firstPage = pagesSoFar;
        ReadNumberOrZero(*element, "sre_header", chapter.header, kGuidePath);
        int32_t y = m_Spacer;
        if (header)
        {
            // The title is set just to learn its height, which takes room from the first page of
            // the chapter only.
            header->SetText(mw::core::CStringTable::GetInstance().GetString(chapter.header));
            y += int32_t(header->GetY()) + HeaderHeight(header);
        }
        // Each chapter starts on the left page, which holds because the previous one was filled up
        // to an even number.
        mw::gui::CWidget* measuring = m_LeftPage;
        bool overflow = false;
        int slot = 0;
        chapter.pages.emplace_back();
        // A chapter without items is one empty spread.
        const mw::core::CSettingsGroup* itemElement = element->FindChild(dataName);
        // The loop moves to the next item only once the current one has been placed, so an item
        // that doesn't fit is read and measured a second time on a fresh page.
        while (itemElement)
        {
            SItem item;
            ReadNumberOrZero(*itemElement, "text_id", item.textId, kGuidePath);
            item.imageName = mw::core::CFixedString88(std::string_view(itemElement->GetValue(imageKey)));
            // A new page starts when the last item ran over the edge or all slots are used. It is
            // measured on the opposite page widget, from the top and without a title.
            if (overflow || slot == kItemsPerPage)
            {
                chapter.pages.emplace_back();
                y = 0;
                measuring = measuring == m_LeftPage ? m_RightPage : m_LeftPage;
                slot = 0;
            }
            auto* screen = measuring ? FindScreen(*measuring, slot + 1) : nullptr;
            int32_t screenHeight = 0;
            if (screen)
            {
                // The content has to be set before the size is read, since the height depends on
                // it.
                screen->SetContent(item.imageName, item.textId);
                screenHeight = int32_t(screen->GetSize().height);
            }
            y += screenHeight;
            // The spacer is added after the test, so the gap below the last item may hang over the
            // edge. With a page 500 high and a spacer of 10, a first item of 300 ends at 300 and
            // the next starts at 310; another 300 would end at 610, so it moves on.
            overflow = measuring && float(y) > measuring->GetSize().height;
            y += m_Spacer;
            // Only an item that isn't the first of its page is put off. One taller than a whole
            // page is accepted in slot 0, or it would be retried for ever; the overflow flag stays
            // set, so the item after it gets a new page.
            if (overflow && slot != 0)
            {
                // Tried again at the top of the next page.
                ++slot;
                continue;
            }
            chapter.pages.back().push_back(item);
            ++slot;
            itemElement = itemElement->NextSibling();
        }
        // An odd count gets a blank page, so the next chapter starts on the left: 3 pages become
        // 4.
        if (chapter.pages.size() % 2 != 0)
            chapter.pages.emplace_back();
        // Counted before the move below, which leaves the chapter's page list in an unspecified
        // state.
        pagesSoFar += int32_t(chapter.pages.size());
        m_Chapters.push_back(std::move(chapter));
    }
}

// Shows the spread whose left page is p, or the contents, and passes the new page on to the
// caller's variable and the saves. Code that changes the page should come through here to keep
// them in step.
void CStrategyGuideWindow::ShowPage(int32_t p)
{
    auto* prev = LoadWidgetOfKind<mw::gui::CWidget>(*this, "prev_button");
    auto* next = LoadWidgetOfKind<mw::gui::CWidget>(*this, "next_button");
    if (p == kContentsPage)
    {
        SetWidgetFlags(m_LeftPage, kHiddenAndDisabled, true);
        SetWidgetFlags(m_RightPage, kHiddenAndDisabled, true);
        SetWidgetFlags(m_Contents, kHiddenAndDisabled, false);
        SetButtonDisabled(prev, true);
    }
    else
    {
        SetWidgetFlags(m_LeftPage, kHiddenAndDisabled, false);
        SetWidgetFlags(m_RightPage, kHiddenAndDisabled, false);
        SetWidgetFlags(m_Contents, kHiddenAndDisabled, true);
        SetButtonDisabled(prev, false);
    }
    *m_Page = p;
    if (p >= 0)
    {
        // Off from the last open spread on: with an end of 14, page 12 shows 12 and 13 and
        // disables the button, while page 10 leaves it on.
        SetButtonDisabled(next, p >= m_AccessibleEnd - 2);
        if (!m_Chapters.empty())
        {
            const int32_t before = m_CurrentChapter;
            const int32_t last = int32_t(m_Chapters.size()) - 1;
            // Walks from the current chapter to the one holding p, forwards or backwards. The
            // chapters' pages follow one another without gaps, and the bounds stop the walk at the
            // first and last chapter.
            while (m_CurrentChapter < last && p >= m_Chapters[size_t(m_CurrentChapter)].firstPage +
                                                       int32_t(m_Chapters[size_t(m_CurrentChapter)].pages.size()))
                ++m_CurrentChapter;
            while (m_CurrentChapter > 0 && p < m_Chapters[size_t(m_CurrentChapter)].firstPage)
                --m_CurrentChapter;
            // The tabs are updated only on a change of chapter, so jumps made from OnEvent mark
            // their tab themselves.
            if (m_CurrentChapter != before)
                SelectChapter(m_CurrentChapter + 1);
            const SChapter& chapter = m_Chapters[size_t(m_CurrentChapter)];
            const int32_t local = p - chapter.firstPage;
            // Gives null for an index outside the chapter, which FillPage shows as a page without
            // screens.
            auto pageAt = [&chapter](int32_t index) -> const Page* {
                return index >= 0 && index < int32_t(chapter.pages.size()) ? &chapter.pages[size_t(index)] : nullptr;
            };
            // The title stands only on the left page of a chapter's first spread; -1 means none.
            FillPage(m_LeftPage, pageAt(local), local == 0 ? chapter.header : -1);
            FillPage(m_RightPage, pageAt(local + 1), -1);
        }
        else
        {
            FillPage(m_LeftPage, nullptr, -1);
            FillPage(m_RightPage, nullptr, -1);
        }
    }
    // The printed numbers run ahead of the index: page 0 shows as 3 on the left and 4 on the
    // right.
    if (m_LeftNumber)
        m_LeftNumber->SetText(mw::core::AnsiToWide(std::to_string(p + 3)));
    if (m_RightNumber)
        m_RightNumber->SetText(mw::core::AnsiToWide(std::to_string(p + 4)));
    // Reads the page through m_Page, so it has to follow the assignment above.
    StorePageInSaves();
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print(kChannel, 1, "strategy guide page %d", int(p));
    log.Flush();
}

// Places the page's items one below the other at their real heights. Without a title, a spacer of
// 10 and heights of 200 and 150 put the screens at 0 and 210.
void CStrategyGuideWindow::FillPage(mw::gui::CWidget* pageWidget, const Page* page, int32_t title)
{
    if (!pageWidget)
        return;
    auto* header = LoadWidgetOfKind<mw::gui::CLabelWidget>(*pageWidget, "header");
    int32_t y = 0;
    if (title == -1)
        SetWidgetFlags(header, mw::gui::kFlagHidden, true);
    else if (header)
    {
        // The height of an earlier title is cleared before the new text is set, because the
        // header's height decides where the first screen goes.
        header->SetSize(header->GetWidth(), 0.0f);
        header->UpdateLayout();
        header->SetText(mw::core::CStringTable::GetInstance().GetString(title));
        SetWidgetFlags(header, mw::gui::kFlagHidden, false);
        y = m_Spacer + HeaderHeight(header);
    }
    int k = 1;
    if (page)
        for (; k <= int(page->size()) && k <= kItemsPerPage; ++k)
        {
            auto* screen = FindScreen(*pageWidget, k);
            // A slot missing from the GUI data drops its item and takes no room.
            if (!screen)
                continue;
            const SItem& item = (*page)[size_t(k - 1)];
            screen->SetContent(item.imageName, item.textId);
            screen->SetPosition(screen->GetX(), float(y));
            y += m_Spacer + int32_t(screen->GetSize().height);
            SetWidgetFlags(screen, kHiddenAndDisabled, false);
        }
    // Goes on with the k the first loop stopped at, so just the unused slots are hidden; with a
    // null page that is all of them.
    for (; k <= kItemsPerPage; ++k)
        SetWidgetFlags(FindScreen(*pageWidget, k), kHiddenAndDisabled, true);
}

// Chapters count from 1 and -1 stands for the contents. Each tab is set on or off, so the previous
// mark needs no separate clearing.
void CStrategyGuideWindow::SelectChapter(int32_t n)
{
    SetButtonSelected(LoadWidgetOfKind<mw::gui::CWidget>(*this, "button_contents"), n == -1);
    for (int32_t k = 1; k <= int32_t(m_Chapters.size()); ++k)
        SetButtonSelected(FindNumbered<mw::gui::CWidget>(*this, "button_chap", k), k == n);
}

void CStrategyGuideWindow::StorePageInSaves()
{
    CProfileManager* profiles = CProfileManager::GetInstance();
    // Without a current profile there are no saves to write to, and the page stays with the
    // caller's variable alone.
    if (!profiles || !profiles->GetCurrentProfile())
        return;
    StoreGuidePageInSaves(*profiles, *profiles->GetCurrentProfile(), *m_Page);
}

void CStrategyGuideWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    if (name == "select_image")
    {
        // The sender has to be a guide screen, as the picture to open comes from it; other senders
        // are ignored.
        if (const auto* screen = dynamic_cast<const CStrategyScreenWidget*>(sender))
            OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(
                new CNoFullScreenImageWindow(screen->GetImageName())));
        return;
    }
    if (name != "pressed")
        return;
    const std::string id = mw::gui::WidgetName(sender);
    if (id == "close_button")
        AddFlags(mw::gui::kFlagClosing);
    else if (id == "prev_button")
        ShowPage(*m_Page - 2);
    else if (id == "next_button")
        ShowPage(*m_Page + 2);
    else if (id == "button_contents")
    {
        ShowPage(kContentsPage);
        SelectChapter(-1);
    }
    else if (id.find("chap") != std::string::npos)
    {
        const int32_t n = ChapterNumberOf(id);
        // Keeps the index below within the chapters, also for an id that gave 0.
        if (n < 1 || n > int32_t(m_Chapters.size()))
            return;
        // Set before ShowPage, whose walk then finds the chapter in place and leaves the tabs
        // alone. The call to SelectChapter afterwards is therefore needed, as when returning from
        // the contents to the chapter last shown.
        m_CurrentChapter = n - 1;
        ShowPage(m_Chapters[size_t(n - 1)].firstPage);
        SelectChapter(n);
    }
}

// Ctrl+S opens every chapter when the application's debug level is 1 or more. The modifiers must
// equal Ctrl exactly, so Ctrl with Shift is not taken; false means the key was not handled here.
bool CStrategyGuideWindow::OnKeyDown(uint32_t key, uint32_t, uint32_t, int)
{
    const mw::gui::CGUIManager* gui = mw::gui::GetGUIManager();
    if (!DeveloperKeysOn() || !gui || gui->GetModifiers() != mw::gui::kModCtrl || key != kKeyS)
        return false;
    EnableChapters(int32_t(m_Chapters.size()));
    // Moves the paging limit along with the buttons, or the next button would still stop at the
    // formerly open chapters.
    if (!m_Chapters.empty())
        m_AccessibleEnd = m_Chapters.back().firstPage + int32_t(m_Chapters.back().pages.size());
    return true;
}

void CStrategyGuideWindow::OnOpen()
{
    mw::gui::CWindow::OnOpen();
    // A guide opened straight on the game window is placed differently from one opened on another
    // window.
    if (m_Parent && m_Parent == CGameWindow::GetInstance())
        CenterWindow(this);
    else
        CenterWindowUnscaled(this);
    AlignWindowGroups(this);
    // A modal child already open is opened anew once this window has its place.
    if (m_ModalChild)
        m_ModalChild->OnOpen();
    mw::gui::LogWidgetLayout(*this, kChannel);
}

void CStrategyGuideWindow::Render(mw::graphics::CRenderer& renderer)
{
    mw::gui::CWindow::Render(renderer);
    // The outlines are a layout aid: they need "debug_draw" in the GUI data and are left out while
    // a modal child is open.
    if (!g_DebugDraw || m_ModalChild)
        return;
    for (mw::gui::CWidget* page : {m_LeftPage, m_RightPage})
    {
        if (!page)
            continue;
        const mw::gui::CSizeF size = page->GetSize();
        renderer.DrawRect({page->GetX(), page->GetY(), size.width, size.height},
                          mw::graphics::CColor{255, 0, 0, 255});
        for (int k = 1; k <= kItemsPerPage; ++k)
        {
            const auto* screen = FindScreen(*page, k);
            if (!screen || screen->HasFlags(mw::gui::kFlagHidden))
                continue;
            const mw::gui::CSizeF box = screen->GetSize();
            // A screen's position is relative to its page, so the page's is added: a screen at 20
            // on a page at 400 is outlined at 420.
            renderer.DrawRect({page->GetX() + screen->GetX(), page->GetY() + screen->GetY(), box.width, box.height},
                              mw::graphics::CColor{0, 255, 0, 255});
        }
    }
}

} // namespace game
