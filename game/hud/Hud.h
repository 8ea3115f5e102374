#pragma once

#include <cstdint>

#include "core/Point.h"
#include "game/hud/ActiveAreaMarkers.h"
#include "game/hud/FrameSet.h"
#include "game/hud/HintButton.h"
#include "game/hud/HintManaHog.h"
#include "game/hud/InventoryInterface.h"
#include "game/hud/ItemInHand.h"
#include "game/hud/Map.h"
#include "game/hud/NavigationArrows.h"
#include "game/hud/Notepad.h"
#include "game/hud/PotButton.h"
#include "game/hud/TextLine.h"
#include "game/shell/MemberCalls.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CQuest;
class CScene;
class CSceneView;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CGameEvent;
class CSceneViewManager;

// Everything drawn over the scenes of a running game. It owns its parts;
// the game reaches them through the accessors.
class CHud
{
public:
    // The budget of the HUD's section of the saved game: the notepad with
    // its map and tutorial pages, the pot button, the inventory, the hint
    // mana and the hint button.
    static constexpr int32_t kSaveSize = 33964 + 4 + 6152 + 17152 + 16;

    explicit CHud(bool bonusChapter = false) : m_BonusChapter(bonusChapter) {}
    virtual ~CHud() = default;

    // Binds the HUD to the game's scene views (not owned).
    virtual void Init(CSceneViewManager& views) { m_Views = &views; }
    // A new level begins: the HUD forgets the last one.
    virtual void Reset() { CMemberCalls::Record("Hud.Reset"); }
    virtual void LoadLevel(qe::CQuest& quest, qe::CScene& scene)
    {
        (void)quest;
        (void)scene;
    }
    virtual void SetNotepadLevel(qe::CQuest& quest) { m_Notepad.SetLevel(quest); }
    virtual void RespawnHintMana() {}
    virtual void EnterProgressMode() { m_ProgressMode = true; }
    // Also drops the held item.
    virtual void LeaveProgressMode()
    {
        m_ProgressMode = false;
        m_ItemInHand.Drop();
    }
    bool IsInProgressMode() const { return m_ProgressMode; }
    bool IsBonusChapter() const { return m_BonusChapter; }

    virtual void Update(int32_t ms)
    {
        (void)ms;
        CMemberCalls::Record("Hud.Update");
    }
    virtual void Render(mw::graphics::CRenderer& renderer)
    {
        (void)renderer;
        CMemberCalls::Record("Hud.Render");
    }
    // The screen size in pixels and its scale (screen height / 1080).
    virtual void Resize(int width, int height, float scale)
    {
        (void)width;
        (void)height;
        (void)scale;
        CMemberCalls::Record("Hud.Resize");
    }
    // The top scene's state may have changed (scripts stopped, a click).
    virtual void RefreshSceneState() { CMemberCalls::Record("Hud.RefreshSceneState"); }
    // The top view changed.
    virtual void OnSceneChanged(qe::CSceneView& view)
    {
        (void)view;
        CMemberCalls::Record("Hud.OnSceneChanged");
    }
    // A miniscene closed.
    virtual void OnSceneClosed(qe::CScene& scene)
    {
        (void)scene;
        CMemberCalls::Record("Hud.OnSceneClosed");
    }

    // What the HUD draws over one shown scene, after the view drew it.
    virtual void RenderSceneOverlay(mw::graphics::CRenderer& renderer, qe::CSceneView& view)
    {
        (void)renderer;
        (void)view;
    }
    // A mouse move as a screen point and as a point of the top view's scene;
    // true when the HUD takes it.
    virtual bool OnMouseMove(mw::core::CPointF screen, mw::core::CPointF scene)
    {
        (void)screen;
        (void)scene;
        return false;
    }
    // A click as a screen point and a point of the top view's scene; true when taken.
    virtual bool OnMouseClick(mw::core::CPointF screen, mw::core::CPointF scene)
    {
        (void)screen;
        (void)scene;
        CMemberCalls::Record("Hud.OnMouseClick");
        return m_TakesClicks;
    }
    // Describes in the event what a click at the points would meet; true when it did.
    virtual bool OnMouseUp(mw::core::CPointF screen, mw::core::CPointF scene, CGameEvent& event)
    {
        (void)screen;
        (void)scene;
        (void)event;
        return false;
    }

    int32_t GetSaveSize() const { return kSaveSize; }
    virtual void SaveState(qe::CStateWriter& writer) { (void)writer; }
    // Reads back what SaveState wrote; false refuses the saved game.
    virtual bool LoadState(qe::CStateReader& reader, qe::CQuest& level)
    {
        (void)reader;
        (void)level;
        return true;
    }

    virtual CMap& GetMap() { return m_Map; }
    virtual CNotepad& GetNotepad() { return m_Notepad; }
    virtual CNavigationArrows& GetNavigationArrows() { return m_NavigationArrows; }
    virtual CItemInHand& GetItemInHand() { return m_ItemInHand; }
    virtual CHintButton& GetHintButton() { return m_HintButton; }
    virtual CActiveAreaMarkers& GetActiveAreaMarkers() { return m_ActiveAreaMarkers; }
    virtual CFrameSet& GetFrameSet() { return m_FrameSet; }
    virtual CInventoryInterface& GetInventory() { return m_Inventory; }
    virtual CHintManaHog& GetHintMana() { return m_HintMana; }
    virtual CPotButton& GetPotButton() { return m_PotButton; }
    const CPotButton& GetPotButton() const { return m_PotButton; }
    virtual CTextLine& GetDescriptionLine() { return m_DescriptionLine; }

    // Until the HUD's buttons exist: whether its click test takes clicks.
    void SetTakesClicks(bool takes) { m_TakesClicks = takes; }

private:
    CMap m_Map;
    CNotepad m_Notepad;
    CNavigationArrows m_NavigationArrows;
    CItemInHand m_ItemInHand;
    CHintButton m_HintButton;
    CActiveAreaMarkers m_ActiveAreaMarkers;
    CFrameSet m_FrameSet;
    CInventory m_Inventory;
    CHintManaHog m_HintMana;
    CPotButton m_PotButton;
    CTextLine m_DescriptionLine;
    // Not owned.
    CSceneViewManager* m_Views = nullptr;
    bool m_BonusChapter = false;
    bool m_ProgressMode = false;
    bool m_TakesClicks = false;
};

} // namespace game
