#pragma once

#include <string>

namespace game
{

// The HUD's description line at the bottom of the screen.
class CTextLine
{
public:
    virtual ~CTextLine() = default;

    virtual void SetWideText(const std::u16string& text) { m_Text = text; }
    const std::u16string& GetText() const { return m_Text; }

private:
    std::u16string m_Text;
};

} // namespace game
