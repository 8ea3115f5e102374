/*
 * Register passes ownership of a morph object to the list, and Update compares each object's scene
 * with the host's top scene, so the countdowns of the others stand still.
 */
#include "game/shell/MorphObjectList.h"

#include "game/hud/Map.h"
#include "game/shell/CustomBlockHost.h"

namespace game
{

bool CMorphObjectList::Register(qe::CMinigameBase& block)
{
    auto* morph = dynamic_cast<CMorphObject*>(&block);
    if (!morph)
        return false;
    morph->SetGameWindow(m_Window);
    m_Objects.Add(*morph);
    return true;
}

void CMorphObjectList::Update(int32_t ms)
{
    if (!m_Window)
        return;
    qe::CScene* top = m_Window->GetTopScene();
    for (size_t i = 0; i < m_Objects.Size();)
    {
        CMorphObject& morph = m_Objects[i];
        if (!top || morph.GetScene() != top)
        {
            ++i;
            continue;
        }
        morph.Update(ms);
        if (!morph.IsCompleted())
        {
            ++i;
            continue;
        }
        // This destroys the object, so morph must not be used afterwards. The index stays, because
        // the next object has moved into it.
        m_Objects.RemoveAt(i);
        if (CMap* map = m_Window->GetMap())
            map->AddMorph();
    }
}

} // namespace game
