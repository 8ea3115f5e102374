/*
 * Ties a selectable list to two thumbnail buttons and opens what they stand for. Loading finds the
 * children, reads the action and fills the buttons; later a "select_changed" event fills them
 * again, while the step buttons just move the list's selection. A press on a thumbnail goes
 * through Open, which builds a book or picture window and passes it to the owner. Without an owner
 * set beforehand, such a press opens nothing.
 */
#include "game/menus/ArtWidget.h"

#include <cstdlib>

#include "core/Log.h"
#include "core/ResourceFileSystem.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "game/menus/ArtButtonWidget.h"
#include "game/menus/BookWindow.h"
#include "game/menus/FullScreenImageWindow.h"
#include "game/menus/RadioGroupWidget.h"
#include "game/menus/WidgetLookups.h"
#include "gui/BaseWindow.h"
#include "gui/LabelWidget.h"
#include "gui/WindowTemplates.h"

namespace game
{
namespace
{

constexpr const char* kChannel = "game";
constexpr const char* kFirstFrameClip = "ce_extras_image_fullscreen_01";
constexpr const char* kSecondFrameClip = "ce_extras_image_fullscreen_02";

// The book of that id in the books file; null when the file cannot be read
// or holds no such book.
const mw::core::CSettingsGroup* FindBook(mw::core::CSettings& document, std::string_view id)
{
    // The group returned lies inside the caller's document, so it may be used only while that
    // document lives and before it is loaded again.
    if (!document.LoadXml(CArtWidget::kBooksPath) || !document.FirstChild())
        return nullptr;
    return document.FirstChild()->FindChildByValue(mw::core::CFixedString88("book"), mw::core::CFixedString88("id"),
                                                   id);
}

int32_t StringIdOf(const mw::core::CSettingsGroup& book, const char* key)
{
    const std::string& text = book.GetValue(mw::core::CFixedString88(key));
    char* end = nullptr;
    const long id = std::strtol(text.c_str(), &end, 10);
    // The number has to fill the text to its end: "412" gives 412, while "412x", "abc" and an
    // empty text give -1.
    return end != text.c_str() && *end == '\0' ? static_cast<int32_t>(id) : -1;
}

} // namespace

CArtWidget::CArtWidget() : mw::gui::CWidget(mw::core::CFixedString88(), 0, 0)
{
}

CArtWidget::~CArtWidget() = default;

// Matches the whole text, case included, so "Open_Book" counts as a plain picture.
int CArtWidget::ActionFromText(std::string_view text)
{
    if (text == "set_wallpaper")
        return kSetWallpaper;
    if (text == "save_image")
        return kSaveImage;
    if (text == "open_book")
        return kOpenBook;
    if (text == "nothing")
        return kNothing;
    return kPlainPicture;
}

std::string CArtWidget::FullPictureName(std::string_view thumbnail)
{
    std::string name(thumbnail);
    const size_t at = name.find("small_");
    // "small_harbour" becomes "harbour". Without the check, erasing at npos would throw for a name
    // that lacks the part.
    if (at != std::string::npos)
        name.erase(at, 6);
    return name;
}

void CArtWidget::LoadFromXml(const mw::core::CSettingsGroup& element, const mw::core::CSettingsGroup& templates)
{
    mw::gui::CWidget::LoadFromXml(element, templates);
    m_EntryList = LoadWidgetOfKind<CRadioGroupWidget>(*this, "sound_group");
    m_PrevButton = LoadWidgetOfKind<mw::gui::CWidget>(*this, "prev_button");
    m_NextButton = LoadWidgetOfKind<mw::gui::CWidget>(*this, "next_button");
    m_FirstButton = LoadWidgetOfKind<CArtButtonWidget>(*this, "first_button");
    m_SecondButton = LoadWidgetOfKind<CArtButtonWidget>(*this, "second_button");
    // Read before UpdateButtons, which needs it to tell whether the ids name pictures or books.
    m_Action = ActionFromText(element.GetValue(mw::core::CFixedString88("action")));
    UpdateButtons();
}

std::string CArtWidget::GetFirstId() const
{
    const std::string entry = m_EntryList ? m_EntryList->GetSelectedData() : std::string();
    // For "small_a small_b" the blank is at 7, giving "small_a"; with no blank, npos as the length
    // takes the whole entry.
    return entry.substr(0, entry.find(' '));
}

std::string CArtWidget::GetSecondId() const
{
    const std::string entry = m_EntryList ? m_EntryList->GetSelectedData() : std::string();
    const size_t blank = entry.find(' ');
    // Everything after the first blank belongs to the second id, so "a b c" gives "b c".
    return blank == std::string::npos ? entry : entry.substr(blank + 1);
}

void CArtWidget::SetChildText(const char* labelId, int32_t stringId)
{
    if (auto* label = LoadLabelWidget(*this, labelId))
        label->SetText(mw::core::CStringTable::GetInstance().GetString(stringId));
}

void CArtWidget::UpdateButtons()
{
    const std::string first = GetFirstId();
    const std::string second = GetSecondId();
    // Here the ids are surface names themselves; on the story page they are book ids and the
    // picture name comes from the book.
    if (m_Action != kOpenBook)
    {
        if (m_FirstButton)
            m_FirstButton->SetPicture(first.c_str());
        if (m_SecondButton)
            m_SecondButton->SetPicture(second.c_str());
        return;
    }
    mw::core::CSettings document;
    const char* prefixes[2] = {"first_button", "second_button"};
    CArtButtonWidget* buttons[2] = {m_FirstButton, m_SecondButton};
    const std::string ids[2] = {first, second};
    for (int i = 0; i < 2; ++i)
    {
        const mw::core::CSettingsGroup* book = FindBook(document, ids[i]);
        // A book that is not found leaves its button and labels showing what they had; the other
        // side is still filled.
        if (!book)
            continue;
        if (buttons[i])
            buttons[i]->SetPicture(book->GetValue(mw::core::CFixedString88("small_image")).c_str());
        // The label ids are built from the button's name, as in "first_button_name" and
        // "second_button_description", and the labels are filled even when the button is missing.
        SetChildText((std::string(prefixes[i]) + "_name").c_str(), StringIdOf(*book, "name"));
        SetChildText((std::string(prefixes[i]) + "_description").c_str(), StringIdOf(*book, "description"));
    }
}

std::vector<std::string> CArtWidget::LoadBookPages(std::string_view bookId)
{
    std::vector<std::string> pages;
    mw::core::CSettings document;
    const mw::core::CSettingsGroup* book = FindBook(document, bookId);
    if (!book)
        return pages;
    const mw::core::CFixedString88 page("page");
    const mw::core::CFixedString88 clip("clip_id");
    bool started = false;
    for (const auto& child : book->GetChildren())
    {
        // The flag stays set from the first "page" child on, and later children are taken without
        // a look at their name: info, page, page gives two entries.
        started = started || page.Equals(child->GetName());
        // The text is copied, because the document ends with this function.
        if (started)
            pages.push_back(child->GetValue(clip));
    }
    return pages;
}

void CArtWidget::OnEvent(std::string_view name, mw::gui::CBaseWidget* sender)
{
    // The null check matters when the list is missing: a null sender would otherwise equal a null
    // m_EntryList.
    if (name == "select_changed" && sender && sender == m_EntryList)
    {
        UpdateButtons();
        return;
    }
    if (name != "pressed" || !sender)
        return;
    // The sender is not null from here on, so a child that was not found can never match.
    if (sender == m_PrevButton && m_EntryList)
        m_EntryList->SelectPrevious();
    else if (sender == m_NextButton && m_EntryList)
        m_EntryList->SelectNext();
    else if (sender == m_FirstButton)
        Open(GetFirstId(), true);
    else if (sender == m_SecondButton)
        Open(GetSecondId(), false);
}

void CArtWidget::Open(const std::string& id, bool first)
{
    // An empty id comes from an empty selection, and there is nothing to show for it.
    if (!m_Owner || id.empty())
        return;
    mw::gui::CBaseWindow* window = nullptr;
    // The first flag only picks the frame clip of a picture window; a book ignores it.
    if (m_Action == kOpenBook)
        window = new CBookWindow(LoadBookPages(id));
    else
        window = new CFullScreenImageWindow(first ? kFirstFrameClip : kSecondFrameClip, FullPictureName(id), m_Action);
    // The counted reference takes over the new window, so nothing here deletes it.
    m_Owner->OpenModal(mw::misc::CCountedRef<mw::gui::CBaseWindow>(window));
}

} // namespace game
