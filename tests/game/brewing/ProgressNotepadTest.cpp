// The recipe book: an entry per recipe whose tab area, tab and page exist;
// picture pairs counted up to the first missing partner; tabs that select
// only when unlocked and not selected; the close bookmark's hover sound once
// per entry; pages showing the pictures shown once (all when brewed), kept
// through saving and loading; saves of other data refused.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "game/brewing/ProgressNotepad.h"
#include "game/brewing/ProgressSystem.h"
#include "qe/ImageObject.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/StateBuffer.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/game/hud/HudSounds.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;
using game::CProgressNotepad;
using game::CProgressNotepadEntry;
using mw::core::CFixedString88;

// The book's sounds, and its close bookmark (60 x 90 about (1380, 245.5)) and patch.
struct CBookData
{
    // Members are initialised before this body runs, so the sound folder already exists when its
    // path is passed on. If the sounds failed to set up, the && skips declaring the surfaces and
    // ready stays false, which stops each test of this fixture in SetUp.
    CBookData()
    {
        ready = sounds.ready && DeclareSurfaces(sounds.dir.Path(), {{"screens_notepad_bookmark05_normal", 60, 90},
                                                                    {"screens_notepad_bookmark05_press", 60, 90},
                                                                    {"screens_progress_patch", 20, 20}});
    }
    CHudSoundFolder sounds{{"button_tasks_over", "window_open_close", "notepad_open_close", "notepad_scroll"}};
    bool ready = false;
};

// Built on the first call and then shared by the tests of the process. Sound counts can therefore
// carry over from one test to the next, which is why the tests take a count first and compare
// against that count plus one.
CBookData& Data()
{
    static CBookData s_Data;
    return s_Data;
}

// The system as the book sees it: object lookups in the Progress quest, and
// a selection that comes back to the book as the manager would pass it.
class CBrewing : public game::CProgressSystem
{
public:
    // Gives null both for an unknown path and while no quest is set, so a lookup made too early
    // finds nothing instead of crashing.
    qe::CSceneObject* FindProgressObject(const mw::core::CFixedString& path) const override
    {
        return quest ? quest->FindObjectByPath(path) : nullptr;
    }
    // Records the name first, then hands the selection back to whichever book is current. A click
    // in the book thus makes a full round trip: tab, this method, SelectEntry. With book null only
    // the record is made.
    void SelectRecipe(const mw::core::CFixedString& name) override
    {
        selected.push_back(static_cast<const char*>(name.RawChars()));
        if (book)
            book->SelectEntry(name);
    }
    void RequestSave() override { ++saves; }
    void CloseTopMiniscene() override { ++closes; }

    qe::CQuest* quest = nullptr;
    CProgressNotepad* book = nullptr;
    std::vector<std::string> selected;
    int saves = 0;
    int closes = 0;
};

// Five looks lie on the same spot, one for each state a tab can take. The id goes in front of the
// look in the second argument so that the two tabs stay distinct: tab_lightlocked against
// tab_rustlocked.
QuestObjectDesc Tab(const std::string& id, float x)
{
    std::vector<QuestObjectDesc> looks;
    for (const char* look : {"locked", "unlocked", "selected", "overed", "brewed"})
        looks.push_back(ImageDesc(look, id + look, "tab_" + std::string(look), x, 100, 40, 80));
    return GroupDesc(id, id, looks);
}

// Both pages have a big_1, so the page prefix tells them apart: plbig_1 and prbig_1.
QuestObjectDesc Picture(const std::string& id, const std::string& page)
{
    return ImageDesc(id, page + id, "picture", 500, 500, 100, 100);
}

// Tab areas 100 wide from x; the fixture's scene point inside one is (x + 50, 150).
QuestObjectDesc TabArea(const std::string& id, float x)
{
    return AreaDesc(id, id, {{x, 100}, {x + 100, 100}, {x + 100, 200}, {x, 200}});
}

// The recipe "lost" names a tab and a page that exist, so its missing area alone must be what
// drops it. "rust" sits in a second level to show that entries are gathered across levels; in file
// order light gets index 0 and rust index 1.
constexpr const char* kRecipes = R"(<?xml version="1.0"?>
<recipes>
  <level id="Level1">
    <r id="light" area_id="area_light" tab_id="tab_light" page_id="page_light"/>
    <r id="lost" area_id="area_missing" tab_id="tab_light" page_id="page_light"/>
  </level>
  <level id="Level2">
    <r id="rust" area_id="area_rust" tab_id="tab_rust" page_id="page_rust"/>
  </level>
</recipes>)";

class ProgressNotepad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Data().ready);
        // The light page has pairs 1 and 2; its big_3 lacks a partner. The
        // rust page has one pair.
        QuestObjectDesc lightPage = GroupDesc("page_light", "pl",
                                              {Picture("big_1", "pl"), Picture("small_1", "pl"), Picture("big_2", "pl"),
                                               Picture("small_2", "pl"), Picture("big_3", "pl")});
        QuestObjectDesc rustPage = GroupDesc("page_rust", "pr", {Picture("big_1", "pr"), Picture("small_1", "pr")});
        QuestSceneDesc book = SizedScene(CProgressNotepad::kBookSceneId, 1920, 1080, {0, 0, 1920, 1080}, 2);
        book.Objects = {TabArea("area_light", 100), TabArea("area_rust", 300), Tab("tab_light", 150),
                        Tab("tab_rust", 350), lightPage, rustPage};
        QuestSceneDesc room = SizedScene("ms_witches_house_fireplace", 1920, 1080, {0, 0, 1920, 1080}, 2);
        room.Objects = {ClipObjectDesc("book_hint", "bh", "hint", 600, 300, 100, 100)};
        quest = BuildQuest(database, {room, book}, "Progress");
        ASSERT_NE(quest, nullptr);
        brewing.quest = quest.get();
        brewing.book = &notepad;
        // The quest and the owner are set before LoadLevel, because the entries' scene objects are
        // looked up through the owner in that quest.
        notepad.SetOwner(&brewing);
        ASSERT_TRUE(recipes.LoadXmlFromMemory(kRecipes, std::string(kRecipes).size()));
        // The levels vector keeps plain pointers into the recipes document, so that document must
        // stay loaded and unchanged as long as the vector is used; one test loads a second book
        // from it.
        const mw::core::CSettingsGroup& root = recipes.GetFirstChild();
        for (const auto& level : root.GetChildren())
            levels.push_back(level.get());
        notepad.LoadLevel(levels);
    }

    qe::CSceneObject& Object(const std::string& path)
    {
        qe::CSceneObject* object = quest->FindObjectByPath(CFixedString88(path.c_str()));
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // "big_2": the second big picture of the recipe's page.
    static bool Hidden(const CProgressNotepadEntry& entry, const std::string& picture)
    {
        // rfind with position 0 matches only at the start, so this is a prefix test; a name that
        // does not begin with big_ is taken as a small picture.
        const auto& pictures = picture.rfind("big_", 0) == 0 ? entry.big : entry.small;
        // Names count from 1 and the vectors from 0: "big_2" gives index 1. The at() below throws
        // for a picture outside the counted pairs, such as big_3.
        const size_t index = size_t(std::stoi(picture.substr(picture.find('_') + 1)) - 1);
        return pictures.at(index)->HasStateFlag(qe::StateHidden);
    }
    // Reads through the entries of notepad even when another book made the change. That works
    // because both books' entries refer to the same objects of the one quest.
    bool Hidden(const std::string& page, const std::string& picture)
    {
        return Hidden(Entry(page == "page_light" ? "light" : "rust"), picture);
    }
    // Dereferences without a check, so it may be called only for recipes that have an entry;
    // "lost" would give null.
    CProgressNotepadEntry& Entry(const char* id) { return *notepad.FindEntry(CFixedString88(id)); }
    // Allocates exactly the announced size, then checks that the writer neither failed nor stopped
    // short, so GetSaveSize and SaveState must change together. The bytes are copied out because
    // the writer ends with this call.
    std::vector<uint8_t> Save()
    {
        qe::CStateWriter writer;
        writer.Allocate(size_t(notepad.GetSaveSize()));
        notepad.SaveState(writer);
        EXPECT_FALSE(writer.Failed());
        EXPECT_EQ(int32_t(writer.GetLength()), notepad.GetSaveSize());
        return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
    }

    qe::CQuestDatabase database;
    std::unique_ptr<qe::CQuest> quest;
    CBrewing brewing;
    CProgressNotepad notepad;
    mw::core::CSettings recipes;
    std::vector<const mw::core::CSettingsGroup*> levels;
};

TEST_F(ProgressNotepad, EntriesNeedTheirObjectsAndPairsEndAtTheFirstMissingPartner)
{
    ASSERT_EQ(notepad.GetEntries().size(), 2u);
    EXPECT_EQ(notepad.FindEntry(CFixedString88("lost")), nullptr);
    // big_3 has no small_3, so counting stops at 2 for both lists.
    EXPECT_EQ(Entry("light").big.size(), 2u);
    EXPECT_EQ(Entry("light").small.size(), 2u);
    EXPECT_EQ(Entry("rust").big.size(), 1u);
    // An index equal to the number of entries means that none is selected, here 2 with entries 0
    // and 1.
    EXPECT_EQ(notepad.GetSelectedIndex(), 2u);
    EXPECT_EQ(Entry("light").GetTab(), CProgressNotepadEntry::TabLocked);
    EXPECT_TRUE(Object(std::string(CProgressNotepad::kBookSceneId) + "/page_light").HasStateFlag(qe::StateHidden));
    // Events for a recipe without an entry change nothing.
    notepad.UnlockEntry(CFixedString88("lost"));
    notepad.SelectEntry(CFixedString88("lost"));
    EXPECT_EQ(notepad.GetSelectedIndex(), 2u);
}

TEST_F(ProgressNotepad, TabsSelectOnlyWhenUnlockedAndNotSelected)
{
    const int scrolls = Playing("notepad_scroll");
    // Locked: swallowed, nothing else.
    EXPECT_TRUE(notepad.OnMouseClick({150, 150}));
    EXPECT_TRUE(brewing.selected.empty());
    EXPECT_FALSE(notepad.OnMouseClick({900, 900}));

    notepad.UnlockEntry(CFixedString88("light"));
    EXPECT_TRUE(notepad.OnMouseMove({150, 150}));
    EXPECT_EQ(Entry("light").GetTab(), CProgressNotepadEntry::TabOvered);
    EXPECT_TRUE(notepad.OnMouseClick({150, 150}));
    EXPECT_EQ(brewing.selected, std::vector<std::string>{"light"});
    // One click on an unlocked tab leads to one selection, one save request and one scroll sound.
    EXPECT_EQ(brewing.saves, 1);
    EXPECT_EQ(Playing("notepad_scroll"), scrolls + 1);
    EXPECT_EQ(notepad.GetSelectedIndex(), 0u);
    EXPECT_FALSE(Object(std::string(CProgressNotepad::kBookSceneId) + "/page_light").HasStateFlag(qe::StateHidden));

    // The selected tab no longer hovers, and a click on it plays nothing.
    EXPECT_FALSE(notepad.OnMouseMove({150, 150}));
    EXPECT_EQ(Entry("light").GetTab(), CProgressNotepadEntry::TabSelected);
    // The click is still taken, but it neither selects again nor repeats the sound.
    EXPECT_TRUE(notepad.OnMouseClick({150, 150}));
    EXPECT_EQ(brewing.selected.size(), 1u);
    EXPECT_EQ(Playing("notepad_scroll"), scrolls + 1);

    // Another selection hides the first page; brewing leaves none selected.
    notepad.UnlockEntry(CFixedString88("rust"));
    notepad.SelectEntry(CFixedString88("rust"));
    EXPECT_TRUE(Object(std::string(CProgressNotepad::kBookSceneId) + "/page_light").HasStateFlag(qe::StateHidden));
    notepad.MarkSelectedBrewed();
    EXPECT_EQ(notepad.GetSelectedIndex(), 2u);
    EXPECT_EQ(Entry("rust").GetTab(), CProgressNotepadEntry::TabBrewed);
    EXPECT_TRUE(Object(std::string(CProgressNotepad::kBookSceneId) + "/page_rust").HasStateFlag(qe::StateHidden));
}

TEST_F(ProgressNotepad, TheCloseBookmarkHoversOnceAndClosesTheBook)
{
    const int hovers = Playing("button_tasks_over");
    EXPECT_TRUE(notepad.OnMouseMove({1380, 245}));
    // The second point is still inside the bookmark, which spans x 1350 to 1410 and y 200.5 to
    // 290.5, so it must not count as a new entry.
    EXPECT_TRUE(notepad.OnMouseMove({1381, 246}));
    EXPECT_EQ(Playing("button_tasks_over"), hovers + 1);
    EXPECT_TRUE(notepad.IsBookmarkHovered());
    EXPECT_TRUE(notepad.OnMouseClick({1380, 245}));
    EXPECT_EQ(brewing.closes, 1);
    EXPECT_FALSE(notepad.OnMouseMove({900, 900}));
    EXPECT_FALSE(notepad.IsBookmarkHovered());
}

TEST_F(ProgressNotepad, PicturesShownOnceStayThroughSavingAndBrewedShowsAll)
{
    notepad.UnlockEntry(CFixedString88("light"));
    notepad.SelectEntry(CFixedString88("light"));
    // Indexes count from 0: ingredient 1 is small_2 and step 0 is big_1. The two kinds are tracked
    // apart, so their partners big_2 and small_1 stay hidden.
    notepad.ShowIngredientPicture(CFixedString88("light"), 1);
    notepad.ShowStepPicture(CFixedString88("light"), 0);
    // Out of range indexes are ignored.
    notepad.ShowStepPicture(CFixedString88("light"), 2);
    notepad.ShowIngredientPicture(CFixedString88("light"), -1);
    EXPECT_FALSE(Hidden("page_light", "small_2"));
    EXPECT_FALSE(Hidden("page_light", "big_1"));
    EXPECT_TRUE(Hidden("page_light", "small_1"));
    EXPECT_TRUE(Hidden("page_light", "big_2"));

    const std::vector<uint8_t> saved = Save();
    // A second book over the same quest starts with no shown pictures. Selecting its entry hides
    // small_2 again, which proves that the later visibility comes from LoadState and not from
    // leftover flags.
    CProgressNotepad restored;
    brewing.book = &restored;
    restored.SetOwner(&brewing);
    restored.LoadLevel(levels);
    restored.UnlockEntry(CFixedString88("light"));
    restored.SelectEntry(CFixedString88("light"));
    EXPECT_TRUE(Hidden("page_light", "small_2"));
    qe::CStateReader reader(saved.data(), saved.size());
    // Loading must refresh the page already on display, as nothing selects or shows it again
    // before the checks.
    ASSERT_TRUE(restored.LoadState(reader));
    EXPECT_FALSE(Hidden("page_light", "small_2"));
    EXPECT_FALSE(Hidden("page_light", "big_1"));
    EXPECT_TRUE(Hidden("page_light", "big_2"));

    // Another page hides these; a brewed entry shows all its pictures.
    restored.ShowPage(restored.FindEntry(CFixedString88("rust")));
    EXPECT_TRUE(Hidden("page_light", "small_2"));
    // ShowPage changed only what is displayed; the selected entry is still light, so light is the
    // one marked brewed.
    restored.MarkSelectedBrewed();
    restored.ShowPage(restored.FindEntry(CFixedString88("light")));
    for (const char* picture : {"big_1", "small_1", "big_2", "small_2"})
        EXPECT_FALSE(Hidden("page_light", picture)) << picture;
}

TEST_F(ProgressNotepad, SavesOfOtherDataAreRefused)
{
    const std::vector<uint8_t> saved = Save();
    // Four bytes of entry count, then per entry 8 fixed bytes and 8 per pair: light has 8 + 16,
    // rust 8 + 8, 44 in total.
    ASSERT_EQ(saved.size(), 4u + (8 + 16) + (8 + 8));
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t value;
        size_t size;
    };
    // Offset 0 is the entry count. Offset 8 is light's pair count, the second number of its fixed
    // bytes, truly 2. The last case writes the correct entry count back, so only the length is
    // wrong: 40 bytes of 44.
    const Case cases[] = {
        {"another entry count", 0, 3, saved.size()},
        {"a pair count above the page's", 8, 3, saved.size()},
        {"a negative pair count", 8, -1, saved.size()},
        {"a pair count below the page's", 8, 1, saved.size()},
        {"a cut section", 0, 2, saved.size() - 4},
    };
    for (const Case& c : cases)
    {
        // A fresh copy for each case keeps one altered number from leaking into the next.
        std::vector<uint8_t> bytes = saved;
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        qe::CStateReader reader(bytes.data(), c.size);
        EXPECT_FALSE(notepad.LoadState(reader)) << c.what;
    }
    // The untouched bytes still load into the same book, so the refusals came from the altered
    // values and left the book able to load.
    qe::CStateReader reader(saved.data(), saved.size());
    EXPECT_TRUE(notepad.LoadState(reader));
}

TEST_F(ProgressNotepad, TheHintPointsAtTheTabAreaOnlyWithAHintClip)
{
    // Without a clip (no Init ran) a hint does nothing.
    notepad.ShowHint(CFixedString88("rust"));
    EXPECT_FALSE(notepad.IsHintShown());
    EXPECT_EQ(notepad.GetHintObject(CFixedString88("")), nullptr);
}

} // namespace
