#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/Widget.h"

namespace mw::gui
{
class CBaseWindow;
}

namespace game
{

class CArtButtonWidget;
class CRadioGroupWidget;

// A gallery page of the extras: two thumbnails at a time from a list the
// player steps through. Each entry of the list ("sound_group") carries two
// ids, "first second"; a thumbnail opens its picture full screen, or, on
// the story page, the book it stands for.
class CArtWidget : public mw::gui::CWidget
{
public:
    // What a thumbnail opens: the page's "action".
    enum EAction : int
    {
        kSetWallpaper = 0,
        kSaveImage = 1,
        kOpenBook = 2,
        kNothing = 3,
        kPlainPicture = 4,
    };

    static constexpr const char* kBooksPath = "properties/extras/books.xml";

    // Empty: no id, no children; loading gives it its page.
    CArtWidget();
    ~CArtWidget() override;

    // The widget's loading, its children, "action", then the thumbnails.
    void LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates) override;
    // "select_changed" from the list, "pressed" from the step buttons and
    // the thumbnails.
    void OnEvent(std::string_view name, mw::gui::CBaseWidget* sender) override;

    // The thumbnails (and on the story page the names and descriptions) of
    // the selected entry.
    void UpdateButtons();
    // The selected entry's ids: before its first blank and after it; an
    // entry without a blank gives its whole text for both.
    std::string GetFirstId() const;
    std::string GetSecondId() const;
    // The page clips of the book, in order; empty when the books file
    // cannot be read or holds no such book.
    static std::vector<std::string> LoadBookPages(std::string_view bookId);
    // A label child's text from the string table; nothing when it is missing.
    void SetChildText(const char* labelId, int32_t stringId);

    // The window whose modal child the opened pictures and books become.
    void SetOwner(mw::gui::CBaseWindow* owner) { m_Owner = owner; }
    mw::gui::CBaseWindow* GetOwner() const { return m_Owner; }
    int GetAction() const { return m_Action; }
    CRadioGroupWidget* GetEntryList() const { return m_EntryList; }
    CArtButtonWidget* GetFirstButton() const { return m_FirstButton; }
    CArtButtonWidget* GetSecondButton() const { return m_SecondButton; }

    // The action of the attribute's text (kPlainPicture for anything else).
    static int ActionFromText(std::string_view text);
    // The full picture's name of a thumbnail: the id without its first "small_".
    static std::string FullPictureName(std::string_view thumbnail);

private:
    // Opens the picture or book of the id as the owner's modal child.
    void Open(const std::string& id, bool first);

    // Children; null when the GUI data lacks them.
    CRadioGroupWidget* m_EntryList = nullptr;
    mw::gui::CWidget* m_PrevButton = nullptr;
    mw::gui::CWidget* m_NextButton = nullptr;
    CArtButtonWidget* m_FirstButton = nullptr;
    CArtButtonWidget* m_SecondButton = nullptr;
    // Not owned: the extras window.
    mw::gui::CBaseWindow* m_Owner = nullptr;
    int m_Action = kPlainPicture;
};

} // namespace game
