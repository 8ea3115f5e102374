#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Point.h"
#include "core/Settings.h"
#include "game/shell/MemberCalls.h"
#include "game/shell/OwnedCustomBlocks.h"
#include "game/story/DialogueBase.h"

namespace mw::graphics
{
class CRenderer;
}

namespace game
{

class CCustomBlockHost;
class CGameWindow;
class CHud;

// The running level's dialogues and reply choices (custom blocks
// "dialogue" and "dialogue_factory"), at most 50, in the order they came.
// It owns them; one whose block has taken its completion goes at the next
// update. The settings of "properties/dialogue.xml" are loaded once.
class CDialogueManager
{
public:
    // Dialogues held at most.
    static constexpr size_t kMaxDialogues = 50;
    static constexpr const char* kSettingsPath = "properties/dialogue.xml";

    // Loads "properties/dialogue.xml"; a missing file leaves no dialogue to find.
    CDialogueManager();
    virtual ~CDialogueManager() = default;

    // The HUD the dialogues speak through (not owned).
    void SetHud(CHud* hud) { m_Hud = hud; }
    // The game window (not owned; null in tests without one).
    void SetGameWindow(CGameWindow* window) { m_Window = window; }
    // The settings in place of the file's (tests); false when they are not XML.
    bool LoadSettingsFromMemory(const char* data, size_t size);
    const mw::core::CSettingsGroup& GetSettings() const { return m_Settings; }

    // RemoveFinished, then each dialogue's update.
    virtual void Update(int32_t ms);
    virtual void Render(mw::graphics::CRenderer& renderer);
    virtual void Resize(int width, int height, float scale);
    // true at the first dialogue that takes the click (screen point).
    virtual bool OnMouseClick(mw::core::CPointF point);
    virtual bool OnMouseMove(mw::core::CPointF point);
    // Whether a dialogue of the top scene runs.
    virtual bool IsDialogueShown() const;
    bool HasDialogue(const mw::core::CFixedString& uniqueId) const;
    // While fewer than 50 dialogues are held.
    bool CanAddDialogue() const { return m_Dialogues.Size() < kMaxDialogues; }
    // Takes a dialogue block of the game window (owned from now on); false,
    // taking nothing, when 50 are held or the object runs no dialogue.
    bool AddDialogue(qe::CMinigameBase& block, CCustomBlockHost& window);
    size_t GetDialogueCount() const { return m_Dialogues.Size(); }
    CDialogueBase& GetDialogue(size_t index) const { return m_Dialogues[index]; }
    // Destroys the dialogues that have ended and whose blocks hold them no more.
    void RemoveFinished();
    // Destroys every dialogue (the quests they belong to go).
    void Clear() { m_Dialogues.Clear(); }
    // Ends every dialogue of the top scene; they go at the next update.
    virtual void SkipAll();

private:
    COwnedCustomBlocks<CDialogueBase> m_Dialogues;
    mw::core::CSettings m_Settings;
    // Not owned.
    CHud* m_Hud = nullptr;
    CGameWindow* m_Window = nullptr;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
};

} // namespace game
