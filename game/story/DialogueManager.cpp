/*
 * Keeps the running dialogues in one owned list and passes updates, drawing, resizing and mouse
 * input to them by index. A dialogue joins through AddDialogue, which hands it the HUD, the
 * settings and the current screen size, and leaves through RemoveFinished once it reports itself
 * released. SetHud has to come before AddDialogue, since the HUD pointer is copied into the
 * dialogue's context at that moment.
 */
#include "game/story/DialogueManager.h"

#include "game/shell/GameWindow.h"

namespace game
{

CDialogueManager::CDialogueManager()
{
    m_Settings.LoadXml(kSettingsPath);
}

bool CDialogueManager::LoadSettingsFromMemory(const char* data, size_t size)
{
    return m_Settings.LoadXmlFromMemory(data, size);
}

bool CDialogueManager::AddDialogue(qe::CMinigameBase& block, CCustomBlockHost& window)
{
    auto* dialogue = dynamic_cast<CDialogueBase*>(&block);
    // Both refusals come before anything is touched, so a rejected block is left as it was.
    if (!dialogue || !CanAddDialogue())
        return false;
    SDialogueContext context;
    context.host = &window;
    context.window = dynamic_cast<CGameWindow*>(&window);
    context.hud = m_Hud;
    // The file's top element, whatever its name, holds the dialogues.
    const mw::core::CSettingsGroup* top = m_Settings.FirstChild();
    // The pointer is never null: without a top element the dialogue gets the empty group.
    context.settings = top ? top : &mw::core::CSettingsGroup::GetEmpty();
    dialogue->SetContext(context);
    // Resize reaches only dialogues already held, so a newcomer is given the last known size here.
    dialogue->Resize(m_ScreenWidth, m_ScreenHeight, m_Scale);
    m_Dialogues.Add(*dialogue);
    return true;
}

void CDialogueManager::RemoveFinished()
{
    m_Dialogues.RemoveIf([](const CDialogueBase& dialogue) { return dialogue.IsReleased(); });
}

void CDialogueManager::Update(int32_t ms)
{
    CMemberCalls::Record("Dialogues.Update");
    // Runs before the loop, so a dialogue released during this pass stays in the list until the
    // next one.
    RemoveFinished();
    for (size_t i = 0; i < m_Dialogues.Size(); ++i)
        m_Dialogues[i].Update(ms);
}

void CDialogueManager::Render(mw::graphics::CRenderer& renderer)
{
    CMemberCalls::Record("Dialogues.Render");
    for (size_t i = 0; i < m_Dialogues.Size(); ++i)
        m_Dialogues[i].Render(renderer);
}

void CDialogueManager::Resize(int width, int height, float scale)
{
    CMemberCalls::Record("Dialogues.Resize");
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    for (size_t i = 0; i < m_Dialogues.Size(); ++i)
        m_Dialogues[i].Resize(width, height, scale);
}

bool CDialogueManager::OnMouseClick(mw::core::CPointF point)
{
    CMemberCalls::Record("Dialogues.OnMouseClick");
    for (size_t i = 0; i < m_Dialogues.Size(); ++i)
        if (m_Dialogues[i].OnMouseClick(point))
            return true;
    return false;
}

bool CDialogueManager::OnMouseMove(mw::core::CPointF point)
{
    for (size_t i = 0; i < m_Dialogues.Size(); ++i)
        if (m_Dialogues[i].OnMouseMove(point))
            return true;
    return false;
}

bool CDialogueManager::IsDialogueShown() const
{
    return m_Dialogues.CountIf([](const CDialogueBase& dialogue) { return dialogue.IsShownOnTop(); }) > 0;
}

bool CDialogueManager::HasDialogue(const mw::core::CFixedString& uniqueId) const
{
    return m_Dialogues.CountIf([&](const CDialogueBase& dialogue) { return dialogue.GetUniqueId().Equals(uniqueId); }) >
           0;
}

void CDialogueManager::SkipAll()
{
    for (size_t i = 0; i < m_Dialogues.Size(); ++i)
    {
        CDialogueBase& dialogue = m_Dialogues[i];
        // Dialogues that are not shown on top are left running. The loop itself erases nothing,
        // which keeps the index valid.
        if (!dialogue.IsShownOnTop())
            continue;
        dialogue.End();
        dialogue.Skip();
    }
}

} // namespace game
