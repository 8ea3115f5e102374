/*
 * Turns the environment's locale into a Windows language id and such an id back into its language
 * name. GetUserDefaultUILanguage reads the variables, cuts out the language part and looks up its
 * primary id; GetLocaleInfoW goes the other way. Both share the fixed table and a growing list of
 * other languages, so an id from that list has meaning only within this process.
 */
#include "platform/win32/Locale.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/Handle.h"

namespace
{

struct KnownLanguage
{
    const char* name;
    WORD primary;
};

const KnownLanguage kKnownLanguages[] = {
    {"zh", LANG_CHINESE}, {"cs", LANG_CZECH},     {"da", LANG_DANISH},   {"de", LANG_GERMAN},
    {"el", LANG_GREEK},   {"en", LANG_ENGLISH},   {"es", LANG_SPANISH},  {"fi", LANG_FINNISH},
    {"fr", LANG_FRENCH},  {"hu", LANG_HUNGARIAN}, {"it", LANG_ITALIAN},  {"ja", LANG_JAPANESE},
    {"ko", LANG_KOREAN},  {"nl", LANG_DUTCH},     {"pl", LANG_POLISH},   {"pt", LANG_PORTUGUESE},
    {"ro", LANG_ROMANIAN}, {"ru", LANG_RUSSIAN},  {"sv", LANG_SWEDISH},  {"tr", LANG_TURKISH},
    {"uk", LANG_UKRAINIAN},
};

// The range stays within the ten bits that PRIMARYLANGID keeps, so these ids survive being packed
// with a sublanguage.
constexpr WORD kFirstUserDefined = 0x200;
constexpr WORD kLastUserDefined = 0x3FF;

// Languages met outside the known list; the one at index i has the primary
// id kFirstUserDefined + i.
struct OtherLanguages
{
    std::mutex lock;
    std::vector<std::string> names;
};

OtherLanguages& Others()
{
    static OtherLanguages* others = new OtherLanguages;
    return *others;
}

// The language part of a locale value, lower-cased; "en" where the value
// names no language.
std::string LanguageOf(const char* value)
{
    if (!value || !*value || std::strcmp(value, "C") == 0 || std::strcmp(value, "POSIX") == 0
        || std::strncmp(value, "C.", 2) == 0)
        return "en";
    // "pt_BR.UTF-8" stops at index 2 and gives "pt"; "english" has length 7 and falls back to
    // "en".
    const size_t length = std::strcspn(value, "_.@");
    if (length < 2 || length > 3)
        return "en";
    std::string name;
    for (size_t i = 0; i < length; ++i)
    {
        char c = value[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c < 'a' || c > 'z')
            return "en";
        name += c;
    }
    return name;
}

const char* UserLocaleValue()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return nullptr;
}

WORD PrimaryIdOf(const std::string& name)
{
    for (const KnownLanguage& known : kKnownLanguages)
        if (name == known.name)
            return known.primary;
    OtherLanguages& others = Others();
    // Held across both the search and the append, so two threads asking for the same new name
    // cannot give it two ids.
    std::lock_guard<std::mutex> guard(others.lock);
    for (size_t i = 0; i < others.names.size(); ++i)
        if (others.names[i] == name)
            return WORD(kFirstUserDefined + i);
    // The range holds 512 names (0x3FF - 0x200 + 1). Once it is full, a new language becomes
    // LANG_NEUTRAL, for which NameOf returns an empty string.
    if (others.names.size() > size_t(kLastUserDefined - kFirstUserDefined))
        return LANG_NEUTRAL;
    others.names.push_back(name);
    return WORD(kFirstUserDefined + others.names.size() - 1);
}

// The name of a primary id, empty when none is known.
std::string NameOf(WORD primary)
{
    for (const KnownLanguage& known : kKnownLanguages)
        if (primary == known.primary)
            return known.name;
    if (primary < kFirstUserDefined || primary > kLastUserDefined)
        return {};
    OtherLanguages& others = Others();
    std::lock_guard<std::mutex> guard(others.lock);
    const size_t index = size_t(primary - kFirstUserDefined);
    return index < others.names.size() ? others.names[index] : std::string();
}

} // namespace

LANGID GetUserDefaultUILanguage()
{
    const WORD primary = PrimaryIdOf(LanguageOf(UserLocaleValue()));
    // German gives (1 << 10) | 0x07 = 0x0407.
    return primary == LANG_NEUTRAL ? MAKELANGID(LANG_NEUTRAL, 0) : MAKELANGID(primary, SUBLANG_DEFAULT);
}

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size)
{
    if (type != LOCALE_SISO639LANGNAME)
    {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const std::string name = NameOf(PRIMARYLANGID(LANGIDFROMLCID(locale)));
    if (name.empty() || size < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Counts the terminator: "de" needs 3.
    const int needed = int(name.size()) + 1;
    if (size == 0)
        return needed;
    if (!data || size < needed)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Names hold only the letters a to z, so widening each char gives the right UTF-16 unit.
    for (size_t i = 0; i < name.size(); ++i)
        data[i] = WCHAR(name[i]);
    data[name.size()] = 0;
    return needed;
}
