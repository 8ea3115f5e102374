#pragma once

namespace mw::core
{

// Room for the language name, terminator included.
constexpr int kLanguageNameSize = 64;

// The ISO 639 name of the user's default interface language ("en", "de",
// ...) into language, which has room for kLanguageNameSize characters. False,
// with language untouched, when the system gives no name.
bool GetCurrentUserPreferredLanguage(char* language);

} // namespace mw::core
