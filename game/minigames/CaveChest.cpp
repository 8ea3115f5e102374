/*
 * Runs a puzzle of clips that a click switches between drawn and undrawn, kept as a two-state cell
 * board. Loading fills the star list and the board's lists in step, so one index serves a star's
 * clip, sound and state. Clicks and pointer moves share one hit test; a click steps the star's
 * cell and completes the game once the board matches its target. Until a view is attached nothing
 * is updated, drawn or clicked.
 */
#include "game/minigames/CaveChest.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/hud/SelfScalingClip.h"
#include "game/minigames/MinigameKit.h"

namespace game
{

CCaveChest::CCaveChest() = default;
CCaveChest::~CCaveChest() = default;

qe::CSceneObject* CCaveChest::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

void CCaveChest::LoadSettings()
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    CMinigameSettings settings;
    settings.LoadFile(kSettingsFile);
    const mw::core::CSettingsGroup& root = settings.Element("Settings");
    m_Radius = ReadFloat(ValueOf(root, "radius"));
    m_Stars.clear();
    std::vector<int32_t> lit;
    std::vector<int32_t> needed;
    const auto& children = root.GetChildren();
    // Finds where the stars begin. From there on every child is read as a star whatever its name,
    // so children a, star, b give two stars.
    auto first = std::find_if(children.begin(), children.end(),
                              [](const auto& child) { return mw::core::CFixedString88("star").Equals(child->GetName()); });
    for (auto it = first; it != children.end(); ++it)
    {
        // The board refuses lists longer than this and would be left empty, which would make every
        // star read as dark.
        if (m_Stars.size() == CCellBoard::kMaxCells)
        {
            log.Print("game", 3, "cave chest: only the first %zu stars of %s are used", CCellBoard::kMaxCells,
                      kSettingsFile);
            break;
        }
        const mw::core::CSettingsGroup& element = **it;
        CStar star;
        star.Clip = std::make_unique<CSelfScalingClip>();
        star.Clip->CreateRect(CSelfScalingRenderObject::PlacementScene, GetScene());
        mw::core::CFixedString88 resource;
        if (ReadName(ValueOf(element, "resource"), resource))
            star.Clip->Load(resource);
        // Resize reaches only the stars already in the list, so a new one takes the last layout
        // here.
        star.Clip->SetScreen(m_Width, m_Height, m_Scale);
        star.Clip->SetPosition(ReadFloatPair(ValueOf(element, "pos")));
        ReadName(ValueOf(element, "sound_id"), star.Sound);
        lit.push_back(ReadTrue(ValueOf(element, "is_on")) ? 1 : 0);
        needed.push_back(ReadTrue(ValueOf(element, "needed_value")) ? 1 : 0);
        m_Stars.push_back(std::move(star));
    }
    // Written as a negated test so that a NaN radius is reported too.
    if (m_Stars.empty())
        log.Print("game", 3, "cave chest: %s holds no star", kSettingsFile);
    else if (!(m_Radius > 0.0f))
        log.Print("game", 3, "cave chest: the radius of %s is not above 0; no star can be clicked", kSettingsFile);
    // With two states a step is a toggle: (0 + 1) % 2 lights a star, (1 + 1) % 2 darkens it.
    m_Board.Reset(2, lit, needed);
    LogParts();
}

void CCaveChest::Attach(qe::CSceneView& view)
{
    m_View = &view;
    LogParts();
}

void CCaveChest::Update(int32_t ms)
{
    if (!m_View)
        return;
    StartMusic(true);
    // Dark stars are updated as well, and a negative time counts as 0 because the unsigned cast
    // would make it huge.
    for (CStar& star : m_Stars)
        star.Clip->Update(uint32_t(std::max(ms, 0)));
}

void CCaveChest::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_View)
        return;
    for (size_t i = 0; i < m_Stars.size(); ++i)
        if (IsLit(i))
            m_Stars[i].Clip->Render(renderer);
}

int32_t CCaveChest::StarAt(mw::core::CPointF point) const
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return -1;
    // Dark stars are tested like lit ones, or they could not be switched on. Where stars overlap,
    // the lowest index wins.
    for (size_t i = 0; i < m_Stars.size(); ++i)
    {
        const CSelfScalingRect* rect = m_Stars[i].Clip->GetRect();
        if (!rect || !rect->IsReady() || !rect->GetDrawn().Contains(point.x, point.y))
            continue;
        const mw::core::CPointF centre = rect->GetDrawn().centre;
        // The distance in whole screen units.
        if (std::trunc(std::hypot(point.x - centre.x, point.y - centre.y)) < m_Radius)
            return int32_t(i);
    }
    return -1;
}

bool CCaveChest::OnMouseClick(mw::core::CPointF point)
{
    if (!m_View || !AreConditionsMet())
        return false;
    const int32_t star = StarAt(point);
    if (star < 0)
        return false;
    const int32_t cells[] = {star};
    m_Board.Apply(cells);
    PlaySound(m_Stars[size_t(star)].Sound);
    if (m_Board.IsAtTarget())
    {
        SetMinigameCursor(false);
        Skip();
    }
    return true;
}

bool CCaveChest::OnMouseMove(mw::core::CPointF point)
{
    if (!m_View || !AreConditionsMet())
        return false;
    const bool over = StarAt(point) >= 0;
    SetMinigameCursor(over);
    return over;
}

void CCaveChest::Resize(int32_t width, int32_t height, float scale)
{
    m_Width = width;
    m_Height = height;
    m_Scale = scale;
    for (CStar& star : m_Stars)
        star.Clip->SetScreen(width, height, scale);
    LogParts();
}

// Called after loading, attaching and resizing, as each can change what is logged. A star that is
// not ready is skipped but keeps its number; index 0 is star_1.
void CCaveChest::LogParts() const
{
    if (!m_View)
        return;
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    for (size_t i = 0; i < m_Stars.size(); ++i)
    {
        const CSelfScalingRect* rect = m_Stars[i].Clip->GetRect();
        if (!rect || !rect->IsReady())
            continue;
        const CScreenPlacement& drawn = rect->GetDrawn();
        log.Print("game", 1, "minigame part star_%zu %d %d %d %d", i + 1, int(drawn.left), int(drawn.top),
                  int(drawn.rectWidth), int(drawn.rectHeight));
    }
}

} // namespace game
