#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/hud/GUIButton.h"
#include "game/hud/SelfScalingGUIRect.h"
#include "game/hud/SelfScalingTexture.h"
#include "graphics/Color.h"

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

class CInventory;
class CProgressSystem;

// The modal panel that announces a brewed potion once the last step of its
// recipe is done: a title, a description, the potion's picture and name,
// and an OK button. OK puts the potion into the inventory, completes the
// recipe and, two frames later, closes the open miniscenes. While it shows,
// and during those two frames, it takes every click.
class CBrewedPotionPanel
{
public:
    // Frames between OK and the miniscenes closing.
    static constexpr int32_t kCloseFrames = 2;

    CBrewedPotionPanel();
    ~CBrewedPotionPanel();

    // Neither owned; the background texture loads.
    void Init(CProgressSystem* system, CInventory* inventory);
    // The recipe's win potion, a "scene/object" path in the level's quest:
    // enters the Progress level first when brewing is closed, then shows
    // the panel laid out for the potion (none when the path names nothing).
    void Show(const mw::core::CFixedString& potionPath);
    // Screen size in pixels and scale (screen height / 1080).
    void Resize(int32_t width, int32_t height, float scale);
    void Render(mw::graphics::CRenderer& renderer);
    // The button's clip, then the close countdown.
    void Update(uint32_t elapsedMs);
    // Screen points; true when taken.
    bool OnMouseClick(mw::core::CPointF point);
    bool OnMouseMove(mw::core::CPointF point);

    bool IsVisible() const { return m_Visible; }
    int32_t GetCloseCountdown() const { return m_CloseFrames; }
    qe::CSceneObject* GetPotion() const { return m_Potion; }
    const std::u16string& GetPotionName() const { return m_Texts[Name].text; }
    const CSelfScalingTexture& GetPicture() const { return m_Picture; }
    const CGUIButton& GetOkButton() const { return m_OkButton; }

private:
    enum ETextIndex : size_t
    {
        Title = 0,
        Description = 1,
        Name = 2,
    };
    // A text of the panel in its GUI rect, drawn scaled about a point of the rect.
    struct CPanelText
    {
        std::u16string text;
        // Not owned; null when the font is not declared.
        mw::graphics::CFont* font = nullptr;
        CSelfScalingGUIRect rect;
        mw::graphics::CColor color;
        uint32_t flags = 0;
        // Scaled about the middle of the top edge, else about the centre.
        bool aboutTop = false;
    };

    // Places every piece for the background's size and the potion.
    void Layout();
    void RenderText(mw::graphics::CRenderer& renderer, const CPanelText& text) const;
    // The OK button: the potion into the inventory, the recipe completed, the countdown.
    void Confirm();

    int32_t m_ScreenWidth = 1920;
    int32_t m_ScreenHeight = 1080;
    float m_Scale = 1.0f;
    // Not owned.
    CProgressSystem* m_System = nullptr;
    CInventory* m_Inventory = nullptr;
    bool m_Visible = false;
    // In the level's quest; not owned; null when none.
    qe::CSceneObject* m_Potion = nullptr;
    // 0 idle.
    int32_t m_CloseFrames = 0;
    CGUIButton m_OkButton;
    CSelfScalingTexture m_Background;
    std::array<CPanelText, 3> m_Texts;
    CSelfScalingTexture m_Picture;
};

} // namespace game
