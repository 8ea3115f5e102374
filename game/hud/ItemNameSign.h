#pragma once

#include <cstdint>
#include <string>

namespace mw::graphics
{
class CFont;
class CRenderer;
} // namespace mw::graphics

namespace qe
{
class CSceneObject;
}

namespace game
{

// The name of the inventory item under the pointer, written in white beside
// it: the string-table entry of the object's string id ("$123").
class CItemNameSign
{
public:
    // Finds the font "font20_sign" and makes it opaque white.
    CItemNameSign();

    // False when the object is already shown; otherwise shows it and fetches its text.
    bool SetItem(qe::CSceneObject& object);
    // The pointer in screen pixels.
    void SetPosition(int32_t x, int32_t y);
    void Resize(float scale);
    // False when nothing was shown; otherwise forgets the object and the text.
    bool Clear();
    void Render(mw::graphics::CRenderer& renderer);

    qe::CSceneObject* GetItem() const { return m_Object; }
    const std::u16string& GetText() const { return m_Text; }
    // The text's top-left corner in design units.
    float GetTextX() const { return m_TextX; }
    float GetTextY() const { return m_TextY; }

private:
    void UpdateText();
    void Relayout();

    // Not owned; null when empty.
    qe::CSceneObject* m_Object = nullptr;
    std::u16string m_Text;
    // Screen pixels.
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Scale = 1.0f;
    float m_TextX = 0.0f;
    float m_TextY = 0.0f;
    // Not owned; null when the font manager has none of the name.
    mw::graphics::CFont* m_Font = nullptr;
};

} // namespace game
