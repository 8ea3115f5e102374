#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/SelfScalingTexture.h"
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
class CImageObject;
class CSceneObject;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CProgressSystem;

// One recipe in the book: its bookmark tab (five looks), its clickable tab
// area and its page, a group of picture pairs "big_N" / "small_N" that
// appear as the recipe's steps are done and its ingredients collected.
struct CProgressNotepadEntry
{
    enum ETab : int32_t
    {
        TabLocked = 0,
        TabUnlocked = 1,
        TabSelected = 2,
        TabOvered = 3,
        TabBrewed = 4,
    };

    // The look the tab shows for the entry's state.
    ETab GetTab() const;

    // One pair per index, of equal length; objects of the book scene.
    std::vector<qe::CImageObject*> big;
    std::vector<qe::CImageObject*> small;
    // Per pair: the picture was shown once (saved).
    std::vector<bool> bigShown;
    std::vector<bool> smallShown;
    bool unlocked = false;
    bool selected = false;
    bool overed = false;
    bool brewed = false;
    mw::core::CFixedString88 recipeId;
    // Not owned.
    qe::CSceneObject* area = nullptr;
    // Hidden while the entry is not selected.
    qe::CSceneObject* page = nullptr;
    // By ETab.
    std::array<CSelfScalingTexture, 5> tabs;
};

// The recipe book of the brewing room (block "progress_notepad"), a
// miniscene of the Progress quest: a bookmark tab and a page of pictures per
// recipe. Clicking an unlocked tab selects that recipe for brewing; the
// close bookmark closes the book. The book draws only its tabs, the close
// bookmark and a patch; the pages and pictures are scene objects it shows
// and hides. The brewing minigames manager registers it and drives it.
class CProgressNotepad : public qe::CMinigameBase
{
public:
    static constexpr const char* kBookSceneId = "ms_witches_house_fireplace_book_of_potion";

    CProgressNotepad();
    ~CProgressNotepad() override;

    // The block's "hint_clip_full_id" values: the clip the hint shows.
    void Init() override;
    // The hinted entry's tab area while the hint is shown; the item is not looked at.
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString& item) override;
    void Skip() override {}

    // Not owned.
    virtual void SetOwner(CProgressSystem* system) { m_System = system; }
    // An entry per valid recipe element of the levels (all of them, later ones too).
    virtual void LoadLevel(const std::vector<const mw::core::CSettingsGroup*>& levels);
    virtual void SelectEntry(const mw::core::CFixedString& recipeId);
    virtual void UnlockEntry(const mw::core::CFixedString& recipeId);
    // The selected entry becomes brewed and none is selected.
    virtual void MarkSelectedBrewed();
    // Only with a hint clip: the clip shows and the recipe's page is shown.
    virtual void ShowHint(const mw::core::CFixedString& recipeId);
    virtual void HideHint();
    // The big picture of the ingredient slot's index: a step with it is done.
    virtual void ShowStepPicture(const mw::core::CFixedString& recipeId, int32_t index);
    // The small picture of the ingredient slot's index: it was collected.
    virtual void ShowIngredientPicture(const mw::core::CFixedString& recipeId, int32_t index);
    // The book's scene is the top view's.
    virtual bool IsOnTopScene() const;
    virtual void Render(mw::graphics::CRenderer& renderer);
    virtual void Resize(int32_t width, int32_t height, float scale);
    // Points already mapped into the book's scene; true when taken.
    virtual bool OnMouseClick(mw::core::CPointF scenePoint);
    virtual bool OnMouseMove(mw::core::CPointF scenePoint);
    // Entry count, then per entry brewed, n and n pairs (big, small) of flags.
    virtual void SaveState(qe::CStateWriter& writer);
    // False for another entry count or another pair count than the book has.
    virtual bool LoadState(qe::CStateReader& reader);
    // Bytes SaveState writes.
    virtual int32_t GetSaveSize() const;

    // Shows the entry's pictures that were shown once (all for a brewed
    // entry) and hides every other entry's; null hides all.
    void ShowPage(CProgressNotepadEntry* entry);

    const std::vector<std::unique_ptr<CProgressNotepadEntry>>& GetEntries() const { return m_Entries; }
    // The entry of the recipe, or null.
    CProgressNotepadEntry* FindEntry(const mw::core::CFixedString& recipeId) const;
    // The entry count when none.
    size_t GetSelectedIndex() const { return m_Selected; }
    size_t GetHintedIndex() const { return m_Hinted; }
    bool IsHintShown() const { return m_HintShown; }
    qe::CSceneObject* GetHintClip() const { return m_HintClip; }
    bool IsBookmarkHovered() const { return m_BookmarkHovered; }
    const CSelfScalingTexture& GetBookmark(bool pressed) const { return m_Bookmark[pressed ? 1 : 0]; }

protected:
    // Not owned.
    CProgressSystem* m_System = nullptr;

private:
    // The entry of the recipe element, or null when its area, tab or page is missing.
    std::unique_ptr<CProgressNotepadEntry> MakeEntry(const mw::core::CSettingsGroup& recipe) const;
    // An object of the book scene by the attribute's value.
    qe::CSceneObject* FindBookObject(const mw::core::CSettingsGroup& recipe, const char* attribute) const;
    size_t IndexOf(const CProgressNotepadEntry* entry) const;
    // The big or small picture of the pair index, shown for good.
    void ShowPicture(const mw::core::CFixedString& recipeId, int32_t index, bool big);
    void PlaceTextures();

    std::vector<std::unique_ptr<CProgressNotepadEntry>> m_Entries;
    size_t m_Selected = 0;
    size_t m_Hinted = 0;
    bool m_HintShown = false;
    // A scene object of the Progress quest; not owned.
    qe::CSceneObject* m_HintClip = nullptr;
    // Normal, pressed; in the book scene's coordinates.
    std::array<CSelfScalingTexture, 2> m_Bookmark;
    CSelfScalingTexture m_Patch;
    bool m_BookmarkHovered = false;
    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
};

} // namespace game
