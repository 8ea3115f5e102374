#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/FixedString.h"
#include "graphics/Surface.h"

struct IShockwaveFlash;
struct IOleObject;
struct IOleInPlaceObjectWindowless;
struct IViewObject;

namespace mw::graphics
{

class CControlSite;
class CFlashSink;

// A movie player hosted windowless and drawn into a texture, so that a movie
// is shown as an ordinary surface. The player control is made through the
// COM layer; without it the player has no control: Load fails and nothing is
// drawn. Every live player is in one process-wide list, which PauseAll walks
// when the application is deactivated or minimised. Main thread only.
class CFlash
{
public:
    enum EState : int32_t
    {
        kPaused = 0,
        kPlaying = 1,
        kStopped = 2,
    };

    // The sound manager calls a player makes. The sound layer is not below
    // this one, so whoever owns both (the GUI) installs them; without them
    // movies play silently. A handle of 0 means no sound.
    struct SoundHooks
    {
        // Starts a sound of the named type with the type's own parameters.
        std::function<int(const core::CFixedString& name)> play;
        std::function<float(int handle)> getVolume;
        std::function<void(int handle, float volume, float fadeTime, float delay)> setVolume;
        std::function<void(int handle, float fadeTime)> stop;
        std::function<void(int handle, bool pause)> pause;
    };
    static void SetSoundHooks(SoundHooks hooks);

    // Makes the control and loads the movie (an empty path loads nothing).
    explicit CFlash(std::u16string_view path = {}, int width = 0, int height = 0, std::string_view soundName = {});
    virtual ~CFlash();
    CFlash(const CFlash&) = delete;
    CFlash& operator=(const CFlash&) = delete;

    // Stops the current movie, loads the movie at the path (relative to the
    // data folder; other paths are refused), plays it with its sound and
    // makes a texture of width x height for it. False without a control, for
    // an empty or refused path or a movie the control cannot read.
    bool Load(std::u16string_view path, int width, int height, std::string_view soundName);
    // Starts the movie and its sound; only when stopped.
    void Play();
    // Rewinds to frame 0, stops the movie and its sound at once.
    void Stop();
    // Once per frame: a movie that stopped playing by itself is stopped.
    void Poll();
    // With draw, first renders the current picture into the texture. Null
    // before a movie was loaded.
    CSurface* GetSurface(bool draw);
    // The movie variable's value; empty without a control.
    std::u16string GetVariable(std::u16string_view name) const;

    // Pauses (true) or resumes (false) every live player, with nesting, and
    // counts the calls in each movie's variable "pause_count".
    static void PauseAll(bool pause);
    // Number of live players.
    static size_t GetLiveCount();

    bool HasControl() const { return m_Flash != nullptr; }
    EState GetState() const { return m_State; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetPauseCount() const { return m_PauseCount; }
    int GetSoundHandle() const { return m_SoundHandle; }
    const core::CFixedString88& GetSoundName() const { return m_SoundName; }
    CFlashSink* GetSink() const { return m_Sink; }

private:
    friend class CControlSite;
    friend class CFlashSink;

    void SetVariable(std::u16string_view name, std::u16string_view value);

    // Reference counted; each holds this player as its owner.
    CControlSite* m_Site = nullptr;
    CFlashSink* m_Sink = nullptr;
    // The control's interfaces; all null when there is no control.
    IShockwaveFlash* m_Flash = nullptr;
    IOleObject* m_OleObject = nullptr;
    IOleInPlaceObjectWindowless* m_InPlace = nullptr;
    IViewObject* m_View = nullptr;
    // Site and sink objects that still point back to this player.
    int32_t m_BackReferences = 0;
    EState m_State = kStopped;
    // Movie size in pixels.
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    // Pauses by PauseAll not yet matched by a resume.
    int32_t m_PauseCount = 0;
    // Owned; over a texture of the movie's size, null until a movie is loaded.
    CSurface* m_Surface = nullptr;
    core::CFixedString88 m_SoundName;
    // The sound manager's handle of this player's sound; 0 when none.
    int32_t m_SoundHandle = 0;
    float m_SoundVolume = 100.0f;
};

} // namespace mw::graphics
