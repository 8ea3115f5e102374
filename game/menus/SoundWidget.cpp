/*
 * Plays the track chosen in a radio group and ends it by the clock. A selection leads through
 * OnEvent to PlayTrack, which starts the sound and works out its end time; Update compares that
 * time with the clock and stops the track. Notices go out through the base class's OnEvent,
 * because this class's own handler drops everything but "select_changed".
 */
#include "game/menus/SoundWidget.h"

#include "core/TimeManager.h"
#include "game/menus/RadioGroupWidget.h"
#include "sound/AudioManager.h"

namespace game
{

CSoundWidget::CSoundWidget()
    : mw::gui::CWidget(mw::core::CFixedString88(), 0, 0), m_Time(&mw::core::CTimeManager::GetInstance())
{
}

CSoundWidget::~CSoundWidget() = default;

void CSoundWidget::LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates)
{
    mw::gui::CWidget::LoadFromXml(element, templates);
    m_EndTime = 0;
    // The raw pointer outlives the temporary reference because the group is a child of this
    // widget.
    m_TrackList = dynamic_cast<CRadioGroupWidget*>(FindChild(mw::core::CFixedString88("sound_group"), false).Get());
}

void CSoundWidget::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    // Only the widget's own track list counts; with no list found, every event is ignored.
    if (name != "select_changed" || !m_TrackList || sender != m_TrackList)
        return;
    if (m_TrackList->GetSelected() < 0)
    {
        StopTrack();
        m_Playing = false;
        mw::gui::CWidget::OnEvent("stop_sound", this);
        return;
    }
    PlayTrack(m_TrackList->GetSelectedData());
}

void CSoundWidget::Update()
{
    // The clock must have gone past the end time, not just reached it.
    if (!m_Playing || m_Time->GetTime() <= m_EndTime)
        return;
    StopTrack();
    m_Playing = false;
    mw::gui::CWidget::OnEvent("stop_sound", this);
    // Silent, so it does not come back as a selection change. The same track can then be clicked
    // again.
    if (m_TrackList)
        m_TrackList->UncheckSelected();
}

void CSoundWidget::PlayTrack(std::string_view name)
{
    mw::sound::CAudioManager& audio = mw::sound::CAudioManager::GetInstance();
    // Has to come before the name is replaced, since StopTrack stops by name. No "stop_sound" is
    // sent between two tracks.
    if (m_Playing)
        StopTrack();
    m_PlayingName = mw::core::CFixedString88(name);
    m_Playing = true;
    audio.Play(m_PlayingName);
    // A length still unknown (-1) or an undeclared sound (0) ends the track
    // at the next update.
    const double length = audio.GetTypeLength(m_PlayingName);
    // The fraction is cut off: a length of 2500.7 at time 10000 ends at 12500.
    m_EndTime = static_cast<int64_t>(length > 0.0 ? length : 0.0) + m_Time->GetTime();
    mw::gui::CWidget::OnEvent("play_sound", this);
}

void CSoundWidget::Hide()
{
    AddFlags(mw::gui::kFlagHidden | mw::gui::kFlagDisabled);
    // Unchecking sends no event, so the track has to be stopped separately below.
    if (m_TrackList)
        m_TrackList->UncheckSelected();
    if (m_Playing)
    {
        StopTrack();
        m_Playing = false;
    }
    mw::gui::CWidget::OnEvent("stop_sound", this);
}

// Clears exactly the flags Hide sets; the stopped track does not resume.
void CSoundWidget::Show()
{
    SetFlags(GetFlags() & ~(mw::gui::kFlagHidden | mw::gui::kFlagDisabled));
}

void CSoundWidget::StopTrack()
{
    mw::sound::CAudioManager::GetInstance().StopSoundsOfType(m_PlayingName, 0.0f);
}

} // namespace game
