// The strategy guide on the demo's data and on guides made up for the case:
// the book's pagination (at most five screens a page, chapters of an even
// count of pages starting on a left page, a screen taller than a page alone
// on its page, a chapter without screens), the chapters that can be chosen,
// the turning of the pages, the picture's click, and the page stored in the
// current player's saves: only in saves that can be trusted, never blessing
// a damaged one, and always the way every save is written.

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileHelpers.h"
#include "game/menus/GuideSaves.h"
#include "game/menus/StrategyGuideWindow.h"
#include "game/menus/StrategyScreenWidget.h"
#include "game/shell/SaveFile.h"
#include "game/shell/SaveImage.h"
#include "gui/ButtonWidget.h"
#include "gui/LabelWidget.h"
#include "tests/game/menus/MenuWindowFixture.h"

namespace game::test
{
namespace
{

using Guide = CStrategyGuideWindow;

// A guide file: one string per chapter, each character a screen: 's' a small
// picture, 'T' one taller than a page.
std::string GuideXml(const std::vector<std::string>& chapters)
{
    std::string xml = "<?xml version=\"1.0\"?>\n";
    int text = 2080;
    for (size_t k = 0; k < chapters.size(); ++k)
    {
        xml += "<chapter sre_header=\"" + std::to_string(2075 + k % 3) + "\">";
        for (char c : chapters[k])
            xml += std::string("<data text_id=\"") + std::to_string(text++) + "\" image_id=\"" +
                   (c == 'T' ? "l1_yard" : "gui_window") + "\"/>";
        xml += "</chapter>\n";
    }
    return xml;
}

class StrategyGuide : public MenuWindowTest
{
protected:
    Guide& OpenGuide(int32_t open, bool newest = false)
    {
        return Open(new Guide(open, m_Page, newest));
    }

    static std::string Shown(const Guide& guide, const char* label)
    {
        return Narrow(Child<mw::gui::CLabelWidget>(guide, label)->GetText().GetText());
    }

    static bool Hidden(const Guide& guide, const char* id)
    {
        return Child<mw::gui::CWidget>(guide, id)->HasFlags(mw::gui::kFlagHidden);
    }

    static bool Disabled(const Guide& guide, const char* id)
    {
        const auto* button = Child<mw::gui::CButtonWidget>(guide, id);
        return button && button->IsDisabled();
    }

    // A saved game of the player: a header with the guide page -2 and some
    // section bytes, written with its checksum the way the game writes it.
    std::filesystem::path WriteSave(const CProfile& profile, bool bonus, size_t size = 300)
    {
        char16_t path[CProfileManager::kCheckPathCapacity];
        EXPECT_TRUE(m_Profiles->GetSaveFilePath(&profile, path, CProfileManager::kCheckPathCapacity, bonus));
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(i * 7 + 3);
        if (size >= 12)
        {
            const int32_t fields[3] = {SSaveHeader::kFormatVersion, 4, -2};
            std::memcpy(bytes.data(), fields, sizeof fields);
        }
        EXPECT_TRUE(WriteSaveFile(path, bytes.data(), bytes.size()));
        return std::filesystem::path(Narrow(path));
    }

    static int32_t StoredPage(const std::filesystem::path& save)
    {
        const std::string bytes = mw::test::ReadFileBytes(save);
        int32_t page = 0;
        std::memcpy(&page, bytes.data() + 8, sizeof page);
        return page;
    }

    int32_t m_Page = Guide::kContentsPage;
};

TEST_F(StrategyGuide, PaginatesScreensIntoChaptersOfEvenPageCountsStartingOnLeftPages)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> chapters;
    };
    const Case cases[] = {
        {"the demo's", {}},
        {"many small screens", {"ssssssssssss", "s"}},
        {"a screen taller than a page", {"sTs", "ss"}},
        {"a chapter without screens", {"", "ss"}},
        {"a taller one first", {"Tss"}},
    };
    for (const Case& c : cases)
    {
        if (!c.chapters.empty())
            m_Data.Write("properties/strategy_guide.xml", GuideXml(c.chapters));
        const Guide& guide = OpenGuide(1);
        const auto& chapters = guide.GetChapters();
        ASSERT_EQ(chapters.size(), c.chapters.empty() ? 3u : c.chapters.size()) << c.name;
        int32_t firstPage = 0;
        for (size_t k = 0; k < chapters.size(); ++k)
        {
            EXPECT_EQ(chapters[k].firstPage, firstPage) << c.name << " chapter " << k;
            EXPECT_EQ(chapters[k].pages.size() % 2, 0u) << c.name << " chapter " << k;
            EXPECT_GE(chapters[k].pages.size(), 2u) << c.name << " chapter " << k;
            firstPage += int32_t(chapters[k].pages.size());
            // Every screen once, in the file's order, at most five a page.
            std::vector<std::string> images;
            for (const Guide::Page& page : chapters[k].pages)
            {
                EXPECT_LE(page.size(), 5u) << c.name;
                for (const Guide::SItem& item : page)
                    images.emplace_back(item.imageName.c_str());
            }
            if (c.chapters.empty())
                continue;
            std::vector<std::string> expected;
            for (char ch : c.chapters[k])
                expected.emplace_back(ch == 'T' ? "l1_yard" : "gui_window");
            EXPECT_EQ(images, expected) << c.name << " chapter " << k;
            // A taller screen shares its page with nothing placed after it.
            for (const Guide::Page& page : chapters[k].pages)
                for (size_t i = 0; i + 1 < page.size(); ++i)
                    EXPECT_NE(std::string(page[i].imageName.c_str()), "l1_yard") << c.name;
        }
    }
}

TEST_F(StrategyGuide, WithoutItsFileTheBookHasOnlyTheContents)
{
    std::filesystem::remove(m_Data.Path() / "properties" / "strategy_guide.xml");
    m_Page = 4;
    Guide& guide = OpenGuide(9);
    EXPECT_TRUE(guide.GetChapters().empty());
    EXPECT_EQ(guide.GetAccessibleEnd(), 0);
    Press(guide, "button_chap1");
    EXPECT_EQ(m_Page, 4);
    Press(guide, "button_contents");
    EXPECT_EQ(m_Page, Guide::kContentsPage);
}

TEST_F(StrategyGuide, TheFirstSixChaptersAreAlwaysOpenAndLaterOnesAsTheStoryOpensThem)
{
    m_Data.Write("properties/strategy_guide.xml", GuideXml({"s", "s", "s", "s", "s", "s", "s", "s"}));
    struct Case
    {
        int32_t open;
        int32_t endChapter; // the last chapter that may be shown, from 1
    };
    for (const Case c : {Case{1, 6}, Case{6, 6}, Case{7, 7}, Case{20, 8}})
    {
        const Guide& guide = OpenGuide(c.open);
        const auto& last = guide.GetChapters()[size_t(c.endChapter - 1)];
        EXPECT_EQ(guide.GetAccessibleEnd(), last.firstPage + int32_t(last.pages.size())) << c.open;
    }
    // The demo's three are all open with one unlocked.
    m_Data.Write("properties/strategy_guide.xml", GuideXml({"s", "s", "s"}));
    const Guide& demo = OpenGuide(1);
    for (const char* id : {"button_chap1", "button_chap2", "button_chap3", "link_chap3"})
        EXPECT_FALSE(Disabled(demo, id)) << id;
}

TEST_F(StrategyGuide, TurnsFromTheContentsThroughTheSpreadsAndJumpsToChapters)
{
    Guide& guide = OpenGuide(6);
    ASSERT_EQ(guide.GetChapters().size(), 3u);
    EXPECT_FALSE(Hidden(guide, "contents"));
    EXPECT_TRUE(Hidden(guide, "left_page"));
    EXPECT_TRUE(Disabled(guide, "prev_button"));
    EXPECT_EQ(Shown(guide, "left_num"), "1");
    EXPECT_EQ(Shown(guide, "right_num"), "2");

    Press(guide, "next_button");
    EXPECT_EQ(m_Page, 0);
    EXPECT_TRUE(Hidden(guide, "contents"));
    EXPECT_FALSE(Hidden(guide, "left_page"));
    EXPECT_FALSE(Disabled(guide, "prev_button"));
    EXPECT_EQ(Shown(guide, "left_num"), "3");
    EXPECT_EQ(Shown(guide, "right_num"), "4");
    // The chapter's first page carries its title and its first screens.
    const auto* leftPage = Child<mw::gui::CWidget>(guide, "left_page");
    const auto* header = Child<mw::gui::CLabelWidget>(*leftPage, "header");
    EXPECT_FALSE(header->HasFlags(mw::gui::kFlagHidden));
    EXPECT_EQ(Narrow(header->GetText().GetText()), Text(2075));
    const auto* first = Child<CStrategyScreenWidget>(*leftPage, "screen1");
    EXPECT_EQ(std::string(first->GetImageName().c_str()), "guide_mill_yard");
    EXPECT_FALSE(first->HasFlags(mw::gui::kFlagHidden));
    EXPECT_GT(first->GetY(), header->GetY() + header->GetSize().height);

    Press(guide, "prev_button");
    EXPECT_EQ(m_Page, Guide::kContentsPage);

    // A chapter's link jumps to its first page; the last spread ends the turning.
    const Guide::SChapter& third = guide.GetChapters()[2];
    Press(guide, "link_chap3");
    EXPECT_EQ(m_Page, third.firstPage);
    EXPECT_EQ(guide.GetCurrentChapter(), 2);
    const int32_t lastSpread = guide.GetAccessibleEnd() - 2;
    while (m_Page < lastSpread)
        Press(guide, "next_button");
    EXPECT_EQ(m_Page, lastSpread);
    EXPECT_TRUE(Disabled(guide, "next_button"));
    Press(guide, "button_chap1");
    EXPECT_EQ(m_Page, 0);
    EXPECT_EQ(guide.GetCurrentChapter(), 0);

    Press(guide, "close_button");
    EXPECT_TRUE(guide.HasFlags(mw::gui::kFlagClosing));
}

TEST_F(StrategyGuide, OpensOnTheStoredPageOrOnTheNewestChapter)
{
    m_Page = 2;
    const Guide& stored = OpenGuide(6);
    EXPECT_EQ(m_Page, 2);
    EXPECT_EQ(stored.GetCurrentChapter(), 1);
    const Guide& newest = OpenGuide(6, true);
    EXPECT_EQ(m_Page, newest.GetChapters().back().firstPage);
    EXPECT_EQ(newest.GetCurrentChapter(), 2);
    // A page beyond the book selects the last chapter and shows empty pages.
    m_Page = 400;
    const Guide& beyond = OpenGuide(6);
    EXPECT_EQ(beyond.GetCurrentChapter(), 2);
    const auto* leftPage = Child<mw::gui::CWidget>(beyond, "left_page");
    EXPECT_TRUE(Child<CStrategyScreenWidget>(*leftPage, "screen1")->HasFlags(mw::gui::kFlagHidden));
}

TEST_F(StrategyGuide, APressOnAScreensPictureAsksForItAndOneOnItsTextDoesNot)
{
    Guide& guide = OpenGuide(6);
    Press(guide, "next_button");
    auto* screen = Child<CStrategyScreenWidget>(*Child<mw::gui::CWidget>(guide, "left_page"), "screen1");
    ASSERT_GT(screen->GetImageWidth(), 0);
    ASSERT_GT(screen->GetImageHeight(), 0);
    // The screen reports to its page, which hands the event on up to the guide.
    const mw::gui::CPoint onPicture{screen->GetImageX() + 2, screen->GetImageY() + 2};
    const mw::gui::CPoint onText{screen->GetImageX() + 2, screen->GetImageY() + screen->GetImageHeight() + 4};
    EXPECT_TRUE(screen->OnMouseDown(onPicture, 0, 0, mw::gui::kPhaseHitTest));
    EXPECT_FALSE(screen->OnMouseDown(onText, 0, 0, mw::gui::kPhaseHitTest));
}

TEST_F(StrategyGuide, EveryPageTurnIsStoredInTheTrustedSavesOfTheCurrentPlayerOnly)
{
    CProfile* ada = AddProfile(u"Ada");
    m_Profiles->SetCurrentProfile(ada);
    const std::filesystem::path main = WriteSave(*ada, false);
    const std::filesystem::path bonus = WriteSave(*ada, true);
    const std::string bonusBefore = mw::test::ReadFileBytes(bonus);

    Guide& guide = OpenGuide(6);
    EXPECT_EQ(StoredPage(main), Guide::kContentsPage);
    Press(guide, "next_button");
    Press(guide, "next_button");
    EXPECT_EQ(StoredPage(main), 2);
    EXPECT_EQ(StoredPage(bonus), 2);
    // Every other byte kept, and the checksum vouches for the new bytes.
    std::string bonusAfter = mw::test::ReadFileBytes(bonus);
    ASSERT_EQ(bonusAfter.size(), bonusBefore.size());
    bonusAfter.replace(8, 4, bonusBefore.substr(8, 4));
    EXPECT_EQ(bonusAfter, bonusBefore);
    EXPECT_FALSE(m_Profiles->IsSaveDamaged(ada, false));
    EXPECT_FALSE(m_Profiles->IsSaveDamaged(ada, true));
    EXPECT_FALSE(std::filesystem::exists(main.string() + ".tmp"));
}

TEST_F(StrategyGuide, ASaveShorterThanItsHeaderOrDamagedIsLeftAsItIsAndStaysDamaged)
{
    struct Case
    {
        const char* name;
        size_t size;
        bool damage;
    };
    const Case cases[] = {
        {"shorter than its header", SSaveHeader::kSize - 1, false},
        {"a byte changed after its checksum", 300, true},
        {"its checksum file lost", 300, false},
    };
    for (const Case& c : cases)
    {
        ForgetProfiles();
        CProfile* ada = AddProfile(u"Ada");
        m_Profiles->SetCurrentProfile(ada);
        const std::filesystem::path main = WriteSave(*ada, false, c.size);
        const std::filesystem::path bonus = WriteSave(*ada, true);
        if (c.damage)
        {
            std::string bytes = mw::test::ReadFileBytes(main);
            bytes[100] = char(bytes[100] ^ 0x55);
            ASSERT_TRUE(mw::core::ReplaceDiskFile(mw::test::WidePath(main), bytes));
        }
        else if (c.size >= SSaveHeader::kSize)
            std::filesystem::remove(main.string() + ".crc");
        const bool damagedBefore = m_Profiles->IsSaveDamaged(ada, false);
        const std::string before = mw::test::ReadFileBytes(main);

        EXPECT_EQ(StoreGuidePageInSave(*m_Profiles, *ada, false, 6), EGuideSaveResult::kSkipped) << c.name;
        EXPECT_EQ(mw::test::ReadFileBytes(main), before) << c.name;
        EXPECT_EQ(m_Profiles->IsSaveDamaged(ada, false), damagedBefore) << c.name;
        // The other save is still written.
        StoreGuidePageInSaves(*m_Profiles, *ada, 6);
        EXPECT_EQ(StoredPage(bonus), 6) << c.name;
        EXPECT_EQ(mw::test::ReadFileBytes(main), before) << c.name;
    }
    // Without a save there is nothing to do, and without a player nothing is asked.
    ForgetProfiles();
    CProfile* bo = AddProfile(u"Bo");
    EXPECT_EQ(StoreGuidePageInSave(*m_Profiles, *bo, false, 6), EGuideSaveResult::kSkipped);
    Guide& guide = OpenGuide(6);
    Press(guide, "next_button");
    EXPECT_TRUE(std::filesystem::is_empty(SavesFolder()));
}

} // namespace
} // namespace game::test
