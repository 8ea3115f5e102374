/*
 * Looks up widget templates, reads names and plays sounds for the widget kinds, with one
 * replaceable player shared by all callers.
 */
#include "gui/WidgetSound.h"

#include "gui/XmlValues.h"
#include "sound/AudioManager.h"

namespace mw::gui
{
namespace
{

std::function<void(const core::CFixedString&)>& Player()
{
    // Empty until a player is set, which is what sends sounds to the sound manager by default.
    static std::function<void(const core::CFixedString&)> s_Player;
    return s_Player;
}

} // namespace

const core::CSettingsGroup& FindWidgetTemplate(const core::CSettingsGroup& templates, const char* kind,
                                               const core::CSettingsGroup& element)
{
    // The kind serves twice: it names the template elements to search and the key in the element
    // whose value must equal their "id".
    return templates.GetChildByValue(XmlName(kind), XmlName("id"), GetValueText(element, kind));
}

void PlayWidgetSound(const core::CFixedString& name)
{
    if (name.IsEmpty())
        return;
    if (Player())
        Player()(name);
    else
        sound::CAudioManager::GetInstance().Play(name);
}

void SetWidgetSoundPlayer(std::function<void(const core::CFixedString& name)> player)
{
    Player() = std::move(player);
}

core::CFixedString88 ReadName(const core::CSettingsGroup& element, const char* name)
{
    const std::string& text = GetValueText(element, name);
    core::CFixedString88 result;
    result.AssignN(text.data(), text.size());
    // The characters were just replaced, so the hash is brought in line before the name is
    // returned.
    result.UpdateHash();
    return result;
}

} // namespace mw::gui
