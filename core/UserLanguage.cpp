/*
 * Asks Windows for the ISO 639 name of the user's interface language and narrows it to plain
 * characters.
 */
#include "core/UserLanguage.h"

#include "platform/win32/Locale.h"

namespace mw::core
{

bool GetCurrentUserPreferredLanguage(char* language)
{
    WCHAR name[kLanguageNameSize] = {};
    const int written =
        GetLocaleInfoW(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), LOCALE_SISO639LANGNAME, name,
                       kLanguageNameSize);
    // The count includes the terminator, so 0 means failure and 1 an empty name.
    if (written <= 1)
        return false;
    // ISO 639 names are ASCII letters; anything else is no name.
    for (int i = 0; i + 1 < written; ++i)
        if (name[i] == 0 || name[i] > 0x7F)
            return false;
    for (int i = 0; i < written; ++i)
        language[i] = char(name[i]);
    return true;
}

} // namespace mw::core
