#pragma once

// The Windows-shaped user-language calls. The user's interface language is
// taken from the environment the way POSIX programs choose their message
// language: the first non-empty of LC_ALL, LC_MESSAGES and LANG, whose
// language part ("de" of "de_DE.UTF-8@euro") is the ISO 639 name. "C",
// "POSIX", "C.<codeset>", an empty environment or a value without a language
// part of 2 or 3 letters mean English.

#include "platform/win32/Base.h"

typedef WORD LANGID;
typedef DWORD LCID;
typedef DWORD LCTYPE;

#define MAKELANGID(primary, sub) (static_cast<LANGID>((static_cast<WORD>(sub) << 10) | static_cast<WORD>(primary)))
#define PRIMARYLANGID(lang) (static_cast<WORD>(lang) & 0x3FFu)
#define SUBLANGID(lang) (static_cast<WORD>(lang) >> 10)
#define MAKELCID(lang, sort) ((static_cast<DWORD>(static_cast<WORD>(sort)) << 16) | static_cast<DWORD>(static_cast<WORD>(lang)))
#define LANGIDFROMLCID(lcid) (static_cast<LANGID>(lcid))
#define SORT_DEFAULT 0x0
#define SUBLANG_DEFAULT 0x01

// The common languages keep their usual primary ids; a language outside this
// list is given an id of the user-defined range (0x200 to 0x3FF) the first
// time it is seen, valid for the life of the process.
#define LANG_NEUTRAL 0x00
#define LANG_CHINESE 0x04
#define LANG_CZECH 0x05
#define LANG_DANISH 0x06
#define LANG_GERMAN 0x07
#define LANG_GREEK 0x08
#define LANG_ENGLISH 0x09
#define LANG_SPANISH 0x0a
#define LANG_FINNISH 0x0b
#define LANG_FRENCH 0x0c
#define LANG_HUNGARIAN 0x0e
#define LANG_ITALIAN 0x10
#define LANG_JAPANESE 0x11
#define LANG_KOREAN 0x12
#define LANG_DUTCH 0x13
#define LANG_POLISH 0x15
#define LANG_PORTUGUESE 0x16
#define LANG_ROMANIAN 0x18
#define LANG_RUSSIAN 0x19
#define LANG_SWEDISH 0x1d
#define LANG_TURKISH 0x1f
#define LANG_UKRAINIAN 0x22

// The user's interface language: MAKELANGID(primary id, SUBLANG_DEFAULT).
LANGID GetUserDefaultUILanguage();

#define LOCALE_SISO639LANGNAME 0x00000059u

// Only LOCALE_SISO639LANGNAME is answered: the language's ISO 639 name. Writes
// it with its terminator into data and returns the characters written,
// terminator included; with size 0 returns the size needed and writes
// nothing. 0 on failure: ERROR_INVALID_PARAMETER for an unknown language,
// ERROR_INVALID_FLAGS for another type, ERROR_INSUFFICIENT_BUFFER when size
// is too small.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);

#define ERROR_INVALID_FLAGS 1004u
