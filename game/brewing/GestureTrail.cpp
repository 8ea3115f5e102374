/*
 * Keeps three particle systems emitting at the same point during a drag and draws the one picked
 * by the mode. Start resets them all and lets them emit, Move shifts the emitters while the mode
 * is Following, and Stop ends emission and switches the mode. The fog and the glow thus build up
 * undrawn, ready to appear where the pointer last was.
 */
#include "game/brewing/GestureTrail.h"

#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "core/Log.h"
#include "core/TimeManager.h"
#include "gui/CursorManager.h"

namespace game
{

using mw::misc::anim::CParticleSystem;

CGestureTrail::CGestureTrail()
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
    {
        auto system = std::make_unique<CParticleSystem>(mw::core::CreateClock());
        if (!system->Load(kSystemNames[i]))
        {
            mw::core::ShowMessageFormat("", "Couldn't load clip '%s'", kSystemNames[i]);
            // The slot stays null, which is why every loop over m_Systems tests its entries.
            continue;
        }
        // Keeps the loaded system silent until Start clears the flag.
        system->SetFlags(system->GetFlags() | mw::misc::anim::kParticleNoRateEmission);
        m_Systems[i] = std::move(system);
    }
}

CGestureTrail::~CGestureTrail() = default;

void CGestureTrail::Start(mw::core::CPointF point)
{
    mw::gui::CCursorManager::GetInstance().SetCursorHidden(true);
    for (auto& system : m_Systems)
    {
        if (!system)
            continue;
        system->SetEmitterPosition(point.x, point.y);
        system->Reset();
        system->SetFlags(system->GetFlags() & ~uint32_t(mw::misc::anim::kParticleNoRateEmission));
    }
    m_Mode = Following;
    m_Active = true;
}

void CGestureTrail::Move(mw::core::CPointF point)
{
    if (m_Mode != Following)
        return;
    for (auto& system : m_Systems)
        if (system)
            system->MoveEmitter(point.x, point.y);
}

void CGestureTrail::Stop(EMode mode)
{
    // Only emission ends here: m_Active stays true, so Update and Render go on with the particles
    // already out.
    for (auto& system : m_Systems)
        if (system)
            system->SetFlags(system->GetFlags() | mw::misc::anim::kParticleNoRateEmission);
    mw::gui::CCursorManager::GetInstance().SetCursorHidden(false);
    m_Mode = mode;
}

void CGestureTrail::Update()
{
    if (!m_Active)
        return;
    for (auto& system : m_Systems)
        if (system)
            system->Update();
}

void CGestureTrail::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Active)
        return;
    // The mode is also the index, so EMode must keep the order of kSystemNames.
    if (CParticleSystem* system = m_Systems[size_t(m_Mode)].get())
        system->Render(renderer);
}

void CGestureTrail::SetScale(float scale)
{
    for (auto& system : m_Systems)
        if (system)
            system->SetScale(scale, scale);
}

CParticleSystem* CGestureTrail::GetSystem(int32_t index) const
{
    return index >= 0 && index < int32_t(m_Systems.size()) ? m_Systems[size_t(index)].get() : nullptr;
}

} // namespace game
