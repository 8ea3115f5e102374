#pragma once

// A quest played with its scripts the way the game plays it, for the script
// tests, benchmarks and fuzz target: the world and the scripts loaded from
// "properties/quest.xml" of the current folder, a quest built with its
// scripts and started, frames on the clips' clock moved by hand
// (CManualClipTime), and minimal stand-ins for what the game itself
// registers: its commands (take, remove, open_scene, close_miniscene,
// complete_level, say and the rest) and its custom blocks. Nothing here
// calls gtest, so benchmarks and fuzz targets use it too.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FixedString.h"
#include "qe/MinigameBase.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/QuestImage.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandFactory.h"
#include "qe/scripts/QuestScripts.h"
#include "qe/scripts/SceneScripts.h"
#include "qe/scripts/ScriptDatabase.h"
#include "tests/anim/AnimFixtures.h"

namespace mw::test
{

inline std::string TextOf(const core::CFixedString& text)
{
    return std::string(static_cast<const char*>(text.RawChars()), text.Length());
}

// An area object of quest.xml covering the rectangle.
inline std::string AreaXml(const std::string& id, const std::string& guid, int x, int y, int width, int height)
{
    const auto point = [](int px, int py) {
        return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>";
    };
    return "<area id=\"" + id + "\" guid=\"" + guid + "\">" + point(x, y) + point(x + width, y) +
           point(x + width, y + height) + point(x, y + height) + "</area>";
}

// What the stand-ins of the game's commands and custom blocks did, and the
// scenes they show. One for the process: the creators registered in the
// process-wide factories point at it.
struct CStandInGame
{
    // Paths ("scene/object") of the items taken and not removed, in take order.
    std::vector<std::string> Inventory;
    // Scene ids opened, in order.
    std::vector<std::string> Opened;
    // String ids said.
    std::vector<std::string> Said;
    // Keywords of the other game commands that ran.
    std::vector<std::string> Other;
    int LevelsCompleted = 0;
    // The main scene shown and the open miniscenes, the top one last.
    qe::CScene* MainScene = nullptr;
    std::vector<qe::CScene*> Miniscenes;
    // Custom blocks made, by the minigame block's name.
    std::vector<std::string> CustomBlocks;

    void Reset() { *this = CStandInGame(); }
    qe::CScene* Top() const { return Miniscenes.empty() ? MainScene : Miniscenes.back(); }
    bool Holds(const std::string& item) const
    {
        return std::find(Inventory.begin(), Inventory.end(), item) != Inventory.end();
    }

    // The game's opening of a scene: a miniscene opens over what is shown, a
    // main scene closes the miniscenes and replaces the main scene. Scene
    // events follow.
    void Open(qe::CScene* scene)
    {
        if (!scene)
            return;
        Opened.push_back(TextOf(scene->GetId()));
        if (scene->HasFlag(qe::SceneFlagMiniscene))
        {
            Miniscenes.push_back(scene);
            scene->OnEnter();
            return;
        }
        while (!Miniscenes.empty())
            Close(Miniscenes.back());
        if (MainScene)
            MainScene->OnLeave(false);
        MainScene = scene;
        scene->OnEnter();
    }
    void Close(qe::CScene* miniscene)
    {
        const auto at = std::find(Miniscenes.begin(), Miniscenes.end(), miniscene);
        if (at == Miniscenes.end())
            return;
        Miniscenes.erase(at);
        miniscene->OnLeave(false);
    }
};

inline CStandInGame& GetStandInGame()
{
    static CStandInGame game;
    return game;
}

// A game command that acts while it is built and finishes there.
class CStandInCommand : public qe::scripts::CCommandBase
{
public:
    CStandInCommand(const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* gameWindow)
        : CCommandBase(scene, gameWindow)
    {
        Act(TextOf(leaf.GetName()), leaf.GetArguments());
        SetFinished();
    }
    void Update() override {}

private:
    void Act(const std::string& keyword, const qe::scripts::CArgumentList& arguments)
    {
        CStandInGame& game = GetStandInGame();
        qe::CQuest* quest = GetScene() ? GetScene()->GetQuest() : nullptr;
        const bool one = arguments.GetCount() == 1;
        if (keyword == "take" && one)
        {
            // Taken out of the scene into the inventory.
            if (qe::CSceneObject* object = FindObject(arguments.GetText(0)))
            {
                object->SetStateFlags(uint16_t(object->GetStateFlags() | qe::StateHidden));
                game.Inventory.push_back(TextOf(object->GetPath()));
            }
        }
        else if (keyword == "remove" && one)
        {
            if (qe::CSceneObject* object = FindObject(arguments.GetText(0)))
            {
                object->SetStateFlags(uint16_t(object->GetStateFlags() | qe::StateRemoved));
                const std::string path = TextOf(object->GetPath());
                game.Inventory.erase(std::remove(game.Inventory.begin(), game.Inventory.end(), path),
                                     game.Inventory.end());
            }
        }
        else if (keyword == "open_scene" && quest)
            game.Open(quest->FindScene(core::CFixedString88(arguments.GetTextByKey("scene"))));
        else if (keyword == "close_miniscene" && one && quest)
            game.Close(quest->FindScene(arguments.GetValue(0)));
        else if (keyword == "complete_level")
            ++game.LevelsCompleted;
        else if (keyword == "say" && one)
            game.Said.push_back(arguments.GetText(0));
        else
            game.Other.push_back(keyword);
    }
};

// The keywords the game registers for its own commands.
inline const std::vector<const char*>& GetGameCommandKeywords()
{
    static const std::vector<const char*> keywords = {
        "take", "remove", "open_scene", "close_miniscene", "complete_level", "skip_minigame", "unlock_guide_chapter",
        "play_after_video", "play_random_clip", "add_memorial", "add_note", "add_task", "complete_task",
        "delete_note", "lock_scene", "unlock_scene", "hide_gui", "show_gui", "drop_object",
        "disable_hint_mana_object", "enable_hint_mana_object", "unlock_hint", "start_regenerate_hint",
        "add_recipe", "play_clip_add_recipe", "select_recipe", "extract_ingredients", "open_progress_window",
        "unlock_progress", "cut_scene", "draw_attention", "start_shake_scene", "stop_shake_scene", "say",
        "say_bubble", "voiceover", "voiceover_sleep", "event_track", "play_bgsound", "stop_bgsound"};
    return keywords;
}

// A custom block that waits for the test to complete it (Complete, or Skip
// through its block) and may answer the hint for one item.
class CStandInCustomBlock : public qe::CMinigameBase
{
public:
    void Init() override { GetStandInGame().CustomBlocks.push_back(TextOf(GetMinigameName())); }
    qe::CSceneObject* GetHintObject(const core::CFixedString& item) override
    {
        return !m_HintItem.empty() && TextOf(item) == m_HintItem ? m_HintObject : nullptr;
    }
    void Skip() override { Complete(); }

    // The hint answer: the object for that item.
    void SetHint(const std::string& item, qe::CSceneObject* object)
    {
        m_HintItem = item;
        m_HintObject = object;
    }

private:
    std::string m_HintItem;
    qe::CSceneObject* m_HintObject = nullptr;
};

// Registers the stand-in commands in the process-wide command factory (the
// engine's commands are there already) and the stand-in custom block under
// each name, and forgets what the stand-ins did before.
inline void RegisterStandIns(const std::vector<std::string>& customBlockNames = {})
{
    GetStandInGame().Reset();
    qe::scripts::CCommandFactory& commands = qe::scripts::CCommandFactory::GetInstance();
    for (const char* keyword : GetGameCommandKeywords())
        commands.Register(keyword, [](const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* window) {
            return std::make_unique<CStandInCommand>(leaf, scene, window);
        });
    for (const std::string& name : customBlockNames)
        qe::CMinigameFactory::GetInstance().Register(
            name, [](const core::CFixedString&) { return std::make_unique<CStandInCustomBlock>(); });
}

// Counts the quest's calls when its last running tree has ended.
class CSaveCounter : public qe::CSavableState
{
public:
    bool Serialize() override
    {
        ++Saves;
        return true;
    }
    int Saves = 0;
};

// Both databases loaded from the current folder, and a quest built from
// them with its scripts, started. Valid() is false when the world holds no
// such quest (or no quest at all). The quest goes before the script image.
class CScriptedQuest
{
public:
    // questId: null for the first quest of the world.
    explicit CScriptedQuest(const char* questId = nullptr)
    {
        m_World.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
        if (m_World.GetQuestCount() == 0)
            return;
        const core::CFixedString& first =
            *core::CFixedString::FromImage(m_World.GetImage() + qe::kImageHeaderBytes);
        const core::CFixedString88 id =
            questId ? core::CFixedString88(questId)
                    : core::CFixedString88(std::string_view(static_cast<const char*>(first.RawChars()), first.Length()));
        m_Quest = m_World.CreateQuest(id, nullptr, &m_Saves);
        if (m_Quest)
            m_Quest->StartScripts();
    }
    ~CScriptedQuest()
    {
        m_Quest.reset();
        qe::scripts::CScriptDatabase::GetInstance().Clear();
    }
    CScriptedQuest(const CScriptedQuest&) = delete;
    CScriptedQuest& operator=(const CScriptedQuest&) = delete;

    bool Valid() const { return m_Quest && m_Quest->GetScripts(); }
    qe::CQuest& Quest() const { return *m_Quest; }
    qe::scripts::CQuestScripts& Scripts() const { return *m_Quest->GetScripts(); }
    qe::CScene* Scene(const char* id) const { return m_Quest->FindScene(core::CFixedString88(id)); }
    qe::scripts::CSceneScripts* SceneScripts(const char* id) const
    {
        qe::CScene* scene = Scene(id);
        return scene ? scene->GetScripts() : nullptr;
    }
    // The top-level object of a scene, or null.
    qe::CSceneObject* Object(const char* scene, const char* id) const
    {
        qe::CScene* s = Scene(scene);
        return s ? s->FindObject(core::CFixedString88(id)) : nullptr;
    }
    int Saves() const { return m_Saves.Saves; }

    // Frames of ms each (the clock moves, then the quest's scripts update)
    // until no tree runs, at most `limit`; true when none runs at the end.
    bool RunUntilIdle(CManualClipTime& clock, double ms = 50.0, int limit = 400)
    {
        for (int i = 0; i < limit && m_Quest->IsScriptRunning(); ++i)
            Frame(clock, ms);
        return !m_Quest->IsScriptRunning();
    }
    void Frame(CManualClipTime& clock, double ms)
    {
        clock.Advance(ms);
        m_Quest->Update();
    }

private:
    qe::CQuestDatabase m_World;
    CSaveCounter m_Saves;
    std::unique_ptr<qe::CQuest> m_Quest;
};

} // namespace mw::test
