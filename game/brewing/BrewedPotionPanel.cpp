/*
 * Announces a brewed potion in a modal window and hands it over when the player presses OK. Init
 * has to come first, since Show does nothing without the progress system. Show looks the potion
 * up, lays the pieces out in design units and has Resize fit them to the screen, after which
 * Render draws them. A press on the button ends in Confirm, which hides the panel and sets a
 * countdown; Update must keep running after that, because it closes the miniscenes when the
 * countdown ends.
 */
#include "game/brewing/BrewedPotionPanel.h"

#include <string_view>

#include "core/DecimalText.h"
#include "core/Matrix3.h"
#include "core/StringTable.h"
#include "game/brewing/ProgressSystem.h"
#include "game/hud/DrawingHelpers.h"
#include "game/hud/HudLog.h"
#include "game/hud/Inventory.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/TextDraw.h"
#include "gui/CursorManager.h"
#include "qe/SceneObject.h"

namespace game
{
namespace
{

constexpr int32_t kTitleString = 758;
constexpr int32_t kDescriptionString = 421;
constexpr int32_t kOkString = 55;
constexpr const char* kTitleFont = "font24_title";
constexpr const char* kTextFont = "font24_window_text_black";
constexpr const char* kButtonFont = "font24_window_button_all";
constexpr mw::core::CPointF kOkPosition{0.0f, 175.0f};
constexpr float kOkInset = 25.0f;
constexpr uint32_t kCentred = 64;
constexpr uint32_t kCentredFromTop = 320;
constexpr mw::graphics::CColor kTitleColor{235, 165, 120, 255};
constexpr mw::graphics::CColor kTextColor{20, 10, 0, 255};
constexpr int32_t kPointerCursor = 100;

float LineHeight(const mw::graphics::CFont* font)
{
    // A missing font counts as height 0, so the layout still runs; RenderText skips such a text.
    return font ? float(font->GetPixHeight()) : 0.0f;
}

std::u16string StringText(int32_t id)
{
    const char16_t* text = mw::core::CStringTable::GetInstance().GetString(id);
    // Building a std::u16string from a null pointer is undefined, so a missing string becomes an
    // empty one.
    return text ? text : u"";
}

// The string id of an object's hint text, written "$id" or "id"; 0 without one.
int32_t HintStringId(const qe::CSceneObject& object)
{
    // The record is tested before the hint is asked for; an object without one ends up with empty
    // text. Both "$421" and "421" give 421.
    const char* hint = object.GetRecord() ? object.GetHint() : nullptr;
    std::string_view text = hint ? hint : "";
    if (!text.empty() && text.front() == '$')
        text.remove_prefix(1);
    return mw::core::ReadLeadingInt32(text);
}

} // namespace

CBrewedPotionPanel::CBrewedPotionPanel()
{
    m_Texts[Title].color = kTitleColor;
    m_Texts[Title].flags = kCentred;
    m_Texts[Description].color = kTextColor;
    m_Texts[Description].flags = kCentredFromTop;
    m_Texts[Description].aboutTop = true;
    m_Texts[Name].color = kTextColor;
    m_Texts[Name].flags = kCentred;
}

CBrewedPotionPanel::~CBrewedPotionPanel() = default;

void CBrewedPotionPanel::Init(CProgressSystem* system, CInventory* inventory)
{
    m_System = system;
    m_Inventory = inventory;
    m_Background.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    m_Background.Load(HashedHudName("windows_window_game_mode"));
    m_Background.GetRect()->SetRelativePosition({0.0f, 0.0f});
    m_Background.GetRect()->SetPositionKnown();
    // The callback captures this, so the panel has to stay at the same address once initialised.
    m_OkButton.SetCallback([this] { Confirm(); });
}

void CBrewedPotionPanel::Show(const mw::core::CFixedString& potionPath)
{
    if (!m_System)
        return;
    // The level has to be entered before the lookup below, which searches the level's objects.
    if (!m_System->IsOpen())
        m_System->EnterProgressLevel();
    // Set before Resize, which only stores its arguments while the panel is hidden.
    m_Visible = true;
    m_Potion = m_System->FindLevelObject(potionPath);
    Layout();
    // Layout has just replaced the picture and set new design rects, so the last known screen size
    // must be applied to them again.
    Resize(m_ScreenWidth, m_ScreenHeight, m_Scale);
}

void CBrewedPotionPanel::Layout()
{
    const mw::graphics::CSurface* back = m_Background.GetSurface();
    // The vertical offsets below count from the background's top edge, and subtracting h / 2 makes
    // them relative to its centre. With h = 800 the title's 40 becomes -360.
    const float w = back ? float(back->GetWidth()) : 0.0f;
    const float h = back ? float(back->GetHeight()) : 0.0f;
    mw::core::CFontManager& fonts = mw::core::CFontManager::GetInstance();
    mw::graphics::CFont* titleFont = fonts.FindFont(kTitleFont);
    mw::graphics::CFont* textFont = fonts.FindFont(kTextFont);

    CPanelText& title = m_Texts[Title];
    title.font = titleFont;
    title.text = StringText(kTitleString);
    PlaceGuiRect(title.rect, {0.0f, 40.0f - h / 2.0f}, w, LineHeight(titleFont));

    CPanelText& description = m_Texts[Description];
    description.font = textFont;
    description.text = StringText(kDescriptionString);
    // Offset and height add up to h / 2: with h = 800, -130 + 530 = 400. A taller background gives
    // all its extra height to this text.
    PlaceGuiRect(description.rect, {0.0f, 270.0f - h / 2.0f}, w, h - 270.0f);

    // The picture and the name come from the potion's inventory picture.
    m_Picture = CSelfScalingTexture();
    // The picture is a fresh object on each layout, so no image or hidden state of an earlier
    // potion carries over, and its rect must be created again.
    m_Picture.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    qe::CSceneObject* picture = m_Potion ? FindInventoryChild(*m_Potion) : nullptr;
    float pictureHeight = 0.0f;
    if (picture)
    {
        m_Picture.AssignFromSceneObject(*picture);
        if (const mw::graphics::CSurface* surface = m_Picture.GetSurface())
            pictureHeight = float(surface->GetHeight());
    }
    else
    {
        m_Picture.Hide();
    }
    m_Picture.GetRect()->SetRelativePosition({0.0f, 250.0f - h / 2.0f});
    m_Picture.GetRect()->SetPositionKnown();
    m_Picture.GetRect()->Recompute();

    CPanelText& name = m_Texts[Name];
    name.font = textFont;
    name.text = picture ? StringText(HintStringId(*picture)) : u"";
    // The name moves down with the picture's height: a picture of 120, a text line of 30 and h =
    // 800 give 120 + 30 + 200 - 400 = -50.
    PlaceGuiRect(name.rect, {0.0f, pictureHeight + LineHeight(textFont) + 200.0f - h / 2.0f}, w,
          LineHeight(titleFont));

    m_OkButton.SetBackground("windows_button_left");
    m_OkButton.SetBackdrop("windows_button_left_back");
    m_OkButton.SetClip("button_glow_left");
    m_OkButton.SetText(kButtonFont, kOkString, kOkInset, kOkInset, kOkInset, kOkInset);
    m_OkButton.SetPosition(kOkPosition);
}

void CBrewedPotionPanel::Resize(int32_t width, int32_t height, float scale)
{
    // An unusable size is dropped and the previous one kept, so m_Scale stays above zero and
    // RenderText can divide by it.
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    if (!m_Visible)
        return;
    m_Background.SetScreen(width, height, scale);
    m_OkButton.Resize(width, height, scale);
    for (CPanelText& text : m_Texts)
        text.rect.SetScreen(width, height, scale);
    m_Picture.SetScreen(width, height, scale);
    if (m_OkButton.GetButtonRect().IsReady())
        LogHudBox("layout brewed_potion_panel ok_button", m_OkButton.GetButtonRect().GetDrawn());
}

void CBrewedPotionPanel::RenderText(mw::graphics::CRenderer& renderer, const CPanelText& text) const
{
    if (!text.font || text.text.empty())
        return;
    const CScreenPlacement& drawn = text.rect.GetDrawn();
    const float px = drawn.left + drawn.rectWidth / 2.0f;
    const float py = text.aboutTop ? drawn.top : drawn.top + drawn.rectHeight / 2.0f;
    // The box in design units about the anchor, scaled back up by the transform.
    const mw::graphics::TextBox box{int32_t(px - drawn.rectWidth / 2.0f / m_Scale),
                                    int32_t(py - (py - drawn.top) / m_Scale), int32_t(drawn.rectWidth / m_Scale),
                                    int32_t(drawn.rectHeight / m_Scale)};
    renderer.PushTransform();
    renderer.MultiplyTransform(mw::core::MakeScaleMatrixAround(m_Scale, m_Scale, px, py));
    renderer.PushColor();
    renderer.SetColor(text.color);
    mw::graphics::DrawTextString(renderer, text.font, text.text, box, text.flags, &text.color);
    renderer.PopColor();
    renderer.PopTransform();
}

void CBrewedPotionPanel::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Visible)
        return;
    m_Background.Render(renderer);
    m_OkButton.Render(renderer);
    m_Picture.Render(renderer);
    for (const CPanelText& text : m_Texts)
        RenderText(renderer, text);
}

void CBrewedPotionPanel::Update(uint32_t elapsedMs)
{
    (void)elapsedMs;
    m_OkButton.UpdateClip();
    // Confirm sets 2, so the first Update leaves 1 and the second reaches 0 and closes the
    // miniscenes once. The test for > 0 keeps an idle counter at 0.
    if (m_CloseFrames > 0 && --m_CloseFrames == 0 && m_System)
        m_System->CloseAllMiniscenes();
}

bool CBrewedPotionPanel::OnMouseClick(mw::core::CPointF point)
{
    if (!m_Visible)
        return m_CloseFrames > 0;
    // Modal: a click beside the button is taken too.
    m_OkButton.OnClick(int32_t(point.x), int32_t(point.y));
    // The click counts as taken even if Confirm ran inside OnClick and has already hidden the
    // panel.
    return true;
}

void CBrewedPotionPanel::Confirm()
{
    // A repeated call stops here, so the potion is added once and the countdown is not restarted.
    if (!m_Visible)
        return;
    // Without a potion no item is added, but the recipe is still reported as brewed and the
    // countdown still starts.
    if (m_Potion && m_Inventory)
        m_Inventory->AddItem(*m_Potion, false);
    m_Potion = nullptr;
    if (m_System)
        m_System->OnPotionBrewed();
    m_CloseFrames = kCloseFrames;
    m_Visible = false;
}

bool CBrewedPotionPanel::OnMouseMove(mw::core::CPointF point)
{
    if (!m_Visible)
        return false;
    if (!m_OkButton.OnMouseMove(int32_t(point.x), int32_t(point.y)))
        mw::gui::CCursorManager::GetInstance().SetCursor(kPointerCursor);
    return true;
}

} // namespace game
