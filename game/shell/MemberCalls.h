#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/FixedString.h"

namespace game
{

// The characters of a narrow fixed string, for a recorded call's arguments.
inline std::string_view CallText(const mw::core::CFixedString& text)
{
    return std::string_view(static_cast<const char*>(text.RawChars()), text.Length());
}

// A record of the calls the game window makes on its members, in the order
// they happen, while one is installed; each call is named
// "Member.Operation". Nothing is recorded without one. Main thread only.
class CMemberCalls
{
public:
    // Installs this record until it is destroyed (or another is installed).
    CMemberCalls() : m_Previous(s_Active) { s_Active = this; }
    ~CMemberCalls() { s_Active = m_Previous; }
    CMemberCalls(const CMemberCalls&) = delete;
    CMemberCalls& operator=(const CMemberCalls&) = delete;

    static void Record(const char* call)
    {
        if (s_Active)
            s_Active->m_Calls.emplace_back(call);
    }
    // The call with a number it was given, as "Member.Operation(n)".
    static void Record(const char* call, int value)
    {
        if (s_Active)
            s_Active->m_Calls.push_back(std::string(call) + "(" + std::to_string(value) + ")");
    }

    // The call with the texts it was given, as "Member.Operation(a,b)".
    static void Record(const char* call, std::string_view arguments)
    {
        if (s_Active)
            s_Active->m_Calls.push_back(std::string(call) + "(" + std::string(arguments) + ")");
    }

    const std::vector<std::string>& GetCalls() const { return m_Calls; }
    void Clear() { m_Calls.clear(); }

private:
    static inline CMemberCalls* s_Active = nullptr;
    CMemberCalls* m_Previous;
    std::vector<std::string> m_Calls;
};

} // namespace game
