#pragma once

#include <cstdint>
#include <string_view>

#include "core/FixedString.h"
#include "gui/Widget.h"

namespace mw::core
{
class CTimeManager;
}

namespace game
{

class CRadioGroupWidget;

// The extras' music player: a list of tracks in a radio group; the checked
// track plays once. It tells its parents "play_sound" when a track starts
// and "stop_sound" when it stops, so the menu can pause its own music.
class CSoundWidget : public mw::gui::CWidget
{
public:
    // Empty: no id, no track list; loading gives it its look.
    CSoundWidget();
    ~CSoundWidget() override;

    // The widget's loading; finds its track list "sound_group".
    void LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates) override;
    // "select_changed" from the track list plays the checked track, or
    // stops when none is checked.
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // Ends the track once its length has passed and unchecks it.
    void Update() override;

    // Stops a playing track at once and plays the named sound from its start.
    void PlayTrack(std::string_view name);
    // Hidden and disabled; the track list unchecked, the track stopped and
    // "stop_sound" sent (also when nothing played).
    void Hide();
    void Show();

    bool IsPlaying() const { return m_Playing; }
    const mw::core::CFixedString88& GetPlayingName() const { return m_PlayingName; }
    // The time manager's elapsed ms at which the playing track ends.
    int64_t GetEndTime() const { return m_EndTime; }
    CRadioGroupWidget* GetTrackList() const { return m_TrackList; }
    // The clock tracks are timed by: the process's time manager unless set.
    void SetTimeManager(mw::core::CTimeManager& time) { m_Time = &time; }

private:
    // Every sound of the playing track's name stops at once.
    void StopTrack();

    // A child; null when the GUI data lacks it.
    CRadioGroupWidget* m_TrackList = nullptr;
    bool m_Playing = false;
    mw::core::CFixedString88 m_PlayingName;
    int64_t m_EndTime = 0;
    // Not owned.
    mw::core::CTimeManager* m_Time;
};

} // namespace game
