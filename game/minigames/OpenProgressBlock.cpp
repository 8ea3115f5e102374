#include "game/minigames/OpenProgressBlock.h"

#include "game/brewing/ProgressSystem.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameWindow.h"
#include "gui/CursorManager.h"
#include "qe/AreaObject.h"
#include "qe/Scene.h"

namespace game
{

void COpenProgressCustomBlock::LoadSettings()
{
    m_GameWindow = CGameWindow::GetInstance();
    m_Brewing = m_GameWindow ? &m_GameWindow->GetProgressSystem() : nullptr;
    qe::CScene* scene = GetScene();
    m_ClickArea = scene ? scene->GetAreaObject(mw::core::CFixedString88(GetBlockValue("click_area"))) : nullptr;
}

qe::CSceneObject* COpenProgressCustomBlock::GetHintObject(const mw::core::CFixedString& item)
{
    if (!m_Brewing || !m_Brewing->GetRecipes().HasCookableRecipe())
        return nullptr;
    return CMinigame::GetHintObject(item);
}

void COpenProgressCustomBlock::Update(int32_t ms)
{
    (void)ms;
    if (m_Completed || !AreConditionsMet())
        return;
    Complete();
    m_Completed = true;
}

bool COpenProgressCustomBlock::HitTest(mw::core::CPointF point) const
{
    mw::core::CPointF scene;
    return m_View && m_ClickArea && ToScene(m_View, point, scene) && HitsObject(m_ClickArea, scene);
}

bool COpenProgressCustomBlock::OnMouseClick(mw::core::CPointF point)
{
    if (m_Completed || !HitTest(point))
        return false;
    if (m_GameWindow)
        m_GameWindow->EnterProgressLevel();
    if (m_Brewing)
        m_Brewing->GetIngredients().ExtractGroup(mw::core::CFixedString88(kExtractedRecipe));
    return true;
}

bool COpenProgressCustomBlock::OnMouseMove(mw::core::CPointF point)
{
    if (m_Completed || !HitTest(point))
        return false;
    mw::gui::CCursorManager::GetInstance().SetCursor(CGameCursor::kCursorMiniscene);
    return true;
}

} // namespace game
