// A quest's saved state, scripts section included, read back as the game
// reads it from a save file. A fixed quest with blocks of every kind is
// played a little (the first input byte picks the clicks) and its state
// saved; the rest of the input edits that state: each three bytes XOR a value
// into the byte at an offset (little-endian 16 bits, modulo the size), and a
// last one or two bytes cut the state to that many bytes less. The edited
// state is loaded into a freshly built quest.
//
// Whatever the bytes, a refused state leaves the fresh quest as it was built;
// an accepted one starts and runs for frames with the running-tree count
// never below 0 and clicks refused exactly while it is above 0.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "fuzz/support/DataFolder.h"
#include "qe/MinigameBase.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/CommandBase.h"
#include "qe/scripts/CommandFactory.h"
#include "qe/scripts/QuestScripts.h"
#include "qe/scripts/ScriptDatabase.h"

namespace
{

const char kQuestXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure><quest id="Q">
  <scene id="s_a" guid="SA" flags="1" size="1000 1000"/>
  <scene id="ms_b" guid="MB" flags="2" size="1000 1000"/>
</quest></Structure>
<scene_content guid="SA">
  <objects>
    <area id="key" guid="Okey"><point offset="0 0"/><point offset="100 0"/><point offset="100 100"/><point offset="0 100"/></area>
    <area id="door" guid="Odoor"><point offset="200 0"/><point offset="300 0"/><point offset="300 100"/><point offset="200 100"/></area>
    <area id="box" guid="Obox"><point offset="400 0"/><point offset="500 0"/><point offset="500 100"/><point offset="400 100"/></area>
  </objects>
  <scripts>
    <action_block guid="BLever" object="key" active_object=""><correct_commands><wait frames="2"/></correct_commands></action_block>
    <action_block guid="BDoor" object="door" active_object="s_a/key">
      <condition_inputs><i guid="BLever"/></condition_inputs>
      <correct_commands><wait frames="1"/></correct_commands>
      <incorrect_commands><wait frames="1"/></incorrect_commands></action_block>
    <environment_block guid="EBox" object="box"><unblock_inputs><i guid="BLever"/></unblock_inputs>
      <commands active_object=""><wait frames="1"/></commands></environment_block>
    <scene_block guid="PToB" object="box" scene="ms_b"><postopen_commands><wait frames="1"/></postopen_commands></scene_block>
    <minigame_block guid="MPuzzle" minigame="puzzle"><unblock_inputs><i guid="BLever"/></unblock_inputs></minigame_block>
    <group guid="GDoor"><unblock_inputs><i guid="BLever"/></unblock_inputs><column>
      <or_block guid="OAny"><inputs><i guid="BDoor"/><i guid="MPuzzle"/></inputs></or_block></column></group>
    <cycle guid="CLoop"><loop_blocks><i guid="AStep"/></loop_blocks><column>
      <auto_action_block guid="AStep"><unblock_inputs><i guid="CLoop"/></unblock_inputs>
        <commands><wait frames="3"/></commands></auto_action_block></column></cycle>
  </scripts>
</scene_content>
<scene_content guid="MB"><objects/><scripts>
  <scene_event_block guid="EOpen" event="open"><commands><wait frames="1"/></commands></scene_event_block>
  <scene_event_block guid="EClose" event="close"/>
</scripts></scene_content>
</quest_data>)";

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Finishes at its n-th update (at once for 0 or less).
class CWait : public qe::scripts::CCommandBase
{
public:
    CWait(const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* window)
        : CCommandBase(scene, window), m_Left(leaf.GetArguments().GetIntByKey("frames"))
    {
        if (m_Left <= 0)
            SetFinished();
    }
    void Update() override
    {
        if (--m_Left <= 0)
            SetFinished();
    }

private:
    long m_Left;
};

class COpen : public qe::scripts::CCommandBase
{
public:
    COpen(const qe::scripts::CCommandRecord&, qe::CScene* scene, void* window) : CCommandBase(scene, window)
    {
        SetFinished();
    }
    void Update() override {}
};

class CPuzzle : public qe::CMinigameBase
{
public:
    void Init() override {}
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString&) override { return nullptr; }
    void Skip() override { Complete(); }
};

struct CWorld
{
    CWorld()
    {
        auto& commands = qe::scripts::CCommandFactory::GetInstance();
        commands.Register("wait", [](const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* window) {
            return std::make_unique<CWait>(leaf, scene, window);
        });
        commands.Register("open_scene", [](const qe::scripts::CCommandRecord& leaf, qe::CScene* scene, void* window) {
            return std::make_unique<COpen>(leaf, scene, window);
        });
        qe::CMinigameFactory::GetInstance().Register(
            "puzzle", [](const mw::core::CFixedString&) { return std::make_unique<CPuzzle>(); });
        mw::fuzz::CDataFolder folder(qe::CQuestDatabase::kXmlPath, reinterpret_cast<const uint8_t*>(kQuestXml),
                                     sizeof(kQuestXml) - 1);
        Database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
    }
    std::unique_ptr<qe::CQuest> Build() { return Database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr); }

    qe::CQuestDatabase Database;
};

std::vector<uint8_t> Save(qe::CQuest& quest)
{
    qe::CStateWriter writer;
    writer.Allocate(quest.GetStateSize());
    Check(quest.SaveState(writer) && writer.GetLength() == quest.GetStateSize());
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

void Click(qe::CQuest& quest, int x, const char* item)
{
    qe::CScene* scene = quest.GetScene(0);
    const bool running = quest.IsScriptRunning();
    const bool taken = scene->OnClick(x, 50, mw::core::CFixedString88(item));
    // A click is never taken by the scripts while a tree runs.
    Check(!(running && taken));
}

// A few frames of play: clicks on the three areas, scene events, updates.
void Play(qe::CQuest& quest, uint8_t moves, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        const int move = (moves >> (i % 8)) & 1 ? i % 5 : 5;
        if (move < 3)
            Click(quest, 50 + 200 * move, move == 1 ? "s_a/key" : "");
        else if (move == 3)
            quest.GetScene(1)->OnEnter();
        else if (move == 4)
            quest.GetScene(1)->OnLeave(false);
        quest.Update();
        Check(quest.GetScripts()->GetRunningTreeCount() >= 0);
        Check(quest.IsScriptRunning() == (quest.GetScripts()->GetRunningTreeCount() > 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorld world;
    std::unique_ptr<qe::CQuest> played = world.Build();
    if (!played || !played->GetScripts())
        return 0;
    played->StartScripts();
    Play(*played, size ? data[0] : 0, 12);
    std::vector<uint8_t> state = Save(*played);

    size_t at = size ? 1 : 0;
    for (; at + 3 <= size; at += 3)
    {
        const size_t offset = (size_t(data[at]) | size_t(data[at + 1]) << 8) % state.size();
        state[offset] ^= data[at + 2];
    }
    for (; at < size; ++at)
        state.resize(state.size() - std::min<size_t>(state.size(), size_t(data[at] % 16)));

    std::unique_ptr<qe::CQuest> fresh = world.Build();
    const std::vector<uint8_t> built = Save(*fresh);
    if (!fresh->LoadState(state.data(), state.size()))
    {
        Check(Save(*fresh) == built);
        return 0;
    }
    fresh->StartScripts();
    Play(*fresh, size ? uint8_t(~data[0]) : 0xFF, 20);
    return 0;
}
