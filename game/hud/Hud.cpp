/*
 * Hands each frame's update, draw, resize and mouse event of a running game's overlay on to its
 * parts in a fixed order. Init wires the parts to each other and to the scene views. After that
 * the hidden flag and the minigame, progress and maxiscene flags decide which parts are drawn and
 * offered input. Mouse handlers stop at the first part that takes the event, so their order is
 * also the priority between overlapping pieces. Saving and loading walk the same five parts in the
 * same order, each held to its own byte budget.
 */
#include "game/hud/Hud.h"

#include <algorithm>

#include "anim/ClipLibrary.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "game/brewing/ProgressSkipButton.h"
#include "game/brewing/ProgressSystem.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneViewManager.h"
#include "graphics/TextureManager.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace game
{

namespace
{

constexpr mw::core::CPointF kDesignCentre{960.0f, 540.0f};
constexpr float kDesignWidth = 1920.0f;
// The border clip sits this far left of the left panel clip.
constexpr float kBorderOffset = -33.0f;
// The border texture's design point relative to the screen's left edge.
constexpr mw::core::CPointF kBorderTexture{1.0f, 563.0f};
// The left panel clip's offset inside the maxiscene frame.
constexpr float kMaxisceneLeftPanel = 240.0f;

// The hash is brought up to date before the name leaves, so the result can go straight into the
// clip and texture lookups.
mw::core::CFixedString88 Hashed(const char* text)
{
    mw::core::CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

// The largest of the parts' budgets: the part writer's capacity.
constexpr int32_t kLargestPart = std::max({CInventory::kSaveSize, CHintButton::kSaveSize, CPotButton::kSaveSize,
                                           CHintManaHog::kSaveSize, CNotepad::kSaveSize});

} // namespace

bool IsMaxiscene(const qe::CScene& scene)
{
    return scene.HasFlag(qe::SceneFlagMiniscene) && !scene.HasFlag(qe::SceneFlagNoGuiMiniscene) &&
           scene.GetWidth() == 1920 && scene.GetHeight() == 1080;
}

// The parts take the parameter and not m_BonusChapter: that member is declared after them, so it
// is not yet set while they are being built.
CHud::CHud(bool bonusChapter) : m_HintButton(bonusChapter), m_Notepad(bonusChapter), m_BonusChapter(bonusChapter)
{
    // The HUD hands out its own address here and again in Init, so it must stay where it was
    // built; the deleted copy operations fit that rule.
    m_HintButton.SetHost(this);
    m_HintMana.SetHost(this);
}

void CHud::Init(CSceneViewManager& views)
{
    // Stays null until this call, which is why LoadLevel, SetNotepadLevel and IsSwitchPending test
    // it first.
    m_Views = &views;
    m_NavigationArrows.HelperLoadClip();
    // Passes the window as it is now. SetGameWindow changes only the HUD's own pointer, so it has
    // to be called before Init for the frame set to get the window.
    m_FrameSet.SetGameWindow(m_Window);
    m_ActiveAreaMarkers.SetHost(this, &m_Inventory);
    m_ItemInHand.Init(&m_Inventory);
    m_Inventory.Init(&m_ItemInHand, &views, &m_ItemNameSign);
    m_HintButton.SetSceneAndInventory(&views, &m_Inventory);
    m_HintMana.SetHintButton(&m_HintButton);
    m_PotButton.Init(this);
    m_DescriptionLine.Init(&views);
    m_ScrollButton.Init(this);
    m_MapButton.Init(this);
    LoadFloatWindows();
    // The callback looks at m_Window when the button is pressed, so a window set after Init still
    // gets the call; without one the press does nothing.
    m_MenuButton.SetCallback([this] {
        if (m_Window)
            m_Window->OnMenuButton();
    });
    m_NavigationArrows.SetScene(views.GetTopView());
    // Art that the data lacks is left out with a line in the log: the panel
    // is decoration, not worth a message box at every game start.
    auto known = [](bool found, const char* name) {
        if (!found)
            mw::core::CLog::GetInstance().Print("game", 2, "the HUD's left panel has no \"%s\"", name);
        return found;
    };
    for (auto [clip, name] :
         {std::pair{&m_LeftPanel, "game_screen_left_panel"}, std::pair{&m_BorderClip, "border_left"}})
    {
        // The rectangle is made even when its art is missing, because Resize places all three
        // pieces without asking which of them were loaded.
        clip->CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
        if (known(mw::misc::anim::CClipLibrary::GetInstance().FindClip(Hashed(name)) != nullptr, name))
            clip->Load(Hashed(name));
    }
    const char* border = "windows_miniframe_large_left_panel_border_left";
    m_BorderTexture.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    if (known(mw::graphics::CTextureManager::GetInstance().GetSurface(Hashed(border)) != nullptr, border))
        m_BorderTexture.Load(Hashed(border));
    // Edge 0 is the left edge of a 16:9 screen; the next Resize puts in the real one.
    PlaceLeftPanel(0.0f);
    m_CompassButton.Init(this);
}

// Ends hidden, with the menu button gone too, so the level's start has to call Show. The
// difficulty is read from the profile afresh, which picks up a change made since the last level.
void CHud::Reset()
{
    CMemberCalls::Record("Hud.Reset");
    m_HintButton.Reset();
    m_Inventory.Reset();
    SetDifficulty(ProfileDifficulty());
    Hide();
}

void CHud::LoadLevel(qe::CQuest& quest, qe::CScene& scene)
{
    // In progress mode the arrows and the hint mana keep the data of the level they already have.
    if (!m_ProgressMode)
    {
        m_NavigationArrows.LoadLevel(quest);
        m_HintMana.LoadDataForLevel(&quest, &scene);
    }
    // The top view may have no scene yet; the arrows then stay with the view they were given
    // before.
    if (m_Views && m_Views->GetTopView().GetScene())
        m_NavigationArrows.SetScene(m_Views->GetTopView());
}

void CHud::SetNotepadLevel(qe::CQuest& quest)
{
    m_Notepad.SetLevel(quest, &m_Inventory, m_Window, this);
    if (m_Views)
        m_NavigationArrows.SetScene(m_Views->GetTopView());
}

// Passes the value on to the parts that have a difficulty of their own. A new part of that kind
// must be added here, since both Reset and LoadState rely on this one call.
void CHud::SetDifficulty(int32_t difficulty)
{
    m_Difficulty = difficulty;
    m_HintButton.SetDifficulty(difficulty);
    m_HintMana.SetDifficulty(difficulty);
    m_SkipButton.SetDifficulty(difficulty);
    // The brewing skip button belongs to the progress system, not to the HUD, and may not exist.
    if (m_Window)
        if (CProgressSkipButton* brewing = m_Window->GetProgressSystem().GetSkipButton())
            brewing->SetDifficulty(difficulty);
}

void CHud::SetMinigameMode(bool on)
{
    // The old value tells a real change from a repeated call. The skip button is reset each time,
    // but the inventory is hidden only when the mode goes on, and the help button only when it
    // goes off.
    const bool was = m_MinigameMode;
    m_MinigameMode = on;
    m_SkipButton.Reset();
    if (on && !was)
        m_Inventory.Hide(true);
    else if (!on && was)
        m_HelpButton.Hide();
}

void CHud::LeaveProgressMode()
{
    m_ItemInHand.Drop();
    m_ProgressMode = false;
}

void CHud::Hide()
{
    m_Hidden = true;
    m_MenuButtonVisible = false;
}

void CHud::Show()
{
    m_Hidden = false;
    m_MenuButtonVisible = true;
}

void CHud::Update(int32_t ms)
{
    CMemberCalls::Record("Hud.Update");
    // Negative time is cut to 0 before the cast: -5 would otherwise become 4294967291 ms for the
    // parts that take unsigned time.
    const uint32_t elapsed = uint32_t(std::max(ms, 0));
    m_ItemInHand.Update();
    m_HintButton.Update(elapsed);
    m_HintMana.Update(elapsed);
    m_Inventory.Update(ms);
    m_MenuButton.Update(elapsed);
    m_HelpButton.Update(ms);
    m_FrameSet.Update(ms);
    m_NavigationArrows.Update(ms);
    m_Notepad.Update(ms);
    m_ScrollButton.Update(ms);
    m_MapButton.Update(ms);
    m_PotButton.Update(ms);
    m_DescriptionLine.Update(elapsed);
    m_Voiceover.Update(ms);
    for (CFloatWindow& window : m_FloatWindows)
        window.Update(ms);
    m_ActiveAreaMarkers.Update(ms);
    m_CompassButton.Update(ms);
    // The skip button's time stands still outside a minigame.
    if (m_MinigameMode)
        m_SkipButton.Update(ms);
    // Read after the inventory's own update, so Render sees this frame's state. The sign shows
    // only with the inventory fully out, not while it slides.
    m_SignVisible = m_Inventory.GetSlideState() == CInventory::Shown;
}

// The order of the calls is the stacking order: what is drawn later lies on top. Moving a line
// changes what covers what, and the click order should be checked along with it.
void CHud::Render(mw::graphics::CRenderer& renderer)
{
    CMemberCalls::Record("Hud.Render");
    const bool mapOpen = m_Notepad.IsMapOpen();
    if (!m_Hidden)
    {
        if (!m_MinigameMode && !m_ProgressMode)
            m_Inventory.Render(renderer);
        // Progress mode keeps the hint button and the compass but not the inventory or the pot
        // button, hence the separate tests. The order of drawing is the reason they are not merged
        // into one block.
        if (!m_MinigameMode)
        {
            m_HintButton.Render(renderer);
            m_CompassButton.Render(renderer);
        }
        if (!m_MinigameMode && !m_ProgressMode)
            m_PotButton.Render(renderer);
        if (m_MinigameMode)
            m_SkipButton.Render(renderer);
        if (!m_ProgressMode)
        {
            // The border texture keeps its place at the screen's edge while the other two pieces
            // move into the frame, so it is not drawn during a maxiscene.
            if (!m_MaxisceneMode)
                m_BorderTexture.Render(renderer);
            m_LeftPanel.Render(renderer);
            m_ScrollButton.Render(renderer);
            m_MapButton.Render(renderer);
            m_BorderClip.Render(renderer);
            // With the map open the menu button is drawn here, before the notepad, so that the
            // page covers it; otherwise it comes after the other pieces below.
            if (mapOpen)
                m_MenuButton.Render(renderer);
            m_Notepad.Render(renderer);
        }
        if (!m_MinigameMode && !m_ProgressMode && !m_Notepad.IsOpen())
        {
            m_NavigationArrows.Render(renderer);
            m_ActiveAreaMarkers.Render(renderer);
        }
        m_HintMana.Render(renderer);
        m_DescriptionLine.Render(renderer);
        m_ItemInHand.Render(renderer);
    }
    // Over everything but the open map page.
    if (m_MenuButtonVisible && !mapOpen)
        m_MenuButton.Render(renderer);
    if (!m_Hidden && m_SignVisible)
        m_ItemNameSign.Render(renderer);
    // Drawn even while the HUD is hidden. OnMouseClick matches this by trying the notes window
    // before it looks at m_Hidden.
    for (CFloatWindow& window : m_FloatWindows)
        window.Render(renderer);
}

void CHud::Resize(int width, int height, float scale)
{
    CMemberCalls::Record("Hud.Resize");
    // The size is kept because LeaveMaxiscene repeats the last Resize with it and LoadFloatWindows
    // sizes its windows by it.
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_ScreenScale = scale;
    m_DescriptionLine.Resize(width, height, scale);
    m_Inventory.Resize(width, height, scale);
    m_HintButton.Resize(width, height, scale);
    m_HintMana.Resize(width, height, scale);
    m_MenuButton.Resize(width, height, scale);
    m_HelpButton.Resize(width, height, scale);
    m_SkipButton.Resize(width, height, scale);
    m_FrameSet.Resize(width, height, scale);
    m_NavigationArrows.Resize(width, height, scale);
    m_Notepad.Resize(width, height, scale);
    m_ScrollButton.Resize(width, height, scale);
    m_MapButton.Resize(width, height, scale);
    m_PotButton.Resize(width, height, scale);
    m_ItemInHand.Resize(width, height, scale);
    m_ItemNameSign.Resize(scale);
    for (CFloatWindow& window : m_FloatWindows)
        window.Resize(width, height, scale);
    m_ActiveAreaMarkers.Resize(width, height, scale);
    m_CompassButton.Resize(width, height, scale);

    // Runs after the parts' own Resize, so that docking or undocking is applied on top of their
    // new places.
    if (m_MaxisceneMode)
    {
        DockPanelPieces();
        // With the offset of 240 the panel stands at x 960 + 240 = 1200 and the border clip 33
        // further left, at 1167.
        m_LeftPanel.SetPosition(kDesignCentre + mw::core::CPointF{kMaxisceneLeftPanel, 0.0f});
        m_BorderClip.SetPosition(kDesignCentre + mw::core::CPointF{kMaxisceneLeftPanel + kBorderOffset, 0.0f});
    }
    else
    {
        UndockPanelPieces();
        // The design x of the real screen's left edge.
        const float edge = scale > 0.0f ? (kDesignWidth - float(width) / scale) / 2.0f : 0.0f;
        // A 2560x1080 screen at scale 1 is 640 units wider than the design, so its left edge lies
        // at (1920 - 2560) / 2 = -320. At 1440x1080 the edge is +240. A scale of 0 gives edge 0
        // and avoids the division.
        PlaceLeftPanel(edge);
    }
    // The casts give the braced list one element type; with mixed pointer types the loop would not
    // compile. OnPlacementChanged comes last, when both the new position and the new screen are
    // set.
    for (CSelfScalingRenderObject* art :
         {static_cast<CSelfScalingRenderObject*>(&m_LeftPanel), static_cast<CSelfScalingRenderObject*>(&m_BorderClip),
          static_cast<CSelfScalingRenderObject*>(&m_BorderTexture)})
    {
        art->SetScreen(width, height, scale);
        art->OnPlacementChanged();
    }
}

// The clips are placed from the design centre, the texture from the edge itself. For edge -320 the
// panel goes to x 640, the border clip to 607 and the texture to -319.
void CHud::PlaceLeftPanel(float edge)
{
    m_LeftPanel.SetPosition(kDesignCentre + mw::core::CPointF{edge, 0.0f});
    m_BorderClip.SetPosition(kDesignCentre + mw::core::CPointF{edge + kBorderOffset, 0.0f});
    m_BorderTexture.SetPosition({edge + kBorderTexture.x, kBorderTexture.y});
}

// Names the same seven pieces as UndockPanelPieces. A piece added to only one of the two would
// stay in the frame or never enter it.
void CHud::DockPanelPieces()
{
    m_HintButton.Dock();
    m_Notepad.Dock();
    m_ScrollButton.Dock();
    m_MapButton.Dock();
    m_MenuButton.Dock();
    m_PotButton.Dock();
    // The compass hides in the frame.
    m_CompassButton.Dock();
}

void CHud::UndockPanelPieces()
{
    m_HintButton.Undock();
    m_Notepad.Undock();
    m_ScrollButton.Undock();
    m_MapButton.Undock();
    m_MenuButton.Undock();
    m_PotButton.Undock();
    m_CompassButton.Undock();
}

void CHud::EnterMaxiscene()
{
    m_MaxisceneMode = true;
    DockPanelPieces();
    // The same two places that Resize gives while the mode is on, so resizing inside a maxiscene
    // does not shift the panel.
    m_LeftPanel.SetPosition(kDesignCentre + mw::core::CPointF{kMaxisceneLeftPanel, 0.0f});
    m_BorderClip.SetPosition(kDesignCentre + mw::core::CPointF{kMaxisceneLeftPanel + kBorderOffset, 0.0f});
}

void CHud::LeaveMaxiscene()
{
    // Must be cleared before the Resize below, which would otherwise take the maxiscene branch and
    // dock the pieces again.
    m_MaxisceneMode = false;
    UndockPanelPieces();
    PlaceLeftPanel(0.0f);
    // The edge-hugging places for the screen as it is.
    Resize(m_ScreenWidth, m_ScreenHeight, m_ScreenScale);
}

void CHud::RefreshSceneState()
{
    CMemberCalls::Record("Hud.RefreshSceneState");
    m_HintMana.RefreshAvailability();
    m_NavigationArrows.RefreshSceneState();
    m_ActiveAreaMarkers.Rebuild();
}

// The parts hear of the new view first, then the modes follow its scene. A view without a scene
// counts as no miniscene and so ends both the maxiscene and the minigame mode.
void CHud::OnSceneChanged(qe::CSceneView& view)
{
    CMemberCalls::Record("Hud.OnSceneChanged");
    m_HintButton.OnSceneChanged(view);
    m_HintMana.OnSceneOpened(view);
    m_FrameSet.OnSceneChanged(view);
    m_PotButton.OnSceneChanged(view);
    m_DescriptionLine.Hide();
    const qe::CScene* scene = view.GetScene();
    const bool miniscene = scene && scene->HasFlag(qe::SceneFlagMiniscene);
    // Leaving asks only whether the new scene is a miniscene, not whether it is a maxiscene: a
    // smaller miniscene opened over a maxiscene leaves the pieces docked.
    if (!m_MaxisceneMode && scene && IsMaxiscene(*scene))
        EnterMaxiscene();
    else if (m_MaxisceneMode && !miniscene)
        LeaveMaxiscene();
    // This only ends the minigame mode; opening a minigame's scene does not start it here.
    if (m_MinigameMode && !miniscene)
        SetMinigameMode(false);
    m_ActiveAreaMarkers.SetScene(view);
}

void CHud::OnSceneClosed(qe::CScene& scene)
{
    CMemberCalls::Record("Hud.OnSceneClosed");
    // Closing a smaller miniscene that lay over the maxiscene fails the second test and keeps the
    // pieces docked. The flag test skips the work when OnSceneChanged has already left the mode.
    if (m_MaxisceneMode && IsMaxiscene(scene))
        LeaveMaxiscene();
    m_NavigationArrows.OnSceneClosed();
}

void CHud::RenderSceneOverlay(mw::graphics::CRenderer& renderer, qe::CSceneView& view)
{
    if (m_Notepad.IsMapOpen())
        m_Notepad.Render(renderer);
    // The help button is missing from Render on purpose of order: it belongs to the scene's
    // overlay and is drawn in this pass.
    if (m_MinigameMode || m_MaxisceneMode)
        m_HelpButton.RenderSceneOverlay(renderer);
    m_FrameSet.RenderSceneOverlay(view.GetScene(), renderer);
}

bool CHud::OnMouseClick(mw::core::CPointF screen, mw::core::CPointF scene)
{
    CMemberCalls::Record("Hud.OnMouseClick");
    const bool mapOpen = m_Notepad.IsMapOpen();
    if (m_MenuButtonVisible && !mapOpen && m_MenuButton.OnClick(int32_t(screen.x), int32_t(screen.y)))
        return true;
    // Tried before the hidden and busy tests, so the notes window can open the memorials page in
    // either state. The morphs window takes no clicks.
    if (m_FloatWindows[FloatWindowNotes].OnClick(screen))
    {
        m_Notepad.Open(CNotepad::PageMemorials);
        return true;
    }
    if (m_Hidden)
        return false;
    // While the game is busy, a shown description bubble is the one remaining piece that may take
    // the click; anything else is refused.
    if (IsBusy())
        return m_DescriptionLine.IsBubbleMode() && m_DescriptionLine.GetBubble().IsShown() &&
               m_DescriptionLine.OnClick(screen);
    // Never takes the click: a playing line stops at its next update.
    m_Voiceover.OnClick(screen);
    if (!m_ProgressMode)
    {
        // The notepad is skipped during a pending scene switch. A click it takes also ends the
        // hint on display.
        if (!IsSwitchPending() && m_Notepad.OnClick(screen))
        {
            m_HintButton.EndHintDisplay(false);
            return true;
        }
        if (m_ScrollButton.OnClick(screen) || m_MapButton.OnClick(screen))
            return true;
    }
    if (!m_MinigameMode)
    {
        // Each || stops at the first part that takes the click, so the parts after it never hear
        // of it.
        if (!m_ProgressMode && (m_Inventory.OnClick(screen) || m_PotButton.OnClick(screen)))
            return true;
        if (m_HintButton.OnClick(screen) || m_CompassButton.OnClick(screen))
            return true;
    }
    else if (m_SkipButton.OnClick(screen) || m_HelpButton.OnClick(screen))
        return true;
    if (m_DescriptionLine.OnClick(screen) || m_FrameSet.OnClick(screen))
        return true;
    // The hint mana is tested against the scene point, the other parts against the screen point.
    // Coming last, it yields to any piece that lies over it.
    return m_HintMana.OnClick(scene);
}

// Runs through the parts much as OnMouseClick does, but both floating windows take moves and the
// arrows join in. Once a part takes the move the later ones are not told, so a part cannot count
// on seeing each move.
bool CHud::OnMouseMove(mw::core::CPointF screen, mw::core::CPointF scene)
{
    // Only a shown menu button takes moves: a hidden one would answer
    // hovers over an empty corner.
    if (m_MenuButtonVisible && !m_Notepad.IsMapOpen() && m_MenuButton.OnMouseMove(int32_t(screen.x), int32_t(screen.y)))
        return true;
    if (IsBusy())
        return false;
    for (CFloatWindow& window : m_FloatWindows)
        if (window.OnMouseMove(screen))
            return true;
    if (!m_ProgressMode &&
        (m_Notepad.OnMouseMove(screen) || m_ScrollButton.OnMouseMove(screen) || m_MapButton.OnMouseMove(screen)))
        return true;
    if (!m_MinigameMode)
    {
        if (!m_ProgressMode && (m_Inventory.OnMouseMove(screen) || m_PotButton.OnMouseMove(screen)))
            return true;
        if (m_HintButton.OnMouseMove(screen) || m_CompassButton.OnMouseMove(screen))
            return true;
        // After the panel pieces, so that a piece lying over an arrow gets the hover.
        if (!m_ProgressMode && m_NavigationArrows.OnMouseMove(screen))
            return true;
    }
    else if (m_SkipButton.OnMouseMove(screen) || m_HelpButton.OnMouseMove(screen))
        return true;
    if (m_DescriptionLine.OnMouseMove(screen) || m_FrameSet.OnMouseMove(screen))
        return true;
    return m_HintMana.OnMouseMove(scene);
}

bool CHud::OnMouseUp(mw::core::CPointF screen, mw::core::CPointF scene, CGameEvent& event)
{
    (void)scene;
    // A release over the menu button is taken without touching the event. Only the notepad and the
    // frame set are given the event to fill.
    if (m_MenuButtonVisible && m_MenuButton.HitTest(int32_t(screen.x), int32_t(screen.y)))
        return true;
    if (m_Hidden || IsBusy())
        return false;
    if (!m_ProgressMode &&
        (m_Notepad.DescribeClick(screen, event) || m_ScrollButton.OnMouseUp(screen) || m_MapButton.OnMouseUp(screen)))
        return true;
    if (!m_MinigameMode)
    {
        if (!m_ProgressMode && m_Inventory.OnMouseUp(screen))
            return true;
        if (m_HintButton.OnMouseUp(screen))
            return true;
    }
    else if (m_HelpButton.OnMouseUp(screen) || m_SkipButton.OnMouseUp(screen))
        return true;
    if (m_DescriptionLine.OnMouseUp(screen))
        return true;
    return m_FrameSet.OnMouseUp(screen, event);
}

void CHud::ShowFloatWindow(int32_t index)
{
    // The test also guards the array of two: an index such as -1 or 2 is ignored.
    if (index == FloatWindowNotes || index == FloatWindowMorphs)
        m_FloatWindows[size_t(index)].Show();
}

void CHud::GetFloatWindowCounts(int32_t index, int32_t& first, int32_t& second) const
{
    first = 0;
    second = 0;
    if (index != FloatWindowNotes && index != FloatWindowMorphs)
        return;
    first = m_FloatWindows[size_t(index)].GetCount();
    second = m_FloatWindows[size_t(index)].GetMaximum();
}

// A part added to SaveState and LoadState must be counted here and in kLargestPart as well.
int32_t CHud::GetSaveSize() const
{
    return m_Notepad.GetSaveSize() + m_PotButton.GetSaveSize() + m_Inventory.GetSaveSize() + m_HintMana.GetSaveSize() +
           m_HintButton.GetSaveSize();
}

void CHud::SaveState(qe::CStateWriter& writer)
{
    // Allocated at the first save and reused by later ones.
    if (m_PartWriter.GetCapacity() < size_t(kLargestPart))
        m_PartWriter.Allocate(size_t(kLargestPart));
    auto part = [&](int32_t budget, auto&& save) {
        m_PartWriter.Reset();
        save(m_PartWriter);
        // Two limits are checked: Failed covers running out of the shared buffer, the length
        // covers a part whose own budget is smaller than that buffer.
        if (m_PartWriter.Failed() || m_PartWriter.GetLength() > size_t(budget))
        {
            mw::core::CLog::GetInstance().Print("game", 3, "a part of the HUD's saved state passes its %d bytes",
                                                budget);
            // The writer has no room for that: fill it until it fails, so that
            // the image is dropped.
            while (!writer.Failed())
                writer.WriteByte(0);
            return;
        }
        // Only the bytes really written go out, with no padding. A part with a budget of 100 that
        // writes 40 is followed at once by the next part, so on loading it must read exactly those
        // 40.
        const uint8_t* bytes = m_PartWriter.GetData();
        for (size_t i = 0; i < m_PartWriter.GetLength(); ++i)
            writer.WriteByte(bytes[i]);
    };
    part(m_Inventory.GetSaveSize(), [&](qe::CStateWriter& w) { m_Inventory.SaveState(w); });
    part(m_HintButton.GetSaveSize(), [&](qe::CStateWriter& w) { m_HintButton.SaveState(w); });
    part(m_PotButton.GetSaveSize(), [&](qe::CStateWriter& w) { m_PotButton.SaveState(w); });
    part(m_HintMana.GetSaveSize(), [&](qe::CStateWriter& w) { m_HintMana.SaveState(w); });
    part(m_Notepad.GetSaveSize(), [&](qe::CStateWriter& w) { m_Notepad.SaveState(w); });
}

// The order must match SaveState, since nothing in the data marks where a part begins. On false
// the parts before the failing one have already taken their new state.
bool CHud::LoadState(qe::CStateReader& reader, qe::CQuest& level)
{
    // Each part reads from a window that ends at its budget; the running
    // reader then moves past what the part read.
    auto part = [&](int32_t budget, auto&& load) {
        // Parts are stored unpadded, so near the end fewer bytes than the budget may be left; that
        // alone is no error.
        const size_t size = std::min(size_t(budget), reader.GetRemaining());
        // Reading 0 bytes gives the current address without moving the reader.
        const uint8_t* at = reader.ReadBytes(0);
        if (!at)
            return false;
        qe::CStateReader window(at, size);
        if (!load(window) || window.Failed())
            return false;
        return reader.ReadBytes(window.GetPosition()) != nullptr;
    };
    const bool loaded =
        part(m_Inventory.GetSaveSize(), [&](qe::CStateReader& r) { return m_Inventory.LoadState(r, level); }) &&
        part(m_HintButton.GetSaveSize(), [&](qe::CStateReader& r) { return m_HintButton.LoadState(r); }) &&
        part(m_PotButton.GetSaveSize(), [&](qe::CStateReader& r) { return m_PotButton.LoadState(r); }) &&
        part(m_HintMana.GetSaveSize(), [&](qe::CStateReader& r) { return m_HintMana.LoadState(r); }) &&
        part(m_Notepad.GetSaveSize(), [&](qe::CStateReader& r) { return m_Notepad.LoadState(r); });
    if (!loaded)
    {
        mw::core::CLog::GetInstance().Print("game", 3, "the HUD's saved state is damaged");
        return false;
    }
    // The window's count is not stored by the HUD but taken from the notepad, so this has to wait
    // until the notepad is loaded.
    m_FloatWindows[FloatWindowNotes].SetCount(m_Notepad.GetMemorialCount());
    // The current profile decides the difficulty, and it is applied after the parts have read
    // their state.
    SetDifficulty(ProfileDifficulty());
    return true;
}

bool CHud::IsSwitchPending() const { return m_Views && m_Views->IsSwitchPending(); }

// Anything but 1 counts as easy, so a stored 2 gives 0.
int32_t CHud::ProfileDifficulty()
{
    const CProfileManager* profiles = CProfileManager::GetInstance();
    return profiles && profiles->GetDifficulty() == 1 ? 1 : 0;
}

bool CHud::IsBusy() const { return m_Window && m_Window->IsBusy(); }

bool CHud::IsCutScenePlaying() const { return m_Window && m_Window->IsCutScenePlaying(); }

bool CHud::IsMinigameScene(const qe::CScene& scene) const
{
    // The cast is needed because the manager asks for a non-const scene. Without a window the
    // answer is no.
    return m_Window && m_Window->GetMinigamesManager().HasMinigameOnScene(const_cast<qe::CScene&>(scene));
}

// The centre is written only when the answer is true; the caller's value is otherwise left alone.
bool CHud::GetPotHint(mw::core::CPointF& centre) const
{
    // An unlocked pot with nothing to cook would take every hint away from the scene.
    if (!m_Window || m_Window->GetProgressSystem().IsOpen() || !m_PotButton.IsUnlocked() ||
        !m_PotButton.HasFirstCookable())
        return false;
    centre = m_PotButton.GetCentre();
    return true;
}

bool CHud::GetArrowPoint(const qe::CScene& scene, mw::core::CPointF& point) const
{
    return m_NavigationArrows.GetArrowPoint(scene, point);
}

// An empty name means either no game window or a finished step; the caller cannot tell the two
// apart.
mw::core::CFixedString88 CHud::GetTutorialStepName() const
{
    if (!m_Window)
        return {};
    const CTutorial& tutorial = m_Window->GetTutorial();
    // A step whose stages are all over no longer holds anything back.
    if (tutorial.GetCurrentStep().IsFinished())
        return {};
    return tutorial.GetCurrentStepName();
}

void CHud::ShowDescription(int32_t stringId) { m_DescriptionLine.SetText(stringId); }

} // namespace game
