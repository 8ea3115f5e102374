/*
 * The constructor records each old value before overwriting it and the destructor writes it back,
 * so a change lasts for one scope.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace mw::test
{

// Sets the three locale variables for one test and puts the old values back.
class LocaleEnvironment
{
public:
    LocaleEnvironment(const char* all, const char* messages, const char* lang)
    {
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    // A copy would restore the same variables a second time.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;
    ~LocaleEnvironment()
    {
        for (const Saved& saved : m_Saved)
            if (saved.value)
                setenv(saved.name, saved.value->c_str(), 1);
            else
                unsetenv(saved.name);
    }

private:
    struct Saved
    {
        // Only the pointer is kept, so the name must outlive the object.
        const char* name;
        // Empty optional means the variable was not set, as opposed to set to "".
        std::optional<std::string> value;
    };
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        m_Saved[m_Count++] = {name, old ? std::optional<std::string>(old) : std::nullopt};
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // One slot per Set call in the constructor.
    Saved m_Saved[3];
    int m_Count = 0;
};

} // namespace mw::test
