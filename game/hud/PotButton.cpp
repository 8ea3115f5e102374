/*
 * Shows the pot on the HUD, makes it glow when something can be brewed, and opens the brewing
 * level on a click or by itself after news. FlyObjectIn and ShowNews set m_NewsPending; once their
 * times run out and something is brewable, Update starts a countdown that ends in Activate.
 * AddRecipe starts a second chain, in which TransferNext flies the recipe's items out of the
 * inventory one after another. Until the pot is unlocked, by Unlock or a loaded state, it takes no
 * input.
 */
#include "game/hud/PotButton.h"

#include <vector>

#include "game/brewing/ProgressSystem.h"
#include "game/hud/DrawingHelpers.h"
#include "game/hud/Hud.h"
#include "game/hud/HudLog.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MemberCalls.h"
#include "gui/CursorManager.h"

namespace game
{
namespace
{

// Indexed by m_State. Entries 1 and 4 name the same art but load into separate clips, each
// restarted and advanced on its own.
constexpr const char* kStateClipNames[5] = {"gui_pot_normal", "gui_pot_all_components", "gui_pot_over",
                                            "gui_pot_news_object", "gui_pot_all_components"};
constexpr const char* kTrails[2] = {"z83_item_trail01", "z83_item_trail02"};
constexpr float kPotSize = 150.0f;
constexpr float kMaxisceneWidth = 1440.0f;
constexpr float kFlightSpeed = 800.0f;
constexpr float kObjectTurn = 0.05f;
// The ingredient items follow once the recipe sheet has come this far.
constexpr float kRecipeFollowAt = 0.8f;

void AddTrails(CItemFlight& flight)
{
    for (const char* trail : kTrails)
        flight.AddTrail(trail);
}

// Negative time counts as none, so counters never run backwards and the unsigned casts don't wrap.
int32_t Elapsed(int32_t ms)
{
    return ms > 0 ? ms : 0;
}

} // namespace

CPotButton::CPotButton()
{
    for (size_t i = 0; i < m_StateClips.size(); ++i)
        LoadGuiClip(m_StateClips[i], kStateClipNames[i]);
    LoadGuiClip(m_FlyClip, "progress_pot_fly");
    m_Placement.GetLogical().width = kPotSize;
    m_Placement.GetLogical().height = kPotSize;
    m_Placement.SetSizeKnown();
    m_Placement.SetPositionKnown();

    m_UnlockFlight.SetPayloadClip(HashedHudName("gui_pot_for_flight"));
    AddTrails(m_UnlockFlight);
    AddTrails(m_ObjectFlight);
    m_ObjectFlight.SetSpeed(kFlightSpeed);
    m_ObjectFlight.SetRotationSpeed(kObjectTurn);
    m_RecipeFlight.SetPayloadSurface(HashedHudName("effects_other_paper_fly01_90x114"));
    AddTrails(m_RecipeFlight);
    m_RecipeFlight.SetSpeed(kFlightSpeed);
    // A plain design-size screen until the first Resize, so that PlaceButton can already give the
    // flights their end.
    for (CItemFlight* flight : {&m_UnlockFlight, &m_ObjectFlight, &m_RecipeFlight})
        flight->Resize(1920, 1080, 1.0f);
    PlaceButton();
}

void CPotButton::Init(CHud* hud)
{
    m_Hud = hud;
}

// A system set in m_Brewing goes before the window's. The result is null when there is neither, so
// callers check it.
CProgressSystem* CPotButton::Brewing() const
{
    if (m_Brewing)
        return m_Brewing;
    CGameWindow* window = CGameWindow::GetInstance();
    return window ? &window->GetProgressSystem() : nullptr;
}

float CPotButton::VisibleWidth() const
{
    // In design units: 2560 pixels at scale 2 give 1280. In the maxiscene the width is fixed,
    // whatever the screen.
    return m_Maxiscene ? kMaxisceneWidth : float(m_ScreenWidth) / m_Scale;
}

void CPotButton::PlaceButton()
{
    const float w = VisibleWidth();
    for (CSelfScalingClip& clip : m_StateClips)
    {
        // Shifts the art with the right edge of the visible width: 0 at 1920, -240 at 1440.
        clip.GetRect()->SetRelativePosition({w / 2.0f - 960.0f, 0.0f});
        clip.GetRect()->Recompute();
        clip.OnPlacementChanged();
    }
    m_FlyClip.GetRect()->SetRelativePosition({0.0f, 0.0f});
    m_FlyClip.GetRect()->Recompute();
    m_FlyClip.OnPlacementChanged();
    // Keeps the pot 245 units from that same edge: x is 715 at 1920 and 475 at 1440.
    const mw::core::CPointF pot{w / 2.0f - 245.0f, 465.0f};
    m_Placement.SetRelativePosition(pot);
    m_Placement.Recompute();
    LogHudBox("hud pot_button", m_Placement.GetDrawn());
    for (CItemFlight* flight : {&m_UnlockFlight, &m_ObjectFlight, &m_RecipeFlight})
        flight->SetEndPosition(pot);
}

void CPotButton::Resize(int32_t width, int32_t height, float scale)
{
    // The scale is a divisor in VisibleWidth and Unlock, so a bad screen is refused and the last
    // good one stays.
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    for (CSelfScalingClip& clip : m_StateClips)
        clip.SetScreen(width, height, scale);
    m_FlyClip.SetScreen(width, height, scale);
    m_Placement.SetScreen(width, height, scale);
    m_FlyingItems.Resize(width, height, scale);
    for (CItemFlight* flight : {&m_UnlockFlight, &m_ObjectFlight, &m_RecipeFlight})
        flight->Resize(width, height, scale);
    // Comes last because it works from the new width and scale.
    PlaceButton();
}

void CPotButton::EnterMaxisceneMode()
{
    m_Maxiscene = true;
    PlaceButton();
}

void CPotButton::LeaveMaxisceneMode()
{
    m_Maxiscene = false;
    PlaceButton();
}

void CPotButton::OnSceneChanged(qe::CSceneView& view)
{
    for (CItemFlight* flight : {&m_UnlockFlight, &m_ObjectFlight, &m_RecipeFlight})
        flight->SetSceneView(&view);
}

void CPotButton::Unlock(mw::core::CPointF start, float speed)
{
    CMemberCalls::Record("PotButton.Unlock", std::to_string(int(start.x)) + "," + std::to_string(int(start.y)) + "," +
                                                 std::to_string(int(speed)));
    // Set at once, although Render holds the pot back until the flight is over: Update returns
    // early while the pot is locked and would never advance the flight.
    m_Unlocked = true;
    m_UnlockFlying = true;
    m_UnlockFlight.SetSpeed(speed);
    // The screen point as an offset from the design centre.
    const mw::core::CPointF from{(start.x - float(m_ScreenWidth) / 2.0f) / m_Scale,
                                 (start.y - float(m_ScreenHeight) / 2.0f) / m_Scale};
    m_UnlockFlight.Start(from, CFlightPoint::ModeGUI, m_Placement.GetOffset(), CFlightPoint::ModeGUI);
    PlayHudSound("add_to_inventory");
    LogHudLine("pot button unlocked");
}

void CPotButton::FlyObjectIn(qe::CSceneObject* object)
{
    // Without an object there is no flight, but the news and its waiting time still count.
    if (object)
    {
        m_ObjectFlight.SetPayloadObject(object);
        m_ObjectFlight.StartFromObject(object, m_Placement.GetOffset(), CFlightPoint::ModeGUI);
    }
    m_NewsPending = true;
    m_ObjectMs = 0;
}

void CPotButton::ShowNews()
{
    m_State = News;
    m_NewsLeftMs = kNewsMs;
    m_NewsPending = true;
}

void CPotButton::AddRecipe(qe::CSceneObject* recipe, const mw::core::CFixedString& recipeId)
{
    CMemberCalls::Record("PotButton.AddRecipe", CallText(recipeId));
    if (recipe)
        m_RecipeFlight.StartFromObject(recipe, m_Placement.GetOffset(), CFlightPoint::ModeGUI);
    m_RecipeId.AssignN(1, recipeId.RawChars(), recipeId.Length());
    m_RecipePending = true;
    m_TransferPending = false;
    m_TransferItem = nullptr;
    CProgressSystem* brewing = Brewing();
    // Update transfers items only while the inventory is shown, so it is called up when there is
    // one to fetch.
    if (m_RecipeId.Length() != 0 && brewing && m_Hud && brewing->GetIngredients().FindInventoryItem(m_RecipeId))
        m_Hud->GetInventory().Show(false);
}

bool CPotButton::HasFirstCookable() const
{
    const CProgressSystem* brewing = Brewing();
    return brewing && brewing->GetFirstCookableRecipe().Length() != 0;
}

bool CPotButton::HasSomethingToBrew() const
{
    CProgressSystem* brewing = Brewing();
    if (!brewing)
        return false;
    // A selected recipe counts if it is cookable and not yet brewed; failing that, the first
    // cookable recipe decides.
    const CRecipe* selected = brewing->GetRecipes().GetSelectedRecipe();
    if (selected && selected->IsCookable() && selected->GetState() != CRecipe::Brewed)
        return true;
    return HasFirstCookable();
}

void CPotButton::Update(int32_t ms)
{
    const int32_t dt = Elapsed(ms);
    if (m_UnlockFlying && !m_UnlockFlight.IsFlying())
        m_UnlockFlying = false;
    if (!m_Unlocked)
        return;
    const bool toBrew = HasSomethingToBrew();
    m_StateClips[size_t(m_State)].Update(uint32_t(dt));
    m_FlyClip.Update(uint32_t(dt));

    if (m_AutoOpenMs >= 0)
    {
        // The update that reaches the limit only counts; the one after it activates.
        if (m_AutoOpenMs < kAutoOpenMs)
            m_AutoOpenMs += dt;
        else
        {
            m_AutoOpenMs = -1;
            Activate();
        }
    }
    if (m_ObjectMs >= 0)
    {
        if (m_ObjectMs < kObjectMs)
            m_ObjectMs += dt;
        else
            m_ObjectMs = -1;
    }

    // The glow with something to brew: the hover art while the pointer is
    // over the pot, the plain glow while it is away.
    const int32_t brewState = m_Hovered ? HoveredToBrew : ToBrew;
    if (m_State == News)
    {
        // Compared before subtracting, so the rest never drops below 0, the value the countdown
        // check below waits for. With 10 ms left, a step of 16 ends the news.
        if (dt >= m_NewsLeftMs)
        {
            m_NewsLeftMs = 0;
            m_State = toBrew ? brewState : Normal;
        }
        else
            m_NewsLeftMs -= dt;
    }
    else if (toBrew)
        m_State = brewState;

    // While nothing can be brewed, m_NewsPending stays set, so the countdown begins whenever
    // brewing becomes possible.
    if (toBrew && m_NewsPending && m_NewsLeftMs == 0 && m_ObjectMs == -1)
    {
        m_State = brewState;
        // A countdown already under way is not started over.
        if (m_AutoOpenMs == -1)
        {
            m_AutoOpenMs = 0;
            m_FlyClip.Restart();
            m_NewsPending = false;
        }
    }

    if (m_Hud && m_Hud->GetInventory().GetSlideState() == CInventory::Shown)
    {
        // The first item leaves once the recipe's flight is past 0.8, or without waiting if that
        // flight isn't running. Later items wait until the flying ones are idle.
        const bool recipeIn =
            m_RecipePending && (m_RecipeFlight.GetProgress() > kRecipeFollowAt || !m_RecipeFlight.IsRunning());
        if (recipeIn || (m_TransferPending && m_FlyingItems.IsIdle()))
            TransferNext();
    }

    m_FlyingItems.Update(uint32_t(dt));
    for (CItemFlight* flight : {&m_UnlockFlight, &m_ObjectFlight, &m_RecipeFlight})
        flight->Update(uint32_t(dt));
}

// Settles the item that has just flown, then launches the next one found for the recipe. When none
// is found, m_TransferPending stays false and the chain ends. Relies on Update having checked
// m_Hud.
void CPotButton::TransferNext()
{
    CInventory& inventory = m_Hud->GetInventory();
    if (m_TransferItem)
    {
        inventory.SetCellHidden(*m_TransferItem, false);
        // Removed before the search below, so the delivered item is out of the inventory when the
        // next one is sought.
        inventory.RemoveItems({m_TransferItem});
    }
    m_RecipePending = false;
    m_TransferPending = false;
    CProgressSystem* brewing = Brewing();
    m_TransferItem = brewing ? brewing->GetIngredients().FindInventoryItem(m_RecipeId) : nullptr;
    if (!m_TransferItem)
        return;
    const mw::core::CPointF start = inventory.FindItemPoint(*m_TransferItem);
    m_FlyingItems.Resize(m_ScreenWidth, m_ScreenHeight, m_Scale);
    m_FlyingItems.Start(*m_TransferItem, start);
    // Hidden for the length of the flight, so the item isn't seen both in its cell and in the air.
    inventory.SetCellHidden(*m_TransferItem, true);
    m_TransferPending = true;
}

bool CPotButton::OnMouseMove(mw::core::CPointF point)
{
    if (!m_Unlocked)
        return false;
    const bool inside = m_Placement.GetDrawn().Contains(point.x, point.y);
    // Acts only when the pointer crosses the pot's border, so moves inside it don't keep
    // restarting the art.
    if (inside != m_Hovered)
    {
        m_Hovered = inside;
        m_StateClips[inside ? 1 : 0].Restart();
        // Asks only about the first cookable recipe; a brewable selected one gets its glow from
        // the next Update.
        if (inside && HasFirstCookable())
        {
            m_State = HoveredToBrew;
            PlayHudSound("boiler_over");
        }
        else
            m_State = Normal;
    }
    if (m_Hovered)
        mw::gui::CCursorManager::GetInstance().SetCursor(mw::gui::CCursorManager::kHand);
    return m_Hovered;
}

bool CPotButton::OnClick(mw::core::CPointF point)
{
    if (!m_Unlocked || !m_Placement.GetDrawn().Contains(point.x, point.y))
        return false;
    const CProgressSystem* brewing = Brewing();
    // The click is taken only if a recipe is unlocked and Activate succeeds.
    return brewing && brewing->HasUnlockedRecipe() && Activate();
}

bool CPotButton::Activate()
{
    CGameWindow* window = CGameWindow::GetInstance();
    if (!m_Hud || !window)
        return false;
    m_Hud->GetItemInHand().Drop();
    CProgressSystem* brewing = Brewing();
    // Entering is skipped when brewing is already open, but the ingredients are refreshed either
    // way.
    if (brewing && !brewing->IsOpen())
        window->EnterProgressLevel();
    if (brewing)
        brewing->GetIngredients().RefreshCookable();
    m_FlyingItems.FinishAll();
    PlayHudSound("boiler_press");
    return true;
}

bool CPotButton::IsBusy() const
{
    // Idle is 0 for the news, which counts down, and -1 for the two counters that count up from 0.
    return m_UnlockFlying || m_NewsLeftMs > 0 || m_AutoOpenMs >= 0 || m_ObjectMs >= 0;
}

void CPotButton::Render(mw::graphics::CRenderer& renderer)
{
    m_UnlockFlight.Render(renderer);
    // During the unlock flight its payload stands in for the pot, so nothing else is drawn.
    if (!m_Unlocked || m_UnlockFlight.IsFlying())
        return;
    m_StateClips[size_t(m_State)].Render(renderer);
    if (m_AutoOpenMs >= 0)
        m_FlyClip.Render(renderer);
    m_FlyingItems.Render(renderer);
    m_ObjectFlight.Render(renderer);
    m_RecipeFlight.Render(renderer);
}

bool CPotButton::LoadState(qe::CStateReader& reader)
{
    const uint32_t unlocked = reader.ReadUInt();
    // Only 0 and 1 are accepted; other values or data cut short leave m_Unlocked unchanged.
    if (reader.Failed() || unlocked > 1)
        return false;
    m_Unlocked = unlocked != 0;
    return true;
}

} // namespace game
