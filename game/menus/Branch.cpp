/*
 * Plays a queue of logo pictures one after the other over black and raises a flag at the end. The
 * constructor fills the queue and readies its first entry; from then on the front of m_Logos is
 * the current logo, and m_Image is the one widget that shows it. Update runs down the start delay
 * and then the front logo's time, while a press drops the front early. Both erase the front and
 * call StartNextLogo straight after, which readies the next logo or blanks the image.
 */
#include "game/menus/Branch.h"

#include <algorithm>
#include <string>

#include "anim/ClipObject.h"
#include "core/Log.h"
#include "core/TimeManager.h"
#include "game/menus/WindowPlacement.h"
#include "graphics/ImageDecoder.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/ImageWidget.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
// Mouse presses.
constexpr uint32_t kEventMask = 0x20;

void SetAlpha(mw::gui::CWidget& widget, int16_t white, int16_t alpha)
{
    widget.SetColor(mw::graphics::CColor{white, white, white, alpha});
}

} // namespace

CBranch::CBranch()
    : mw::gui::CWidget(mw::core::CFixedString88("branch"), 0, kEventMask),
      m_Image(new mw::gui::CImageWidget())
{
    for (int i = 1; i <= kMaxLogos; ++i)
        AddLogo("branch/logo" + std::to_string(i) + ".jpg");
    AddChild(m_Image);
    StartNextLogo();
}

// Defined here because the header only forward-declares CSurface and CSprite, and the unique_ptrs
// in SLogo need the complete types to delete them.
CBranch::~CBranch() = default;

bool CBranch::AddLogo(std::string_view path)
{
    uint32_t width = 0;
    uint32_t height = 0;
    if (!mw::misc::imagelib::GetImageSize(path, width, height) || width <= 2 || height <= 2)
        return false;
    mw::misc::imagelib::CImage image;
    // UploadPixels below gets a bare pointer without a size, so the decoded picture must have
    // exactly the size the texture is created with.
    if (!mw::misc::imagelib::LoadImage(path, image) || image.GetWidth() != width || image.GetHeight() != height)
        return false;
    mw::graphics::CTexture* texture = mw::graphics::CTextureManager::GetInstance().CreateTexture(width, height);
    if (!texture)
        return false;
    texture->SetFlags(uint8_t(texture->GetFlags() | mw::graphics::CTexture::kUnloadable));
    texture->UploadPixels(image.GetPixels());
    SLogo logo;
    // The sprite is built on a raw pointer to the surface, so both are kept in one SLogo; the
    // surface's heap address stays the same when the vector moves its entries.
    logo.surface = std::make_unique<mw::graphics::CSurface>(texture);
    logo.sprite = std::make_unique<mw::graphics::CSprite>(logo.surface.get());
    m_Logos.push_back(std::move(logo));
    mw::core::CLog::GetInstance().Print(kChannel, 1, "splash logo added %.*s %ux%u", int(path.size()), path.data(),
                                        width, height);
    return true;
}

void CBranch::StartNextLogo()
{
    while (!m_Logos.empty())
    {
        const SLogo& logo = m_Logos.front();
        m_Image->SetSprite(*logo.sprite);
        SetAlpha(*m_Image, 255, 0);
        const mw::graphics::CTexture* texture = logo.surface->GetTexture();
        if (texture && texture->GetWidth() > 2)
        {
            int width = 0;
            int height = 0;
            GetScreenSize(width, height);
            // The image is placed in design units, 1080 to the screen's height. On 3840x2160 the
            // scale is 2, so an 800x600 logo goes to x = (1920 - 800) / 2 = 560 and y = (1080 -
            // 600) / 2 = 240.
            const float scale = float(height) / 1080.0f;
            const float w = float(texture->GetWidth());
            const float h = float(texture->GetHeight());
            m_Image->SetSize(w, h);
            m_Image->SetPosition((float(width) / scale - w) * 0.5f, (float(height) / scale - h) * 0.5f);
            mw::core::CLog& log = mw::core::CLog::GetInstance();
            log.Print(kChannel, 1, "splash logo %d left", GetLogoCount());
            log.Flush();
            return;
        }
        m_Logos.erase(m_Logos.begin());
    }
    // The image must not keep showing a logo whose picture is gone.
    m_Image->SetSprite(mw::graphics::CSprite());
    SetAlpha(*m_Image, 0, 0);
}

void CBranch::Finish()
{
    SetAlpha(*m_Image, 0, 0);
    if (m_Finished)
        return;
    m_Finished = true;
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    log.Print(kChannel, 1, "splash finished");
    log.Flush();
}

void CBranch::SetParent(mw::gui::CBaseWidget* parent)
{
    mw::gui::CWidget::SetParent(parent);
    SetPosition(0.0f, 0.0f);
    if (parent)
        SetSize(parent->GetWidth(), parent->GetHeight());
}

void CBranch::Render(mw::graphics::CRenderer& renderer)
{
    if (m_Finished)
        return;
    renderer.SetColor(mw::graphics::CColor{255, 255, 255, 255});
    const mw::core::CPointF quad[4] = {{0.0f, 0.0f}, {GetWidth(), 0.0f}, {GetWidth(), GetHeight()}, {0.0f, GetHeight()}};
    renderer.FillQuad(quad, mw::graphics::CColor{0, 0, 0, 255});
    mw::gui::CWidget::Render(renderer);
}

void CBranch::Update()
{
    if (m_Finished)
        return;
    const int32_t ms = mw::misc::anim::GetClipTimeManager().GetLastDelta();
    if (m_StartDelay != -1)
    {
        // With updates of 16 ms the count reaches 704 after 44 of them, the 45th sets -1, and the
        // logo's own time starts to run with the 46th.
        if (m_StartDelay < kStartDelayMs)
            m_StartDelay += ms;
        else
            m_StartDelay = -1;
        return;
    }
    if (m_Logos.empty())
    {
        Finish();
        return;
    }
    SLogo& logo = m_Logos.front();
    logo.remaining = std::max(0, logo.remaining - ms);
    if (logo.remaining == 0)
    {
        // The erase ends the life of what logo refers to, so nothing below may run after it.
        m_Logos.erase(m_Logos.begin());
        StartNextLogo();
        return;
    }
    // The alpha is linear in time: 250 ms after the start it is 250 * 255 / 1000, cut to 63, and
    // with 500 ms left it is 127. Between the two fades it stays 255.
    const int32_t elapsed = kLogoMs - logo.remaining;
    float alpha = 255.0f;
    if (logo.remaining < logo.fade)
        alpha = float(logo.remaining) * 255.0f / float(logo.fade);
    else if (elapsed < logo.fade)
        alpha = float(elapsed) * 255.0f / float(logo.fade);
    SetAlpha(*m_Image, 255, int16_t(std::clamp(int(alpha), 0, 255)));
}

bool CBranch::OnMouseMove(mw::gui::CPoint, uint32_t, int)
{
    return true;
}

bool CBranch::OnMouseDown(mw::gui::CPoint point, int button, uint32_t modifiers, int phase)
{
    if (mw::gui::CWidget::OnMouseDown(point, button, modifiers, phase) || phase != 0)
        return true;
    // The start delay is not checked, so a press during it already drops the first logo. After the
    // last logo is dropped, the next press finishes at once, or else Update does once the delay is
    // over.
    if (!m_Logos.empty())
    {
        m_Logos.erase(m_Logos.begin());
        StartNextLogo();
    }
    else
        Finish();
    return true;
}

bool CBranch::OnMouseUp(mw::gui::CPoint, int, uint32_t, int)
{
    return true;
}

bool CBranch::OnMouseDoubleClick(mw::gui::CPoint, uint32_t, int)
{
    return true;
}

} // namespace game
