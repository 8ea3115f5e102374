#pragma once

#include <string_view>

#include "graphics/Flash.h"
#include "gui/Widget.h"

namespace mw::gui
{

// Shows a movie played by its own player, stretched over the widget: the
// children first, then the movie's rectangle of the player's texture in
// white. Its update is the player's per-frame update, so a movie that ended
// by itself is stopped.
class CFlashWidget : public CWidget
{
public:
    // The factory's widget: no movie (nothing shown until LoadMovie), empty
    // id, layer 0, mask 0.
    CFlashWidget();
    // The player is made and loaded with the movie at width x height and the
    // sound type that plays with it; the widget is sized to width x height.
    CFlashWidget(std::u16string_view moviePath, int width, int height, std::string_view soundName,
                 const core::CFixedString& id, uint32_t layer, uint32_t eventMask);
    ~CFlashWidget() override;

    void Render(graphics::CRenderer& renderer) override;
    void Update() override;
    // Loads the movie into the player as the constructor does and sizes the
    // widget to width x height.
    virtual void LoadMovie(std::u16string_view moviePath, int width, int height, std::string_view soundName);

    graphics::CFlash& GetPlayer() { return m_Player; }

private:
    graphics::CFlash m_Player;
};

} // namespace mw::gui
