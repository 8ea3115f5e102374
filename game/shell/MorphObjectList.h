#pragma once

#include <cstdint>

#include "game/shell/MorphObject.h"
#include "game/shell/OwnedCustomBlocks.h"

namespace game
{

class CCustomBlockHost;

// The morph objects of the running level, in the order they came; owned.
// Only those of the scene on top are advanced; one whose block is done is
// destroyed and counted as found on the map page.
class CMorphObjectList
{
public:
    CMorphObjectList() = default;
    CMorphObjectList(const CMorphObjectList&) = delete;
    CMorphObjectList& operator=(const CMorphObjectList&) = delete;

    void SetGameWindow(CCustomBlockHost* window) { m_Window = window; }

    // Takes a morph object (any other kind of custom block is left to its
    // block), gives it the game window and appends it; true when taken.
    bool Register(qe::CMinigameBase& block);
    // Nothing without a game window.
    void Update(int32_t ms);
    // Destroys every morph object (a new level begins).
    void Clear() { m_Objects.Clear(); }

    size_t GetCount() const { return m_Objects.Size(); }
    CMorphObject& GetObject(size_t index) const { return m_Objects[index]; }

private:
    // Not owned.
    CCustomBlockHost* m_Window = nullptr;
    COwnedCustomBlocks<CMorphObject> m_Objects;
};

} // namespace game
