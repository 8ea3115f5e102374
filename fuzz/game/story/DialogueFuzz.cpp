// "properties/dialogue.xml" as the dialogue manager reads it: the input is
// the file's bytes, and a fixed level makes two dialogues and two sets of
// reply choices from it through the game's routing, then plays them for a
// while with clicks.
//
// Whatever the bytes, nothing crashes or hangs, at most 50 dialogues are
// held, each dialogue's phase, alpha and fade stay in their ranges, no reply
// set holds more than its replies and "finish", and a dialogue the file does
// not hold completes its block.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/support/CustomBlockHost.h"
#include "fuzz/support/DataFolder.h"
#include "game/shell/CustomBlockRouting.h"
#include "game/story/Dialogue.h"
#include "game/story/DialogueFactory.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/ScriptDatabase.h"

namespace
{

const char kQuestXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure><quest id="Q"><scene id="s_a" guid="SA" flags="1" size="1920 1080"/></quest></Structure>
<scene_content guid="SA"><objects>
  <area id="spot" guid="OSpot"><point offset="0 0"/><point offset="1920 0"/><point offset="1920 1080"/><point offset="0 1080"/></area>
</objects><scripts>
  <minigame_block guid="D1" minigame="dialogue"><arguments><argument key="unique_id" value="a"/></arguments></minigame_block>
  <minigame_block guid="D2" minigame="dialogue"><arguments>
    <argument key="unique_id" value="b"/><argument key="hide_gui" value="true"/></arguments></minigame_block>
  <minigame_block guid="R1" minigame="dialogue_factory"><arguments><argument key="unique_id" value="r"/></arguments></minigame_block>
  <minigame_block guid="R2" minigame="dialogue_factory"><arguments>
    <argument key="click_area" value="spot"/><argument key="unique_id" value="s"/></arguments></minigame_block>
</scripts></scene_content></quest_data>)";

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The level's one scene is on top.
class CHost : public mw::fuzz::CCustomBlockHost
{
public:
    qe::CScene* GetTopScene() override { return Top; }
    qe::CScene* Top = nullptr;
};

struct CWorld
{
    CWorld()
    {
        game::RegisterCustomBlocks();
        mw::fuzz::CDataFolder folder(qe::CQuestDatabase::kXmlPath, reinterpret_cast<const uint8_t*>(kQuestXml),
                                     sizeof(kQuestXml) - 1);
        Database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
    }
    qe::CQuestDatabase Database;
};

void CheckHeld(const game::CDialogueManager& dialogues)
{
    Check(dialogues.GetDialogueCount() <= game::CDialogueManager::kMaxDialogues);
    for (size_t i = 0; i < dialogues.GetDialogueCount(); ++i)
    {
        const game::CDialogueBase& held = dialogues.GetDialogue(i);
        if (const auto* talk = dynamic_cast<const game::CDialogue*>(&held))
        {
            Check(talk->GetPhase() >= game::CDialogue::PhaseLightUp && talk->GetPhase() <= game::CDialogue::PhaseClosing);
            Check(talk->GetAlpha() >= 0 && talk->GetAlpha() <= 255);
            Check(talk->GetFade() >= 0.0f && talk->GetFade() <= 1.0f);
            Check(talk->GetLineDuration() >= 0);
        }
        if (const auto* replies = dynamic_cast<const game::CDialogueFactory*>(&held))
            Check(replies->GetReplies().size() <= game::CDialogueFactory::kMaxReplies + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorld world;
    auto host = std::make_unique<CHost>();
    host->Dialogues.LoadSettingsFromMemory(reinterpret_cast<const char*>(data), size);
    auto& factory = qe::CMinigameFactory::GetInstance();
    factory.SetCreatedCallback(&game::OnCustomBlockCreated, static_cast<game::CCustomBlockHost*>(host.get()));
    std::unique_ptr<qe::CQuest> quest = world.Database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr);
    Check(quest != nullptr);
    host->Top = quest->FindScene(mw::core::CFixedString88("s_a"));
    quest->StartScripts();
    game::CDialogueManager& dialogues = host->Dialogues;
    Check(dialogues.GetDialogueCount() == 4);
    // A dialogue the file does not hold has completed its block already.
    for (size_t i = 0; i < dialogues.GetDialogueCount(); ++i)
    {
        const game::CDialogueBase& held = dialogues.GetDialogue(i);
        Check(held.IsActive() || held.GetBlock() == nullptr || held.GetBlock()->GetCustomBlock() == &held);
    }
    dialogues.Resize(1920, 1080, 1.0f);
    for (int frame = 0; frame < 400 && dialogues.GetDialogueCount() > 0; ++frame)
    {
        // Clicks now and then: on the scene, or on a reply box when one shows.
        if (frame % 7 == 0)
        {
            mw::core::CPointF point{960.0f, 540.0f};
            for (size_t i = 0; i < dialogues.GetDialogueCount(); ++i)
            {
                auto* replies = dynamic_cast<game::CDialogueFactory*>(&dialogues.GetDialogue(i));
                if (replies && replies->GetState() == game::CDialogueFactory::StateChoosing &&
                    !replies->GetReplies().empty())
                {
                    const game::CIntRect box = replies->GetScreenBox(size_t(frame) % replies->GetReplies().size());
                    point = {float(box.x + box.width / 2), float(box.y + box.height / 2)};
                }
            }
            dialogues.OnMouseClick(point);
            dialogues.OnMouseMove(point);
        }
        dialogues.Update(frame % 11 == 0 ? 0 : 120);
        quest->Update();
        CheckHeld(dialogues);
    }
    factory.SetCreatedCallback(nullptr, nullptr);
    quest.reset();
    host.reset();
    return 0;
}
