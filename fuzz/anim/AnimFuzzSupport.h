#pragma once

// What the clip and particle fuzz targets share: a data folder of their own
// to put the fuzzer's bytes in as a description or cache file (the libraries
// read fixed relative paths; see DataFolder.h), and particle systems run over
// every loaded description so that simulation and emission see the values too.

#include <cstdint>
#include <cstdlib>

#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "core/TimeManager.h"
#include "fuzz/support/DataFolder.h"

namespace mw::fuzz
{

// Loads every description of the process-wide library into a system and
// runs it a little: a pre-run, a move, frames, a copy.
inline void RunEveryDescription()
{
    static core::CTimeManager time([] { return 0.0; });
    misc::anim::CParticleLibrary& library = misc::anim::CParticleLibrary::GetInstance();
    for (uint32_t i = 0; i < library.GetCount() && i < 8; ++i)
    {
        misc::anim::CParticleSystem system(time.CreateClock());
        const core::CFixedString& name = library.GetDescription(i)->Name.Get();
        // Every name but the empty one loads.
        if (system.Load(name) == name.IsEmpty())
            std::abort();
        system.Advance(120, 20);
        system.MoveEmitter(35.5f, -12.25f);
        system.SetEmission(system.GetEmission() * 2);
        system.Advance(60, 20);
        misc::anim::CParticleSystem copy(system);
        copy.Reset();
        copy.Advance(40, 20);
        if (system.GetParticleCount() > misc::anim::CParticleSystem::kMaxParticles)
            std::abort();
    }
}

} // namespace mw::fuzz
