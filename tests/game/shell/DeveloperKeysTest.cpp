// The developer keys: the effect of every key with Ctrl alone and with any
// other modifier state, the task keys walking "properties/tasks.xml", the
// notes and documents they add, the block-name switch, nothing with the
// debug setting at 0; and the keys reaching the game window's members, and
// the overlay drawn over the game from what the window feeds it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DeclarationRegistry.h"
#include "game/hud/HintButton.h"
#include "game/shell/DeveloperKeys.h"
#include "game/shell/DeveloperOverlay.h"
#include "graphics/FontManager.h"
#include "gui/WidgetTypes.h"
#include "tests/game/shell/DeveloperFixtures.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
constexpr uint32_t kKeyF1 = mw::gui::kKeyF1;
using mw::gui::kModAlt;
using mw::gui::kModCtrl;
using mw::gui::kModShift;
constexpr uint32_t kKeyF2 = kKeyF1 + 1, kKeyF3 = kKeyF1 + 2, kKeyF4 = kKeyF1 + 3, kKeyF5 = kKeyF1 + 4,
                   kKeyF6 = kKeyF1 + 5;

// Every effect as a line of text, in order.
class CRecordingTarget : public CDeveloperKeyTarget
{
public:
    void ShowGui() override { calls.push_back("show gui"); }
    void CompleteLevel() override { calls.push_back("complete level"); }
    void UnlockPot(mw::core::CPointF start, float speed) override
    {
        calls.push_back("unlock pot " + std::to_string(int(start.x)) + "," + std::to_string(int(start.y)) + " " +
                        std::to_string(int(speed)));
    }
    void StopCutScene() override { calls.push_back("stop cut scene"); }
    void SkipMinigame() override { calls.push_back("skip minigame"); }
    void SetBlockNamesVisible(bool visible) override
    {
        calls.push_back(visible ? "block names on" : "block names off");
    }
    void AddTask(const CFixedString88& id) override { calls.push_back(std::string("add task ") + id.c_str()); }
    void CompleteTask(const CFixedString88& id) override
    {
        calls.push_back(std::string("complete task ") + id.c_str());
    }
    void AddNote(const CFixedString88& name, const CFixedString88& voice) override
    {
        calls.push_back(std::string("note ") + name.c_str() + " " + voice.c_str());
    }
    void AddMemorial(const CFixedString88& name) override { calls.push_back(std::string("document ") + name.c_str()); }
    void MakeSkipButtonReady() override { calls.push_back("skip ready"); }
    void SlideInventory(bool up) override { calls.push_back(up ? "inventory up" : "inventory down"); }
    void UnlockHint() override { calls.push_back("unlock hint"); }
    void AddHintCharge(int32_t ms) override { calls.push_back("hint charge " + std::to_string(ms)); }
    void RevealMap() override { calls.push_back("reveal map"); }

    std::vector<std::string> calls;
};

class DeveloperKeys : public ::testing::Test
{
protected:
    std::vector<std::string> Press(uint32_t key, uint32_t modifiers)
    {
        m_Target.calls.clear();
        const bool acted = m_Keys.Handle(key, modifiers, m_Target);
        EXPECT_EQ(acted, !m_Target.calls.empty()) << key << " " << modifiers;
        return m_Target.calls;
    }

    CDeveloperApplication m_App{1};
    CDeveloperKeys m_Keys;
    CRecordingTarget m_Target;
};

using Calls = std::vector<std::string>;

TEST_F(DeveloperKeys, EachKeyActsWithItsModifiers)
{
    struct Case
    {
        uint32_t key;
        uint32_t modifiers;
        Calls calls;
    } cases[] = {
        // Ctrl alone.
        {kKeyF6, kModCtrl, {"show gui"}},
        {'L', kModCtrl, {"complete level"}},
        {'U', kModCtrl, {"unlock pot 960,540 700"}},
        {mw::gui::kKeySpace, kModCtrl, {"stop cut scene"}},
        {'S', kModCtrl, {"skip minigame"}},
        // Any other modifier state.
        {'S', 0, {"skip ready"}},
        {'S', kModCtrl | kModShift, {"skip ready"}},
        {'H', 0, {"inventory down"}},
        {'R', kModAlt, {"inventory up"}},
        {'D', kModShift, {"unlock hint"}},
        {'I', 0, {"hint charge 130000"}},
        {'M', 0, {"reveal map"}},
        // Keys of one set do nothing in the other.
        {'L', 0, {}},
        {'L', kModCtrl | kModAlt, {}},
        {kKeyF6, 0, {}},
        {'U', kModShift, {}},
        {'D', kModCtrl, {}},
        {'M', kModCtrl, {}},
        {kKeyF1, kModCtrl, {}},
        // Other keys.
        {mw::gui::kKeyF12, 0, {}},
        {mw::gui::kKeyF12, kModCtrl, {}},
        {'Q', 0, {}},
        {mw::gui::kKeyPlus, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Press(c.key, c.modifiers), c.calls) << c.key << " with " << c.modifiers;
}

TEST_F(DeveloperKeys, F1SwitchesTheBlockNamesOnAndOff)
{
    EXPECT_FALSE(m_Keys.AreBlockNamesVisible());
    EXPECT_EQ(Press(kKeyF1, 0), Calls{"block names on"});
    EXPECT_EQ(Press(kKeyF1, kModShift), Calls{"block names off"});
    EXPECT_EQ(Press(kKeyF1, 0), Calls{"block names on"});
    EXPECT_TRUE(m_Keys.AreBlockNamesVisible());
}

TEST_F(DeveloperKeys, TaskKeysWalkTheTasksFileAddingNamedTasksAndCompletingAll)
{
    m_App.Folder().Write("properties/tasks.xml", R"(<?xml version="1.0"?>
<tasks>
  <task id="t_parent"/>
  <task id=""/>
  <task id="t_child" parent="t_parent"><task id="t_nested_is_not_walked"/></task>
  <task/>
</tasks>)");
    EXPECT_EQ(Press(kKeyF2, 0), (Calls{"add task t_parent", "add task t_child"}));
    EXPECT_EQ(Press(kKeyF3, 0),
              (Calls{"complete task t_parent", "complete task ", "complete task t_child", "complete task "}));
}

TEST_F(DeveloperKeys, TaskKeysWithoutATasksFileDoNothingMore)
{
    EXPECT_TRUE(m_Keys.Handle(kKeyF2, 0, m_Target));
    EXPECT_TRUE(m_Target.calls.empty());
}

TEST_F(DeveloperKeys, F4AddsEveryNoteWithItsVoiceAndF5EveryDocument)
{
    const Calls notes = Press(kKeyF4, 0);
    ASSERT_EQ(notes.size(), 28u + 23u + 11u + 10u);
    EXPECT_EQ(notes.front(), "note notepad01_00 notes_note_01_00");
    EXPECT_EQ(notes[27], "note notepad01_27 notes_note_01_27");
    EXPECT_EQ(notes[28], "note notepad02_00 notes_note_02_00");
    EXPECT_EQ(notes.back(), "note notepad04_09 notes_note_04_09");

    const Calls documents = Press(kKeyF5, 0);
    ASSERT_EQ(documents.size(), 15u + 24u + 13u + 7u);
    EXPECT_EQ(documents.front(), "document notepad_doc_01_01");
    EXPECT_EQ(documents[15], "document notepad_doc_02_01");
    EXPECT_EQ(documents.back(), "document notepad_doc_04_07");
}

TEST_F(DeveloperKeys, NoKeyActsWithDebugZero)
{
    m_App.SetDebugLevel(0);
    for (uint32_t modifiers : {0u, uint32_t(kModCtrl), uint32_t(kModShift)})
        for (uint32_t key : {kKeyF1, kKeyF2, kKeyF4, kKeyF5, kKeyF6, uint32_t('L'), uint32_t('U'), uint32_t('S'),
                             uint32_t('D'), uint32_t('I'), uint32_t('M'), uint32_t(mw::gui::kKeySpace)})
            EXPECT_TRUE(Press(key, modifiers).empty()) << key << " " << modifiers;
    EXPECT_FALSE(m_Keys.AreBlockNamesVisible());
}

// The keys through the game window, on the demo's Level1.
class GameWindowDeveloperAids : public GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The application's own folder is the data folder the fixture chose.
        m_App = std::make_unique<CDeveloperApplication>(1, false);
        // The overlay's font, found when the window resets the overlay.
        static mw::core::CDeclarationRegistry fonts;
        static const bool loaded = [] {
            fonts.Load("properties/fonts.xml", nullptr);
            mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
            return true;
        }();
        ASSERT_TRUE(loaded);
        NewWindow();
        Window().Start();
        Frame();
    }
    void TearDown() override
    {
        m_Window = nullptr;
        m_App.reset();
        GameWindowTest::TearDown();
    }
    bool Key(uint32_t key, uint32_t modifiers = 0) { return Window().OnKeyDown(key, modifiers, 0, 0); }

    std::unique_ptr<CDeveloperApplication> m_App;
};

TEST_F(GameWindowDeveloperAids, KeysReachTheHudTheLevelAndTheLayout)
{
    CHud& hud = Window().GetHud();
    CHintButton& hint = hud.GetHintButton();
    const uint32_t charge = hint.GetCharge();
    hud.Hide();

    EXPECT_TRUE(Key('D'));
    EXPECT_TRUE(hint.IsUnlocked());
    EXPECT_TRUE(Key('I'));
    EXPECT_GT(hint.GetCharge(), charge);
    EXPECT_TRUE(Key(kKeyF6, kModCtrl));
    EXPECT_FALSE(hud.IsHidden());
    EXPECT_TRUE(hud.IsMenuButtonVisible());
    EXPECT_TRUE(Key('U', kModCtrl));
    EXPECT_TRUE(hud.GetPotButton().IsUnlocked());

    // A 4:3 virtual screen: the window lays itself out again for it.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Key(mw::gui::kKeyMinus, kModCtrl));
    int width = 0, height = 0;
    m_App->App().m_Renderer.GetSourceSize(width, height);
    EXPECT_EQ(width, 1373);
    EXPECT_EQ(height, 1030);
    EXPECT_EQ(Window().GetSceneViewManager().GetMainView().GetViewWidth(), 1373);

    EXPECT_FALSE(Window().IsLevelComplete());
    EXPECT_TRUE(Key('L', kModCtrl));
    EXPECT_TRUE(Window().IsLevelComplete());
}

TEST_F(GameWindowDeveloperAids, WithDebugZeroAsShippedTheWindowIgnoresThem)
{
    EXPECT_EQ(m_App->GetReadDebugLevel(), 0) << "the demo's game.xml";
    m_App->SetDebugLevel(0);
    CHud& hud = Window().GetHud();
    hud.Hide();
    // Level1 unlocks the hint itself as it begins; the keys change nothing of it.
    const bool hintUnlocked = hud.GetHintButton().IsUnlocked();
    const uint32_t charge = hud.GetHintButton().GetCharge();
    for (uint32_t key : {uint32_t('D'), uint32_t('I'), uint32_t('M'), kKeyF1, kKeyF4})
        EXPECT_FALSE(Key(key));
    for (uint32_t key : {kKeyF6, uint32_t('L'), uint32_t('U'), uint32_t(mw::gui::kKeyMinus)})
        EXPECT_FALSE(Key(key, kModCtrl));
    EXPECT_EQ(hud.GetHintButton().IsUnlocked(), hintUnlocked);
    EXPECT_EQ(hud.GetHintButton().GetCharge(), charge);
    EXPECT_TRUE(hud.IsHidden());
    EXPECT_FALSE(hud.GetPotButton().IsUnlocked());
    EXPECT_FALSE(Window().IsLevelComplete());
    EXPECT_EQ(CDeveloperOverlay::GetInstance().GetPreset(), 4);
}

// Bright pixels in a rectangle of the last frame.
size_t CountBright(const std::vector<uint32_t>& pixels, unsigned width, int x0, int y0, int x1, int y1)
{
    size_t count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint32_t p = pixels[size_t(y) * width + size_t(x)];
            if (((p >> 16) & 0xFF) > 235 && ((p >> 8) & 0xFF) > 235 && (p & 0xFF) > 235)
                ++count;
        }
    return count;
}

TEST_F(GameWindowDeveloperAids, OverlayDrawsTheReadoutsAndTheSegmentOverTheGame)
{
    auto frame = [&](unsigned& width) {
        Frame();
        return m_Screen->ReadPixels(&width);
    };
    unsigned width = 0;
    const std::vector<uint32_t> plain = frame(width);
    ASSERT_EQ(width, 1920u);

    EXPECT_FALSE(Key(mw::gui::kKeyPlus));
    Window().OnMouseMove({700, 400}, 0, 0);
    EXPECT_FLOAT_EQ(CDeveloperOverlay::GetInstance().GetScreenPoint().x, 700.0f);
    // The design point at scale 1, and the scene point through the main view.
    EXPECT_FLOAT_EQ(CDeveloperOverlay::GetInstance().GetDesignPoint().y, 400.0f);
    const mw::core::CPointF scene = Window().GetSceneViewManager().GetTopView().ScreenToScene(700, 400);
    EXPECT_FLOAT_EQ(CDeveloperOverlay::GetInstance().GetScenePoint().x, scene.x);
    // Two clicks on the sky measure a segment; the clicks go on to the game.
    Window().OnClick({200, 30});
    Window().OnClick({1000, 30});
    EXPECT_EQ(CDeveloperOverlay::GetInstance().GetSegmentText(), "Segment length: 800x0");
    const std::vector<uint32_t> shown = frame(width);

    // The four readouts in white at the right, the red segment along y = 30.
    EXPECT_GT(CountBright(shown, width, 1470, 50, 1900, 240), CountBright(plain, width, 1470, 50, 1900, 240) + 200);
    const uint32_t onLine = shown[30 * width + 600];
    EXPECT_GT((onLine >> 16) & 0xFF, 200u);
    EXPECT_LT((onLine >> 8) & 0xFF, 60u);

    // With the debug setting at 0 the overlay draws nothing.
    m_App->SetDebugLevel(0);
    const std::vector<uint32_t> off = frame(width);
    EXPECT_EQ(off[30 * width + 600], plain[30 * width + 600]);
    EXPECT_EQ(CountBright(off, width, 1470, 50, 1900, 240), CountBright(plain, width, 1470, 50, 1900, 240));
}

} // namespace
} // namespace game::test
