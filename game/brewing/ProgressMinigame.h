#pragma once

// The brewing stations of the fireplace room: a recipe step names a station
// by its unique id, the player brings the step's ingredient (or just clicks
// the station) and performs its actions, and the station reports the step
// done to the brewing minigames manager. A station never completes its
// script block: its results go to the recipes.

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

namespace mw::misc::anim
{
class CClip;
}

namespace qe
{
class CClipObject;
class CScene;
class CSceneObject;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CProgressInventory;
class CProgressMinigamesManager;
class CTextLine;

// The brewing scene every station's paths default to.
inline constexpr const char* kProgressBrewingScene = "ms_witches_house_fireplace";

// Milliseconds of the clip's play-once objects: the longest of them; looping
// objects do not count, and a clip without play-once objects lasts 0.
int32_t GetClipDuration(const mw::misc::anim::CClip& clip);

// One recipe step of a station as the skip autoplay works on it: the
// ingredient it needs and whether it is being performed.
class CProgressMethod
{
public:
    virtual ~CProgressMethod() = default;
    // The "scene/object" path of the item the step needs; empty for none.
    virtual const mw::core::CFixedString88& GetIngredient() const = 0;
    virtual bool IsInProgress() const = 0;
};

// The base of the brewing stations. The manager registers it (SetManager,
// SetOwner), the quest engine initialises it (Init reads the block's
// "minigame_unique_id" and "hint_clip_full_id" values, then the kind's
// ReadBlockKeys), and the manager drives it from then on.
class CProgressMinigame : public qe::CMinigameBase
{
public:
    CProgressMinigame() = default;
    ~CProgressMinigame() override;

    // Virtual operations, in the order of their slots.
    void Init() override;
    // The hint object while active and CanGiveHint holds for the item; else null.
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    // Finishes the current step as if performed: CompleteMethod.
    void Skip() override;
    // Every brewing station answers null.
    virtual const void* QueryHintState() const { return nullptr; }
    // A child element of a loaded recipe whose "method" is this unique id.
    virtual void AddRecipeMethod(const mw::core::CFixedString& recipeId, const mw::core::CSettingsGroup& method) = 0;
    // Reads back what SaveState wrote; false fails the brewing section's load.
    virtual bool LoadState(qe::CStateReader& reader) = 0;
    virtual void SaveState(qe::CStateWriter& writer) = 0;
    // Bytes SaveState writes; 0 for a station that saves nothing.
    virtual int32_t GetSaveSize() const = 0;
    // An upper bound of GetSaveSize.
    virtual int32_t GetMaxSaveSize() const = 0;
    virtual void SelectRecipe(const mw::core::CFixedString& recipeId) = 0;
    virtual void DeselectRecipe() = 0;
    // Something for the hint to point at.
    virtual bool WantsHint() const = 0;
    // With a manager: the block's scene is the top view's scene.
    virtual bool IsOnCurrentScene() const;
    virtual void Render(mw::graphics::CRenderer& renderer) = 0;
    virtual void Update(uint32_t elapsedMs) = 0;
    // Screen size and scale = screen height / 1080.
    virtual void Resize(int32_t width, int32_t height, float scale) = 0;
    // Virtual-screen points, as the game window passes them; true when taken.
    virtual bool OnMouseClick(mw::core::CPointF point) = 0;
    virtual bool OnMouseUp(mw::core::CPointF point) = 0;
    // True over an active part; sets the cursor.
    virtual bool OnMouseMove(mw::core::CPointF point) = 0;
    // An animation the player must wait for plays.
    virtual bool IsRunning() const = 0;
    // A finishing animation plays: clicks are held back for every station.
    virtual bool IsBusy() const { return false; }
    virtual void OnSceneOpened(qe::CScene& scene) { (void)scene; }
    virtual void OnSceneClosed(qe::CScene& scene) { (void)scene; }
    // An ingredient (its "scene/object" path) was brought; true when a step began.
    virtual bool UseIngredient(const mw::core::CFixedString& item)
    {
        (void)item;
        return false;
    }
    // The skip autoplay performs the current action.
    virtual void AutoPerformAction() = 0;
    // The step the autoplay works on (cooking stations only).
    virtual CProgressMethod* GetCurrentMethod() { return nullptr; }
    // Nothing left to do for the selected recipe.
    virtual bool IsAllDone() const = 0;
    // Forgets every loaded recipe step (before a level's recipes load).
    virtual void ClearRecipes() {}
    // The kind's own block keys, at the end of Init.
    virtual void ReadBlockKeys() = 0;
    // The ingredient bar and the HUD's description line (not owned).
    virtual void SetOwner(CProgressInventory* ingredientBar, CTextLine* textLine) = 0;
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // Reports the current step finished to the manager.
    virtual void CompleteMethod() = 0;
    // Whether a hint for the held item should point here.
    virtual bool CanGiveHint(const mw::core::CFixedString& item) const = 0;

    // Made the station of the selected recipe's current step: its hint clips
    // show and play from their start, then OnActivated.
    void Activate();
    // Its hint clips hide, then OnDeactivated.
    void Deactivate();
    bool IsActive() const { return m_Active; }
    mw::core::CFixedString88 GetUniqueId() const { return m_UniqueId; }
    // Always 0: no station has a description of its own.
    int32_t GetDescriptionId() const { return m_DescriptionId; }
    const std::vector<qe::CClipObject*>& GetHintClips() const { return m_HintClips; }

    // Set by the manager when it registers the station (not owned).
    void SetManager(CProgressMinigamesManager* manager) { m_Manager = manager; }
    CProgressMinigamesManager* GetManager() const { return m_Manager; }

protected:
    // Not owned; null until registered.
    CProgressMinigamesManager* m_Manager = nullptr;
    // The object a hint points at (a kind's click area); not owned, may stay null.
    qe::CSceneObject* m_HintObject = nullptr;
    int32_t m_DescriptionId = 0;
    bool m_Active = false;
    // Clip objects of the Progress quest, shown and played only while active.
    std::vector<qe::CClipObject*> m_HintClips;
    // The name recipe steps use for this station ("method").
    mw::core::CFixedString88 m_UniqueId;
};

} // namespace game
