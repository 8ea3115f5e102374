#include "game/shell/GameCursor.h"

#include <string_view>

#include "game/minigames/MinigamesManager.h"
#include "gui/CursorManager.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"
#include "qe/scripts/AvailableBlocks.h"

namespace game
{

void CGameCursor::Select(int32_t id)
{
    m_Cursor = id;
    mw::gui::CCursorManager::GetInstance().SetCursor(id);
}

void CGameCursor::Update(qe::CSceneView& view)
{
    qe::CScene* scene = view.GetScene();
    if (!scene)
    {
        Select(kCursorArrow);
        return;
    }
    qe::CSceneObject* object = nullptr;
    const int kind = scene->GetHoverTarget(object);
    if (object && std::string_view(static_cast<const char*>(object->GetId().RawChars()), object->GetId().Length())
                      .find("cursor_finger") != std::string_view::npos)
    {
        Select(kCursorHand);
        return;
    }
    switch (kind)
    {
    case qe::scripts::kHoverWantsItem:
        Select(kCursorItemWanted);
        break;
    case qe::scripts::kHoverUseItem:
        Select(kCursorItemUsable);
        break;
    case qe::scripts::kHoverHand:
        Select(kCursorHand);
        break;
    case qe::scripts::kHoverMiniscenePassage: {
        qe::CScene* target = scene->GetHoverScene();
        const bool minigame = target && m_Minigames && m_Minigames->IsMinigameScene(*target);
        Select(minigame ? kCursorMinigame : kCursorMiniscene);
        break;
    }
    default:
        Select(kCursorArrow);
        break;
    }
}

void CGameCursor::ShowBusy()
{
    Select(kCursorBusy);
}

} // namespace game
