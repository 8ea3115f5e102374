/*
 * Runs a puzzle of linked on/off bells whose states live in m_Board, one cell per entry of
 * m_Bells. LoadSettings builds both in the same order, so one index serves for both. A click
 * switches cells, ShowLook brings the clips into line with them, and a timer starts that Update
 * counts; only when it runs out is the board tested for the win. The lever goes through Reset
 * instead and starts no such test.
 */
#include "game/minigames/BellMinigame.h"

#include <algorithm>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/minigames/MinigameKit.h"
#include "game/shell/MorphObject.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/Scene.h"

namespace game
{
CBellMinigame::CBellMinigame() = default;
CBellMinigame::~CBellMinigame() = default;

qe::CSceneObject* CBellMinigame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

void CBellMinigame::LoadSettings()
{
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    CMinigameSettings settings;
    settings.LoadPath(GetBlockValue("properties"));
    const mw::core::CSettingsGroup& root = settings.Root();
    m_DropArea = scene->GetAreaObject(NameOf(root, "drop_game_area"));
    m_DropSound = NameOf(root, "drop_game_sound");
    m_Button = scene->GetGroupObject(NameOf(root, "drop_game_button_group"));

    const auto& elements = root.GetChildren();
    if (elements.size() > CCellBoard::kMaxCells)
        log.Print("game", 3, "bell minigame: only the first %zu bells of %s are used", CCellBoard::kMaxCells,
                  GetBlockValue("properties"));
    // Capped before the links are read, so a link to a bell beyond the cap is refused as well.
    const size_t count = std::min(elements.size(), CCellBoard::kMaxCells);
    m_Bells.assign(count, CBell());
    std::vector<int32_t> start(count, 0);
    for (size_t b = 0; b < count; ++b)
    {
        const mw::core::CSettingsGroup& element = *elements[b];
        CBell& bell = m_Bells[b];
        bell.Area = scene->GetAreaObject(NameOf(element, "area_id"));
        bell.Group = scene->GetGroupObject(NameOf(element, "obj_id"));
        bell.Sound = NameOf(element, "bell_sound");
        start[b] = ReadTrue(ValueOf(element, "start_state")) ? 1 : 0;
        const auto& links = element.GetChildren();
        if (links.size() > kMaxLinks)
            log.Print("game", 3, "bell minigame: bell %zu lists %zu links; only the first %zu count", b + 1,
                      links.size(), kMaxLinks);
        for (size_t l = 0; l < std::min(links.size(), kMaxLinks); ++l)
        {
            const int32_t id = ReadInt(ValueOf(*links[l], "id"));
            if (id == 0)
                continue;
            if (id < 0 || size_t(id) > count)
            {
                log.Print("game", 3, "bell minigame: bell %zu links bell %d, which is none of the %zu; the link is left out",
                          b + 1, int(id), count);
                continue;
            }
            // The file counts bells from 1, the board from 0: id 3 becomes cell 2. Slots skipped
            // above stay -1, and GetLinks leaves them out.
            bell.Links[l] = id - 1;
        }
    }
    if (m_Bells.empty())
        log.Print("game", 3, "bell minigame: %s holds no bell", GetBlockValue("properties"));
    const std::vector<int32_t> ringing(count, 1);
    m_Board.Reset(2, start, ringing);
    // Reset redraws only bells that differ from their start, so each bell's look has to be set
    // here.
    for (size_t b = 0; b < m_Bells.size(); ++b)
        ShowLook(b, false);
    // Leaves the lever down with its timer idle; Update raises it once it finds `normal` hidden.
    Reset(false);
    LogParts();
}

std::vector<int32_t> CBellMinigame::GetLinks(size_t bell) const
{
    std::vector<int32_t> links;
    for (int32_t link : m_Bells[bell].Links)
        if (link >= 0)
            links.push_back(link);
    return links;
}

void CBellMinigame::ShowLook(size_t bell, bool animated)
{
    qe::CGroupObject* group = m_Bells[bell].Group;
    qe::CClipObject* silent = group->GetClipObject(mw::core::CFixedString88("01"));
    qe::CClipObject* ringing = group->GetClipObject(mw::core::CFixedString88("02"));
    // Reads the board, so a cell has to be changed before this method is called for it.
    const bool on = IsOn(bell);
    qe::CClipObject* shown = on ? ringing : silent;
    SetShown(on ? silent : ringing, false);
    SetShown(shown, true);
    if (animated)
        shown->Play();
    else
    {
        shown->Stop();
        // Times count from 0, so a duration of 800 rests at 799; the max keeps a clip of length 0
        // at 0.
        shown->SetTime(std::max(shown->GetDuration() - 1, 0));
    }
}

void CBellMinigame::ShowButton(bool down)
{
    if (!m_Button)
        return;
    SetShown(m_Button->FindChild(mw::core::CFixedString88("normal")), !down);
    SetShown(m_Button->FindChild(mw::core::CFixedString88("down")), down);
}

void CBellMinigame::Reset(bool pressed)
{
    ShowButton(true);
    if (pressed)
    {
        m_ButtonMs = 0;
        PlaySound(m_DropSound);
    }
    bool changed = false;
    for (size_t b = 0; b < m_Bells.size(); ++b)
    {
        const int32_t start = m_Board.GetStart(int32_t(b));
        if (m_Board.GetState(int32_t(b)) == start)
            continue;
        m_Board.SetState(int32_t(b), start);
        ShowLook(b, true);
        changed = true;
    }
    // One sound stands for all the bells put back, and it may be that of a bell that did not
    // change. `changed` implies at least one bell, so the remainder is never taken by 0.
    if (changed && pressed)
        PlaySound(m_Bells[CMorphObject::DrawSharedRandom() % m_Bells.size()].Sound);
}

void CBellMinigame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogParts();
}

void CBellMinigame::Update(int32_t ms)
{
    if (m_ChimeMs >= 0)
    {
        // The limit is tested before time is added, so the end comes one update after 800 is
        // reached: with updates of 400 ms the clock goes 0, 400, 800 and the third update tests
        // the win.
        if (m_ChimeMs >= kChimeMs)
        {
            m_ChimeMs = -1;
            if (m_Board.IsAtTarget())
                Skip();
        }
        else
            m_ChimeMs += std::max(ms, 0);
    }
    const qe::CSceneObject* normal = m_Button ? m_Button->FindChild(mw::core::CFixedString88("normal")) : nullptr;
    // A lever that is down without a running timer, as after loading, goes up at once.
    if (m_ButtonMs < 0 && normal && normal->HasStateFlag(qe::StateHidden))
        ShowButton(false);
    else if (m_ButtonMs >= 0)
    {
        if (m_ButtonMs < kButtonMs)
            m_ButtonMs += std::max(ms, 0);
        else
        {
            m_ButtonMs = -1;
            ShowButton(false);
        }
    }
}

bool CBellMinigame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    if (!AreConditionsMet() || m_ChimeMs >= 0 || !ToScene(m_View, point, scene))
        return false;
    // Tested before the bells, so the lever wins where the areas overlap.
    if (HitsObject(m_DropArea, scene))
    {
        Reset(true);
        return true;
    }
    for (size_t b = 0; b < m_Bells.size(); ++b)
    {
        if (!HitsObject(m_Bells[b].Area, scene))
            continue;
        std::vector<int32_t> cells = GetLinks(b);
        cells.insert(cells.begin(), int32_t(b));
        m_Board.Apply(cells);
        PlaySound(m_Bells[b].Sound);
        // std::unique drops only adjacent repeats, hence the sort. Bell 2 with links 0 and 2 gives
        // 2, 0, 2 and then 0, 2, so each clip is started once.
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        for (int32_t cell : cells)
            ShowLook(size_t(cell), true);
        m_ChimeMs = 0;
        return true;
    }
    return false;
}

void CBellMinigame::Resize(int32_t width, int32_t height, float scale)
{
    (void)width;
    (void)height;
    (void)scale;
    LogParts();
}

void CBellMinigame::SaveState(qe::CStateWriter& writer)
{
    m_Board.SaveState(writer);
}

bool CBellMinigame::LoadState(qe::CStateReader& reader)
{
    if (!m_Board.LoadState(reader))
        return false;
    // Only the board is saved, so the clips are set from it, at rest and without a sound.
    for (size_t b = 0; b < m_Bells.size(); ++b)
        ShowLook(b, false);
    return true;
}

void CBellMinigame::LogParts() const
{
    if (!m_View)
        return;
    LogMinigamePart(m_View, m_DropArea);
    for (const CBell& bell : m_Bells)
        LogMinigamePart(m_View, bell.Area);
}

} // namespace game
