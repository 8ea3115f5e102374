#pragma once

// A game window on the demo's Level2, started at its loft, for the tests
// that play a minigame of the demo through the window: scenes of the level
// are reached as the player reaches them (a click on the passage that leads
// there), clicks go in at scene points of the top scene through the
// window's mouse handlers, and a minigame block's minigame is looked up by
// the block's guid.

#include <cstdlib>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/shell/CustomBlockRouting.h"
#include "qe/GroupObject.h"
#include "qe/QuestImage.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/QuestScripts.h"
#include "qe/scripts/SceneBlock.h"
#include "qe/scripts/SceneScripts.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{

class DemoMinigameWindowTest : public GameWindowTest
{
protected:
    static constexpr const char* kLoft = "s_mill_loft";

    void SetUp() override
    {
        GameWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The game's custom-block types, minigames among them, as its start-up registers them.
        game::RegisterCustomBlocks();
        CGameWindow& window = NewWindow({"Level2"});
        // The window's shake ranges reseed the C generator from the clock;
        // puzzles that scatter or deal by it get the same start in every run.
        std::srand(1);
        ASSERT_TRUE(window.StartNewGame());
        Frame();
        RunScripts();
        ASSERT_EQ(Top(), kLoft);
    }

    // Makes the scene of Level2 the top scene: through the passage of the
    // top scene (or of the loft, back on top first) that leads there, as
    // the player goes; directly when no passage does (false when the scene
    // still is not on top after a few seconds).
    bool Open(const std::string& scene)
    {
        if (Top() == scene)
            return true;
        if (Top() != kLoft && !TakePassageTo(kLoft))
            Window().GetSceneViewManager().CloseAllMiniscenes();
        if (!AwaitTop(kLoft) || !TakePassageTo(scene))
            Window().GetSceneViewManager().OpenSceneByName(mw::core::CFixedString88(scene.c_str()), false);
        return AwaitTop(scene);
    }

    // The screen point of a scene point of the top scene.
    mw::core::CPointF ScreenOf(float x, float y) const
    {
        return m_Window->GetSceneViewManager().GetTopView().SceneToScreen(x, y);
    }

    // A click at a scene point of the top scene through the window's mouse
    // handlers (move, press, release); whether the press was taken.
    bool ClickScene(float x, float y)
    {
        const mw::core::CPointF screen = ScreenOf(x, y);
        const mw::gui::CPoint point{int32_t(std::lround(screen.x)), int32_t(std::lround(screen.y))};
        Window().OnMouseMove(point, 0, 0);
        const bool taken = Window().OnMouseDown(point, 0, 0, 0);
        Window().OnMouseUp(point, 0, 0, 0);
        return taken;
    }

    // The object of the top scene by its id ("group/child" for a group's
    // child; a plain id that names no top-level object is looked for among
    // the groups' children); null when there is none.
    qe::CSceneObject* Part(const std::string& id) const
    {
        qe::CScene* scene = m_Window->GetSceneViewManager().GetTopView().GetScene();
        if (!scene)
            return nullptr;
        const size_t slash = id.find('/');
        if (slash != std::string::npos)
        {
            auto* group =
                dynamic_cast<qe::CGroupObject*>(scene->FindObject(mw::core::CFixedString88(id.substr(0, slash).c_str())));
            return group ? group->FindChild(mw::core::CFixedString88(id.substr(slash + 1).c_str())) : nullptr;
        }
        const mw::core::CFixedString88 name(id.c_str());
        if (qe::CSceneObject* object = scene->FindObject(name))
            return object;
        for (const auto& object : scene->GetObjects())
            if (auto* group = dynamic_cast<qe::CGroupObject*>(object.get()))
                if (qe::CSceneObject* child = group->FindChild(name))
                    return child;
        return nullptr;
    }

    // A click at the centre of a part of the top scene (see Part); false
    // when there is no such part or the click was not taken.
    bool ClickPart(const std::string& id)
    {
        const qe::CSceneObject* part = Part(id);
        EXPECT_NE(part, nullptr) << id << " in " << Top();
        if (!part)
            return false;
        const mw::core::CPointF centre = part->GetPosition();
        return ClickScene(centre.x, centre.y);
    }

    // Drawn frames of 20 ms.
    void Frames(int count)
    {
        for (int i = 0; i < count && !HasFatalFailure(); ++i)
            Frame();
    }

    // The current quest's block of that guid ("BStarChest"), or null.
    qe::scripts::CBlockBase* Block(const char* guid) const
    {
        qe::CQuest* quest = m_Window->GetCurrentQuest();
        qe::scripts::CQuestScripts* scripts = quest ? quest->GetScripts() : nullptr;
        if (!scripts)
            return nullptr;
        const uint64_t wanted = qe::ParseGuidText(guid);
        for (size_t s = 0; s < scripts->GetSceneScriptsCount(); ++s)
        {
            const qe::scripts::CSceneScripts& scene = *scripts->GetSceneScripts(s);
            for (uint32_t b = 0; b < scene.GetBlockCount(); ++b)
                if (scene.GetBlocks()[b]->GetGuid() == wanted)
                    return scene.GetBlocks()[b];
        }
        return nullptr;
    }

    // The minigame of the minigame block of that guid, as its own class; null
    // when the block has none (not yet made, or done) or it is of another class.
    template <typename T>
    T* MinigameOf(const char* guid) const
    {
        auto* block = dynamic_cast<qe::scripts::CMinigameBlock*>(Block(guid));
        return block ? dynamic_cast<T*>(block->GetCustomBlock()) : nullptr;
    }

private:
    // Clicks the passage of the top scene that leads to the scene, if it
    // has one that is open, and plays frames until no tree runs.
    bool TakePassageTo(const std::string& scene)
    {
        qe::CScene* top = m_Window->GetSceneViewManager().GetTopView().GetScene();
        qe::scripts::CSceneScripts* scripts = top ? top->GetScripts() : nullptr;
        if (!scripts)
            return false;
        using qe::scripts::EBlockKind;
        for (uint32_t i = 0; i < scripts->GetKindCount(EBlockKind::Scene); ++i)
        {
            auto* passage = scripts->GetBlock<qe::scripts::CSceneBlock>(EBlockKind::Scene, i);
            const qe::CSceneObject* object = passage->GetObject();
            if (!object || !passage->IsAvailable() || !passage->GetTargetScene().Equals(1, mw::core::CFixedString88(scene.c_str())))
                continue;
            const mw::core::CPointF centre = object->GetPosition();
            if (!ClickScene(centre.x, centre.y))
                return false;
            RunScripts();
            return true;
        }
        return false;
    }

    // Frames until the scene is on top, for at most three seconds (a main
    // scene shows after the switch's fade).
    bool AwaitTop(const std::string& scene)
    {
        for (int t = 0; t < 3000 && Top() != scene && !HasFatalFailure(); t += 20)
            Frame();
        return Top() == scene;
    }
};

} // namespace game::test
