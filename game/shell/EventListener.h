#pragma once

#include "core/FixedString.h"
#include "game/shell/GameEvent.h"
#include "qe/MinigameBase.h"

namespace game
{

class CCustomBlockHost;

// A script's wait for a game event (custom block "event_listener"). A
// matching event marks it triggered and asks for a save image; the list
// completes its block in a later frame, once the block's scene is on top.
//
// Keys: `event` (the filter's id, by name; the last one wins), `happens_to`
// (the filter's second name), `unique_id` (saves whether it has triggered),
// and `same_scene` and `update_always`, which count by their presence alone.
// A unique id beyond the 32 that the list's saved section holds is reported
// and dropped: that listener still works but is not saved.
class CEventListener : public qe::CMinigameBase
{
public:
    void Init() override;
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString&) override { return nullptr; }
    void Skip() override {}

    // Offers a fired event; true when it triggered the listener. Nothing
    // without a game window.
    bool OnEvent(const CGameEvent& event);

    void SetGameWindow(CCustomBlockHost* window) { m_Window = window; }
    const CGameEvent& GetFilter() const { return m_Filter; }
    bool IsSameScene() const { return m_SameScene; }
    bool IsUpdateAlways() const { return m_UpdateAlways; }
    bool IsTriggered() const { return m_Triggered; }
    void SetTriggered(bool triggered) { m_Triggered = triggered; }
    bool HasUniqueId() const { return m_HasUniqueId; }
    const mw::core::CFixedString88& GetUniqueId() const { return m_UniqueId; }

private:
    // Not owned; set when the list takes the listener.
    CCustomBlockHost* m_Window = nullptr;
    CGameEvent m_Filter;
    // Events count only while the block's scene is on top.
    bool m_SameScene = false;
    bool m_Triggered = false;
    mw::core::CFixedString88 m_UniqueId;
    bool m_HasUniqueId = false;
    // The list updates it whichever scene is on top.
    bool m_UpdateAlways = false;
};

} // namespace game
