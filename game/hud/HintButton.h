#pragma once

#include <cstdint>

#include "core/Point.h"
#include "game/hud/Fader.h"
#include "game/hud/GUIText.h"
#include "game/hud/HintTail.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "game/hud/SelfScalingTexture.h"

namespace mw::core
{
class CFixedString;
class CSettingsGroup;
}

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
class CSceneObject;
class CSceneView;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CHintHost;
class CInventoryInterface;
class CSceneViewManager;

// The HUD's hint button in the bottom-right corner. Its charge is a time in
// ms that fills up to the refresh time of the difficulty; a click with a
// full charge plays the apply animation, empties the charge and marks where
// to act next: the scene object, the inventory cell of the item to use, or
// the way toward the scene where the next step lies. Hint mana and, where
// regeneration is on, the passing time recharge it. Locked in the main game
// until Unlock.
class CHintButton
{
public:
    enum EState : int32_t
    {
        Ready = 0,
        // Also the state of a locked button.
        Recharging = 1,
        Applying = 2,
        ApplyingWithoutCharge = 3,
        TakingMana = 4,
    };

    static constexpr int32_t kSaveSize = 16;
    // The charge clip's time at a full charge.
    static constexpr uint32_t kChargeClipMs = 9000;

    // Bonus chapter: unlocked, regenerating and full from the start.
    explicit CHintButton(bool bonusChapter = false);
    virtual ~CHintButton();
    CHintButton(const CHintButton&) = delete;
    CHintButton& operator=(const CHintButton&) = delete;

    // Reads the refresh times from the root element of a constants document:
    // its child hint_refresh_time with easy and hard. A missing, empty, not
    // numeric or non-positive value keeps the time already there and is reported.
    void ReadRefreshTimes(const mw::core::CSettingsGroup& root);

    // Where hints are searched: the scene views and an item strip (not owned).
    virtual void SetSceneAndInventory(CSceneViewManager* views, CInventoryInterface* inventory);
    CInventoryInterface* GetInventory() const { return m_Inventory; }
    // The running game (not owned; null: none).
    void SetHost(CHintHost* host) { m_Host = host; }

    // Screen size in pixels and scale (screen height / 1080).
    void Resize(int32_t width, int32_t height, float scale);
    // In the maxiscene frame.
    void Dock();
    void Undock();
    void Render(mw::graphics::CRenderer& renderer);
    void Update(uint32_t elapsedMs);

    // Screen pixels; each is false while locked.
    bool OnClick(mw::core::CPointF point);
    bool OnMouseMove(mw::core::CPointF point);
    bool OnMouseUp(mw::core::CPointF point);

    void OnSceneChanged(qe::CSceneView& view);
    // The markers may run out; fast: within 100 ms.
    virtual void EndHintDisplay(bool fast);
    // Forgets a hint that waits for its scene to open.
    virtual void CancelPendingHint();
    void Unlock();
    void EnableRegeneration() { m_Regeneration = true; }
    // Charge in ms, times the difficulty's factor.
    void AddCharge(int32_t amount);
    void OnManaArriving();
    bool IsFull() const { return m_Charge == m_MaxCharge; }
    // The button placement's centre in screen pixels.
    mw::core::CPointF GetScreenCentre() const;
    // A new level: ready, the charge kept.
    void Reset();
    // 0 easy, 1 hard; other values change nothing.
    void SetDifficulty(int32_t difficulty);

    void SaveState(qe::CStateWriter& writer) const;
    // False only when the reader runs out.
    bool LoadState(qe::CStateReader& reader);
    int32_t GetSaveSize() const { return kSaveSize; }

    EState GetState() const { return m_State; }
    uint32_t GetCharge() const { return m_Charge; }
    uint32_t GetMaxCharge() const { return m_MaxCharge; }
    float GetChargeFactor() const { return m_ChargeFactor; }
    uint32_t GetRefreshTimeEasy() const { return m_RefreshEasy; }
    uint32_t GetRefreshTimeHard() const { return m_RefreshHard; }
    bool IsUnlocked() const { return m_Unlocked; }
    bool IsRegenerating() const { return m_Regeneration; }
    bool IsAwaitingTakeFlight() const { return m_AwaitingTakeFlight; }
    bool IsHovered() const { return m_Hovered; }
    bool IsHintPending() const { return m_HintPending; }
    qe::CScene* GetPendingScene() const { return m_PendingScene; }
    bool IsClosePending() const { return m_CloseClickPending; }
    int32_t GetInventoryHintIndex() const { return m_InventoryHintIndex; }
    bool IsAreaMarkerActive() const { return m_AreaMarker.active; }
    bool IsInventoryMarkerActive() const { return m_InventoryMarker.active; }
    uint32_t GetAreaMarkerCountdown() const { return m_AreaMarker.countdownMs; }
    uint32_t GetInventoryMarkerCountdown() const { return m_InventoryMarker.countdownMs; }
    // Scene units of the marker's scene.
    mw::core::CPointF GetAreaMarkerPoint() const;
    qe::CScene* GetAreaMarkerScene() const;
    // Design units of the centred design area.
    mw::core::CPointF GetInventoryMarkerPoint() const;
    CSelfScalingClip& GetChargeClip() { return m_ChargeClip; }
    const CHintTail& GetTail() const { return m_Tail; }
    const CHintTakeFlight& GetTakeFlight() const { return m_TakeFlight; }
    const CSelfScalingGUIRect& GetPlacement() const { return m_Placement; }

private:
    struct SMarker
    {
        CSelfScalingClip clip;
        bool active = false;
        uint32_t countdownMs = 0;
    };

    void Layout();
    // The placement's centre in design units from the screen's top-left corner.
    mw::core::CPointF GetButtonPoint() const;
    CSelfScalingClip& CurrentStateClip();
    void SetChargeClipTime();
    void RestartChargeClip();
    void BackToRecharging();
    void StepStateMachine(uint32_t elapsedMs);
    void StepMarkers(uint32_t elapsedMs);
    void ShowHint(bool resuming);
    // Lines of the game's log that a run aims by: the button's box in screen
    // pixels, and where a hint points.
    void LogBox() const;
    void LogHint(const qe::CScene* scene, const qe::CSceneObject* target, int32_t itemIndex) const;
    // The hint object rule: the scene's target, or its "*" companion.
    qe::CSceneObject* FindHintObject(qe::CScene& scene, const mw::core::CFixedString& item, bool thisSceneOnly) const;
    void ActivateAreaMarker(qe::CScene* scene, mw::core::CPointF point);
    void SendTutorialEvent();
    bool MaySoundRestore() const;
    // charge / maximum in whole refills (the charge crossing the maximum).
    uint32_t Refills(uint32_t charge) const { return m_MaxCharge ? charge / m_MaxCharge : 0; }

    // "hint_normal", "hint_normal_over", "hint_normal_apply",
    // "hint_normal_apply_no_energy", "hint_dragon_eat_energy".
    CSelfScalingClip m_StateClips[5];
    // "hint_normal_refreshing": time = charge / maximum x 9000 ms.
    CSelfScalingClip m_ChargeClip;
    CSelfScalingTexture m_Panel;
    // "show_hint_area" in a scene placement; its fader fades both markers.
    SMarker m_AreaMarker;
    CFader m_AreaFader;
    // "show_hint_inv"; its countdown runs at twice the frame time.
    SMarker m_InventoryMarker;
    EState m_State = Recharging;
    bool m_Hovered = false;
    // Ms; always more than 0.
    uint32_t m_RefreshEasy = 45000;
    uint32_t m_RefreshHard = 90000;
    // The clickable area, 200 x 300 design units.
    CSelfScalingGUIRect m_Placement;
    uint32_t m_StateTimerMs = 0;
    uint32_t m_Charge = 0;
    // Ms; never 0.
    uint32_t m_MaxCharge = 45000;
    // Ms until the hint is searched after a full click; 0 when none runs.
    uint32_t m_HintDelayMs = 0;
    // -1 as constructed.
    int32_t m_InventoryHintIndex = -1;
    CHintTail m_Tail;
    CHintTakeFlight m_TakeFlight;
    // Not owned.
    CSceneViewManager* m_Views = nullptr;
    CInventoryInterface* m_Inventory = nullptr;
    CHintHost* m_Host = nullptr;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    bool m_Docked = false;
    bool m_Unlocked = false;
    // The clips are not drawn until the unlock flight arrives.
    bool m_AwaitingTakeFlight = false;
    // "font20_sign", string 694.
    CGUIText m_Caption;
    bool m_HintPending = false;
    bool m_Rescan = false;
    // Not owned.
    qe::CScene* m_PendingScene = nullptr;
    bool m_DisplayEnded = false;
    bool m_CloseClickPending = false;
    bool m_Regeneration = false;
    // 1.0 easy, 1.5 hard.
    float m_ChargeFactor = 1.0f;
};

} // namespace game
