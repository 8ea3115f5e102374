#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/InventoryInterface.h"
#include "game/hud/ItemFlight.h"
#include "game/hud/ItemNameSign.h"
#include "game/hud/SelfScalingClip.h"
#include "game/hud/SelfScalingGUIRect.h"

namespace mw::core
{
class CSettingsGroup;
}

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CSceneObject;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CInventory;
class CItemInHand;
class CProgressSystem;
class CProgressWindow;
class CTextLine;

// One ingredient of a recipe as the bar knows it.
struct CIngredientSlot
{
    enum EState : int32_t
    {
        Missing = 0,
        Collected = 1,
        Used = 2,
        // A state a damaged save held: present, but neither drawn as collected nor takeable.
        Invalid = 3,
    };

    // The ingredient in the level's quest (not owned); null when the path names nothing.
    qe::CSceneObject* object = nullptr;
    int32_t state = Missing;
    // The step's "scene/object" path.
    mw::core::CFixedString88 path;
};

// The ingredients of one loaded recipe, in step order.
struct CProgressInventoryRecipe
{
    mw::core::CFixedString88 recipeId;
    std::vector<CIngredientSlot> slots;

    // No slot is missing.
    bool IsComplete() const;
};

// One picture cell of the bar: the ingredient's picture (its image, its
// clip or its group's "__inv" child) at a design-screen point.
class CIngredientSlotView
{
public:
    // Null shows nothing.
    void SetObject(qe::CSceneObject* object);
    void SetScreen(int32_t width, int32_t height, float scale);
    // The centre, a design-screen point.
    void SetPosition(mw::core::CPointF point);
    void Update(uint32_t elapsedMs) { m_Picture.Update(elapsedMs); }
    void Render(mw::graphics::CRenderer& renderer) { m_Picture.Render(renderer); }
    // Screen point inside the picture's rect (left and top inclusive).
    bool HitTest(mw::core::CPointF screen) const;

    int32_t GetKind() const { return m_Picture.GetKind(); }
    // The centre in screen pixels.
    mw::core::CPointF GetScreenPosition() const { return m_Rect.GetScreenPosition(); }
    // The picture's rect on the screen, once it has a picture and a place.
    bool IsPlaced() const { return m_Picture.GetKind() != CFlightPayload::KindNone && m_Rect.IsReady(); }
    const CScreenPlacement& GetDrawn() const { return m_Rect.GetDrawn(); }

private:
    void Place();

    CFlightPayload m_Picture;
    CSelfScalingGUIRect m_Rect;
};

// The ingredient bar of the brewing window: five picture cells at the bottom
// of the screen for the selected recipe's ingredients. It knows, for every
// loaded recipe, which scene objects are its ingredients and whether each was
// collected in a level, and so decides which recipes are cookable. A click on
// a collected ingredient of a complete recipe puts it into the HUD's hand,
// from where a brewing station uses it.
class CProgressInventory : public CInventoryInterface
{
public:
    static constexpr size_t kMaxRecords = 32;
    static constexpr size_t kSlotViews = 5;
    // Every slot of every record saved as one 32-bit state: at most 160 slots.
    static constexpr size_t kMaxSavedSlots = 160;
    static constexpr int32_t kSaveSize = int32_t(kMaxSavedSlots) * 4;

    CProgressInventory();
    ~CProgressInventory() override;
    CProgressInventory(const CProgressInventory&) = delete;
    CProgressInventory& operator=(const CProgressInventory&) = delete;

    // None owned; any may be null.
    void Init(CProgressSystem* system, CProgressWindow* window, CInventory* inventory, CItemInHand* hand,
              CTextLine* textLine);
    // One record per loaded recipe, the same walk the recipes make.
    void LoadLevel(const std::vector<const mw::core::CSettingsGroup*>& levels, const mw::core::CSettingsGroup* current);
    void SaveState(qe::CStateWriter& writer) const;
    bool LoadState(qe::CStateReader& reader);
    int32_t GetSaveSize() const { return kSaveSize; }

    // ---- queries (recipe ids and paths compared exactly)
    bool IsCookable(const mw::core::CFixedString& recipeId) const;
    bool IsIngredientObject(const qe::CSceneObject& object) const;
    // The first record holding the object; empty when none.
    mw::core::CFixedString88 GetRecipeOfObject(const qe::CSceneObject& object) const;
    int32_t GetSlotCount(const mw::core::CFixedString& recipeId) const;
    // -1 when the record has no slot with this path.
    virtual int32_t GetSlotIndex(const mw::core::CFixedString& recipeId, const mw::core::CFixedString& path) const;

    // ---- ingredients collected and handed out
    // The take command has just hidden the object.
    void MarkTaken(qe::CSceneObject& object);
    // Out of the HUD inventory with every item of an unlocked recipe.
    virtual void RefreshCookable();
    // Out of the HUD inventory with the recipe's ingredients it holds; nothing for an unknown recipe.
    virtual void ExtractGroup(const mw::core::CFixedString& recipeId);
    // The first HUD inventory item that is an ingredient of the recipe; null when none.
    virtual qe::CSceneObject* FindInventoryItem(const mw::core::CFixedString& recipeId) const;

    // ---- the brewing window
    void SelectRecipe(const mw::core::CFixedString& recipeId);
    void ResetSelection();
    void Resize(int32_t width, int32_t height, float scale);
    void Relayout();
    void Render(mw::graphics::CRenderer& renderer);
    void Update(uint32_t elapsedMs);
    bool OnMouseClick(mw::core::CPointF point);
    bool OnMouseMove(mw::core::CPointF point);

    // ---- the hand, for the brewing stations
    // The held ingredient's slot becomes used and the hand is emptied.
    void UseHeldIngredient();
    void DropHeldItem();
    mw::core::CFixedString88 GetHeldItemName() const;
    bool IsHoldingItem() const;
    // The collected slot with this path goes into the hand; false when there is none.
    virtual bool TakeIntoHand(const mw::core::CFixedString& path);

    // ---- the inventory interface
    uint32_t GetItemCount() const override;
    qe::CSceneObject* GetItem(int32_t index) const override;
    mw::core::CPointF ScrollTo(int32_t index) override { return GetCellPosition(index); }
    mw::core::CPointF GetCellPosition(int32_t index) const override;

    // ---- state, for tests and the log
    size_t GetRecordCount() const { return m_Records.size(); }
    const CProgressInventoryRecipe& GetRecord(size_t index) const { return m_Records[index]; }
    // Null when none is current.
    const CProgressInventoryRecipe* GetCurrentRecord() const;
    const CIngredientSlotView& GetSlotView(size_t index) const { return m_Views[index]; }

private:
    CProgressInventoryRecipe* FindRecord(const mw::core::CFixedString& recipeId);
    const CProgressInventoryRecipe* FindRecord(const mw::core::CFixedString& recipeId) const;
    // The selected recipe is brewed (nothing but the background shows).
    bool IsSelectedBrewed() const;
    qe::CSceneObject* HeldObject() const;
    // The current record's slots on their views.
    void PlaceViews();
    // "ingredient slot <path> x y w h" (screen pixels) for each placed view, for the real-window tests.
    void LogSlots() const;

    // Not owned.
    CProgressSystem* m_System = nullptr;
    CProgressWindow* m_Window = nullptr;
    CInventory* m_Inventory = nullptr;
    CItemInHand* m_Hand = nullptr;
    CTextLine* m_TextLine = nullptr;

    std::vector<CProgressInventoryRecipe> m_Records;
    // The record count when none is current.
    size_t m_Current = 0;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    // Clicks inside belong to the bar.
    CSelfScalingGUIRect m_BarRect;
    CSelfScalingClip m_Background;
    CIngredientSlotView m_Views[kSlotViews];
    // Names the ingredient under the pointer.
    CItemNameSign m_NameSign;
};

} // namespace game
