// The HUD, notepad, hint and brewing commands on the demo's Level1 in a
// running game window: a table of records per family (the right count, a
// wrong count, keys in another order, a missing object) with the calls the
// HUD's members and brewing received; hide/show, the item in hand, the hint
// commands and the brewing window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/brewing/ProgressSystem.h"
#include "game/hud/Hud.h"
#include "game/shell/MemberCalls.h"
#include "tests/game/shell/ScriptCommandFixtures.h"

namespace game::test
{
namespace
{

// The calls with arguments that the commands make on the pieces they
// reach, in order (the game window's own per-frame calls have none).
std::vector<std::string> PieceCalls(const CMemberCalls& calls)
{
    static const char* const kPieces[] = {"Notepad.", "Map.", "PotButton.", "Brewing.SelectRecipe",
                                          "Brewing.UnlockRecipe", "Ingredients."};
    std::vector<std::string> kept;
    for (const std::string& call : calls.GetCalls())
        for (const char* piece : kPieces)
            if (call.rfind(piece, 0) == 0 && call.find('(') != std::string::npos)
                kept.push_back(call);
    return kept;
}

struct SCallCase
{
    const char* command;
    std::vector<std::string> calls;
};

class HudCommandsTest : public ScriptCommandTest
{
protected:
    // Each command built at once makes exactly its calls.
    void ExpectCalls(const std::vector<SCallCase>& cases)
    {
        for (const SCallCase& c : cases)
        {
            SCOPED_TRACE(c.command);
            CMemberCalls calls;
            RunAtOnce(c.command);
            EXPECT_EQ(PieceCalls(calls), c.calls);
        }
    }
};

TEST_F(HudCommandsTest, NotepadAndMapCommandsHandOnTheirArgumentsByPosition)
{
    ExpectCalls({
        {"<add_memorial name=\"m_miller_letter\"/>", {"Notepad.AddMemorial(m_miller_letter)"}},
        {"<add_note name=\"n_mill\" voice=\"v_mill\"/>", {"Notepad.AddNote(n_mill,v_mill)"}},
        // Positions follow the keys' order, not the order written.
        {"<add_note b=\"v_mill\" a=\"n_mill\"/>", {"Notepad.AddNote(n_mill,v_mill)"}},
        {"<add_note name=\"n_mill\"/>", {"Notepad.AddNote(n_mill,)"}},
        {"<add_task id=\"t_open_toolbox\"/>", {"Notepad.AddTask(t_open_toolbox,0,-1)"}},
        {"<complete_task id=\"t_open_toolbox\"/>", {"Notepad.CompleteTask(t_open_toolbox,0)"}},
        {"<complete_task id=\"t_open_toolbox\" keep=\"true\"/>", {"Notepad.CompleteTask(t_open_toolbox,1)"}},
        {"<complete_task id=\"t_open_toolbox\" keep=\"True\"/>", {"Notepad.CompleteTask(t_open_toolbox,0)"}},
        {"<delete_note name=\"n_mill\"/>", {"Notepad.DeleteNote(n_mill)"}},
        {"<lock_scene scene=\"s_mill_interior\" text=\"1500\"/>", {"Map.LockScene(s_mill_interior,1500)"}},
        // A text that is not a number locks with string 0.
        {"<lock_scene scene=\"s_mill_interior\" text=\"soon\"/>", {"Map.LockScene(s_mill_interior,0)"}},
        {"<unlock_scene scene=\"s_mill_interior\"/>", {"Map.UnlockScene(s_mill_interior)"}},
    });
}

TEST_F(HudCommandsTest, BrewingCommandsActOnlyWithTheirExactArguments)
{
    qe::CSceneObject& can = Object("s_mill_yard", "oil_can");
    ExpectCalls({
        {"<select_recipe recipe_id=\"r_lamp_oil\"/>", {"Brewing.SelectRecipe(r_lamp_oil)"}},
        {"<select_recipe recipe=\"r_lamp_oil\"/>", {}},
        {"<select_recipe recipe_id=\"r_lamp_oil\" x=\"1\"/>", {}},
        {"<extract_ingredients group=\"g_oil\"/>", {"Ingredients.ExtractGroup(g_oil)"}},
        {"<unlock_progress speed=\"700\" start_center_pos_x=\"960\" start_center_pos_y=\"540\"/>",
         {"PotButton.Unlock(960,540,700)"}},
        // A third key that is not "speed" leaves the default speed.
        {"<unlock_progress start_center_pos_x=\"10\" start_center_pos_y=\"20\" zoom=\"5\"/>",
         {"PotButton.Unlock(10,20,1000)"}},
        {"<unlock_progress start_center_pos_x=\"10\" start_center_pos_y=\"20\"/>", {}},
        {"<add_recipe instantly=\"true\" object_id=\"no_such\" recipe_id=\"r_lamp_oil\"/>",
         {"Brewing.UnlockRecipe(r_lamp_oil)"}},
        {"<add_recipe instantly=\"true\" recipe_id=\"r_lamp_oil\"/>", {}},
        {"<add_recipe instantly=\"true\" object_id=\"oil_can\" recipe_id=\"r_lamp_oil\" x=\"1\"/>", {}},
    });
    EXPECT_FALSE(can.HasStateFlag(qe::StateHidden));
    EXPECT_TRUE(Window().GetHud().GetPotButton().IsUnlocked());

    // With its object the recipe flies into the pot, the object hidden, and
    // is unlocked; without it the report comes and the recipe stays locked.
    const char* report = "Recipe object not found: 'no_such'.";
    const size_t reports = Occurrences(report);
    ExpectCalls({
        {"<add_recipe instantly=\"false\" object_id=\"oil_can\" recipe_id=\"r_lamp_oil\"/>",
         {"PotButton.AddRecipe(r_lamp_oil)", "Brewing.UnlockRecipe(r_lamp_oil)"}},
        {"<add_recipe instantly=\"no\" object_id=\"no_such\" recipe_id=\"r_lamp_oil\"/>", {}},
    });
    EXPECT_TRUE(can.HasStateFlag(qe::StateHidden));
    EXPECT_EQ(Occurrences(report), reports + 1);

    can.SetStateFlags(0);
    ExpectCalls({
        {"<play_clip_add_recipe object_id=\"oil_can\"/>", {"PotButton.AddRecipe()"}},
        {"<play_clip_add_recipe object_id=\"no_such\"/>", {}},
        {"<play_clip_add_recipe object_id=\"oil_can\" recipe_id=\"r\"/>", {}},
    });
    EXPECT_TRUE(can.HasStateFlag(qe::StateHidden));
    EXPECT_EQ(Occurrences(report), reports + 2);
}

TEST_F(HudCommandsTest, OpenProgressWindowSwitchesToBrewingOnlyWithoutArgumentsAndWhileClosed)
{
    RunAtOnce("<open_progress_window now=\"true\"/>");
    EXPECT_FALSE(Window().GetProgressSystem().IsOpen());
    EXPECT_EQ(Window().GetCurrentQuest(), Window().GetLevelQuest());

    RunAtOnce("<open_progress_window/>");
    EXPECT_TRUE(Window().GetProgressSystem().IsOpen());
    EXPECT_EQ(Window().GetCurrentQuest(), Window().GetProgressQuest());

    // Once open, asking again changes nothing (the level stays the one to return to).
    Window().LeaveProgressLevel();
    Window().GetProgressSystem().Open();
    RunAtOnce("<open_progress_window/>");
    EXPECT_EQ(Window().GetCurrentQuest(), Window().GetLevelQuest());
}

TEST_F(HudCommandsTest, HideAndShowGuiTakeTheMenuButtonAlong)
{
    CHud& hud = Window().GetHud();
    RunAtOnce("<hide_gui/>");
    EXPECT_TRUE(hud.IsHidden());
    EXPECT_FALSE(hud.IsMenuButtonVisible());
    // A dialogue's hiding kept the menu button; "show_gui" shows both anyway.
    hud.SetHidden(true);
    RunAtOnce("<show_gui anything=\"1\"/>");
    EXPECT_FALSE(hud.IsHidden());
    EXPECT_TRUE(hud.IsMenuButtonVisible());
    RunAtOnce("<hide_gui/>");
    RunAtOnce("<show_gui/>");
    EXPECT_FALSE(hud.IsHidden());
    EXPECT_TRUE(hud.IsMenuButtonVisible());
}

TEST_F(HudCommandsTest, DropObjectEmptiesTheHand)
{
    CItemInHand& hand = Window().GetHud().GetItemInHand();
    hand.Take(CFixedString88("s_mill_yard/oil_can"));
    ASSERT_TRUE(hand.IsHolding());
    RunAtOnce("<drop_object/>");
    EXPECT_TRUE(hand.IsEmpty());
    RunAtOnce("<drop_object/>");
    EXPECT_TRUE(hand.IsEmpty());
}

TEST_F(HudCommandsTest, HintCommandsSwitchManaPlacesAndRegeneration)
{
    struct Case
    {
        const char* command;
        const char* report;
    } cases[] = {
        {"<disable_hint_mana_object id=\"mana_yard_well\"/>", nullptr},
        {"<enable_hint_mana_object id=\"mana_yard_well\"/>", nullptr},
        {"<disable_hint_mana_object id=\"ms_toolbox/mana_toolbox\"/>", nullptr},
        {"<enable_hint_mana_object id=\"ms_toolbox/mana_toolbox\"/>", nullptr},
        {"<disable_hint_mana_object id=\"no_such\"/>", "caption: CDisableHintManaObjectCommand::ctr()"},
        {"<enable_hint_mana_object id=\"no_such\"/>", "caption: CEnableHintManaObjectCommand::ctr()"},
        // Two arguments: nothing, not even a report.
        {"<disable_hint_mana_object a=\"no_such\" b=\"x\"/>", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        const size_t before = Occurrences("Hint mana object 'no_such' was not found");
        const size_t named = c.report ? Occurrences(c.report) : 0;
        RunAtOnce(c.command);
        EXPECT_EQ(Occurrences("Hint mana object 'no_such' was not found"), before + (c.report ? 1 : 0));
        if (c.report)
        {
            EXPECT_EQ(Occurrences(c.report), named + 1) << Log();
        }
    }

    CHintButton& hint = Window().GetHud().GetHintButton();
    EXPECT_FALSE(hint.IsRegenerating());
    RunAtOnce("<start_regenerate_hint/>");
    EXPECT_TRUE(hint.IsRegenerating());
}

TEST_F(HudCommandsTest, WithoutAGameWindowTheyDoNothingAndFinish)
{
    CMemberCalls calls;
    for (const char* command :
         {"<add_memorial name=\"m\"/>", "<add_note name=\"n\"/>", "<add_task id=\"t_open_toolbox\"/>",
          "<complete_task id=\"t_open_toolbox\"/>", "<delete_note name=\"n\"/>", "<lock_scene scene=\"s\"/>",
          "<unlock_scene scene=\"s\"/>", "<hide_gui/>", "<drop_object/>", "<disable_hint_mana_object id=\"x\"/>",
          "<enable_hint_mana_object id=\"x\"/>", "<start_regenerate_hint/>",
          "<add_recipe instantly=\"true\" object_id=\"oil_can\" recipe_id=\"r\"/>",
          "<play_clip_add_recipe object_id=\"oil_can\"/>", "<select_recipe recipe_id=\"r\"/>",
          "<extract_ingredients group=\"g\"/>", "<open_progress_window/>",
          "<unlock_progress speed=\"1\" start_center_pos_x=\"1\" start_center_pos_y=\"1\"/>"})
    {
        SCOPED_TRACE(command);
        std::unique_ptr<CCommandBase> built = Build(command, "s_mill_yard", false);
        ASSERT_NE(built, nullptr);
        EXPECT_TRUE(built->IsFinished());
    }
    EXPECT_TRUE(PieceCalls(calls).empty());
    EXPECT_FALSE(Window().GetHud().IsHidden());
    EXPECT_FALSE(Window().GetHud().GetHintButton().IsRegenerating());
    EXPECT_FALSE(Window().GetProgressSystem().IsOpen());
    EXPECT_FALSE(Occurrences("was not found"));
}

TEST_F(HudCommandsTest, TheDemoLevelHidesTheHudWhileTheCrowFliesThenSetsItsFirstTask)
{
    // The bell scares the crow off: the HUD steps aside while it flies.
    CMemberCalls calls;
    Frame();
    ASSERT_TRUE(ClickObject("bell"));
    bool hidden = false;
    for (int t = 0; t < 5000 && Window().GetCurrentQuest()->IsScriptRunning(); t += 20)
    {
        Frame();
        hidden = hidden || Window().GetHud().IsHidden();
    }
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(Window().GetHud().IsHidden());
    EXPECT_TRUE(Window().GetHud().IsMenuButtonVisible());
    EXPECT_EQ(PieceCalls(calls), std::vector<std::string>{"Notepad.AddTask(t_open_toolbox,0,-1)"});
}

} // namespace
} // namespace game::test
