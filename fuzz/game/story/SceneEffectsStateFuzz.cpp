// The scene effects' section of a saved game, read back as the game reads
// it after the level's quest was rebuilt (a level of two scenes), with the
// demo's shake templates. Whatever the bytes, the load never reads past
// them; an accepted section restores at most 85 shakes, each of a scene of
// the level, and saving them again fills exactly count x 384 bytes plus the
// count within the budget, and reads back to the same shakes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/support/DataFolder.h"
#include "game/story/SceneEffectManager.h"
#include "game/story/ShakeSceneEffect.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/ScriptDatabase.h"

namespace
{

const char kQuestXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure><quest id="Q">
  <scene id="s_a" guid="SA" flags="1" size="1000 1000"/>
  <scene id="ms_b" guid="MB" flags="2" size="500 400"/>
</quest></Structure>
<scene_content guid="SA"><objects/><scripts/></scene_content>
<scene_content guid="MB"><objects/><scripts/></scene_content></quest_data>)";

const char kTemplatesXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<shake_scene_templates><template id="t" cycled="true"/></shake_scene_templates>)";

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct CWorld
{
    CWorld()
    {
        {
            mw::fuzz::CDataFolder folder(qe::CQuestDatabase::kXmlPath, reinterpret_cast<const uint8_t*>(kQuestXml),
                                         sizeof(kQuestXml) - 1);
            Database.Load();
            qe::scripts::CScriptDatabase::GetInstance().Load();
        }
        Quest = Database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr);
        Check(Quest != nullptr);
    }
    qe::CQuestDatabase Database;
    std::unique_ptr<qe::CQuest> Quest;
};

void LoadTemplates(game::CSceneEffectManager& effects)
{
    mw::fuzz::CDataFolder folder(game::CShakeTemplates::kPath, reinterpret_cast<const uint8_t*>(kTemplatesXml),
                                 sizeof(kTemplatesXml) - 1);
    effects.GetShakeTemplates().Load();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorld world;
    game::CSceneEffectManager effects;
    LoadTemplates(effects);
    qe::CStateReader reader(data, size);
    const bool loaded = effects.LoadState(reader, *world.Quest);
    Check(reader.GetPosition() <= size);
    if (!loaded)
        return 0;
    const size_t count = effects.GetPending().size();
    Check(count <= game::CSceneEffectManager::kMaxSavedEffects);
    for (const auto& effect : effects.GetPending())
        Check(effect->GetScene() != nullptr && effect->GetSaveSize() == game::CShakeSceneEffect::kSaveEntrySize);
    effects.Update(0);

    qe::CStateWriter writer;
    writer.Allocate(size_t(effects.GetMaxSaveSize()));
    effects.SaveState(writer);
    Check(!writer.Failed());
    Check(writer.GetLength() == 4 + count * game::CShakeSceneEffect::kSaveEntrySize);

    game::CSceneEffectManager again;
    LoadTemplates(again);
    qe::CStateReader back(writer.GetData(), writer.GetLength());
    Check(again.LoadState(back, *world.Quest));
    Check(back.GetRemaining() == 0);
    Check(again.GetPending().size() == count);
    for (size_t i = 0; i < count; ++i)
    {
        const auto& a = static_cast<const game::CShakeSceneEffect&>(*effects.GetActive()[i]);
        const auto& b = static_cast<const game::CShakeSceneEffect&>(*again.GetPending()[i]);
        Check(a.GetScene() == b.GetScene());
        Check(a.GetTemplate().Equals(b.GetTemplate()) && a.GetLabel().Equals(b.GetLabel()));
    }
    return 0;
}
