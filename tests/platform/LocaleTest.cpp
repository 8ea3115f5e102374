/*
 * Checks how the locale variables become a Windows language id, and how GetLocaleInfoW turns an id
 * back into a two-letter code or refuses. The first test changes the environment through scoped
 * objects.
 */
#include "platform/win32/Locale.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/win32/Handle.h"
#include "tests/platform/LocaleEnvironment.h"

namespace
{

using mw::test::LocaleEnvironment;

std::string LanguageName(LANGID language)
{
    WCHAR name[64] = {};
    const int written = GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), LOCALE_SISO639LANGNAME, name, 64);
    std::string narrow;
    // The count includes the closing zero: "eo" returns 3, so indexes 0 and 1 are copied. A
    // failure returns 0 and gives an empty string.
    for (int i = 0; i + 1 < written; ++i)
        narrow += char(name[i]);
    return narrow;
}

TEST(PlatformLocale, CommonLanguagesKeepTheirUsualIdsOthersGetStableUserDefinedOnes)
{
    {
        // Null removes the two stronger variables, leaving LANG to decide.
        LocaleEnvironment environment(nullptr, nullptr, "en_US.UTF-8");
        EXPECT_EQ(GetUserDefaultUILanguage(), 0x0409);
    }
    {
        LocaleEnvironment environment(nullptr, nullptr, "de_AT");
        EXPECT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_GERMAN);
    }
    LocaleEnvironment environment(nullptr, nullptr, "eo.UTF-8");
    const LANGID esperanto = GetUserDefaultUILanguage();
    // Primary ids from 0x200 up are the range for user-defined languages.
    EXPECT_GE(PRIMARYLANGID(esperanto), 0x200u);
    EXPECT_EQ(GetUserDefaultUILanguage(), esperanto);
    EXPECT_EQ(LanguageName(esperanto), "eo");
}

TEST(PlatformLocale, LocaleInfoChecksTypeLanguageAndBuffer)
{
    const LCID german = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), SORT_DEFAULT);
    // Size 0 asks for the length needed: "de" plus its zero.
    EXPECT_EQ(GetLocaleInfoW(german, LOCALE_SISO639LANGNAME, nullptr, 0), 3);
    WCHAR small[2] = {u'?', u'?'};
    EXPECT_EQ(GetLocaleInfoW(german, LOCALE_SISO639LANGNAME, small, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The buffer is too small as well, so the type must be checked first.
    EXPECT_EQ(GetLocaleInfoW(german, 0x5A, small, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    EXPECT_EQ(GetLocaleInfoW(MAKELCID(0x3FF, SORT_DEFAULT), LOCALE_SISO639LANGNAME, small, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetLocaleInfoW(MAKELCID(LANG_NEUTRAL, SORT_DEFAULT), LOCALE_SISO639LANGNAME, small, 2), 0);
}

} // namespace
