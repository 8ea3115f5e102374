#pragma once

#include <functional>

#include "core/FixedString.h"
#include "core/SettingsGroup.h"

namespace mw::gui
{

// What the framework's widget kinds share when they load and make noise.

// The first child element named kind ("button_template", ...) of the
// templates whose "id" equals the element's value of that name; the shared
// empty node when there is none.
const core::CSettingsGroup& FindWidgetTemplate(const core::CSettingsGroup& templates, const char* kind,
                                               const core::CSettingsGroup& element);

// Plays a sound type by name through the sound manager with the type's own
// parameters; an empty name plays nothing (and does not open the output).
void PlayWidgetSound(const core::CFixedString& name);

// Replaces the sound manager as the player of widget sounds (tests); an
// empty function restores it.
void SetWidgetSoundPlayer(std::function<void(const core::CFixedString& name)> player);

// A fixed string from a value of the element ("" when absent), cut to the capacity.
core::CFixedString88 ReadName(const core::CSettingsGroup& element, const char* name);

} // namespace mw::gui
