#pragma once

// A world for one toggle lock on data of the test's own: the scene "s_k"
// (1920 x 1080, main) with the objects given and one minigame block "MK",
// the files given (settings files, below the world's folder), and the
// minigames manager of a custom-block host that sees the scene in a view of
// 1920 x 1080. The world's folder is the current one while it lives, so the
// minigame reads its settings from there; the demo's clips are loaded once
// for the stars.

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "anim/ClipLibrary.h"
#include "core/Log.h"
#include "game/shell/CustomBlockRouting.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/ScriptDatabase.h"
#include "tests/game/minigames/MinigameFixtures.h"
#include "tests/game/shell/CustomBlockWorld.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"

namespace game::test
{

// An area of the scene: a square `size` wide from its top-left corner.
inline std::string SquareArea(const std::string& id, int x, int y, int size)
{
    const auto corner = [](int cx, int cy) {
        return "<point offset=\"" + std::to_string(cx) + " " + std::to_string(cy) + "\"/>";
    };
    return "<area id=\"" + id + "\" guid=\"A" + id + std::to_string(x) + "_" + std::to_string(y) + "\">" +
           corner(x, y) + corner(x + size, y) + corner(x + size, y + size) + corner(x, y + size) + "</area>";
}

// A clip object of the scene.
inline std::string SceneClip(const std::string& id, const std::string& clip, int x, int y, bool hidden)
{
    return "<clip id=\"" + id + "\" guid=\"C" + id + std::to_string(x) + "_" + std::to_string(y) + "\"" +
           (hidden ? " object_flags=\"2\"" : "") + " clip_id=\"" + clip +
           "\" color=\"#255 255 255 255\" offset=\"" + std::to_string(x) + " " + std::to_string(y) +
           "\" size=\"100 100\"/>";
}

class CToggleLockWorld
{
public:
    CToggleLockWorld(const std::string& objects, const std::string& block,
                     const std::map<std::string, std::string>& files)
    {
        LoadDemoClips();
        mw::test::RegisterTestCommands();
        RegisterCustomBlocks();
        m_Dir.Write(qe::CQuestDatabase::kXmlPath,
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<quest_data><Structure><quest id=\"Q\">"
                    "<scene id=\"s_k\" guid=\"SK\" flags=\"1\" size=\"1920 1080\"/></quest></Structure>"
                    "<scene_content guid=\"SK\"><objects>" +
                        objects + "</objects><scripts>" + block + "</scripts></scene_content></quest_data>");
        for (const auto& [path, bytes] : files)
            m_Dir.Write(path, bytes);
        m_Cwd = std::make_unique<mw::test::CWorkingDir>(m_Dir.Path());
        m_Database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(&OnCustomBlockCreated,
                                                               static_cast<CCustomBlockHost*>(&m_Host));
        m_Host.Minigames.SetHost(&m_View);
        m_Quest = m_Database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr);
        EXPECT_NE(m_Quest, nullptr);
        if (!m_Quest)
            return;
        m_Host.Top = Scene();
        m_View.View.SetViewSize(1920, 1080);
        m_View.View.SetScene(Scene());
        m_Quest->StartScripts();
        m_Host.Minigames.ActivateForScene(m_View.View);
    }
    ~CToggleLockWorld()
    {
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(nullptr, nullptr);
        m_View.View.SetScene(nullptr);
        m_Host.Minigames.Clear();
        m_Quest.reset();
        qe::scripts::CScriptDatabase::GetInstance().Clear();
    }
    CToggleLockWorld(const CToggleLockWorld&) = delete;
    CToggleLockWorld& operator=(const CToggleLockWorld&) = delete;

    qe::CScene* Scene() const { return m_Quest ? m_Quest->FindScene(mw::core::CFixedString88("s_k")) : nullptr; }
    qe::CSceneObject* Object(const char* id) const { return Scene()->FindObject(mw::core::CFixedString88(id)); }
    CMinigamesManager& Manager() { return m_Host.Minigames; }
    qe::CSceneView& View() { return m_View.View; }
    qe::scripts::CMinigameBlock& Block() const
    {
        return *mw::test::CBlockWorld::FindIn<qe::scripts::CMinigameBlock>(*m_Quest, "MK");
    }
    bool Done() const { return Block().IsDone(); }
    // Some command tree is counted as running (a completion left uncounted keeps it so).
    bool IsScriptRunning() const { return m_Quest->IsScriptRunning(); }
    // The block's minigame as its class; null once the block has none.
    template <typename T>
    T* Game() const
    {
        return dynamic_cast<T*>(Block().GetCustomBlock());
    }
    // Frames in the game window's order: the quest's scripts, then the minigames.
    void Frames(int count, int ms = 20)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Quest->Update();
            m_Host.Minigames.Update(ms);
        }
    }
    bool Click(float x, float y) { return m_Host.Minigames.OnMouseClick({x, y}); }
    // A few frames on: the block is done, its follow-up (which marks `mark`)
    // ran once and no completion is left counted.
    void ExpectDoneOnce(const char* mark, const std::string& what = "")
    {
        Frames(5);
        EXPECT_TRUE(Done()) << what;
        EXPECT_EQ(std::count(Events().begin(), Events().end(), mark), 1) << what;
        EXPECT_FALSE(IsScriptRunning()) << what << ": a completion left counted";
    }
    // The skip button, then the same.
    void SkipAndExpectDone(const char* mark, const std::string& what)
    {
        Frames(1);
        m_Host.Minigames.SkipActiveMinigame();
        ExpectDoneOnce(mark, what);
    }
    // Saves the minigames section and loads it back into the same minigames.
    bool SaveAndLoad(std::vector<uint8_t>* bytes = nullptr)
    {
        qe::CStateWriter writer;
        writer.Allocate(size_t(m_Host.Minigames.GetMaxSaveSize()));
        m_Host.Minigames.SaveState(writer);
        if (bytes)
            bytes->assign(writer.GetData(), writer.GetData() + writer.GetLength());
        qe::CStateReader reader(writer.GetData(), writer.GetLength());
        return m_Host.Minigames.LoadState(reader);
    }

    // The demo's clip templates, for the minigames' own clips.
    static void LoadDemoClips()
    {
        static const bool loaded = [] {
            mw::test::CWorkingDir data(std::filesystem::path(MW_SOURCE_DIR) / "data");
            return mw::misc::anim::CClipLibrary::GetInstance().Load();
        }();
        EXPECT_TRUE(loaded);
    }

private:
    mw::test::CTempDir m_Dir;
    std::unique_ptr<mw::test::CWorkingDir> m_Cwd;
    qe::CQuestDatabase m_Database;
    CMinigamesTestHost m_View;
    CTestHost m_Host;
    std::unique_ptr<qe::CQuest> m_Quest;
};

// What the minigame's SaveState writes.
inline std::vector<uint8_t> SavedState(CMinigame& minigame)
{
    qe::CStateWriter state;
    state.Allocate(CMinigame::kMaxStateBytes);
    minigame.SaveState(state);
    return std::vector<uint8_t>(state.GetData(), state.GetData() + state.GetLength());
}

// Saved bytes a minigame's LoadState must refuse, and why.
struct SBadState
{
    const char* what;
    std::vector<uint8_t> bytes;
};

// Whether LoadState accepts the bytes and reads them all.
inline bool Accepts(CMinigame& minigame, const std::vector<uint8_t>& bytes)
{
    qe::CStateReader reader(bytes.data(), bytes.size());
    return minigame.LoadState(reader) && reader.GetRemaining() == 0;
}

} // namespace game::test
