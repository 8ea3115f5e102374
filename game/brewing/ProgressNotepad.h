#pragma once

#include <cstdint>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "qe/MinigameBase.h"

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

class CProgressSystem;

// The recipe book of the brewing room (block "progress_notepad"): a tab and
// a page per recipe. This is the interface the brewing minigames manager
// drives; the book's own behaviour grows behind it.
class CProgressNotepad : public qe::CMinigameBase
{
public:
    void Init() override {}
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override
    {
        (void)item;
        return nullptr;
    }
    void Skip() override {}

    // Not owned.
    virtual void SetOwner(CProgressSystem* system) { m_System = system; }
    // The level elements the system chose (all of them, later ones too).
    virtual void LoadLevel(const std::vector<const mw::core::CSettingsGroup*>& levels) { (void)levels; }
    virtual void SelectEntry(const mw::core::CFixedString& recipeId) { (void)recipeId; }
    virtual void UnlockEntry(const mw::core::CFixedString& recipeId) { (void)recipeId; }
    virtual void MarkSelectedBrewed() {}
    virtual void ShowHint(const mw::core::CFixedString& recipeId) { (void)recipeId; }
    virtual void HideHint() {}
    // The big picture of the ingredient slot's index on the recipe's page.
    virtual void ShowStepPicture(const mw::core::CFixedString& recipeId, int32_t index)
    {
        (void)recipeId;
        (void)index;
    }
    // The book's scene is the top view's.
    virtual bool IsOnTopScene() const { return false; }
    virtual void Render(mw::graphics::CRenderer& renderer) { (void)renderer; }
    virtual void Resize(int32_t width, int32_t height, float scale)
    {
        (void)width;
        (void)height;
        (void)scale;
    }
    // Points already mapped into the book's scene; true when taken.
    virtual bool OnMouseClick(mw::core::CPointF scenePoint)
    {
        (void)scenePoint;
        return false;
    }
    virtual bool OnMouseMove(mw::core::CPointF scenePoint)
    {
        (void)scenePoint;
        return false;
    }
    // Entry count, then per entry brewed, n and n pairs of flags.
    virtual void SaveState(qe::CStateWriter& writer) { (void)writer; }
    virtual bool LoadState(qe::CStateReader& reader)
    {
        (void)reader;
        return true;
    }
    // Bytes SaveState writes.
    virtual int32_t GetSaveSize() const { return 0; }

protected:
    // Not owned.
    CProgressSystem* m_System = nullptr;
};

} // namespace game
