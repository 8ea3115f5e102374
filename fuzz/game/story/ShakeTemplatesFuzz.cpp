// The shake templates file, read from a data folder as the game reads it at
// start-up. Whatever the bytes, every range read can be drawn from (its
// maximum is never below its minimum), and a shake made from each template
// runs for a while on a steady clock with finite offsets and zoom.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/support/DataFolder.h"
#include "game/story/SceneEffectManager.h"
#include "game/story/ShakeSceneEffect.h"

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckRange(const game::CRandomRange& range)
{
    Check(range.GetMax() >= range.GetMin());
    const int32_t value = range.Draw();
    Check(value >= range.GetMin() && value <= range.GetMax());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    game::CSceneEffectManager effects;
    {
        mw::fuzz::CDataFolder folder(game::CShakeTemplates::kPath, data, size);
        effects.GetShakeTemplates().Load();
    }
    size_t made = 0;
    for (const game::CShakeTemplate& shake : effects.GetShakeTemplates().GetTemplates())
    {
        const game::CShakeParams& p = shake.params;
        for (const game::CRandomRange* range :
             {&p.amplitudeHoriz, &p.amplitudeVert, &p.randAdditionHoriz, &p.randAdditionVert, &p.initialDelay,
              &p.repeatDelay, &p.mainDuration, &p.fadeTime})
            CheckRange(*range);
        if (made++ >= 4)
            continue;
        auto effect = std::make_shared<game::CShakeSceneEffect>(nullptr);
        effects.AddEffect(effect);
        Check(effect->SetTemplate(shake.id));
        for (int frame = 0; frame < 200 && !effect->IsFinished(); ++frame)
        {
            effect->Update(20);
            Check(std::isfinite(effect->GetOffsetHoriz()) && std::isfinite(effect->GetOffsetVert()));
        }
    }
    for (const auto& effect : effects.GetPending())
        if (const auto* zoom = dynamic_cast<const game::CDrawAttentionEffect*>(effect.get()))
            Check(std::isfinite(zoom->GetParameters().enlargeCoef) && zoom->GetParameters().enlargeCoef >= 1.0f);
    return 0;
}
