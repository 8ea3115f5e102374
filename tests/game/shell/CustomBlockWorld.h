#pragma once

// A small quest whose scripts make the game's own custom blocks: the scenes
// "s_a" (guid SA, main), "s_b" (SB, main) and "ms_c" (MC, miniscene), each
// with the click areas of the block tests, an area "spot" and two white
// images "look1" and "look2". The process-wide factory routes every new
// custom block to a game window stand-in that holds the real lists and the
// narrow members they route to.

#include <memory>
#include <string>
#include <vector>

#include "game/brewing/ProgressSystem.h"
#include "game/hud/Map.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/CustomBlockHost.h"
#include "game/shell/CustomBlockList.h"
#include "game/shell/CustomBlockRouting.h"
#include "game/shell/EventListenerList.h"
#include "game/shell/MorphObjectList.h"
#include "game/story/DialogueManager.h"
#include "game/story/Tutorial.h"
#include "qe/MinigameFactory.h"
#include "qe/scripts/MinigameBlock.h"
#include "tests/qe/scripts/BlockWorld.h"

namespace game::test
{

using mw::test::Events;
using mw::test::SceneScripts;

// Records what the step blocks ask; a step is active while Active says so.
class CTestTutorial : public CTutorial
{
public:
    void StartStep(const mw::core::CFixedString& id, bool progress, qe::CScene* scene) override
    {
        StepId = std::string(static_cast<const char*>(id.RawChars()), id.Length());
        Progress = progress;
        StepScene = scene;
        ++Started;
    }
    bool IsStepActive() const override { return Active; }
    bool OnGameEvent(const CGameEvent& event) override
    {
        Offered.push_back(event.GetId());
        return Blocks;
    }

    std::string StepId;
    bool Progress = false;
    qe::CScene* StepScene = nullptr;
    int Started = 0;
    bool Active = true;
    bool Blocks = false;
    std::vector<int32_t> Offered;
};

// The game window's members in the order the window builds them.
class CTestHost : public CCustomBlockHost
{
public:
    CTestHost()
    {
        Listeners.SetGameWindow(this);
        Blocks.SetGameWindow(this);
        Morphs.SetGameWindow(this);
    }

    qe::CScene* GetTopScene() override { return Top; }
    bool Serialize() override
    {
        ++Saves;
        return SaveTaken;
    }
    CDialogueManager& GetDialogueManager() override { return Dialogues; }
    CEventListenerList& GetEventListenerList() override { return Listeners; }
    CMorphObjectList& GetMorphObjectList() override { return Morphs; }
    CProgressSystem& GetProgressSystem() override { return Brewing; }
    CCustomBlockList& GetCustomBlockList() override { return Blocks; }
    CMinigamesManager& GetMinigamesManager() override { return Minigames; }
    CTutorial& GetTutorial() override { return Tutorial; }
    CMap* GetMap() override { return HasMap ? &Map : nullptr; }

    qe::CScene* Top = nullptr;
    int Saves = 0;
    bool SaveTaken = true;
    bool HasMap = true;
    CDialogueManager Dialogues;
    CMinigamesManager Minigames;
    CEventListenerList Listeners;
    CProgressSystem Brewing;
    CTestTutorial Tutorial;
    CCustomBlockList Blocks;
    CMap Map;
    CMorphObjectList Morphs;
};

// One minigame block of the type with the arguments (key, value) in order.
inline std::string MinigameBlock(const std::string& guid, const std::string& type,
                                 const mw::test::Arguments& arguments = {}, const std::string& inner = "")
{
    std::string xml = "<minigame_block guid=\"" + guid + "\" minigame=\"" + type + "\"><arguments>";
    for (const auto& [key, value] : arguments)
        xml += "<argument key=\"" + key + "\" value=\"" + value + "\"/>";
    return xml + "</arguments>" + inner + "</minigame_block>";
}

// A block that logs the mark once the block of the guid is done.
inline std::string MarkWhenDone(const std::string& guid, const std::string& mark)
{
    return "<auto_action_block guid=\"A" + guid + "\"><commands><mark name=\"" + mark +
           "\"/></commands><unblock_inputs><i guid=\"" + guid + "\"/></unblock_inputs></auto_action_block>";
}

class CCustomBlockWorld
{
public:
    // objects: more scene objects for every scene. Without registerGameBlocks
    // the factory keeps the creators it has (stand-ins of the test).
    explicit CCustomBlockWorld(const SceneScripts& scripts, const std::string& objects = "",
                               bool registerGameBlocks = true)
    {
        mw::test::RegisterTestCommands();
        if (registerGameBlocks)
            RegisterCustomBlocks();
        Events().clear();
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(&OnCustomBlockCreated,
                                                               static_cast<CCustomBlockHost*>(&m_Host));
        m_Dir.Write(qe::CQuestDatabase::kXmlPath, Xml(scripts, objects));
        {
            mw::test::CWorkingDir cwd(m_Dir.Path());
            m_World.Load();
            qe::scripts::CScriptDatabase::GetInstance().Load();
        }
        m_Quest = m_World.CreateQuest(mw::core::CFixedString88("Q"), nullptr, &m_Saves);
        m_Host.Top = Scene("s_a");
        m_Quest->StartScripts();
    }
    ~CCustomBlockWorld()
    {
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(nullptr, nullptr);
        qe::scripts::CScriptDatabase::GetInstance().Clear();
    }
    CCustomBlockWorld(const CCustomBlockWorld&) = delete;
    CCustomBlockWorld& operator=(const CCustomBlockWorld&) = delete;

    CTestHost& Host() { return m_Host; }
    qe::CQuest& Quest() const { return *m_Quest; }
    qe::CScene* Scene(const char* id) const { return m_Quest->FindScene(mw::core::CFixedString88(id)); }
    qe::scripts::CMinigameBlock& Block(const char* guid) const
    {
        return *mw::test::CBlockWorld::FindIn<qe::scripts::CMinigameBlock>(*m_Quest, guid);
    }
    // The quest's scripts for the frames (the game window updates them after its lists).
    void Frames(int count = 1) const
    {
        for (int i = 0; i < count; ++i)
            m_Quest->Update();
    }
    bool Click(const char* scene, const char* area) const
    {
        for (const mw::test::SClickArea& a : mw::test::ClickAreas())
            if (std::string(a.Id) == area)
                return Scene(scene)->OnClick(a.X + a.Width / 2, a.Y + a.Height / 2, mw::core::CFixedString88(""));
        return false;
    }

    // The block tests' world with the spot, the two images and the objects
    // given added to every scene.
    static std::string Xml(const SceneScripts& scripts, const std::string& objects = "")
    {
        std::string extra = objects + "<area id=\"spot\" guid=\"Ospot\"><point offset=\"0 500\"/><point offset=\"100 500\"/>"
                            "<point offset=\"100 600\"/><point offset=\"0 600\"/></area>";
        for (const char* image : {"look1", "look2"})
            extra += std::string("<image id=\"") + image + "\" guid=\"I" + image +
                     "\" color=\"#255 255 255 255\" offset=\"50 550\" size=\"100 100\"/>";
        std::string xml = mw::test::CBlockWorld::Xml(scripts);
        const std::string end = "</objects>";
        for (size_t at = xml.find(end); at != std::string::npos; at = xml.find(end, at + extra.size() + end.size()))
            xml.insert(at, extra);
        return xml;
    }

private:
    mw::test::CTempDir m_Dir;
    qe::CQuestDatabase m_World;
    mw::test::CSaveCount m_Saves;
    std::unique_ptr<qe::CQuest> m_Quest;
    // Destroyed before the quest, as the game window's members are.
    CTestHost m_Host;
};

} // namespace game::test
