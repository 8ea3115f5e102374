/*
 * Draws a button as a cross-fade between two of four state images cut from one strip, and turns
 * mouse events into sounds and parent events. The mouse handlers keep the logical state in
 * m_State, while SetState picks the pair of looks m_FadeFrom and m_FadeTo. The fade clock runs up
 * toward the From look and down toward the To look, and Update turns its elapsed time into image
 * alpha and content colour. Loading must finish with SetState, because freshly built images are
 * hidden.
 */
#include "gui/ButtonWidget.h"

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/TextHelpers.h"
#include "core/TimeManager.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "gui/CursorManager.h"
#include "gui/LabelWidget.h"
#include "gui/TemplateLoadGuard.h"
#include "gui/TexturesAlpha.h"
#include "gui/WidgetMath.h"
#include "gui/WidgetSound.h"
#include "gui/XmlValues.h"

namespace mw::gui
{
namespace
{

// The position of a letter is also the index of its image in m_Images and of its colour in
// m_ContentColors, so these orders must agree.
constexpr char kLooks[4] = {'n', 'o', 'p', 'd'};

// The next multiple of step at or above value (step > 0).
int32_t RaiseToStep(int32_t value, int32_t step)
{
    // The second modulo keeps the rest non-negative for negative values: -5 with step 4 gives rest
    // 3 and result -4, while 10 gives rest 2 and result 12.
    const int32_t rest = ((value % step) + step) % step;
    return rest == 0 ? value : value + (step - rest);
}

} // namespace

CButtonWidget::CButtonWidget() : CButtonWidget(graphics::CSprite(), nullptr, core::CFixedString88(), 0, 0) {}

CButtonWidget::CButtonWidget(const graphics::CSprite& sprite, const misc::CCountedRef<CWidget>& content,
                             const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | kEventMask), m_Content(content), m_FadeClock(core::CreateClock())
{
    // Must precede BuildStateImages, which counts the letters to find the slice width.
    m_StatesMask.Assign("nopd");
    BuildStateImages(sprite);
    CSizeF size = m_Content ? m_Content->GetContentSize() : CSizeF{};
    if (m_Images[kNormal])
        size = GetContentSize();
    if (m_Content)
        AddChild(m_Content);
    SetSize(size.width, size.height);
    // SetState leaves the clock running backward, so the direction is set after it.
    SetState(kNormal, kOver);
    // At rest the normal look shows: the fade runs toward it.
    SetFadeDirection(1);
}

CButtonWidget::~CButtonWidget()
{
    core::ResetClock(m_FadeClock);
}

// Only stores the mask; images already cut keep their slices until BuildStateImages runs again.
void CButtonWidget::SetStatesMask(const char* mask)
{
    m_StatesMask.Assign(mask);
}

void CButtonWidget::SetSounds(const core::CFixedString88& press, const core::CFixedString88& over,
                              const core::CFixedString88& disabledPress)
{
    m_PressSound = press;
    m_OverSound = over;
    m_DisabledPressSound = disabledPress;
}

// Slices go to the present letters in the order n, o, p, d, whatever their order in the mask; an
// absent look reuses slice 0. With mask "no" and a source 120 wide, each slice is 60: n starts at
// 0, o at 60, p and d at 0. A sprite without a surface leaves the present images alone.
void CButtonWidget::BuildStateImages(const graphics::CSprite& sprite)
{
    graphics::CSurface* surface = sprite.GetSurface();
    if (!surface)
        return;
    const graphics::CSprite::SourceRect source = *sprite.GetSourceRect();
    int letters = 0;
    for (char look : kLooks)
        letters += m_StatesMask.Find(std::string(1, look).c_str()) >= 0 ? 1 : 0;
    // A mask without any of the letters holds one slice.
    letters = std::max(letters, 1);
    const int sliceWidth = source[2] / letters;
    const int sliceHeight = source[3];

    for (auto& image : m_Images)
        if (image)
            CloseChild(image.Get());
    int next = 0;
    for (size_t i = 0; i < 4; ++i)
    {
        const bool present = m_StatesMask.Find(std::string(1, kLooks[i]).c_str()) >= 0;
        const int slice = present ? next++ : 0;
        auto image = misc::CCountedRef<CImageWidget>(new CImageWidget(graphics::CSprite(surface),
                                                                      core::CFixedString88(), 0, 0));
        image->GetSprite().SetSourceRect(source[0] + slice * sliceWidth, source[1], sliceWidth, sliceHeight);
        image->GetSprite().SetFlags(graphics::CSprite::kNinePatch | graphics::CSprite::kSnap);
        image->SetAnchorFlags(kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
        image->SetSize(GetWidth(), GetHeight());
        image->AddFlags(kFlagHidden);
        m_Images[i] = image;
    }
    for (int i = 3; i >= 0; --i)
        AddChild(misc::CCountedRef<CWidget>(m_Images[size_t(i)]));
}

CSizeF CButtonWidget::GetContentSize() const
{
    // Takes the larger value on each axis: content of 120 x 30 and a surface of 400 x 50 give 120
    // x 50.
    CSizeF size = m_Content ? m_Content->GetContentSize() : CSizeF{};
    if (m_Images[kNormal])
        if (const graphics::CSurface* surface = m_Images[kNormal]->GetSprite().GetSurface())
        {
            size.width = std::max(size.width, float(surface->GetWidth()) / 4);
            size.height = std::max(size.height, float(surface->GetHeight()));
        }
    return size;
}

void CButtonWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    if ((m_TileStepX <= 0 && m_TileStepY <= 0) || !m_Images[kNormal])
        return;
    const graphics::CSurface* surface = m_Images[kNormal]->GetSprite().GetSurface();
    if (!surface)
        return;
    // The border is fixed and only the inner part grows to a multiple of the step. With a surface
    // 30 wide the border is 20; width 75 leaves 55 inside, which step 16 raises to 64, so SetSize
    // runs again with 84. That second pass finds 64 divisible and ends the recursion.
    const int32_t borderX = surface->GetWidth() / 3 * 2;
    const int32_t borderY = surface->GetHeight() / 3 * 2;
    int32_t innerX = int32_t(width) - borderX;
    int32_t innerY = int32_t(height) - borderY;
    bool raised = false;
    if (m_TileStepX > 0 && innerX % m_TileStepX != 0)
    {
        innerX = RaiseToStep(innerX, m_TileStepX);
        raised = true;
    }
    if (m_TileStepY > 0 && innerY % m_TileStepY != 0)
    {
        innerY = RaiseToStep(innerY, m_TileStepY);
        raised = true;
    }
    if (raised)
        SetSize(float(innerX + borderX), float(innerY + borderY));
}

void CButtonWidget::SetFadeDirection(int8_t speed)
{
    if (m_FadeClock)
        m_FadeClock->m_SpeedFactor = speed;
}

void CButtonWidget::SetContentColorNow(const graphics::CColor& color)
{
    if (m_Content)
        m_Content->SetColor(color);
}

// Changes the look only; callers set m_State themselves. The clock's elapsed time is kept, so the
// new pair starts at the point the last fade had reached.
void CButtonWidget::SetState(int from, int to)
{
    // The mask keeps both values valid as indexes into the four images and colours.
    m_FadeFrom = from & 3;
    m_FadeTo = to & 3;
    SetFadeDirection(-1);
    for (int i = 0; i < 4; ++i)
    {
        CImageWidget* image = m_Images[size_t(i)].Get();
        if (!image)
            continue;
        graphics::CColor color = image->GetColor();
        // Clears any half-faded alpha left from an earlier pair; Update sets the alpha of the
        // current pair again.
        color.a = 255;
        image->SetColor(color);
        const bool shown = i == m_FadeFrom || i == m_FadeTo;
        image->SetFlags(shown ? image->GetFlags() & ~kFlagHidden : image->GetFlags() | kFlagHidden);
    }
    SetContentColorNow(m_ContentColors[size_t(m_FadeFrom)]);
}

void CButtonWidget::SetDisabled(bool disabled)
{
    const int state = disabled ? kDisabled : kNormal;
    // Enabling a button that is over or pressed does not stop here: it returns to normal, and the
    // next move over it raises "overed" again.
    if (m_State == state)
        return;
    m_State = state;
    if (!disabled)
    {
        SetState(kNormal, kOver);
        SetFadeDirection(1);
        return;
    }
    // An equal pair makes Update return early, so no fade disturbs the disabled look.
    m_FadeFrom = m_FadeTo = kDisabled;
    for (int i = 0; i < 4; ++i)
        if (CImageWidget* image = m_Images[size_t(i)].Get())
            image->SetFlags(i == kDisabled ? image->GetFlags() & ~kFlagHidden : image->GetFlags() | kFlagHidden);
    SetContentColorNow(m_ContentColors[kDisabled]);
}

void CButtonWidget::SetText(const std::u16string& text)
{
    // Content that is not a label is left unchanged.
    if (auto* label = dynamic_cast<CLabelWidget*>(m_Content.Get()))
        label->SetText(text);
}

void CButtonWidget::Raise(const char* event)
{
    if (m_Parent)
        m_Parent->OnEvent(event, this);
}

void CButtonWidget::OnPressed()
{
    PlayWidgetSound(m_PressSound);
    Raise("pressed");
}

bool CButtonWidget::OnMouseMove(CPoint point, uint32_t modifiers, int phase)
{
    CWidget::OnMouseMove(point, modifiers, phase);
    if (m_State == kDisabled)
        return false;
    // In the hit-test phase the caller has already tested the point. The broadcast phase also
    // comes when the pointer is elsewhere, which is how the button notices that it was left.
    if (phase == kPhaseHitTest || HitTest(point))
    {
        if (m_CursorSwitching)
            CCursorManager::GetInstance().SetCursor(CCursorManager::kHand);
        SetFadeDirection(-1);
        // Sound and event come once per entry, and a pressed button stays pressed while the
        // pointer moves over it.
        if (m_State != kOver && m_State != kPressed)
        {
            PlayWidgetSound(m_OverSound);
            m_State = kOver;
            Raise("overed");
        }
        return true;
    }
    // A pressed button dragged outside keeps kPressed until the release, so it raises no
    // "lost_over".
    if (m_State == kOver)
    {
        Raise("lost_over");
        m_State = kNormal;
    }
    SetFadeDirection(1);
    return false;
}

bool CButtonWidget::OnMouseDown(CPoint point, int button, uint32_t modifiers, int phase)
{
    CWidget::OnMouseDown(point, button, modifiers, phase);
    // Broadcasts also reach buttons the pointer is not over, so only the hit-test phase may press.
    if (m_State == kDisabled || phase == kPhaseBroadcast)
        return false;
    m_State = kPressed;
    SetState(kOver, kPressed);
    return true;
}

bool CButtonWidget::OnMouseUp(CPoint point, int button, uint32_t modifiers, int phase)
{
    CWidget::OnMouseUp(point, button, modifiers, phase);
    const bool over = HitTest(point);
    if (m_State == kDisabled)
    {
        // Once per release: the broadcast phase always reaches the button,
        // the hit phase only when nothing above it took the release.
        if (over && phase == kPhaseBroadcast)
            PlayWidgetSound(m_DisabledPressSound);
        return false;
    }
    // Read before m_State is overwritten. A release can arrive in both phases; the first one
    // clears kPressed, so OnPressed runs only once.
    const bool wasPressed = m_State == kPressed;
    if (wasPressed)
        SetState(kNormal, kOver);
    m_State = over ? kOver : kNormal;
    // Comes after the state is settled, so a handler that disables the button is not overruled
    // here.
    if (over && wasPressed)
        OnPressed();
    return phase == kPhaseHitTest;
}

bool CButtonWidget::HitTest(CPoint point) const
{
    if (!CWidget::HitTest(point))
        return false;
    if (!m_UseAlpha)
        return true;
    if (!m_Images[kNormal])
        return false;
    const graphics::CSprite& sprite = m_Images[kNormal]->GetSprite();
    graphics::CSurface* surface = sprite.GetSurface();
    if (!surface)
        return false;
    const CTexturesAlpha& masks = CTexturesAlpha::GetInstance();
    // Loaded masks decide alone; the pixels are read back only without them, and only when the
    // texture has no copy yet.
    if (masks.IsLoaded())
        return masks.HitTest(surface, point.x, point.y);
    if (surface->GetTexture() && !surface->GetTexture()->GetPixelCopy())
    {
        surface->CreatePixelBuffer();
        surface->ReadPixels();
    }
    const int frame = surface->GetFrameAtTime(sprite.GetClock() ? sprite.GetClock()->m_Elapsed : 0);
    const uint32_t* pixel = surface->GetPixel(point.x, point.y, frame);
    // The top byte is alpha, and any value above zero counts as a hit; a missing pixel is a miss.
    return pixel && (*pixel >> 24) != 0;
}

void CButtonWidget::Update()
{
    CImageWidget* from = m_Images[size_t(m_FadeFrom)].Get();
    CImageWidget* to = m_Images[size_t(m_FadeTo)].Get();
    if (m_FadeFrom == m_FadeTo || !from || !to || !m_FadeClock)
        return;
    graphics::CColor fromColor = from->GetColor();
    graphics::CColor content;
    const graphics::CColor& a = m_ContentColors[size_t(m_FadeFrom)];
    const graphics::CColor& b = m_ContentColors[size_t(m_FadeTo)];
    if (m_FadeTime <= 0.0f)
    {
        const bool backward = m_FadeClock->m_SpeedFactor < 0;
        fromColor.a = backward ? 0 : 255;
        content = backward ? b : a;
    }
    else
    {
        const int32_t limit = TruncToInt32(m_FadeTime);
        m_FadeClock->m_Elapsed = std::clamp(m_FadeClock->m_Elapsed, 0, limit);
        // d is the share of the From look. With a fade time of 200 and 50 elapsed, d is 0.25 and
        // the From alpha 63; a red of 200 fading to 100 becomes 200 - 100 * 0.75 = 125.
        const float d = std::min(float(m_FadeClock->m_Elapsed) / m_FadeTime, 1.0f);
        fromColor.a = int16_t(d * 255);
        const auto mix = [d](int16_t x, int16_t y) { return int16_t(float(x) + float(y - x) * (1 - d)); };
        content = graphics::CColor{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
    }
    from->SetColor(fromColor);
    graphics::CColor toColor = to->GetColor();
    // The To image stays solid during the fade and vanishes only once the From image is fully
    // opaque.
    toColor.a = fromColor.a == 255 ? 0 : 255;
    to->SetColor(toColor);
    SetContentColorNow(content);
}

void CButtonWidget::LoadFromXml(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    // The look is loaded first, so whatever the base load sets from the element stands.
    LoadLook(FindWidgetTemplate(templates, "button_template", element), element, templates);
    CWidget::LoadFromXml(element, templates);
}

void CButtonWidget::LoadLook(const core::CSettingsGroup& look, const core::CSettingsGroup& element,
                             const core::CSettingsGroup& templates)
{
    if (const std::string* step = FindValueText(look, "tile_step_x"))
        m_TileStepX = ReadIntegerValue("tile_step_x", *step);
    if (const std::string* step = FindValueText(look, "tile_step_y"))
        m_TileStepY = ReadIntegerValue("tile_step_y", *step);
    if (const std::string* fade = FindValueText(look, "image_fade_time"))
        m_FadeTime = ReadNumberValue("image_fade_time", *fade);
    m_PressSound = ReadName(look, "sound_on_press");
    m_OverSound = ReadName(look, "sound_on_over");
    m_DisabledPressSound = ReadName(look, "sound_on_disabled_press");
    // Read before the image, because the mask decides how the strip is cut.
    if (const std::string* mask = FindValueText(look, "states_mask"))
        m_StatesMask.AssignN(mask->data(), mask->size());
    if (FindValueText(look, "image"))
        BuildStateImages(graphics::CSprite(ReadName(look, "image")));
    if (!GetValueText(look, "label_template").empty())
    {
        if (m_Content)
            CloseChild(m_Content);
        auto label = misc::CCountedRef<CLabelWidget>(new CLabelWidget());
        // The label loads the template element as its own, child widgets
        // included; a template holding a button of itself must not recurse.
        const CTemplateLoadGuard guard(look, "Button template");
        label->LoadFromXml(guard.GetTemplate(), templates);
        label->SetJustification(0, 0);
        label->SetText(core::AnsiToWide(GetValueText(element, "text")));
        label->FitToContent(true);
        // Assigned before GetContentSize, which measures m_Content.
        m_Content = label;
        const CSizeF size = GetContentSize();
        SetSize(size.width, size.height);
        // Uses the button's actual size, since SetSize may have raised it to the tile step.
        label->SetSize(GetWidth(), GetHeight());
        AddChild(m_Content);
    }
    const char* colorKeys[4] = {"color_normal", "color_over", "color_pressed", "color_disabled"};
    for (size_t i = 0; i < 4; ++i)
        if (const std::string* color = FindValueText(look, colorKeys[i]))
            m_ContentColors[i] = graphics::ParseColor(*color);
    // Follows the images and colours, since it unhides the first pair and applies the normal
    // content colour. SetDisabled comes after it, or the normal pair would replace the disabled
    // look.
    SetState(kNormal, kOver);
    SetFadeDirection(1);
    SetDisabled(ReadFlagValue(GetValueText(element, "disabled")));
    // The element is read last, so its value overrides the template's.
    for (const core::CSettingsGroup* source : {&look, &element})
        if (const std::string* useAlpha = FindValueText(*source, "use_alpha"))
            m_UseAlpha = ReadFlagValue(*useAlpha);
    if (const std::string* switching = FindValueText(element, "enable_cursor_switching"))
        m_CursorSwitching = ReadFlagValue(*switching);
}

} // namespace mw::gui
