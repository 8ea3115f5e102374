/*
 * Forwards text draws to one shared text renderer, together with the renderer's state stack. The
 * aligned variants first turn an anchor point into a large box and alignment flags, so that the
 * usual layout code places the text around the point. The string variants pass the string's own
 * length instead of searching for a terminator.
 */
#include "graphics/TextDraw.h"

#include "core/TextHelpers.h"

namespace mw::graphics
{

namespace
{

// Lines are not wrapped at this width. A line wider than the box starts at its left edge, since
// the walk clamps a negative start to 0.
constexpr int32_t kAlignedBoxSide = 1000;

void DrawAligned(CRenderer& renderer, const CFont* font, const char16_t* text, unsigned length, float x, float y,
                 int horizontalAnchor, int verticalAnchor, const CColor* textColor, const CColor* lineBackgroundColor)
{
    // Length 0 has to stop here, because Prepare would take it as a request to measure the text.
    if (!font || !text || length == 0)
        return;
    uint32_t flags = 0;
    if (horizontalAnchor == 0)
    {
        flags |= TextAlignCenter;
        // The box is moved so that its middle lies on the anchor: x = 300 gives a box from -200 to
        // 800.
        x -= kAlignedBoxSide / 2;
    }
    else if (horizontalAnchor == 1)
    {
        flags |= TextAlignRight;
        // Here the right edge lies on the anchor: x = 300 gives a box from -700 to 300.
        x -= kAlignedBoxSide;
    }
    if (verticalAnchor == 0)
    {
        flags |= TextAlignMiddle;
        y -= kAlignedBoxSide / 2;
    }
    else if (verticalAnchor == 1)
    {
        flags |= TextAlignBottom;
        y -= kAlignedBoxSide;
    }
    // The cast drops the fraction towards zero after the shift, so 10.7 becomes 10 unshifted, but
    // -489.3 becomes -489 when centred.
    const TextBox box{static_cast<int32_t>(x), static_cast<int32_t>(y), kAlignedBoxSide, kAlignedBoxSide};
    GetDrawTextRender().RenderText(renderer, renderer.GetStateStack(), font, text, box, flags, length, textColor,
                                   lineBackgroundColor, nullptr, nullptr, -1, -1);
}

} // namespace

CTextRender& GetDrawTextRender()
{
    // The object is never deleted, so it can still be used while other statics are destroyed.
    static CTextRender* render = new CTextRender();
    return *render;
}

bool DrawText(CRenderer& renderer, const CFont* font, const char16_t* text, const TextBox& box, uint32_t flags,
              unsigned length, const CColor* textColor, const CColor* lineBackgroundColor,
              const CColor* selectedTextColor, const CColor* selectionColor, int selectionStart, int selectionEnd)
{
    return GetDrawTextRender().RenderText(renderer, renderer.GetStateStack(), font, text, box, flags, length,
                                          textColor, lineBackgroundColor, selectedTextColor, selectionColor,
                                          selectionStart, selectionEnd);
}

bool DrawTextString(CRenderer& renderer, const CFont* font, const std::u16string& text, const TextBox& box,
                    uint32_t flags, const CColor* textColor, const CColor* lineBackgroundColor,
                    const CColor* selectedTextColor, const CColor* selectionColor, int selectionStart,
                    int selectionEnd)
{
    // Length 0 makes Prepare look for the terminator; flags and font are still checked on this
    // path.
    if (text.empty())
        return DrawText(renderer, font, u"", box, flags, 0, textColor, lineBackgroundColor, selectedTextColor,
                        selectionColor, selectionStart, selectionEnd);
    return DrawText(renderer, font, text.c_str(), box, flags, static_cast<unsigned>(text.size()), textColor,
                    lineBackgroundColor, selectedTextColor, selectionColor, selectionStart, selectionEnd);
}

void DrawTextAligned(CRenderer& renderer, const CFont* font, const char16_t* text, float x, float y,
                     int horizontalAnchor, int verticalAnchor, int, const CColor* textColor,
                     const CColor* lineBackgroundColor)
{
    // A null text gets length 0 without reaching WideLength, and DrawAligned then returns.
    DrawAligned(renderer, font, text, text ? static_cast<unsigned>(core::WideLength(text)) : 0, x, y,
                horizontalAnchor, verticalAnchor, textColor, lineBackgroundColor);
}

void DrawTextAlignedString(CRenderer& renderer, const CFont* font, const std::u16string& text, float x, float y,
                           int horizontalAnchor, int verticalAnchor, int, const CColor* textColor,
                           const CColor* lineBackgroundColor)
{
    DrawAligned(renderer, font, text.c_str(), static_cast<unsigned>(text.size()), x, y, horizontalAnchor,
                verticalAnchor, textColor, lineBackgroundColor);
}

} // namespace mw::graphics
