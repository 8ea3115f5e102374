#pragma once

#include <cstdint>
#include <string>

#include "core/FixedString.h"
#include "game/shell/MemberCalls.h"

namespace qe
{
class CQuest;
class CScene;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

// The ambient sounds of the shown scenes.
class CBackgroundSounds
{
public:
    static constexpr int32_t kSaveSize = 25504;

    virtual ~CBackgroundSounds() = default;

    // The main scene whose sounds play.
    virtual void SetScene(qe::CScene& scene) { (void)scene; }
    // A miniscene opened over it.
    virtual void SetMiniscene(qe::CScene& scene) { (void)scene; }
    // The miniscene closed.
    virtual void ClearMiniscene() {}
    // The sounds of the level and the brewing level from the settings file,
    // starting at the scene.
    virtual void LoadLevel(const char* path, qe::CQuest& level, qe::CQuest* progress, qe::CScene& scene)
    {
        (void)path;
        (void)level;
        (void)progress;
        (void)scene;
    }
    virtual void Update(int32_t ms)
    {
        (void)ms;
        CMemberCalls::Record("BackgroundSounds.Update");
    }
    // Scripts switch a sound of the level on or off by name.
    virtual void Enable(const mw::core::CFixedString& name) { (void)name; }
    virtual void Disable(const mw::core::CFixedString& name) { (void)name; }
    // All background sounds play at their volume times the factor.
    virtual void SetVolumeFactor(float factor) { m_VolumeFactor = factor; }
    float GetVolumeFactor() const { return m_VolumeFactor; }
    // Forgets the states a saved game restored (a new level begins).
    virtual void ClearRestoreList() {}

    int32_t GetSaveSize() const { return kSaveSize; }
    virtual void Save(qe::CStateWriter& writer) { (void)writer; }
    // False refuses the saved game.
    virtual bool Load(qe::CStateReader& reader)
    {
        (void)reader;
        return true;
    }

private:
    float m_VolumeFactor = 1.0f;
};

} // namespace game
