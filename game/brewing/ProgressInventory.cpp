/*
 * Keeps a record of ingredient slots for each recipe up to the current level and shows the
 * selected recipe's slots as a bar of pictures. LoadLevel builds the records, LoadState then fills
 * in their states, and SelectRecipe points m_Current at one of them and loads its objects into the
 * views. A slot becomes Collected through MarkTaken and Used through UseHeldIngredient; between
 * the two its object can go into the hand. Drawing, the mouse and the inventory interface all work
 * on the current record and do little or nothing without one.
 */
#include "game/brewing/ProgressInventory.h"

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/HudLog.h"
#include "game/hud/Inventory.h"
#include "game/hud/ItemInHand.h"
#include "game/hud/TextLine.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/GameEvent.h"
#include "graphics/Renderer.h"
#include "gui/CursorManager.h"
#include "qe/SceneObject.h"
#include "qe/StateBuffer.h"

namespace game
{

namespace
{

// Shown when a collected ingredient is clicked while another is still missing.
constexpr int32_t kIngredientsMissingString = 779;
// The tutorial is asked before an ingredient goes into the hand.
constexpr int32_t kEventIngredientTaken = 29;
// Alpha of an ingredient not collected yet, or held in the hand.
constexpr int16_t kDimmedAlpha = 76;

// The first view's design point and the step to the next.
constexpr mw::core::CPointF kFirstSlot{590.0f, 1006.0f};
// View 4, the last, therefore stands at 590 + 4 * 133 = 1122 across and 1006 - 4 = 1002 down.
constexpr mw::core::CPointF kSlotStep{133.0f, -1.0f};


} // namespace

bool CProgressInventoryRecipe::IsComplete() const
{
    // Only a Missing slot holds a recipe back: used ingredients still count, and a record without
    // slots is complete at once.
    for (const CIngredientSlot& slot : slots)
        if (slot.state == CIngredientSlot::Missing)
            return false;
    return true;
}

// ---- CIngredientSlotView

void CIngredientSlotView::SetObject(qe::CSceneObject* object)
{
    m_Picture.SetFromSceneObject(object);
    const mw::core::CPointF size = m_Picture.GetSize();
    m_Rect.GetLogical().width = size.x;
    m_Rect.GetLogical().height = size.y;
    m_Rect.SetSizeKnown();
    Place();
}

void CIngredientSlotView::SetScreen(int32_t width, int32_t height, float scale)
{
    m_Picture.Resize(width, height, scale);
    m_Rect.SetScreen(width, height, scale);
    Place();
}

void CIngredientSlotView::SetPosition(mw::core::CPointF point)
{
    m_Rect.SetPosition(point);
    m_Rect.SetPositionKnown();
    Place();
}

void CIngredientSlotView::Place()
{
    // Runs after every change of size, position or screen, as these may come in any order. Until
    // the rectangle is ready the picture is not moved.
    m_Rect.Recompute();
    if (m_Rect.IsReady())
        m_Picture.SetScreenPosition(m_Rect.GetDrawn().centre);
}

bool CIngredientSlotView::HitTest(mw::core::CPointF screen) const
{
    return IsPlaced() && m_Rect.GetDrawn().Contains(screen.x, screen.y);
}

// ---- CProgressInventory

CProgressInventory::CProgressInventory()
{
    // The bar's rectangle serves as the mouse area; the background clip has a placement of its
    // own.
    m_BarRect.SetRelativePosition({0.0f, 450.0f});
    m_BarRect.SetPositionKnown();
    m_BarRect.GetLogical().width = 880.0f;
    m_BarRect.GetLogical().height = 160.0f;
    m_BarRect.SetSizeKnown();
    m_Background.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    m_Background.Load(mw::core::CFixedString88("gui_inventory_progress"));
    m_Background.GetRect()->SetRelativePosition({-21.0f, -1.0f});
    m_Background.GetRect()->SetPositionKnown();
    m_Background.Restart();
    // Uses the members' initial screen values, so that everything is laid out before the first
    // real Resize.
    Resize(m_ScreenWidth, m_ScreenHeight, m_Scale);
}

CProgressInventory::~CProgressInventory() = default;

void CProgressInventory::Init(CProgressSystem* system, CProgressWindow* window, CInventory* inventory,
                              CItemInHand* hand, CTextLine* textLine)
{
    // The methods test these pointers before use, so a null one only switches off what depends on
    // it.
    m_System = system;
    m_Window = window;
    m_Inventory = inventory;
    m_Hand = hand;
    m_TextLine = textLine;
}

// Makes one record per recipe, in file order, from the first level through the current one. The
// save format depends on that order.
void CProgressInventory::LoadLevel(const std::vector<const mw::core::CSettingsGroup*>& levels,
                                   const mw::core::CSettingsGroup* current)
{
    m_Records.clear();
    m_Current = 0;
    m_NameSign.Clear();
    // Leaves no records, and so no selection either, since index 0 is not below a count of 0.
    if (!m_Window || !current)
        return;
    const std::string_view currentId = ValueOf(*current, "id");
    size_t savedSlots = 0;
    bool overBudget = false;
    for (const mw::core::CSettingsGroup* level : levels)
    {
        // The first entry that is not a level ends the whole walk; it is not skipped.
        if (!level || CallText(level->GetName()) != "level")
            break;
        for (const auto& element : level->GetChildren())
        {
            if (m_Records.size() >= kMaxRecords)
                break;
            CProgressInventoryRecipe record;
            record.recipeId = NameOf(*element, "id");
            // A brewed recipe still gets a record, but with no slots, so it adds nothing to the
            // save. Without a system every record stays empty in the same way.
            if (m_System && !m_System->IsRecipeBrewed(record.recipeId))
            {
                for (const auto& step : element->GetChildren())
                {
                    const mw::core::CFixedString88 path = NameOf(*step, "ingredient");
                    if (path.IsEmpty())
                        continue;
                    // The bar has five views and the save room for 160 slots in all.
                    if (record.slots.size() >= kSlotViews || savedSlots >= kMaxSavedSlots)
                    {
                        overBudget = true;
                        // Only the surplus ingredient is dropped: the record itself is kept, and
                        // later recipes are still read.
                        continue;
                    }
                    CIngredientSlot slot;
                    // The object is looked up once and kept as a pointer, which the other methods
                    // compare by address. They also test it for null.
                    slot.object = m_System->FindLevelObject(path);
                    slot.path = path;
                    record.slots.push_back(slot);
                    ++savedSlots;
                }
            }
            m_Records.push_back(std::move(record));
        }
        // Stops after the current level has been read, so recipes of later levels have no record
        // yet.
        if (m_Records.size() >= kMaxRecords || ValueOf(*level, "id") == currentId)
            break;
    }
    if (overBudget)
        mw::core::CLog::GetInstance().Print("game", 2,
                                            "the recipe file gives a recipe more than %zu ingredients or all recipes "
                                            "more than %zu: the rest is left out",
                                            kSlotViews, kMaxSavedSlots);
    // An index equal to the record count means that no recipe is selected.
    m_Current = m_Records.size();
}

void CProgressInventory::SaveState(qe::CStateWriter& writer) const
{
    // Writes the bare states with no ids or counts: two recipes with 3 and 2 slots give five
    // integers. LoadState can match them only if LoadLevel has built the same records beforehand,
    // with the same recipes already brewed.
    for (const CProgressInventoryRecipe& record : m_Records)
        for (const CIngredientSlot& slot : record.slots)
            writer.WriteInt(slot.state);
}

bool CProgressInventory::LoadState(qe::CStateReader& reader)
{
    for (CProgressInventoryRecipe& record : m_Records)
    {
        for (CIngredientSlot& slot : record.slots)
        {
            const int32_t state = reader.ReadInt();
            // A number outside the range from Missing to Used is stored as Invalid, so a damaged
            // save cannot bring in an unknown state.
            slot.state = state >= CIngredientSlot::Missing && state <= CIngredientSlot::Used ? state
                                                                                           : CIngredientSlot::Invalid;
        }
    }
    // A failed read is reported only here, after every slot has been given a state, so on false
    // the states are not to be relied on.
    return !reader.Failed();
}

// ---- queries

CProgressInventoryRecipe* CProgressInventory::FindRecord(const mw::core::CFixedString& recipeId)
{
    for (CProgressInventoryRecipe& record : m_Records)
        if (record.recipeId.Equals(recipeId))
            return &record;
    return nullptr;
}

const CProgressInventoryRecipe* CProgressInventory::FindRecord(const mw::core::CFixedString& recipeId) const
{
    // Shares the search with the other overload; casting const away is harmless because the search
    // changes nothing.
    return const_cast<CProgressInventory*>(this)->FindRecord(recipeId);
}

const CProgressInventoryRecipe* CProgressInventory::GetCurrentRecord() const
{
    return m_Current < m_Records.size() ? &m_Records[m_Current] : nullptr;
}

bool CProgressInventory::IsCookable(const mw::core::CFixedString& recipeId) const
{
    const CProgressInventoryRecipe* record = FindRecord(recipeId);
    return record && record->IsComplete();
}

bool CProgressInventory::IsIngredientObject(const qe::CSceneObject& object) const
{
    // An empty recipe id is the answer for an object that is in no slot.
    return !GetRecipeOfObject(object).IsEmpty();
}

mw::core::CFixedString88 CProgressInventory::GetRecipeOfObject(const qe::CSceneObject& object) const
{
    // An object listed by several recipes is credited to the first record that has it.
    for (const CProgressInventoryRecipe& record : m_Records)
        for (const CIngredientSlot& slot : record.slots)
            if (slot.object == &object)
                return record.recipeId;
    return {};
}

int32_t CProgressInventory::GetSlotCount(const mw::core::CFixedString& recipeId) const
{
    const CProgressInventoryRecipe* record = FindRecord(recipeId);
    return record ? int32_t(record->slots.size()) : 0;
}

int32_t CProgressInventory::GetSlotIndex(const mw::core::CFixedString& recipeId,
                                         const mw::core::CFixedString& path) const
{
    if (const CProgressInventoryRecipe* record = FindRecord(recipeId))
        for (size_t i = 0; i < record->slots.size(); ++i)
            if (record->slots[i].path.Equals(path))
                return int32_t(i);
    return -1;
}

// ---- ingredients collected and handed out

void CProgressInventory::MarkTaken(qe::CSceneObject& object)
{
    for (CProgressInventoryRecipe& record : m_Records)
    {
        for (size_t i = 0; i < record.slots.size(); ++i)
        {
            // Only the first slot with this object is marked; the return below ends the search.
            if (record.slots[i].object != &object)
                continue;
            // Taken before the state changes, so that the recipe is reported as cookable only on
            // the step that completes it. With slots Collected and Missing, taking the second
            // turns false into true; taking the first again reports nothing.
            const bool wasComplete = record.IsComplete();
            record.slots[i].state = CIngredientSlot::Collected;
            if (!wasComplete && record.IsComplete() && m_System)
                m_System->SetPendingCookable(true, record.recipeId);
            if (m_System)
                m_System->OnIngredientTaken(record.recipeId, int32_t(i));
            return;
        }
    }
}

void CProgressInventory::RefreshCookable()
{
    if (!m_Inventory || !m_System)
        return;
    // The items are gathered first and removed in one go, because removing them inside the loop
    // would shift the indexes it is walking.
    std::vector<qe::CSceneObject*> unlocked;
    const CInventoryInterface& items = *m_Inventory;
    for (uint32_t i = 0; i < items.GetItemCount(); ++i)
    {
        qe::CSceneObject* item = items.GetItem(int32_t(i));
        if (item && IsIngredientObject(*item) && m_System->TakeIngredient(*item))
            unlocked.push_back(item);
    }
    if (!unlocked.empty())
        m_Inventory->RemoveItems(std::move(unlocked));
}

void CProgressInventory::ExtractGroup(const mw::core::CFixedString& recipeId)
{
    CMemberCalls::Record("Ingredients.ExtractGroup", CallText(recipeId));
    const CProgressInventoryRecipe* record = FindRecord(recipeId);
    if (!record || !m_Inventory)
        return;
    std::vector<qe::CSceneObject*> held;
    // Objects no longer in the inventory, or never put there, are passed over, so the removal list
    // holds only what is really there.
    for (const CIngredientSlot& slot : record->slots)
        if (slot.object && m_Inventory->Contains(slot.object))
            held.push_back(slot.object);
    if (!held.empty())
        m_Inventory->RemoveItems(std::move(held));
}

qe::CSceneObject* CProgressInventory::FindInventoryItem(const mw::core::CFixedString& recipeId) const
{
    const CProgressInventoryRecipe* record = FindRecord(recipeId);
    if (!record || !m_Inventory)
        return nullptr;
    const CInventoryInterface& items = *m_Inventory;
    // The inventory's order decides which ingredient is returned when several are there, not the
    // order of the slots.
    for (uint32_t i = 0; i < items.GetItemCount(); ++i)
    {
        qe::CSceneObject* item = items.GetItem(int32_t(i));
        for (const CIngredientSlot& slot : record->slots)
            if (item && slot.object == item)
                return item;
    }
    return nullptr;
}

// ---- the brewing window

bool CProgressInventory::IsSelectedBrewed() const
{
    // Asks for the recipe selected in the system's own list, which is kept apart from m_Current.
    const CRecipe* selected = m_System ? const_cast<CProgressSystem*>(m_System)->GetRecipes().GetSelectedRecipe()
                                       : nullptr;
    return selected && selected->GetState() == CRecipe::Brewed;
}

void CProgressInventory::SelectRecipe(const mw::core::CFixedString& recipeId)
{
    // Stays at "none" when the id matches no record.
    m_Current = m_Records.size();
    for (size_t i = 0; i < m_Records.size(); ++i)
        if (m_Records[i].recipeId.Equals(recipeId))
            m_Current = i;
    // All views are emptied first, or a recipe with fewer ingredients would keep pictures of the
    // previous one.
    for (CIngredientSlotView& view : m_Views)
        view.SetObject(nullptr);
    // For a brewed recipe the views stay empty.
    if (const CProgressInventoryRecipe* record = GetCurrentRecord();
        record && !(m_System && m_System->IsRecipeBrewed(record->recipeId)))
        for (size_t i = 0; i < record->slots.size() && i < kSlotViews; ++i)
            m_Views[i].SetObject(record->slots[i].object);
    // The new objects may differ in size, so the views are placed again.
    Relayout();
}

void CProgressInventory::ResetSelection()
{
    // The views keep their objects, but without a current record Render does not draw them.
    m_Current = m_Records.size();
    m_NameSign.Clear();
}

void CProgressInventory::Resize(int32_t width, int32_t height, float scale)
{
    // Stored because Relayout also runs when a recipe is selected, with no new screen size at
    // hand.
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    for (CIngredientSlotView& view : m_Views)
        view.SetScreen(width, height, scale);
    m_NameSign.Resize(scale);
    Relayout();
}

void CProgressInventory::Relayout()
{
    m_BarRect.SetScreen(m_ScreenWidth, m_ScreenHeight, m_Scale);
    m_Background.SetScreen(m_ScreenWidth, m_ScreenHeight, m_Scale);
    PlaceViews();
    LogSlots();
}

void CProgressInventory::LogSlots() const
{
    const CProgressInventoryRecipe* record = GetCurrentRecord();
    if (!record)
        return;
    for (size_t i = 0; i < record->slots.size() && i < kSlotViews; ++i)
        if (m_Views[i].IsPlaced())
            LogHudBox((std::string("ingredient slot ") + record->slots[i].path.c_str()).c_str(), m_Views[i].GetDrawn());
}

void CProgressInventory::PlaceViews()
{
    for (size_t i = 0; i < kSlotViews; ++i)
        m_Views[i].SetPosition(kFirstSlot + kSlotStep * float(i));
}

void CProgressInventory::Render(mw::graphics::CRenderer& renderer)
{
    m_Background.Render(renderer);
    // The background is already drawn by now, so the bar stays visible with no recipe selected or
    // with a brewed one.
    const CProgressInventoryRecipe* record = GetCurrentRecord();
    if (!record || IsSelectedBrewed())
        return;
    const qe::CSceneObject* held = HeldObject();
    for (size_t i = 0; i < record->slots.size() && i < kSlotViews; ++i)
    {
        const CIngredientSlot& slot = record->slots[i];
        if (!slot.object)
            continue;
        // Dims what is missing, used up or at present in the hand; a held ingredient is still
        // Collected, hence the separate test.
        if (slot.state != CIngredientSlot::Collected || slot.object == held)
        {
            renderer.PushColor();
            // Starts from the current colour and replaces only its alpha, so a tint set by the
            // caller is kept. The push and pop confine the change to this picture.
            mw::graphics::CColor color = renderer.GetColor();
            color.a = kDimmedAlpha;
            renderer.SetColor(color);
            m_Views[i].Render(renderer);
            renderer.PopColor();
        }
        else
        {
            m_Views[i].Render(renderer);
        }
    }
    // Drawn last so that the name lies over the pictures.
    m_NameSign.Render(renderer);
}

void CProgressInventory::Update(uint32_t elapsedMs)
{
    const CProgressInventoryRecipe* record = GetCurrentRecord();
    if (!record)
        return;
    m_Background.Update(elapsedMs);
    // Ingredients not collected, or used up, stand still.
    for (size_t i = 0; i < record->slots.size() && i < kSlotViews; ++i)
        if (record->slots[i].state == CIngredientSlot::Collected)
            m_Views[i].Update(elapsedMs);
}

bool CProgressInventory::OnMouseMove(mw::core::CPointF point)
{
    if (const CProgressInventoryRecipe* record = GetCurrentRecord())
    {
        for (size_t i = 0; i < record->slots.size() && i < kSlotViews; ++i)
        {
            const CIngredientSlot& slot = record->slots[i];
            if (!slot.object || !m_Views[i].HitTest(point))
                continue;
            // Over the picture of the held ingredient the sign is left as it was.
            if (slot.object != HeldObject())
            {
                m_NameSign.SetItem(*slot.object);
                m_NameSign.SetPosition(int32_t(point.x), int32_t(point.y));
            }
            if (slot.state == CIngredientSlot::Collected)
                mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kHand);
            return true;
        }
    }
    m_NameSign.Clear();
    // Between the pictures the bar still answers true, though no name is shown.
    return m_BarRect.GetDrawn().Contains(point.x, point.y);
}

bool CProgressInventory::OnMouseClick(mw::core::CPointF point)
{
    const CProgressInventoryRecipe* record = GetCurrentRecord();
    if (record && !IsSelectedBrewed())
    {
        for (size_t i = 0; i < record->slots.size() && i < kSlotViews; ++i)
        {
            const CIngredientSlot& slot = record->slots[i];
            if (!slot.object || !m_Views[i].HitTest(point))
                continue;
            // Concerns the whole recipe: even a collected ingredient cannot be picked up while
            // another is missing.
            if (!record->IsComplete())
            {
                if (m_TextLine)
                    m_TextLine->SetText(kIngredientsMissingString);
                return true;
            }
            CGameEvent event(kEventIngredientTaken);
            event.SetTargetName(slot.object->GetId());
            // Asked before anything is dropped, so a blocked click leaves the hand as it was.
            if (CEventDispatcher::GetInstance().IsTutorialBlocking(event))
                return true;
            // Comes before the state test, so clicking a used ingredient also puts down what is
            // held. Such a click then goes on to the bar test below, while a collected ingredient
            // is taken and ends the search.
            DropHeldItem();
            if (slot.state == CIngredientSlot::Collected && m_Hand)
            {
                m_Hand->Take(*slot.object);
                LogHudLine("ingredient in hand %s", slot.path.c_str());
                return true;
            }
        }
    }
    if (m_BarRect.GetDrawn().Contains(point.x, point.y))
    {
        DropHeldItem();
        return true;
    }
    return false;
}

// ---- the hand

qe::CSceneObject* CProgressInventory::HeldObject() const
{
    // Null when there is no hand or it is empty, so callers can compare the result with a slot's
    // object directly.
    return m_Hand && m_Hand->IsHolding() ? m_Hand->GetObject() : nullptr;
}

void CProgressInventory::UseHeldIngredient()
{
    if (!m_Hand || !m_Hand->IsHolding())
        return;
    // The slot is marked before the drop, while the hand can still name its object. An item that
    // is not in the current recipe changes no slot but is dropped all the same.
    if (m_Current < m_Records.size())
    {
        const qe::CSceneObject* held = m_Hand->GetObject();
        for (CIngredientSlot& slot : m_Records[m_Current].slots)
        {
            if (held && slot.object == held)
            {
                slot.state = CIngredientSlot::Used;
                break;
            }
        }
    }
    m_Hand->Drop();
}

void CProgressInventory::DropHeldItem()
{
    // The slot's state is left alone, so a dropped ingredient stays Collected and can be picked up
    // again.
    if (m_Hand && m_Hand->IsHolding())
        m_Hand->Drop();
}

mw::core::CFixedString88 CProgressInventory::GetHeldItemName() const
{
    return m_Hand && m_Hand->IsHolding() ? m_Hand->GetItemName() : mw::core::CFixedString88();
}

bool CProgressInventory::IsHoldingItem() const
{
    return m_Hand && m_Hand->IsHolding();
}

bool CProgressInventory::TakeIntoHand(const mw::core::CFixedString& path)
{
    if (m_Current >= m_Records.size() || !m_Hand)
        return false;
    for (const CIngredientSlot& slot : m_Records[m_Current].slots)
    {
        // Compares the object's own path, where GetSlotIndex compares the one read from the recipe
        // file. Unlike a click, this neither needs a complete recipe nor asks the tutorial.
        if (slot.object && slot.object->GetPath().Equals(path))
        {
            if (slot.state != CIngredientSlot::Collected)
                return false;
            m_Hand->Take(*slot.object);
            return true;
        }
    }
    return false;
}

// ---- the inventory interface

uint32_t CProgressInventory::GetItemCount() const
{
    const CProgressInventoryRecipe* record = GetCurrentRecord();
    // Counts every slot whatever its state, so callers must expect null from GetItem. For slots
    // Collected, Missing and Used the count is 3, and items 1 and 2 are null.
    return record ? uint32_t(record->slots.size()) : 0;
}

qe::CSceneObject* CProgressInventory::GetItem(int32_t index) const
{
    const CProgressInventoryRecipe* record = GetCurrentRecord();
    if (!record || index < 0 || size_t(index) >= record->slots.size() || size_t(index) >= kSlotViews)
        return nullptr;
    const CIngredientSlot& slot = record->slots[size_t(index)];
    return slot.state == CIngredientSlot::Collected ? slot.object : nullptr;
}

mw::core::CPointF CProgressInventory::GetCellPosition(int32_t index) const
{
    // The index is checked against the views, not the record's slots, so a cell without an
    // ingredient still has a position.
    if (!GetCurrentRecord() || index < 0 || size_t(index) >= kSlotViews)
        return {0.0f, 0.0f};
    return m_Views[size_t(index)].GetScreenPosition();
}

} // namespace game
