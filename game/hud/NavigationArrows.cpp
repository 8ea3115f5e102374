/*
 * Shows arrows over a main scene that point to neighbouring main scenes, and decides when they
 * fade in and out. LoadFromXML fills a level's scene entries, SetScene copies the matching entry
 * into the current arrows, and ActivateArrows marks those whose target the top scene can reach
 * now. OnMouseMove and TrackBusy ask for the arrows to come or go; Update then moves the one
 * shared alpha, and Render draws the available arrows with it. HelperLoadClip has to run before a
 * level is loaded, because it empties the scene entries. PlayZoomInto starts the zoom toward a
 * target and makes pointer moves do nothing until the next SetScene.
 */
#include "game/hud/NavigationArrows.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Settings.h"
#include "game/hud/HudLog.h"
#include "game/shell/AttributeReaders.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SceneViewManager.h"
#include "game/story/SceneEffect.h"
#include "game/story/SceneEffectManager.h"
#include "graphics/Renderer.h"
#include "gui/CursorManager.h"
#include "gui/GUIManager.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "qe/scripts/AvailableBlocks.h"
#include "sound/AudioManager.h"
#include "sound/BaseSound.h"

namespace game
{

namespace
{

constexpr const char* kFile = "properties/navigation_arrows.xml";
constexpr const char* kLoadCaption = "CNavigationArrows::LoadFromXML()";
constexpr float kPi = 3.1415925f;
// Alpha per millisecond of a fade: a whole fade takes 300 ms.
constexpr float kFadePerMs = 0.85f;
// Longer than the 700 ms of kZoomDelayMs that the scene switch waits, so the wait ends while the
// picture is still growing.
constexpr int32_t kZoomTimeInMs = 1000;
constexpr float kZoomEnlarge = 2.3f;
// The type-0 clip, then one instance of the hollow arrow per other type.
constexpr const char* kClipNames[CNavigationArrows::kTypeCount] = {"arrow_green", "gui_hollow_arrow",
                                                                   "gui_hollow_arrow", "gui_hollow_arrow"};

mw::core::CFixedString88 Key(const char* text)
{
    mw::core::CFixedString88 key(text);
    key.UpdateHash();
    return key;
}

// A scene coordinate truncated toward zero, kept within the 32-bit range
// (0 for what is not a number).
int32_t TruncatedCoordinate(float value)
{
    if (!std::isfinite(value))
        return 0;
    // The bounds are doubles because float has no exact 2147483647: it rounds up to 2147483648,
    // which does not fit an int32_t. A value of 3e9 becomes 2147483647, and -12.7 becomes -12.
    const double clamped = std::clamp(double(value), double(INT32_MIN), double(INT32_MAX));
    return int32_t(clamped);
}

std::string_view Text(const mw::core::CFixedString& text)
{
    return {static_cast<const char*>(text.RawChars()), text.Length()};
}

// A number attribute that the strict reader refuses keeps its default and is
// reported once with the scene and the text.
template <typename T, typename Reader>
void ReadChecked(const mw::core::CSettingsGroup& node, const char* key, T& out, Reader read,
                 const mw::core::CFixedString& sceneId)
{
    if (!read(node, key, out))
        mw::core::CLog::GetInstance().Print("game", 2, "navigation_arrows.xml: %s=\"%s\" of an arrow in '%s' is not a number",
                                            key, node.GetValue(Key(key)).c_str(),
                                            static_cast<const char*>(sceneId.RawChars()));
}

CNavigationArrows::SArrow ReadArrow(const mw::core::CSettingsGroup& node, const mw::core::CFixedString& sceneId)
{
    CNavigationArrows::SArrow arrow;
    arrow.crosssceneId.Assign(node.GetValue(Key("crossscene_id")).c_str());
    arrow.crosssceneId.UpdateHash();
    // "%f %f": a number that is not there stays 0, and so does one out of range.
    const std::string& pos = node.GetValue(Key("pos"));
    std::sscanf(pos.c_str(), "%f %f", &arrow.x, &arrow.y);
    // The %f of sscanf also accepts words such as inf and nan. Only the bad half is reset: "inf
    // 250" gives (0, 250).
    if (!std::isfinite(arrow.x) || !std::isfinite(arrow.y))
    {
        mw::core::CLog::GetInstance().Print("game", 2, "navigation_arrows.xml: pos=\"%s\" of an arrow in '%s' is out of range",
                                            pos.c_str(), static_cast<const char*>(sceneId.RawChars()));
        arrow.x = std::isfinite(arrow.x) ? arrow.x : 0.0f;
        arrow.y = std::isfinite(arrow.y) ? arrow.y : 0.0f;
    }
    ReadChecked(node, "size_scale", arrow.sizeScale, ReadFloatAttribute, sceneId);
    ReadChecked(node, "angle", arrow.angle, ReadFloatAttribute, sceneId);
    int32_t type = 0;
    ReadChecked(node, "type", type, ReadIntAttribute, sceneId);
    // The type later indexes m_Clips and the used flags in Update without another check, so it has
    // to be 0 to 3 from here on.
    if (type < 0 || type >= CNavigationArrows::kTypeCount)
    {
        mw::core::CLog::GetInstance().Print("game", 2, "navigation_arrows.xml: type %d of an arrow in '%s' is not 0 to 3; 0 is used",
                                            type, static_cast<const char*>(sceneId.RawChars()));
        type = 0;
    }
    arrow.type = type;
    arrow.momental = node.GetValue(Key("momental")) == "true";
    // The sense is reversed: an arrow zooms unless no_zoom is exactly "true", so a missing
    // attribute leaves the zoom on.
    arrow.zoom = node.GetValue(Key("no_zoom")) != "true";
    arrow.sound.Assign(node.GetValue(Key("sound")).c_str());
    arrow.sound.UpdateHash();
    return arrow;
}

} // namespace

void CNavigationArrows::HelperLoadClip()
{
    m_Window = CGameWindow::GetInstance();
    for (int32_t type = 0; type < kTypeCount; ++type)
    {
        mw::misc::anim::CClip& clip = m_Clips[size_t(type)];
        if (!clip.Load(Key(kClipNames[type]), true))
            mw::core::ShowMessageFormat("CNavigationArrows::HelperLoadClip()", "Clip '%s' couldn't be loaded!",
                                        kClipNames[type]);
        clip.Stop();
        clip.Seek(0);
        clip.Play();
    }
    m_SceneEntryCount = 0;
    m_CurrentArrowCount = 0;
    m_Scale = 1.0f;
    m_Alpha = 0;
}

void CNavigationArrows::LoadLevel(qe::CQuest& quest) { LoadFromXML(quest.GetId()); }

void CNavigationArrows::LoadFromXML(const mw::core::CFixedString& levelId)
{
    mw::core::CSettings document;
    if (!document.LoadXml(kFile))
        return;
    const mw::core::CSettingsGroup& root = document.GetFirstChild();
    const mw::core::CSettingsGroup* level = root.FindChildByValue(Key("level"), Key("id"), Text(levelId));
    if (!level)
    {
        mw::core::ShowMessageFormat(kLoadCaption, "Can't find level '%s' in navigation_arrows.xml",
                                    static_cast<const char*>(levelId.RawChars()));
        return;
    }
    m_SceneEntryCount = 0;
    for (const mw::core::CSettingsGroup* sceneNode = level->FirstChild(); sceneNode;
         sceneNode = sceneNode->NextSibling())
    {
        if (m_SceneEntryCount == kMaxSceneEntries)
        {
            mw::core::ShowMessageFormat(kLoadCaption, "Level '%s' has more than %d scenes; the rest are ignored",
                                        static_cast<const char*>(levelId.RawChars()), int(kMaxSceneEntries));
            break;
        }
        SSceneEntry& entry = m_SceneEntries[size_t(m_SceneEntryCount)];
        // The slots are reused from level to level. Without this reset the old arrow count would
        // carry on and the new arrows would be appended behind the old ones.
        entry = SSceneEntry{};
        entry.sceneId.Assign(sceneNode->GetValue(Key("id")).c_str());
        entry.sceneId.UpdateHash();
        for (const mw::core::CSettingsGroup* arrowNode = sceneNode->FirstChild(); arrowNode;
             arrowNode = arrowNode->NextSibling())
        {
            if (entry.arrowCount == kMaxArrows)
            {
                mw::core::ShowMessageFormat(kLoadCaption, "Scene '%s' has more than %d arrows; the rest are ignored",
                                            entry.sceneId.c_str(), int(kMaxArrows));
                break;
            }
            entry.arrows[size_t(entry.arrowCount++)] = ReadArrow(*arrowNode, entry.sceneId);
        }
        ++m_SceneEntryCount;
    }
    // Fading, drawing and hovering wait for this flag. The current arrows stay as they were until
    // SetScene picks one of the new entries.
    m_Loaded = true;
}

void CNavigationArrows::SetScene(qe::CSceneView& view)
{
    // Cleared ahead of the early return, so that entering a miniscene ends the zoom too; left set,
    // OnMouseMove would go on ignoring the pointer.
    m_Zooming = false;
    qe::CScene* scene = view.GetScene();
    if (m_SceneEntryCount == 0 || !scene || scene->HasFlag(qe::SceneFlagMiniscene))
        return;
    for (int32_t i = 0; i < m_SceneEntryCount; ++i)
    {
        const SSceneEntry& entry = m_SceneEntries[size_t(i)];
        if (!entry.sceneId.Equals(scene->GetId()))
            continue;
        // A copy, because the available flags change during play and are written to the current
        // arrows only; the loaded entries stay as authored.
        m_CurrentArrows = entry.arrows;
        m_CurrentArrowCount = entry.arrowCount;
        // Only arrows already on screen are matched anew. ActivateArrows raises hidden ones, so
        // without this test a mere scene change could fade them in.
        if (m_Window && m_Shown)
            ActivateArrows();
        return;
    }
}

qe::CScene* CNavigationArrows::TopScene() const
{
    return m_Window ? m_Window->GetSceneViewManager().GetTopView().GetScene() : nullptr;
}

// Clears the available flags and sets them again from the scenes the top scene can reach now. It
// also raises the arrows: a match while they are hidden starts the fade-in, and without a match
// they stay hidden. Arrows still fading out count as shown, so their fade is not turned round
// here.
void CNavigationArrows::ActivateArrows()
{
    qe::CScene* scene = TopScene();
    if (!scene)
        return;
    qe::CScene* reachable[kMaxReachable] = {};
    const size_t count = scene->GetAvailableScenes(reachable, size_t(kMaxReachable));
    for (int32_t i = 0; i < m_CurrentArrowCount; ++i)
        m_CurrentArrows[size_t(i)].available = false;
    for (size_t s = 0; s < count; ++s)
    {
        if (!reachable[s])
            continue;
        for (int32_t i = 0; i < m_CurrentArrowCount; ++i)
        {
            SArrow& arrow = m_CurrentArrows[size_t(i)];
            if (!arrow.crosssceneId.Equals(reachable[s]->GetId()))
                continue;
            arrow.available = true;
            if (!m_Shown)
            {
                m_Shown = true;
                m_FadeState = FadeIn;
                LogHudLine("navigation arrows shown %s", scene->GetId().c_str());
            }
            // Only the first arrow toward a reachable scene becomes available; a second one with
            // the same crossscene_id is not drawn.
            break;
        }
    }
}

// Sizes the arrows against a screen 768 high: a height of 1080 gives 1.40625. The height from
// Resize is only the fallback for when the GUI manager or its renderer is not there.
void CNavigationArrows::UpdateScale()
{
    int width = 0;
    int height = m_ScreenHeight;
    if (mw::gui::CGUIManager* gui = mw::gui::GetGUIManager())
        if (const mw::graphics::CRenderer* renderer = gui->GetRenderer())
            renderer->GetSourceSize(width, height);
    m_Scale = float(height) / 768.0f;
}

void CNavigationArrows::Show()
{
    if (!m_Shown)
        ActivateArrows();
    UpdateScale();
}

void CNavigationArrows::FadeOutArrows()
{
    if (m_Shown && m_FadeState != FadeOut)
        m_FadeState = FadeOut;
}

void CNavigationArrows::Refresh()
{
    if (!m_Shown)
        ActivateArrows();
}

void CNavigationArrows::RefreshSceneState()
{
    if (m_Window && m_Shown)
        ActivateArrows();
}

// The height is kept for UpdateScale. The scale passed in holds only until the next Update, which
// works it out again from the height.
void CNavigationArrows::Resize(int32_t width, int32_t height, float scale)
{
    (void)width;
    m_ScreenHeight = height;
    m_Scale = scale;
}

// Goes by what the scene reports under the pointer, not by the point. Over a passage to a main
// scene the types of the arrows toward its target decide: 0 or 1 bring the arrows up, 3 sets the
// miniscene cursor, and 2 alone does neither, so shown arrows fade out.
bool CNavigationArrows::OnMouseMove(mw::core::CPointF point)
{
    (void)point;
    qe::CScene* scene = TopScene();
    if (!m_Loaded || m_Zooming || !scene)
        return false;
    qe::CSceneObject* object = nullptr;
    const int kind = scene->GetHoverTarget(object);
    if (kind == qe::scripts::kHoverMiniscenePassage)
        return false;
    if (kind != qe::scripts::kHoverPassage)
    {
        FadeOutArrows();
        return false;
    }
    qe::CScene* target = scene->GetHoverScene();
    bool callsUp = false;
    bool magnifies = false;
    // Every current arrow is looked at, since more than one may lead to the target. A null target
    // skips the loop and counts as no arrow, which fades the arrows out.
    for (int32_t i = 0; target && i < m_CurrentArrowCount; ++i)
    {
        const SArrow& arrow = m_CurrentArrows[size_t(i)];
        if (!arrow.crosssceneId.Equals(target->GetId()))
            continue;
        callsUp = callsUp || arrow.type == 0 || arrow.type == 1;
        magnifies = magnifies || arrow.type == 3;
    }
    if (callsUp)
        Show();
    else
    {
        FadeOutArrows();
        if (magnifies)
            mw::gui::CCursorManager::GetInstance().SetCursor(CGameCursor::kCursorMiniscene);
    }
    return false;
}

void CNavigationArrows::TrackBusy()
{
    if (!m_Window)
        return;
    const bool busy = m_Window->IsBusy() || m_Window->GetSceneViewManager().IsSwitchPending();
    qe::CScene* top = TopScene();
    if (busy && top && !top->HasFlag(qe::SceneFlagMiniscene))
    {
        // Noted once, at the start of a busy spell. On a later call the fade-out may already have
        // cleared m_Shown, and noting it again would lose the need to bring the arrows back.
        if (!m_Suspended)
        {
            m_Suspended = true;
            m_ShownBeforeSuspension = m_Shown;
        }
        if (m_Shown)
            FadeOutArrows();
    }
    else if (m_Suspended)
    {
        m_Suspended = false;
        if (m_ShownBeforeSuspension)
            Show();
    }
}

void CNavigationArrows::Update(int32_t ms)
{
    // OnSceneClosed only sets this flag; the reachable scenes are read here, and only for arrows
    // on screen. It starts out set, so the first update does the same.
    if (m_ActivationPending)
    {
        m_ActivationPending = false;
        if (m_Window && m_Shown)
            ActivateArrows();
    }
    // Has to come before the return below, because hidden arrows depend on it to be shown again
    // after a busy spell.
    TrackBusy();
    UpdateScale();
    if (!m_Shown || !m_Loaded)
        return;
    // Negative time counts as 0, and the product is cut to a whole number: 16 ms gives 13.6, so
    // alpha moves by 13.
    const int32_t step = int32_t(float(ms > 0 ? ms : 0) * kFadePerMs);
    if (m_FadeState == FadeIn)
    {
        m_Alpha += step;
        if (m_Alpha >= 255)
        {
            m_Alpha = 255;
            m_FadeState = FadeSteady;
        }
    }
    else if (m_FadeState == FadeOut)
    {
        m_Alpha -= step;
        if (m_Alpha <= 0)
        {
            m_Alpha = 0;
            m_FadeState = FadeSteady;
            m_Shown = false;
            LogHudLine("navigation arrows hidden");
        }
    }
    // Arrows of one type share one clip, so the clips are updated by type: once, however many
    // arrows use them, and not at all for a type without an available arrow.
    bool used[kTypeCount] = {};
    for (int32_t i = 0; i < m_CurrentArrowCount; ++i)
        if (m_CurrentArrows[size_t(i)].available)
            used[m_CurrentArrows[size_t(i)].type] = true;
    for (int32_t type = 0; type < kTypeCount; ++type)
        if (used[type])
            m_Clips[size_t(type)].Update();
}

void CNavigationArrows::Render(mw::graphics::CRenderer& renderer)
{
    qe::CScene* scene = TopScene();
    if (!m_Shown || !m_Loaded || !scene || scene->HasFlag(qe::SceneFlagMiniscene))
        return;
    // m_Window needs no test here: TopScene gives null without a window, and that case has
    // returned above.
    const qe::CSceneView& view = m_Window->GetSceneViewManager().GetTopView();
    renderer.PushState();
    const mw::graphics::CRenderStateScope outer(renderer);
    renderer.SetColor(mw::graphics::CColor{255, 255, 255, int16_t(m_Alpha)});
    for (int32_t i = 0; i < m_CurrentArrowCount; ++i)
    {
        const SArrow& arrow = m_CurrentArrows[size_t(i)];
        if (!arrow.available)
            continue;
        renderer.PushState();
        const mw::graphics::CRenderStateScope scope(renderer);
        const mw::core::CPointF at = view.SceneToScreen(arrow.x, arrow.y);
        // The view places the arrow, but its size comes from the screen scale and the arrow alone:
        // 1.40625 on a screen 1080 high times a size_scale of 0.8 gives 1.125.
        const float size = m_Scale * arrow.sizeScale;
        renderer.MultiplyTransform(mw::core::MakeTranslationMatrix(at.x, at.y));
        renderer.MultiplyTransform(mw::core::MakeRotationMatrix(arrow.angle * kPi / 180.0f));
        renderer.MultiplyTransform(mw::core::MakeScaleMatrix(size, size));
        m_Clips[size_t(arrow.type)].Render(renderer);
    }
}

const CNavigationArrows::SArrow* CNavigationArrows::FindArrow(const mw::core::CFixedString& sceneId) const
{
    for (int32_t i = 0; i < m_CurrentArrowCount; ++i)
        if (m_CurrentArrows[size_t(i)].crosssceneId.Equals(sceneId))
            return &m_CurrentArrows[size_t(i)];
    return nullptr;
}

int CNavigationArrows::PlayZoomInto(qe::CScene& scene)
{
    const SArrow* arrow = nullptr;
    // Looks for an arrow that both leads to the scene and zooms, where FindArrow would also stop
    // at one marked no_zoom.
    for (int32_t i = 0; i < m_CurrentArrowCount && !arrow; ++i)
        if (m_CurrentArrows[size_t(i)].zoom && m_CurrentArrows[size_t(i)].crosssceneId.Equals(scene.GetId()))
            arrow = &m_CurrentArrows[size_t(i)];
    if (!arrow)
        return -1;
    m_Zooming = true;
    auto effect = std::make_shared<CDrawAttentionEffect>(TopScene());
    CDrawAttentionEffect::SParameters& parameters = effect->GetParameters();
    const mw::core::CPointF point = GetArrowPoint(scene.GetId());
    parameters.centerX = TruncatedCoordinate(point.x);
    parameters.centerY = TruncatedCoordinate(point.y);
    parameters.timeIn = kZoomTimeInMs;
    parameters.timeStop = 0;
    parameters.timeOut = 0;
    parameters.enlargeCoef = kZoomEnlarge;
    if (!m_Window)
        return -1;
    TrackBusy();
    m_Window->GetSceneEffects().AddEffect(effect);
    if (arrow->sound.Length() > 0)
        m_Window->GetAudio().Play(arrow->sound, mw::sound::kKeepF, 100.0f);
    return kZoomDelayMs;
}

bool CNavigationArrows::IsMomental(qe::CScene& scene) const
{
    const SArrow* arrow = FindArrow(scene.GetId());
    return arrow && arrow->momental;
}

// The tip lies half the clip's height from the arrow's position in the direction angle + 90
// degrees, so at angle 0 the arrow points toward larger y. With a clip height of 100, size scale 1
// and position (200, 300), angle 0 gives about (200, 350) and angle 90 about (150, 300). The
// type-0 clip's height serves all types, and the screen scale stays out because the result is in
// scene units.
mw::core::CPointF CNavigationArrows::GetArrowPoint(const mw::core::CFixedString& sceneId) const
{
    const SArrow* arrow = FindArrow(sceneId);
    if (!arrow)
        return {-1.0f, -1.0f};
    const float a = (arrow->angle + 90.0f) * kPi / 180.0f;
    const float d = 0.5f * m_Clips[0].GetTemplateRect().Height * arrow->sizeScale;
    return {arrow->x + std::cos(a) * d, arrow->y + std::sin(a) * d};
}

// The flag tells a missing arrow from a real point at (-1, -1); point is left untouched when no
// arrow leads to the scene.
bool CNavigationArrows::GetArrowPoint(const qe::CScene& scene, mw::core::CPointF& point) const
{
    if (!FindArrow(scene.GetId()))
        return false;
    point = GetArrowPoint(scene.GetId());
    return true;
}

} // namespace game
