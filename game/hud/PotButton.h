#pragma once

#include <array>
#include <cstdint>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/HudPiece.h"
#include "game/hud/ItemFlight.h"
#include "game/hud/PotFlyingItems.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "qe/StateBuffer.h"

namespace qe
{
class CSceneObject;
class CSceneView;
} // namespace qe

namespace game
{

class CHud;
class CProgressSystem;

// The potion pot in the HUD's bottom-right corner, the player's door to
// potion brewing. The script unlocks it with a flight of its picture; from
// then on taken ingredients fly into it, it glows while a recipe can be
// brewed and opens the brewing level by itself after a taken ingredient
// arrived; an added recipe's sheet flies in, followed one by one by the
// inventory items of its ingredient group.
class CPotButton : public CHudPiece
{
public:
    // The budget of its saved state: the unlocked flag.
    static constexpr int32_t kSaveSize = 4;

    enum EState : int32_t
    {
        Normal = 0,
        // 1 is never set.
        HoveredToBrew = 2,
        News = 3,
        ToBrew = 4,
    };
    // Milliseconds.
    static constexpr int32_t kNewsMs = 1000;
    static constexpr int32_t kAutoOpenMs = 2000;
    static constexpr int32_t kObjectMs = 1700;

    CPotButton();

    // The HUD (for the item in hand and the inventory; not owned).
    void Init(CHud* hud);
    // Potion brewing, which the pot asks what can be brewed (not owned; may be null).
    void SetProgressSystem(CProgressSystem* brewing) { m_Brewing = brewing; }
    void Resize(int32_t width, int32_t height, float scale) override;
    void Update(int32_t ms) override;
    void Render(mw::graphics::CRenderer& renderer) override;
    // Screen points; only an unlocked pot takes them.
    bool OnClick(mw::core::CPointF point) override;
    bool OnMouseMove(mw::core::CPointF point) override;
    // The flights follow the top view.
    void OnSceneChanged(qe::CSceneView& view);
    // The visible width becomes the maxiscene frame's 1440 (and back).
    void EnterMaxisceneMode();
    void LeaveMaxisceneMode();
    void Dock() override { EnterMaxisceneMode(); }
    void Undock() override { LeaveMaxisceneMode(); }

    // "unlock_progress": the pot's picture flies in from the screen point at the speed.
    void Unlock(mw::core::CPointF start, float speed);
    // "add_recipe": the recipe sheet flies in from the object, then the
    // ingredient group's inventory items follow.
    void AddRecipe(qe::CSceneObject* recipe, const mw::core::CFixedString& recipeId);
    // "take" of an ingredient that brewing took: the object flies in.
    void FlyObjectIn(qe::CSceneObject* object);
    // "take" otherwise: a short news glow.
    void ShowNews();
    // Brewing has seen the news. The news time ends with it: only the news
    // state counts it down, and the pot would stay busy for good.
    void ClearNews()
    {
        m_State = Normal;
        m_NewsLeftMs = 0;
    }
    // Drops the held item, enters the brewing level when brewing is not
    // open yet, and stops the flying items; false without a HUD or a game window.
    bool Activate();

    // While the pot animates.
    bool IsBusy() const;
    bool IsUnlocked() const { return m_Unlocked; }
    int32_t GetState() const { return m_State; }
    bool IsHovered() const { return m_Hovered; }
    int32_t GetNewsLeft() const { return m_NewsLeftMs; }
    int32_t GetAutoOpenTimer() const { return m_AutoOpenMs; }
    int32_t GetObjectTimer() const { return m_ObjectMs; }
    bool IsNewsPending() const { return m_NewsPending; }
    // The centre of its placement in design units.
    mw::core::CPointF GetCentre() const { return m_Placement.GetScreenPosition(); }
    const CSelfScalingGUIRect& GetPlacement() const { return m_Placement; }
    CItemFlight& GetUnlockFlight() { return m_UnlockFlight; }
    CItemFlight& GetRecipeFlight() { return m_RecipeFlight; }
    const CPotFlyingItems& GetFlyingItems() const { return m_FlyingItems; }
    qe::CSceneObject* GetTransferItem() const { return m_TransferItem; }

    int32_t GetSaveSize() const { return kSaveSize; }
    void SaveState(qe::CStateWriter& writer) const { writer.WriteBool(m_Unlocked); }
    // False for a flag that is neither 0 nor 1.
    bool LoadState(qe::CStateReader& reader);
    // Brewing has a recipe that can be cooked now.
    bool HasFirstCookable() const;

private:
    // The clips, the placement and the flights' end for the visible width.
    void PlaceButton();
    // A selected recipe that can be brewed and is not brewed yet, or a first cookable one.
    bool HasSomethingToBrew() const;
    // The next item of the recipe's ingredient group leaves its cell.
    void TransferNext();
    float VisibleWidth() const;
    // The one set, else the game window's.
    CProgressSystem* Brewing() const;

    // Not owned.
    CHud* m_Hud = nullptr;
    CProgressSystem* m_Brewing = nullptr;
    std::array<CSelfScalingClip, 5> m_StateClips;
    CSelfScalingClip m_FlyClip;
    // Hit tests and the target of every flight.
    CSelfScalingGUIRect m_Placement;
    int32_t m_State = Normal;
    bool m_Unlocked = false;
    bool m_UnlockFlying = false;
    CPotFlyingItems m_FlyingItems;
    CItemFlight m_UnlockFlight;
    CItemFlight m_ObjectFlight;
    CItemFlight m_RecipeFlight;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    bool m_Maxiscene = false;
    bool m_Hovered = false;
    int32_t m_NewsLeftMs = 0;
    bool m_NewsPending = false;
    // -1 idle.
    int32_t m_AutoOpenMs = -1;
    int32_t m_ObjectMs = -1;
    // The recipe sheet is flying; an ingredient item is flying.
    bool m_RecipePending = false;
    bool m_TransferPending = false;
    mw::core::CFixedString88 m_RecipeId;
    // Held by the inventory.
    qe::CSceneObject* m_TransferItem = nullptr;
};

} // namespace game
