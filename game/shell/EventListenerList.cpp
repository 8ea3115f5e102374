/*
 * Holds the event listeners of a level and carries each from waiting to done. Register takes a
 * listener in, Notify only lets it mark itself triggered, and a later Update completes its block
 * and removes it. That gap is why Save writes the triggered flag: an event may have arrived while
 * the block's scene was not on top. Load matches entries by unique id, so the listeners must be
 * registered and initialised before it runs.
 */
#include "game/shell/EventListenerList.h"

#include <cstring>
#include <vector>

#include "core/Log.h"
#include "game/shell/CustomBlockHost.h"
#include "game/shell/EventDispatcher.h"
#include "qe/StateBuffer.h"

namespace game
{

CEventListenerList::~CEventListenerList()
{
    CEventDispatcher::GetInstance().Detach(*this);
}

bool CEventListenerList::Register(qe::CMinigameBase& block)
{
    auto* listener = dynamic_cast<CEventListener*>(&block);
    if (!listener)
        return false;
    // The list's own window must be set before this, since a listener without one ignores events.
    listener->SetGameWindow(m_Window);
    m_Listeners.Add(*listener);
    return true;
}

bool CEventListenerList::HasRoomForUniqueId(const CEventListener& listener) const
{
    // The earlier listener of the same block is replaced, so it does not count.
    const size_t held = m_Listeners.CountIf([&](const CEventListener& other) {
        // The asking listener may already be in the list, so it is left out too. With 32 others
        // holding ids the answer is false, with 31 it is true.
        return &other != &listener && other.HasUniqueId() && other.GetBlock() != listener.GetBlock();
    });
    return held < size_t(kMaxUniqueListeners);
}

bool CEventListenerList::Notify(const CGameEvent& event)
{
    // By index: a save image made by a listener may not change the list, but
    // nothing here relies on it.
    for (size_t i = 0; i < m_Listeners.Size(); ++i)
        m_Listeners[i].OnEvent(event);
    return false;
}

void CEventListenerList::Update(int32_t)
{
    if (!m_Window)
        return;
    // Read once, so the whole pass judges listeners by the scene that was on top when it began.
    qe::CScene* top = m_Window->GetTopScene();
    for (size_t i = 0; i < m_Listeners.Size();)
    {
        CEventListener& listener = m_Listeners[i];
        if (listener.GetScene() == top || listener.IsUpdateAlways())
        {
            if (listener.IsTriggered())
            {
                // Cleared first, so one trigger completes the block once even if the listener
                // stays in the list.
                listener.SetTriggered(false);
                listener.Complete();
            }
            if (listener.IsCompleted())
            {
                // The listener is destroyed here and the reference is dead. The next one moves
                // into this index, so the index does not advance.
                m_Listeners.RemoveAt(i);
                continue;
            }
        }
        ++i;
    }
}

void CEventListenerList::Save(qe::CStateWriter& writer) const
{
    // The listeners keep to the budget themselves (Init); the cap is the last guard.
    std::vector<const CEventListener*> saved;
    for (size_t i = 0; i < m_Listeners.Size() && saved.size() < size_t(kMaxUniqueListeners); ++i)
        if (m_Listeners[i].HasUniqueId())
            saved.push_back(&m_Listeners[i]);
    // The count comes before the entries, which is why the listeners are gathered first. Two of
    // them take 4 + 2 * 100 = 204 bytes.
    writer.WriteInt(int32_t(saved.size()));
    for (const CEventListener* listener : saved)
    {
        writer.WriteString(listener->GetUniqueId());
        writer.WriteBool(listener->IsTriggered());
    }
}

bool CEventListenerList::Load(qe::CStateReader& reader)
{
    auto& log = mw::core::CLog::GetInstance();
    const int32_t count = reader.ReadInt();
    // The count is bounded before the loop trusts it to drive the reads.
    if (reader.Failed() || count < 0 || count > kMaxUniqueListeners)
    {
        log.Print("game", 3, "the event listeners' saved count %d is not 0 to %d", count, kMaxUniqueListeners);
        return false;
    }
    // Every entry is checked before any listener takes its state.
    std::vector<std::pair<CEventListener*, bool>> found;
    for (int32_t e = 0; e < count; ++e)
    {
        const uint8_t* bytes = reader.ReadString();
        const bool triggered = reader.ReadBool();
        // Copied out: the section may start at any byte of the file.
        alignas(8) uint8_t record[qe::CStateWriter::kNameBytes] = {};
        if (bytes)
            std::memcpy(record, bytes, sizeof(record));
        if (!bytes || reader.Failed() ||
            !mw::core::CFixedString::IsValidInImage(record, sizeof(record), 1, 88, false))
        {
            log.Print("game", 3, "the event listeners' saved entry %d is not sound", e);
            return false;
        }
        const mw::core::CFixedString& stored = *mw::core::CFixedString::FromImage(record);
        mw::core::CFixedString88 id;
        id.AssignN(static_cast<const char*>(stored.RawChars()), stored.Length());
        CEventListener* match = nullptr;
        for (size_t i = 0; i < m_Listeners.Size() && !match; ++i)
            if (m_Listeners[i].GetUniqueId().Equals(id))
                match = &m_Listeners[i];
        if (!match)
        {
            log.Print("game", 3, "no event listener has the saved unique id \"%s\"", id.c_str());
            return false;
        }
        found.emplace_back(match, triggered);
    }
    // A match is made on the id text alone, so a listener that holds no unique id is passed over
    // here. Listeners the section does not name keep their state.
    for (const auto& [listener, triggered] : found)
        if (listener->HasUniqueId())
            listener->SetTriggered(triggered);
    return true;
}

} // namespace game
