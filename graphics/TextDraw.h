#pragma once

#include <string>

#include "graphics/TextRender.h"

namespace mw::graphics
{

// The renderer's text draw calls. They pass the renderer and its stacks to
// the one text renderer the draw calls share (CTextRender::RenderText has the
// meaning of every argument). Main thread only.

// The text renderer of the draw calls, made on first use.
CTextRender& GetDrawTextRender();

bool DrawText(CRenderer& renderer, const CFont* font, const char16_t* text, const TextBox& box, uint32_t flags,
              unsigned length = 0, const CColor* textColor = nullptr, const CColor* lineBackgroundColor = nullptr,
              const CColor* selectedTextColor = nullptr, const CColor* selectionColor = nullptr,
              int selectionStart = -1, int selectionEnd = -1);
// The whole string (its length, so it may hold zeros).
bool DrawTextString(CRenderer& renderer, const CFont* font, const std::u16string& text, const TextBox& box,
                    uint32_t flags, const CColor* textColor = nullptr, const CColor* lineBackgroundColor = nullptr,
                    const CColor* selectedTextColor = nullptr, const CColor* selectionColor = nullptr,
                    int selectionStart = -1, int selectionEnd = -1);

// One text anchored at a point, in a 1000 x 1000 box: horizontal anchor 0
// centres it on x, 1 ends it at x, any other starts it there; vertical
// anchor 0 centres it on y, 1 puts its bottom there, any other its top. No
// selection. Nothing for a null font or an empty text. `unused` has no effect.
void DrawTextAligned(CRenderer& renderer, const CFont* font, const char16_t* text, float x, float y,
                     int horizontalAnchor, int verticalAnchor, int unused, const CColor* textColor = nullptr,
                     const CColor* lineBackgroundColor = nullptr);
void DrawTextAlignedString(CRenderer& renderer, const CFont* font, const std::u16string& text, float x, float y,
                           int horizontalAnchor, int verticalAnchor, int unused, const CColor* textColor = nullptr,
                           const CColor* lineBackgroundColor = nullptr);

} // namespace mw::graphics
