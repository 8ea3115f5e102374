#pragma once

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "qe/MinigameBase.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CSceneObject;
class CSceneView;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

// Base of every puzzle and interactive block the minigames manager runs. It
// reads the block keys all of them share ("description", "hint_object",
// "music", "music_volume", "name"), starts the minigame music once, keeps
// the sounds it plays so that they stop with it, and completes its block at
// most once. A concrete class adds its settings file, pieces and rules.
//
// Attach and Resize may come before Init (a minigame made while its scene is
// on top), so a class must cope with being laid out with no pieces.
class CMinigame : public qe::CMinigameBase
{
public:
    CMinigame() = default;
    // Stops every sound the minigame still owns.
    ~CMinigame() override;

    // The common keys, then LoadSettings.
    void Init() override;
    // Marks the block won; later calls change nothing.
    void Complete() override;
    // The hint object whatever the item.
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;

    virtual void Attach(qe::CSceneView& view) = 0;
    virtual void Detach() = 0;
    virtual void Update(int32_t ms) = 0;
    virtual void Render(mw::graphics::CRenderer& renderer) = 0;
    // Virtual-screen points; true when the click was taken.
    virtual bool OnMouseClick(mw::core::CPointF point) = 0;
    // True when the pointer is over an active part; sets the cursor.
    virtual bool OnMouseMove(mw::core::CPointF point) = 0;
    virtual void Resize(int32_t width, int32_t height, float scale) = 0;
    // The state to keep, at most kMaxStateBytes; none by default.
    virtual void SaveState(qe::CStateWriter& writer) { (void)writer; }
    // Reads back what SaveState wrote; false refuses the saved game.
    virtual bool LoadState(qe::CStateReader& reader)
    {
        (void)reader;
        return true;
    }
    // The scene is no miniscene, or a miniscene of exactly 1920x1080.
    virtual bool IsOnFullScreenScene() const;
    // The block's conditions are met.
    virtual bool IsAvailable() const;
    // A puzzle of the level: its end counts on the map's progress. A block
    // that only asks the player something is none.
    virtual bool IsPuzzle() const { return true; }

    // The largest state a minigame may save.
    static constexpr size_t kMaxStateBytes = 252;

    const mw::core::CFixedString88& GetName() const { return m_Name; }
    int32_t GetDescription() const { return m_Description; }
    const mw::core::CFixedString88& GetMusic() const { return m_Music; }
    // The volume the music plays at: a stored 0 plays at full volume.
    float GetMusicVolume() const { return m_MusicVolume == 0.0f ? 1.0f : m_MusicVolume; }
    bool IsMusicPending() const { return m_MusicPending; }
    // Complete has been called (or the block is done).
    bool IsWon() const { return m_Won || IsCompleted(); }
    // The handles of the sounds played and not yet stopped.
    const std::vector<int>& GetOwnedSounds() const { return m_Sounds; }

protected:
    // Reads the class's settings file and builds its pieces for the current screen.
    virtual void LoadSettings() = 0;

    // The value of the last block argument of that key; empty text when none.
    const char* GetBlockValue(const char* key) const;
    // Plays the sound type with its own settings and keeps the handle; 0 for
    // an empty name or a sound that did not start.
    int PlaySound(const mw::core::CFixedString& name);
    // Stops the kept sound (0 does nothing), fading it out over the time
    // given, and forgets it.
    void StopSound(int handle, float fadeMs = 0.0f);
    void StopOwnedSounds();
    // The hint object while the block's conditions are met, else null.
    qe::CSceneObject* GetHintObjectIfAvailable() const;
    // The first step of Update: once attached with the conditions met, plays
    // the music (when there is some) and never again.
    void StartMusic(bool attached);

private:
    int32_t m_Description = 0;
    // The scene's; not owned.
    qe::CSceneObject* m_HintObject = nullptr;
    mw::core::CFixedString88 m_Music;
    mw::core::CFixedString88 m_Name;
    float m_MusicVolume = 1.0f;
    bool m_MusicPending = true;
    bool m_Won = false;
    std::vector<int> m_Sounds;
};

} // namespace game
