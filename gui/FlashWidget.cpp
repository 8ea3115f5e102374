/*
 * Plays a movie inside a widget by joining three parts: the widget tree, which sizes, updates and
 * draws it; the player held as a member; and the audio manager, reached through hooks. The hooks
 * are installed once for the whole program, and before a player made here gets its movie. After
 * that each frame polls the player and draws its current surface.
 */
#include "gui/FlashWidget.h"

#include "graphics/SurfaceDraw.h"
#include "gui/FrameworkWidgets.h"
#include "gui/WidgetFactory.h"
#include "sound/AudioManager.h"

namespace mw::gui
{

namespace
{

// Players start, pause and stop their movie's sound through the sound
// manager, which the graphics layer does not see.
void InstallSoundHooks()
{
    // The hooks are shared by all players, so the flag lets the constructor and the registration
    // both ask for them while only the first call sets them.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    graphics::CFlash::SoundHooks hooks;
    hooks.play = [](const core::CFixedString& name) { return sound::CAudioManager::GetInstance().Play(name); };
    hooks.getVolume = [](int handle) { return sound::CAudioManager::GetInstance().GetSoundVolume(handle); };
    hooks.setVolume = [](int handle, float volume, float fadeTime, float delay) {
        sound::CAudioManager::GetInstance().SetSoundVolume(handle, volume, fadeTime, delay);
    };
    hooks.stop = [](int handle, float fadeTime) { sound::CAudioManager::GetInstance().StopSound(handle, fadeTime); };
    hooks.pause = [](int handle, bool pause) { sound::CAudioManager::GetInstance().PauseSound(handle, pause); };
    graphics::CFlash::SetSoundHooks(std::move(hooks));
}

} // namespace

CFlashWidget::CFlashWidget() : CFlashWidget(u"", 0, 0, "", core::CFixedString88(), 0, 0) {}

// The comma expression installs the hooks before the player is built, because the player receives
// its movie and sound name in its constructor. A call in the body would come too late.
CFlashWidget::CFlashWidget(std::u16string_view moviePath, int width, int height, std::string_view soundName,
                           const core::CFixedString& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask), m_Player((InstallSoundHooks(), moviePath), width, height, soundName)
{
    SetSize(float(width), float(height));
}

CFlashWidget::~CFlashWidget() = default;

void CFlashWidget::LoadMovie(std::u16string_view moviePath, int width, int height, std::string_view soundName)
{
    m_Player.Load(moviePath, width, height, soundName);
    SetSize(float(width), float(height));
}

void CFlashWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    // Without a surface there is nothing to draw beyond what the base has drawn.
    graphics::CSurface* surface = m_Player.GetSurface(true);
    if (!surface)
        return;
    // The target is the widget's current size and the source is the player's size, so a 320 x 240
    // movie in a widget resized to 640 x 480 is drawn at double size.
    const graphics::RectF destination{0.0f, 0.0f, GetWidth(), GetHeight()};
    graphics::DrawSurfacePart(renderer, surface, destination, 0, 0, int16_t(m_Player.GetWidth()),
                              int16_t(m_Player.GetHeight()), graphics::CColor{255, 255, 255, 255});
}

void CFlashWidget::Update()
{
    m_Player.Poll();
}

void RegisterFlashWidget(CWidgetFactory& factory)
{
    InstallSoundHooks();
    factory.Register(core::CFixedString88("flash_widget"), [] { return new CFlashWidget(); });
}

} // namespace mw::gui
