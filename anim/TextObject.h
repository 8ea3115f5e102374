#pragma once

#include <memory>
#include <string>

#include "anim/ClipObject.h"
#include "graphics/Renderer.h"

namespace mw::graphics
{
class CFont;
class CSurface;
} // namespace mw::graphics

namespace mw::misc::anim
{

// A clip object that draws a static text (string-table references
// expanded) with an optional nine-patch background, and grows its bounds
// to its text. Text flag bits 0 to 5 and 12 go to the text renderer (bit 0
// left, 1 centre, 2 right, 3 top, 4 middle, 5 bottom, 12 word wrap); bits 6
// to 11 say which edges stay when the text resizes the quad: 0x40 left,
// 0x80 both sides grow, 0x100 right, 0x200 top, 0x400 both ways, 0x800
// bottom. Bounds only ever grow from the template's size.
class CTextObject : public CClipObject
{
public:
    static constexpr uint32_t kDefaultTextFlags = 0x1492;
    // The text flag that lays the text out in the bounds' width and takes
    // the height of what that gives.
    static constexpr uint32_t kFlagWrap = 0x1000;

    CTextObject() = default;
    CTextObject(const CTextObject& other) = default;

    // Background, then text, in the pose's transform.
    void Render(graphics::CRenderer& renderer) override;
    core::CPointF GetPosition() const override { return m_Position; }
    void SetPosition(core::CPointF point) override { m_Position = point; }
    void SetQuad(const core::CPointF points[4]) override;
    void GetQuad(core::CPointF out[4]) const override;
    // The quad takes the bounds' size, anchored by the text flags.
    void ResetQuad() override;
    void SetRotation(float radians) override { m_Rotation = radians; }
    float GetRotation() const override { return m_Rotation; }
    void SetColor(const graphics::CColor& color) override { m_Color = color; }
    graphics::CColor GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override { m_Additive = additive; }
    bool IsAdditive() const override { return m_Additive; }
    uint32_t GetFlipFlags() const override { return m_FlipFlags; }
    void SetFlipFlags(uint32_t flags) override { m_FlipFlags = flags; }
    uint32_t GetUserFlags() const override { return 0; }
    void SetUserFlags(uint32_t) override {}
    // Font (kept when the name is unknown), text flags, bounds, background,
    // the base's pose, then the text.
    void LoadFromTemplate(const ObjectTemplate& objectTemplate, LoadPathHelper& pathFinder) override;
    const char* GetTypeName() const override { return kTextTypeName; }
    std::unique_ptr<CClipObject> Clone() const override;

    // The narrow text (ANSI code page), "$<id>" references expanded; measures.
    void SetText(const std::string& text);
    // A wide text, references expanded; clears the narrow text; measures.
    void SetWideText(const std::u16string& text);
    // Grows the bounds to the displayed text (nothing without a font).
    void Measure();
    // With rescale, the quad and every keypoint are resized by the change of
    // the bounds, anchored by the text flags.
    void SetBounds(const graphics::RectF& rect, bool rescale);
    // The font to draw and measure with (not owned; null for none); measures.
    void SetFont(const graphics::CFont* font);

    const graphics::CFont* GetFont() const { return m_Font; }
    const std::string& GetText() const { return m_Text; }
    const std::u16string& GetDisplayedText() const { return m_Display; }
    uint32_t GetTextFlags() const { return m_TextFlags; }
    void SetTextFlags(uint32_t flags) { m_TextFlags = flags; }
    const graphics::RectF& GetBounds() const { return m_Bounds; }
    // The text renderer's flags for the text flags.
    static uint32_t RenderFlags(uint32_t textFlags);

private:
    const graphics::CFont* m_Font = nullptr;
    core::CPointF m_Position;
    // Relative to the position.
    core::CPointF m_Quad[4];
    float m_Rotation = 0.0f;
    // The text colour.
    graphics::CColor m_Color = graphics::kColorWhite;
    uint32_t m_FlipFlags = 0;
    bool m_Additive = false;
    // As set; empty after SetWideText.
    std::string m_Text;
    // What is drawn.
    std::u16string m_Display;
    uint32_t m_TextFlags = kDefaultTextFlags;
    // Where the text is laid out, in the object's unscaled space.
    graphics::RectF m_Bounds;
    // Left, top, right, bottom: the background's margin around the bounds.
    float m_Insets[4] = {5.0f, 5.0f, 5.0f, 5.0f};
    graphics::CSurface* m_Background = nullptr;
    graphics::CColor m_BackgroundColor = graphics::kColorWhite;
};

// Resizes a quad (top left, top right, bottom right, bottom left, relative
// to the position) by fx and fy, keeping the edges the anchor bits of the
// text flags name, and moves the position to the point that lies where it
// lay in the old quad. Text objects resize their quad and keypoints so.
void AnchorQuad(core::CPointF quad[4], core::CPointF& position, float rotation, float fx, float fy,
                uint32_t textFlags);

} // namespace mw::misc::anim
