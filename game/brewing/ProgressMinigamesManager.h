#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/brewing/ProgressSkipAutoplay.h"
#include "game/minigames/MinigamesManager.h"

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
class CMinigameBase;
class CScene;
class CSceneObject;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CProgressMinigame;
class CProgressNotepad;
class CProgressSystem;
class CRecipe;
class CSceneViewManager;
class CTextLine;

// The brewing stations and the recipe book of the fireplace room. It takes
// their custom blocks, hands each station its share of the level's recipes,
// keeps the station of the selected recipe's current step active, passes
// frames, drawing and input to the stations of the top scene, answers the
// hint system, and saves the stations and the book in the brewing section.
// Operations that need it "ready" (system, scene views and book set, at
// least one station, none null) do nothing and answer false otherwise.
class CProgressMinigamesManager : public CMinigamesManagerHintInterface
{
public:
    // The brewing part of the saved game is budgeted this much, whatever the stations hold.
    static constexpr int32_t kMaxSaveSize = 980;
    static constexpr int kBlockTypeCount = 9;

    CProgressMinigamesManager();
    ~CProgressMinigamesManager() override;
    CProgressMinigamesManager(const CProgressMinigamesManager&) = delete;
    CProgressMinigamesManager& operator=(const CProgressMinigamesManager&) = delete;

    // --- called by the brewing system
    // None owned. With a system the autoplay is bound too.
    void Init(CProgressSystem* system, CSceneViewManager* views, CTextLine* textLine);
    // One of "progress_notepad" and the eight "progress_minigame_*" types.
    static bool IsProgressBlockType(const mw::core::CFixedString& type);
    // Takes the custom block (owned from now on): the book for
    // "progress_notepad", else a station. An earlier object of the same
    // script block is dropped first. An object of neither kind is only kept
    // (its block still refers to it) and takes part in nothing.
    void AddBlock(const mw::core::CFixedString& type, qe::CMinigameBase& block);
    // Drops every station (and every kept object); the book stays.
    void Clear();
    // Stations, the book and the kept objects.
    size_t GetBlockCount() const;
    // The recipe document's level elements the system chose, in file order,
    // and the current one.
    void LoadLevel(const std::vector<const mw::core::CSettingsGroup*>& levels, const mw::core::CSettingsGroup& current);
    void SelectRecipe(const mw::core::CFixedString& recipeId);
    void DeselectRecipe();
    void UnlockRecipe(const mw::core::CFixedString& recipeId);
    void OnRecipeBecameCookable();
    void OnPotionBrewed();
    // The station of the selected recipe's first pending step becomes the
    // active one (or the book points its hint at a cookable recipe).
    void RefreshActiveMinigame();

    void Update(uint32_t elapsedMs);
    void Render(mw::graphics::CRenderer& renderer);
    void Resize(int32_t width, int32_t height, float scale);
    // Virtual-screen points; true when taken.
    bool OnMouseClick(mw::core::CPointF point);
    bool OnMouseMove(mw::core::CPointF point);
    bool OnMouseUp(mw::core::CPointF point);
    void OnSceneOpened(qe::CScene& scene);
    void OnSceneClosed(qe::CScene& scene);

    // Some station of the top scene plays an animation to wait for.
    bool IsMinigameRunning() const;
    // Some station, on any scene, plays its finishing animation.
    bool IsAnyBusy() const;

    // Count, the saving stations' records in registration order, the book.
    void SaveState(qe::CStateWriter& writer);
    bool LoadState(qe::CStateReader& reader);
    int32_t GetMaxSaveSize() const { return kMaxSaveSize; }
    // The bytes SaveState would write now.
    int32_t GetSaveSize() const;

    // --- for the skip button and its autoplay
    // Null unless the selected recipe is cookable; else the first station of
    // the top scene that wants a hint, else the first active one.
    CProgressMinigame* GetSkipTarget() const;
    CProgressMinigame* GetActiveMinigame() const;
    CProgressSkipAutoplay& GetAutoplay() { return m_Autoplay; }
    bool IsAutoplayRunning() const { return m_Autoplay.IsRunning(); }
    // Elapsed time of every station but "cork" is multiplied by it.
    int32_t GetTimeFactor() const { return m_TimeFactor; }
    void SetTimeFactor(int32_t factor) { m_TimeFactor = factor; }

    // --- the hint interface (the scene argument is not consulted)
    bool HasMinigameOnScene(qe::CScene& scene) const override;
    int32_t GetActiveDescription(qe::CScene& scene) const override;

    // --- services for the stations
    // A "scene/object" path in the Progress quest.
    qe::CSceneObject* FindObject(const mw::core::CFixedString& path) const;
    // Through the top view's screen-to-scene transform; (0, 0) without a system or scene views.
    mw::core::CPointF ScreenToScene(mw::core::CPointF point) const;
    qe::CScene* GetTopScene() const;
    void CloseTopMiniscene();
    bool IsSelectedRecipeCookable() const;
    // The "method" names of the selected recipe's done / pending steps, in step order.
    std::vector<mw::core::CFixedString88> GetDoneMethods() const;
    std::vector<mw::core::CFixedString88> GetPendingMethods() const;
    bool IsRecipeBrewed(const mw::core::CFixedString& recipeId) const;
    void RequestSave();
    void SetSkipButtonVisible(bool visible);
    // UseIngredient of the first station of that unique id; false without one.
    bool UseIngredientIn(const mw::core::CFixedString& uniqueId, const mw::core::CFixedString& item);
    // A station's step has finished; the ingredient is empty for the bellows and the cork.
    void OnMethodCompleted(const mw::core::CFixedString& uniqueId, const mw::core::CFixedString& ingredient);

    CProgressSystem* GetOwner() const { return m_System; }
    CSceneViewManager* GetSceneViews() const { return m_Views; }
    CTextLine* GetTextLine() const { return m_TextLine; }
    const std::vector<std::shared_ptr<CProgressMinigame>>& GetMinigames() const { return m_Minigames; }
    CProgressNotepad* GetNotepad() const { return m_Notepad.get(); }
    bool IsReady() const;
    bool GetCorkFlag() const { return m_CorkFlag; }

private:
    CRecipe* SelectedRecipe() const;
    bool IsAnyRecipeCookable() const;

    // None owned.
    CProgressSystem* m_System = nullptr;
    CSceneViewManager* m_Views = nullptr;
    CTextLine* m_TextLine = nullptr;
    // In registration order.
    std::vector<std::shared_ptr<CProgressMinigame>> m_Minigames;
    // Null until its block arrives.
    std::shared_ptr<CProgressNotepad> m_Notepad;
    // Blocks of a brewing type that are neither station nor book.
    std::vector<std::unique_ptr<qe::CMinigameBase>> m_Others;
    CProgressSkipAutoplay m_Autoplay;
    int32_t m_TimeFactor = 1;
    // Set by the refresh when the cork step comes up; the next update starts the autoplay.
    bool m_CorkFlag = false;
};

} // namespace game
