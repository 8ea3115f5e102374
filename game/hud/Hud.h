#pragma once

#include <array>
#include <cstdint>

#include "core/Point.h"
#include "game/hud/ActiveAreaMarkers.h"
#include "game/hud/CompassButton.h"
#include "game/hud/FloatWindow.h"
#include "game/hud/FrameSet.h"
#include "game/hud/HintButton.h"
#include "game/hud/HintHost.h"
#include "game/hud/HintManaHog.h"
#include "game/hud/IngameMenuButton.h"
#include "game/hud/Inventory.h"
#include "game/hud/ItemInHand.h"
#include "game/hud/ItemNameSign.h"
#include "game/hud/Map.h"
#include "game/hud/MapButton.h"
#include "game/hud/MinigameHelpButton.h"
#include "game/hud/MinigameSkipButton.h"
#include "game/hud/NavigationArrows.h"
#include "game/hud/Notepad.h"
#include "game/hud/PotButton.h"
#include "game/hud/ScrollButton.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingTexture.h"
#include "game/hud/TextLine.h"
#include "game/hud/VoiceoverPlayer.h"
#include "game/shell/MemberCalls.h"
#include "qe/StateBuffer.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CQuest;
class CScene;
class CSceneView;
} // namespace qe

namespace game
{

class CGameEvent;
class CGameWindow;
class CSceneViewManager;

// A miniscene of exactly 1920x1080 that keeps the HUD (no "no GUI" flag):
// the HUD moves its left-panel pieces into the scene's frame.
bool IsMaxiscene(const qe::CScene& scene);

// Everything drawn over the scenes of a running game. It owns its parts;
// the game reaches them through the accessors. A few mode flags decide
// which parts are drawn and offered input, and in which order. It answers
// the hint pieces' questions about the running game through the game window.
class CHud : public CHintHost
{
public:
    // The floating windows.
    enum FloatWindowIndex : int32_t
    {
        FloatWindowNotes = 0,
        FloatWindowMorphs = 1,
    };

    explicit CHud(bool bonusChapter = false);
    ~CHud() override = default;
    CHud(const CHud&) = delete;
    CHud& operator=(const CHud&) = delete;

    // The game window the HUD asks whether it is busy (not owned; may be null).
    void SetGameWindow(CGameWindow* window) { m_Window = window; }
    // Binds the HUD to the game's scene views (not owned) once they exist.
    virtual void Init(CSceneViewManager& views);
    // A new level begins: the HUD forgets the last one and hides.
    virtual void Reset();
    // The level's navigation and hint-mana data, the top view's scene given.
    virtual void LoadLevel(qe::CQuest& quest, qe::CScene& scene);
    virtual void SetNotepadLevel(qe::CQuest& quest);
    virtual void RespawnHintMana() { m_HintMana.RespawnAll(); }
    // 0 easy, 1 hard.
    virtual void SetDifficulty(int32_t difficulty);
    int32_t GetDifficulty() const { return m_Difficulty; }
    void SetMinigameMode(bool on);
    bool IsInMinigameMode() const { return m_MinigameMode; }
    virtual void EnterProgressMode() { m_ProgressMode = true; }
    // Also drops the held item.
    virtual void LeaveProgressMode();
    bool IsInProgressMode() const { return m_ProgressMode; }
    bool IsInMaxisceneMode() const { return m_MaxisceneMode; }
    // "hide_gui" and "show_gui": the menu button goes and comes with the HUD.
    void Hide();
    void Show();
    // Hidden, the menu button kept (a dialogue that hides the HUD).
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    bool IsHidden() const { return m_Hidden; }
    bool IsMenuButtonVisible() const { return m_MenuButtonVisible; }
    void SetMenuButtonVisible(bool visible) { m_MenuButtonVisible = visible; }
    bool IsBonusChapter() const { return m_BonusChapter; }
    bool IsItemNameSignVisible() const { return m_SignVisible; }

    virtual void Update(int32_t ms);
    virtual void Render(mw::graphics::CRenderer& renderer);
    // The screen size in pixels and its scale (screen height / 1080).
    virtual void Resize(int width, int height, float scale);
    // The top scene's state may have changed (scripts stopped, a click).
    virtual void RefreshSceneState();
    // The top view changed.
    virtual void OnSceneChanged(qe::CSceneView& view);
    // A miniscene closed.
    virtual void OnSceneClosed(qe::CScene& scene);

    // What the HUD draws over one shown scene, after the view drew it.
    virtual void RenderSceneOverlay(mw::graphics::CRenderer& renderer, qe::CSceneView& view);
    // A mouse move as a screen point and as a point of the top view's scene;
    // true when the HUD takes it.
    virtual bool OnMouseMove(mw::core::CPointF screen, mw::core::CPointF scene);
    // A click as a screen point and a point of the top view's scene; true when taken.
    virtual bool OnMouseClick(mw::core::CPointF screen, mw::core::CPointF scene);
    // Describes in the event what a release at the points would meet; true when it did.
    virtual bool OnMouseUp(mw::core::CPointF screen, mw::core::CPointF scene, CGameEvent& event);

    // Pops up the notes (0) or morphs (1) window.
    void ShowFloatWindow(int32_t index);
    // The count and the maximum the window shows; both 0 for another index.
    void GetFloatWindowCounts(int32_t index, int32_t& first, int32_t& second) const;
    // Both floating windows from "properties/float_windows.xml"; a window
    // that the file lacks stays disabled.
    void LoadFloatWindows();

    // The sum of the five parts' budgets.
    int32_t GetSaveSize() const;
    // Inventory, hint button, pot button, hint mana, notepad; a part that
    // writes past its own budget fails the writer.
    virtual void SaveState(qe::CStateWriter& writer);
    // Reads back what SaveState wrote, each part within its budget; false
    // at the first part that refuses its bytes (the rest is not read).
    virtual bool LoadState(qe::CStateReader& reader, qe::CQuest& level);

    virtual CMap& GetMap() { return m_Notepad.GetMap(); }
    virtual CNotepad& GetNotepad() { return m_Notepad; }
    virtual CNavigationArrows& GetNavigationArrows() { return m_NavigationArrows; }
    virtual CItemInHand& GetItemInHand() { return m_ItemInHand; }
    virtual CHintButton& GetHintButton() { return m_HintButton; }
    virtual CActiveAreaMarkers& GetActiveAreaMarkers() { return m_ActiveAreaMarkers; }
    virtual CFrameSet& GetFrameSet() { return m_FrameSet; }
    virtual CInventory& GetInventory() { return m_Inventory; }
    virtual CHintManaHog& GetHintMana() { return m_HintMana; }
    virtual CPotButton& GetPotButton() { return m_PotButton; }
    const CPotButton& GetPotButton() const { return m_PotButton; }
    virtual CTextLine& GetDescriptionLine() { return m_DescriptionLine; }
    CIngameMenuButton& GetMenuButton() { return m_MenuButton; }
    CMinigameHelpButton& GetHelpButton() { return m_HelpButton; }
    CMinigameSkipButton& GetSkipButton() { return m_SkipButton; }
    CScrollButton& GetScrollButton() { return m_ScrollButton; }
    CMapButton& GetMapButton() { return m_MapButton; }
    CCompassButton& GetCompassButton() { return m_CompassButton; }
    CVoiceoverPlayer& GetVoiceoverPlayer() { return m_Voiceover; }
    CFloatWindow& GetFloatWindow(int32_t index) { return m_FloatWindows[index == FloatWindowMorphs ? 1 : 0]; }
    CItemNameSign& GetItemNameSign() { return m_ItemNameSign; }
    CSelfScalingClip& GetLeftPanel() { return m_LeftPanel; }
    CSelfScalingClip& GetBorderClip() { return m_BorderClip; }
    CSelfScalingTexture& GetBorderTexture() { return m_BorderTexture; }

    // The hint pieces' questions, answered through the game window.
    bool IsBusy() const override;
    bool IsCutScenePlaying() const override;
    bool IsMinigameScene(const qe::CScene& scene) const override;
    bool GetPotHint(mw::core::CPointF& centre) const override;
    bool GetArrowPoint(const qe::CScene& scene, mw::core::CPointF& point) const override;
    mw::core::CFixedString88 GetTutorialStepName() const override;
    void ShowDescription(int32_t stringId) override;

private:
    // The pieces that follow the maxiscene frame: into it, or back to the
    // screen's edges.
    void DockPanelPieces();
    void UndockPanelPieces();
    void EnterMaxiscene();
    void LeaveMaxiscene();
    // The left-panel art at its offsets from the design centre.
    void PlaceLeftPanel(float edge);
    // Whether the scene switch is pending (the notepad keeps out of the way).
    bool IsSwitchPending() const;
    // The current profile's difficulty (easy without a profile).
    static int32_t ProfileDifficulty();

    CItemInHand m_ItemInHand;
    CHintButton m_HintButton;
    CHintManaHog m_HintMana;
    CInventory m_Inventory;
    CIngameMenuButton m_MenuButton;
    CMinigameHelpButton m_HelpButton;
    CMinigameSkipButton m_SkipButton;
    CFrameSet m_FrameSet;
    CNavigationArrows m_NavigationArrows;
    CNotepad m_Notepad;
    CScrollButton m_ScrollButton;
    CMapButton m_MapButton;
    CPotButton m_PotButton;
    CTextLine m_DescriptionLine;
    CVoiceoverPlayer m_Voiceover;
    std::array<CFloatWindow, 2> m_FloatWindows;
    bool m_MaxisceneMode = false;
    bool m_MinigameMode = false;
    bool m_ProgressMode = false;
    bool m_Hidden = false;
    bool m_MenuButtonVisible = true;
    CItemNameSign m_ItemNameSign;
    bool m_SignVisible = false;
    CActiveAreaMarkers m_ActiveAreaMarkers;
    CSelfScalingClip m_LeftPanel;
    CSelfScalingClip m_BorderClip;
    CSelfScalingTexture m_BorderTexture;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_ScreenScale = 1.0f;
    CCompassButton m_CompassButton;
    bool m_BonusChapter = false;
    int32_t m_Difficulty = 0;
    // A part's state before it joins the writer, to hold it to its budget.
    qe::CStateWriter m_PartWriter;
    // Not owned.
    CSceneViewManager* m_Views = nullptr;
    CGameWindow* m_Window = nullptr;
};

} // namespace game
