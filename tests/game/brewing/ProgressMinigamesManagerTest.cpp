// The brewing minigames manager over a small Progress quest whose stations
// and book are stand-ins: registration and the ready rule, the recipes'
// steps handed out by method, the active station and the cork's autoplay,
// input held back while a station runs, the texts of the brewing scene, and
// the save part with its counts and ids checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "qe/ClipObject.h"
#include "qe/StateBuffer.h"
#include "tests/game/brewing/BrewingFixtures.h"

namespace
{

using namespace game::test;
using Calls = std::vector<std::string>;
using mw::core::CFixedString88;

// The recipe has three open steps, and the tests change it in place. The brewing world holds a
// pointer to it, so setting recipe.cookable or recipe.steps is seen by the manager's next query
// without selecting it again.
class ProgressMinigamesManagerTest : public ::testing::Test
{
protected:
    CBrewingWorld world;
    CFakeRecipe recipe{"light", {{"crush", false}, {"blow", false}, {"cork", false}}};

    // Selects the recipe the way the tests need it: the recipe list and the cookable id are set
    // first, since the manager looks up the selected recipe while it handles SelectRecipe.
    void Select()
    {
        world.Brewing.recipes.selected = &recipe;
        world.Brewing.cookable = CFixedString88("light");
        world.Manager().SelectRecipe(CFixedString88("light"));
    }
    // Collects the ids of the active stations in registration order. The result is a list so that
    // two stations active at once would show up as an error.
    std::vector<std::string> Active()
    {
        std::vector<std::string> ids;
        for (const auto& m : world.Manager().GetMinigames())
            if (m->IsActive())
                ids.push_back(m->GetUniqueId().c_str());
        return ids;
    }
};

TEST_F(ProgressMinigamesManagerTest, RegistersStationsAndBookAndTellsTheTypes)
{
    EXPECT_TRUE(world.Manager().IsReady());
    // The four stations are crush, blow, cork and cut. The book is kept apart and reached through
    // GetNotepad, so it does not count here.
    ASSERT_EQ(world.Manager().GetMinigames().size(), 4u);
    EXPECT_NE(world.Manager().GetNotepad(), nullptr);
    for (const auto& m : world.Manager().GetMinigames())
    {
        EXPECT_EQ(m->GetManager(), &world.Manager());
        EXPECT_EQ(static_cast<CFakeStation&>(*m).ingredientBar, &world.Brewing.bar);
    }
    for (const char* type : {"progress_notepad", "progress_minigame_cork", "progress_minigame_melt",
                             "progress_minigame_blow", "progress_minigame_crush", "progress_minigame_cut",
                             "progress_minigame_distill", "progress_minigame_grate", "progress_minigame_stir"})
        EXPECT_TRUE(game::CProgressMinigamesManager::IsProgressBlockType(CFixedString88(type))) << type;
    // The whole type name has to be known. The bare prefix, a station that does not exist ("bake")
    // and an empty name are all refused.
    for (const char* type : {"progress_minigame", "progress_minigame_bake", "open_progress_window", ""})
        EXPECT_FALSE(game::CProgressMinigamesManager::IsProgressBlockType(CFixedString88(type))) << type;

    // Without the book nothing is driven.
    world.Brewing.ClearMinigames();
    EXPECT_FALSE(world.Manager().IsReady());
    EXPECT_EQ(world.Manager().GetBlockCount(), 1u);
}

TEST_F(ProgressMinigamesManagerTest, HintClipsAreClipObjectsOfTheBrewingSceneUnlessAPathSaysOtherwise)
{
    // "glow" and "ms_witches_house_fireplace/glow" name the same clip; the image is left out.
    const auto& clips = world.Station("crush").GetHintClips();
    // The list keeps both entries although they are the same object, so a clip named twice is not
    // merged. The short name is looked up in the brewing scene, not in the crush station's own
    // scene.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0], clips[1]);
    EXPECT_EQ(std::string(clips[0]->GetPath().c_str()), "ms_witches_house_fireplace/glow");

    // Activating a station shows its hint clips and deactivating hides them again, so the hidden
    // flag follows the active state.
    world.Station("crush").Activate();
    EXPECT_FALSE(clips[0]->HasStateFlag(qe::StateHidden));
    world.Station("crush").Deactivate();
    EXPECT_TRUE(clips[0]->HasStateFlag(qe::StateHidden));
    // Inactive, a station points the hint nowhere, whatever the item.
    EXPECT_EQ(world.Station("crush").GetHintObject(CFixedString88("ms_crush/herb")), nullptr);
}

TEST_F(ProgressMinigamesManagerTest, LoadLevelHandsEachStepToTheStationOfItsMethod)
{
    mw::core::CSettings document;
    const std::string xml = R"(<?xml version="1.0"?>
<recipes>
  <level id="L1"><r id="old"><s method="crush" ingredient="a/x"/><s method="blow"/></r></level>
  <level id="L2"><r id="new"><s method="crush" ingredient="b/y"/><s method="crush" ingredient="b/z"/>
    <s method="bake" ingredient="b/w"/><s method="cut" ingredient="b/v"/></r></level>
  <level id="L3"><r id="later"><s method="cut" ingredient="c/u"/></r></level>
</recipes>)";
    ASSERT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size()));
    const mw::core::CSettingsGroup& root = document.GetFirstChild();
    // These are plain pointers into the document, which has to stay alive while they are used.
    // Their order is the order of the levels, and LoadLevel relies on it to tell earlier levels
    // from later ones.
    std::vector<const mw::core::CSettingsGroup*> levels;
    for (const auto& level : root.GetChildren())
        levels.push_back(level.get());
    // A leftover from before the load. It must be gone afterwards, since loading a level replaces
    // a station's steps and does not add to them.
    world.Station("cut").methods = {"stale"};

    world.Manager().LoadLevel(levels, *levels[1]);

    // Each entry reads "recipe:ingredient". Steps of the earlier level come first, then those of
    // the current one, so crush gets one from "old" and two from "new".
    EXPECT_EQ(world.Station("crush").methods, (Calls{"old:a/x", "new:b/y", "new:b/z"}));
    // The later level is not read; the unknown method goes nowhere.
    EXPECT_EQ(world.Station("cut").methods, (Calls{"new:b/v"}));
    // A step without an ingredient is still handed out, with the part after the colon left empty.
    EXPECT_EQ(world.Station("blow").methods, (Calls{"old:"}));
    // Earlier levels' recipes are brewed in the book.
    EXPECT_EQ(Logged("book."), (Calls{"book.LoadLevel 3", "book.UnlockEntry(old)", "book.SelectEntry(old)",
                                      "book.MarkSelectedBrewed"}));

    // A current element that is no level changes nothing.
    BrewLog().clear();
    // The root element is not in the list of levels, so no current level is found and the book
    // must not be touched.
    world.Manager().LoadLevel(levels, root);
    EXPECT_TRUE(Logged("book.").empty());
}

TEST_F(ProgressMinigamesManagerTest, TheStationOfTheFirstPendingStepIsActive)
{
    // No step is done yet, so the first one, crush, decides which station becomes active.
    Select();
    EXPECT_EQ(Active(), (Calls{"crush"}));
    EXPECT_EQ(Logged("crush.Select"), (Calls{"crush.SelectRecipe(light)"}));

    // Completing a method marks the step in the recipe and then picks the station again. With
    // crush done, the first open step is blow, leaving one method done and two pending.
    world.Manager().OnMethodCompleted(CFixedString88("crush"), CFixedString88("ms_crush/herb"));
    EXPECT_EQ(Active(), (Calls{"blow"}));
    // The step's picture in the book, the step done, saved.
    EXPECT_EQ(Logged("book.ShowStep"), (Calls{"book.ShowStepPicture(light 2)"}));
    EXPECT_EQ(Logged("recipe."), (Calls{"recipe.MarkStepDone(crush ms_crush/herb)"}));
    EXPECT_EQ(Logged("system."), (Calls{"system.RequestSave"}));
    EXPECT_EQ(world.Manager().GetDoneMethods(), (std::vector<CFixedString88>{CFixedString88("crush")}));
    EXPECT_EQ(world.Manager().GetPendingMethods().size(), 2u);

    // Not cookable: nothing is active and the book hints at the cookable one.
    recipe.cookable = false;
    // The log is cleared so that the calls below come from this refresh alone. The old hint is
    // hidden before the new one is shown, and its id is the cookable recipe that Select() stored.
    BrewLog().clear();
    world.Manager().RefreshActiveMinigame();
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(Logged("book."), (Calls{"book.HideHint", "book.ShowHint(light)"}));

    world.Manager().DeselectRecipe();
    world.Brewing.recipes.selected = nullptr;
    // With no recipe selected at all, a refresh has to cope with the missing pointer and leave
    // every station inactive.
    world.Manager().RefreshActiveMinigame();
    EXPECT_TRUE(Active().empty());
}

TEST_F(ProgressMinigamesManagerTest, TheCorkStepHidesTheSkipButtonAndStartsTheAutoplay)
{
    // Set before Select(), because the active station is chosen during the selection. Only the
    // cork step is open.
    recipe.steps = {{"crush", true}, {"blow", true}, {"cork", false}};
    // Made visible first, otherwise the check that the button is hidden would prove nothing.
    world.Brewing.button.SetVisible(true);
    Select();
    // Stations registered before the cork set the flag; the cork is active.
    EXPECT_EQ(Active(), (Calls{"cork"}));
    EXPECT_TRUE(world.Manager().GetCorkFlag());
    EXPECT_FALSE(world.Brewing.button.IsVisible());

    // Selecting the recipe only raises the flag. The next update lowers it and starts the autoplay
    // on the cork station, so the start happens once.
    world.Manager().Update(16);
    EXPECT_FALSE(world.Manager().GetCorkFlag());
    EXPECT_TRUE(world.Manager().IsAutoplayRunning());
    EXPECT_EQ(world.Manager().GetAutoplay().GetMinigame(), &world.Station("cork"));
}

TEST_F(ProgressMinigamesManagerTest, OnlyStationsOfTheTopSceneRunAndTheCorkRunsInRealTime)
{
    world.Manager().SetTimeFactor(2);
    // Blow and cork belong to the brewing scene on top. Blow gets 10 * 2 = 20, while the cork
    // ignores the factor and gets 10. Crush and cut lie in other scenes and get nothing.
    world.Manager().Update(10);
    Calls updates = Logged();
    // Sorted because this check is about who is updated and by how much, not in which order.
    std::sort(updates.begin(), updates.end());
    EXPECT_EQ(updates, (Calls{"blow.Update 20", "cork.Update 10"}));

    BrewLog().clear();
    // With the crush scene on top, the stations of the brewing scene stop being updated and crush
    // runs with the doubled time.
    world.Views().OpenScene(world.Scene("ms_crush"), false);
    world.Manager().Update(10);
    EXPECT_EQ(Logged(), (Calls{"crush.Update 20"}));

    // Every station is laid out, on any scene, in registration order.
    BrewLog().clear();
    world.Manager().Resize(1280, 720, 720.0f / 1080.0f);
    Calls resized;
    for (const auto& m : world.Manager().GetMinigames())
        resized.push_back(std::string(m->GetUniqueId().c_str()) + ".Resize 1280x720");
    EXPECT_EQ(Logged(), resized);
}

TEST_F(ProgressMinigamesManagerTest, ClicksAreHeldBackWhileAStationRunsOrIsBusy)
{
    // Each row sets the state of two stations and names the result of the click and the stations
    // it was offered to. In the last two rows the click counts as taken although no station was
    // asked: this is how input is held back.
    const struct
    {
        const char* name;
        bool blowRunning, cutBusy, blowTakes;
        bool taken;
        Calls offered;
    } cases[] = {
        {"offered in order", false, false, false, false, {"blow.OnMouseClick", "cork.OnMouseClick"}},
        {"the first taker wins", false, false, true, true, {"blow.OnMouseClick"}},
        {"a running station of the top scene", true, false, false, true, {}},
        {"a busy station of another scene", false, true, false, true, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All three flags are set in every round, so no row depends on the one before it.
        world.Station("blow").running = c.blowRunning;
        world.Station("blow").takesClick = c.blowTakes;
        world.Station("cut").busy = c.cutBusy;
        BrewLog().clear();
        EXPECT_EQ(world.Manager().OnMouseClick({100, 100}), c.taken);
        EXPECT_EQ(Logged(), c.offered);
    }
    // Reset before the book is tried, because a running or busy station would swallow the click
    // and the book would not be asked.
    world.Station("blow").running = false;
    world.Station("cut").busy = false;
    world.Station("blow").takesClick = false;

    // The book takes what the stations leave while its scene is on top.
    world.Views().OpenScene(world.Scene("ms_witches_house_fireplace_book_of_potion"), false);
    // The fake book does not follow the view manager, so its place on top is set by hand to match
    // the scene just opened.
    world.Book().onTop = true;
    BrewLog().clear();
    EXPECT_TRUE(world.Manager().OnMouseClick({100, 100}));
    EXPECT_EQ(Logged(), (Calls{"book.OnMouseClick"}));
}

TEST_F(ProgressMinigamesManagerTest, HintsAndTheSkipTargetComeFromTheTopScene)
{
    Select();
    auto& views = world.Views();
    qe::CScene& top = *views.GetTopView().GetScene();
    EXPECT_FALSE(world.Manager().HasMinigameOnScene(top));
    // The active station of another scene is the skip target.
    EXPECT_EQ(world.Manager().GetSkipTarget(), &world.Station("crush"));
    // A station of the top scene that wants a hint comes before the active station of another
    // scene, so the skip target changes from crush to cork.
    world.Station("cork").wantsHint = true;
    // The scene asked about does not matter: the top scene's station answers.
    EXPECT_TRUE(world.Manager().HasMinigameOnScene(world.Scene("ms_cut")));
    EXPECT_EQ(world.Manager().GetActiveDescription(top), 0);
    EXPECT_EQ(world.Manager().GetSkipTarget(), &world.Station("cork"));
    // The cork still wants its hint, but a recipe that is not cookable leaves no skip target at
    // all.
    recipe.cookable = false;
    EXPECT_EQ(world.Manager().GetSkipTarget(), nullptr);
}

TEST_F(ProgressMinigamesManagerTest, OpeningTheBrewingSceneTellsWhatToDo)
{
    struct CLine : game::CTextLine
    {
        void SetText(int32_t id) override { ids.push_back(id); }
        std::vector<int32_t> ids;
    } line;
    world.Manager().Init(&world.Brewing, &world.Views(), &line);
    // The scene is opened before the manager is told of it, since the text depends on the stations
    // of the scene on top. The cut scene has one station, hence a single 819.
    world.Views().OpenScene(world.Scene("ms_cut"), false);
    // No recipe selected: "choose a recipe" once per station of the scene.
    world.Manager().OnSceneOpened(world.Scene("ms_cut"));
    EXPECT_EQ(line.ids, (std::vector<int32_t>{819}));

    world.Views().CloseMiniscene(world.Scene("ms_cut"));
    Select();
    // Cleared after selecting, so that texts set on the way do not mix with those of opening the
    // scene.
    line.ids.clear();
    world.Manager().OnSceneOpened(world.Scene("ms_witches_house_fireplace"));
    // Once per station of the brewing scene (blow and cork).
    EXPECT_EQ(line.ids, (std::vector<int32_t>{818, 818}));

    // A scene without stations shows nothing.
    line.ids.clear();
    world.Views().OpenScene(world.Scene("ms_jar"), false);
    world.Manager().OnSceneOpened(world.Scene("ms_jar"));
    EXPECT_TRUE(line.ids.empty());
}

TEST_F(ProgressMinigamesManagerTest, SavesTheSavingStationsAndTheBookAndChecksWhatItLoads)
{
    // A station with no ints has a save size of 0 and is left out of the save, so only crush and
    // cork are written.
    world.Station("crush").recordInts = 2;
    world.Station("cork").recordInts = 1;
    world.Book().entries = 3;
    qe::CStateWriter writer;
    // The buffer gets the largest possible size, while the length written has to match
    // GetSaveSize, the size for the current state.
    writer.Allocate(size_t(world.Manager().GetMaxSaveSize()));
    world.Manager().SaveState(writer);
    ASSERT_FALSE(writer.Failed());
    EXPECT_EQ(int32_t(writer.GetLength()), world.Manager().GetSaveSize());
    // A count of 4 bytes, then for each saved station a 96-byte id and its ints (two for crush,
    // one for cork), then 12 bytes for the book's three entries: 4 + 104 + 100 + 12 = 220.
    EXPECT_EQ(writer.GetLength(), 4u + (96 + 8) + (96 + 4) + 12);
    const std::vector<uint8_t> saved(writer.GetData(), writer.GetData() + writer.GetLength());

    {
        qe::CStateReader reader(saved.data(), saved.size());
        BrewLog().clear();
        EXPECT_TRUE(world.Manager().LoadState(reader));
        // In registration order, then the book.
        Calls expected;
        for (const auto& m : world.Manager().GetMinigames())
            if (m->GetSaveSize() != 0)
                expected.push_back(std::string(m->GetUniqueId().c_str()) + ".LoadState");
        expected.push_back("book.LoadState");
        EXPECT_EQ(Logged(), expected);
        // Nothing may be left over, which shows that loading reads exactly what saving wrote.
        EXPECT_EQ(reader.GetRemaining(), 0u);
    }

    // Overwrites some bytes in a copy, so the saved data stays intact for the other cases. The new
    // bytes have to fit between the offset and the end.
    const auto patched = [&](size_t at, const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> copy = saved;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + std::ptrdiff_t(at));
        return copy;
    };
    // Five is one more than the four stations, and four 0xff bytes read as -1. The id's text
    // starts 8 bytes into the id, after the 4-byte count, so offset 12 changes its first letters.
    // A cut at 60 bytes ends inside the first id, which runs from byte 4 to 100.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } broken[] = {
        {"more stations than registered", patched(0, {5, 0, 0, 0})},
        {"a negative count", patched(0, {0xff, 0xff, 0xff, 0xff})},
        {"an id no station has", patched(4 + 8, {'k', 'e', 'l', 'p'})},
        {"cut short", std::vector<uint8_t>(saved.begin(), saved.begin() + 60)},
        {"nothing", {}},
    };
    for (const auto& c : broken)
    {
        SCOPED_TRACE(c.name);
        qe::CStateReader reader(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(world.Manager().LoadState(reader));
    }
    // A station or the book that refuses its part fails the load.
    for (bool station : {true, false})
    {
        // One part refuses in each round, first the cork and then the book, so each refusal has to
        // fail the load by itself.
        world.Station("cork").loads = !station;
        world.Book().loads = station;
        qe::CStateReader reader(saved.data(), saved.size());
        EXPECT_FALSE(world.Manager().LoadState(reader));
    }
}

TEST_F(ProgressMinigamesManagerTest, ABlockMadeAgainReplacesItsStation)
{
    // Needed for its block alone. The reference must not be used after AddBlock, which drops this
    // station from the manager's list.
    game::CProgressMinigame& old = world.Station("cut");
    auto* again = new CFakeStation;
    // The same block marks the new station as a replacement. The count stays at four and the new
    // station goes to the end of the list, so the registration order changes.
    again->SetBlock(old.GetBlock());
    world.Manager().AddBlock(CFixedString88("progress_minigame_cut"), *again);
    ASSERT_EQ(world.Manager().GetMinigames().size(), 4u);
    EXPECT_EQ(world.Manager().GetMinigames().back().get(), again);
    // No station handles "bake", so the ingredient is not used and the answer is false.
    EXPECT_EQ(world.Manager().UseIngredientIn(CFixedString88("bake"), CFixedString88("a/b")), false);
}

} // namespace
