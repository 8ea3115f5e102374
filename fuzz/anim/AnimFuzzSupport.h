#pragma once

// What the clip and particle fuzz targets share: a data folder of their own
// to put the fuzzer's bytes in as a description or cache file (the libraries
// read fixed relative paths), and particle systems run over every loaded
// description so that simulation and emission see the values too.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "anim/ParticleLibrary.h"
#include "anim/ParticleSystem.h"
#include "core/TimeManager.h"

namespace mw::fuzz
{

// Writes the bytes as one file of a fresh per-process folder and makes that
// folder current for the object's lifetime (the fuzzer's own paths are
// relative to the folder it started in, so it is left again at once).
class CDataFolder
{
public:
    CDataFolder(const char* relativePath, const uint8_t* data, size_t size) : m_Previous(std::filesystem::current_path())
    {
        static const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("mw-animfuzz-" + std::to_string(getpid()));
        std::error_code error;
        std::filesystem::remove_all(root, error);
        const std::filesystem::path file = root / relativePath;
        std::filesystem::create_directories(file.parent_path(), error);
        if (std::FILE* out = std::fopen(file.string().c_str(), "wb"))
        {
            if (size)
                std::fwrite(data, 1, size, out);
            std::fclose(out);
        }
        std::filesystem::current_path(root);
    }
    ~CDataFolder() { std::filesystem::current_path(m_Previous); }
    CDataFolder(const CDataFolder&) = delete;
    CDataFolder& operator=(const CDataFolder&) = delete;

private:
    std::filesystem::path m_Previous;
};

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
