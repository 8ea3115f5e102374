/*
 * Checks how the preferred language is derived from three locale variables. Each case sets up its
 * own environment, asks for the language and compares the result with the expected lower-case
 * code, which is "en" where no usable language is found.
 */
#include "core/UserLanguage.h"

#include <gtest/gtest.h>

#include "tests/platform/LocaleEnvironment.h"

namespace
{

TEST(UserLanguage, ComesFromTheFirstSetLocaleVariable)
{
    struct Case
    {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    // The first variable that is set decides, even if it names no language: "C" in the first
    // column gives "en" although the third says "de_DE.UTF-8".
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "fr_CA", "fr"},
        {nullptr, nullptr, "ru", "ru"},
        {nullptr, nullptr, "sr_RS@latin", "sr"},
        {nullptr, nullptr, "PT_br.utf8", "pt"},
        {nullptr, nullptr, "fil_PH.UTF-8", "fil"},
        {nullptr, "es_ES.UTF-8", "de_DE.UTF-8", "es"},
        {"it_IT.UTF-8", "es_ES.UTF-8", "de_DE.UTF-8", "it"},
        // An empty variable counts as not set.
        {"", "", "pl_PL.UTF-8", "pl"},
        {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {"C", nullptr, "de_DE.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "", "en"},
        {nullptr, nullptr, "x", "en"},
        {nullptr, nullptr, "d3_DE", "en"},
        {nullptr, nullptr, "/etc/passwd", "en"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.all ? c.all : "-") << " / " << (c.messages ? c.messages : "-")
                                        << " / " << (c.lang ? c.lang : "-"));
        mw::test::LocaleEnvironment environment(c.all, c.messages, c.lang);
        // Starts with a text that no case expects, so a call that wrote nothing would fail the
        // comparison.
        char language[mw::core::kLanguageNameSize] = "untouched";
        // Falling back to "en" counts as success too.
        EXPECT_TRUE(mw::core::GetCurrentUserPreferredLanguage(language));
        EXPECT_STREQ(language, c.expected);
    }
}

} // namespace
