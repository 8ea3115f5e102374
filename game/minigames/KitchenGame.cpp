/*
 * Runs a tile puzzle in which two columns of four details stand between three columns of four
 * chips, and neighbouring sides must carry equal numbers. m_Arrangement maps each area to the
 * detail on it and changes as soon as a swap, reset or skip begins; the pictures follow in Update.
 * Until EndSlide brings them to rest, sliding details count as absent in TestLights, so a win is
 * not found in the middle of a slide. Clicks, drawing and light tests do nothing until loading has
 * succeeded.
 */
#include "game/minigames/KitchenGame.h"

#include <algorithm>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/minigames/CarriedPiece.h"
#include "graphics/Renderer.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

namespace game
{
namespace
{

// The children of the group, in document order.
const std::vector<std::shared_ptr<mw::core::CSettingsGroup>>& ChildrenOf(const mw::core::CSettingsGroup& root,
                                                                          const char* name)
{
    return root.GetChild(mw::core::CFixedString88(name)).GetChildren();
}

} // namespace

CKitchenGame::CKitchenGame()
{
    for (int32_t a = 0; a < kDetails; ++a)
        m_Arrangement[size_t(a)] = a;
}

CKitchenGame::~CKitchenGame() = default;

qe::CSceneObject* CKitchenGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

void CKitchenGame::LoadSettings()
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    // Cleared first, so that an early return leaves the game unloaded: input is then ignored, and
    // Skip completes without looking for a solution.
    m_Loaded = false;
    qe::CScene* scene = GetScene();
    if (!scene)
        return;
    const char* file = GetBlockValue("settings");
    CMinigameSettings settings;
    settings.LoadFile(file);
    const mw::core::CSettingsGroup& root = settings.Root();
    const auto& details = ChildrenOf(root, "Details");
    const auto& chips = ChildrenOf(root, "Chips");
    const auto& areas = ChildrenOf(root, "Areas");
    // The arrays have fixed sizes, so a file with one list too short or too long is refused whole,
    // before any list is indexed.
    if (details.size() != size_t(kDetails) || chips.size() != size_t(kChips) || areas.size() != size_t(kDetails))
    {
        log.Print("game", 3, "kitchen game: %s holds %zu details, %zu chips and %zu areas; 8, 12 and 8 are needed",
                  file, details.size(), chips.size(), areas.size());
        return;
    }
    auto name = [](const mw::core::CSettingsGroup& group, const char* key) {
        mw::core::CFixedString88 id;
        ReadName(ValueOf(group, key), id);
        return id;
    };
    for (size_t i = 0; i < size_t(kDetails); ++i)
    {
        SDetail& detail = m_Details[i];
        detail.image = scene->GetImageObject(name(*details[i], "image"));
        const mw::core::CFixedString88 light = name(*details[i], "light");
        detail.light = light.Length() ? scene->FindObject(light) : nullptr;
        detail.left = ReadInt(ValueOf(*details[i], "left_ind"));
        detail.right = ReadInt(ValueOf(*details[i], "right_ind"));
        detail.current = detail.target = detail.image->GetPosition();
        detail.sliding = false;
        SetShown(detail.light, false);
        // An area's resting point is taken from the picture standing there at load, not from the
        // area object. Entry i of Details and entry i of Areas therefore have to describe the same
        // place.
        m_AreaPositions[i] = detail.current;
        m_Areas[i] = scene->GetAreaObject(name(*areas[i], "area"));
        m_Arrangement[i] = int32_t(i);
    }
    for (size_t i = 0; i < size_t(kChips); ++i)
    {
        const mw::core::CFixedString88 light = name(*chips[i], "light_image");
        m_Chips[i].light = light.Length() ? scene->FindObject(light) : nullptr;
        m_Chips[i].left = ReadInt(ValueOf(*chips[i], "left_ind"));
        m_Chips[i].right = ReadInt(ValueOf(*chips[i], "right_ind"));
    }
    const mw::core::CSettingsGroup& sounds = root.GetChild(mw::core::CFixedString88("Sounds"));
    ReadName(ValueOf(sounds, "on_move"), m_SoundMove);
    ReadName(ValueOf(sounds, "on_click"), m_SoundClick);
    ReadName(ValueOf(sounds, "on_reset_move"), m_SoundResetMove);
    ReadName(ValueOf(sounds, "on_reset_click"), m_SoundResetClick);
    ReadName(ValueOf(sounds, "on_detail_move"), m_SoundDetailMove);
    const mw::core::CSettingsGroup& reset = root.GetChild(mw::core::CFixedString88("ResetButton"));
    qe::CGroupObject* button = scene->GetGroupObject(name(reset, "group"));
    m_ResetArea = FindChildOf(button, name(reset, "area").view());
    m_ResetOvered = FindChildOf(button, name(reset, "overed").view());
    m_ResetPressed = FindChildOf(button, name(reset, "pressed").view());
    SetShown(m_ResetOvered, false);
    SetShown(m_ResetPressed, false);
    m_AreaHover.Reset();
    m_ResetHover.Reset();
    m_Choice.Clear();
    m_Slide.Stop();
    // The details move in the scene: a restored scene keeps them in depth order.
    scene->SetResort(true);
    m_Loaded = true;
    TestLights();
    LogParts();
}

bool CKitchenGame::TestLights()
{
    if (!m_Loaded)
        return false;
    // A sliding detail counts as absent.
    auto at = [this](int32_t area) -> const SDetail* {
        const SDetail& detail = m_Details[size_t(m_Arrangement[size_t(area)])];
        return detail.sliding ? nullptr : &detail;
    };
    bool all = true;
    for (int32_t r = 0; r < kRows; ++r)
    {
        // From left to right, row r holds chip r, area r, chip r + 4, area r + 4 and chip r + 8.
        // For row 1 these are chip 1, area 1, chip 5, area 5 and chip 9.
        const SDetail* first = at(r);
        const SDetail* second = at(r + kRows);
        const SChip& before = m_Chips[size_t(r)];
        const SChip& between = m_Chips[size_t(r + kRows)];
        const SChip& after = m_Chips[size_t(r + 2 * kRows)];
        m_Lit[size_t(r)] = first && first->left == before.right;
        // A middle chip needs both neighbours to match, an outer chip just the one beside it. If
        // the middle chip has left 2 and right 5, the detail before it needs right 2 and the one
        // after it left 5.
        m_Lit[size_t(r + kRows)] = first && second && first->right == between.left && second->left == between.right;
        m_Lit[size_t(r + 2 * kRows)] = second && second->right == after.left;
    }
    for (size_t c = 0; c < size_t(kChips); ++c)
    {
        SetShown(m_Chips[c].light, m_Lit[c]);
        all = all && m_Lit[c];
    }
    return all;
}

// Finds a detail for each area so that every chip would light. On false the array is only partly
// filled, with -1 for open areas, and must not be used as an arrangement.
bool CKitchenGame::FindSolution(std::array<int32_t, kDetails>& solution) const
{
    // Area c wants a detail whose left number is chip c's right number and
    // whose right number is chip c + 4's left number.
    auto fits = [this](int32_t detail, int32_t area) {
        const SDetail& d = m_Details[size_t(detail)];
        return d.left == m_Chips[size_t(area)].right && d.right == m_Chips[size_t(area + kRows)].left;
    };
    // Details of one pair of numbers are alike, so any free one that fits
    // will do; those already in place stay.
    std::array<bool, kDetails> used{};
    solution.fill(-1);
    for (int32_t c = 0; c < kDetails; ++c)
        if (fits(m_Arrangement[size_t(c)], c))
        {
            solution[size_t(c)] = m_Arrangement[size_t(c)];
            used[size_t(m_Arrangement[size_t(c)])] = true;
        }
    for (int32_t c = 0; c < kDetails; ++c)
    {
        if (solution[size_t(c)] >= 0)
            continue;
        for (int32_t d = 0; d < kDetails && solution[size_t(c)] < 0; ++d)
            if (!used[size_t(d)] && fits(d, c))
            {
                solution[size_t(c)] = d;
                used[size_t(d)] = true;
            }
        // No other choice could have helped: the fitting details already used went to areas that
        // want the same pair of numbers.
        if (solution[size_t(c)] < 0)
            return false;
    }
    return true;
}

void CKitchenGame::Skip()
{
    if (IsWon())
        return;
    std::array<int32_t, kDetails> solution{};
    if (!m_Loaded || !FindSolution(solution))
    {
        Complete();
        return;
    }
    // The running slide's new order is already in m_Arrangement, so ending it leaves the solution
    // valid. EndSlide may itself complete the game, hence the second IsWon test.
    if (m_Slide.IsRunning())
        EndSlide();
    if (IsWon())
        return;
    // This has to precede the new arrangement: the selection is an area, and its lit detail is
    // found through m_Arrangement.
    Unselect();
    bool moves = false;
    for (int32_t c = 0; c < kDetails; ++c)
        if (solution[size_t(c)] != m_Arrangement[size_t(c)])
        {
            SlideTo(m_Details[size_t(solution[size_t(c)])], m_AreaPositions[size_t(c)]);
            moves = true;
        }
    m_Arrangement = solution;
    // With nothing to move, no slide will end and declare the win, so it is done here.
    if (!moves)
    {
        TestLights();
        Complete();
        return;
    }
    m_Slide.Start();
    // The moving details now count as absent, which darkens the chips beside them until the slide
    // ends.
    TestLights();
    // Detached, nothing would play the slide: it ends at once.
    if (!m_View)
        EndSlide();
}

void CKitchenGame::SlideTo(SDetail& detail, mw::core::CPointF to)
{
    // The current position stays at the old resting point, because Update interpolates from it.
    // The caller starts m_Slide once its details are marked.
    detail.target = to;
    detail.sliding = true;
    SetShown(detail.light, false);
}

void CKitchenGame::Unselect()
{
    if (m_Choice.GetFirst() >= 0)
        SetShown(m_Details[size_t(m_Arrangement[size_t(m_Choice.GetFirst())])].light, false);
    m_Choice.Clear();
}

void CKitchenGame::EndSlide()
{
    m_Slide.Stop();
    // Details that did not slide have current equal to target, so they stay in place. A light is
    // moved here too, since Update shifts the image alone.
    for (SDetail& detail : m_Details)
    {
        detail.current = detail.target;
        detail.image->SetPosition(detail.current.x, detail.current.y);
        if (detail.light)
            detail.light->SetPosition(detail.current.x, detail.current.y);
        detail.sliding = false;
    }
    // The pressed look of the reset button lasts as long as the slide it started.
    SetShown(m_ResetOvered, false);
    SetShown(m_ResetPressed, false);
    mw::core::CLog::GetInstance().Print("game", 1, "kitchen tiles slide ended");
    if (TestLights() && !IsWon())
    {
        SetMinigameCursor(false);
        Complete();
    }
    LogParts();
}

void CKitchenGame::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogParts();
}

void CKitchenGame::Update(int32_t ms)
{
    if (!m_View || !AreConditionsMet())
        return;
    StartMusic(true);
    if (!m_Slide.IsRunning())
        return;
    // The fraction is taken before the time advances, so it is never asked for a time beyond
    // kSlideMs. The step that passes this limit calls EndSlide, which sets the exact targets
    // instead of an interpolated point.
    const float k = m_Slide.Fraction(kSlideMs);
    for (SDetail& detail : m_Details)
        if (detail.sliding)
        {
            const mw::core::CPointF at = Between(detail.current, detail.target, k);
            detail.image->SetPosition(at.x, at.y);
        }
    m_Slide.Advance(ms);
    if (m_Slide.GetMs() > kSlideMs)
        EndSlide();
}

void CKitchenGame::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Loaded || !m_Slide.IsRunning())
        return;
    // The sliding details pass over their neighbours.
    renderer.PushState();
    mw::graphics::CRenderStateScope scope(renderer);
    renderer.MultiplyTransform(MakeDesignCentring(m_ScreenWidth, m_Scale));
    for (SDetail& detail : m_Details)
        if (detail.sliding)
            detail.image->Draw(renderer);
}

int32_t CKitchenGame::AreaAt(mw::core::CPointF scene) const
{
    // Where areas overlap, the lowest number wins.
    for (int32_t a = 0; a < kDetails; ++a)
        if (HitsObject(m_Areas[size_t(a)], scene))
            return a;
    return -1;
}

bool CKitchenGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    // Clicks are ignored during a slide, so the code below can take each detail's current position
    // as the exact place of its area.
    if (!m_Loaded || IsWon() || m_Slide.IsRunning() || !AreConditionsMet() || !ToScene(m_View, point, scene))
        return false;
    if (const int32_t area = AreaAt(scene); area >= 0)
    {
        SDetail& detail = m_Details[size_t(m_Arrangement[size_t(area)])];
        switch (m_Choice.Click(area))
        {
        case CSwapChoice::EClick::Selected:
            SetShown(detail.light, true);
            break;
        case CSwapChoice::EClick::Deselected:
            SetShown(detail.light, false);
            break;
        case CSwapChoice::EClick::Paired:
        {
            // The first choice is the area picked earlier. SlideTo changes the target but not
            // current, so the second call below still reads the clicked detail's old place and the
            // two exchange positions.
            const int32_t other = m_Choice.GetFirst();
            SDetail& selected = m_Details[size_t(m_Arrangement[size_t(other)])];
            SlideTo(detail, selected.current);
            SlideTo(selected, detail.current);
            std::swap(m_Arrangement[size_t(area)], m_Arrangement[size_t(other)]);
            m_Choice.Clear();
            m_Slide.Start();
            TestLights();
            PlaySound(m_SoundDetailMove);
            mw::core::CLog::GetInstance().Print("game", 1, "kitchen tiles swap %d %d", int(other), int(area));
            return true;
        }
        }
        PlaySound(m_SoundClick);
        return true;
    }
    if (HitsObject(m_ResetArea, scene))
    {
        bool moves = false;
        for (int32_t a = 0; a < kDetails; ++a)
            if (m_Arrangement[size_t(a)] != a)
            {
                // Detail a goes home to area a, whose place is the current position of the detail
                // now standing there. With areas 0 and 1 swapped, detail 0 slides to where detail
                // 1 stands, and detail 1 to where detail 0 stands.
                SlideTo(m_Details[size_t(a)], m_Details[size_t(m_Arrangement[size_t(a)])].current);
                moves = true;
            }
        if (moves)
        {
            // The selected detail is looked up through the old arrangement, so its light goes out
            // before the order is reset.
            Unselect();
            for (int32_t a = 0; a < kDetails; ++a)
                m_Arrangement[size_t(a)] = a;
            m_Slide.Start();
            TestLights();
            PlaySound(m_SoundDetailMove);
            SetShown(m_ResetOvered, false);
            SetShown(m_ResetPressed, true);
        }
        PlaySound(m_SoundResetClick);
    }
    return false;
}

bool CKitchenGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scene;
    // Outside the strip from kMoveLeft to kMoveRight the move is not taken, and the hover looks
    // and cursor stay as they were.
    if (!m_Loaded || !AreConditionsMet() || !ToScene(m_View, point, scene) || scene.x < kMoveLeft ||
        scene.x > kMoveRight)
        return false;
    const bool overArea = AreaAt(scene) >= 0;
    // The latch is told whether some area is under the pointer, not which one.
    if (m_AreaHover.Hover(overArea ? 0 : -1))
        PlaySound(m_SoundMove);
    const bool overReset = HitsObject(m_ResetArea, scene);
    // During a slide the hover look stays off, so it does not join the pressed look.
    SetShown(m_ResetOvered, overReset && !m_Slide.IsRunning());
    if (m_ResetHover.Hover(overReset ? 0 : -1))
        PlaySound(m_SoundResetMove);
    SetMinigameCursor(overArea || overReset);
    return true;
}

void CKitchenGame::Resize(int32_t width, int32_t height, float scale)
{
    // Render centres the sliding details by this width and scale.
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    LogParts();
}

void CKitchenGame::LogParts() const
{
    if (!m_View || !m_Loaded)
        return;
    LogMinigamePart(m_View, m_ResetArea);
    for (qe::CAreaObject* area : m_Areas)
        LogMinigamePart(m_View, area);
}

} // namespace game
