#pragma once

// The process-wide log on a file of the test's own, and wide paths for the
// framework's file calls. For test programs of the core layer and above.

#include <filesystem>
#include <string>

#include "core/Log.h"
#include "core/TextHelpers.h"
#include "tests/support/TempDir.h"

namespace mw::test
{

inline std::u16string WidePath(const std::filesystem::path& path)
{
    return core::Utf8ToWide(path.string());
}

// Opens the log on "log.mwlog" in a fresh folder; Read flushes and reads it.
struct CLogFile
{
    CTempDir m_Dir;
    std::filesystem::path m_Path = m_Dir.Path() / "log.mwlog";
    CLogFile() { core::CLog::GetInstance().Open(WidePath(m_Path)); }
    std::string Read() const
    {
        core::CLog::GetInstance().Flush();
        return ReadFileBytes(m_Path);
    }
};

} // namespace mw::test
