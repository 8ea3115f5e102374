#pragma once

// The game window's saved sections over its members; shared by the window's
// own files only.

#include <functional>

#include "core/Log.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SaveFile.h"
#include "game/shell/SaveSection.h"

namespace game
{

// A line of the game's own log that a run is aimed by: channel "game",
// level 1, flushed at once.
inline void LogGameLine(const char* format, const char* a, const char* b)
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print("game", 1, format, a, b);
    log.Flush();
}

// A member's share of the saved game through its own operations.
class CMemberSection final : public CSaveSection
{
public:
    using Save = std::function<void(qe::CStateWriter&)>;
    using Load = std::function<bool(qe::CStateReader&)>;

    CMemberSection(int32_t size, Save save, Load load) : m_Size(size), m_Save(std::move(save)), m_Load(std::move(load))
    {
    }

    int32_t GetSaveSize() const override { return m_Size; }
    void SaveState(qe::CStateWriter& writer) override { m_Save(writer); }
    bool LoadState(qe::CStateReader& reader) override { return m_Load(reader); }

private:
    int32_t m_Size;
    Save m_Save;
    Load m_Load;
};

// The nine sections of the running game in image order, over the window's
// members. The HUD's and the scene effects' loads are given the level quest
// being restored (by default the window's own).
class CGameWindowSections
{
public:
    explicit CGameWindowSections(CGameWindow& window, qe::CQuest* level = nullptr,
                                 qe::CQuest* progress = nullptr)
        : m_Level(level ? level : window.m_LevelQuest.get()),
          m_LevelSection(m_Level), m_ProgressSection(progress ? progress : window.m_ProgressQuest.get()),
          m_Hud(
              window.m_Hud.GetSaveSize(), [&window](qe::CStateWriter& w) { window.m_Hud.SaveState(w); },
              [this, &window](qe::CStateReader& r) {
                  if (!m_Level || !window.m_Hud.LoadState(r, *m_Level))
                      return false;
                  window.m_Hud.GetHintMana().OnSceneOpened(window.m_SceneViews.GetTopView());
                  return true;
              }),
          m_Minigames(
              window.m_Minigames.GetMaxSaveSize(), [&window](qe::CStateWriter& w) { window.m_Minigames.SaveState(w); },
              [&window](qe::CStateReader& r) { return window.m_Minigames.LoadState(r); }),
          m_Brewing(
              window.m_Brewing.GetMaxSaveSize(), [&window](qe::CStateWriter& w) { window.m_Brewing.SaveState(w); },
              [&window](qe::CStateReader& r) { return window.m_Brewing.LoadState(r); }),
          m_Effects(
              window.m_SceneEffects.GetMaxSaveSize(),
              [&window](qe::CStateWriter& w) { window.m_SceneEffects.SaveState(w); },
              [this, &window](qe::CStateReader& r) { return m_Level && window.m_SceneEffects.LoadState(r, *m_Level); }),
          m_Listeners(
              window.m_Listeners.GetSaveSize(), [&window](qe::CStateWriter& w) { window.m_Listeners.Save(w); },
              [&window](qe::CStateReader& r) { return window.m_Listeners.Load(r); }),
          m_Tutorial(
              window.m_Tutorial.GetMaxSaveSize(), [&window](qe::CStateWriter& w) { window.m_Tutorial.SaveState(w); },
              [&window](qe::CStateReader& r) { return window.m_Tutorial.LoadState(r); }),
          m_Sounds(
              window.m_BackgroundSounds.GetSaveSize(),
              [&window](qe::CStateWriter& w) { window.m_BackgroundSounds.Save(w); },
              [&window](qe::CStateReader& r) { return window.m_BackgroundSounds.Load(r); })
    {
    }
    CGameWindowSections(const CGameWindowSections&) = delete;
    CGameWindowSections& operator=(const CGameWindowSections&) = delete;

    SaveSections All()
    {
        return {&m_LevelSection, &m_ProgressSection, &m_Hud,      &m_Minigames, &m_Brewing,
                &m_Effects,      &m_Listeners,       &m_Tutorial, &m_Sounds};
    }
    CSaveFileReader::OwnerSections Owners()
    {
        return {&m_Hud, &m_Minigames, &m_Brewing, &m_Effects, &m_Listeners, &m_Tutorial, &m_Sounds};
    }

private:
    qe::CQuest* m_Level;
    CQuestSaveSection m_LevelSection;
    CQuestSaveSection m_ProgressSection;
    CMemberSection m_Hud;
    CMemberSection m_Minigames;
    CMemberSection m_Brewing;
    CMemberSection m_Effects;
    CMemberSection m_Listeners;
    CMemberSection m_Tutorial;
    CMemberSection m_Sounds;
};

} // namespace game
