#include "game/shell/EventListener.h"

#include <string_view>

#include "core/Log.h"
#include "game/shell/CustomBlockHost.h"
#include "game/shell/EventListenerList.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{

namespace
{

bool IsKey(const mw::core::CFixedString& key, std::string_view name)
{
    return std::string_view(qe::scripts::CharsOf(key), key.Length()) == name;
}

} // namespace

void CEventListener::Init()
{
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const mw::core::CFixedString& key = arguments.GetKey(i);
        const mw::core::CFixedString& value = arguments.GetValue(i);
        if (IsKey(key, "event"))
            m_Filter.SetId(EventIdFromName(std::string_view(qe::scripts::CharsOf(value), value.Length())));
        else if (IsKey(key, "same_scene"))
            m_SameScene = true;
        else if (IsKey(key, "happens_to"))
            m_Filter.SetTargetName(value);
        else if (IsKey(key, "unique_id"))
        {
            m_UniqueId.AssignN(qe::scripts::CharsOf(value), value.Length());
            m_HasUniqueId = true;
        }
        else if (IsKey(key, "update_always"))
            m_UpdateAlways = true;
    }
    // The saved section holds 32 unique ids: a listener beyond them still
    // waits for its event, but whether it triggered is not saved.
    if (m_HasUniqueId && m_Window && !m_Window->GetEventListenerList().HasRoomForUniqueId(*this))
    {
        mw::core::CLog::GetInstance().Print("game", 3,
                                            "more than %d event listeners with a unique id; \"%s\" is not saved",
                                            CEventListenerList::kMaxUniqueListeners, m_UniqueId.c_str());
        m_UniqueId.Clear();
        m_HasUniqueId = false;
    }
}

bool CEventListener::OnEvent(const CGameEvent& event)
{
    if (!m_Window)
        return false;
    if (m_SameScene && m_Window->GetTopScene() != GetScene())
        return false;
    if (!m_Filter.Matches(event))
        return false;
    // A listener for one object ignores events that name none.
    if (!m_Filter.GetTargetName().IsEmpty() && event.GetTargetName().IsEmpty())
        return false;
    m_Triggered = true;
    // When the game is busy the image is refused and the next autosave takes it.
    m_Window->Serialize();
    return true;
}

} // namespace game
