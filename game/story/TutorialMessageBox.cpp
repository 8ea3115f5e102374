/*
 * Shows a tutorial message with its skip link and arrows, fades it, and tests the mouse against
 * it. Show fixes the geometry once, in design units for a screen-anchored box or in scene units
 * otherwise, and the screen positions are derived from it whenever the box is laid out or drawn. A
 * box is shown, then hidden while its alpha falls, and closed when the alpha reaches zero; the
 * pointer arrow has an alpha of its own. Mouse points arrive in scene units and are turned into
 * the box's units before each hit test.
 */
#include "game/story/TutorialMessageBox.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "anim/Clip.h"
#include "anim/ClipObject.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/StringTable.h"
#include "core/TimeManager.h"
#include "game/hud/Hud.h"
#include "game/hud/Notepad.h"
#include "game/hud/SlidingTextPanel.h"
#include "game/menus/GenericDialog.h"
#include "game/shell/GameEvent.h"
#include "game/shell/GameWindow.h"
#include "game/story/Tutorial.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextDraw.h"
#include "graphics/TextRender.h"
#include "graphics/TextureManager.h"
#include "gui/CursorManager.h"
#include "gui/GUIManager.h"
#include "qe/SceneView.h"

namespace game
{
namespace
{

using mw::core::CPointF;
using mw::graphics::TextFlags;

constexpr const char* kArrowClip = "arrow_red";
constexpr const char* kDimClip = "tutorial_disable_area";
constexpr const char* kFrameSurface = "windows_window_tutorial";
constexpr const char* kTopOrnament = "windows_window_tutorial_patch_01";
constexpr const char* kBottomOrnament = "windows_window_tutorial_patch_02";
constexpr const char* kDefaultFont = "font24_window_text_black";

constexpr float kDesignWidth = 1920.0f;
constexpr float kDesignHeight = 1080.0f;
// Text margins inside the box.
constexpr int32_t kTextLeft = 50;
constexpr int32_t kTextTop = 60;
constexpr int32_t kTextRight = 60;
constexpr int32_t kTextBottom = 10;
// The skip link stands this far above the box's bottom edge.
constexpr int32_t kSkipBottom = 55;
// A taller box is squeezed to this part of its height.
constexpr int32_t kMaxHeight = 400;
constexpr float kSqueeze = 0.8f;
constexpr float kTopOrnamentAbove = 8.0f;
constexpr float kBottomOrnamentAbove = 38.0f;
// The dimming picture's distance from the box arrow.
constexpr float kDimDistance = 110.0f;
// Between the arrow's point and the box.
constexpr float kArrowGap = 5.0f;
// Alpha per millisecond of a fade.
constexpr float kFadePerMs = 0.5f;
constexpr uint32_t kTextFlags = TextFlags::TextAlignTop | TextFlags::TextAlignCenter | TextFlags::TextWordWrap;
constexpr int32_t kSkipTitleId = 254;
constexpr int32_t kSkipMessageId = 234;
// The shared record's ids and second integer for a click on the box.
constexpr int32_t kEventBoxClicked = 4;
constexpr int32_t kEventSkipClicked = 5;
constexpr int32_t kEventFromBox = 5;

// In the order normal, over, clicked; Render picks the colour with m_SkipState as the index.
const mw::graphics::CColor kDefaultSkipColors[3] = {{166, 123, 44, 255}, {255, 255, 230, 255}, {81, 40, 10, 255}};

// The confirmation's "yes".
void SkipConfirmed(CGenericDialog* dialog, mw::gui::CBaseWindow* context)
{
    (void)dialog;
    (void)context;
    // The dialog is given a plain function and no pointer to the box. The tutorial is looked up
    // when the player confirms, so nothing happens if none is attached by then.
    OnTutorialSkipConfirmed();
}

// Fetched once for the process.
const std::u16string& SkipText()
{
    static const std::u16string text = mw::core::CStringTable::GetInstance().GetString(CTutorialMessageBox::kSkipStringId);
    return text;
}

std::unique_ptr<mw::misc::anim::CClip> LoadClip(const char* name)
{
    auto clip = std::make_unique<mw::misc::anim::CClip>();
    clip->Load(mw::core::CFixedString88(name), true);
    return clip;
}

mw::graphics::CSurface* Surface(const char* name)
{
    return mw::graphics::CTextureManager::GetInstance().GetSurface(name);
}

// The size is taken from the clip's template and not from its present size, so repeated calls do
// not add up. A template 100 wide at scale 0.5 becomes 50 every time.
void ScaleToOwnSize(mw::misc::anim::CClip& clip, float scale)
{
    const mw::graphics::RectF& rect = clip.GetTemplateRect();
    clip.SetSize({rect.Width * scale, rect.Height * scale});
}

// Along the direction of the angle: 0 points up, a quarter turn right.
CPointF Along(CPointF point, float distance, float angle)
{
    // The y axis points down, hence the minus. From (100, 100) a distance of 10 gives (100, 90)
    // for angle 0 and (110, 100) for a quarter turn.
    return {point.x + distance * std::sin(angle), point.y - distance * std::cos(angle)};
}

int32_t Fade(int32_t alpha, int32_t dt, bool in)
{
    // The fraction is cut: 16 ms and 17 ms both give a step of 8. At 16 ms a frame, a full fade
    // from 0 to 255 takes 32 frames.
    const int32_t step = int32_t(float(dt) * kFadePerMs);
    return in ? std::min(255, alpha + step) : std::max(0, alpha - step);
}

} // namespace

// Fonts and colours get usable defaults here, so a message can be shown even if SetStyle brings
// nothing.
CTutorialMessageBox::CTutorialMessageBox()
    : m_Arrow(LoadClip(kArrowClip)), m_DimClip(LoadClip(kDimClip)), m_PointerArrow(LoadClip(kArrowClip))
{
    std::copy(std::begin(kDefaultSkipColors), std::end(kDefaultSkipColors), m_SkipColors);
    mw::core::CFontManager& fonts = mw::core::CFontManager::GetInstance();
    m_TextFont = fonts.FindFont(kDefaultFont);
    m_SkipFont = m_TextFont;
    (void)SkipText();
    MeasureSkip();
}

CTutorialMessageBox::~CTutorialMessageBox() = default;

// Every argument is optional. An empty or unknown font name and a colour with zero alpha keep what
// the box has now, which may come from an earlier call and not from the defaults.
void CTutorialMessageBox::SetStyle(const mw::core::CFixedString88& textFont, const mw::core::CFixedString88& skipFont,
                                   mw::graphics::CColor normal, mw::graphics::CColor over, mw::graphics::CColor clicked)
{
    mw::core::CFontManager& fonts = mw::core::CFontManager::GetInstance();
    if (!textFont.IsEmpty())
        if (mw::graphics::CFont* font = fonts.FindFont(textFont.c_str()))
            m_TextFont = font;
    if (!skipFont.IsEmpty())
        if (mw::graphics::CFont* font = fonts.FindFont(skipFont.c_str()))
        {
            m_SkipFont = font;
            // The link's width and height depend on its font, and both its place and its clickable
            // area are computed from them.
            MeasureSkip();
        }
    const mw::graphics::CColor* colors[3] = {&normal, &over, &clicked};
    for (int i = 0; i < 3; ++i)
        if (colors[i]->a != 0)
            m_SkipColors[i] = *colors[i];
}

void CTutorialMessageBox::MeasureSkip()
{
    // Without a font the previous measures stay.
    if (!m_SkipFont)
        return;
    m_SkipWidth = int32_t(m_SkipFont->GetTextWidth(SkipText()));
    m_SkipHeight = m_SkipFont->GetLineHeight();
}

float CTutorialMessageBox::ArrowHeight() const
{
    return m_Arrow->GetTemplateRect().Height;
}

// The angle is the direction from the point to the box, with the arrow between them. The call
// restarts the box from alpha 0 and also hides the pointer arrow, so ShowArrow has to come after
// Show.
void CTutorialMessageBox::Show(int32_t textId, CPointF point, float angle, int32_t timeLimit, bool screenAnchored,
                               bool showArrows, bool dim)
{
    m_SkipState = kSkipNormal;
    m_Shown = true;
    m_Closed = false;
    m_PointerShown = false;
    m_PointerAlpha = 0;
    // A limit of -1 means no limit. With 0 the box is hidden again by the first Update.
    m_TimeLeft = timeLimit;
    m_Alpha = 0;
    m_Text = mw::core::CStringTable::GetInstance().GetString(textId);
    m_Arrow->SetRotation(angle);

    const float h = ArrowHeight();
    // The arrow's centre lies half its length away from the point, so that its end meets the
    // point.
    const CPointF anchor = Along(point, h / 2.0f, angle);
    m_AnchorX = anchor.x;
    m_AnchorY = anchor.y;
    m_ScreenAnchored = screenAnchored;
    m_Dim = dim;
    m_ShowArrows = showArrows;
    MeasureSkip();

    // The text's height at the wrap width decides the box's height.
    const int32_t textHeight = LaidOutTextHeight(m_TextFont, m_Text, kTextWrapWidth);
    // The fixed parts add up to 155. A text 100 high with a link 30 high gives 285, which is kept;
    // a text 300 high gives 485, which is squeezed to 388. The result is not capped at kMaxHeight:
    // 600 becomes 480.
    int32_t height = kSkipBottom + 30 + 10 + kTextTop + textHeight + m_SkipHeight;
    if (height > kMaxHeight)
        height = int32_t(float(height) * kSqueeze);
    int32_t width = kWidth;
    if (const mw::graphics::CSurface* frame = Surface(kFrameSurface))
    {
        // The frame picture's own size is the lower limit, applied after the squeeze so that a
        // squeezed box does not fall below it.
        width = std::max(width, int32_t(frame->GetWidth()));
        height = std::max(height, int32_t(frame->GetHeight()));
    }
    m_BoxWidth = width;
    m_BoxHeight = height;

    // The side of the point the box takes, one of eight by the angle.
    const int32_t side = int32_t(std::fabs(angle + 0.3926875f + 3.926875f) / 0.785375f) % 8;
    // The box starts beyond the arrow: its whole length plus the gap, measured from the point.
    const CPointF base = Along(point, h + kArrowGap, angle);
    // Sides 0, 6 and 7 keep the base as the left edge, because there the box lies to the right of
    // the point.
    float x = base.x;
    if (side == 1 || side == 5)
        x = base.x - float(width / 2);
    else if (side == 2 || side == 3 || side == 4)
        x = base.x - float(width);
    // Sides 0, 1 and 2 keep the base as the top edge, because there the box lies below the point.
    float y = base.y;
    if (side == 3 || side == 7)
        y = base.y - float(height / 2);
    else if (side == 4 || side == 5 || side == 6)
        y = base.y - float(height);
    m_BoxX = int32_t(x);
    m_BoxY = int32_t(y);
    m_SkipX = m_BoxX + width / 2 - m_SkipWidth / 2;
    // With the box at y 100, height 285 and a link 30 high, the link starts at 300 and ends 55
    // above the bottom edge.
    m_SkipY = m_BoxY + height - kSkipBottom - m_SkipHeight;

    // The sizes of the last Layout serve when there is no renderer to ask.
    int screenWidth = m_ScreenWidth;
    int screenHeight = m_ScreenHeight;
    if (mw::gui::CGUIManager* gui = mw::gui::GetGUIManager())
        if (const mw::graphics::CRenderer* renderer = gui->GetRenderer())
            renderer->GetSourceSize(screenWidth, screenHeight);
    // The scale comes from the height alone, so 720 lines give two thirds. This must run before
    // the log lines below, which use the new scale and screen size.
    if (screenHeight > 0)
        Layout(screenWidth, screenHeight, float(screenHeight) / kDesignHeight);
    // Where the box and its skip link lie on the virtual screen, for the real-window tests.
    const CPointF corner = BoxToScreen({float(m_BoxX), float(m_BoxY)});
    const CPointF link = BoxToScreen({float(m_SkipX), float(m_SkipY)});
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print("game", 1, "tutorial message %d %d %d %d %d", int(textId), int(corner.x), int(corner.y),
              int(float(m_BoxWidth) * m_Scale), int(float(m_BoxHeight) * m_Scale));
    log.Print("game", 1, "tutorial skip link %d %d %d %d", int(link.x), int(link.y), int(float(m_SkipWidth) * m_Scale),
              int(float(m_SkipHeight) * m_Scale));
    log.Flush();
}

// The pointer is a second arrow with its own position, anchoring and fade, and it does not change
// the box or its time limit.
void CTutorialMessageBox::ShowArrow(CPointF point, float angle, bool screenAnchored)
{
    m_PointerShown = true;
    m_PointerAlpha = 0;
    m_PointerArrow->SetRotation(angle);
    const CPointF centre = Along(point, ArrowHeight() / 2.0f, angle);
    m_PointerX = centre.x;
    m_PointerY = centre.y;
    m_PointerScreenAnchored = screenAnchored;
    // The size is unchanged; the call is made to put the arrow in its place at once.
    Layout(m_ScreenWidth, m_ScreenHeight, m_Scale);
}

// The alpha stays as it is, so Update fades the box out from there and closes it at zero.
void CTutorialMessageBox::Hide()
{
    m_PointerShown = false;
    m_Shown = false;
}

// Ends a running fade-out at once. It has no effect on a shown box, so Hide must come first.
void CTutorialMessageBox::Close()
{
    if (m_Shown)
        return;
    m_Alpha = 0;
    m_Closed = true;
}

// A view set for the box goes before the window's top view. With neither, the point is returned
// unchanged.
CPointF CTutorialMessageBox::SceneToScreen(CPointF point) const
{
    const qe::CSceneView* view = m_View;
    if (!view && m_Window)
        view = &m_Window->GetSceneViewManager().GetTopView();
    if (!view)
        return point;
    return view->SceneToScreen(point.x, point.y);
}

// Points in the left half keep their distance from the left edge, and the others from the right
// edge, so the box stays near its side on a wide screen. At 2560 by 1080 with scale 1, x 100 stays
// 100, while x 1800 becomes 2560 - 120 = 2440. At a width of 1920 both rules agree.
CPointF CTutorialMessageBox::DesignToScreen(CPointF point) const
{
    const float width = float(m_ScreenWidth);
    const float x = point.x < kDesignWidth / 2.0f ? point.x * m_Scale : width - (kDesignWidth - point.x) * m_Scale;
    return {x, point.y * m_Scale};
}

CPointF CTutorialMessageBox::BoxToScreen(CPointF point) const
{
    return m_ScreenAnchored ? DesignToScreen(point) : SceneToScreen(point);
}

// The box's own corner is not stored in screen units; Render computes it from the values kept
// here.
void CTutorialMessageBox::Layout(int32_t width, int32_t height, float scale)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    PlaceArrows();
}

void CTutorialMessageBox::PlaceArrows()
{
    const CPointF anchor = BoxToScreen({m_AnchorX, m_AnchorY});
    m_Arrow->SetPosition(anchor);
    if (m_ScreenAnchored)
    {
        const float r = m_Arrow->GetRotation();
        // The offset is at right angles to the arrow's direction: at rotation 0 the picture lies
        // 110 to the left of the arrow, at a quarter turn 110 below it.
        m_DimClip->SetPosition({anchor.x - kDimDistance * std::cos(r), anchor.y + kDimDistance * std::sin(r)});
    }
    ScaleToOwnSize(*m_Arrow, m_Scale);
    ScaleToOwnSize(*m_PointerArrow, m_Scale);
    // The pointer has its own anchoring flag, because it may point into the scene while the box is
    // fixed to the screen, or the other way round.
    const CPointF pointer = m_PointerScreenAnchored ? DesignToScreen({m_PointerX, m_PointerY})
                                                    : SceneToScreen({m_PointerX, m_PointerY});
    m_PointerArrow->SetPosition(pointer);
}

void CTutorialMessageBox::Update()
{
    Update(mw::misc::anim::GetClipTimeManager().GetLastDelta());
}

// Fading out is handled before the time limit, so a box whose time runs out in this call starts to
// fade in the next one.
void CTutorialMessageBox::Update(int32_t dt)
{
    if (m_Alpha > 0)
    {
        m_Arrow->Update();
        if (!m_Shown)
        {
            m_Alpha = Fade(m_Alpha, dt, false);
            // The tutorial keeps drawing an ended step's box until this flag is set.
            if (m_Alpha == 0)
                m_Closed = true;
        }
    }
    if (m_Shown)
    {
        if (m_TimeLeft != -1)
        {
            // The time also runs while the box is still fading in.
            m_TimeLeft -= dt;
            if (m_TimeLeft <= 0)
            {
                m_TimeLeft = 0;
                m_Shown = false;
                // The pointer belongs to the message and goes with it, but it fades by its own
                // alpha.
                m_PointerShown = false;
            }
        }
        if (m_Alpha < 255)
            m_Alpha = Fade(m_Alpha, dt, true);
    }
    if (m_PointerAlpha > 0)
        m_PointerArrow->Update();
    if (m_PointerShown)
        m_PointerAlpha = Fade(m_PointerAlpha, dt, true);
    else if (m_PointerAlpha > 0)
        m_PointerAlpha = Fade(m_PointerAlpha, dt, false);
}

void CTutorialMessageBox::Render(mw::graphics::CRenderer& renderer)
{
    // The open notepad hides the box and both arrows. Their fades and the time limit go on in
    // Update meanwhile.
    if (m_Window && m_Window->GetHud().GetNotepad().IsOpen())
        return;
    // A scene-anchored box follows its view.
    PlaceArrows();
    // Drawn first, so that the box lies on top, and before the box's alpha is set, so it does not
    // fade with the box.
    if (m_Dim)
        m_DimClip->Render(renderer);
    if (m_Alpha > 0)
    {
        renderer.PushColor();
        renderer.SetColor({255, 255, 255, int16_t(m_Alpha)});
        // The corner goes through the anchoring, while width and height are scaled by m_Scale for
        // both kinds of box.
        const CPointF corner = BoxToScreen({float(m_BoxX), float(m_BoxY)});
        const float s = m_Scale;
        const float w = float(m_BoxWidth) * s;
        const float h = float(m_BoxHeight) * s;
        mw::graphics::DrawNinePatchFrame(renderer, Surface(kFrameSurface), {corner.x, corner.y, w, h}, 0,
                                         mw::graphics::kColorWhite);
        auto ornament = [&](const char* name, float top) {
            const mw::graphics::CSurface* surface = Surface(name);
            // A missing picture costs just the ornament; the rest of the box is still drawn.
            if (!surface)
                return;
            const float ow = float(surface->GetWidth()) * s;
            const float oh = float(surface->GetHeight()) * s;
            mw::graphics::DrawSurfaceFrame(renderer, surface, {corner.x + (w - ow) / 2.0f, top, ow, oh}, 0,
                                           mw::graphics::kColorWhite);
        };
        // The top ornament sticks out 8 units above the box, and the bottom one starts 38 units
        // above the lower edge.
        ornament(kTopOrnament, corner.y - kTopOrnamentAbove * s);
        ornament(kBottomOrnament, corner.y + h - kBottomOrnamentAbove * s);

        renderer.PushTransform();
        renderer.MultiplyTransform(mw::core::MakeScaleMatrix(s, s));
        // The transform multiplies by the scale, so screen positions are divided by it first. With
        // scale 0.5 and the corner at 200, the margin of 50 becomes 25 pixels, and 225 / 0.5 = 450
        // is drawn at 225 again. The scale must therefore not be zero.
        const float left = (corner.x + float(int32_t(kTextLeft * s))) / s;
        const float top = (corner.y + float(int32_t(kTextTop * s))) / s;
        const float right = (corner.x + w - float(int32_t(kTextRight * s))) / s;
        const float bottom = (corner.y + h - float(int32_t(kTextBottom * s))) / s;
        if (m_TextFont)
            mw::graphics::DrawTextString(renderer, m_TextFont, m_Text,
                                         {int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)},
                                         kTextFlags);
        if (m_SkipFont)
        {
            // The link is centred over the box's full width and uses the same distance from the
            // top as m_SkipY, so the drawn text lies where InSkipLink looks for it.
            const mw::graphics::TextBox link{int32_t(corner.x / s), int32_t(corner.y / s) + (m_SkipY - m_BoxY),
                                             m_BoxWidth, m_SkipHeight};
            mw::graphics::DrawTextString(renderer, m_SkipFont, SkipText(), link,
                                         TextFlags::TextUnderline | TextFlags::TextAlignCenter |
                                             TextFlags::TextAlignTop,
                                         &m_SkipColors[m_SkipState]);
        }
        // The arrow's position and size are already in screen units, so the text's scaling has to
        // be gone before it is drawn.
        renderer.PopTransform();
        if (m_ShowArrows)
            m_Arrow->Render(renderer);
        renderer.PopColor();
    }
    // This stands outside the box's block because the pointer has its own alpha and can still be
    // fading when the box is gone.
    if (m_PointerAlpha > 0 && m_ShowArrows)
    {
        renderer.PushColor();
        renderer.SetColor({255, 255, 255, int16_t(m_PointerAlpha)});
        m_PointerArrow->Render(renderer);
        renderer.PopColor();
    }
}

// A scene-anchored box is kept in scene units, so the point can be compared as it is. Otherwise it
// goes to the screen and is divided by the scale: (300, 150) at scale 0.5 becomes (600, 300).
CPointF CTutorialMessageBox::ToBoxUnits(CPointF point) const
{
    if (!m_ScreenAnchored)
        return point;
    const CPointF screen = SceneToScreen(point);
    return {screen.x / m_Scale, screen.y / m_Scale};
}

bool CTutorialMessageBox::InBox(CPointF at) const
{
    // The left and top edges belong to the box, the right and bottom ones do not: at x 100 and
    // width 400, 100 is inside and 500 is outside.
    return float(m_BoxX) <= at.x && at.x < float(m_BoxX + m_BoxWidth) && float(m_BoxY) <= at.y &&
           at.y < float(m_BoxY + m_BoxHeight);
}

bool CTutorialMessageBox::InSkipLink(CPointF at) const
{
    // Just the measured text can be clicked, although the link is drawn in a rectangle as wide as
    // the box.
    return float(m_SkipX) <= at.x && at.x < float(m_SkipX + m_SkipWidth) && float(m_SkipY) <= at.y &&
           at.y < float(m_SkipY + m_SkipHeight);
}

// Carries out the click, where OnMessageClick just reports it. A click on the box is taken and
// dismisses the message.
bool CTutorialMessageBox::OnClick(CPointF point)
{
    const CPointF at = ToBoxUnits(point);
    if (!m_Shown || !InBox(at))
        return false;
    if (InSkipLink(at))
    {
        m_SkipState = kSkipClicked;
        OpenSkipConfirmation();
        // The link's click is not reported as taken, and the message stays up behind the question.
        return false;
    }
    // During the fade-in the click is taken but does not dismiss the message, so the player cannot
    // lose it before it is fully visible.
    if (m_Alpha == 255)
    {
        m_Shown = false;
        m_PointerShown = false;
    }
    return true;
}

void CTutorialMessageBox::OpenSkipConfirmation()
{
    // Without a window there is nothing to open the dialog on, and the click just leaves the link
    // in its clicked colour.
    if (!m_Window)
        return;
    CGenericDialog* dialog = CreateGenericDialog(CGenericDialog::kYesNo)
                                 ->SetTitle(kSkipTitleId)
                                 ->SetMessage(kSkipMessageId)
                                 ->SetOnAccept(&SkipConfirmed);
    m_Window->OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(dialog));
}

// True means that the mouse is over the box. Away from it the cursor is left alone.
bool CTutorialMessageBox::OnMouseMove(CPointF point)
{
    const CPointF at = ToBoxUnits(point);
    if (!m_Shown || !InBox(at))
    {
        // The clicked state outlasts mouse moves; the next Show resets it.
        if (m_SkipState != kSkipClicked)
            m_SkipState = kSkipNormal;
        return false;
    }
    mw::gui::CCursorManager& cursors = mw::gui::CCursorManager::GetInstance();
    if (InSkipLink(at))
    {
        if (m_SkipState != kSkipClicked)
        {
            m_SkipState = kSkipOver;
            cursors.SetCursor(mw::gui::CCursorManager::kHand);
        }
        else
            cursors.SetCursor(mw::gui::CCursorManager::kPointer);
        return true;
    }
    if (m_SkipState != kSkipClicked)
        m_SkipState = kSkipNormal;
    cursors.SetCursor(mw::gui::CCursorManager::kPointer);
    return true;
}

// Just fills in the event: the message is not dismissed and no question is opened. The event stays
// untouched when the click misses the box or the box is not shown.
bool CTutorialMessageBox::OnMessageClick(CPointF point, CGameEvent& event)
{
    const CPointF at = ToBoxUnits(point);
    if (!m_Shown || !InBox(at))
        return false;
    event.SetName(kEventFromBox, mw::core::CFixedString88());
    event.SetId(InSkipLink(at) ? kEventSkipClicked : kEventBoxClicked);
    return true;
}

} // namespace game
