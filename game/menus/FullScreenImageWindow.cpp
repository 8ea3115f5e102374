/*
 * Shows one picture inside an animated frame and can save it to disk or make it the desktop
 * wallpaper, as m_Action says. m_State moves from kNotOpened through kOpening to kShown: OnOpen
 * starts the frame, Update ends the opening by time, and Render draws only what the state allows.
 * Both actions look the picture up by m_PictureName in an XML file and check the paths found there
 * before using them. Saving reports back through two flags that Update turns into a dialog.
 */
#include "game/menus/FullScreenImageWindow.h"

#include <string>

#include "anim/ImageObject.h"
#include "core/DataPath.h"
#include "core/FileHelpers.h"
#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "core/TextHelpers.h"
#include "core/TimeManager.h"
#include "game/menus/GenericDialog.h"
#include "game/menus/WindowPlacement.h"
#include "game/shell/GameWindow.h"
#include "gui/ButtonWidget.h"
#include "gui/WindowTemplates.h"
#include "platform/win32/Display.h"
#include "platform/win32/Files.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
// The frame plays alone this long before the picture's buttons appear.
constexpr int32_t kOpeningMs = 500;
// Half of the 1920x1080 design screen; the frame clip is placed at this point.
constexpr float kDesignCentreX = 960.0f;
constexpr float kDesignCentreY = 540.0f;

constexpr int32_t kSavedTitle = 758;
constexpr int32_t kSavedMessage = 1911;
constexpr int32_t kSaveFailedTitle = 2570;
constexpr int32_t kSaveFailedMessage = 2605;
constexpr int32_t kSaveQuestionTitle = 2285;
constexpr int32_t kSaveQuestionMessage = 1517;
constexpr int32_t kSetWallpaperText = 2106;

// The entry of the extras file whose "sourse_id" is the picture; null when
// the file cannot be read (reported by the loader) or holds no such entry.
const mw::core::CSettingsGroup* FindPictureEntry(mw::core::CSettings& document, const char* path,
                                                 const char* element, const std::string& picture)
{
    if (!document.LoadXml(path))
        return nullptr;
    const mw::core::CSettingsGroup* top = document.FirstChild();
    if (!top)
        return nullptr;
    // The entry is searched among the direct children of the file's top element. The result points
    // into the caller's document, which must therefore outlive it.
    return top->FindChildByValue(mw::core::CFixedString88(element), mw::core::CFixedString88("sourse_id"), picture);
}

} // namespace

CFullScreenImageWindow::CFullScreenImageWindow(const char* clipName, std::string_view pictureName, int action)
    : m_PictureName(pictureName), m_Action(action), m_Time(&mw::core::CTimeManager::GetInstance())
{
    mw::gui::LoadWindowTemplate(*this, CGameWindow::GetGuiData(), "full_screen_image_window", kChannel);
    // Without a clip name, or when the clip does not load, the window still works but has no frame
    // or picture.
    if (clipName && m_Clip.Load(mw::core::CFixedString88(clipName), true))
    {
        m_Clip.SetPosition(mw::core::CPointF{kDesignCentreX, kDesignCentreY});
        // The cast gives null when the clip has no object called "image" or it is of another type;
        // the clip then keeps its own content.
        if (auto* image = dynamic_cast<mw::misc::anim::CImageObject*>(m_Clip.FindObject("image")))
            image->SetImage(m_PictureName.c_str());
    }
    // One window serves both actions: its button says which one it does.
    if (m_Action == kSetWallpaper)
        if (auto* button = dynamic_cast<mw::gui::CButtonWidget*>(
                FindChild(mw::core::CFixedString88("save_button"), true).Get()))
            button->SetText(mw::core::CStringTable::GetInstance().GetString(kSetWallpaperText));
    // Without an action the whole button group is hidden and disabled, and OnEvent ignores
    // "save_button" for this value as well.
    if (m_Action == kNoButtons)
        if (mw::misc::CCountedRef<mw::gui::CWidget> group = FindChild(mw::core::CFixedString88("left_group"), false))
            group->AddFlags(mw::gui::kFlagHidden | mw::gui::kFlagDisabled | mw::gui::kFlagClosing);
}

CFullScreenImageWindow::~CFullScreenImageWindow() = default;

void CFullScreenImageWindow::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    if (name != "pressed")
        return;
    const std::string id = mw::gui::WidgetName(sender);
    if (id == "close_button")
    {
        AddFlags(mw::gui::kFlagClosing);
        return;
    }
    if (id != "save_button")
        return;
    // The button keeps the id "save_button" under either label, so the action, not the id, decides
    // what a press does.
    if (m_Action == kSetWallpaper)
    {
        SetWallpaper();
        return;
    }
    if (m_Action != kSaveImage)
        return;
    // Nothing is written until the player accepts. The callback captures nothing and gets this
    // window back as its context, which SaveImage casts to the right type.
    CGenericDialog* dialog = CreateGenericDialog(CGenericDialog::kYesNo)
                                 ->SetTitle(kSaveQuestionTitle)
                                 ->SetMessage(kSaveQuestionMessage)
                                 ->SetOnAccept([](CGenericDialog*, mw::gui::CBaseWindow* context) { SaveImage(context); })
                                 ->SetCallbackContext(this);
    OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(dialog));
}

void CFullScreenImageWindow::Render(mw::graphics::CRenderer& renderer)
{
    if (m_State == kNotOpened)
        return;
    // The frame is drawn first and the window's widgets over it, the latter only once the opening
    // is over.
    m_Clip.Render(renderer);
    if (m_State == kShown)
        mw::gui::CWindow::Render(renderer);
}

void CFullScreenImageWindow::Update()
{
    mw::gui::CWindow::Update();
    // Opened at time 10000, the window has m_ShowTime 10500 and becomes kShown in the first update
    // whose time is past that.
    if (m_State == kOpening && m_Time->GetTime() > m_ShowTime)
        m_State = kShown;
    // SavePicture runs inside the question dialog's callback, so the result dialog is opened here,
    // in a later update, instead of from within that callback. The flag is cleared first, so each
    // save gives one dialog.
    if (m_SaveResultPending)
    {
        m_SaveResultPending = false;
        CGenericDialog* dialog = CreateGenericDialog(CGenericDialog::kOk)
                                     ->SetTitle(m_SaveSucceeded ? kSavedTitle : kSaveFailedTitle)
                                     ->SetMessage(m_SaveSucceeded ? kSavedMessage : kSaveFailedMessage);
        OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(dialog));
    }
    m_Clip.Update();
}

void CFullScreenImageWindow::OnOpen()
{
    // OnOpen may run again while the window is open, for instance when a parent passes its own
    // call on to its modal child. Only the first call starts the clip and the timer; later ones
    // just place the window again.
    if (m_State == kNotOpened)
    {
        mw::gui::CWindow::OnOpen();
        m_State = kOpening;
        m_ShowTime = static_cast<int64_t>(m_Time->GetTime()) + kOpeningMs;
        m_Clip.Stop();
        m_Clip.Seek(0);
        m_Clip.Play();
    }
    UpdateLayout();
    CenterWindowUnscaled(this);
    AlignWindowGroups(this);
}

bool CFullScreenImageWindow::SetWallpaper()
{
    mw::core::CSettings document;
    const mw::core::CSettingsGroup* entry = FindPictureEntry(document, kWallpapersPath, "wallpaper", m_PictureName);
    // No top element means the file could not be used, which ends the attempt here. A readable
    // file without the picture gives a null entry and so an empty path, which is logged below.
    if (!document.FirstChild())
        return false;
    const std::string file = entry ? entry->GetValue(mw::core::CFixedString88("path_to_file")) : std::string();
    // An empty path would clear the player's wallpaper, and a path that
    // leaves the data folder is not ours to show.
    if (file.empty() || !mw::core::IsDataRelativePath(file))
    {
        mw::core::CLog::GetInstance().Print(kChannel, 3, "No wallpaper file for the picture %s",
                                            m_PictureName.c_str());
        return false;
    }
    const std::u16string path = mw::core::MakeAbsolutePath(mw::core::Utf8ToWide(file));
    // MAX_PATH counts the terminator, so at most 259 characters are accepted.
    if (path.empty() || path.size() >= MAX_PATH)
    {
        mw::core::CLog::GetInstance().Print(kChannel, 3, "The wallpaper path of %s is too long",
                                            m_PictureName.c_str());
        return false;
    }
    // SPIF_SENDCHANGE announces the change to other programs; without SPIF_UPDATEINIFILE the
    // setting is not written to the user's profile.
    if (!SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<char16_t*>(path.c_str()), SPIF_SENDCHANGE))
    {
        mw::core::ShowMessageFormat("Error", "Error set Wallpaper\nLast error: %d", static_cast<int>(GetLastError()));
        return false;
    }
    return true;
}

void CFullScreenImageWindow::SaveImage(mw::gui::CBaseWindow* window)
{
    // The cast gives null for a null context or another kind of window, and then nothing is saved.
    if (auto* self = dynamic_cast<CFullScreenImageWindow*>(window))
        self->SavePicture();
}

// Returns the path written, or an empty string on failure. The outcome for the player goes through
// m_SaveResultPending and m_SaveSucceeded; an unusable extras file or a lacking Documents folder
// sets neither, so no result dialog follows those.
std::u16string CFullScreenImageWindow::SavePicture()
{
    mw::core::CSettings document;
    const mw::core::CSettingsGroup* entry = FindPictureEntry(document, kConceptArtPath, "image", m_PictureName);
    if (!document.FirstChild())
        return {};
    // A missing entry reads as empty values, so one test below covers both an absent entry and an
    // incomplete one.
    auto value = [&](const char* name) {
        return entry ? entry->GetValue(mw::core::CFixedString88(name)) : std::string();
    };
    const std::string source = value("path_to_file");
    const std::u16string base = mw::core::Utf8ToWide(value("save_file_name"));
    const std::u16string ext = mw::core::Utf8ToWide(value("ext"));
    // Logs the reason, queues the failure dialog for Update and returns the empty path, so a
    // caller can leave with a single return.
    auto fail = [&](const char* why) {
        mw::core::CLog::GetInstance().Print(kChannel, 3, "The picture %s is not saved: %s", m_PictureName.c_str(), why);
        m_SaveResultPending = true;
        m_SaveSucceeded = false;
        return std::u16string();
    };
    if (source.empty() || base.empty() || ext.empty())
        return fail("its entry is missing or incomplete");
    // The names come from data: they may only name a file of the game's own
    // data and a file directly inside the Documents folder.
    if (!mw::core::IsDataRelativePath(source))
        return fail("its file lies outside the game's data");
    if (!mw::core::IsBareFileName(base) || !mw::core::IsBareFileName(ext))
        return fail("its file name is not a plain name");

    char16_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder)))
    {
        mw::core::CLog::GetInstance().Print(kChannel, 3, "There is no Documents folder to save %s into",
                                            m_PictureName.c_str());
        return {};
    }
    // The position test below compares the target's last slash with the end of the folder. For
    // "D:/Docs" the last character that is not a slash is at 6, so in "D:/Docs/map.png" the last
    // slash must be at 7; a further slash in the name would move it.
    const std::u16string target = FindFreeSaveName(folder, base, ext);
    if (target.empty())
        return fail("no free file name");
    // Directly inside the folder: the plain name holds no separator, so the
    // last one is where the folder ends.
    if (target.rfind(u'/') != std::u16string_view(folder).find_last_not_of(u'/') + 1)
        return fail("its file name leaves the Documents folder");

    mw::core::CResourceFileSystem& files = mw::core::CResourceFileSystem::GetInstance();
    uint32_t size = 0;
    const uint8_t* bytes = files.LoadFile(source, size);
    bool copied = false;
    // No system call has to have failed at this point, so an error code is set for the message to
    // show.
    if (!bytes)
        SetLastError(ERROR_FILE_NOT_FOUND);
    else
        copied = mw::core::WriteNewDiskFile(target, std::string_view(reinterpret_cast<const char*>(bytes), size));
    // Taken before FreeFile and the message, as later calls may overwrite the thread's last error.
    const DWORD error = GetLastError();
    files.FreeFile(bytes);
    m_SaveResultPending = true;
    m_SaveSucceeded = copied;
    if (!copied)
    {
        mw::core::ShowMessageFormat("Error", "Error copy file\nLast error: %d", static_cast<int>(error));
        return {};
    }
    return target;
}

// Tries the plain name first and then numbered ones: with "map.png" and "map (1).png" taken, the
// result is "map (2).png". Empty when a part is unusable, the path grows too long or the numbers
// run out.
std::u16string FindFreeSaveName(std::u16string_view folder, std::u16string_view base, std::u16string_view ext)
{
    if (folder.empty() || !mw::core::IsBareFileName(base) || !mw::core::IsBareFileName(ext))
        return {};
    auto fits = [](const std::u16string& path) { return path.size() < MAX_PATH; };
    std::u16string target = mw::core::PathJoin(folder, std::u16string(base) + u"." + std::u16string(ext));
    for (int n = 1; fits(target); ++n)
    {
        const DWORD attributes = GetFileAttributesW(target.c_str());
        // INVALID_FILE_ATTRIBUTES is what the system returns when it finds nothing under the name,
        // which makes the name free.
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return target;
        // The name just tested carries the number n - 1, so kMaxNameNumber is the highest number
        // tried before giving up.
        if (n > CFullScreenImageWindow::kMaxNameNumber)
            return {};
        target = mw::core::PathJoin(folder, std::u16string(base) + u" (" + mw::core::Utf8ToWide(std::to_string(n)) +
                                                u")." + std::u16string(ext));
    }
    return {};
}

} // namespace game
