#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/FixedString.h"
#include "game/shell/MemberCalls.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::sound
{
class CAudioManager;
}

namespace qe
{
class CQuest;
class CScene;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

// The ambient sounds of the shown scenes (wind, water, birds). Each level of
// "properties/background_sounds.xml" lists sound entries and, per entry, the
// scenes it is heard in with a volume 0..1. An enabled entry plays while the
// shown main scene or the open miniscene lists it: endlessly when both its
// delays are 0 (or both -1), else once and again after a random pause. The
// brewing level's entries come first and ignore the volume factor. Which
// entries are enabled is saved. Main thread only.
class CBackgroundSounds
{
public:
    // The saved section: a count, then per entry its id (96 bytes) and its
    // enabled flag (4 bytes); room for 255 entries.
    static constexpr int32_t kSaveSize = 25504;
    static constexpr size_t kMaxEntries = 255;
    // A miniscene volume below this silences a sound of the main scene.
    static constexpr float kMuteVolume = 0.001f;

    struct SSceneVolume
    {
        mw::core::CFixedString88 sceneId;
        // 0..1.
        float volume = 0.0f;
    };

    struct SEntry
    {
        // The sound type played.
        mw::core::CFixedString88 id;
        // Milliseconds.
        int32_t startDelay = 0;
        int32_t minDelay = 0;
        int32_t maxDelay = 0;
        // In file order.
        std::vector<SSceneVolume> scenes;
        bool enabled = false;
        // Playing, or waiting to play, for the shown scenes.
        bool active = false;
        // Milliseconds until the next start; -1 after a start.
        int32_t countdown = -1;
        // The sound manager's handle; 0 none.
        int handle = 0;
        // Of the brewing level: the volume factor does not apply.
        bool fromProgress = false;

        // Played with endless repeat and never restarted.
        bool IsLooping() const { return (minDelay == 0 && maxDelay == 0) || (minDelay == -1 && maxDelay == -1); }
    };

    // Over the manager given (not owned); null: the process-wide one.
    explicit CBackgroundSounds(mw::sound::CAudioManager* audio = nullptr);
    // Stops every sound.
    virtual ~CBackgroundSounds();
    CBackgroundSounds(const CBackgroundSounds&) = delete;
    CBackgroundSounds& operator=(const CBackgroundSounds&) = delete;

    // The entries of the level and the brewing level (none: the level's
    // alone) from the settings file, starting at the scene; the restore list
    // is applied. A level the file lacks is reported and has no sounds.
    virtual void LoadLevel(const char* path, qe::CQuest& level, qe::CQuest* progress, qe::CScene& scene);
    // The same from a read document.
    void LoadLevel(const mw::core::CSettingsGroup& document, qe::CQuest& level, qe::CQuest* progress,
                   qe::CScene& scene);
    // Once per frame with the frame's milliseconds.
    virtual void Update(int32_t ms);
    // The main scene whose sounds play; a new one clears the miniscene.
    virtual void SetScene(qe::CScene& scene);
    // A miniscene opened over it, and closed.
    virtual void SetMiniscene(qe::CScene& scene);
    virtual void ClearMiniscene();
    // The level's sounds play at their volume times the factor (brewing's at theirs).
    virtual void SetVolumeFactor(float factor);
    float GetVolumeFactor() const { return m_VolumeFactor; }
    // The first entry of the id is enabled (and plays where it is listed),
    // or disabled and stopped; false when no entry has the id.
    virtual bool Enable(const mw::core::CFixedString& id);
    virtual bool Disable(const mw::core::CFixedString& id);
    // true: the shown scenes' sounds stop (a cut scene plays); false: they play again.
    void Refresh(bool silence);
    // Stops every sound and drops the entries (the restore list stays).
    void StopAll();
    // Forgets the states a saved game restored (a new level begins).
    virtual void ClearRestoreList() { m_RestoreList.clear(); }

    int32_t GetSaveSize() const { return kSaveSize; }
    virtual void Save(qe::CStateWriter& writer);
    // The saved pairs become the restore list; false, with nothing changed,
    // for a damaged section (a count past 255, a broken name).
    virtual bool Load(qe::CStateReader& reader);

    const std::vector<SEntry>& GetEntries() const { return m_Entries; }
    const std::vector<std::pair<mw::core::CFixedString88, bool>>& GetRestoreList() const { return m_RestoreList; }

private:
    mw::sound::CAudioManager& Audio() const;
    // Reads a level element's sound entries.
    void AddEntries(const mw::core::CSettingsGroup& level, bool fromProgress);
    // The entry's volume factor.
    float FactorOf(const SEntry& entry) const { return entry.fromProgress ? 1.0f : m_VolumeFactor; }
    // The entry's first record of the scene; null without one.
    static const SSceneVolume* FindScene(const SEntry& entry, const qe::CScene* scene);
    bool ActivateForScene(SEntry& entry, const qe::CScene* scene);
    // volume < 0: the first record of the shown scenes.
    void StartSound(SEntry& entry, float volume);
    // Stops the sound at once; the entry becomes inactive without a handle.
    void Silence(SEntry& entry);
    void ApplyScenes();

    // Not owned.
    mw::sound::CAudioManager* m_Audio;
    // Ids and enabled flags from a saved game, applied at each level load.
    std::vector<std::pair<mw::core::CFixedString88, bool>> m_RestoreList;
    // The brewing level's first, then the level's.
    std::vector<SEntry> m_Entries;
    // Not owned; null for none.
    qe::CScene* m_Scene = nullptr;
    qe::CScene* m_Miniscene = nullptr;
    float m_VolumeFactor = 1.0f;
};

} // namespace game
