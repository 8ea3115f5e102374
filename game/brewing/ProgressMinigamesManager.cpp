/*
 * Owns the brewing stations and the notepad and decides which station is active. Init comes first,
 * then AddBlock for the blocks, then LoadLevel, which hands each recipe step to the station whose
 * id it names. RefreshActiveMinigame activates the station of the selected recipe's first pending
 * step; a finished station reports to OnMethodCompleted, which marks the step and refreshes again,
 * so a recipe moves on step by step. Of the stations, only those on the current scene get time,
 * drawing and mouse input. Saving and loading follow one fixed order: a count, the stations, the
 * notepad.
 */
#include "game/brewing/ProgressMinigamesManager.h"

#include <algorithm>
#include <string_view>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/brewing/ProgressMinigame.h"
#include "game/brewing/ProgressNotepad.h"
#include "game/brewing/ProgressSkipButton.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/HintButton.h"
#include "game/hud/Hud.h"
#include "game/hud/TextLine.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/MemberCalls.h"
#include "game/shell/SceneViewManager.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/ScriptRecords.h"

namespace game
{

namespace
{

// A type missing here is not recognised by IsProgressBlockType. The notepad's entry has to match
// kNotepadType, which AddBlock uses to tell it from a station.
constexpr std::string_view kBlockTypes[CProgressMinigamesManager::kBlockTypeCount] = {
    "progress_notepad",       "progress_minigame_cork",    "progress_minigame_melt",
    "progress_minigame_blow", "progress_minigame_crush",   "progress_minigame_cut",
    "progress_minigame_distill", "progress_minigame_grate", "progress_minigame_stir",
};
constexpr std::string_view kNotepadType = "progress_notepad";
// The station that always runs in real time, and the step that starts the autoplay.
constexpr std::string_view kCorkId = "cork";
// "Choose a recipe" (none selected, or a locked one) and "brew it here".
constexpr int32_t kStringChooseRecipe = 819;
constexpr int32_t kStringBrewHere = 818;

} // namespace

CProgressMinigamesManager::CProgressMinigamesManager() = default;
CProgressMinigamesManager::~CProgressMinigamesManager() = default;

// Has to run before AddBlock, which passes the ingredient bar and the text line on to each station
// as it is added. The autoplay is set up only when there is a system.
void CProgressMinigamesManager::Init(CProgressSystem* system, CSceneViewManager* views, CTextLine* textLine)
{
    m_System = system;
    m_Views = views;
    m_TextLine = textLine;
    if (system)
        m_Autoplay.Init(this, system, views);
}

bool CProgressMinigamesManager::IsProgressBlockType(const mw::core::CFixedString& type)
{
    const std::string_view text = CallText(type);
    return std::find(std::begin(kBlockTypes), std::end(kBlockTypes), text) != std::end(kBlockTypes);
}

// Takes ownership of the block, whichever branch it ends in, so the caller must not delete it. A
// new notepad replaces and destroys the old one; a new station replaces the one made for the same
// script block.
void CProgressMinigamesManager::AddBlock(const mw::core::CFixedString& type, qe::CMinigameBase& block)
{
    const qe::scripts::CMinigameBlock* owner = block.GetBlock();
    if (CallText(type) == kNotepadType)
    {
        if (auto* notepad = dynamic_cast<CProgressNotepad*>(&block))
        {
            m_Notepad.reset(notepad);
            m_Notepad->SetOwner(m_System);
            return;
        }
    }
    else if (auto* minigame = dynamic_cast<CProgressMinigame*>(&block))
    {
        if (owner)
        {
            // Without a script block there is nothing to compare, so such a station is added
            // beside the others.
            for (size_t i = 0; i < m_Minigames.size(); ++i)
            {
                if (m_Minigames[i]->GetBlock() != owner)
                    continue;
                // The autoplay refers to the station by pointer, so it has to let go before the
                // erase can destroy it.
                if (m_Autoplay.GetMinigame() == m_Minigames[i].get())
                    m_Autoplay.Abort();
                m_Minigames.erase(m_Minigames.begin() + std::ptrdiff_t(i));
                break;
            }
        }
        // The manager and owner are set before the station joins the list, so code walking
        // m_Minigames meets only connected stations.
        minigame->SetManager(this);
        minigame->SetOwner(m_System ? m_System->GetIngredientBar() : nullptr, m_TextLine);
        m_Minigames.emplace_back(minigame);
        return;
    }
    // Its block still points at it: it is kept, and nothing else is done with it.
    mw::core::CLog::GetInstance().Print("game", 3, "brewing block of type \"%s\" is neither a station nor the book",
                                        qe::scripts::CharsOf(type));
    if (owner)
        std::erase_if(m_Others, [owner](const auto& held) { return held->GetBlock() == owner; });
    m_Others.emplace_back(&block);
}

// The autoplay is stopped before its station goes, and the pending cork flag is dropped so that a
// later Update does not start it for stations added afterwards. The notepad stays.
void CProgressMinigamesManager::Clear()
{
    if (m_Autoplay.GetMinigame())
        m_Autoplay.Abort();
    m_Minigames.clear();
    m_Others.clear();
    m_CorkFlag = false;
}

size_t CProgressMinigamesManager::GetBlockCount() const
{
    return m_Minigames.size() + (m_Notepad ? 1 : 0) + m_Others.size();
}

// The gate of the calls that use stations and notepad together. Once it holds, m_System, m_Views
// and m_Notepad can be used without further tests, as the methods below do.
bool CProgressMinigamesManager::IsReady() const
{
    if (!m_System || !m_Views || !m_Notepad || m_Minigames.empty())
        return false;
    return std::none_of(m_Minigames.begin(), m_Minigames.end(), [](const auto& m) { return !m; });
}

// A non-null result also proves that m_System is set; OnMethodCompleted relies on this.
CRecipe* CProgressMinigamesManager::SelectedRecipe() const
{
    return m_System ? m_System->GetRecipes().GetSelectedRecipe() : nullptr;
}

// Asks about the whole recipe list, not the selection; an empty id from the system means that none
// can be cooked.
bool CProgressMinigamesManager::IsAnyRecipeCookable() const
{
    return m_System && m_System->GetFirstCookableRecipe().Length() != 0;
}

// Goes through the levels in order up to the current one and gives the stations the steps of all
// their recipes, while recipes of earlier levels are also marked brewed in the notepad. With
// levels 1 to 4 and level 3 current, those of 1 and 2 become brewed, those of 3 only get their
// steps, and 4 is not reached. The order of the list therefore matters.
void CProgressMinigamesManager::LoadLevel(const std::vector<const mw::core::CSettingsGroup*>& levels,
                                          const mw::core::CSettingsGroup& current)
{
    if (!IsReady() || CallText(current.GetName()) != "level")
        return;
    // Stations append the steps they are given, so without this a second load would leave them
    // with duplicates.
    for (const auto& minigame : m_Minigames)
        minigame->ClearRecipes();
    m_Notepad->LoadLevel(levels);

    const mw::core::CFixedString88 idKey("id"), methodKey("method");
    const std::string& currentId = current.GetValue(idKey);
    for (const mw::core::CSettingsGroup* level : levels)
    {
        if (!level)
            continue;
        const bool isCurrent = level->GetValue(idKey) == currentId;
        for (const auto& recipe : level->GetChildren())
        {
            const mw::core::CFixedString88 recipeId = NameOf(recipe->GetValue(idKey));
            if (!isCurrent)
            {
                // MarkSelectedBrewed acts on the notepad's selection, so the entry has to be
                // selected first.
                m_Notepad->UnlockEntry(recipeId);
                m_Notepad->SelectEntry(recipeId);
                m_Notepad->MarkSelectedBrewed();
            }
            for (const auto& step : recipe->GetChildren())
            {
                const std::string& method = step->GetValue(methodKey);
                // The first station with the named id takes the step. A step whose method matches
                // no station is skipped without a message.
                for (const auto& minigame : m_Minigames)
                {
                    if (CallText(minigame->GetUniqueId()) != method)
                        continue;
                    minigame->AddRecipeMethod(recipeId, *step);
                    break;
                }
            }
        }
        if (isCurrent)
            break;
    }
    // Measured only now because the stations' save sizes can depend on the steps just added. The
    // excess is logged and loading goes on.
    if (GetSaveSize() > kMaxSaveSize)
        mw::core::CLog::GetInstance().Print("game", 3,
                                            "brewing stations would save %d bytes, more than their %d: the recipe "
                                            "data holds too many steps",
                                            int(GetSaveSize()), int(kMaxSaveSize));
}

void CProgressMinigamesManager::SelectRecipe(const mw::core::CFixedString& recipeId)
{
    if (!IsReady())
        return;
    // The stations learn the recipe before the refresh, since activation can depend on it: the
    // cork station finds its flask through its own selection.
    for (const auto& minigame : m_Minigames)
        minigame->SelectRecipe(recipeId);
    m_Notepad->SelectEntry(recipeId);
    RefreshActiveMinigame();
}

void CProgressMinigamesManager::DeselectRecipe()
{
    if (!IsReady())
        return;
    // Deselecting comes before the refresh deactivates the stations. The cork station notes its
    // recipe in the first step and uses it in the second to clear the cauldron.
    for (const auto& minigame : m_Minigames)
        minigame->DeselectRecipe();
    RefreshActiveMinigame();
}

void CProgressMinigamesManager::UnlockRecipe(const mw::core::CFixedString& recipeId)
{
    if (IsReady())
        m_Notepad->UnlockEntry(recipeId);
}

void CProgressMinigamesManager::OnRecipeBecameCookable()
{
    if (!m_Notepad)
        return;
    RefreshActiveMinigame();
    SetSkipButtonVisible(true);
}

void CProgressMinigamesManager::OnPotionBrewed()
{
    if (!m_Notepad)
        return;
    m_Notepad->MarkSelectedBrewed();
    SetSkipButtonVisible(false);
}

// Starts from a clean slate, with no station active and no notepad hint, then either activates one
// station or points to a recipe in the notepad. It can be called at any time, and selection
// changes and completed steps both end here.
void CProgressMinigamesManager::RefreshActiveMinigame()
{
    if (!IsReady())
        return;
    for (const auto& minigame : m_Minigames)
        minigame->Deactivate();
    m_Notepad->HideHint();
    CRecipe* recipe = SelectedRecipe();
    if (!recipe)
        return;
    const mw::core::CFixedString88 method = recipe->GetFirstPendingMethod();
    // Neither a step to do nor another recipe to suggest.
    if (method.Length() == 0 && !IsAnyRecipeCookable())
        return;
    // For a recipe that can be cooked and is not yet brewed the search ends here, even if no
    // station matches; the notepad hint is only for a selection that cannot be worked on.
    if (recipe->IsCookable() && recipe->GetState() != CRecipe::Brewed)
    {
        for (const auto& minigame : m_Minigames)
        {
            if (minigame->GetUniqueId() == method)
            {
                minigame->Activate();
                mw::core::CLog::GetInstance().Print("game", 1, "progress station %s active", method.c_str());
                if (CProgressSkipButton* button = m_System->GetSkipButton())
                    button->StartRecharge();
                return;
            }
            if (CallText(method) == kCorkId)
            {
                // Only noted here: the autoplay starts in the next Update, when this refresh is
                // over and the cork station has been activated.
                m_CorkFlag = true;
                SetSkipButtonVisible(false);
            }
        }
        return;
    }
    if (IsAnyRecipeCookable())
        m_Notepad->ShowHint(m_System->GetFirstCookableRecipe());
}

// Called by a station when its step is finished. With no selected recipe the report is dropped.
// Station and ingredient together name the step; a step without an ingredient passes an empty one.
void CProgressMinigamesManager::OnMethodCompleted(const mw::core::CFixedString& uniqueId,
                                                  const mw::core::CFixedString& ingredient)
{
    CRecipe* recipe = SelectedRecipe();
    if (!recipe)
        return;
    const mw::core::CFixedString88 recipeId = recipe->GetId();
    CProgressInventory* bar = m_System->GetIngredientBar();
    // -1 stands for no bar or no slot for this ingredient, and then the notepad shows no picture.
    const int32_t slot = bar ? bar->GetSlotIndex(recipeId, ingredient) : -1;
    if (slot >= 0 && m_Notepad)
        m_Notepad->ShowStepPicture(recipeId, slot);
    // Has to precede the refresh, which asks for the first pending step and would otherwise
    // activate the same station again.
    recipe->MarkStepDone(uniqueId, ingredient);
    mw::core::CLog::GetInstance().Print("game", 1, "progress station %.*s completed", int(uniqueId.Length()),
                                        static_cast<const char*>(uniqueId.RawChars()));
    RequestSave();
    RefreshActiveMinigame();
}

void CProgressMinigamesManager::Update(uint32_t elapsedMs)
{
    if (!IsReady())
        return;
    // The flag is cleared before Start, so one request starts the autoplay once even if starting
    // it leads to another refresh.
    if (m_CorkFlag)
    {
        m_CorkFlag = false;
        m_Autoplay.Start();
    }
    // By index with a held reference: a station's step may add or drop blocks.
    for (size_t i = 0; i < m_Minigames.size(); ++i)
    {
        const std::shared_ptr<CProgressMinigame> minigame = m_Minigames[i];
        if (!minigame->IsOnCurrentScene())
            continue;
        const bool realTime = CallText(minigame->GetUniqueId()) == kCorkId;
        // A factor below 1 counts as 1, so time never stops or runs backwards here. With factor 3
        // a 16 ms frame gives a station 48 ms but the cork station 16.
        minigame->Update(realTime ? elapsedMs : elapsedMs * uint32_t(std::max(m_TimeFactor, 1)));
    }
    // The autoplay gets the unscaled time and runs after the stations, so it sees their state as
    // of this frame.
    m_Autoplay.Update(elapsedMs);
}

void CProgressMinigamesManager::Render(mw::graphics::CRenderer& renderer)
{
    if (!IsReady())
        return;
    for (const auto& minigame : m_Minigames)
        if (minigame->IsOnCurrentScene())
            minigame->Render(renderer);
    // Drawn last, so that the notepad lies over the stations.
    if (m_Notepad->IsOnTopScene())
        m_Notepad->Render(renderer);
}

void CProgressMinigamesManager::Resize(int32_t width, int32_t height, float scale)
{
    if (!IsReady())
        return;
    for (const auto& minigame : m_Minigames)
        minigame->Resize(width, height, scale);
    m_Notepad->Resize(width, height, scale);
}

bool CProgressMinigamesManager::OnMouseClick(mw::core::CPointF point)
{
    if (!IsReady())
        return false;
    // While something plays the click is reported as handled without reaching a station or the
    // notepad, so it cannot start a second action in the middle of the first.
    if (IsMinigameRunning() || IsAnyBusy() || m_Autoplay.IsRunning())
        return true;
    for (size_t i = 0; i < m_Minigames.size(); ++i)
    {
        // The held reference keeps the station alive if its click handler causes blocks to be
        // replaced or cleared.
        const std::shared_ptr<CProgressMinigame> minigame = m_Minigames[i];
        if (!minigame->IsOnCurrentScene() || !minigame->OnMouseClick(point))
            continue;
        if (CHud* hud = m_System->GetHud())
            hud->GetHintButton().EndHintDisplay(false);
        return true;
    }
    // Stations get the screen point and convert it themselves when they need to; the notepad
    // expects it already in scene coordinates.
    if (m_Notepad->IsOnTopScene())
        return m_Notepad->OnMouseClick(ScreenToScene(point));
    return false;
}

bool CProgressMinigamesManager::OnMouseMove(mw::core::CPointF point)
{
    if (!IsReady())
        return false;
    // Unlike for clicks, a busy station does not block moves, so hovering still works while the
    // cork's win clip plays.
    if (IsMinigameRunning() || m_Autoplay.IsRunning())
        return true;
    for (const auto& minigame : m_Minigames)
        if (minigame->IsOnCurrentScene() && minigame->OnMouseMove(point))
            return true;
    if (m_Notepad->IsOnTopScene())
        return m_Notepad->OnMouseMove(ScreenToScene(point));
    return false;
}

bool CProgressMinigamesManager::OnMouseUp(mw::core::CPointF point)
{
    // A release is passed over while a station runs, and false leaves it to the caller. The
    // notepad takes no part in releases.
    if (!IsReady() || IsMinigameRunning())
        return false;
    for (const auto& minigame : m_Minigames)
        if (minigame->IsOnCurrentScene() && minigame->OnMouseUp(point))
            return true;
    return false;
}

void CProgressMinigamesManager::OnSceneOpened(qe::CScene& scene)
{
    for (size_t i = 0; i < m_Minigames.size(); ++i)
    {
        const std::shared_ptr<CProgressMinigame> minigame = m_Minigames[i];
        if (!minigame->IsOnCurrentScene())
            continue;
        minigame->OnSceneOpened(scene);
        if (!m_TextLine)
            continue;
        const CRecipe* recipe = SelectedRecipe();
        if (!recipe || recipe->GetState() == CRecipe::Locked)
            m_TextLine->SetText(kStringChooseRecipe);
        // Tested after the other text, so at the brewing scene with a cookable recipe waiting this
        // one is set last, even if the selected recipe is locked or missing.
        if (IsAnyRecipeCookable() && CallText(scene.GetId()) == kProgressBrewingScene)
            m_TextLine->SetText(kStringBrewHere);
    }
}

void CProgressMinigamesManager::OnSceneClosed(qe::CScene& scene)
{
    for (size_t i = 0; i < m_Minigames.size(); ++i)
    {
        const std::shared_ptr<CProgressMinigame> minigame = m_Minigames[i];
        if (minigame->IsOnCurrentScene())
            minigame->OnSceneClosed(scene);
    }
}

// Looks at stations on the current scene only, whereas IsAnyBusy asks them all.
bool CProgressMinigamesManager::IsMinigameRunning() const
{
    return std::any_of(m_Minigames.begin(), m_Minigames.end(),
                       [](const auto& m) { return m->IsOnCurrentScene() && m->IsRunning(); });
}

bool CProgressMinigamesManager::IsAnyBusy() const
{
    return std::any_of(m_Minigames.begin(), m_Minigames.end(), [](const auto& m) { return m->IsBusy(); });
}

int32_t CProgressMinigamesManager::GetSaveSize() const
{
    // The 4 bytes are the station count that SaveState writes first. With stations of 40 and 0
    // bytes and a notepad of 60 the total is 104; a negative size adds nothing.
    int32_t size = 4;
    for (const auto& minigame : m_Minigames)
        size += std::max(minigame->GetSaveSize(), 0);
    if (m_Notepad)
        size += std::max(m_Notepad->GetSaveSize(), 0);
    return size;
}

// Writes the number of saving stations, their records and then the notepad. Going over the limit
// is logged but does not stop the writing.
void CProgressMinigamesManager::SaveState(qe::CStateWriter& writer)
{
    const int32_t size = GetSaveSize();
    if (size > kMaxSaveSize)
        mw::core::CLog::GetInstance().Print("game", 3, "brewing stations save %d bytes, more than their %d", int(size),
                                            int(kMaxSaveSize));
    // Counts by the same test as the writing loop below. The two must agree, or LoadState would
    // read notepad data as a station or the reverse.
    const auto saving = std::count_if(m_Minigames.begin(), m_Minigames.end(),
                                      [](const auto& m) { return m->GetSaveSize() != 0; });
    writer.WriteInt(int32_t(saving));
    for (const auto& minigame : m_Minigames)
        if (minigame->GetSaveSize() != 0)
            minigame->SaveState(writer);
    if (m_Notepad)
        m_Notepad->SaveState(writer);
}

bool CProgressMinigamesManager::LoadState(qe::CStateReader& reader)
{
    const int32_t count = reader.ReadInt();
    // The negative case is tested before the cast, which would turn -1 into a huge number. More
    // stations than are registered cannot be matched either.
    if (reader.Failed() || count < 0 || size_t(count) > m_Minigames.size())
    {
        mw::core::CLog::GetInstance().Print("game", 3, "brewing save holds %d stations, %d are registered", int(count),
                                            int(m_Minigames.size()));
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        mw::core::CFixedString88 id;
        // The name record is read here but not written in SaveState, so a station's own SaveState
        // has to begin with it and its LoadState has to start behind it.
        if (!qe::ReadNameRecord(reader, id))
            return false;
        // Matching by id makes the load independent of the order in which the stations were added.
        auto found = std::find_if(m_Minigames.begin(), m_Minigames.end(),
                                  [&id](const auto& m) { return m->GetUniqueId() == id; });
        if (found == m_Minigames.end())
        {
            mw::core::CLog::GetInstance().Print("game", 3, "brewing save names no station \"%s\"", id.c_str());
            return false;
        }
        // Records carry no length here, so one that fails cannot be skipped and ends the load.
        // Stations read before it keep what they loaded.
        if (!(*found)->LoadState(reader) || reader.Failed())
            return false;
    }
    // Nothing in the data tells whether a notepad was saved, so it has to be present on loading
    // exactly when it was on saving.
    if (m_Notepad)
        return m_Notepad->LoadState(reader) && !reader.Failed();
    return !reader.Failed();
}

// Prefers a station on the current scene that wants a hint and falls back on the active one, which
// may be on another scene. The result is null when the selected recipe cannot be cooked, and stays
// owned by the manager.
CProgressMinigame* CProgressMinigamesManager::GetSkipTarget() const
{
    if (!IsSelectedRecipeCookable())
        return nullptr;
    for (const auto& minigame : m_Minigames)
        if (minigame->IsOnCurrentScene() && minigame->WantsHint())
            return minigame.get();
    return GetActiveMinigame();
}

// Refreshing deactivates all stations before it activates at most one, so the first match is
// enough.
CProgressMinigame* CProgressMinigamesManager::GetActiveMinigame() const
{
    for (const auto& minigame : m_Minigames)
        if (minigame->IsActive())
            return minigame.get();
    return nullptr;
}

// The scene passed in plays no part: the stations judge by the current scene.
bool CProgressMinigamesManager::HasMinigameOnScene(qe::CScene& scene) const
{
    (void)scene;
    return std::any_of(m_Minigames.begin(), m_Minigames.end(),
                       [](const auto& m) { return m->IsOnCurrentScene() && m->WantsHint(); });
}

// The first match in list order decides; 0 means that no station here wants a hint.
int32_t CProgressMinigamesManager::GetActiveDescription(qe::CScene& scene) const
{
    (void)scene;
    for (const auto& minigame : m_Minigames)
        if (minigame->IsOnCurrentScene() && minigame->WantsHint())
            return minigame->GetDescriptionId();
    return 0;
}

qe::CSceneObject* CProgressMinigamesManager::FindObject(const mw::core::CFixedString& path) const
{
    return m_System ? m_System->FindProgressObject(path) : nullptr;
}

// Converts through the top view, so the result belongs to the scene on top at the time of the call
// and should not be kept across a scene change. Without a system or views it is a default point.
mw::core::CPointF CProgressMinigamesManager::ScreenToScene(mw::core::CPointF point) const
{
    if (!m_System || !m_Views)
        return {};
    return m_Views->GetTopView().ScreenToScene(point.x, point.y);
}

qe::CScene* CProgressMinigamesManager::GetTopScene() const
{
    return m_Views ? m_Views->GetTopView().GetScene() : nullptr;
}

void CProgressMinigamesManager::CloseTopMiniscene()
{
    if (m_System)
        m_System->CloseTopMiniscene();
}

bool CProgressMinigamesManager::IsSelectedRecipeCookable() const
{
    const CRecipe* recipe = SelectedRecipe();
    return recipe && recipe->IsCookable();
}

std::vector<mw::core::CFixedString88> CProgressMinigamesManager::GetDoneMethods() const
{
    const CRecipe* recipe = SelectedRecipe();
    return recipe ? recipe->GetDoneSteps() : std::vector<mw::core::CFixedString88>{};
}

std::vector<mw::core::CFixedString88> CProgressMinigamesManager::GetPendingMethods() const
{
    const CRecipe* recipe = SelectedRecipe();
    return recipe ? recipe->GetPendingSteps() : std::vector<mw::core::CFixedString88>{};
}

bool CProgressMinigamesManager::IsRecipeBrewed(const mw::core::CFixedString& recipeId) const
{
    return m_System && m_System->IsRecipeBrewed(recipeId);
}

void CProgressMinigamesManager::RequestSave()
{
    if (m_System)
        m_System->RequestSave();
}

// Does nothing when the system has no button, so callers need not test for one.
void CProgressMinigamesManager::SetSkipButtonVisible(bool visible)
{
    if (!m_System)
        return;
    if (CProgressSkipButton* button = m_System->GetSkipButton())
        button->SetVisible(visible);
}

// Offers the item to the first station with this id and returns its answer; false also covers an
// unknown id. Whether the station is active or on the current scene is not tested here.
bool CProgressMinigamesManager::UseIngredientIn(const mw::core::CFixedString& uniqueId,
                                                const mw::core::CFixedString& item)
{
    for (const auto& minigame : m_Minigames)
        if (minigame->GetUniqueId() == uniqueId)
            return minigame->UseIngredient(item);
    return false;
}

} // namespace game
