#pragma once

// A small quest for the runtime and block tests: three scenes with the same
// five click areas, scripts given per scene as XML, loaded through both
// databases from a temporary folder, and test commands and a test custom
// block that log what they do.
//
// Commands (registered in the process-wide factory):
//   mark name=N          logs N and finishes while it is built;
//   wait frames=F name=N finishes at its F-th update and then logs "N done"
//                        (F <= 0: at once, logging nothing);
//   open_scene scene=S   logs "open S" and finishes at once.
// Custom block "puzzle": logs "init", "skip"; completes when told.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FixedString.h"
#include "qe/MinigameBase.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandFactory.h"
#include "qe/scripts/QuestScripts.h"
#include "qe/scripts/SceneScripts.h"
#include "qe/scripts/ScriptDatabase.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/scripts/ScriptFixtures.h"
#include "tests/support/TempDir.h"

namespace mw::test
{

// What the test commands and custom blocks did, in order.
inline std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

class CMarkCommand : public qe::scripts::CCommandBase
{
public:
    CMarkCommand(const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* window)
        : CCommandBase(scene, window)
    {
        Events().push_back(leaf.GetArguments().GetTextByKey("name"));
        SetFinished();
    }
    void Update() override {}
};

class CWaitCommand : public qe::scripts::CCommandBase
{
public:
    CWaitCommand(const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* window)
        : CCommandBase(scene, window),
          m_Left(leaf.GetArguments().GetIntByKey("frames")),
          m_Name(leaf.GetArguments().GetTextByKey("name"))
    {
        if (m_Left <= 0)
            SetFinished();
    }
    void Update() override
    {
        if (--m_Left > 0)
            return;
        Events().push_back(m_Name + " done");
        SetFinished();
    }

private:
    long m_Left;
    std::string m_Name;
};

class COpenSceneCommand : public qe::scripts::CCommandBase
{
public:
    COpenSceneCommand(const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* window)
        : CCommandBase(scene, window)
    {
        Events().push_back(std::string("open ") + leaf.GetArguments().GetTextByKey("scene"));
        SetFinished();
    }
    void Update() override {}
};

// The test custom block; every live one is listed.
class CTestPuzzle : public qe::CMinigameBase
{
public:
    CTestPuzzle() : m_Serial(++Made()) { Live().push_back(this); }
    ~CTestPuzzle() override { Live().erase(std::find(Live().begin(), Live().end(), this)); }

    void Init() override
    {
        Events().push_back("init");
        // Reading the arguments is what a custom block does first.
        m_FirstArgument = GetArgumentList().GetText(0);
    }
    qe::CSceneObject* GetHintObject(const core::CFixedString&) override { return m_Hint; }
    void Skip() override
    {
        Events().push_back("skip");
        Complete();
    }

    static std::vector<CTestPuzzle*>& Live()
    {
        static std::vector<CTestPuzzle*> live;
        return live;
    }
    // How many were made in the process; each one's number.
    static int& Made()
    {
        static int made = 0;
        return made;
    }

    const int m_Serial;
    std::string m_FirstArgument;
    qe::CSceneObject* m_Hint = nullptr;
};

// The game side of the created callback: takes every custom block and drops
// the earlier one of the same block when a block makes a new one.
struct CTestGame
{
    static CTestGame& Get()
    {
        static CTestGame game;
        return game;
    }
    static bool OnCreated(const core::CFixedString& name, qe::CMinigameBase& object, void* user)
    {
        CTestGame& game = *static_cast<CTestGame*>(user);
        game.Names.push_back(std::string(static_cast<const char*>(name.RawChars()), name.Length()));
        // What the object can reach while it is handed over.
        game.ScenesSeen.push_back(object.GetScene());
        if (!game.Take)
            return false;
        auto& owned = game.Owned;
        owned.erase(std::remove_if(owned.begin(), owned.end(),
                                   [&](const auto& held) { return held->GetBlock() == object.GetBlock(); }),
                    owned.end());
        owned.emplace_back(&object);
        return true;
    }

    bool Take = true;
    std::vector<std::string> Names;
    std::vector<qe::CScene*> ScenesSeen;
    std::vector<std::unique_ptr<qe::CMinigameBase>> Owned;
};

class CSaveCount : public qe::CSavableState
{
public:
    bool Serialize() override
    {
        ++Count;
        return true;
    }
    int Count = 0;
};

inline void RegisterTestCommands()
{
    auto& factory = qe::scripts::CCommandFactory::GetInstance();
    factory.Register("mark", [](const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* window) {
        return std::make_unique<CMarkCommand>(leaf, scene, window);
    });
    factory.Register("wait", [](const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* window) {
        return std::make_unique<CWaitCommand>(leaf, scene, window);
    });
    factory.Register("open_scene", [](const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* window) {
        return std::make_unique<COpenSceneCommand>(leaf, scene, window);
    });
    qe::CMinigameFactory::GetInstance().Register(
        "puzzle", [](const core::CFixedString&) { return std::make_unique<CTestPuzzle>(); });
}

// The click areas of every scene, each a square of 100 units; "front" lies
// over the top half of "back".
struct SClickArea
{
    const char* Id;
    int X, Y, Width, Height;
};
inline const std::vector<SClickArea>& ClickAreas()
{
    static const std::vector<SClickArea> areas = {
        {"key", 0, 0, 100, 100},   {"door", 200, 0, 100, 100},   {"box", 400, 0, 100, 100},
        {"front", 600, 0, 100, 100}, {"back", 600, 0, 100, 200},
    };
    return areas;
}

// The inside of each scene's <scripts> element, by scene guid.
using SceneScripts = std::map<std::string, std::string>;

// Scenes: "s_a" (guid SA, main), "s_b" (SB, main), "ms_c" (MC, miniscene).
class CBlockWorld
{
public:
    // scripts: the inside of each scene's <scripts> element, by scene guid.
    // scriptCache: when not empty, the script cache written beside the XML
    // (the scripts then come from it).
    explicit CBlockWorld(const SceneScripts& scripts, bool start = true,
                         const Bytes& scriptCache = {})
    {
        RegisterTestCommands();
        Events().clear();
        CTestGame::Get() = CTestGame();
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(&CTestGame::OnCreated, &CTestGame::Get());
        m_Dir.Write(qe::CQuestDatabase::kXmlPath, Xml(scripts));
        if (!scriptCache.empty())
            m_Dir.Write("properties/quest_script.bindump", std::string(scriptCache.begin(), scriptCache.end()));
        {
            CWorkingDir cwd(m_Dir.Path());
            m_World.Load();
            qe::scripts::CScriptDatabase::GetInstance().Load();
        }
        m_Quest = NewQuest();
        if (start && m_Quest)
            m_Quest->StartScripts();
    }
    ~CBlockWorld()
    {
        m_Quest.reset();
        CTestGame::Get().Owned.clear();
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(nullptr, nullptr);
        qe::scripts::CScriptDatabase::GetInstance().Clear();
    }
    CBlockWorld(const CBlockWorld&) = delete;
    CBlockWorld& operator=(const CBlockWorld&) = delete;

    // Another quest of the same data, not started (for loading a state into).
    std::unique_ptr<qe::CQuest> NewQuest() { return m_World.CreateQuest(core::CFixedString88("Q"), nullptr, &m_Saves); }

    qe::CQuest& Quest() const { return *m_Quest; }
    qe::scripts::CQuestScripts& Scripts() const { return *m_Quest->GetScripts(); }
    qe::CScene* Scene(const char* id) const { return m_Quest->FindScene(core::CFixedString88(id)); }
    int Saves() const { return m_Saves.Count; }
    int Running() const { return Scripts().GetRunningTreeCount(); }

    // The block of that guid text in the quest, or null.
    template <typename Block = qe::scripts::CBlockBase>
    Block* Find(const char* guid) const { return FindIn<Block>(*m_Quest, guid); }
    template <typename Block = qe::scripts::CBlockBase>
    static Block* FindIn(const qe::CQuest& quest, const char* guid)
    {
        qe::scripts::CQuestScripts* scripts = quest.GetScripts();
        for (size_t s = 0; scripts && s < scripts->GetSceneScriptsCount(); ++s)
        {
            qe::scripts::CSceneScripts& scene = *scripts->GetSceneScripts(s);
            for (uint32_t b = 0; b < scene.GetBlockCount(); ++b)
                if (scene.GetBlocks()[b]->GetGuid() == G(guid))
                    return static_cast<Block*>(scene.GetBlocks()[b]);
        }
        return nullptr;
    }
    uint8_t State(const char* guid) const { return Find(guid)->GetState(); }

    // A click at the centre of the area (in "back": below "front") of a scene.
    bool Click(const char* scene, const char* area, const char* item = "") const
    {
        for (const SClickArea& a : ClickAreas())
            if (std::string(a.Id) == area)
            {
                const int y = std::string(area) == "back" ? 150 : a.Y + a.Height / 2;
                return Scene(scene)->OnClick(a.X + a.Width / 2, y, core::CFixedString88(item));
            }
        return false;
    }
    void Frames(int count = 1) const
    {
        for (int i = 0; i < count; ++i)
            m_Quest->Update();
    }

    static std::string Xml(const SceneScripts& scripts)
    {
        std::string objects = "<objects>";
        for (const SClickArea& a : ClickAreas())
        {
            const auto corner = [](int x, int y) {
                return "<point offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\"/>";
            };
            objects += std::string("<area id=\"") + a.Id + "\" guid=\"O" + a.Id + "\">" + corner(a.X, a.Y) +
                       corner(a.X + a.Width, a.Y) + corner(a.X + a.Width, a.Y + a.Height) +
                       corner(a.X, a.Y + a.Height) + "</area>";
        }
        objects += "</objects>";
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<quest_data><Structure><quest id=\"Q\">"
                          "<scene id=\"s_a\" guid=\"SA\" flags=\"1\" size=\"1000 1000\"/>"
                          "<scene id=\"s_b\" guid=\"SB\" size=\"1000 1000\"/>"
                          "<scene id=\"ms_c\" guid=\"MC\" flags=\"2\" size=\"1000 1000\"/>"
                          "</quest></Structure>";
        for (const char* guid : {"SA", "SB", "MC"})
        {
            const auto it = scripts.find(guid);
            xml += std::string("<scene_content guid=\"") + guid + "\">" + objects + "<scripts>" +
                   (it != scripts.end() ? it->second : "") + "</scripts></scene_content>";
        }
        return xml + "</quest_data>";
    }

private:
    CTempDir m_Dir;
    qe::CQuestDatabase m_World;
    CSaveCount m_Saves;
    std::unique_ptr<qe::CQuest> m_Quest;
};

} // namespace mw::test
