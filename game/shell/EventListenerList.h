#pragma once

#include <cstdint>

#include "game/shell/EventListener.h"
#include "game/shell/OwnedCustomBlocks.h"

namespace qe
{
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CCustomBlockHost;
class CGameEvent;

// The event listeners of the running level, in the order they came; owned.
// It offers them every fired event, completes the triggered ones whose scene
// is on top, and saves which listeners with a unique id have triggered.
//
// Saved section, 3204 bytes at most: the count n (i32) of listeners with a
// unique id, then per such listener in list order its id as a raw 96-byte
// fixed string and triggered (i32, 0 or 1). So that the section never
// passes its budget, at most 32 listeners of the list keep a unique id.
class CEventListenerList
{
public:
    static constexpr int32_t kMaxUniqueListeners = 32;
    static constexpr int32_t kEntryBytes = 100;
    static constexpr int32_t kSaveSize = 4 + kMaxUniqueListeners * kEntryBytes;

    CEventListenerList() = default;
    // Detaches the event dispatcher when it still offers events to this list.
    ~CEventListenerList();
    CEventListenerList(const CEventListenerList&) = delete;
    CEventListenerList& operator=(const CEventListenerList&) = delete;

    void SetGameWindow(CCustomBlockHost* window) { m_Window = window; }

    // Takes an event listener (any other kind of custom block is left to its
    // block), gives it the game window and appends it; true when taken.
    bool Register(qe::CMinigameBase& block);
    // Whether the section has room for the listener's unique id beside
    // those of the other listeners (the one it replaces not counted).
    bool HasRoomForUniqueId(const CEventListener& listener) const;
    // Offers the event to every listener in order; always false.
    bool Notify(const CGameEvent& event);
    // Only with a game window: each listener whose block's scene is on top,
    // or that updates always, completes its block when triggered, and is
    // destroyed once its block is done.
    void Update(int32_t ms);
    // Destroys every listener (a new level begins).
    void Clear() { m_Listeners.Clear(); }

    void Save(qe::CStateWriter& writer) const;
    // False, changing nothing, when the bytes are short, the count passes 32,
    // an id is not a sound fixed string or no listener has a saved id.
    bool Load(qe::CStateReader& reader);
    int32_t GetSaveSize() const { return kSaveSize; }

    size_t GetCount() const { return m_Listeners.Size(); }
    CEventListener& GetListener(size_t index) const { return m_Listeners[index]; }

private:
    // Not owned.
    CCustomBlockHost* m_Window = nullptr;
    COwnedCustomBlocks<CEventListener> m_Listeners;
};

} // namespace game
