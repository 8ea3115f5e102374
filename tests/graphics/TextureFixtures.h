#pragma once

// Helpers of the texture, surface and declaration tests: the log read back
// from a file of its own, and texture files written into a temporary folder.

#include <string>
#include <vector>

#include "core/Log.h"
#include "core/TextHelpers.h"
#include "tests/support/TempDir.h"
#include "tools/texgen/TextureWriters.h"

namespace mw::test
{

inline std::string AsString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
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

} // namespace mw::test
