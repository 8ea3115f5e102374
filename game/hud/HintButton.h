#pragma once

namespace game
{

class CInventoryInterface;
class CSceneViewManager;

// The HUD's hint button.
class CHintButton
{
public:
    virtual ~CHintButton() = default;

    // Ends the hint shown now; immediate skips the fade.
    virtual void EndHintDisplay(bool immediate) { (void)immediate; }
    // Forgets a hint that waits for its scene to open.
    virtual void CancelPendingHint() {}
    // Where hints are searched: the scene views and an item strip (not owned).
    virtual void SetSceneAndInventory(CSceneViewManager* views, CInventoryInterface* inventory)
    {
        m_Views = views;
        m_Inventory = inventory;
    }
    CInventoryInterface* GetInventory() const { return m_Inventory; }

private:
    CSceneViewManager* m_Views = nullptr;
    CInventoryInterface* m_Inventory = nullptr;
};

} // namespace game
