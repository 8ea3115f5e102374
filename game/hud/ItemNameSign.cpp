/*
 * Writes an item's name beside the pointer. SetItem fetches the text, SetPosition and Resize
 * record the pointer and scale, and each of them ends in Relayout, which derives the design-unit
 * corner that Render multiplies back into pixels. The object is held by address, so Clear has to
 * be called before it is destroyed.
 */
#include "game/hud/ItemNameSign.h"

#include <string_view>

#include "core/DecimalText.h"
#include "core/StringTable.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/TextDraw.h"
#include "graphics/TextRender.h"
#include "qe/SceneObject.h"

namespace game
{
namespace
{

// The text's corner from the pointer, in design units.
constexpr float kTextOffsetX = 60.0f;
constexpr float kTextOffsetY = 10.0f;
// Room for one line of any length the screen can show.
constexpr int32_t kTextBoxSize = 8192;

} // namespace

CItemNameSign::CItemNameSign() : m_Font(mw::core::CFontManager::GetInstance().FindFont("font20_sign"))
{
    if (m_Font)
        m_Font->SetColor(mw::graphics::kColorWhite);
}

bool CItemNameSign::SetItem(qe::CSceneObject& object)
{
    // A repeated object returns early, so its text is not fetched again.
    if (m_Object == &object)
        return false;
    m_Object = &object;
    UpdateText();
    return true;
}

void CItemNameSign::UpdateText()
{
    // An object without a record looks up string 0.
    int32_t id = 0;
    if (m_Object->GetRecord())
    {
        std::string_view stringId = m_Object->GetHint();
        // An object whose string id was never set keeps the text it had.
        if (stringId.empty())
            return;
        // "$123" becomes "123" and gives id 123.
        if (stringId.front() == '$')
            stringId.remove_prefix(1);
        id = mw::core::ReadLeadingInt32(stringId);
    }
    const char16_t* text = mw::core::CStringTable::GetInstance().GetString(id);
    m_Text = text ? text : u"";
    Relayout();
}

void CItemNameSign::SetPosition(int32_t x, int32_t y)
{
    m_X = float(x);
    m_Y = float(y);
    Relayout();
}

void CItemNameSign::Resize(float scale)
{
    m_Scale = scale;
    Relayout();
}

void CItemNameSign::Relayout()
{
    // The pointer and scale stay stored while there is no text, and the next UpdateText that finds
    // one lays it out from them.
    if (m_Text.empty() || !m_Font || m_Scale <= 0.0f)
        return;
    // With the pointer at 300 and scale 0.5 this is 600 + 60 = 660, which Render turns into pixel
    // 330; the gap to the pointer thus shrinks with the scale.
    m_TextX = m_X / m_Scale + kTextOffsetX;
    m_TextY = m_Y / m_Scale + kTextOffsetY;
}

bool CItemNameSign::Clear()
{
    if (!m_Object)
        return false;
    m_Object = nullptr;
    m_Text.clear();
    return true;
}

void CItemNameSign::Render(mw::graphics::CRenderer& renderer)
{
    if (!m_Object || m_Text.empty() || !m_Font)
        return;
    const mw::graphics::TextBox box{int32_t(m_TextX * m_Scale), int32_t(m_TextY * m_Scale), kTextBoxSize, kTextBoxSize};
    mw::graphics::DrawTextString(renderer, m_Font, m_Text, box,
                                 mw::graphics::TextSingleLine | mw::graphics::TextAlignLeft |
                                     mw::graphics::TextAlignTop,
                                 &mw::graphics::kColorWhite);
}

} // namespace game
