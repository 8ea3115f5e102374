#pragma once

// Helpers of the texture, surface and declaration tests: the log read back
// from a file of its own, and texture files written into a temporary folder.

#include <filesystem>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/TextHelpers.h"
#include "tests/support/TempDir.h"
#include "tools/texgen/TextureWriters.h"

namespace mw::test
{

// Every channel of two 0xRRGGBB colours within the tolerance.
inline bool RgbNear(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance)
            return false;
    }
    return true;
}

// Opens the process log in a temporary folder; Text() reads what was written.
class CLogCapture
{
public:
    CLogCapture() : m_Path((m_Dir.Path() / "log.mwlog").string())
    {
        core::CLog::GetInstance().Open(core::Utf8ToWide(m_Path));
    }
    std::string Text() const
    {
        core::CLog::GetInstance().Flush();
        return ReadFileBytes(m_Path);
    }
    bool Contains(const std::string& line) const { return Text().find(line) != std::string::npos; }
    // Lines logged from now on only.
    void Mark() { m_Skip = Text().size(); }
    std::string Since() const { return Text().substr(m_Skip); }

private:
    CTempDir m_Dir;
    std::string m_Path;
    size_t m_Skip = 0;
};

// Makes a folder the current one for the scope (data paths are relative to it).
class CWorkingDir
{
public:
    explicit CWorkingDir(const std::filesystem::path& path) : m_Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~CWorkingDir() { std::filesystem::current_path(m_Old); }
    CWorkingDir(const CWorkingDir&) = delete;
    CWorkingDir& operator=(const CWorkingDir&) = delete;

private:
    std::filesystem::path m_Old;
};

} // namespace mw::test
