#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "anim/Clip.h"
#include "gui/Window.h"

namespace mw::core
{
class CTimeManager;
}

namespace game
{

// One extras picture shown full screen inside an animated frame: the frame
// plays alone for half a second, then the picture's buttons appear. Its
// "save_button" either makes the picture the desktop wallpaper or saves a
// copy into the player's Documents folder under a name not yet taken, with
// a question first and a result message after.
class CFullScreenImageWindow : public mw::gui::CWindow
{
public:
    // What "save_button" does (the gallery page's action).
    static constexpr int kSetWallpaper = 0;
    static constexpr int kSaveImage = 1;
    static constexpr int kNoButtons = 3;

    static constexpr const char* kWallpapersPath = "properties/extras/wallpapers.xml";
    static constexpr const char* kConceptArtPath = "properties/extras/concept_art.xml";
    // The numbered names a save tries after the plain one, at most.
    static constexpr int kMaxNameNumber = 9999;

    enum EState : int32_t
    {
        kNotOpened = 0,
        // Only the frame clip is drawn.
        kOpening = 1,
        kShown = 2,
    };

    // Loads "full_screen_image_window", the frame clip at the design
    // screen's centre with the picture in its image object "image"; with
    // kNoButtons "left_group" is hidden, disabled and out of the layout.
    CFullScreenImageWindow(const char* clipName, std::string_view pictureName, int action);
    ~CFullScreenImageWindow() override;

    // "pressed" from "close_button" closes; from "save_button" sets the
    // wallpaper or asks whether to save, by the action.
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;
    // Opening: only the frame, then the frame and the window.
    void Render(mw::graphics::CRenderer& renderer) override;
    // Ends the opening, shows a pending save result, advances the frame.
    void Update() override;
    // The first time the opening starts; every time the window is laid out
    // and placed again.
    void OnOpen() override;

    // Sets the picture named in the wallpapers file as the desktop
    // wallpaper. Only data files are used; a missing entry, an empty path
    // or a desktop without a settings tool is reported, never passed on.
    bool SetWallpaper();
    // The dialog's yes: copies the picture into the Documents folder under
    // a free name. The window is the callback context.
    static void SaveImage(mw::gui::CBaseWindow* window);
    // SaveImage's work; the full path of the new file, or empty.
    std::u16string SavePicture();

    int32_t GetState() const { return m_State; }
    int GetAction() const { return m_Action; }
    const std::string& GetPictureName() const { return m_PictureName; }
    const mw::misc::anim::CClip& GetClip() const { return m_Clip; }
    bool IsSaveResultPending() const { return m_SaveResultPending; }
    bool HasSaveSucceeded() const { return m_SaveSucceeded; }
    // The clock of the opening: the process's time manager unless set.
    void SetTimeManager(mw::core::CTimeManager& time) { m_Time = &time; }

private:
    mw::misc::anim::CClip m_Clip;
    int32_t m_State = kNotOpened;
    // The time manager's elapsed ms at which kShown begins.
    int64_t m_ShowTime = 0;
    std::string m_PictureName;
    int m_Action;
    bool m_SaveResultPending = false;
    bool m_SaveSucceeded = false;
    // Not owned.
    mw::core::CTimeManager* m_Time;
};

// The first name that does not exist as a file in the folder: "base.ext",
// then "base (1).ext", "base (2).ext" up to kMaxNameNumber. A folder of
// that name counts as free (the copy onto it then fails). Empty when the
// base or extension is not a bare file name, the path would not fit
// MAX_PATH, or every number is taken.
std::u16string FindFreeSaveName(std::u16string_view folder, std::u16string_view base, std::u16string_view ext);

} // namespace game
