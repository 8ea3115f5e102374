/*
 * Draws and drives the pages of a recipe book: LoadLevel builds one entry per recipe from objects
 * of the book scene, and that entry list is the base for selection, hints, mouse input and saving.
 * m_Selected and m_Hinted are indexes into the list, where an index equal to its size means none.
 * Changes of selection, hint or saved flags end in ShowPage, which sets the visibility of the
 * pictures from the flags held in the entries. A level has to be loaded before a saved state,
 * because the state is matched to the entries by position and count.
 */
#include "game/brewing/ProgressNotepad.h"

#include <cstdio>
#include <string_view>

#include "core/SettingsGroup.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/DrawingHelpers.h"
#include "game/minigames/MinigameKit.h"
#include "gui/CursorManager.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{
namespace
{

// The order has to match the values of ETab, since Render uses the result of GetTab as an index
// into textures filled in this order.
constexpr const char* kTabChildren[5] = {"locked", "unlocked", "selected", "overed", "brewed"};
constexpr const char* kBookmarkNames[2] = {"screens_notepad_bookmark05_normal", "screens_notepad_bookmark05_press"};
constexpr mw::core::CPointF kBookmarkPoint{1380.0f, 245.5f};
constexpr mw::core::CPointF kPatchPoint{1307.5f, 225.5f};
constexpr const char* kBrewingScenePrefix = "ms_witches_house_fireplace/";
constexpr int32_t kPointerCursor = 100;
constexpr int32_t kHandCursor = 101;

// A texture in the book scene's coordinates.
void PlaceInScene(CSelfScalingTexture& texture, qe::CScene* scene, const char* name, mw::core::CPointF point)
{
    // The rectangle is tied to the scene first, so that the position set last is read in scene
    // coordinates and not in screen ones.
    texture.CreateRect(CSelfScalingRenderObject::PlacementScene, scene);
    texture.Load(HashedHudName(name));
    texture.SetPosition(point);
}

} // namespace

// Picks one tab picture by priority, as several flags can be set at once. A brewed recipe that is
// selected again shows the selected tab, and it returns to the brewed one when the selection moves
// on.
CProgressNotepadEntry::ETab CProgressNotepadEntry::GetTab() const
{
    if (overed)
        return TabOvered;
    if (selected)
        return TabSelected;
    if (brewed)
        return TabBrewed;
    return unlocked ? TabUnlocked : TabLocked;
}

CProgressNotepad::CProgressNotepad() = default;
CProgressNotepad::~CProgressNotepad() = default;

// Looks up the hint clip named by the block's arguments. It needs the owner to be set beforehand,
// since the lookup goes through it; without a clip, ShowHint does nothing.
void CProgressNotepad::Init()
{
    if (!m_System)
        return;
    const qe::scripts::CArgumentList arguments = GetArgumentList();
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
    {
        if (std::string_view(qe::scripts::CharsOf(arguments.GetKey(i))) != "hint_clip_full_id")
            continue;
        // A bare name is taken as an object of the fireplace miniscene, so "clip" becomes
        // "ms_witches_house_fireplace/clip", while "other/clip" is used as it stands.
        const char* value = arguments.GetText(i);
        mw::core::CFixedString88 path;
        if (std::string_view(value).find('/') == std::string_view::npos)
            path.Assign(kBrewingScenePrefix);
        // A path cut at the capacity names nothing: it is not looked up.
        if (path.AppendText(value) != 0)
            continue;
        // A failed lookup leaves an earlier result in place, so with several such arguments the
        // last one found counts.
        if (qe::CSceneObject* object = m_System->FindProgressObject(path))
            m_HintClip = object;
    }
}

qe::CSceneObject* CProgressNotepad::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    // The bound check covers a hint for a recipe that has no entry: the hint is on, but m_Hinted
    // equals the entry count and there is no area to point at.
    return m_HintShown && m_Hinted < m_Entries.size() ? m_Entries[m_Hinted]->area : nullptr;
}

// Resolves an object of the book scene from the name held in a recipe attribute. A missing name
// and a path that does not fit both give null. It uses m_System unchecked, so callers have to make
// sure of it, as LoadLevel does.
qe::CSceneObject* CProgressNotepad::FindBookObject(const mw::core::CSettingsGroup& recipe, const char* attribute) const
{
    const std::string& value = recipe.GetValue(mw::core::CFixedString88(attribute));
    if (value.empty())
        return nullptr;
    mw::core::CFixedString88 path(kBookSceneId);
    path.AppendText("/");
    if (path.AppendText(value.c_str()) != 0)
        return nullptr;
    return m_System->FindProgressObject(path);
}

// Builds the entry of one recipe, or returns null when its area, tab or page is missing or when
// tab or page is not a group. Such a recipe gets no place in the book, and lookups by its id find
// nothing.
std::unique_ptr<CProgressNotepadEntry> CProgressNotepad::MakeEntry(const mw::core::CSettingsGroup& recipe) const
{
    qe::CSceneObject* area = FindBookObject(recipe, "area_id");
    qe::CSceneObject* tab = FindBookObject(recipe, "tab_id");
    qe::CSceneObject* page = FindBookObject(recipe, "page_id");
    // The kind checks are what make the two static casts to CGroupObject below valid.
    if (!area || !tab || !page || tab->GetKind() != qe::KindGroup || page->GetKind() != qe::KindGroup)
        return nullptr;
    auto entry = std::make_unique<CProgressNotepadEntry>();
    entry->recipeId.Assign(recipe.GetValue(mw::core::CFixedString88("id")).c_str());
    entry->area = area;
    entry->page = page;
    const auto& tabGroup = static_cast<const qe::CGroupObject&>(*tab);
    for (size_t i = 0; i < entry->tabs.size(); ++i)
    {
        // A state without a child object keeps an empty texture at its index, so the other states
        // do not shift.
        CSelfScalingTexture& texture = entry->tabs[i];
        texture.CreateRect(CSelfScalingRenderObject::PlacementScene, tab->GetScene());
        if (qe::CSceneObject* child = tabGroup.FindChild(mw::core::CFixedString88(kTabChildren[i])))
            texture.AssignFromSceneObject(*child);
    }
    const auto& pageGroup = static_cast<const qe::CGroupObject&>(*page);
    // Pairs are numbered from 1 and end at the first number lacking either picture. With big_1,
    // small_1, big_2, small_2 and big_3 the entry gets two pairs. Both lists therefore have equal
    // length, and one index serves the pictures and their flags.
    for (int n = 1;; ++n)
    {
        char big[24];
        char small[24];
        std::snprintf(big, sizeof big, "big_%d", n);
        std::snprintf(small, sizeof small, "small_%d", n);
        qe::CImageObject* bigImage = nullptr;
        qe::CImageObject* smallImage = nullptr;
        if (!pageGroup.TryGetImageObject(mw::core::CFixedString88(big), bigImage) ||
            !pageGroup.TryGetImageObject(mw::core::CFixedString88(small), smallImage))
            break;
        entry->big.push_back(bigImage);
        entry->small.push_back(smallImage);
    }
    entry->bigShown.assign(entry->big.size(), false);
    entry->smallShown.assign(entry->small.size(), false);
    return entry;
}

// Replaces all entries, which also drops their brewed, unlocked and picture flags. The order of
// levels and recipes becomes the order of the entries and so of the saved records.
void CProgressNotepad::LoadLevel(const std::vector<const mw::core::CSettingsGroup*>& levels)
{
    if (!m_System)
        return;
    m_Entries.clear();
    for (const mw::core::CSettingsGroup* level : levels)
    {
        if (!level)
            continue;
        for (const auto& recipe : level->GetChildren())
            if (std::unique_ptr<CProgressNotepadEntry> entry = MakeEntry(*recipe))
            {
                // Pages start hidden; SelectEntry shows the one that is chosen.
                SetShown(entry->page, false);
                m_Entries.push_back(std::move(entry));
            }
    }
    // Set after the list is filled, because "none" is the final entry count and not a fixed
    // number.
    m_Selected = m_Entries.size();
    m_Hinted = m_Entries.size();
    m_HintShown = false;
    PlaceTextures();
}

void CProgressNotepad::PlaceTextures()
{
    for (size_t i = 0; i < m_Bookmark.size(); ++i)
        PlaceInScene(m_Bookmark[i], GetScene(), kBookmarkNames[i], kBookmarkPoint);
    PlaceInScene(m_Patch, GetScene(), "screens_progress_patch", kPatchPoint);
    // The tab textures were just created with the entries and know no screen size yet, so the last
    // one received is applied again.
    Resize(m_ScreenWidth, m_ScreenHeight, m_Scale);
}

CProgressNotepadEntry* CProgressNotepad::FindEntry(const mw::core::CFixedString& recipeId) const
{
    for (const auto& entry : m_Entries)
        if (entry->recipeId.Equals(recipeId))
            return entry.get();
    return nullptr;
}

// A null or foreign pointer gives the entry count, the same value that stands for none.
size_t CProgressNotepad::IndexOf(const CProgressNotepadEntry* entry) const
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].get() == entry)
            return i;
    return m_Entries.size();
}

// An unknown id leaves the current selection untouched.
void CProgressNotepad::SelectEntry(const mw::core::CFixedString& recipeId)
{
    CProgressNotepadEntry* entry = FindEntry(recipeId);
    if (!entry)
        return;
    // The old page is hidden before the new one is shown. In the other order, selecting the
    // current recipe again would leave its page hidden.
    if (m_Selected < m_Entries.size())
    {
        m_Entries[m_Selected]->selected = false;
        SetShown(m_Entries[m_Selected]->page, false);
    }
    m_Selected = IndexOf(entry);
    entry->selected = true;
    SetShown(entry->page, true);
    ShowPage(entry);
}

void CProgressNotepad::UnlockEntry(const mw::core::CFixedString& recipeId)
{
    if (CProgressNotepadEntry* entry = FindEntry(recipeId))
        entry->unlocked = true;
}

// Closes the page of the finished recipe and leaves nothing selected. The brewed flag also makes
// ShowPage reveal all its pictures the next time the recipe is opened.
void CProgressNotepad::MarkSelectedBrewed()
{
    if (m_Selected >= m_Entries.size())
        return;
    CProgressNotepadEntry& entry = *m_Entries[m_Selected];
    entry.brewed = true;
    entry.selected = false;
    SetShown(entry.page, false);
    m_Selected = m_Entries.size();
}

void CProgressNotepad::ShowHint(const mw::core::CFixedString& recipeId)
{
    if (!m_HintClip)
        return;
    // With an unknown id the entry is null: the clip still appears, m_Hinted means none, and
    // ShowPage hides the pictures of all recipes.
    CProgressNotepadEntry* entry = FindEntry(recipeId);
    m_HintShown = true;
    m_Hinted = IndexOf(entry);
    SetShown(m_HintClip, true);
    ShowPage(entry);
}

void CProgressNotepad::HideHint()
{
    m_HintShown = false;
    m_Hinted = m_Entries.size();
    SetShown(m_HintClip, false);
}

void CProgressNotepad::ShowStepPicture(const mw::core::CFixedString& recipeId, int32_t index)
{
    ShowPicture(recipeId, index, true);
}

void CProgressNotepad::ShowIngredientPicture(const mw::core::CFixedString& recipeId, int32_t index)
{
    ShowPicture(recipeId, index, false);
}

// Shows one picture and records it, so that later ShowPage calls bring it back and SaveState keeps
// it. Testing the index against the big list is enough for both sizes, since the lists are equally
// long.
void CProgressNotepad::ShowPicture(const mw::core::CFixedString& recipeId, int32_t index, bool big)
{
    CProgressNotepadEntry* entry = FindEntry(recipeId);
    if (!entry || index < 0 || size_t(index) >= entry->big.size())
        return;
    SetShown((big ? entry->big : entry->small)[size_t(index)], true);
    (big ? entry->bigShown : entry->smallShown)[size_t(index)] = true;
}

// Sets each picture of the book anew: those of other recipes are hidden, and those of the given
// one follow their flags, or all appear once it is brewed. Null hides everything. The page groups
// themselves are not touched here.
void CProgressNotepad::ShowPage(CProgressNotepadEntry* shown)
{
    for (const auto& entry : m_Entries)
        for (size_t i = 0; i < entry->big.size(); ++i)
        {
            const bool isShown = entry.get() == shown;
            SetShown(entry->big[i], isShown && (entry->bigShown[i] || entry->brewed));
            SetShown(entry->small[i], isShown && (entry->smallShown[i] || entry->brewed));
        }
}

bool CProgressNotepad::IsOnTopScene() const
{
    // The book's own scene is tested for null first, otherwise no scene and no top view would
    // compare as equal.
    return m_System && GetScene() && GetScene() == m_System->GetTopScene();
}

void CProgressNotepad::Render(mw::graphics::CRenderer& renderer)
{
    m_Bookmark[m_BookmarkHovered ? 1 : 0].Render(renderer);
    m_Patch.Render(renderer);
    for (const auto& entry : m_Entries)
        entry->tabs[size_t(entry->GetTab())].Render(renderer);
}

void CProgressNotepad::Resize(int32_t width, int32_t height, float scale)
{
    // An unusable size is ignored and the last good one stays, which PlaceTextures relies on when
    // it applies the stored values again.
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    for (const auto& entry : m_Entries)
        for (CSelfScalingTexture& tab : entry->tabs)
            tab.SetScreen(width, height, scale);
    for (CSelfScalingTexture& bookmark : m_Bookmark)
        bookmark.SetScreen(width, height, scale);
    m_Patch.SetScreen(width, height, scale);
}

bool CProgressNotepad::OnMouseMove(mw::core::CPointF scenePoint)
{
    const int x = int(scenePoint.x);
    const int y = int(scenePoint.y);
    bool anyOvered = false;
    // The loop runs through all entries even after a hit, so that the hover flag of the tab the
    // pointer has left is cleared. Locked and selected recipes do not react to hovering.
    for (const auto& entry : m_Entries)
    {
        entry->overed = entry->area && entry->area->HitTest(x, y) && entry->unlocked && !entry->selected;
        if (entry->overed)
        {
            mw::gui::CCursorManager::GetInstance().SetCursor(kHandCursor);
            anyOvered = true;
        }
    }
    if (anyOvered)
        return true;
    if (m_Bookmark[0].HitTest(x, y))
    {
        // The sound belongs to entering the bookmark; without this test it would play again with
        // each move over it.
        if (!m_BookmarkHovered)
            PlayHudSound("button_tasks_over");
        m_BookmarkHovered = true;
        mw::gui::CCursorManager::GetInstance().SetCursor(kHandCursor);
        return true;
    }
    m_BookmarkHovered = false;
    return false;
}

bool CProgressNotepad::OnMouseClick(mw::core::CPointF scenePoint)
{
    // Relies on the hover state left by the last OnMouseMove instead of testing the point again.
    if (m_BookmarkHovered)
    {
        PlayHudSound("window_open_close");
        PlayHudSound("notepad_open_close");
        if (m_System)
            m_System->CloseTopMiniscene();
        return true;
    }
    const int x = int(scenePoint.x);
    const int y = int(scenePoint.y);
    CProgressNotepadEntry* hit = nullptr;
    // Where areas overlap, the earliest entry wins.
    for (const auto& entry : m_Entries)
        if (entry->area && entry->area->HitTest(x, y))
        {
            hit = entry.get();
            break;
        }
    if (!hit)
        return false;
    // The click is taken although nothing happens, so a locked or already open recipe does not
    // pass it on to the caller as unused.
    if (!hit->unlocked || hit->selected)
        return true;
    mw::gui::CCursorManager::GetInstance().SetCursor(kPointerCursor);
    PlayHudSound("notepad_scroll");
    if (m_System)
    {
        const mw::core::CFixedString88 recipeId = hit->recipeId;
        m_System->SelectRecipe(recipeId);
        m_System->RequestSave();
    }
    ShowPage(hit);
    return true;
}

// Has to follow the layout of SaveState, with four bytes counted for each bool and int. Two
// recipes of three pairs give 4 + 2 * (8 + 8 * 3) = 68 bytes.
int32_t CProgressNotepad::GetSaveSize() const
{
    int32_t size = 4;
    for (const auto& entry : m_Entries)
        size += 8 + 8 * int32_t(entry->big.size());
    return size;
}

// Records carry no recipe id and are matched by position. The unlocked and selected flags are not
// part of them.
void CProgressNotepad::SaveState(qe::CStateWriter& writer)
{
    writer.WriteInt(int32_t(m_Entries.size()));
    for (const auto& entry : m_Entries)
    {
        writer.WriteBool(entry->brewed);
        writer.WriteInt(int32_t(entry->big.size()));
        for (size_t i = 0; i < entry->big.size(); ++i)
        {
            writer.WriteBool(entry->bigShown[i]);
            writer.WriteBool(entry->smallShown[i]);
        }
    }
}

bool CProgressNotepad::LoadState(qe::CStateReader& reader)
{
    const int32_t count = reader.ReadInt();
    // A different entry count means the data belongs to another set of recipes, and it is refused
    // before any entry changes.
    if (reader.Failed() || count != int32_t(m_Entries.size()))
        return false;
    for (const auto& entry : m_Entries)
    {
        const bool brewed = reader.ReadBool();
        // Another pair count belongs to other data: its flags would land on the wrong pictures.
        const int32_t pairs = reader.ReadInt();
        if (reader.Failed() || pairs != int32_t(entry->big.size()))
            return false;
        // Stored only after the pair count has matched, so a refused record leaves its own entry
        // as it was.
        entry->brewed = brewed;
        for (size_t i = 0; i < entry->big.size(); ++i)
        {
            entry->bigShown[i] = reader.ReadBool();
            entry->smallShown[i] = reader.ReadBool();
        }
        if (reader.Failed())
            return false;
    }
    // The flags were replaced without touching the pictures, so the visible page is brought in
    // line with them here.
    ShowPage(m_Selected < m_Entries.size() ? m_Entries[m_Selected].get() : nullptr);
    return true;
}

} // namespace game
